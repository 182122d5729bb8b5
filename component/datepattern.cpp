// FormatDatePattern: the interpreter of the date pattern language.
#include "civildate.h"
#include "kalendo/datetext.h"

#include <cstring>

namespace kalendo {

namespace {

constexpr std::size_t kMaxChars = 256;
// A character takes at most four bytes, so this holds the first 256 of them;
// whatever lies beyond can never be part of the result.
constexpr std::size_t kCapacity = 4 * kMaxChars;

/// Output of one pattern level; fills up to its capacity and ignores the rest.
struct Buffer
{
    std::size_t size = 0;
    char data[kCapacity]; // left uninitialised: only data[0, size) is ever read

    bool full() const noexcept { return size == kCapacity; }
    std::string_view view() const noexcept { return { data, size }; }

    void put(char c) noexcept
    {
        if (size < kCapacity)
            data[size++] = c;
    }
    void put(std::string_view text) noexcept
    {
        const std::size_t n = text.size() < kCapacity - size ? text.size() : kCapacity - size;
        std::memcpy(data + size, text.data(), n);
        size += n;
    }
    /// value in 0..9999, written with at least minDigits digits.
    void putNumber(int value, int minDigits) noexcept
    {
        char digits[4];
        int count = 0;
        do {
            digits[count++] = char('0' + value % 10);
            value /= 10;
        } while (value > 0 && count < 4);
        while (count < minDigits)
            digits[count++] = '0';
        while (count > 0)
            put(digits[--count]);
    }
};

/// Length of the UTF-8 character at the start of text: a lead byte with the
/// continuation bytes it announces that are present; any other byte alone.
std::size_t CharLength(const char *text, std::size_t available) noexcept
{
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t expected = lead < 0xC0 ? 1
        : lead < 0xE0                        ? 2
        : lead < 0xF0                        ? 3
        : lead < 0xF8                        ? 4
                                             : 1;
    std::size_t length = 1;
    while (length < expected && length < available
        && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

/// The parts of a value that the pattern elements write.
struct Parts
{
    bool hasDate = false; // false for NaN, infinities and days outside years 1 to 9999
    CivilDate date;
    int weekday = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

Parts PartsOf(TDateTime value) noexcept
{
    Parts parts;
    const auto split = detail::SplitValue(value);
    if (!split)
        return parts;
    parts.hasDate = true;
    parts.date = detail::CivilOf(split->day);
    parts.weekday = detail::WeekdayOfDay(split->day);
    const int seconds = split->msOfDay / 1000;
    parts.hour = seconds / 3600;
    parts.minute = seconds / 60 % 60;
    parts.second = seconds % 60;
    return parts;
}

char Upper(char c) noexcept
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}
bool IsLetter(char c) noexcept
{
    return Upper(c) >= 'A' && Upper(c) <= 'Z';
}

/// Case-insensitive test for an ASCII form such as "am/pm" at position i.
bool FormAt(std::string_view pattern, std::size_t i, std::string_view lowerForm) noexcept
{
    if (pattern.size() - i < lowerForm.size())
        return false;
    for (std::size_t k = 0; k < lowerForm.size(); ++k)
        if (Upper(pattern[i + k]) != Upper(lowerForm[k]))
            return false;
    return true;
}

/// The 12-hour rule: an a or A outside quotes before the next h or H. One
/// inside-quotes state that both quote characters toggle.
bool TwelveHourAfter(std::string_view pattern, std::size_t from) noexcept
{
    bool quoted = false;
    for (std::size_t i = from; i < pattern.size(); ++i) {
        const char c = Upper(pattern[i]);
        if (c == 'H')
            return false;
        if (c == '\'' || c == '"')
            quoted = !quoted;
        else if (c == 'A' && !quoted)
            return true;
    }
    return false;
}

class Formatter
{
public:
    Formatter(const DateSettings &settings, const Parts &parts)
        : s(settings)
        , v(parts)
    { }

    void run(std::string_view pattern, Buffer &out, bool nested);

private:
    enum Inserted { ShortDate, LongDate, ShortTime, LongTime, InsertedCount };

    /// An inserted pattern's output depends only on the value (each level
    /// starts afresh), so each is written once per call. That also keeps the
    /// cost linear when a pattern inserts the same long pattern many times.
    std::string_view inserted(Inserted which)
    {
        Cache &cache = caches[which];
        if (!cache.done) {
            const std::string *patterns[]
                = { &s.ShortDateFormat, &s.LongDateFormat, &s.ShortTimeFormat, &s.LongTimeFormat };
            cache.out.size = 0;
            run(*patterns[which], cache.out, true);
            cache.done = true;
        }
        return cache.out.view();
    }

    bool timeIsZero() const noexcept { return v.hour == 0 && v.minute == 0 && v.second == 0; }

    void dayRun(std::size_t length, Buffer &out, bool nested);
    void monthRun(std::size_t length, Buffer &out);

    struct Cache
    {
        bool done = false;
        Buffer out;
    };
    const DateSettings &s;
    const Parts &v;
    Cache caches[InsertedCount];
};

void Formatter::dayRun(std::size_t length, Buffer &out, bool nested)
{
    if (length >= 5) {
        if (!nested)
            out.put(inserted(length == 5 ? ShortDate : LongDate));
        return;
    }
    if (!v.hasDate)
        return;
    switch (length) {
    case 1:
    case 2:
        out.putNumber(v.date.day, int(length));
        break;
    case 3:
        out.put(s.ShortDayNames.names[std::size_t(v.weekday - 1)]);
        break;
    default:
        out.put(s.LongDayNames.names[std::size_t(v.weekday - 1)]);
        break;
    }
}

void Formatter::monthRun(std::size_t length, Buffer &out)
{
    if (!v.hasDate)
        return;
    if (length <= 2)
        out.putNumber(v.date.month, int(length));
    else if (length == 3)
        out.put(s.ShortMonthNames.names[std::size_t(v.date.month - 1)]);
    else
        out.put(s.LongMonthNames.names[std::size_t(v.date.month - 1)]);
}

void Formatter::run(std::string_view pattern, Buffer &out, bool nested)
{
    bool lastLetterWasHour = false; // for the m-run that means minutes
    std::size_t i = 0;
    const std::size_t n = pattern.size();
    while (i < n && !out.full()) {
        const char c = pattern[i];
        const char upper = Upper(c);
        switch (upper) {
        case 'D':
        case 'M':
        case 'Y':
        case 'H':
        case 'N':
        case 'S':
        case 'T':
        case 'C': {
            std::size_t end = i + 1;
            while (end < n && pattern[end] == c)
                ++end;
            const std::size_t length = end - i;
            const int digits = length == 1 ? 1 : 2;
            switch (upper) {
            case 'D':
                dayRun(length, out, nested);
                break;
            case 'M':
                if (!lastLetterWasHour)
                    monthRun(length, out);
                else if (v.hasDate)
                    out.putNumber(v.minute, digits);
                break;
            case 'Y':
                if (v.hasDate)
                    out.putNumber(
                        length <= 2 ? v.date.year % 100 : v.date.year, length <= 2 ? 2 : 4);
                break;
            case 'H':
                if (v.hasDate) {
                    int hour = v.hour;
                    if (TwelveHourAfter(pattern, end)) {
                        hour %= 12;
                        if (hour == 0)
                            hour = 12;
                    }
                    out.putNumber(hour, digits);
                }
                break;
            case 'N':
                if (v.hasDate)
                    out.putNumber(v.minute, digits);
                break;
            case 'S':
                if (v.hasDate)
                    out.putNumber(v.second, digits);
                break;
            case 'T':
                if (!nested)
                    out.put(inserted(length == 1 ? ShortTime : LongTime));
                break;
            default: // 'C'
                if (!nested)
                    out.put(inserted(ShortDate));
                if (v.hasDate && !timeIsZero()) {
                    out.put(' ');
                    if (!nested)
                        out.put(inserted(LongTime));
                }
                break;
            }
            lastLetterWasHour = upper == 'H';
            i = end;
            break;
        }
        case 'A':
            lastLetterWasHour = false;
            if (FormAt(pattern, i, "am/pm")) {
                if (v.hasDate)
                    out.put(pattern.substr(v.hour < 12 ? i : i + 3, 2));
                i += 5;
            } else if (FormAt(pattern, i, "a/p")) {
                if (v.hasDate)
                    out.put(pattern[v.hour < 12 ? i : i + 2]);
                i += 3;
            } else if (FormAt(pattern, i, "ampm")) {
                if (v.hasDate)
                    out.put(v.hour < 12 ? s.TimeAMString : s.TimePMString);
                i += 4;
            } else {
                out.put(c);
                ++i;
            }
            break;
        case '/':
            out.put(s.DateSeparator);
            ++i;
            break;
        case ':':
            out.put(s.TimeSeparator);
            ++i;
            break;
        case '\'':
        case '"': {
            const std::size_t close = pattern.find(c, i + 1);
            const std::size_t stop = close == std::string_view::npos ? n : close;
            out.put(pattern.substr(i + 1, stop - i - 1));
            i = stop + 1;
            break;
        }
        default:
            if (IsLetter(c))
                lastLetterWasHour = false;
            out.put(c);
            ++i;
            break;
        }
    }
}

} // namespace

std::string FormatDatePattern(std::string_view pattern, TDateTime value)
{
    const Parts parts = PartsOf(value);
    Formatter formatter(dateSettings(), parts);
    Buffer out;
    formatter.run(pattern.empty() ? std::string_view("c") : pattern, out, false);

    std::size_t size = out.size;
    if (size > kMaxChars) { // only then can there be more than 256 characters
        std::size_t chars = 0;
        size = 0;
        while (size < out.size && chars < kMaxChars) {
            size += CharLength(out.data + size, out.size - size);
            ++chars;
        }
    }
    return std::string(out.data, size);
}

} // namespace kalendo

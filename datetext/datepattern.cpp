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
/// Nothing is initialised but the size, so an unused buffer costs nothing.
struct Buffer
{
    std::size_t size; // set by whoever starts writing into it
    char data[kCapacity];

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
    /// value in 0..9999, written with at least minDigits (1 to 4) digits.
    void putNumber(int value, int minDigits) noexcept
    {
        const int count = value >= 1000 || minDigits >= 4 ? 4
            : value >= 100 || minDigits == 3              ? 3
            : value >= 10 || minDigits == 2               ? 2
                                                          : 1;
        if (kCapacity - size < 4) { // near the end: through put, which stops at capacity
            char digits[4];
            for (int k = count - 1; k >= 0; --k, value /= 10)
                digits[k] = char('0' + value % 10);
            put(std::string_view(digits, std::size_t(count)));
            return;
        }
        // From the right, with constant divisors only.
        char *end = data + size + count;
        size += std::size_t(count);
        for (int k = 0; k < count; ++k, value /= 10)
            *--end = char('0' + value % 10);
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

/// The parts of a value that the pattern elements write, each worked out
/// when first asked for: "dd.mm.yyyy" needs no time of day and no weekday.
class Parts
{
public:
    explicit Parts(TDateTime value) noexcept
        : split(detail::SplitValue(value))
    { }

    /// False for NaN, infinities and days outside years 1 to 9999: then
    /// nothing of the value is written.
    bool valid() const noexcept { return split.has_value(); }

    const CivilDate &date() noexcept
    {
        if (!civil)
            civil = detail::CivilOf(split->day);
        return *civil;
    }
    int weekday() const noexcept { return detail::WeekdayOfDay(split->day); }
    int hour() const noexcept { return split->msOfDay / 3600000; }
    int minute() const noexcept { return split->msOfDay / 60000 % 60; }
    int second() const noexcept { return split->msOfDay / 1000 % 60; }
    /// Hour, minute and second all 0; the milliseconds do not count.
    bool timeIsZero() const noexcept { return split->msOfDay < 1000; }

private:
    std::optional<detail::DayAndTime> split;
    std::optional<CivilDate> civil;
};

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
    Formatter(const DateSettings &settings, Parts &parts)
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
        Buffer &cache = caches[which];
        if (!(written & (1u << which))) {
            const std::string *patterns[]
                = { &s.ShortDateFormat, &s.LongDateFormat, &s.ShortTimeFormat, &s.LongTimeFormat };
            cache.size = 0;
            run(*patterns[which], cache, true);
            written |= 1u << which;
        }
        return cache.view();
    }

    void dayRun(std::size_t length, Buffer &out, bool nested);
    void monthRun(std::size_t length, Buffer &out);

    const DateSettings &s;
    Parts &v;
    unsigned written = 0; // bit i: caches[i] holds its pattern's output
    Buffer caches[InsertedCount];
};

void Formatter::dayRun(std::size_t length, Buffer &out, bool nested)
{
    if (length >= 5) {
        if (!nested)
            out.put(inserted(length == 5 ? ShortDate : LongDate));
        return;
    }
    if (!v.valid())
        return;
    switch (length) {
    case 1:
    case 2:
        out.putNumber(v.date().day, int(length));
        break;
    case 3:
        out.put(s.ShortDayNames.names[std::size_t(v.weekday() - 1)]);
        break;
    default:
        out.put(s.LongDayNames.names[std::size_t(v.weekday() - 1)]);
        break;
    }
}

void Formatter::monthRun(std::size_t length, Buffer &out)
{
    if (!v.valid())
        return;
    if (length <= 2)
        out.putNumber(v.date().month, int(length));
    else if (length == 3)
        out.put(s.ShortMonthNames.names[std::size_t(v.date().month - 1)]);
    else
        out.put(s.LongMonthNames.names[std::size_t(v.date().month - 1)]);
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
                else if (v.valid())
                    out.putNumber(v.minute(), digits);
                break;
            case 'Y':
                if (v.valid())
                    out.putNumber(
                        length <= 2 ? v.date().year % 100 : v.date().year, length <= 2 ? 2 : 4);
                break;
            case 'H':
                if (v.valid()) {
                    int hour = v.hour();
                    if (TwelveHourAfter(pattern, end)) {
                        hour %= 12;
                        if (hour == 0)
                            hour = 12;
                    }
                    out.putNumber(hour, digits);
                }
                break;
            case 'N':
                if (v.valid())
                    out.putNumber(v.minute(), digits);
                break;
            case 'S':
                if (v.valid())
                    out.putNumber(v.second(), digits);
                break;
            case 'T':
                if (!nested)
                    out.put(inserted(length == 1 ? ShortTime : LongTime));
                break;
            default: // 'C'
                if (!nested)
                    out.put(inserted(ShortDate));
                if (v.valid() && !v.timeIsZero()) {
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
                if (v.valid())
                    out.put(pattern.substr(v.hour() < 12 ? i : i + 3, 2));
                i += 5;
            } else if (FormAt(pattern, i, "a/p")) {
                if (v.valid())
                    out.put(pattern[v.hour() < 12 ? i : i + 2]);
                i += 3;
            } else if (FormAt(pattern, i, "ampm")) {
                if (v.valid())
                    out.put(v.hour() < 12 ? s.TimeAMString : s.TimePMString);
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
    Parts parts(value);
    Formatter formatter(detail::settings, parts);
    Buffer out;
    out.size = 0;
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

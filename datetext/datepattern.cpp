// DatePattern: the date pattern language, read once into steps that each call
// only runs; FormatDatePattern runs its patterns through a small cache.
#include "civildate.h"
#include "kalendo/datetext.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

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

enum Inserted { ShortDate, LongDate, ShortTime, LongTime, InsertedCount };

const std::string &InsertedPattern(const DateSettings &s, int which) noexcept
{
    switch (which) {
    case ShortDate:
        return s.ShortDateFormat;
    case LongDate:
        return s.LongDateFormat;
    case ShortTime:
        return s.ShortTimeFormat;
    default:
        return s.LongTimeFormat;
    }
}

// What the steps were read with, besides the pattern: a bit per inserted
// pattern, then the two separators.
constexpr unsigned kUsesDateSeparator = 1u << InsertedCount;
constexpr unsigned kUsesTimeSeparator = kUsesDateSeparator << 1;

enum class Element : std::uint8_t {
    Text, // nothing but the text that follows
    Day,
    Month,
    Year2,
    Year4,
    Hour,
    Hour12,
    Minute,
    Second,
    ShortDayName,
    LongDayName,
    ShortMonthName,
    LongMonthName,
    PatternMarker, // am/pm or a/p: the pattern's own letters, at `text`
    SettingsMarker, // ampm: TimeAMString or TimePMString
    Insert, // an inserted pattern's output; `arg` names it
    IfTime, // the time part of c: the next `arg` steps, unless the time is 0:00:00
};

/// One element and the literal text that follows it, so that "dd.mm.yyyy"
/// is three steps.
struct Step
{
    Element element = Element::Text;
    std::uint8_t width = 0; ///< digits of a number; bytes of each marker
    std::uint16_t textLength = 0; ///< at most kCapacity
    std::uint32_t arg = 0;
    std::size_t text = 0; ///< offset into texts; a PatternMarker's markers stand before it
};

} // namespace

/// A pattern read into steps: each inserted pattern it uses once, as a range
/// of steps of its own; literal text, separators included, in one pool.
struct [[gnu::visibility("hidden")]] detail::CompiledPattern
{
    CompiledPattern(std::string_view pattern, const DateSettings &settings);

    /// Whether the settings still hold what the steps were read with.
    bool current() const noexcept
    {
        if (uses == 0)
            return true;
        const DateSettings &s = *settings;
        if (((uses & kUsesDateSeparator) && s.DateSeparator != dateSeparator)
            || ((uses & kUsesTimeSeparator) && s.TimeSeparator != timeSeparator))
            return false;
        for (int k = 0; k < InsertedCount; ++k)
            if ((uses & (1u << k)) && InsertedPattern(s, k) != inserted[std::size_t(k)])
                return false;
        return true;
    }

    /// The text of a value by the steps, without looking at the settings that
    /// shaped them.
    std::string format(TDateTime value) const;

    std::string pattern;
    const DateSettings *settings;
    unsigned uses = 0;
    char dateSeparator = 0;
    char timeSeparator = 0;
    std::array<std::string, InsertedCount> inserted; ///< those that `uses` names
    bool needsDate = false; ///< the civil date is needed (day, month or year)
    /// The most bytes a value of years 1 to 9999 can give, when the steps
    /// are numbers and short texts only; 0 otherwise.
    std::size_t shortOutput = 0;
    std::string texts;
    std::vector<Step> steps; ///< the pattern's own steps, then each inserted pattern's
    std::uint32_t topEnd = 0;
    std::array<std::uint32_t, InsertedCount> insertBegin {};
    std::array<std::uint32_t, InsertedCount> insertEnd {};

    /// Whether the pattern inserts one that can write something: the steps
    /// of those, and only of those, stand behind the pattern's own.
    bool hasInserts() const noexcept
    {
        return steps.size() != topEnd;
    }
};

namespace {

using detail::CompiledPattern;

/// Reads one level of a pattern into steps, element by element from the left,
/// as the pattern language reads it.
class Compiler
{
public:
    Compiler(CompiledPattern &pattern, std::vector<Step> &steps)
        : p(pattern)
        , out(steps)
    { }

    /// Reads until the pattern ends or the text that is written whatever the
    /// value fills the output: nothing after that can show. Gives that
    /// certain byte count.
    std::size_t level(std::string_view pattern, bool nested);

    /// The steps of each inserted pattern that the level used.
    std::array<std::vector<Step>, InsertedCount> insertSteps;

private:
    void element(Element e, std::size_t width = 0, std::uint32_t arg = 0)
    {
        out.push_back({ e, std::uint8_t(width), 0, arg, p.texts.size() });
    }
    void text(std::string_view t)
    {
        if (t.empty())
            return;
        if (t.size() > kCapacity)
            t = t.substr(0, kCapacity);
        if (!inTimePart)
            certain += t.size();
        // Joins the step before, unless that one starts the time part of c
        // or the time part has ended in between.
        if (out.size() > fuseFrom && out.back().element != Element::IfTime
            && out.back().text + out.back().textLength == p.texts.size()
            && out.back().textLength + t.size() <= kCapacity) {
            out.back().textLength = std::uint16_t(out.back().textLength + t.size());
        } else {
            out.push_back({ Element::Text, 0, std::uint16_t(t.size()), 0, p.texts.size() });
        }
        p.texts.append(t);
    }
    void insert(Inserted which);
    void dayRun(std::size_t length, bool nested);
    void monthRun(std::size_t length);

    CompiledPattern &p;
    std::vector<Step> &out;
    std::array<std::size_t, InsertedCount> insertCertain {};
    std::size_t certain = 0;
    std::size_t fuseFrom = 0; // steps before this index take no more text
    bool inTimePart = false;
};

void Compiler::insert(Inserted which)
{
    const auto k = std::size_t(which);
    if (!(p.uses & (1u << which))) {
        // Each level starts afresh, so an inserted pattern is read once and
        // its output, the same wherever it stands, made once per call.
        p.uses |= 1u << which;
        p.inserted[k] = InsertedPattern(*p.settings, which);
        std::vector<Step> steps;
        Compiler inner(p, steps);
        const std::size_t innerCertain = inner.level(p.inserted[k], true);
        insertCertain[k] = innerCertain < kCapacity ? innerCertain : kCapacity;
        insertSteps[k] = std::move(steps);
    }
    if (insertSteps[k].empty())
        return; // writes nothing, whatever the value
    if (!inTimePart)
        certain += insertCertain[k];
    element(Element::Insert, 0, std::uint32_t(which));
}

void Compiler::dayRun(std::size_t length, bool nested)
{
    if (length >= 5) {
        if (!nested)
            insert(length == 5 ? ShortDate : LongDate);
        return;
    }
    if (length <= 2) {
        p.needsDate = true;
        element(Element::Day, length);
    } else {
        element(length == 3 ? Element::ShortDayName : Element::LongDayName);
    }
}

void Compiler::monthRun(std::size_t length)
{
    p.needsDate = true;
    if (length <= 2)
        element(Element::Month, length);
    else
        element(length == 3 ? Element::ShortMonthName : Element::LongMonthName);
}

std::size_t Compiler::level(std::string_view pattern, bool nested)
{
    bool lastLetterWasHour = false; // for the m-run that means minutes
    std::size_t i = 0;
    const std::size_t n = pattern.size();
    while (i < n && certain < kCapacity) {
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
            const std::size_t digits = length == 1 ? 1 : 2;
            switch (upper) {
            case 'D':
                dayRun(length, nested);
                break;
            case 'M':
                if (!lastLetterWasHour)
                    monthRun(length);
                else
                    element(Element::Minute, digits);
                break;
            case 'Y':
                p.needsDate = true;
                element(length <= 2 ? Element::Year2 : Element::Year4);
                break;
            case 'H':
                element(TwelveHourAfter(pattern, end) ? Element::Hour12 : Element::Hour, digits);
                break;
            case 'N':
                element(Element::Minute, digits);
                break;
            case 'S':
                element(Element::Second, digits);
                break;
            case 'T':
                if (!nested)
                    insert(length == 1 ? ShortTime : LongTime);
                break;
            default: { // 'C'
                if (!nested)
                    insert(ShortDate);
                const std::size_t at = out.size();
                element(Element::IfTime);
                inTimePart = true;
                text(" ");
                if (!nested)
                    insert(LongTime);
                inTimePart = false;
                out[at].arg = std::uint32_t(out.size() - at - 1);
                fuseFrom = out.size();
                break;
            }
            }
            lastLetterWasHour = upper == 'H';
            i = end;
            break;
        }
        case 'A':
            lastLetterWasHour = false;
            if (FormAt(pattern, i, "am/pm") || FormAt(pattern, i, "a/p")) {
                const bool full = FormAt(pattern, i, "am/pm");
                const std::size_t width = full ? 2 : 1;
                // The morning's marker, then the afternoon's, just before the
                // step's own text.
                p.texts.append(pattern.substr(i, width));
                p.texts.append(pattern.substr(i + width + 1, width));
                element(Element::PatternMarker, width);
                i += full ? 5 : 3;
            } else if (FormAt(pattern, i, "ampm")) {
                element(Element::SettingsMarker);
                i += 4;
            } else {
                text(std::string_view(&pattern[i], 1));
                ++i;
            }
            break;
        case '/':
            p.uses |= kUsesDateSeparator;
            p.dateSeparator = p.settings->DateSeparator;
            text(std::string_view(&p.dateSeparator, 1));
            ++i;
            break;
        case ':':
            p.uses |= kUsesTimeSeparator;
            p.timeSeparator = p.settings->TimeSeparator;
            text(std::string_view(&p.timeSeparator, 1));
            ++i;
            break;
        case '\'':
        case '"': {
            const std::size_t close = pattern.find(c, i + 1);
            const std::size_t stop = close == std::string_view::npos ? n : close;
            text(pattern.substr(i + 1, stop - i - 1));
            i = stop + 1;
            break;
        }
        default:
            if (IsLetter(c))
                lastLetterWasHour = false;
            text(std::string_view(&pattern[i], 1));
            ++i;
            break;
        }
    }
    return certain;
}

// Bytes of zeros behind the text pool, so that a short text is copied as one
// fixed-size block.
constexpr std::size_t kTextPadding = 16;

/// Appends a text of the pool; reads kTextPadding bytes when the text is at
/// most that long and there is room for them.
inline void PutPooled(Buffer &out, const char *text, std::size_t length) noexcept
{
    if (length <= kTextPadding && kCapacity - out.size >= kTextPadding) {
        std::memcpy(out.data + out.size, text, kTextPadding);
        out.size += length;
    } else {
        out.put(std::string_view(text, length));
    }
}

/// A value of years 1 to 9999 taken apart.
struct Moment
{
    int day = 0;
    int msOfDay = 0;
    CivilDate date;

    int weekday() const noexcept { return detail::WeekdayOfDay(day); }
    int hour() const noexcept { return msOfDay / 3600000; }
    int minute() const noexcept { return msOfDay / 60000 % 60; }
    int second() const noexcept { return msOfDay / 1000 % 60; }
};

/// The inserted patterns' outputs of one call, each made when first needed.
struct InsertedOutput
{
    unsigned written = 0;
    Buffer buffers[InsertedCount];
};

/// Runs the steps begin..end. Valid is false for a value outside years 1 to
/// 9999: then only the texts are written.
template<bool Valid>
void Run(const CompiledPattern &p, std::uint32_t begin, std::uint32_t end, const Moment &v,
    Buffer &out, InsertedOutput *inserted) noexcept
{
    const DateSettings &s = *p.settings;
    const Step *steps = p.steps.data();
    const char *texts = p.texts.data();
    for (std::uint32_t k = begin; k < end && !out.full(); ++k) {
        const Step &step = steps[k];
        if constexpr (Valid) {
            switch (step.element) {
            case Element::Text:
            case Element::Insert:
            case Element::IfTime:
                break;
            case Element::Day:
                out.putNumber(v.date.day, step.width);
                break;
            case Element::Month:
                out.putNumber(v.date.month, step.width);
                break;
            case Element::Year2:
                out.putNumber(v.date.year % 100, 2);
                break;
            case Element::Year4:
                out.putNumber(v.date.year, 4);
                break;
            case Element::Hour:
                out.putNumber(v.hour(), step.width);
                break;
            case Element::Hour12: {
                const int hour = v.hour() % 12;
                out.putNumber(hour == 0 ? 12 : hour, step.width);
                break;
            }
            case Element::Minute:
                out.putNumber(v.minute(), step.width);
                break;
            case Element::Second:
                out.putNumber(v.second(), step.width);
                break;
            case Element::ShortDayName:
                out.put(s.ShortDayNames.names[std::size_t(v.weekday() - 1)]);
                break;
            case Element::LongDayName:
                out.put(s.LongDayNames.names[std::size_t(v.weekday() - 1)]);
                break;
            case Element::ShortMonthName:
                out.put(s.ShortMonthNames.names[std::size_t(v.date.month - 1)]);
                break;
            case Element::LongMonthName:
                out.put(s.LongMonthNames.names[std::size_t(v.date.month - 1)]);
                break;
            case Element::PatternMarker:
                out.put(std::string_view(
                    texts + step.text - 2 * step.width + (v.hour() < 12 ? 0 : step.width),
                    step.width));
                break;
            case Element::SettingsMarker:
                out.put(v.hour() < 12 ? s.TimeAMString : s.TimePMString);
                break;
            }
        }
        if (step.element == Element::Insert) {
            Buffer &output = inserted->buffers[step.arg];
            if (!(inserted->written & (1u << step.arg))) {
                output.size = 0;
                Run<Valid>(p, p.insertBegin[step.arg], p.insertEnd[step.arg], v, output, nullptr);
                inserted->written |= 1u << step.arg;
            }
            out.put(output.view());
        } else if (step.element == Element::IfTime) {
            // The time part of c: a blank and the long time, for a time of day
            // other than 0:00:00 (the milliseconds do not count).
            if (!Valid || v.msOfDay < 1000)
                k += step.arg;
            continue;
        }
        PutPooled(out, texts + step.text, step.textLength);
    }
}

constexpr char kTwoDigits[] = "00010203040506070809101112131415161718192021222324252627282930313233"
                              "34353637383940414243444546474849505152535455565758596061626364656667"
                              "6869707172737475767778798081828384858687888990919293949596979899";

/// A number below 100 with one or two digits.
inline char *PutSmall(char *out, unsigned value, unsigned width) noexcept
{
    if (value < 10 && width == 1) {
        *out = char('0' + value);
        return out + 1;
    }
    std::memcpy(out, kTwoDigits + 2 * value, 2);
    return out + 2;
}

/// A text of at most 15 bytes, from a buffer of at least 15: within the
/// string's own buffer, by a copy of fixed length rather than a call.
inline std::string SmallString(const char *buffer, std::size_t size)
{
    std::string text(15, '\0');
    std::memcpy(text.data(), buffer, 15);
    text.resize(size);
    return text;
}

// The most bytes of a pattern that takes the short way: the texts and
// numbers of "dddd, dd. mmmm yyyy hh:nn:ss" and more fit.
constexpr std::size_t kShortOutput = 64;

/// Steps that write numbers and texts only, for a value of years 1 to 9999:
/// no capacity to watch (the program fits kShortOutput), no cut to make.
/// Every text is copied as one block of kTextPadding bytes.
std::string RunShort(const CompiledPattern &p, const Moment &v) noexcept
{
    char buffer[kShortOutput + kTextPadding];
    char *out = buffer;
    const char *texts = p.texts.data();
    const Step *end = p.steps.data() + p.topEnd;
    for (const Step *step = p.steps.data(); step != end; ++step) {
        switch (step->element) {
        case Element::Day:
            out = PutSmall(out, unsigned(v.date.day), step->width);
            break;
        case Element::Month:
            out = PutSmall(out, unsigned(v.date.month), step->width);
            break;
        case Element::Year2:
            out = PutSmall(out, unsigned(v.date.year) % 100, 2);
            break;
        case Element::Year4:
            out = PutSmall(out, unsigned(v.date.year) / 100, 2);
            out = PutSmall(out, unsigned(v.date.year) % 100, 2);
            break;
        case Element::Hour:
            out = PutSmall(out, unsigned(v.hour()), step->width);
            break;
        case Element::Hour12: {
            const unsigned hour = unsigned(v.hour() % 12);
            out = PutSmall(out, hour == 0 ? 12 : hour, step->width);
            break;
        }
        case Element::Minute:
            out = PutSmall(out, unsigned(v.minute()), step->width);
            break;
        case Element::Second:
            out = PutSmall(out, unsigned(v.second()), step->width);
            break;
        case Element::PatternMarker:
            std::memcpy(
                out, texts + step->text - 2 * step->width + (v.hour() < 12 ? 0 : step->width), 2);
            out += step->width;
            break;
        default: // Text; nothing else takes the short way
            break;
        }
        std::memcpy(out, texts + step->text, kTextPadding);
        out += step->textLength;
    }
    const auto size = std::size_t(out - buffer);
    return p.shortOutput < 16 ? SmallString(buffer, size) : std::string(buffer, size);
}

/// What RunShort needs of a program: its bound, or 0.
std::size_t ShortOutputOf(const std::vector<Step> &steps, std::uint32_t end) noexcept
{
    std::size_t most = 0;
    for (std::uint32_t k = 0; k < end; ++k) {
        const Step &step = steps[k];
        if (step.textLength > kTextPadding)
            return 0;
        switch (step.element) {
        case Element::Text:
            break;
        case Element::Year4:
            most += 4;
            break;
        case Element::Day:
        case Element::Month:
        case Element::Year2:
        case Element::Hour:
        case Element::Hour12:
        case Element::Minute:
        case Element::Second:
        case Element::PatternMarker:
            most += 2;
            break;
        default:
            return 0;
        }
        most += step.textLength;
    }
    return most <= kShortOutput ? most : 0;
}

// Apart, so that a pattern without inserted patterns does not carry their
// buffers on its stack.
template<bool Valid>
[[gnu::noinline]] void RunWithInserts(
    const CompiledPattern &p, const Moment &v, Buffer &out) noexcept
{
    InsertedOutput inserted;
    Run<Valid>(p, 0, p.topEnd, v, out, &inserted);
}

template<bool Valid> void RunTop(const CompiledPattern &p, const Moment &v, Buffer &out) noexcept
{
    if (p.hasInserts())
        RunWithInserts<Valid>(p, v, out);
    else
        Run<Valid>(p, 0, p.topEnd, v, out, nullptr);
}

} // namespace

detail::CompiledPattern::CompiledPattern(std::string_view text, const DateSettings &source)
    : pattern(text)
    , settings(&source)
{
    Compiler top(*this, steps);
    top.level(pattern.empty() ? std::string_view("c") : std::string_view(pattern), false);
    topEnd = std::uint32_t(steps.size());
    for (std::size_t k = 0; k < InsertedCount; ++k) {
        insertBegin[k] = std::uint32_t(steps.size());
        steps.insert(steps.end(), top.insertSteps[k].begin(), top.insertSteps[k].end());
        insertEnd[k] = std::uint32_t(steps.size());
    }
    texts.append(kTextPadding, '\0');
    shortOutput = ShortOutputOf(steps, topEnd);
}

namespace {

/// Any program, any value: into the buffer that watches the capacity, then
/// cut to the first 256 characters.
template<bool Valid>
[[gnu::noinline]] std::string RunInBuffer(const CompiledPattern &p, const Moment &v) noexcept
{
    Buffer out;
    out.size = 0;
    RunTop<Valid>(p, v, out);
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

} // namespace

std::string detail::CompiledPattern::format(TDateTime value) const
{
    const auto split = detail::SplitValue(value);
    if (!split)
        return RunInBuffer<false>(*this, Moment {});
    Moment moment;
    moment.day = split->day;
    moment.msOfDay = split->msOfDay;
    if (needsDate)
        moment.date = detail::CivilOf(split->day);
    if (shortOutput != 0)
        return RunShort(*this, moment);
    return RunInBuffer<true>(*this, moment);
}

DatePattern::DatePattern(std::string_view pattern)
    : DatePattern(pattern, detail::settings)
{ }

DatePattern::DatePattern(std::string_view pattern, const DateSettings &settings)
    : d(std::make_unique<detail::CompiledPattern>(pattern, settings))
{ }

DatePattern::DatePattern(const DatePattern &other)
    : d(other.d ? std::make_unique<detail::CompiledPattern>(*other.d) : nullptr)
{ }

DatePattern::DatePattern(DatePattern &&other) noexcept = default;

DatePattern &DatePattern::operator=(const DatePattern &other)
{
    if (this != &other)
        d = other.d ? std::make_unique<detail::CompiledPattern>(*other.d) : nullptr;
    return *this;
}

DatePattern &DatePattern::operator=(DatePattern &&other) noexcept = default;

DatePattern::~DatePattern() = default;

std::string DatePattern::Format(TDateTime value) const
{
    if (!d)
        return std::string(); // moved from
    if (!d->current()) // read anew for this call, by the settings as they are now
        return detail::CompiledPattern(d->pattern, *d->settings).format(value);
    return d->format(value);
}

namespace {

/// The patterns that FormatDatePattern read last, per thread and per set of
/// settings. A hit moves one place to the front, a miss replaces the last.
class PatternCache
{
public:
    static constexpr std::size_t kLongestPattern = 256; // longer ones are read per call

    const CompiledPattern &find(std::string_view pattern, const DateSettings &settings)
    {
        for (std::size_t i = 0; i < kEntries; ++i) {
            std::unique_ptr<CompiledPattern> &entry = entries[i];
            if (!entry)
                break;
            if (entry->settings == &settings && entry->pattern == pattern) {
                if (!entry->current())
                    *entry = CompiledPattern(pattern, settings);
                if (i == 0)
                    return *entry;
                std::swap(entries[i - 1], entry);
                return *entries[i - 1];
            }
        }
        std::unique_ptr<CompiledPattern> &last = entries[kEntries - 1];
        last = std::make_unique<CompiledPattern>(pattern, settings);
        // Into the first free place, if there is one.
        std::size_t i = kEntries - 1;
        while (i > 0 && !entries[i - 1])
            --i;
        std::swap(entries[i], last);
        return *entries[i];
    }

    /// The first entry when it holds the pattern and is current.
    const CompiledPattern *first(std::string_view pattern, const DateSettings &settings) const
    {
        const CompiledPattern *entry = entries[0].get();
        return entry && entry->settings == &settings && entry->pattern == pattern
                && entry->current()
            ? entry
            : nullptr;
    }

private:
    static constexpr std::size_t kEntries = 8;
    std::array<std::unique_ptr<CompiledPattern>, kEntries> entries;
};

// Per thread: a thread that formats with settings of its own shares nothing.
// The hot path reads a plain pointer in the initial-exec model (an offset
// from the thread pointer, no call to find the library's block; its bytes fit
// the room glibc keeps for that); the owner, which frees the cache when the
// thread ends, is reached only to make it.
thread_local PatternCache *threadCache __attribute__((tls_model("initial-exec"))) = nullptr;
thread_local bool threadCacheGone __attribute__((tls_model("initial-exec"))) = false;

struct ThreadCacheOwner
{
    std::unique_ptr<PatternCache> cache = std::make_unique<PatternCache>();
    ThreadCacheOwner() { threadCache = cache.get(); }
    ~ThreadCacheOwner()
    {
        threadCache = nullptr;
        threadCacheGone = true;
    }
    ThreadCacheOwner(const ThreadCacheOwner &) = delete;
    ThreadCacheOwner &operator=(const ThreadCacheOwner &) = delete;
};

/// Nothing once the thread's own destructors have run: a call from a later
/// one reads its pattern without a cache.
[[gnu::noinline]] PatternCache *MakeThreadCache()
{
    if (threadCacheGone)
        return nullptr;
    thread_local ThreadCacheOwner owner;
    return threadCache;
}

[[gnu::noinline]] std::string FormatBySearch(
    std::string_view pattern, TDateTime value, const DateSettings &settings)
{
    PatternCache *cache = threadCache ? threadCache : MakeThreadCache();
    if (!cache || pattern.size() > PatternCache::kLongestPattern)
        return CompiledPattern(pattern, settings).format(value);
    return cache->find(pattern, settings).format(value);
}

inline std::string FormatThroughCache(
    std::string_view pattern, TDateTime value, const DateSettings &settings)
{
    // A run of calls with one pattern, as a list writes its items: no search.
    if (threadCache)
        if (const CompiledPattern *last = threadCache->first(pattern, settings))
            return last->format(value);
    return FormatBySearch(pattern, value, settings);
}

} // namespace

std::string FormatDatePattern(std::string_view pattern, TDateTime value)
{
    return FormatThroughCache(pattern, value, detail::settings);
}

std::string FormatDatePattern(
    std::string_view pattern, TDateTime value, const DateSettings &settings)
{
    return FormatThroughCache(pattern, value, settings);
}

} // namespace kalendo

// Fuzzes FormatDatePattern and DatePattern with the pattern, the value, the
// separators and every inserted pattern, marker and name taken from the input.
//
// Input: bytes 0-7 the value (a raw double, or with bit 7 of byte 8 set a day
// number and a time of day), byte 8 the DateSeparator, byte 9 the time
// separator; the rest is fields split at '\n': the pattern, ShortDateFormat,
// LongDateFormat, ShortTimeFormat, LongTimeFormat, TimeAMString,
// TimePMString, 7 short and 7 long day names, 12 short and 12 long month
// names. Missing fields keep their defaults.
//
// Checks: never throws; the same call gives the same text; the output is
// valid UTF-8 of at most 256 characters when everything put in is valid UTF-8,
// and then equal to a reference interpreter written from the pattern language.
// A DatePattern and the forms that take settings write the same text; a
// DatePattern made before the process settings change to others (the
// inserted patterns, separators, markers and names swapped around) writes
// what the reference writes under the new ones, and the old text once they
// are back.
#include "fuzzcheck.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <kalendo/datetext.h>
#include <string>
#include <string_view>
#include <vector>

using namespace kalendo;
using namespace kalendo::fuzz;

namespace {

double ValueOf(const std::uint8_t *data)
{
    if (data[8] & 0x80) {
        std::int32_t day;
        std::uint32_t time;
        std::memcpy(&day, data, sizeof day);
        std::memcpy(&time, data + 4, sizeof time);
        // Mostly days within years 1 to 9999, some beyond.
        const double whole = day % 4000000;
        const double fraction = time / 4294967296.0;
        return whole >= 0 ? whole + fraction : whole - fraction;
    }
    double value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

// The value taken apart by the rounding rule; no date outside years 1 to 9999.
struct Parts
{
    bool hasDate = false;
    int year = 0, month = 0, day = 0, weekday = 0, hour = 0, minute = 0, second = 0;
};

Parts PartsOf(double value)
{
    Parts p;
    if (!(std::fabs(value) < 1e7))
        return p;
    const long long ms = std::llround(value * 86400000.0);
    const long long day = ms / 86400000;
    const long long time = std::llabs(ms % 86400000);
    if (day < ReferenceDayNumber(1, 1, 1) || day > ReferenceDayNumber(9999, 12, 31))
        return p;
    const std::chrono::year_month_day civil { std::chrono::sys_days {
        std::chrono::days { day - 25569 } } };
    p.hasDate = true;
    p.year = static_cast<int>(civil.year());
    p.month = static_cast<int>(static_cast<unsigned>(civil.month()));
    p.day = static_cast<int>(static_cast<unsigned>(civil.day()));
    p.weekday = static_cast<int>((day + 693594) % 7) + 1;
    p.hour = static_cast<int>(time / 3600000);
    p.minute = static_cast<int>(time / 60000 % 60);
    p.second = static_cast<int>(time / 1000 % 60);
    return p;
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The pattern language, read one element at a time. Elements that insert a
// pattern insert nothing below the top level; each level starts afresh.
class Reference
{
public:
    Reference(const DateSettings &settings, const Parts &parts)
        : s(settings)
        , v(parts)
    { }

    std::string write(std::string_view pattern)
    {
        std::string out;
        run(pattern.empty() ? std::string_view("c") : pattern, out, false);
        // The first 256 characters.
        std::size_t chars = 0, i = 0;
        for (; i < out.size(); ++i)
            if ((static_cast<unsigned char>(out[i]) & 0xC0u) != 0x80u && ++chars > 256)
                break;
        out.resize(i);
        return out;
    }

private:
    void number(std::string &out, int value, int digits)
    {
        std::string text = std::to_string(value);
        if (text.size() < static_cast<std::size_t>(digits))
            text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
        out += text;
    }

    static bool TwelveHour(std::string_view pattern, std::size_t from)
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

    static bool Form(std::string_view pattern, std::size_t i, std::string_view form)
    {
        if (pattern.size() - i < form.size())
            return false;
        for (std::size_t k = 0; k < form.size(); ++k)
            if (Upper(pattern[i + k]) != form[k])
                return false;
        return true;
    }

    void insert(std::string &out, const std::string &pattern, bool nested)
    {
        if (!nested)
            run(pattern, out, true);
    }

    void run(std::string_view pattern, std::string &out, bool nested)
    {
        bool afterHour = false;
        std::size_t i = 0;
        while (i < pattern.size()) {
            const char c = pattern[i];
            const char u = Upper(c);
            if (std::string_view("DMYHNSTC").find(u) != std::string_view::npos) {
                std::size_t end = i + 1;
                while (end < pattern.size() && pattern[end] == c)
                    ++end;
                const std::size_t n = end - i;
                const int digits = n == 1 ? 1 : 2;
                const bool minutes = u == 'N' || (u == 'M' && afterHour);
                if (u == 'D' && n >= 5) {
                    insert(out, n == 5 ? s.ShortDateFormat : s.LongDateFormat, nested);
                } else if (u == 'T') {
                    insert(out, n == 1 ? s.ShortTimeFormat : s.LongTimeFormat, nested);
                } else if (u == 'C') {
                    insert(out, s.ShortDateFormat, nested);
                    if (v.hasDate && (v.hour || v.minute || v.second)) {
                        out += ' ';
                        insert(out, s.LongTimeFormat, nested);
                    }
                } else if (!v.hasDate) {
                    // Nothing of a value outside the calendar.
                } else if (u == 'D') {
                    if (n <= 2)
                        number(out, v.day, digits);
                    else
                        out += (n == 3 ? s.ShortDayNames : s.LongDayNames)[v.weekday];
                } else if (minutes) {
                    number(out, v.minute, digits);
                } else if (u == 'M') {
                    if (n <= 2)
                        number(out, v.month, digits);
                    else
                        out += (n == 3 ? s.ShortMonthNames : s.LongMonthNames)[v.month];
                } else if (u == 'Y') {
                    if (n <= 2)
                        number(out, v.year % 100, 2);
                    else
                        number(out, v.year, 4);
                } else if (u == 'H') {
                    int hour = v.hour;
                    if (TwelveHour(pattern, end))
                        hour = hour % 12 == 0 ? 12 : hour % 12;
                    number(out, hour, digits);
                } else {
                    number(out, v.second, digits);
                }
                afterHour = u == 'H';
                i = end;
            } else if (u == 'A') {
                afterHour = false;
                const bool am = v.hour < 12;
                if (Form(pattern, i, "AM/PM")) {
                    if (v.hasDate)
                        out += pattern.substr(am ? i : i + 3, 2);
                    i += 5;
                } else if (Form(pattern, i, "A/P")) {
                    if (v.hasDate)
                        out += pattern[am ? i : i + 2];
                    i += 3;
                } else if (Form(pattern, i, "AMPM")) {
                    if (v.hasDate)
                        out += am ? s.TimeAMString : s.TimePMString;
                    i += 4;
                } else {
                    out += c;
                    ++i;
                }
            } else if (c == '/' || c == ':') {
                out += c == '/' ? s.DateSeparator : s.TimeSeparator;
                ++i;
            } else if (c == '\'' || c == '"') {
                const std::size_t close = pattern.find(c, i + 1);
                const std::size_t stop = close == std::string_view::npos ? pattern.size() : close;
                out += pattern.substr(i + 1, stop - i - 1);
                i = stop + 1;
            } else {
                if (u >= 'A' && u <= 'Z')
                    afterHour = false;
                out += c;
                ++i;
            }
        }
    }

    const DateSettings &s;
    const Parts &v;
};

/// Other settings made of the same pieces, so that every setting a pattern
/// can use is likely to differ.
DateSettings Swapped(const DateSettings &s)
{
    DateSettings other = s;
    other.DateSeparator = s.TimeSeparator;
    other.TimeSeparator = s.DateSeparator;
    other.ShortDateFormat = s.LongTimeFormat;
    other.LongDateFormat = s.ShortDateFormat;
    other.ShortTimeFormat = s.LongDateFormat;
    other.LongTimeFormat = s.ShortTimeFormat;
    other.TimeAMString = s.TimePMString;
    other.TimePMString = s.TimeAMString;
    for (std::size_t i = 1; i <= 7; ++i) {
        other.ShortDayNames[i] = s.LongDayNames[8 - i];
        other.LongDayNames[i] = s.ShortDayNames[8 - i];
    }
    for (std::size_t i = 1; i <= 12; ++i) {
        other.ShortMonthNames[i] = s.LongMonthNames[13 - i];
        other.LongMonthNames[i] = s.ShortMonthNames[13 - i];
    }
    return other;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 10)
        return 0;
    const double value = ValueOf(data);
    DateSettings settings;
    settings.DateSeparator = static_cast<char>(data[8] & 0x7F);
    settings.TimeSeparator = static_cast<char>(data[9] & 0x7F);

    const std::string_view rest(reinterpret_cast<const char *>(data + 10), size - 10);
    const std::vector<std::string_view> fields = SplitFields(rest, '\n');
    const std::string_view pattern = fields[0];
    bool allUtf8 = IsValidUtf8(pattern);
    std::size_t next = 1;
    const auto take = [&](std::string &setting) {
        if (next < fields.size()) {
            setting = std::string(fields[next++]);
            allUtf8 = allUtf8 && IsValidUtf8(setting);
        }
    };
    take(settings.ShortDateFormat);
    take(settings.LongDateFormat);
    take(settings.ShortTimeFormat);
    take(settings.LongTimeFormat);
    take(settings.TimeAMString);
    take(settings.TimePMString);
    for (std::size_t i = 1; i <= 7; ++i)
        take(settings.ShortDayNames[i]);
    for (std::size_t i = 1; i <= 7; ++i)
        take(settings.LongDayNames[i]);
    for (std::size_t i = 1; i <= 12; ++i)
        take(settings.ShortMonthNames[i]);
    for (std::size_t i = 1; i <= 12; ++i)
        take(settings.LongMonthNames[i]);
    dateSettings() = settings;

    const DateSettings other = Swapped(settings);

    std::string text;
    std::string otherText;
    try {
        text = FormatDatePattern(pattern, value);
        KALENDO_FUZZ_CHECK(FormatDatePattern(pattern, value) == text, pattern);
        KALENDO_FUZZ_CHECK(FormatDatePattern(pattern, value, settings) == text, pattern);
        KALENDO_FUZZ_CHECK(DatePattern(pattern, settings).Format(value) == text, pattern);

        const DatePattern compiled(pattern);
        KALENDO_FUZZ_CHECK(compiled.Format(value) == text, pattern);
        dateSettings() = other;
        otherText = compiled.Format(value);
        KALENDO_FUZZ_CHECK(FormatDatePattern(pattern, value) == otherText, pattern);
        KALENDO_FUZZ_CHECK(FormatDatePattern(pattern, value, other) == otherText, pattern);
        dateSettings() = settings;
        KALENDO_FUZZ_CHECK(compiled.Format(value) == text, pattern);
    } catch (...) {
        Fail("FormatDatePattern threw", pattern, __FILE__, __LINE__);
    }
    if (allUtf8) {
        KALENDO_FUZZ_CHECK(IsValidUtf8(text), text);
        KALENDO_FUZZ_CHECK(CodePointCount(text) <= 256, text);
        const std::string expected = Reference(settings, PartsOf(value)).write(pattern);
        KALENDO_FUZZ_CHECK(
            text == expected, std::string(pattern) + " => " + text + " != " + expected);
        const std::string otherExpected = Reference(other, PartsOf(value)).write(pattern);
        KALENDO_FUZZ_CHECK(otherText == otherExpected,
            std::string(pattern) + " after the change => " + otherText + " != " + otherExpected);
    }
    // Whatever the input, the limit keeps the output small.
    KALENDO_FUZZ_CHECK(text.size() <= 4 * 256, text);
    return 0;
}

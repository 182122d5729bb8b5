// The numeric short date: its pattern, its reading from a CLDR pattern, and the
// check that a short date setting reads back.
#include "numericdate.h"

#include "civildate.h"

#include <array>
#include <utility>

namespace kalendo::detail {

namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/// The code point that starts at text[pos], and moves pos behind it; a byte
/// that starts no valid sequence counts as itself.
char32_t NextCodePoint(std::string_view text, std::size_t &pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    const std::size_t length = lead < 0x80 ? 1
        : lead >= 0xF0                     ? 4
        : lead >= 0xE0                     ? 3
        : lead >= 0xC0                     ? 2
                                           : 1;
    if (length == 1 || pos + length > text.size()) {
        ++pos;
        return lead;
    }
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        value = (value << 6) | (byte(pos + i) & 0x3F);
    pos += length;
    return value;
}

/// Blanks and the invisible marks that CLDR puts around separators (the
/// right-to-left and left-to-right marks of Arabic and Hebrew patterns, the
/// Arabic letter mark, joiners and isolates): none of them can be typed into
/// the control, and the parser skips blanks anyway.
bool IsInvisible(char32_t c)
{
    return c == U' ' || c == U'\u00a0' || c == U'\u202f' || c == U'\u2009' || c == U'\u061c'
        || (c >= U'\u200b' && c <= U'\u200f') || (c >= U'\u2066' && c <= U'\u2069');
}

bool IsAsciiPunctuation(char32_t c)
{
    return (c >= U'!' && c <= U'/') || (c >= U':' && c <= U'@') || (c >= U'[' && c <= U'`')
        || (c >= U'{' && c <= U'~');
}

} // namespace

std::string NumericDate::pattern() const
{
    const std::string day = "dd";
    const std::string month = "mm";
    const std::string year = fourDigitYear ? "yyyy" : "yy";
    switch (order) {
    case Order::DayMonthYear:
        return day + '/' + month + '/' + year;
    case Order::YearMonthDay:
        return year + '/' + month + '/' + day;
    case Order::MonthDayYear:
        break;
    }
    return month + '/' + day + '/' + year;
}

std::optional<NumericDate> NumericDateOfCldr(std::string_view cldrPattern)
{
    enum Part { Day, Month, Year };
    std::array<int, 3> found { -1, -1, -1 }; // the position of each in the order
    bool fourDigitYear = true;
    int fields = 0; // date fields seen so far
    std::string between; // the literal text behind the first date field
    bool betweenOpen = false;

    for (std::size_t pos = 0; pos < cldrPattern.size();) {
        const char c = cldrPattern[pos];
        if (c == '\'') {
            // 'text' is literal, '' a quote of its own, also inside quotes.
            std::string literal;
            ++pos;
            if (pos < cldrPattern.size() && cldrPattern[pos] == '\'') {
                literal = "'";
                ++pos;
            } else {
                while (pos < cldrPattern.size()) {
                    if (cldrPattern[pos] == '\'') {
                        if (pos + 1 < cldrPattern.size() && cldrPattern[pos + 1] == '\'') {
                            literal += '\'';
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        break;
                    }
                    literal += cldrPattern[pos++];
                }
            }
            if (betweenOpen)
                between += literal;
            continue;
        }
        if (!IsAsciiLetter(c)) {
            if (betweenOpen)
                between += c;
            ++pos;
            continue;
        }
        std::size_t run = 1;
        while (pos + run < cldrPattern.size() && cldrPattern[pos + run] == c)
            ++run;
        const std::string_view field = cldrPattern.substr(pos, run);
        pos += run;
        int part = -1;
        if (c == 'd')
            part = Day;
        else if (c == 'M' || c == 'L')
            part = Month;
        else if (c == 'y' || c == 'u')
            part = Year;
        if (part < 0 || found[std::size_t(part)] >= 0) {
            if (betweenOpen)
                between += field; // a field of another kind is no separator
            continue;
        }
        found[std::size_t(part)] = fields++;
        if (part == Year)
            fourDigitYear = run != 2;
        betweenOpen = fields == 1;
    }
    if (found[Day] < 0 || found[Month] < 0 || found[Year] < 0)
        return std::nullopt;

    NumericDate date;
    if (found[Year] == 0)
        date.order = NumericDate::Order::YearMonthDay;
    else if (found[Day] < found[Month])
        date.order = NumericDate::Order::DayMonthYear;
    else
        date.order = NumericDate::Order::MonthDayYear;
    date.fourDigitYear = fourDigitYear;

    char32_t separator = 0;
    int visible = 0;
    for (std::size_t pos = 0; pos < between.size();) {
        const char32_t cp = NextCodePoint(between, pos);
        if (IsInvisible(cp))
            continue;
        separator = cp;
        ++visible;
    }
    date.separator = visible == 1 && IsAsciiPunctuation(separator) ? char(separator) : '/';
    return date;
}

bool ShortDateReadsBack()
{
    const DateSettings &settings = dateSettings();
    const DatePattern pattern(settings.ShortDateFormat);
    const int year = CurrentYear();
    const auto readsBack = [&](int dayNumber) {
        const std::string date = pattern.Format(dayNumber);
        const int weekday = WeekdayOfDay(dayNumber);
        const std::string listed = date + " (" + settings.ShortDayNames[std::size_t(weekday)] + ')';
        for (const std::string &text : { date, listed }) {
            const auto value = TryParseShortDate(StripWeekday(text));
            if (!value || *value != dayNumber)
                return false;
        }
        return true;
    };
    for (int month = 1; month <= 12; ++month)
        for (const int day : { 1, 13, DaysInMonth(year, month) })
            if (!readsBack(DayNumberOf(year, month, day)))
                return false;
    // The nearest leap year of the century, looking back first.
    const int century = year - year % 100;
    int leap = year - year % 4;
    if (leap < century || !IsLeapYear(leap))
        leap += 4;
    if (leap < 1 || leap > 9999 || !IsLeapYear(leap))
        return true;
    return readsBack(DayNumberOf(leap, 2, 29));
}

} // namespace kalendo::detail

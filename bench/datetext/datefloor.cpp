/*
 * Converts between day numbers and civil dates in integer arithmetic, and reads and writes dotted
 * day-month-year text on top of that, once through the C library and once by hand. The readers
 * split the text into three numbers, refuse years outside 1 to 9999 and days the month does not
 * have, and pass the rest to DayFromCivil; a refusal is an empty optional. The writers floor the
 * value to a whole day, take it apart with CivilFromDay and emit digits. No state is kept between
 * calls.
 */
#include "datefloor.h"

#include <cmath>
#include <cstring>
#include <ctime>

namespace kalendo::bench {

namespace {

// 1 January 1970 in the library's day numbering.
constexpr int kUnixEpochDay = 25569;

bool IsLeap(int year) noexcept
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must be 1 to 12, as it indexes the table unchecked; callers make sure of that first.
unsigned DaysInMonth(int year, unsigned month) noexcept
{
    static constexpr unsigned char days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

} // namespace

// Howard Hinnant's days_from_civil, moved to the library's epoch.
int DayFromCivil(int year, unsigned month, unsigned day) noexcept
{
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    year -= month <= 2;
    // Rounds down for negative years too: -1 gives era -1 and year 399 of it.
    const int era = (year >= 0 ? year : year - 399) / 400;
    const auto yoe = static_cast<unsigned>(year - era * 400);
    // March to July have 153 days, a pattern that repeats, hence the factor. For 5 March 2024 doy
    // is 4, doe 8770 and the result 45356.
    const unsigned doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int>(doe) - 719468 + kUnixEpochDay;
}

// The inverse of DayFromCivil. 45356 gives era 5, doe 8770, yoe 24, doy 4 and mp 0, which is 5
// March 2024.
Civil CivilFromDay(int dayNumber) noexcept
{
    const int z = dayNumber - kUnixEpochDay + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 gives the right year even on
    // its last day.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned day = doy - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    return { static_cast<int>(yoe) + era * 400 + (month <= 2), month, day };
}

std::optional<double> ParseWithStrptime(const char *text) noexcept
{
    std::tm tm {};
    const char *end = strptime(text, "%d.%m.%Y", &tm);
    if (!end || *end != '\0')
        return std::nullopt;
    const int year = tm.tm_year + 1900;
    const auto month = static_cast<unsigned>(tm.tm_mon + 1);
    const auto day = static_cast<unsigned>(tm.tm_mday);
    // strptime checks the day only against 31, so 31.02. gets this far.
    if (year < 1 || year > 9999 || day > DaysInMonth(year, month))
        return std::nullopt;
    return DayFromCivil(year, month, day);
}

std::string FormatWithStrftime(double value)
{
    // floor and not a bare cast, which would turn -0.25 into day 0 instead of -1.
    const Civil c = CivilFromDay(static_cast<int>(std::floor(value)));
    std::tm tm {};
    tm.tm_year = c.year - 1900;
    tm.tm_mon = static_cast<int>(c.month) - 1;
    tm.tm_mday = static_cast<int>(c.day);
    char buffer[32];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%d.%m.%Y", &tm);
    return std::string(buffer, n);
}

std::optional<double> ParseDdMmYyyy(std::string_view text) noexcept
{
    std::size_t pos = 0;
    // Reads at most maxDigits digits at pos and moves past them; -1 means there was none. The
    // limit also keeps value from overflowing.
    const auto number = [&](std::size_t maxDigits) -> int {
        int value = 0;
        const std::size_t start = pos;
        while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9')
            value = value * 10 + (text[pos++] - '0');
        return pos == start ? -1 : value;
    };
    const auto dot = [&] { return pos < text.size() && text[pos++] == '.'; };
    const int day = number(2);
    if (day < 0 || !dot())
        return std::nullopt;
    const int month = number(2);
    if (month < 0 || !dot())
        return std::nullopt;
    const int year = number(4);
    // The month test has to precede DaysInMonth. A fifth year digit is left unread and fails the
    // length test.
    if (year < 1 || pos != text.size() || month < 1 || month > 12 || day < 1
        || static_cast<unsigned>(day) > DaysInMonth(year, static_cast<unsigned>(month)))
        return std::nullopt;
    return DayFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

std::string FormatDdMmYyyy(double value)
{
    const Civil c = CivilFromDay(static_cast<int>(std::floor(value)));
    // Must lie in 0 to 9999, since the thousands are written as one character.
    const auto year = static_cast<unsigned>(c.year);
    const char text[10]
        = { static_cast<char>('0' + c.day / 10), static_cast<char>('0' + c.day % 10), '.',
              static_cast<char>('0' + c.month / 10), static_cast<char>('0' + c.month % 10), '.',
              static_cast<char>('0' + year / 1000), static_cast<char>('0' + year / 100 % 10),
              static_cast<char>('0' + year / 10 % 10), static_cast<char>('0' + year % 10) };
    return std::string(text, sizeof text);
}

std::string FormatByPattern(std::string_view pattern, double value)
{
    const Civil c = CivilFromDay(static_cast<int>(std::floor(value)));
    // Written into a buffer of the library's limit, one string made at the end.
    char out[256 + 4];
    // The loop checks n only before a run; from 255 a year adds four characters, giving 259, which
    // the four spare bytes cover.
    std::size_t n = 0;
    const auto two = [&](unsigned v) {
        out[n++] = static_cast<char>('0' + v / 10 % 10);
        out[n++] = static_cast<char>('0' + v % 10);
    };
    for (std::size_t i = 0; i < pattern.size() && n < 256;) {
        const char ch = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == ch)
            ++run;
        i += run;
        switch (ch) {
        case 'd':
        case 'm': {
            const unsigned v = ch == 'd' ? c.day : c.month;
            if (run == 1 && v < 10)
                out[n++] = static_cast<char>('0' + v);
            else
                two(v);
            break;
        }
        case 'y':
            // 2024 is written as 20 and then 24; a run of one or two writes only the 24.
            if (run > 2)
                two(static_cast<unsigned>(c.year / 100));
            two(static_cast<unsigned>(c.year % 100));
            break;
        default:
            for (; run > 0 && n < 256; --run)
                out[n++] = ch;
            break;
        }
    }
    return std::string(out, n);
}

} // namespace kalendo::bench

// Fuzzes ParseShortDate and TryParseShortDate.
//
// Input: byte 0 shapes a digits-only pattern for the round trip, byte 1 is the
// DateSeparator, bytes 2-3 the clock's year, bytes 4-8 a value for the round
// trip; the rest is "ShortDateFormat\ntext".
//
// Checks: both interfaces agree with a reference reader written from the
// reading rules; an accepted text is a whole day within years 1 to 9999; a
// rejection carries the rejected text in its message; a date written by a
// digits-only pattern in the reading order reads back as that day (years
// below 100 and two-digit years into the clock's century).
#include "fuzzcheck.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <kalendo/datetext.h>
#include <optional>
#include <string>
#include <string_view>

using namespace kalendo;
using namespace kalendo::fuzz;

namespace {

enum class Order { DayMonthYear, MonthDayYear, YearMonthDay };

Order OrderOf(std::string_view pattern)
{
    for (char c : pattern) {
        switch (c) {
        case 'd':
        case 'D':
            return Order::DayMonthYear;
        case 'm':
        case 'M':
            return Order::MonthDayYear;
        case 'y':
        case 'Y':
            return Order::YearMonthDay;
        default:
            break;
        }
    }
    return Order::MonthDayYear;
}

// The reading rules, literally: the oracle the library is compared with.
std::optional<int> ReferenceParse(
    std::string_view text, std::string_view pattern, char separator, int currentYear)
{
    std::size_t pos = 0;
    const auto skipBlanks = [&] {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
    };
    const auto isDigit = [&] { return pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; };
    const auto number = [&]() -> std::optional<int> {
        skipBlanks();
        if (!isDigit())
            return std::nullopt;
        int value = 0;
        while (isDigit() && value < 1000)
            value = value * 10 + (text[pos++] - '0');
        return value;
    };
    const auto takeSeparator = [&] {
        skipBlanks();
        if (pos < text.size() && text[pos] == separator) {
            ++pos;
            return true;
        }
        return false;
    };

    const Order order = OrderOf(pattern);
    const auto first = number();
    if (!first || !takeSeparator())
        return std::nullopt;
    const auto second = number();
    if (!second)
        return std::nullopt;
    int year = 0, month = 0, day = 0;
    if (takeSeparator()) {
        const auto third = number();
        if (!third)
            return std::nullopt;
        switch (order) {
        case Order::DayMonthYear:
            day = *first, month = *second, year = *third;
            break;
        case Order::MonthDayYear:
            month = *first, day = *second, year = *third;
            break;
        case Order::YearMonthDay:
            year = *first, month = *second, day = *third;
            break;
        }
        if (year <= 99)
            year += currentYear / 100 * 100;
    } else {
        year = currentYear;
        if (order == Order::DayMonthYear)
            day = *first, month = *second;
        else
            month = *first, day = *second;
    }
    takeSeparator();
    skipBlanks();
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1
        || day > DaysInMonth(year, month))
        return std::nullopt;
    if (pos != text.size())
        return std::nullopt;
    return ReferenceDayNumber(year, month, day);
}

double clockValue = 0;

void CheckParse(std::string_view text, std::string_view pattern, char separator, int currentYear)
{
    const std::optional<int> expected = ReferenceParse(text, pattern, separator, currentYear);
    const std::optional<TDateTime> tried = TryParseShortDate(text);
    KALENDO_FUZZ_CHECK(tried.has_value() == expected.has_value(), text);
    if (tried) {
        KALENDO_FUZZ_CHECK(*tried == *expected, text);
        KALENDO_FUZZ_CHECK(std::floor(*tried) == *tried, text);
        const auto civil = DecodeDate(*tried);
        KALENDO_FUZZ_CHECK(civil && civil->year >= 1 && civil->year <= 9999, text);
    }

    try {
        const TDateTime parsed = ParseShortDate(text);
        KALENDO_FUZZ_CHECK(tried && parsed == *tried, text);
    } catch (const EConvertError &error) {
        KALENDO_FUZZ_CHECK(!tried, text);
        // what() is a C string: a text with a NUL in it is cut there.
        if (text.find('\0') == std::string_view::npos)
            KALENDO_FUZZ_CHECK(std::string(error.what())
                    == "'" + std::string(text) + "' ist kein g\u00fcltiges Datum",
                text);
    }
}

// The day of a value by the rounding rule: milliseconds to the nearest, the
// day cut toward zero.
long long DayOfValue(double value)
{
    return std::llround(value * 86400000.0) / 86400000;
}

void CheckRoundTrip(unsigned char shape, char separator, double value, int currentYear)
{
    // A blank or a digit as separator cannot be read back, by the reading rules.
    if (separator == ' ' || (separator >= '0' && separator <= '9'))
        return;
    const long long dayNumber = DayOfValue(value);
    if (dayNumber < ReferenceDayNumber(1, 1, 1) || dayNumber > ReferenceDayNumber(9999, 12, 31))
        return;
    const std::chrono::year_month_day civil { std::chrono::sys_days {
        std::chrono::days { dayNumber - 25569 } } };
    const int year = static_cast<int>(civil.year());
    const int month = static_cast<int>(static_cast<unsigned>(civil.month()));
    const int day = static_cast<int>(static_cast<unsigned>(civil.day()));

    const char *dayPart = shape & 0x04 ? "dd" : "d";
    const char *monthPart = shape & 0x08 ? "MM" : "m";
    static constexpr const char *yearParts[] = { "yy", "yyyy", "yyyyy", "y" };
    const char *yearPart = yearParts[(shape >> 4) & 3];
    const char *gap = shape & 0x40 ? " / " : "/";

    std::string pattern = shape & 0x40 ? " " : "";
    int expectedYear = 0;
    const bool twoDigitYear = std::string_view(yearPart).size() <= 2;
    const int century = currentYear / 100 * 100;
    const int writtenYear = twoDigitYear ? year % 100 : year;
    expectedYear = writtenYear <= 99 ? writtenYear + century : writtenYear;
    const auto join = [&](const char *a, const char *b, const char *c) {
        pattern += a;
        pattern += gap;
        pattern += b;
        if (c) {
            pattern += gap;
            pattern += c;
        }
    };
    switch (shape & 3) {
    case 0:
        join(dayPart, monthPart, yearPart);
        break;
    case 1:
        join(monthPart, dayPart, yearPart);
        break;
    case 2:
        join(yearPart, monthPart, dayPart);
        break;
    default:
        if (shape & 0x20)
            join(dayPart, monthPart, nullptr);
        else
            join(monthPart, dayPart, nullptr);
        expectedYear = currentYear;
        break;
    }
    // One separator may follow the last number; behind two numbers it would
    // announce a third.
    if ((shape & 0x80) && (shape & 3) != 3)
        pattern += "/ ";

    dateSettings().ShortDateFormat = pattern;
    const std::string written = FormatDatePattern(pattern, value);
    const std::optional<TDateTime> readBack = TryParseShortDate(written);
    const bool exists = expectedYear >= 1 && day <= DaysInMonth(expectedYear, month);
    const std::string detail = pattern + " -> " + written;
    KALENDO_FUZZ_CHECK(readBack.has_value() == exists, detail);
    if (readBack)
        KALENDO_FUZZ_CHECK(*readBack == ReferenceDayNumber(expectedYear, month, day), detail);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 9)
        return 0;
    const unsigned char shape = data[0];
    const char separator = static_cast<char>(data[1] & 0x7F);
    const int currentYear = 1 + (data[2] | data[3] << 8) % 9999;
    std::uint32_t dayBits;
    std::memcpy(&dayBits, data + 4, sizeof dayBits);
    const int firstDay = ReferenceDayNumber(1, 1, 1);
    const int dayNumber = firstDay + static_cast<int>(dayBits % 3652059u);
    // Byte 8 is the time of day; 255 lands less than half a millisecond
    // before midnight, which already counts as the next day.
    const double fraction = data[8] == 255 ? 1.0 - 1e-9 : data[8] / 256.0;
    const double value = dayNumber >= 0 ? dayNumber + fraction : dayNumber - fraction;

    dateSettings() = DateSettings {};
    dateSettings().DateSeparator = separator;
    clockValue = ReferenceDayNumber(currentYear, 7, 1) + 0.5;
    static const bool clockSet = [] {
        SetClock([] { return clockValue; });
        return true;
    }();
    (void)clockSet;

    const std::string_view rest(reinterpret_cast<const char *>(data + 9), size - 9);
    const std::size_t newline = rest.find('\n');
    const std::string_view pattern
        = newline == std::string_view::npos ? std::string_view {} : rest.substr(0, newline);
    const std::string_view text
        = newline == std::string_view::npos ? rest : rest.substr(newline + 1);
    dateSettings().ShortDateFormat = std::string(pattern);
    CheckParse(text, pattern, separator, currentYear);

    CheckRoundTrip(shape, separator, value, currentYear);
    return 0;
}

// ParseShortDate: reads a date in the order that ShortDateFormat gives.
#include "civildate.h"
#include "kalendo/datetext.h"

namespace kalendo {

namespace {

enum class Order { DayMonthYear, MonthDayYear, YearMonthDay };

Order OrderOf(std::string_view pattern) noexcept
{
    // The first d, m or y decides, quoted text included.
    for (const char c : pattern) {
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

class Reader
{
public:
    Reader(std::string_view text, char separator) noexcept
        : pos(text.data())
        , end(text.data() + text.size())
        , separator(separator)
    { }

    void skipBlanks() noexcept
    {
        while (pos != end && *pos == ' ') // code 32 only: a tab is no blank here
            ++pos;
    }

    bool number(int &value) noexcept
    {
        skipBlanks();
        if (pos == end || !isDigit(*pos))
            return false;
        value = *pos++ - '0';
        // Stops once the value has reached 1000: leading zeros are free, and a
        // fifth significant digit is left for the caller to reject.
        while (pos != end && isDigit(*pos) && value < 1000)
            value = value * 10 + (*pos++ - '0');
        return true;
    }

    bool separatorFollows() noexcept
    {
        skipBlanks();
        if (pos == end || *pos != separator)
            return false;
        ++pos;
        return true;
    }

    bool atEnd() const noexcept { return pos == end; }

private:
    static bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

    const char *pos;
    const char *end;
    const char separator;
};

/// The day number that the text names, or kNoDay. A plain int rather than an
/// optional keeps the result in a register on the hot path.
[[gnu::always_inline]] inline int ParseDay(
    std::string_view text, const DateSettings &settings) noexcept
{
    Reader reader(text, settings.DateSeparator);
    int first = 0;
    int second = 0;
    if (!reader.number(first) || !reader.separatorFollows() || !reader.number(second))
        return detail::kNoDay;

    const Order order = OrderOf(settings.ShortDateFormat);
    int year = 0;
    int month = 0;
    int day = 0;
    if (reader.separatorFollows()) {
        int third = 0;
        if (!reader.number(third))
            return detail::kNoDay;
        switch (order) {
        case Order::DayMonthYear:
            day = first, month = second, year = third;
            break;
        case Order::MonthDayYear:
            month = first, day = second, year = third;
            break;
        case Order::YearMonthDay:
            year = first, month = second, day = third;
            break;
        }
        if (year <= 99)
            year += detail::CurrentYear() / 100 * 100;
    } else {
        year = detail::CurrentYear();
        if (order == Order::DayMonthYear)
            day = first, month = second;
        else
            month = first, day = second;
    }
    reader.separatorFollows(); // one separator behind the last number is allowed
    reader.skipBlanks();

    return reader.atEnd() ? detail::CheckedDayNumberOf(year, month, day) : detail::kNoDay;
}

} // namespace

std::optional<TDateTime> TryParseShortDate(
    std::string_view text, const DateSettings &settings) noexcept
{
    const int day = ParseDay(text, settings);
    if (day == detail::kNoDay)
        return std::nullopt;
    return TDateTime(day);
}

TDateTime ParseShortDate(std::string_view text, const DateSettings &settings)
{
    const int day = ParseDay(text, settings);
    if (day == detail::kNoDay)
        throw EConvertError(text);
    return TDateTime(day);
}

// The forms without settings read the process's own, in place rather than
// through a call of the forms above.
std::optional<TDateTime> TryParseShortDate(std::string_view text) noexcept
{
    const int day = ParseDay(text, detail::settings);
    if (day == detail::kNoDay)
        return std::nullopt;
    return TDateTime(day);
}

TDateTime ParseShortDate(std::string_view text)
{
    const int day = ParseDay(text, detail::settings);
    if (day == detail::kNoDay)
        throw EConvertError(text);
    return TDateTime(day);
}

} // namespace kalendo

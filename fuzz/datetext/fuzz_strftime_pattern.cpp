// Fuzzes the translation of the locale's strftime patterns (D_FMT, T_FMT)
// into the date pattern language.
//
// Input: the strftime pattern.
//
// Checks: nothing but std::bad_alloc is thrown; the translation of valid
// UTF-8 is valid UTF-8 and its length linear in the input; a separator found
// is one ASCII character. For a pattern made only of conversions that have an
// exact equivalent (and literal text), the translated pattern, with the
// separator found and the C locale's names, writes exactly what strftime
// writes in the C locale.
#include "fuzzcheck.h"

#include <ctime>
#include <kalendo/datetext.h>
#include <new>
#include <optional>
#include <strftimepattern.h>
#include <string>
#include <string_view>

using namespace kalendo;
using namespace kalendo::fuzz;

namespace {

// The C locale's names, so that %a %A %b %B come out as strftime writes them.
DateSettings CLocaleNames()
{
    DateSettings s;
    s.ShortDayNames = { { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" } };
    s.LongDayNames
        = { { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" } };
    s.ShortMonthNames = { { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
        "Nov", "Dec" } };
    s.LongMonthNames = { { "January", "February", "March", "April", "May", "June", "July", "August",
        "September", "October", "November", "December" } };
    return s;
}

// Conversions whose translation must write exactly what strftime writes.
// %e, %k, %l (blank-padded), %I and %p (depend on where the marker stands)
// translate only approximately, and years below 1000 are avoided below.
bool OnlyExactConversions(std::string_view pattern)
{
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '\0')
            return false; // strftime would stop there
        if (pattern[i] != '%')
            continue;
        if (++i == pattern.size())
            return false;
        if (std::string_view("dmYyHMSFDTR%aAbBh").find(pattern[i]) == std::string_view::npos)
            return false;
    }
    return true;
}

// A month (number or name) whose conversion comes next after %H: the pattern language
// reads an m-run right behind an h-run as minutes and has no letter element
// that writes nothing to put between them.
bool MonthRightAfterHour(std::string_view s)
{
    char previous = 0;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != '%')
            continue;
        const char conversion = s[++i];
        if (conversion == '%')
            continue;
        if (previous == 'H' && std::string_view("mDbBh").find(conversion) != std::string_view::npos)
            return true;
        previous = conversion;
    }
    return false;
}

struct Moment
{
    int year, month, day, hour, minute, second, weekday; // weekday 0 = Sunday
    int dayNumber;
};
constexpr Moment kMoments[] = {
    { 2024, 3, 5, 18, 7, 9, 2, 45356 },
    { 1999, 12, 31, 0, 0, 0, 5, 36525 },
    { 1000, 1, 1, 9, 5, 3, 3, -328716 },
};

void CheckAgainstStrftime(
    std::string_view strftimePattern, const std::string &pattern, std::optional<char> separator)
{
    if (pattern.empty() || !OnlyExactConversions(strftimePattern) || !IsValidUtf8(strftimePattern))
        return;
    // A '/' (literal or from %D) stands for the separator found, by design of
    // the translation.
    if (separator.value_or('/') != '/'
        && (strftimePattern.find('/') != std::string_view::npos
            || strftimePattern.find("%D") != std::string_view::npos))
        return;
    // The 12-hour test behind an hour lets every quote character toggle one
    // shared state, so a literal quote cannot be written without making a
    // later quoted 'a' look unquoted to it.
    const bool hasHour = strftimePattern.find("%H") != std::string_view::npos
        || strftimePattern.find("%T") != std::string_view::npos
        || strftimePattern.find("%R") != std::string_view::npos;
    if (hasHour && strftimePattern.find_first_of("'\"") != std::string_view::npos)
        return;
    if (MonthRightAfterHour(strftimePattern))
        return;

    DateSettings settings = CLocaleNames();
    settings.DateSeparator = separator.value_or('/');
    dateSettings() = settings;
    const std::string format(strftimePattern);
    for (const Moment &m : kMoments) {
        std::tm tm {};
        tm.tm_year = m.year - 1900;
        tm.tm_mon = m.month - 1;
        tm.tm_mday = m.day;
        tm.tm_hour = m.hour;
        tm.tm_min = m.minute;
        tm.tm_sec = m.second;
        tm.tm_wday = m.weekday;
        char buffer[2048];
        const std::size_t n = std::strftime(buffer, sizeof buffer, format.c_str(), &tm);
        const std::string_view expected(buffer, n);
        if (n == 0 || CodePointCount(expected) > 256)
            return;
        const double value = m.dayNumber >= 0
            ? m.dayNumber + (m.hour * 3600 + m.minute * 60 + m.second) / 86400.0
            : m.dayNumber - (m.hour * 3600 + m.minute * 60 + m.second) / 86400.0;
        const std::string written = FormatDatePattern(pattern, value);
        KALENDO_FUZZ_CHECK(written == expected,
            format + " => " + pattern + " => " + written + " != " + std::string(expected));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    std::string pattern;
    std::optional<char> separator;
    try {
        pattern = detail::StrftimeToPattern(input);
        separator = detail::DateSeparatorOf(input);
        const std::optional<char> timeSeparator = detail::TimeSeparatorOf(input);
        KALENDO_FUZZ_CHECK(
            !timeSeparator || static_cast<unsigned char>(*timeSeparator) < 0x80, input);
        (void)detail::HourFlagsOf(input);
    } catch (const std::bad_alloc &) {
        return 0;
    } catch (...) {
        Fail("the translation threw", input, __FILE__, __LINE__);
    }
    KALENDO_FUZZ_CHECK(!separator || static_cast<unsigned char>(*separator) < 0x80, input);
    if (IsValidUtf8(input))
        KALENDO_FUZZ_CHECK(IsValidUtf8(pattern), input);
    // Linear growth. The longest expansion is %r under another time separator:
    // "hh':'nn':'ss AMPM", 17 characters for 2 bytes.
    KALENDO_FUZZ_CHECK(pattern.size() <= 9 * input.size() + 16, input);

    CheckAgainstStrftime(input, pattern, separator);
    return 0;
}

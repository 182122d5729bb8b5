// Peers of the date text library for bench_datetext that need nothing but the
// C and C++ libraries: the C library's strptime/strftime with a civil-day
// conversion, and hand-written code that sets the floor (one fixed format,
// no settings, no error text). In their own translation unit so that, like
// the library, they are opaque calls to the benchmark loop.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kalendo::bench {

struct Civil
{
    int year;
    unsigned month;
    unsigned day;
};

/// Days since 30 December 1899 of a proleptic Gregorian date.
int DayFromCivil(int year, unsigned month, unsigned day) noexcept;
/// The civil date of a day number.
Civil CivilFromDay(int day) noexcept;

/// strptime("%d.%m.%Y"), a check that the day exists, and the civil-day
/// conversion. text must be NUL-terminated.
std::optional<double> ParseWithStrptime(const char *text) noexcept;
/// The civil conversion, then strftime("%d.%m.%Y").
std::string FormatWithStrftime(double value);

/// The floor for reading: exactly d[d].m[m].y[yyy], the date checked.
std::optional<double> ParseDdMmYyyy(std::string_view text) noexcept;
/// The floor of a compiled pattern: the civil conversion and "dd.mm.yyyy"
/// written as ten characters into a std::string, nothing read at the call.
std::string FormatDdMmYyyy(double value);
/// The floor for writing: a pattern interpreter that knows runs of d, m and y
/// (1 or 2 digits, yy the year mod 100, yyy+ four digits) and copies every
/// other character.
std::string FormatByPattern(std::string_view pattern, double value);

} // namespace kalendo::bench

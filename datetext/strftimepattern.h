// Translation of the locale's strftime-style patterns (nl_langinfo D_FMT,
// T_FMT, ...) into Kalendo's date pattern language. Private to the library:
// not installed, no stable interface. Exported only so that tests and fuzz
// targets can reach it.
#pragma once

#include "numericdate.h"

#include <optional>
#include <string>
#include <string_view>

namespace kalendo::detail {

/// Translates a strftime pattern into the pattern language: %d → dd, %e → d,
/// %m → mm, %y → yy, %Y → yyyy, %b/%h → mmm, %B → mmmm, %a → ddd, %A → dddd,
/// %H → hh, %k → h, %I → hh, %l → h, %M → nn, %S → ss, %p → AMPM, the
/// composites %F %D %T %R expanded, %% → %. A '/' stands for the date
/// separator in the pattern language, so a literal '/' is written as "/"
/// (it is the locale's separator anyway); literal text that holds letters or
/// quotes of the pattern language is quoted so that it stays literal.
/// Conversions without an equivalent (%Z, %j, ...) and modifiers (%E, %O,
/// flags, widths) are dropped. Linear in the input; never throws except
/// std::bad_alloc.
std::string StrftimeToPattern(std::string_view strftimePattern);
/// The same with the separators given: a literal '/' is written as the
/// pattern's "/" only when dateSeparator is '/', a literal ':' as ":" only
/// when timeSeparator is ':' (those stand for the separator settings);
/// otherwise they are quoted. The one-argument form takes them from the
/// pattern itself (DateSeparatorOf, TimeSeparatorOf, else '/' and ':').
std::string StrftimeToPattern(
    std::string_view strftimePattern, char dateSeparator, char timeSeparator);

/// The date separator that a D_FMT implies: the literal text between the
/// first two numeric date conversions (%d %e %m %y %Y, or the '/' of %D and
/// '-' of %F). Nothing when that text is not exactly one ASCII character or
/// there are not two such conversions.
std::optional<char> DateSeparatorOf(std::string_view strftimePattern);

/// The time separator that a T_FMT implies: the literal text between the
/// first two numeric time conversions (%H %k %I %l %M %S, or the ':' of %T
/// and %R). Nothing when that is not exactly one ASCII character.
std::optional<char> TimeSeparatorOf(std::string_view strftimePattern);

/// The numeric short date that keeps a D_FMT's order of day (%d %e), month
/// (%m %b %B) and year (%y %Y; %D and %F in their parts) and the width of its
/// year, with '/' as separator. Month-day-year and four digits where it
/// lacks a day, month or year.
NumericDate NumericDateOf(std::string_view dateFormat);

/// The hour flags that a T_FMT implies.
struct HourFlags
{
    bool leadingZero = false; ///< %H or %I (or %T/%R): hours with two digits
    bool twelveHour = false; ///< %I, %l or %r: the 12-hour clock
};
HourFlags HourFlagsOf(std::string_view timeFormat);

/// The short (h:mm) or long (h:mm:ss) time pattern built from the flags:
/// H + ":mm" (+ ":ss") + P, H being "hh" or "h", P " AMPM" on a 12-hour
/// clock and empty otherwise.
std::string BuildTimePattern(HourFlags flags, bool withSeconds);

/// The long date pattern, which glibc does not offer as such: D_T_FMT with
/// its first %x replaced by D_FMT, without the blank-separated words that hold
/// a time or zone conversion (%H %k %I %l %M %S %T %R %r %X %p %P %Z %z %s %c)
/// and without the punctuation that led to them, then translated. Empty when
/// no date conversion is left. C locale: "%a %b %e %H:%M:%S %Y" gives
/// "ddd mmm d yyyy".
std::string LongDatePattern(std::string_view dateTimeFormat, std::string_view dateFormat,
    char dateSeparator, char timeSeparator);

} // namespace kalendo::detail

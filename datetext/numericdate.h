// The numeric short date that the locale loader falls back on when a locale's
// own pattern writes dates that do not read back. Private to the library: not
// installed, no stable interface. Exported only so that Kalendo::Widgets (its
// QLocale loader), tests and fuzz targets can reach it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kalendo::detail {

/// A short date of numbers only: the order of day, month and year, the width
/// of the year and the one separator between them.
struct NumericDate
{
    enum class Order { DayMonthYear, MonthDayYear, YearMonthDay };
    Order order = Order::MonthDayYear;
    bool fourDigitYear = true;
    char separator = '/'; ///< printable ASCII punctuation, never a blank or digit

    /// The pattern: "dd/mm/yyyy", "mm/dd/yy", "yyyy/mm/dd", ... Day and month
    /// always have two digits, so that the pattern is as long as the longest
    /// date it writes and the typed-length limit (its length) admits every date.
    std::string pattern() const;

    bool operator==(const NumericDate &) const = default;
};

/// Reads a CLDR date pattern (ICU's and Qt's notation, UTF-8: "y/MM/dd",
/// "d\u200f/M\u200f/y", "yy. M. d."): the order of its first day (d), month
/// (M, L) and year (y, u) fields, the year's width (y and yyyy or more are four
/// digits, yy two) and the separator, which is the text between the first two
/// of them less blanks (also no-break ones) and bidirectional marks. A
/// separator that is then not one ASCII punctuation character is '/'. Quoted
/// text is literal. Nothing when a day, month or year field is missing.
/// Never throws except std::bad_alloc.
std::optional<NumericDate> NumericDateOfCldr(std::string_view cldrPattern);

/// Whether the short date settings of this process (ShortDateFormat,
/// DateSeparator, ShortDayNames) write dates that ParseShortDate reads back
/// to the same day, as the control lists them (with and without the weekday
/// suffix, through StripWeekday): the 1st, 13th and last day of every month of
/// the current year and the 29th of February of a leap year of the current
/// century.
bool ShortDateReadsBack();

} // namespace kalendo::detail

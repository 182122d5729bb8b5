// Kalendo date text: the date values, settings, formatting and parsing that the
// TKalendo control rests on. Plain standard C++ (no Qt); texts are UTF-8.
//
// Threads: the forms that take no DateSettings read dateSettings(), the
// process-wide settings, which belong to the thread that owns them (the GUI
// thread): only that thread calls them and changes the settings. Another
// thread (an import, a report) works on a copy of its own, taken while the
// settings do not change, and calls the forms that take a DateSettings: they
// read only the settings passed in. The clock (SetClock, CurrentDateTime and
// the current year that parsing asks for) may be read and replaced from any
// thread.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kalendo {

/// Days since 30 December 1899 (day 0), Gregorian calendar extended backwards;
/// the fraction is the time of day. Defined for 1 January 1 to 31 December 9999.
using TDateTime = double;

/// Raised by ParseShortDate for every text it does not accept.
/// what() is "'<text>' ist kein gültiges Datum" with the rejected text in place.
struct EConvertError : std::runtime_error
{
    explicit EConvertError(std::string_view rejectedText);
};

/// A fixed list of names indexed from 1, as the settings number them
/// (ShortDayNames[1] is Sunday, ShortMonthNames[1] is January).
/// An index outside 1..N throws std::out_of_range.
template<std::size_t N> struct NameList
{
    std::array<std::string, N> names;

    std::string &operator[](std::size_t index) { return names.at(index - 1); }
    const std::string &operator[](std::size_t index) const { return names.at(index - 1); }
    static constexpr std::size_t size() noexcept { return N; }
    bool operator==(const NameList &) const = default;
};

/// The process-wide date settings. A default-constructed value holds the
/// fallbacks that apply where the locale supplies nothing.
struct DateSettings
{
    std::string ShortDateFormat = "m/d/yy";
    char DateSeparator = '/'; ///< always one ASCII character
    NameList<7> ShortDayNames { { "So", "Mo", "Di", "Mi", "Do", "Fr", "Sa" } };
    NameList<7> LongDayNames { { "Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag",
        "Freitag", "Samstag" } };
    NameList<12> ShortMonthNames { { "Jan", "Feb", "M\u00e4r", "Apr", "Mai", "Jun", "Jul", "Aug",
        "Sep", "Okt", "Nov", "Dez" } };
    NameList<12> LongMonthNames { { "Januar", "Februar", "M\u00e4rz", "April", "Mai", "Juni",
        "Juli", "August", "September", "Oktober", "November", "Dezember" } };
    std::string LongDateFormat = "mmmm d, yyyy";
    char TimeSeparator = ':'; ///< always one ASCII character
    std::string TimeAMString = "am";
    std::string TimePMString = "pm";
    std::string ShortTimeFormat = "h:mm AMPM";
    std::string LongTimeFormat = "h:mm:ss AMPM";
    char DecimalSeparator = '.'; ///< number setting, loaded in the same step
    /// The locale the settings were last loaded from ("de_DE.UTF-8", "C"),
    /// for what speaks of dates in that locale's own words (the control's
    /// accessible description); empty when they come from no locale (filled
    /// by hand, or the locale named does not exist).
    std::string LocaleName;

    bool operator==(const DateSettings &) const = default;
};

/// The one set of settings of this process (also across shared libraries).
/// Every operation below reads it afresh at each call. For the thread that
/// owns it (see the top of this header).
DateSettings &dateSettings();

/// Fills dateSettings() from the locale the environment names for dates
/// (LC_ALL, else LC_TIME, else LANG; the decimal separator from LC_NUMERIC;
/// none of them set means the C locale). Sources, through nl_langinfo_l:
/// ABDAY_n, DAY_n, ABMON_n, MON_n; ShortDateFormat and DateSeparator from
/// D_FMT (below); the long date pattern from D_T_FMT without its time words
/// (glibc has no long date of its own); TimeSeparator and the hour flags of
/// the time patterns from T_FMT; AM_STR, PM_STR; RADIXCHAR. Texts are
/// converted to UTF-8 from the locale's character set. A value that cannot be
/// read (no such locale, more than 255 characters, a separator that is not one
/// ASCII character) keeps the default of DateSettings{}.
///
/// The short date. glibc's D_FMT is the locale's "preferred representation"
/// and need not be numeric (ja_JP "%Y年%m月%d日", nb_NO "%d. %b %Y",
/// ko_KR "%Y년 %m월 %d일"), while the control must read back every date it
/// writes. So, in this order:
/// 1. D_FMT translated, with the separator between its first two numeric
///    conversions when that is one ASCII character, else '/', is kept where it
///    reads back (days of every month of this century, as the control lists
///    them, weekday suffix included): de_DE "dd.mm.yyyy" and
///    '.', en_US "mm/dd/yyyy" and '/', C "mm/dd/yy" and '/'.
/// 2. Otherwise a numeric pattern ("dd/mm/yyyy", ...) takes the order of day,
///    month and year, the year's width and the separator from CLDR's short
///    date pattern for the locale, read through ICU: what Qt (QLocale's short
///    format), KDE and ICU show for dates in that locale (ja "y/MM/dd" gives
///    "yyyy/mm/dd" and '/', nb "dd.MM.y" "dd/mm/yyyy" and '.', ko "yy. M. d."
///    "yy/mm/dd" and '.', ar "d‏/M‏/y" "dd/mm/yyyy" and '/').
///    Blanks and bidirectional marks around CLDR's separator are dropped (the
///    parser skips blanks, and only printable ASCII can be typed); a separator
///    that is then not one ASCII punctuation character is '/'. Day and month
///    have two digits, so that the typed-length limit (the pattern's length)
///    admits every date. CLDR's digits are never used: the pattern language
///    writes ASCII digits, the only ones the key filter lets through.
/// 3. Where ICU has no data of the locale's language, the same numeric
///    pattern in D_FMT's order of day, month and year with its year width,
///    and '/' as separator.
/// The names stay the locale's own, from glibc, in UTF-8.
void LoadDateSettings();
/// The part of LoadDateSettings that runs again when the system's settings
/// change: separators, patterns, markers and the decimal separator; the
/// names are kept. After LoadDateSettingsFor it reads that locale again, not
/// the environment's, until LoadDateSettings follows the environment again.
void ReloadDateSettings();
/// As LoadDateSettings, from the locale of that name instead of the
/// environment's, for dates and numbers alike: "de_DE", "de_DE.UTF-8",
/// "sr_RS@latin". A name without a character set is tried as its UTF-8 form
/// first, then as it is. Returns false and changes nothing when there is no
/// such locale.
bool LoadDateSettingsFor(std::string_view localeName);
/// Whether LoadDateSettings, ReloadDateSettings or LoadDateSettingsFor has
/// filled the settings in this process. Kalendo::Widgets asks when the
/// application object starts, and loads them itself when nothing has.
bool DateSettingsLoaded() noexcept;

/// The local date and time. Tests may replace the clock with SetClock.
TDateTime CurrentDateTime();
/// Replaces the clock behind CurrentDateTime and the current year; an empty
/// function restores the local clock. ParseShortDate asks it for the current
/// year (and century); when it gives a value outside years 1 to 9999 or
/// throws, the local clock's year is used. Safe beside readers on other
/// threads; a clock that other threads read must itself be safe to call from
/// them.
void SetClock(std::function<TDateTime()> clock);

/// A civil (proleptic Gregorian) date.
struct CivilDate
{
    int year = 1;
    int month = 1;
    int day = 1;
    bool operator==(const CivilDate &) const = default;
};

/// The day number of a date, or nothing when the date does not exist or lies
/// outside years 1 to 9999.
std::optional<int> EncodeDate(int year, int month, int day) noexcept;
/// The date of a value (rounded to the millisecond first, as all operations
/// here do), or nothing outside years 1 to 9999, NaN and infinities included.
std::optional<CivilDate> DecodeDate(TDateTime value) noexcept;

/// 1 = Sunday ... 7 = Saturday; 0 for a value outside years 1 to 9999 (NaN
/// and infinities included), so check before indexing ShortDayNames.
int WeekdayOf(TDateTime value) noexcept;

/// Writes a value by a pattern of the date pattern language; at most 256
/// Unicode characters, never cut inside a UTF-8 sequence. For a value outside
/// years 1 to 9999 (NaN and infinities included) every element that shows a
/// part of the value (numbers, names, markers, the blank of c) writes nothing;
/// literal text, separators and the literal parts of inserted patterns stay.
/// Never throws for any pattern or value (except std::bad_alloc).
std::string FormatDatePattern(std::string_view pattern, TDateTime value);
/// As above, by the settings passed in instead of dateSettings().
std::string FormatDatePattern(
    std::string_view pattern, TDateTime value, const DateSettings &settings);

namespace detail {
struct CompiledPattern;
}

/// A pattern read once, for writing many values by it: Format writes exactly
/// what FormatDatePattern(pattern, value) writes under the settings at that
/// call. It keeps the few settings that shaped it (the separators and the
/// inserted patterns it uses) and compares them at each call; after a change
/// it still writes the right text but reads the pattern anew each time, so
/// make a new DatePattern then. Names and markers are read at each call.
class DatePattern
{
public:
    /// By dateSettings(), for the thread that owns them.
    explicit DatePattern(std::string_view pattern);
    /// By `settings` only, which must outlive the pattern and not change
    /// during a call.
    DatePattern(std::string_view pattern, const DateSettings &settings);
    DatePattern(const DatePattern &other);
    DatePattern(DatePattern &&other) noexcept; ///< the moved-from pattern writes ""
    DatePattern &operator=(const DatePattern &other);
    DatePattern &operator=(DatePattern &&other) noexcept;
    ~DatePattern();

    /// Never throws (except std::bad_alloc); safe to call from several threads
    /// at once while the settings it reads do not change.
    std::string Format(TDateTime value) const;

private:
    std::unique_ptr<detail::CompiledPattern> d;
};

/// Reads a date by the order of ShortDateFormat and the DateSeparator.
/// Throws EConvertError for a text that is no date.
TDateTime ParseShortDate(std::string_view text);
/// As ParseShortDate, without the exception.
std::optional<TDateTime> TryParseShortDate(std::string_view text) noexcept;
/// As ParseShortDate, by the settings passed in instead of dateSettings().
TDateTime ParseShortDate(std::string_view text, const DateSettings &settings);
/// As TryParseShortDate, by the settings passed in instead of dateSettings().
std::optional<TDateTime> TryParseShortDate(
    std::string_view text, const DateSettings &settings) noexcept;

/// Removes the characters of codes 0 to 32 from both ends.
std::string TrimText(std::string_view text);
/// Cuts a text at its first " (" marker and trims what stands before it;
/// a text without the marker comes back unchanged. A marker far into the text
/// (beyond position 255) is treated the same way.
std::string StripWeekday(std::string_view text);

} // namespace kalendo

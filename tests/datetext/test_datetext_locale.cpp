// The locale: translation of strftime patterns, and LoadDateSettings against
// locales that the test compiles itself with localedef (LOCPATH), so that no
// preinstalled compiled locale is needed.
#include "icushortdate.h"
#include "numericdate.h"
#include "strftimepattern.h"
#include "test_datetext_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <langinfo.h>
#include <locale.h>
#include <map>

namespace kalendo::test {
namespace {

using detail::HourFlags;

// D_FMT, T_FMT and D_T_FMT as glibc 2.36 ships them (locale -k LC_TIME), and
// what the settings make of them.
struct LocaleCase
{
    // Serves three purposes: it becomes the suffix of the test's name, so it may hold just
    // letters, digits and underscores and must be unique; it names the glibc source to compile;
    // and with ".UTF-8" added it is the locale to open. "C" is built in and skips the last two.
    const char *name; // the glibc locale, without the codeset
    std::string dFmt, tFmt, dtFmt;
    std::string shortDate;
    // Empty when the format has no single ASCII character between its fields. ja_JP is such a row:
    // the characters between its numbers are CJK, so both separators are nullopt.
    std::optional<char> dateSeparator, timeSeparator;
    // Order of the flags: leadingZero, then twelveHour. "%k" in bg_BG gives { false, false } and
    // so "h:mm"; "%r" in en_US gives { true, true } and so "hh:mm AMPM".
    HourFlags hours;
    std::string shortTime, longTime, longDate;
};

// LocaleTableHoldsTheRealStrings compiles the rows other than "C" by index, names[0] to names[7].
// A row added here needs another index there, or its locale is not compiled before the test opens
// it.
const LocaleCase kLocales[] = {
    { "C", "%m/%d/%y", "%H:%M:%S", "%a %b %e %H:%M:%S %Y", "mm/dd/yy", '/', ':', { true, false },
        "hh:mm", "hh:mm:ss", "ddd mmm d yyyy" },
    { "en_US", "%m/%d/%Y", "%r", "%a %d %b %Y %r %Z", "mm/dd/yyyy", '/', ':', { true, true },
        "hh:mm AMPM", "hh:mm:ss AMPM", "ddd dd mmm yyyy" },
    { "en_GB", "%d/%m/%y", "%T", "%a %d %b %Y %T %Z", "dd/mm/yy", '/', ':', { true, false },
        "hh:mm", "hh:mm:ss", "ddd dd mmm yyyy" },
    { "de_DE", "%d.%m.%Y", "%T", "%a %d %b %Y %T %Z", "dd.mm.yyyy", '.', ':', { true, false },
        "hh:mm", "hh:mm:ss", "ddd dd mmm yyyy" },
    { "fr_FR", "%d/%m/%Y", "%T", "%a %d %b %Y %T", "dd/mm/yyyy", '/', ':', { true, false }, "hh:mm",
        "hh:mm:ss", "ddd dd mmm yyyy" },
    { "ja_JP", "%Y\u5e74%m\u6708%d\u65e5", "%H\u6642%M\u5206%S\u79d2",
        "%Y\u5e74%m\u6708%d\u65e5 %H\u6642%M\u5206%S\u79d2", "yyyy\u5e74mm\u6708dd\u65e5",
        std::nullopt, std::nullopt, { true, false }, "hh:mm", "hh:mm:ss",
        "yyyy\u5e74mm\u6708dd\u65e5" },
    { "hu_HU", "%Y-%m-%d", "%H:%M:%S", "%Y. %b. %-e., %A, %H:%M:%S %Z", "yyyy-mm-dd", '-', ':',
        { true, false }, "hh:mm", "hh:mm:ss", "yyyy. mmm. d., dddd" },
    { "bg_BG", "%e.%m.%Y", "%k:%M:%S", "%x (%a) %X", "d.mm.yyyy", '.', ':', { false, false },
        "h:mm", "h:mm:ss", "d.mm.yyyy (ddd)" },
    { "fa_IR", "%Oy/%Om/%Od", "%OH:%OM:%OS", "\u202b%A %Oe %B %Oy\u060c %OH:%OM:%OS\u202c",
        "yy/mm/dd", '/', ':', { true, false }, "hh:mm", "hh:mm:ss", "\u202bdddd d mmmm yy\u060c" },
};

class DateTextLocaleFormats : public ::testing::TestWithParam<LocaleCase>
{
};

TEST_P(DateTextLocaleFormats, TranslateIntoThePatternLanguage)
{
    const LocaleCase &c = GetParam();
    EXPECT_EQ(detail::StrftimeToPattern(c.dFmt), c.shortDate);
    EXPECT_EQ(detail::DateSeparatorOf(c.dFmt), c.dateSeparator);
    EXPECT_EQ(detail::TimeSeparatorOf(c.tFmt), c.timeSeparator);
    // The flags computed here, not the ones in the table, go into BuildTimePattern below, so the
    // chain from T_FMT to the finished pattern is tested as the loader needs it. A wrong flag
    // shows up in its own check and again in the patterns.
    const HourFlags hours = detail::HourFlagsOf(c.tFmt);
    EXPECT_EQ(hours.leadingZero, c.hours.leadingZero);
    EXPECT_EQ(hours.twelveHour, c.hours.twelveHour);
    // The second argument asks for seconds. The time format itself is not passed, so the literals
    // of T_FMT cannot reach the pattern: ja_JP still gets "hh:mm".
    EXPECT_EQ(detail::BuildTimePattern(hours, false), c.shortTime);
    EXPECT_EQ(detail::BuildTimePattern(hours, true), c.longTime);
    // D_FMT is passed along because D_T_FMT may refer to it with %x. For bg_BG "%x (%a) %X"
    // becomes "d.mm.yyyy (ddd)": %x is replaced by the translated "%e.%m.%Y" and the time part %X
    // is dropped. Where a locale has no usable separator, '/' and ':' stand in.
    EXPECT_EQ(detail::LongDatePattern(
                  c.dtFmt, c.dFmt, c.dateSeparator.value_or('/'), c.timeSeparator.value_or(':')),
        c.longDate);
}

INSTANTIATE_TEST_SUITE_P(Glibc, DateTextLocaleFormats, ::testing::ValuesIn(kLocales),
    [](const auto &info) { return std::string(info.param.name); });

struct TranslationCase
{
    const char *name;
    std::string strftime;
    std::string pattern;
    // The character between the numeric date fields, not just the first literal: "%a %d.%m.%Y"
    // gives '.', not the blank behind the weekday. Two characters (". "), a multibyte one, or a
    // name between the fields give nullopt.
    std::optional<char> separator;
};

class DateTextTranslation : public ::testing::TestWithParam<TranslationCase>
{
};

TEST_P(DateTextTranslation, WritesTheEquivalentPattern)
{
    EXPECT_EQ(detail::StrftimeToPattern(GetParam().strftime), GetParam().pattern);
    EXPECT_EQ(detail::DateSeparatorOf(GetParam().strftime), GetParam().separator);
}

// Some rows show what the pattern language forces on the translation. Letters are quoted because a
// bare 'd' would be read as a day. A '/' that is not the separator is quoted because a bare one is
// replaced by DateSeparator. Each kind of quote character is wrapped in the other kind.
// Neighbouring fields with the same letter change case, so "%d%d%e" becomes "ddDDd" and not one
// run of five.
INSTANTIATE_TEST_SUITE_P(Table, DateTextTranslation,
    ::testing::Values(
        TranslationCase { "every_conversion", "%d %e %m %y %Y %b %h %B %a %A %H %k %I %l %M %S %p",
            "dd d mm yy yyyy mmm mmm mmmm ddd dddd hh h hh h nn ss AMPM", ' ' },
        TranslationCase { "composite_D", "%D", "mm/dd/yy", '/' },
        TranslationCase { "composite_F", "%F", "yyyy-mm-dd", '-' },
        TranslationCase { "composites_T_R", "%T %R", "hh:nn:ss hh:nn", std::nullopt },
        TranslationCase { "composite_r", "%r", "hh:nn:ss AMPM", std::nullopt },
        TranslationCase { "percent", "%d%%%m", "dd%mm", '%' },
        TranslationCase { "no_padding_flags", "%-d.%-m.%_Y %-H:%-M:%-S", "d.m.yyyy h:n:s", '.' },
        TranslationCase { "zero_flag", "%0e.%0k", "dd.hh", std::nullopt },
        TranslationCase { "modifiers_and_widths", "%Ey/%Om/%10d %^a", "yy/mm/dd ddd", '/' },
        TranslationCase {
            "letters_quoted", "%d de %B de %Y", "dd' de 'mmmm' de 'yyyy", std::nullopt },
        TranslationCase { "quote_characters", "%d'%m\"%Y", "dd\"'\"mm'\"'yyyy", '\'' },
        TranslationCase {
            "slash_quoted_when_not_the_separator", "%d.%m.%Y/", "dd.mm.yyyy'/'", '.' },
        TranslationCase { "same_runs_split_by_case", "%d%d%e%m%b", "ddDDdmmMMM", std::nullopt },
        TranslationCase {
            "unknown_conversions_dropped", "%Z%j%d.%G%m.%C%Y", "dd.mm.yyyy", std::nullopt },
        TranslationCase { "unfinished_conversion_kept", "%d.%m.%", "dd.mm.%", '.' },
        TranslationCase {
            "percent_before_non_ascii_kept", "%d.%\u00e4%m", "dd.%\u00e4mm", std::nullopt },
        TranslationCase { "newline_and_tab", "%d%n%m%t", "dd\nmm\t", '\n' },
        TranslationCase {
            "multibyte_separator", "%d\u00b7%m\u00b7%Y", "dd\u00b7mm\u00b7yyyy", std::nullopt },
        TranslationCase { "two_character_separator", "%d. %m. %Y", "dd. mm. yyyy", std::nullopt },
        TranslationCase { "name_between", "%d %a %m", "dd ddd mm", std::nullopt },
        TranslationCase { "weekday_first", "%a %d.%m.%Y", "ddd dd.mm.yyyy", '.' },
        TranslationCase { "empty", "", "", std::nullopt }),
    [](const auto &info) { return std::string(info.param.name); });

using Order = detail::NumericDate::Order;

// Shared by the CLDR and the strftime suites. The date lists the field order, whether the year has
// four digits, and the separator.
struct NumericCase
{
    const char *name;
    std::string pattern; // CLDR notation, or strftime for the glibc rows
    // nullopt means that no numeric date can be made of the pattern. Just the CLDR rows may use
    // it: the strftime test calls value(), which throws on an empty optional.
    std::optional<detail::NumericDate> date;
};

class DateTextNumericFromCldr : public ::testing::TestWithParam<NumericCase>
{
};

// A lone "y" counts as a four-digit year and "yy" as two digits. Blanks and bidi marks around the
// separator are ignored, so "yy. M. d." gives '.'; what remains must be one ASCII character, or
// '/' is used, as for "d.-M.-y". A pattern without a day or a year gives nullopt.
TEST_P(DateTextNumericFromCldr, TakesOrderYearWidthAndSeparator)
{
    EXPECT_EQ(detail::NumericDateOfCldr(GetParam().pattern), GetParam().date);
}

// CLDR 42's short date patterns (ICU 72) and the edges of the notation.
INSTANTIATE_TEST_SUITE_P(Table, DateTextNumericFromCldr,
    ::testing::Values(NumericCase { "ja", "y/MM/dd", { { Order::YearMonthDay, true, '/' } } },
        NumericCase { "nb", "dd.MM.y", { { Order::DayMonthYear, true, '.' } } },
        NumericCase { "ko_blanks_around", "yy. M. d.", { { Order::YearMonthDay, false, '.' } } },
        NumericCase {
            "ar_bidi_marks", "d\u200f/M\u200f/y", { { Order::DayMonthYear, true, '/' } } },
        NumericCase { "en_US", "M/d/yy", { { Order::MonthDayYear, false, '/' } } },
        NumericCase { "fa_no_break_space", "y\u00a0/\u202fM\u2066/\u2069d",
            { { Order::YearMonthDay, true, '/' } } },
        NumericCase { "four_letter_year", "dd-MM-yyyy", { { Order::DayMonthYear, true, '-' } } },
        NumericCase { "standalone_month", "d.L.y", { { Order::DayMonthYear, true, '.' } } },
        NumericCase { "non_ascii_separator", "y\u5e74M\u6708d\u65e5",
            { { Order::YearMonthDay, true, '/' } } },
        NumericCase { "two_characters", "d.-M.-y", { { Order::DayMonthYear, true, '/' } } },
        NumericCase { "only_blanks", "d M y", { { Order::DayMonthYear, true, '/' } } },
        NumericCase { "letter_between", "d 'de' M 'de' y", { { Order::DayMonthYear, true, '/' } } },
        NumericCase { "quoted_separator", "d'.'M'.'y", { { Order::DayMonthYear, true, '.' } } },
        NumericCase { "quote_as_separator", "d''M''y", { { Order::DayMonthYear, true, '\'' } } },
        NumericCase {
            "quoted_letters_are_no_fields", "'d' y/M/d", { { Order::YearMonthDay, true, '/' } } },
        NumericCase { "other_field_between", "d G M y", { { Order::DayMonthYear, true, '/' } } },
        NumericCase { "era_first", "G y-MM-dd", { { Order::YearMonthDay, true, '-' } } },
        NumericCase { "no_year", "dd/MM", std::nullopt },
        NumericCase { "no_day", "MM/y", std::nullopt },
        NumericCase { "unclosed_quote", "d/M/y 'x", { { Order::DayMonthYear, true, '/' } } },
        NumericCase { "cut_utf8", "d\xe2\x80/M/y", { { Order::DayMonthYear, true, '/' } } },
        NumericCase { "empty", "", std::nullopt }),
    [](const auto &info) { return std::string(info.param.name); });

class DateTextNumericFromStrftime : public ::testing::TestWithParam<NumericCase>
{
};

// Unlike the CLDR reader this one has an answer for each row, even for an empty format: month,
// day, four-digit year. The separator is '/' throughout, whatever the format writes. A repeated
// field does not change the order: "%m %d %Y %d" stays month, day, year.
TEST_P(DateTextNumericFromStrftime, KeepsOrderAndYearWidthWithSlash)
{
    EXPECT_EQ(detail::NumericDateOf(GetParam().pattern), GetParam().date.value());
}

INSTANTIATE_TEST_SUITE_P(Table, DateTextNumericFromStrftime,
    ::testing::Values(
        NumericCase { "ja", "%Y\u5e74%m\u6708%d\u65e5", { { Order::YearMonthDay, true, '/' } } },
        NumericCase { "nb_month_name", "%d. %b %Y", { { Order::DayMonthYear, true, '/' } } },
        NumericCase { "two_digit_year", "%e %B %y", { { Order::DayMonthYear, false, '/' } } },
        NumericCase { "composite_D", "%D", { { Order::MonthDayYear, false, '/' } } },
        NumericCase { "composite_F", "%F", { { Order::YearMonthDay, true, '/' } } },
        NumericCase {
            "first_of_each_counts", "%m %d %Y %d", { { Order::MonthDayYear, true, '/' } } },
        NumericCase { "no_year", "%d.%m.", { { Order::MonthDayYear, true, '/' } } },
        NumericCase { "empty", "", { { Order::MonthDayYear, true, '/' } } }),
    [](const auto &info) { return std::string(info.param.name); });

// The pattern holds '/' whatever the separator member says, because '/' is the placeholder that
// formatting replaces with DateSeparator. With '.' set, "dd/mm/yyyy" writes 5 March 2024 as
// "05.03.2024".
TEST(DateTextNumericDate, PatternsHaveTwoDigitDaysAndMonths)
{
    EXPECT_EQ((detail::NumericDate { Order::DayMonthYear, true, '.' }).pattern(), "dd/mm/yyyy");
    EXPECT_EQ((detail::NumericDate { Order::MonthDayYear, false, '/' }).pattern(), "mm/dd/yy");
    EXPECT_EQ((detail::NumericDate { Order::YearMonthDay, false, '-' }).pattern(), "yy/mm/dd");
}

struct ReadBackCase
{
    const char *name;
    std::string pattern;
    // The DateSeparator setting that goes with the pattern. It need not occur in the pattern, and
    // several rows fail for just that reason.
    char separator;
    bool readsBack;
};

// WithParamInterface instead of TestWithParam, because DateTextTest already brings in
// ::testing::Test and a second copy of that base would make the fixture ambiguous.
class DateTextReadsBack : public DateTextTest, public ::testing::WithParamInterface<ReadBackCase>
{
};

TEST_P(DateTextReadsBack, AsTheControlListsTheDays)
{
    // ShortDateReadsBack takes no arguments and judges the current settings, so the format must be
    // put in place first.
    UseFormat(GetParam().pattern, GetParam().separator);
    EXPECT_EQ(detail::ShortDateReadsBack(), GetParam().readsBack);
}

// Pairs of rows mark the limits. "mm-dd-yyyy" fails with '/' because its '-' is a plain literal
// and not the separator. Text in front of the date makes it unreadable, while text behind it, as
// in "dd/mm/yyyy' (x)'", does no harm. Names of months or weekdays fail, but a missing year passes
// because the current year is filled in.
INSTANTIATE_TEST_SUITE_P(Table, DateTextReadsBack,
    ::testing::Values(ReadBackCase { "german", "dd.mm.yyyy", '.', true },
        ReadBackCase { "two_digit_year", "mm/dd/yy", '/', true },
        ReadBackCase { "trailing_separator", "dd.mm.yyyy.", '.', true },
        ReadBackCase { "blanks_around_separator", "yyyy. mm. dd.", '.', true },
        ReadBackCase { "other_literal_separator", "mm-dd-yyyy", '/', false },
        ReadBackCase { "blank_separator", "dd/mm/yyyy", ' ', false },
        ReadBackCase { "month_name", "dd. mmm yyyy", '.', false },
        ReadBackCase { "weekday_name_first", "ddd dd/mm/yyyy", '/', false },
        ReadBackCase { "cjk_literals", "yyyy\u5e74mm\u6708dd\u65e5", '/', false },
        ReadBackCase { "order_against_the_parser", "'m'dd/mm/yyyy", '/', false },
        ReadBackCase { "marker_before_the_date", "'x (y) 'dd/mm/yyyy", '/', false },
        ReadBackCase { "marker_behind_the_date", "dd/mm/yyyy' (x)'", '/', true },
        ReadBackCase { "no_year_reads_this_year", "dd/mm", '/', true },
        ReadBackCase { "empty", "", '/', false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DateTextTest, ReadBackTakesTheLeapDayOfTheClocksCentury)
{
    UseFormat("dd/mm/yy", '/');
    // 2100 is no leap year, since it is divisible by 100 but not by 400. With the clock in 2101
    // the two digits "04" have to be completed to 2104 for the leap day to come back as the same
    // date.
    SetNow(Day(2101, 6, 1) + 0.5); // the next leap year, 2104, is in the century
    EXPECT_TRUE(detail::ShortDateReadsBack());
    // On 29 February this pattern writes a text that does read back, so trying the leap day alone
    // would accept it. The expected false needs a second date to be tried as well.
    UseFormat("'29/02/'yy", '/'); // the same text for every day of the year
    EXPECT_FALSE(detail::ShortDateReadsBack());
}

// ICU as Debian 12 ships it: CLDR 42.
TEST(DateTextIcu, ShortPatternOfTheLocalesLanguageOnly)
{
    // The names are passed as the environment spells them: a codeset such as ".UTF-8" or a
    // modifier such as "@euro" does not prevent the lookup.
    EXPECT_EQ(detail::IcuShortDatePattern("ja_JP.UTF-8"), "y/MM/dd");
    EXPECT_EQ(detail::IcuShortDatePattern("nb_NO"), "dd.MM.y");
    EXPECT_EQ(detail::IcuShortDatePattern("sr_RS@latin"), "d.M.yy.");
    EXPECT_EQ(detail::IcuShortDatePattern("de_DE@euro"), "dd.MM.yy");
    EXPECT_EQ(detail::IcuShortDatePattern("de_AT"), "dd.MM.yy"); // de's, not a table of its own
    EXPECT_EQ(detail::IcuShortDatePattern("en_HK"), "d/M/y"); // its own, under en_001
    EXPECT_EQ(detail::IcuShortDatePattern("en_SE.UTF-8"), "y-MM-dd");
    EXPECT_EQ(detail::IcuShortDatePattern("ce_RU"), "y-MM-dd"); // CLDR's root is all it has
    // ICU answers these from its default locale: no data of their own.
    EXPECT_EQ(detail::IcuShortDatePattern("tcy_IN.UTF-8"), std::nullopt);
    // None of these names a language that ICU has data for. The answer must be nullopt and not the
    // pattern of ICU's default locale, or a date order from an unrelated language would be taken
    // over instead of the order in D_FMT.
    EXPECT_EQ(detail::IcuShortDatePattern("xx_YY"), std::nullopt);
    EXPECT_EQ(detail::IcuShortDatePattern("C"), std::nullopt);
    EXPECT_EQ(detail::IcuShortDatePattern("POSIX"), std::nullopt);
    EXPECT_EQ(detail::IcuShortDatePattern(""), std::nullopt);
    EXPECT_EQ(detail::IcuShortDatePattern(".UTF-8"), std::nullopt);
}

// A translated pattern writes the same text as strftime for the numeric
// parts: checked by formatting, not by the pattern's spelling.
TEST(DateTextTranslationOutput, QuotedLiteralsStayLiteral)
{
    // This is a plain TEST without the fixture, so it saves the global settings itself and puts
    // them back in its last line. The checks are EXPECT and not ASSERT because a failed ASSERT
    // would return before the restore and leave changed settings to later tests.
    const DateSettings saved = dateSettings();
    dateSettings() = DateSettings {};
    // With '.' as separator an unquoted '/' would be written as '.'. The "a/p" expected below
    // therefore shows that the translation quoted it, and also that it was not taken for an AM/PM
    // marker.
    dateSettings().DateSeparator = '.';
    const TDateTime value = Day(2024, 3, 5) + 0.75;
    EXPECT_EQ(FormatDatePattern(detail::StrftimeToPattern("%d de %B de %Y"), value),
        "05 de M\u00e4rz de 2024");
    EXPECT_EQ(FormatDatePattern(detail::StrftimeToPattern("%d'%m\"%Y a/p %H:%M"), value),
        "05'03\"2024 a/p 18:00");
    EXPECT_EQ(FormatDatePattern(detail::StrftimeToPattern("%d%d%e%m%b"), value), "0505503M\u00e4r");
    dateSettings() = saved;
}

/// Compiles locales into a directory of this process for LOCPATH.
class LocaleCompiler
{
public:
    static LocaleCompiler &instance()
    {
        // One compiler for the whole process: tests share its directory, so a locale compiled for
        // one test is there for the next. The destructor runs at normal program exit and removes
        // the directory.
        static LocaleCompiler compiler;
        return compiler;
    }
    ~LocaleCompiler()
    {
        // The overload with an error code is used so that a failed removal does not throw out of
        // the destructor, which would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Empty when the temporary directory could not be made. DateTextLoad::SetUp checks this before
    // the path is used.
    const std::string &path() const { return dir; }

    /// Compiles "input" (a glibc locale name or a source file) with the
    /// charmap into the directory as "name"; all of them side by side.
    bool compile(const std::map<std::string, std::pair<std::string, std::string>> &locales)
    {
        std::string command;
        for (const auto &[name, source] : locales) {
            // An existing LC_TIME file marks the locale as done, so asking for the same name again
            // costs no localedef run. New source text under an old name would not be picked up
            // within one process.
            if (std::filesystem::exists(dir + "/" + name + "/LC_TIME"))
                continue;
            // -c makes localedef write its output in spite of warnings. Each command ends in '&',
            // so the locales compile in parallel and the "wait" added below holds the shell until
            // the last one is finished. The names stand in single quotes and must not contain one
            // themselves.
            command += "localedef -c -i '" + source.first + "' -f '" + source.second + "' '" + dir
                + "/" + name + "' >/dev/null 2>&1 & ";
        }
        if (!command.empty() && std::system((command + "wait").c_str()) != 0)
            return false;
        // The exit status does not tell whether localedef worked: "wait" without arguments returns
        // 0 whatever its jobs returned. Success is therefore decided by whether each requested
        // LC_TIME file now exists.
        for (const auto &entry : locales)
            if (!std::filesystem::exists(dir + "/" + entry.first + "/LC_TIME"))
                return false;
        return true;
    }

private:
    LocaleCompiler()
    {
        // mkdtemp needs the six X at the end and overwrites them in place, hence a modifiable
        // string. dir is set just on success and otherwise stays empty.
        std::string pattern = (std::filesystem::temp_directory_path() / "kalendo-locales-XXXXXX");
        if (mkdtemp(pattern.data()))
            dir = pattern;
    }
    std::string dir;
};

/// A locale of our own: a two-character date separator, a 12-hour clock
/// without leading zero and '.' as time separator, a date-time format without
/// a date, and a decimal point that is no ASCII character.
std::string WriteTestLocaleSource(const std::string &dir)
{
    // Written beside the compiled locales, so it disappears with the directory. It cannot clash
    // with the result, which is a directory named "kalendo_TEST.UTF-8".
    const std::string path = dir + "/kalendo_TEST.src";
    std::ofstream out(path);
    for (const char *category :
        { "LC_CTYPE", "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES", "LC_PAPER", "LC_NAME",
            "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION" })
        out << category << "\ncopy \"de_DE\"\nEND " << category << "\n";
    // All lines up to the closing delimiter are input for localedef, so no C++ comment can stand
    // among them. <U00B7> is localedef's notation for a code point. The stream is flushed and
    // closed when the function returns, which is before localedef reads the file.
    out << R"(LC_NUMERIC
decimal_point "<U00B7>"
thousands_sep ""
grouping 3;3
END LC_NUMERIC
LC_TIME
abday "Son";"Mon";"Die";"Mit";"Don";"Fre";"Sam"
day "Sonntag";"Montag";"Dienstag";"Mittwoch";"Donnerstag";"Freitag";"Samstag"
abmon "Jan";"Feb";"M<U00E4>r";"Apr";"Mai";"Jun";"Jul";"Aug";"Sep";"Okt";"Nov";"Dez"
mon "Januar";"Februar";"M<U00E4>rz";"April";"Mai";"Juni";"Juli";"August";"September";"Oktober";"November";"Dezember"
d_t_fmt "%H:%M"
d_fmt "%d. %m. %Y"
t_fmt "%l.%M %p"
am_pm "vorm.";"nachm."
t_fmt_ampm "%l.%M %p"
END LC_TIME
)";
    return path;
}

class DateTextLoad : public DateTextTest
{
protected:
    // Starts each test from an environment without locale variables. A value from the machine
    // running the tests, above all LC_ALL, would otherwise win over what the test sets.
    void SetUp() override
    {
        DateTextTest::SetUp();
        for (const char *variable : kVariables) {
            const char *value = std::getenv(variable);
            // The value is copied into a string because the pointer from getenv may no longer hold
            // after the environment changes. nullopt records a variable that was not set, which
            // differs from one set to "".
            savedEnvironment.emplace_back(
                variable, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(variable);
        }
        LocaleCompiler &compiler = LocaleCompiler::instance();
        ASSERT_FALSE(compiler.path().empty()) << "no temporary directory";
        // Has to come after the loop, since LOCPATH is itself in kVariables and is cleared there.
        setenv("LOCPATH", compiler.path().c_str(), 1);
    }
    // Googletest calls this even when an ASSERT in SetUp failed, so the variables saved up to then
    // are restored. Those that were unset before are unset again, not left as empty strings.
    void TearDown() override
    {
        for (const auto &[variable, value] : savedEnvironment) {
            if (value)
                setenv(variable, value->c_str(), 1);
            else
                unsetenv(variable);
        }
        DateTextTest::TearDown();
    }

    /// Compiles the named glibc locales (and "kalendo_TEST") as NAME.UTF-8,
    /// plus de_DE.ISO-8859-1 when asked for.
    static void Compile(std::initializer_list<std::string> names)
    {
        LocaleCompiler &compiler = LocaleCompiler::instance();
        std::map<std::string, std::pair<std::string, std::string>> locales;
        for (const std::string &name : names) {
            // This name already carries its codeset and is used unchanged; the others get ".UTF-8"
            // added. The pair holds the input and the charmap for localedef.
            if (name == "de_DE.ISO-8859-1")
                locales[name] = { "de_DE", "ISO-8859-1" };
            else if (name == "kalendo_TEST")
                locales[name + ".UTF-8"] = { WriteTestLocaleSource(compiler.path()), "UTF-8" };
            else
                locales[name + ".UTF-8"] = { name, "UTF-8" };
        }
        // A failed ASSERT leaves just the function it stands in, here Compile. The calling test
        // goes on with its next line.
        ASSERT_TRUE(compiler.compile(locales))
            << "localedef failed (the locales package provides it and /usr/share/i18n)";
    }

    // Saving, clearing and restoring all work from this list. A locale variable that a new test
    // sets has to be added here, or its value stays in place for the tests that follow.
    static constexpr const char *kVariables[]
        = { "LC_ALL", "LC_TIME", "LC_NUMERIC", "LANG", "LOCPATH" };

private:
    std::vector<std::pair<const char *, std::optional<std::string>>> savedEnvironment;
};

// The table above holds what glibc really ships: compiled here and read back.
TEST_F(DateTextLoad, LocaleTableHoldsTheRealStrings)
{
    std::vector<std::string> names;
    for (const LocaleCase &c : kLocales)
        if (std::string(c.name) != "C")
            names.push_back(c.name);
    // Spelled out one by one because Compile takes an initializer_list, which cannot be made from
    // a vector.
    Compile({ names[0], names[1], names[2], names[3], names[4], names[5], names[6], names[7] });
    for (const LocaleCase &c : kLocales) {
        const std::string name = std::string(c.name) == "C" ? "C" : std::string(c.name) + ".UTF-8";
        // Opens the locale as a separate object and leaves the locale of the process alone. With a
        // null base, the categories outside LC_TIME_MASK are those of the C locale.
        const locale_t locale = newlocale(LC_TIME_MASK, name.c_str(), locale_t(nullptr));
        ASSERT_NE(locale, locale_t(nullptr)) << name;
        // The strings belong to the locale object, so they are compared before freelocale. The
        // other side is a std::string, which makes this a comparison of text and not of pointers.
        EXPECT_EQ(nl_langinfo_l(D_FMT, locale), c.dFmt) << name;
        EXPECT_EQ(nl_langinfo_l(T_FMT, locale), c.tFmt) << name;
        EXPECT_EQ(nl_langinfo_l(D_T_FMT, locale), c.dtFmt) << name;
        freelocale(locale);
    }
}

TEST_F(DateTextLoad, GermanLocale)
{
    Compile({ "de_DE" });
    setenv("LANG", "de_DE.UTF-8", 1);
    LoadDateSettings();
    const DateSettings &s = dateSettings();
    EXPECT_EQ(s.ShortDateFormat, "dd.mm.yyyy");
    EXPECT_EQ(s.DateSeparator, '.');
    EXPECT_EQ(s.LocaleName, "de_DE.UTF-8");
    EXPECT_EQ(s.LongDateFormat, "ddd dd mmm yyyy");
    EXPECT_EQ(s.TimeSeparator, ':');
    EXPECT_EQ(s.ShortTimeFormat, "hh:mm");
    EXPECT_EQ(s.LongTimeFormat, "hh:mm:ss");
    EXPECT_EQ(s.TimeAMString, ""); // supplied, though empty
    EXPECT_EQ(s.TimePMString, "");
    EXPECT_EQ(s.DecimalSeparator, ',');
    EXPECT_EQ(s.ShortDayNames, (NameList<7> { { "So", "Mo", "Di", "Mi", "Do", "Fr", "Sa" } }));
    // Names are counted from 1, and day names begin with Sunday. [1] is "Sonntag" and [7]
    // "Samstag".
    EXPECT_EQ(s.LongDayNames[1], "Sonntag");
    EXPECT_EQ(s.LongDayNames[7], "Samstag");
    EXPECT_EQ(s.ShortMonthNames[3], "M\u00e4r");
    EXPECT_EQ(s.LongMonthNames[12], "Dezember");
    const TDateTime value = Day(2024, 3, 5) + 0.75;
    EXPECT_EQ(FormatDatePattern(s.ShortDateFormat, value), "05.03.2024");
    // "c" writes the short date and then the long time. 0.75 of a day is 18:00:00, so the text
    // also shows the 24-hour clock.
    EXPECT_EQ(FormatDatePattern("c", value), "05.03.2024 18:00:00");
    EXPECT_EQ(ParseShortDate("5.3.2024"), Day(2024, 3, 5));
}

TEST_F(DateTextLoad, AmericanLocaleHasTheTwelveHourClock)
{
    Compile({ "en_US" });
    setenv("LANG", "en_US.UTF-8", 1);
    LoadDateSettings();
    const DateSettings &s = dateSettings();
    EXPECT_EQ(s.ShortDateFormat, "mm/dd/yyyy");
    EXPECT_EQ(s.DateSeparator, '/');
    EXPECT_EQ(s.ShortTimeFormat, "hh:mm AMPM");
    EXPECT_EQ(s.LongTimeFormat, "hh:mm:ss AMPM");
    EXPECT_EQ(s.TimeAMString, "AM");
    EXPECT_EQ(s.TimePMString, "PM");
    EXPECT_EQ(s.DecimalSeparator, '.');
    EXPECT_EQ(s.ShortDayNames[1], "Sun");
    EXPECT_EQ(s.LongMonthNames[3], "March");
    // "ddddd" stands for the short date and "t" for the short time. 18:00 becomes "06:00 PM": %r
    // asks for the 12-hour clock with a leading zero, and the marker comes from TimePMString.
    EXPECT_EQ(FormatDatePattern("ddddd t", Day(2024, 3, 5) + 0.75), "03/05/2024 06:00 PM");
    // The order comes from the pattern: month first here, so the 3 is March. The German test reads
    // the same day from "5.3.2024".
    EXPECT_EQ(ParseShortDate("3/5/2024"), Day(2024, 3, 5));
}

TEST_F(DateTextLoad, JapaneseLocaleGetsANumericPatternAndKeepsItsNames)
{
    Compile({ "ja_JP" });
    setenv("LC_TIME", "ja_JP.UTF-8", 1);
    LoadDateSettings();
    const DateSettings &s = dateSettings();
    EXPECT_EQ(s.ShortDateFormat, "yyyy/mm/dd"); // CLDR's y/MM/dd, not D_FMT's 年月日
    EXPECT_EQ(s.DateSeparator, '/');
    EXPECT_EQ(s.TimeSeparator, ':');
    EXPECT_EQ(s.ShortDayNames[1], "\u65e5");
    EXPECT_EQ(s.LongMonthNames[3], "3\u6708");
    EXPECT_EQ(s.TimeAMString, "\u5348\u524d");
    // The CJK literals stay in the long date. Just the short date has to be read back by
    // ParseShortDate, so that is the one replaced by a numeric pattern.
    EXPECT_EQ(s.LongDateFormat, "yyyy\u5e74mm\u6708dd\u65e5");
    EXPECT_EQ(FormatDatePattern(s.ShortDateFormat, Day(2024, 3, 5)), "2024/03/05");
    EXPECT_EQ(ParseShortDate("2024/3/5"), Day(2024, 3, 5));
}

struct DerivedCase
{
    const char *locale; // compiled as NAME.UTF-8
    // Compared with the translated D_FMT of the compiled locale. It shows that the row really
    // starts from a pattern that had to be replaced.
    std::string glibcPattern; // what D_FMT alone would give
    std::string shortDate;
    char separator;
    std::string example; // 5 March 2024
};

class DateTextLoadDerived : public DateTextLoad, public ::testing::WithParamInterface<DerivedCase>
{
};

// Locales whose D_FMT writes dates that do not read back: names, blanks as
// separator, CJK literals. What CLDR's short pattern makes of them.
TEST_P(DateTextLoadDerived, NumericPatternThatReadsBack)
{
    const DerivedCase &c = GetParam();
    Compile({ c.locale });
    setenv("LANG", (std::string(c.locale) + ".UTF-8").c_str(), 1);
    LoadDateSettings();
    const DateSettings &s = dateSettings();
    const locale_t locale
        = newlocale(LC_TIME_MASK, (std::string(c.locale) + ".UTF-8").c_str(), locale_t(nullptr));
    ASSERT_NE(locale, locale_t(nullptr));
    EXPECT_EQ(detail::StrftimeToPattern(nl_langinfo_l(D_FMT, locale)), c.glibcPattern);
    // nl_langinfo_l returns a pointer into the locale object, so this check must stay above
    // freelocale.
    EXPECT_EQ(s.ShortDayNames[1], nl_langinfo_l(ABDAY_1, locale)); // the locale's own names
    freelocale(locale);
    EXPECT_EQ(s.ShortDateFormat, c.shortDate);
    EXPECT_EQ(s.DateSeparator, c.separator);
    EXPECT_EQ(FormatDatePattern(s.ShortDateFormat, Day(2024, 3, 5)), c.example);
    EXPECT_EQ(ParseShortDate(c.example), Day(2024, 3, 5));
    EXPECT_TRUE(detail::ShortDateReadsBack());
}

// Order, year width and separator come from CLDR, not from D_FMT: sl_SI has "%Y" in glibc but ends
// up with "yy". The replacement happens just where D_FMT does not read back; de_DE keeps its
// "dd.mm.yyyy" although CLDR has "dd.MM.yy". The patterns hold '/', and the separator column
// decides what is printed, so "yy/mm/dd" with '.' gives "24.03.05".
INSTANTIATE_TEST_SUITE_P(Table, DateTextLoadDerived,
    ::testing::Values(
        DerivedCase { "zh_CN", "yyyy\u5e74mm\u6708dd\u65e5", "yyyy/mm/dd", '/', "2024/03/05" },
        DerivedCase { "ko_KR", "yyyy\ub144 mm\uc6d4 dd\uc77c", "yy/mm/dd", '.', "24.03.05" },
        DerivedCase { "ar_EG", "dd mmm, yyyy", "dd/mm/yyyy", '/', "05/03/2024" },
        DerivedCase { "nb_NO", "dd. mmm yyyy", "dd/mm/yyyy", '.', "05.03.2024" },
        DerivedCase { "sl_SI", "dd. mm. yyyy", "dd/mm/yy", '.', "05.03.24" },
        DerivedCase { "fr_CH", "dd. mm. yy", "dd/mm/yy", '.', "05.03.24" }),
    [](const auto &info) { return std::string(info.param.locale); });

TEST_F(DateTextLoad, CLocaleIsARealLocale)
{
    // No variable set: the process runs in the C locale.
    LoadDateSettings();
    const DateSettings &s = dateSettings();
    // Tells the C locale from a failed lookup: the fallback pattern is "m/d/yy", as the row
    // unknown_time_locale_only shows, whereas "mm/dd/yy" is translated from the C locale's
    // "%m/%d/%y".
    EXPECT_EQ(s.ShortDateFormat, "mm/dd/yy");
    EXPECT_EQ(s.DateSeparator, '/');
    EXPECT_EQ(s.LocaleName, "C");
    EXPECT_EQ(s.LongDateFormat, "ddd mmm d yyyy");
    EXPECT_EQ(s.ShortTimeFormat, "hh:mm");
    EXPECT_EQ(s.LongTimeFormat, "hh:mm:ss");
    EXPECT_EQ(s.TimeAMString, "AM");
    EXPECT_EQ(
        s.ShortDayNames, (NameList<7> { { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" } }));
    EXPECT_EQ(s.LongMonthNames[1], "January");
    EXPECT_EQ(s.DecimalSeparator, '.');
}

TEST_F(DateTextLoad, UnknownLocaleGivesEveryFallback)
{
    DateSettings &s = dateSettings();
    // Values that are neither defaults nor locale data are put in first. A load that skipped a
    // field instead of resetting it would leave one of them behind and fail the comparison below.
    s.ShortDateFormat = "x";
    s.DateSeparator = '-';
    s.ShortDayNames[1] = "Q";
    s.LongMonthNames[3] = "Q";
    s.ShortTimeFormat = "x";
    s.DecimalSeparator = ',';
    setenv("LANG", "xx_YY.UTF-8", 1);
    LoadDateSettings();
    EXPECT_EQ(dateSettings(), DateSettings {}); // no locale name either
    // The settings count as loaded although the locale was not found; falling back is a completed
    // load.
    EXPECT_TRUE(DateSettingsLoaded());
}

TEST_F(DateTextLoad, UnreadableValuesFallBackOneByOne)
{
    Compile({ "kalendo_TEST" });
    setenv("LC_ALL", "kalendo_TEST.UTF-8", 1);
    LoadDateSettings();
    const DateSettings &s = dateSettings();
    // ". " is not one character, and "dd. mm. yyyy" with '/' does not read
    // back; ICU knows no such language: D_FMT's order with '/'.
    EXPECT_EQ(s.ShortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(s.DateSeparator, '/');
    EXPECT_EQ(s.LongDateFormat, "mmmm d, yyyy"); // no date in D_T_FMT
    EXPECT_EQ(s.TimeSeparator, '.');
    EXPECT_EQ(s.ShortTimeFormat, "h:mm AMPM");
    // t_fmt has no seconds, yet the long time does. Both time patterns are built from the hour
    // flags of "%l.%M %p" (no leading zero, 12-hour clock) and not by translating it.
    EXPECT_EQ(s.LongTimeFormat, "h:mm:ss AMPM");
    EXPECT_EQ(s.TimeAMString, "vorm.");
    EXPECT_EQ(s.TimePMString, "nachm.");
    EXPECT_EQ(s.DecimalSeparator, '.'); // U+00B7 is not ASCII
    EXPECT_EQ(s.ShortDayNames[1], "Son");
    // The ':' in "h:mm AMPM" is a placeholder for TimeSeparator, here '.'. 18:00 is therefore
    // written as "6.00", followed by the locale's own PM text.
    EXPECT_EQ(FormatDatePattern("t", Day(2024, 3, 5) + 0.75), "6.00 nachm.");
}

TEST_F(DateTextLoad, NamesOfAnotherCharacterSetBecomeUtf8)
{
    Compile({ "de_DE.ISO-8859-1" });
    setenv("LANG", "de_DE.ISO-8859-1", 1);
    LoadDateSettings();
    // In ISO-8859-1 the umlaut is the single byte E4; the expected string holds the two UTF-8
    // bytes C3 A4. The names must therefore be converted from the locale's codeset while loading.
    EXPECT_EQ(dateSettings().ShortMonthNames[3], "M\u00e4r");
    EXPECT_EQ(dateSettings().LongMonthNames[3], "M\u00e4rz");
    EXPECT_EQ(dateSettings().ShortDateFormat, "dd.mm.yyyy");
}

constexpr const char *kDe = "de_DE.UTF-8";
constexpr const char *kUs = "en_US.UTF-8";

// Broken environments give the fallbacks quietly: no crash, no output.
TEST_F(DateTextLoad, BadEnvironmentsGiveTheFallbacksQuietly)
{
    Compile({ "de_DE" });
    const std::filesystem::path empty
        = std::filesystem::path(LocaleCompiler::instance().path()) / "empty";
    std::filesystem::create_directories(empty);
    // Each row gives the variables to set and the settings expected afterwards. The rows cover
    // unknown names, an empty LOCPATH, empty variables, a name written as a path and one of 300
    // characters.
    const std::pair<std::vector<std::pair<const char *, std::string>>, DateSettings> cases[] = {
        { { { "LC_ALL", "xx_YY.UTF-8" } }, DateSettings {} },
        // glibc looks in its own places too when LOCPATH holds nothing.
        { { { "LC_ALL", "xx_YY.UTF-8" }, { "LOCPATH", empty.string() } }, DateSettings {} },
        { { { "LC_ALL", "xx_YY.UTF-8" }, { "LOCPATH", "" } }, DateSettings {} },
        { { { "LC_ALL", "" }, { "LANG", "" } }, DateSettings {} },
        { { { "LC_ALL", "../../../etc/passwd" } }, DateSettings {} },
        { { { "LC_ALL", std::string(300, 'x') } }, DateSettings {} },
    };
    for (const auto &[variables, expected] : cases) {
        for (const auto &[variable, value] : variables)
            setenv(variable, value.c_str(), 1);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        // Just the load runs between the start of the capture and the reading of its output. Both
        // captures are ended before the settings are compared, so a failure message from that
        // check is printed normally.
        LoadDateSettings();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        DateSettings fallback = expected;
        // Concerns the row where LC_ALL and LANG are both empty. That counts as not set and leads
        // to the C locale, whose values differ from DateSettings {}; they are checked in
        // CLocaleIsARealLocale.
        if (dateSettings().LocaleName == "C") // "" names no locale: the C locale
            fallback = dateSettings();
        EXPECT_EQ(dateSettings(), fallback) << variables.front().second;
        // Undoes what a row may have set, so that its LOCPATH or LANG does not carry over into the
        // next one.
        setenv("LOCPATH", LocaleCompiler::instance().path().c_str(), 1);
        unsetenv("LC_ALL");
        unsetenv("LANG");
    }
}

TEST_F(DateTextLoad, NamedLocaleInsteadOfTheEnvironment)
{
    Compile({ "de_DE", "en_US" });
    setenv("LANG", kUs, 1);
    // LANG names the American locale, so the German values below can come just from the argument.
    // It applies to numbers too, as the decimal comma shows, and LocaleName reports the full name
    // that was found.
    EXPECT_TRUE(LoadDateSettingsFor("de_DE")); // its UTF-8 form
    EXPECT_EQ(dateSettings().ShortDateFormat, "dd.mm.yyyy");
    EXPECT_EQ(dateSettings().DecimalSeparator, ',');
    EXPECT_EQ(dateSettings().LocaleName, "de_DE.UTF-8");
    EXPECT_EQ(dateSettings().LongMonthNames[3], "M\u00e4rz");
    EXPECT_TRUE(LoadDateSettingsFor("C"));
    EXPECT_EQ(dateSettings().ShortDateFormat, "mm/dd/yy");
    EXPECT_EQ(dateSettings().ShortDayNames[1], "Sun");

    // A named locale that cannot be loaded returns false and leaves the settings as they were.
    // LoadDateSettings differs: with an unknown locale it resets them to the fallbacks.
    const DateSettings before = dateSettings();
    for (const char *missing : { "xx_YY", "", "de_DE.ISO-8859-7", "de\0DE" })
        EXPECT_FALSE(LoadDateSettingsFor(missing)) << missing;
    // The explicit length of 7 keeps the zero byte and the 'x' behind it in the view. Cut at the
    // zero byte the name would read "de_DE", which exists, so the whole view has to be examined to
    // refuse it.
    EXPECT_FALSE(LoadDateSettingsFor(std::string_view("de_DE\0x", 7)));
    EXPECT_EQ(dateSettings(), before);
}

struct PrecedenceCase
{
    const char *name;
    // nullptr leaves the variable unset, while "" sets it to an empty string. The row
    // empty_lc_all_ignored depends on the difference.
    const char *lcAll, *lcTime, *lcNumeric, *lang;
    const char *shortDate;
    char decimal;
};

class DateTextLoadPrecedence : public DateTextLoad,
                               public ::testing::WithParamInterface<PrecedenceCase>
{
};

TEST_P(DateTextLoadPrecedence, LcAllThenCategoryThenLang)
{
    Compile({ "de_DE", "en_US" });
    const PrecedenceCase &c = GetParam();
    const std::pair<const char *, const char *> variables[] = { { "LC_ALL", c.lcAll },
        { "LC_TIME", c.lcTime }, { "LC_NUMERIC", c.lcNumeric }, { "LANG", c.lang } };
    for (const auto &[variable, value] : variables)
        if (value)
            setenv(variable, value, 1);
    LoadDateSettings();
    EXPECT_EQ(dateSettings().ShortDateFormat, c.shortDate);
    EXPECT_EQ(dateSettings().DecimalSeparator, c.decimal);
}

// Dates and numbers are resolved separately, each in the order LC_ALL, own category, LANG. In
// lc_time_over_lang the date is American while the decimal comma still comes from LANG. A set but
// unknown LC_TIME does not move on to LANG: the date takes the fallback "m/d/yy", and the numbers
// stay German.
INSTANTIATE_TEST_SUITE_P(Table, DateTextLoadPrecedence,
    ::testing::Values(
        PrecedenceCase { "lang_only", nullptr, nullptr, nullptr, kDe, "dd.mm.yyyy", ',' },
        PrecedenceCase { "lc_time_over_lang", nullptr, kUs, nullptr, kDe, "mm/dd/yyyy", ',' },
        PrecedenceCase { "lc_all_over_all", "C", kUs, kDe, kDe, "mm/dd/yy", '.' },
        PrecedenceCase { "empty_lc_all_ignored", "", kDe, nullptr, kUs, "dd.mm.yyyy", '.' },
        PrecedenceCase { "numbers_on_their_own", nullptr, nullptr, kDe, kUs, "mm/dd/yyyy", ',' },
        PrecedenceCase {
            "unknown_time_locale_only", nullptr, "xx_YY", nullptr, kDe, "m/d/yy", ',' }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DateTextLoad, ReloadReplacesPatternsButKeepsTheNames)
{
    Compile({ "de_DE", "en_US" });
    setenv("LANG", kDe, 1);
    LoadDateSettings();
    // A reference to the global settings, so the checks after the reload see the new values
    // without fetching them again.
    DateSettings &s = dateSettings();
    s.ShortDateFormat = "yyyy";
    s.DateSeparator = '-';
    s.ShortDayNames[1] = "Q";
    setenv("LANG", kUs, 1);
    ReloadDateSettings();
    EXPECT_EQ(s.ShortDateFormat, "mm/dd/yyyy");
    EXPECT_EQ(s.DateSeparator, '/');
    EXPECT_EQ(s.ShortTimeFormat, "hh:mm AMPM");
    EXPECT_EQ(s.TimeAMString, "AM");
    EXPECT_EQ(s.DecimalSeparator, '.');
    EXPECT_EQ(s.ShortDayNames[1], "Q");
    // This name was not edited and is still German under an American LANG. The reload thus leaves
    // the name lists alone altogether, not just the entries that the program changed; patterns,
    // separators and AM/PM texts are replaced.
    EXPECT_EQ(s.ShortDayNames[2], "Mo");
    EXPECT_EQ(s.LongMonthNames[3], "M\u00e4rz");
}

TEST_F(DateTextLoad, ReloadKeepsAChosenLocaleUntilTheEnvironmentIsFollowed)
{
    Compile({ "de_DE", "en_US" });
    setenv("LANG", kUs, 1);
    ASSERT_TRUE(LoadDateSettingsFor("de_DE"));
    dateSettings().ShortDateFormat = "yyyy";
    ReloadDateSettings();
    // LANG says en_US all the while, so German values after the reload mean that the locale chosen
    // by name was remembered. The "yyyy" set before shows that the pattern was really loaded
    // again.
    EXPECT_EQ(dateSettings().ShortDateFormat, "dd.mm.yyyy");
    EXPECT_EQ(dateSettings().DecimalSeparator, ',');

    // Loading from the environment drops the remembered choice, and the next reload follows LANG
    // and gives the American pattern.
    LoadDateSettings();
    dateSettings().ShortDateFormat = "yyyy";
    ReloadDateSettings();
    EXPECT_EQ(dateSettings().ShortDateFormat, "mm/dd/yyyy");
}

} // namespace
} // namespace kalendo::test

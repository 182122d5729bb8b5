// FormatDatePattern: the pattern language, its limits and hostile input.
#include "test_datetext_support.h"

#include <limits>
#include <random>

using namespace std::string_literals;

namespace kalendo::test {
namespace {

// Checks FormatDatePattern with tables of patterns, then with altered settings, and last with very
// long and random input. The table suites share one parameterized test, which sets the short date
// format and the row's separator before it formats. The later tests change the shared settings
// themselves, since the names, separators and inserted patterns are taken from there and not from
// the call. The last tests look at the limit of 256 characters: where the text is cut, and that no
// input gets past it.
struct FormatCase
{
    const char *name;
    std::string pattern;
    // Written for each unquoted slash of the pattern; dots and hyphens are copied as they stand.
    // "m/d/yy" with '.' gives "3.5.24".
    char separator;
    std::string expected;
    // Rows that leave this out are formatted for 5 March 2024 at 18:00.
    TDateTime value = March5At18();
};

// Serves several suites; a row's name has to be unique only within its own suite, as the suite's
// prefix is part of the test name.
class DateTextFormat : public DateTextTest, public ::testing::WithParamInterface<FormatCase>
{
};

TEST_P(DateTextFormat, WritesThePattern)
{
    const FormatCase &c = GetParam();
    UseFormat("dd.mm.yyyy", '.');
    // Set after UseFormat, which is given '.', so that the row's separator is the one in force.
    dateSettings().DateSeparator = c.separator;
    EXPECT_EQ(FormatDatePattern(c.pattern, c.value), c.expected) << "pattern " << c.pattern;
}

const TDateTime kMidnight = Day(2024, 3, 5);
// The sum of these fractions is not exact in binary. The time comes out as 06:07:08 because the
// value is rounded to the millisecond before it is taken apart; plain cutting could lose a second.
const TDateTime kMorning = Day(2024, 3, 5) + (6 * 60 + 7) / 1440.0 + 8 / 86400.0; // 06:07:08
const TDateTime kNoon = Day(2024, 3, 5) + 0.5;
const TDateTime kOne = Day(2024, 3, 5) + 13 / 24.0;

// The examples for 5 March 2024 at 18:00, a Tuesday, with the default names.
INSTANTIATE_TEST_SUITE_P(Examples, DateTextFormat,
    ::testing::Values(FormatCase { "mm_dd_yyyy", "mm-dd-yyyy", '-', "03-05-2024" },
        FormatCase { "dd_mm_yy", "dd.mm.yy", '.', "05.03.24" },
        FormatCase { "dd_mm_yyyy", "dd.mm.yyyy", '.', "05.03.2024" },
        FormatCase { "m_d_yy_slash", "m/d/yy", '/', "3/5/24" },
        FormatCase { "m_d_yy_dot", "m/d/yy", '.', "3.5.24" },
        FormatCase { "dd_MM_yyyy", "dd.MM.yyyy", '.', "05.03.2024" },
        FormatCase { "M_d_yyyy", "M/d/yyyy", '/', "3/5/2024" },
        FormatCase { "yyyy_MM_dd", "yyyy-MM-dd", '-', "2024-03-05" },
        FormatCase { "ddd_dd_mm", "ddd dd/mm", '.', "Di 05.03" },
        FormatCase { "long_names", "dddd, d. mmmm yyyy", '.', "Dienstag, 5. M\u00e4rz 2024" },
        FormatCase { "with_time", "dd.mm.yyyy hh:mm", '.', "05.03.2024 18:00" },
        FormatCase { "case_splits_runs", "dD.mM", '.', "55.33" },
        FormatCase { "y", "y", '.', "24" }, FormatCase { "yyy", "yyy", '.', "2024" }),
    [](const auto &info) { return std::string(info.param.name); });

// An m is a minute when an h came before it and no copied letter or date element stands between:
// "h:m" gives "6:7", but "h x m" gives "6 x 3". Punctuation and quoted text do not break the link.
// Each h looks ahead for an unquoted a, up to the next h, to choose the 12-hour clock, so "h h a"
// gives "18 6 a". In h"'"a the three quotes leave the shared state on, the a counts as quoted and
// the hour stays 18.
INSTANTIATE_TEST_SUITE_P(Elements, DateTextFormat,
    ::testing::Values(FormatCase { "day_month_no_zero", "d m", '/', "5 3" },
        FormatCase { "abbreviated_month", "mmm", '/', "M\u00e4r" },
        FormatCase { "long_run_is_full_month", "mmmmmmm", '/', "M\u00e4rz" },
        FormatCase { "yyyyyy_is_four_digits", "yyyyyy", '/', "2024" },
        FormatCase { "small_year_keeps_zeros", "yyyy yy", '/', "0005 05", TDateTime(Day(5, 1, 9)) },
        FormatCase { "hours_minutes_seconds", "h:n:s hh:nn:ss", '/', "6:7:8 06:07:08", kMorning },
        FormatCase { "long_runs_two_digits", "hhhh nnnn ssss", '/', "06 07 08", kMorning },
        FormatCase { "m_after_h_is_minutes", "h:m hh:mm", '/', "6:7 06:07", kMorning },
        FormatCase { "m_after_copied_letter_is_month", "h x m", '/', "6 x 3", kMorning },
        FormatCase { "m_after_punctuation_still_minutes", "h.:-m", '/', "6.:-7", kMorning },
        FormatCase { "quoted_text_does_not_reset", "hh'x'mm", '/', "06x07", kMorning },
        FormatCase { "d_between_resets", "h d m", '/', "6 5 3", kMorning },
        FormatCase { "AM_PM_copies_pattern_case", "h:nn AM/PM|h:nn am/pm", '/', "6:00 PM|6:00 pm" },
        FormatCase { "AM_PM_morning", "hh Am/pM", '/', "06 Am", kMorning },
        FormatCase { "A_P", "h a/p h A/P", '/', "6 p 6 P" },
        FormatCase { "A_P_morning", "h a/p", '/', "6 a", kMorning },
        FormatCase { "AMPM_markers", "h AMPM|h ampm", '/', "6 pm|6 pm" },
        FormatCase { "AMPM_morning", "h AMPM", '/', "6 am", kMorning },
        FormatCase { "twelve_hour_midnight", "h:nn AM/PM", '/', "12:00 AM", kMidnight },
        FormatCase { "twelve_hour_noon", "h:nn AM/PM", '/', "12:00 PM", kNoon },
        FormatCase { "twelve_hour_one", "hh AM/PM", '/', "01 PM", kOne },
        FormatCase { "plain_a_turns_on_12_hours", "h a", '/', "6 a" },
        FormatCase { "twenty_four_without_a", "h", '/', "18" },
        FormatCase { "search_stops_at_next_h", "h h a", '/', "18 6 a" },
        FormatCase { "quoted_a_does_not_count", "h'a'", '/', "18a" },
        // Both quote characters toggle one state while the rule looks ahead,
        // although the writer itself pairs each quote with its own kind.
        FormatCase { "shared_quote_state_keeps_a_inside", "h\"'\"a", '/', "18'a" },
        FormatCase { "shared_quote_state_puts_a_outside", "h\"x\"a", '/', "6xa" },
        FormatCase { "mixed_quotes_toggle_twice", "h'\"'a", '/', "18\"a" },
        FormatCase { "other_a_copied", "a", '/', "a" },
        FormatCase {
            "other_letters_copied", "bBeEfgijkloOpqruvwxzQ", '/', "bBeEfgijkloOpqruvwxzQ" },
        FormatCase { "single_quotes", "'dd mm' yy", '/', "dd mm 24" },
        FormatCase { "double_quotes", "\"d/m\"d", '/', "d/m5" },
        FormatCase { "quote_of_other_kind_inside", "'a\"b'\"c'd\"", '/', "a\"bc'd" },
        FormatCase { "unclosed_quote_takes_rest", "d 'dd mm", '/', "5 dd mm" },
        FormatCase { "empty_quotes", "d''\"\"d", '/', "55" },
        FormatCase { "separators", "/:", '-', "-:" },
        FormatCase {
            "non_ascii_copied", "d\u00b7\u20ac\U0001F600", '/', "5\u00b7\u20ac\U0001F600" },
        FormatCase { "digits_and_punctuation", "0123 !?,;", '/', "0123 !?,;" }),
    [](const auto &info) { return std::string(info.param.name); });

// Elements that insert a pattern: ShortDateFormat is dd.mm.yyyy here, the
// others hold their defaults (mmmm d, yyyy; h:mm AMPM; h:mm:ss AMPM).
INSTANTIATE_TEST_SUITE_P(Insertion, DateTextFormat,
    ::testing::Values(FormatCase { "ddddd_short_date", "ddddd", '.', "05.03.2024" },
        FormatCase { "dddddd_long_date", "dddddd", '.', "M\u00e4rz 5, 2024" },
        FormatCase { "longer_runs_long_date", "dddddddddd", '.', "M\u00e4rz 5, 2024" },
        FormatCase { "t_short_time", "t", '.', "6:00 pm" },
        FormatCase { "tt_long_time", "tttt", '.', "6:00:00 pm" },
        FormatCase { "c_with_time", "c", '.', "05.03.2024 6:00:00 pm" },
        FormatCase { "c_at_midnight", "cc", '.', "05.03.2024", kMidnight },
        FormatCase {
            "c_seconds_count", "c", '.', "05.03.2024 12:00:01 am", kMidnight + 1 / 86400.0 },
        FormatCase { "c_milliseconds_do_not", "c", '.', "05.03.2024",
            kMidnight + 0.9 / 86400.0 - 0.5 / 86400000.0 },
        FormatCase { "empty_pattern_is_c", "", '.', "05.03.2024 6:00:00 pm" },
        FormatCase { "empty_pattern_at_midnight", "", '.', "05.03.2024", kMidnight },
        FormatCase { "elements_around", "[ddddd|t]", '.', "[05.03.2024|6:00 pm]" }),
    [](const auto &info) { return std::string(info.param.name); });

// Values outside years 1 to 9999: the value's elements write nothing.
INSTANTIATE_TEST_SUITE_P(OutsideTheCalendar, DateTextFormat,
    ::testing::Values(
        FormatCase { "nan", "dd.mm.yyyy", '.', "..", std::numeric_limits<double>::quiet_NaN() },
        FormatCase { "infinity", "'x'dddd mmm AMPM a/p h:n:s", '.',
            "x    ::", std::numeric_limits<double>::infinity() },
        FormatCase { "minus_infinity", "c|ddddd|t", '.',
            "..|..|: ", -std::numeric_limits<double>::infinity() },
        FormatCase { "after_9999", "yyyy-mm-dd", '-', "--", 2958466.0 },
        FormatCase { "before_year_1", "yyyy-mm-dd", '-', "--", -693594.0 },
        FormatCase { "huge", "d/m/y", '/', "//", 1e300 },
        FormatCase { "huge_negative", "d/m/y", '/', "//", -1e300 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DateTextTest, InsertedPatternsInsertNothingThemselves)
{
    const TDateTime value = March5At18();
    dateSettings().ShortDateFormat = "ddddd";
    // The format names itself; insertion goes one level deep, so the inner element writes nothing
    // instead of recursing.
    EXPECT_EQ(FormatDatePattern("ddddd", value), "");
    dateSettings().ShortDateFormat = "[dddddd|t|tt|ddddd]";
    // The brackets and bars are ordinary characters and stay; only the four inserting elements
    // between them fall away.
    EXPECT_EQ(FormatDatePattern("ddddd", value), "[|||]");
    // The blank of c is still written at the inner level.
    dateSettings().ShortDateFormat = "c";
    // The inner c writes neither date nor time but its blank, and the outer c then adds its own
    // blank and the time, hence two blanks.
    EXPECT_EQ(FormatDatePattern("c", value), "  6:00:00 pm");
    // At midnight c has no time part and so no blank, at either level.
    EXPECT_EQ(FormatDatePattern("c", Day(2024, 3, 5)), "");
    dateSettings().ShortTimeFormat = "<c>";
    // Here t inserts the format, and the c inside it leaves just its blank between the angle
    // brackets.
    EXPECT_EQ(FormatDatePattern("t", value), "< >");
}

TEST_F(DateTextTest, EmptyShortDateFormatLeavesOnlyTheTimeOfC)
{
    dateSettings().ShortDateFormat = "";
    // An empty pattern given by the caller stands for c, but an empty ShortDateFormat does not: it
    // inserts nothing, or c would be looked up within itself.
    EXPECT_EQ(FormatDatePattern("", Day(2024, 3, 5)), "");
    // The blank between date and time is written even though the date is empty.
    EXPECT_EQ(FormatDatePattern("", March5At18()), " 6:00:00 pm");
}

TEST_F(DateTextTest, InsertedPatternStartsWithoutTheOuterHour)
{
    // Processed in place, but as a pattern of its own: its m is a month even
    // right behind an h of the outer pattern.
    dateSettings().ShortDateFormat = "mm";
    // March gives 03; read as minutes of 18:00 the mm would give 00.
    EXPECT_EQ(FormatDatePattern("hh ddddd", March5At18()), "18 03");
}

TEST_F(DateTextTest, NamesComeFromTheSettings)
{
    // A reference to the settings themselves, so the assignments below act on the calls that
    // follow. The name lists are indexed from 1, with Sunday and January first; for a Tuesday in
    // March both indices are 3.
    DateSettings &s = dateSettings();
    s.ShortDayNames[3] = "Tue";
    s.LongDayNames[3] = "Tuesday";
    s.ShortMonthNames[3] = "Mar";
    s.LongMonthNames[3] = "March";
    s.TimeAMString = "vorm.";
    // An empty marker still leaves the 12-hour clock on and the blank before it in place, which is
    // why the expected text ends in a blank.
    s.TimePMString = "";
    s.TimeSeparator = '.';
    EXPECT_EQ(FormatDatePattern("ddd dddd mmm mmmm h:nn AMPM", March5At18()),
        "Tue Tuesday Mar March 6.00 ");
    // A quarter of a day is 06:00, so this call takes the morning marker.
    EXPECT_EQ(FormatDatePattern("h:nn AMPM", Day(2024, 3, 5) + 0.25), "6.00 vorm.");
    // An empty day name still writes its (empty) text.
    s.ShortDayNames[3] = "";
    EXPECT_EQ(FormatDatePattern("(ddd)", March5At18()), "()");
}

// At most 256 characters, counted as Unicode characters, never cutting a
// UTF-8 sequence.
struct CutCase
{
    const char *name;
    std::string pattern;
    std::string expected;
};

// Uses the plain DateTextTest settings, as the table needs only the default names besides the
// pattern.
class DateTextCut : public DateTextTest, public ::testing::WithParamInterface<CutCase>
{
};

TEST_P(DateTextCut, KeepsTheFirst256Characters)
{
    EXPECT_EQ(FormatDatePattern(GetParam().pattern, March5At18()), GetParam().expected);
}

// Joins count copies of the piece; a count of 0 gives an empty string.
std::string Repeat(std::string_view piece, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out += piece;
    return out;
}

INSTANTIATE_TEST_SUITE_P(Table, DateTextCut,
    ::testing::Values(CutCase { "exactly_256", Repeat("x", 256), Repeat("x", 256) },
        CutCase { "ascii_cut", Repeat("x", 300), Repeat("x", 256) },
        CutCase { "two_byte_characters", Repeat("\u00e4", 300), Repeat("\u00e4", 256) },
        CutCase { "four_byte_characters", Repeat("\U0001F600", 300), Repeat("\U0001F600", 256) },
        CutCase { "last_character_whole", Repeat("x", 255) + "\u20ac\u20ac",
            Repeat("x", 255) + "\u20ac" },
        CutCase { "elements_count_too", Repeat("yyyyYYYY", 35), Repeat("2024", 64) },
        CutCase { "names_cut_inside", Repeat("x", 254) + "mmmm", Repeat("x", 254) + "M\u00e4" },
        CutCase { "megabyte_pattern", Repeat("'\u00e4'", 400000), Repeat("\u00e4", 256) }),
    [](const auto &info) { return std::string(info.param.name); });

/// Counts characters the way the cut does: a lead byte with its continuation
/// bytes; for valid UTF-8 that is the number of code points.
std::size_t CountCharacters(std::string_view text)
{
    // Continuation bytes have 10 as their top bits, so masking with 0xC0 gives 0x80 for them and
    // they add nothing. The bytes C3 A4 count as one character. In invalid text a stray
    // continuation byte is not counted at all.
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

TEST_F(DateTextTest, LongSettingsAreCutAndCostStaysLinear)
{
    // Every inserting element of a long pattern inserts a long pattern that
    // writes nothing: without care this costs length squared.
    DateSettings &s = dateSettings();
    // Half a million pairs of empty quotes: a million characters to read and none to write, so the
    // output limit is never reached and cannot end the work early.
    s.ShortDateFormat = Repeat("''", 500000);
    s.LongDateFormat = Repeat("\"\"", 500000);
    // The change of case separates five d from six D, so each copy inserts the short date, the
    // long date and, through c, the short date again. That makes 300000 insertions of a million
    // characters each if every one were read in full. No time is asserted; such a cost would show
    // as a run that hardly ends.
    const std::string pattern = Repeat("dddddDDDDDDc", 100000);
    // Midnight matters here: at another time c would write its blank and the time, and the result
    // would not be empty.
    EXPECT_EQ(FormatDatePattern(pattern, Day(2024, 3, 5)), "");

    // A name from the settings falls under the same limit as the pattern's own text, again counted
    // in characters: 256 of them take 512 bytes here.
    s.ShortDayNames[3] = Repeat("\u00e4", 10000);
    EXPECT_EQ(FormatDatePattern("ddd", March5At18()), Repeat("\u00e4", 256));
}

TEST_F(DateTextTest, AnyBytesAndAnyValueGiveAtMost256Characters)
{
    // The fixed seed makes a failing run repeatable with the same standard library.
    std::mt19937 random(20240305);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 600);
    // Ordinary values, both ends of the calendar and values outside it. 2958465.99999999 lies
    // about 0.86 milliseconds before the end of the last day, so it rounds to that day's last
    // millisecond and not past it.
    const double values[] = { 0, -1.25, 45356.75, -693593, 2958465.99999999,
        std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -1e300,
        std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest() };
    // A biased alphabet, so that runs, quotes and am/pm forms turn up often.
    const std::string alphabet = "dDmMyYhHnNsStTcCaA/:'\"pP ampm/xX\0\xc3\xa4\xff\x80"s;
    // Odd rounds take raw bytes and even rounds the alphabet, which includes a zero byte and
    // broken UTF-8. Each round formats its pattern for all ten values.
    for (int round = 0; round < 3000; ++round) {
        // The length may be 0, which tests the empty pattern as well.
        std::string pattern(std::size_t(length(random)), '\0');
        for (char &c : pattern)
            c = round % 2 ? char(byte(random))
                          : alphabet[std::size_t(byte(random)) % alphabet.size()];
        // Makes the inserting elements insert random text too. The cut at half length may fall
        // within a quote or a UTF-8 sequence, so the inserted pattern can be broken in ways the
        // outer one is not.
        dateSettings().ShortDateFormat = pattern.substr(0, pattern.size() / 2);
        for (const double value : values) {
            const std::string out = FormatDatePattern(pattern, value);
            // ASSERT rather than EXPECT ends the test at the first failure instead of repeating it
            // over thousands of calls.
            ASSERT_LE(CountCharacters(out), 256u);
            // 256 characters of at most four bytes make 1024. This bound is needed beside the
            // first, because CountCharacters does not see stray continuation bytes and would
            // accept any number of them.
            ASSERT_LE(out.size(), 1024u);
        }
    }
}

} // namespace
} // namespace kalendo::test

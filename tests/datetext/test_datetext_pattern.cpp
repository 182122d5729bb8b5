// DatePattern: a pattern read once that still follows the settings at each
// call; the forms that read settings passed in rather than the process's.
#include "test_datetext_support.h"

#include <functional>
#include <limits>
#include <vector>

namespace kalendo::test {
namespace {

struct ChangeCase
{
    const char *name;
    std::string pattern;
    std::function<void(DateSettings &)> change;
    std::string before;
    std::string after;
    TDateTime value = March5At18();
};

class DatePatternChange : public DateTextTest, public ::testing::WithParamInterface<ChangeCase>
{
};

// A pattern made before a change of any setting it uses writes what
// FormatDatePattern writes after it, and back again.
TEST_P(DatePatternChange, FollowsTheSettingsAtEachCall)
{
    const ChangeCase &c = GetParam();
    const DatePattern pattern(c.pattern);
    EXPECT_EQ(pattern.Format(c.value), c.before);
    EXPECT_EQ(FormatDatePattern(c.pattern, c.value), c.before);

    const DateSettings saved = dateSettings();
    c.change(dateSettings());
    EXPECT_EQ(pattern.Format(c.value), c.after);
    EXPECT_EQ(FormatDatePattern(c.pattern, c.value), c.after);
    EXPECT_EQ(DatePattern(c.pattern).Format(c.value), c.after);

    dateSettings() = saved;
    EXPECT_EQ(pattern.Format(c.value), c.before);
    EXPECT_EQ(FormatDatePattern(c.pattern, c.value), c.before);
}

INSTANTIATE_TEST_SUITE_P(EverySetting, DatePatternChange,
    ::testing::Values(
        ChangeCase { "date_separator", "dd/mm/yyyy", [](DateSettings &s) { s.DateSeparator = '-'; },
            "05/03/2024", "05-03-2024" },
        ChangeCase { "time_separator", "hh:nn", [](DateSettings &s) { s.TimeSeparator = '.'; },
            "18:00", "18.00" },
        ChangeCase { "short_date_format", "[ddddd]",
            [](DateSettings &s) { s.ShortDateFormat = "yyyy-mm-dd"; }, "[3/5/24]", "[2024-03-05]" },
        ChangeCase { "short_date_format_of_c", "c",
            [](DateSettings &s) { s.ShortDateFormat = "dd.mm.yyyy"; }, "3/5/24 6:00:00 pm",
            "05.03.2024 6:00:00 pm" },
        ChangeCase { "long_date_format", "dddddd",
            [](DateSettings &s) { s.LongDateFormat = "d. mmmm yyyy"; }, "M\u00e4rz 5, 2024",
            "5. M\u00e4rz 2024" },
        ChangeCase { "short_time_format", "t", [](DateSettings &s) { s.ShortTimeFormat = "hh:nn"; },
            "6:00 pm", "18:00" },
        ChangeCase { "long_time_format", "tt",
            [](DateSettings &s) { s.LongTimeFormat = "hh:nn:ss"; }, "6:00:00 pm", "18:00:00" },
        // The separator inside an inserted pattern is a setting of its own.
        ChangeCase { "separator_of_inserted_pattern", "ddddd",
            [](DateSettings &s) { s.DateSeparator = '.'; }, "3/5/24", "3.5.24" },
        ChangeCase { "short_day_names", "(ddd)",
            [](DateSettings &s) { s.ShortDayNames[3] = "Tue"; }, "(Di)", "(Tue)" },
        ChangeCase { "long_day_names", "dddd",
            [](DateSettings &s) { s.LongDayNames[3] = "Tuesday"; }, "Dienstag", "Tuesday" },
        ChangeCase { "short_month_names", "mmm",
            [](DateSettings &s) { s.ShortMonthNames[3] = "Mar"; }, "M\u00e4r", "Mar" },
        ChangeCase { "long_month_names", "d mmmm",
            [](DateSettings &s) { s.LongMonthNames[3] = "March"; }, "5 M\u00e4rz", "5 March" },
        ChangeCase {
            "pm_string", "h ampm", [](DateSettings &s) { s.TimePMString = "PM"; }, "6 pm", "6 PM" },
        ChangeCase { "am_string", "h ampm", [](DateSettings &s) { s.TimeAMString = "vorm."; },
            "6 am", "6 vorm.", Day(2024, 3, 5) + 0.25 },
        // Outside the calendar only the texts remain, and they follow too.
        ChangeCase { "separator_without_a_date", "dd/mm/yyyy c",
            [](DateSettings &s) {
                s.DateSeparator = '.';
                s.ShortDateFormat = "<dd/mm>";
            },
            "// //", ".. <.>", std::numeric_limits<double>::quiet_NaN() }),
    [](const auto &info) { return std::string(info.param.name); });

// The forms that take settings read those and nothing of the process's.
class DateTextOwnSettings : public DateTextTest
{
protected:
    void SetUp() override
    {
        DateTextTest::SetUp();
        mine.ShortDateFormat = "yyyy-mm-dd";
        mine.DateSeparator = '-';
        mine.ShortDayNames[3] = "Tue";
        UseFormat("dd.mm.yyyy", '.');
    }
    DateSettings mine;
};

TEST_F(DateTextOwnSettings, FormatReadsOnlyTheSettingsPassedIn)
{
    const TDateTime value = March5At18();
    EXPECT_EQ(FormatDatePattern("ddddd (ddd) yy/mm", value, mine), "2024-03-05 (Tue) 24-03");
    EXPECT_EQ(FormatDatePattern("ddddd (ddd) yy/mm", value), "05.03.2024 (Di) 24.03");

    const DatePattern pattern("ddddd (ddd)", mine);
    EXPECT_EQ(pattern.Format(value), "2024-03-05 (Tue)");
    dateSettings().ShortDateFormat = "d/m";
    EXPECT_EQ(pattern.Format(value), "2024-03-05 (Tue)");
    mine.ShortDateFormat = "d/m";
    mine.ShortDayNames[3] = "mar";
    EXPECT_EQ(pattern.Format(value), "5-3 (mar)");
    EXPECT_EQ(FormatDatePattern("ddddd (ddd)", value, mine), "5-3 (mar)");
}

TEST_F(DateTextOwnSettings, ParseReadsOnlyTheSettingsPassedIn)
{
    EXPECT_EQ(ParseShortDate("2024-3-5", mine), Day(2024, 3, 5));
    EXPECT_EQ(TryParseShortDate("24-3-5", mine), TDateTime(Day(2024, 3, 5)));
    EXPECT_EQ(TryParseShortDate("5.3.2024", mine), std::nullopt);
    EXPECT_THROW(ParseShortDate("5.3.2024", mine), EConvertError);
    // The process's own settings read the other way.
    EXPECT_EQ(ParseShortDate("5.3.2024"), Day(2024, 3, 5));
    EXPECT_EQ(TryParseShortDate("2024-3-5"), std::nullopt);
}

// Two sets of settings, the same pattern: the cache keeps them apart.
TEST_F(DateTextOwnSettings, CacheKeepsSettingsAndPatternsApart)
{
    const TDateTime value = March5At18();
    std::vector<std::string> patterns;
    for (int i = 0; i < 20; ++i) {
        std::string pattern = "'"; // appended piece by piece: GCC 12 warns on a + chain at -O3
        pattern += std::to_string(i);
        pattern += "' ddddd";
        patterns.push_back(pattern);
    }
    // Each round changes the settings passed in, so that every cached entry
    // has to notice.
    const std::pair<char, std::string> rounds[]
        = { { '-', "2024-03-05" }, { '/', "2024/03/05" }, { '.', "2024.03.05" } };
    for (const auto &[separator, expected] : rounds) {
        mine.DateSeparator = separator;
        mine.ShortDateFormat = "yyyy/mm/dd";
        for (const std::string &pattern : patterns) {
            const std::string tag = pattern.substr(1, pattern.find('\'', 1) - 1);
            ASSERT_EQ(FormatDatePattern(pattern, value), tag + " 05.03.2024");
            ASSERT_EQ(FormatDatePattern(pattern, value, mine), tag + " " + expected);
        }
    }
}

TEST_F(DateTextTest, CopiesWriteTheSameAndMovedFromWritesNothing)
{
    const TDateTime value = March5At18();
    DatePattern pattern("dd/mm/yyyy hh:nn");
    const DatePattern copy(pattern);
    DatePattern assigned("x");
    assigned = copy;
    EXPECT_EQ(copy.Format(value), "05/03/2024 18:00");
    EXPECT_EQ(assigned.Format(value), "05/03/2024 18:00");

    const DatePattern moved(std::move(pattern));
    EXPECT_EQ(moved.Format(value), "05/03/2024 18:00");
    EXPECT_EQ(pattern.Format(value), ""); // the documented moved-from state
    pattern = copy;
    dateSettings().DateSeparator = '.';
    EXPECT_EQ(pattern.Format(value), "05.03.2024 18:00");
}

} // namespace
} // namespace kalendo::test

// TrimText and StripWeekday.
#include "test_datetext_support.h"

namespace kalendo::test {
namespace {

using namespace std::string_literals;

// Runs TrimText and StripWeekday over tables of inputs and expected outputs, then chains
// StripWeekday into ParseShortDate. The table fixtures do without DateTextTest and its settings;
// the last test does parse, so it sets and restores the process settings itself.
struct TextCase
{
    const char *name;
    std::string text;
    std::string expected;
};

class DateTextTrim : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(DateTextTrim, RemovesCodes0To32AtBothEnds)
{
    EXPECT_EQ(TrimText(GetParam().text), GetParam().expected);
}

// Code 32 goes and code 33 stays. The high bytes guard against a signed comparison, where \xff
// would be negative and count as a control code. Literals are split after \x1f and \x7f because
// the a or b that follows would be taken as another hex digit.
INSTANTIATE_TEST_SUITE_P(Table, DateTextTrim,
    ::testing::Values(TextCase { "empty", "", "" }, TextCase { "nothing_to_trim", "a b", "a b" },
        TextCase { "blanks", "  a b  ", "a b" },
        TextCase { "controls",
            "\t\r\n\x01\x1f"
            "a\x7f"
            "b\v\f",
            "a\x7f"
            "b" },
        TextCase { "nul_at_ends", "\0a\0b\0"s, "a\0b"s },
        TextCase { "only_controls", "\0\x01 \x1f\x20"s, "" },
        TextCase { "no_break_space_stays", "\u00a0a\u00a0", "\u00a0a\u00a0" },
        TextCase { "code_33_stays", "!a!", "!a!" },
        TextCase { "high_bytes_stay", "\xff\x80", "\xff\x80" }),
    [](const auto &info) { return std::string(info.param.name); });

class DateTextStrip : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(DateTextStrip, CutsAtTheFirstMarker)
{
    EXPECT_EQ(StripWeekday(GetParam().text), GetParam().expected);
}

// The marker is a blank directly followed by an opening parenthesis. When found, the part before
// it is trimmed at both ends; otherwise the text comes back untouched, outer blanks included.
INSTANTIATE_TEST_SUITE_P(Table, DateTextStrip,
    ::testing::Values(TextCase { "suffix", "05.03.2024 (Di)", "05.03.2024" },
        TextCase { "empty_day_name", "05.03.2024 ()", "05.03.2024" },
        TextCase { "first_of_two_markers", "1.1 (a) 2.2 (b)", "1.1" },
        TextCase { "anything_behind_marker", "5.3 (", "5.3" },
        TextCase { "starts_with_marker", " (Di)", "" },
        TextCase { "trimmed_before_marker", " \t05.03.2024\x01  (Di)", "05.03.2024" },
        TextCase { "no_marker_unchanged", "  05.03.2024\t ", "  05.03.2024\t " },
        TextCase { "paren_without_blank", "05.03.2024(Di)", "05.03.2024(Di)" },
        TextCase { "tab_before_paren_is_no_marker", "05.03.2024\t(Di)", "05.03.2024\t(Di)" },
        TextCase { "no_break_space_is_no_marker", "5.3\u00a0(Di)", "5.3\u00a0(Di)" },
        TextCase { "nul_before_marker", "5.3\0 (Di)"s, "5.3" }, TextCase { "empty", "", "" },
        // Far into the text the marker cuts all the same.
        TextCase { "marker_beyond_255", std::string(300, 'x') + "  (Di)", std::string(300, 'x') },
        TextCase {
            "megabyte_without_marker", std::string(1 << 20, '('), std::string(1 << 20, '(') }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DateTextStripThenParse, TextWithoutMarkerStillParses)
{
    // The settings are shared by the whole process, so they are put back for the tests that
    // follow.
    const DateSettings saved = dateSettings();
    dateSettings() = DateSettings {};
    dateSettings().ShortDateFormat = "dd.mm.yyyy";
    dateSettings().DateSeparator = '.';
    // Without a marker the outer blanks survive StripWeekday, and the parser has to skip them.
    EXPECT_EQ(ParseShortDate(StripWeekday("  05.03.2024  ")), Day(2024, 3, 5));
    EXPECT_EQ(ParseShortDate(StripWeekday("05.03.2024 (Di)")), Day(2024, 3, 5));
    dateSettings() = saved;
}

} // namespace
} // namespace kalendo::test

// Shared pieces of the date text tests: a fixture that gives every test the
// fallback settings and a clock it controls, and a few day helpers.
#pragma once

#include <gtest/gtest.h>
#include <kalendo/datetext.h>

namespace kalendo::test {

/// Day number of a date that exists; fails the test otherwise.
inline int Day(int year, int month, int day)
{
    const auto number = EncodeDate(year, month, day);
    EXPECT_TRUE(number.has_value()) << year << '-' << month << '-' << day;
    return number.value_or(0);
}

class DateTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = dateSettings();
        dateSettings() = DateSettings {};
        SetNow(Day(2024, 3, 5) + 0.5);
    }
    void TearDown() override
    {
        dateSettings() = saved;
        SetClock({});
    }

    /// Fixes "now": current year, century and today come from it.
    static void SetNow(TDateTime now)
    {
        SetClock([now] { return now; });
    }
    static void UseFormat(std::string pattern, char separator)
    {
        dateSettings().ShortDateFormat = std::move(pattern);
        dateSettings().DateSeparator = separator;
    }

private:
    DateSettings saved;
};

/// 5 March 2024 at 18:00, a Tuesday: the value of the formatting examples.
inline TDateTime March5At18()
{
    return Day(2024, 3, 5) + 0.75;
}

} // namespace kalendo::test

// Writes and reads a date with the installed library; exits non-zero when a
// result is not the expected one.
#include <cstdio>
#include <kalendo/datetext.h>
#include <string>

// Prints the locale's date pattern, then replaces the shared settings with fixed ones and checks
// parsing, formatting, rejection of an impossible date and removal of the weekday suffix.
int main()
{
    kalendo::LoadDateSettings();
    std::printf("locale short date pattern: %s\n", kalendo::dateSettings().ShortDateFormat.c_str());

    kalendo::DateSettings &settings = kalendo::dateSettings();
    // ParseShortDate reads these same shared settings, so the reset keeps the locale loaded above
    // from changing the expected results, the day name included.
    settings = kalendo::DateSettings {};
    settings.ShortDateFormat = "dd.mm.yyyy";
    settings.DateSeparator = '.';

    const kalendo::TDateTime day = kalendo::ParseShortDate(" 5.3.2024 ");
    const std::string text = kalendo::FormatDatePattern(settings.ShortDateFormat, day) + " ("
        + settings.ShortDayNames[std::size_t(kalendo::WeekdayOf(day))] + ")";
    std::printf("%s is day %.0f\n", text.c_str(), day);

    bool rejected = false;
    try {
        kalendo::ParseShortDate("31.02.2024");
    } catch (const kalendo::EConvertError &error) {
        rejected = true;
        std::printf("%s\n", error.what());
    }
    // Day numbers put 1970-01-01 at 25569; 5 March 2024 is 19787 days later, hence 45356.
    const bool ok = day == 45356 && text == "05.03.2024 (Di)" && rejected
        && kalendo::StripWeekday(text) == "05.03.2024";
    std::printf("%s\n", ok ? "ok" : "FAILED");
    return ok ? 0 : 1;
}

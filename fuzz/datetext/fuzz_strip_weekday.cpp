// Fuzzes TrimText and StripWeekday on any bytes.
//
// Input: the text; its first '\n' (if any) also splits it into a date text
// and a day name for the suffix round trip.
//
// Checks: TrimText removes exactly the bytes of codes 0 to 32 at both ends;
// StripWeekday leaves a text without " (" untouched, cuts a text at its first
// marker and trims what stands before it, is idempotent, and takes off a
// weekday suffix as the control appends it.
#include "fuzzcheck.h"

#include <kalendo/datetext.h>
#include <string>
#include <string_view>

using namespace kalendo;
using namespace kalendo::fuzz;

namespace {

std::string_view ReferenceTrim(std::string_view s)
{
    const auto low = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!s.empty() && low(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && low(s.back()))
        s.remove_suffix(1);
    return s;
}

void CheckStrip(std::string_view text)
{
    const std::string trimmed = TrimText(text);
    KALENDO_FUZZ_CHECK(trimmed == ReferenceTrim(text), text);

    const std::string stripped = StripWeekday(text);
    const std::size_t marker = text.find(" (");
    if (marker == std::string_view::npos) {
        KALENDO_FUZZ_CHECK(stripped == text, text);
        return;
    }
    // The library takes a marker far into the text the same way as a near one.
    KALENDO_FUZZ_CHECK(stripped == ReferenceTrim(text.substr(0, marker)), text);
    KALENDO_FUZZ_CHECK(stripped.find(" (") == std::string::npos, text);
    KALENDO_FUZZ_CHECK(StripWeekday(stripped) == stripped, text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    CheckStrip(input);

    // A date text with the suffix appended loses exactly the suffix (and the
    // blanks around the date text).
    const std::size_t newline = input.find('\n');
    if (newline != std::string_view::npos) {
        const std::string_view dateText = input.substr(0, newline);
        const std::string_view dayName = input.substr(newline + 1);
        if (dateText.find(" (") == std::string_view::npos) {
            const std::string item = std::string(dateText) + " (" + std::string(dayName) + ")";
            KALENDO_FUZZ_CHECK(StripWeekday(item) == ReferenceTrim(dateText), item);
        }
    }
    return 0;
}

// Fuzzes FormatDatePattern with the pattern, the value, the separators and
// every inserted pattern, marker and name taken from the input.
//
// Input: bytes 0-7 the value (a raw double, or with bit 7 of byte 8 set a day
// number and a time of day), byte 8 the DateSeparator, byte 9 the time
// separator; the rest is fields split at '\n': the pattern, ShortDateFormat,
// LongDateFormat, ShortTimeFormat, LongTimeFormat, TimeAMString,
// TimePMString, 7 short and 7 long day names, 12 short and 12 long month
// names. Missing fields keep their defaults.
//
// Checks: never throws; the same call gives the same text; the output is
// valid UTF-8 of at most 256 characters when everything put in is valid UTF-8.
#include "fuzzcheck.h"

#include <cstring>
#include <kalendo/datetext.h>
#include <string>
#include <string_view>
#include <vector>

using namespace kalendo;
using namespace kalendo::fuzz;

namespace {

double ValueOf(const std::uint8_t *data)
{
    if (data[8] & 0x80) {
        std::int32_t day;
        std::uint32_t time;
        std::memcpy(&day, data, sizeof day);
        std::memcpy(&time, data + 4, sizeof time);
        // Mostly days within years 1 to 9999, some beyond.
        const double whole = day % 4000000;
        const double fraction = time / 4294967296.0;
        return whole >= 0 ? whole + fraction : whole - fraction;
    }
    double value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 10)
        return 0;
    const double value = ValueOf(data);
    DateSettings settings;
    settings.DateSeparator = static_cast<char>(data[8] & 0x7F);
    settings.TimeSeparator = static_cast<char>(data[9] & 0x7F);

    const std::string_view rest(reinterpret_cast<const char *>(data + 10), size - 10);
    const std::vector<std::string_view> fields = SplitFields(rest, '\n');
    const std::string_view pattern = fields[0];
    bool allUtf8 = IsValidUtf8(pattern);
    std::size_t next = 1;
    const auto take = [&](std::string &setting) {
        if (next < fields.size()) {
            setting = std::string(fields[next++]);
            allUtf8 = allUtf8 && IsValidUtf8(setting);
        }
    };
    take(settings.ShortDateFormat);
    take(settings.LongDateFormat);
    take(settings.ShortTimeFormat);
    take(settings.LongTimeFormat);
    take(settings.TimeAMString);
    take(settings.TimePMString);
    for (std::size_t i = 1; i <= 7; ++i)
        take(settings.ShortDayNames[i]);
    for (std::size_t i = 1; i <= 7; ++i)
        take(settings.LongDayNames[i]);
    for (std::size_t i = 1; i <= 12; ++i)
        take(settings.ShortMonthNames[i]);
    for (std::size_t i = 1; i <= 12; ++i)
        take(settings.LongMonthNames[i]);
    dateSettings() = settings;

    std::string text;
    try {
        text = FormatDatePattern(pattern, value);
        KALENDO_FUZZ_CHECK(FormatDatePattern(pattern, value) == text, pattern);
    } catch (...) {
        Fail("FormatDatePattern threw", pattern, __FILE__, __LINE__);
    }
    if (allUtf8) {
        KALENDO_FUZZ_CHECK(IsValidUtf8(text), text);
        KALENDO_FUZZ_CHECK(CodePointCount(text) <= 256, text);
    }
    // Whatever the input, the limit keeps the output small.
    KALENDO_FUZZ_CHECK(text.size() <= 4 * 256, text);
    return 0;
}

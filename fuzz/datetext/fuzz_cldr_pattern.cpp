// Fuzzes the reading of CLDR date patterns (ICU's and Qt's short formats)
// into the numeric short date that the locale loader falls back on.
//
// Input: the CLDR pattern, any bytes.
//
// Checks: nothing but std::bad_alloc is thrown; a pattern without a day, a
// month or a year field gives nothing; a result's separator is one ASCII
// punctuation character, and the numeric pattern it makes writes dates that
// read back under that separator, weekday suffix included, with the day
// names of any locale.
#include "fuzzcheck.h"

#include <kalendo/datetext.h>
#include <new>
#include <numericdate.h>
#include <string>
#include <string_view>

using namespace kalendo;
using namespace kalendo::fuzz;

namespace {

// Whether the pattern has an unquoted run of one of these letters.
bool HasField(std::string_view pattern, std::string_view letters)
{
    bool quoted = false;
    for (const char c : pattern) {
        if (c == '\'')
            quoted = !quoted;
        else if (!quoted && letters.find(c) != std::string_view::npos)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    std::optional<detail::NumericDate> date;
    try {
        date = detail::NumericDateOfCldr(input);
    } catch (const std::bad_alloc &) {
        return 0;
    } catch (...) {
        KALENDO_FUZZ_CHECK(!"NumericDateOfCldr threw", input);
    }
    const bool complete = HasField(input, "d") && HasField(input, "ML") && HasField(input, "yu");
    if (!date) {
        KALENDO_FUZZ_CHECK(!complete, input);
        return 0;
    }
    KALENDO_FUZZ_CHECK(complete, input);
    const char separator = date->separator;
    KALENDO_FUZZ_CHECK(separator > ' ' && separator < 0x7f
            && !(separator >= '0' && separator <= '9') && !(separator >= 'a' && separator <= 'z')
            && !(separator >= 'A' && separator <= 'Z'),
        input);

    static const DateSettings fallback;
    DateSettings &settings = dateSettings();
    settings = fallback;
    settings.ShortDateFormat = date->pattern();
    settings.DateSeparator = separator;
    KALENDO_FUZZ_CHECK(detail::ShortDateReadsBack(), settings.ShortDateFormat + separator);
    return 0;
}

/*
 * Gives the same empty result whatever the arguments: an empty pattern, no separator, or
 * value-initialised hour flags, so callers must handle each.
 */
#include "strftimepattern.h"

namespace kalendo::detail {

std::string StrftimeToPattern(std::string_view)
{
    return {};
}
std::optional<char> DateSeparatorOf(std::string_view)
{
    return std::nullopt;
}
std::optional<char> TimeSeparatorOf(std::string_view)
{
    return std::nullopt;
}
HourFlags HourFlagsOf(std::string_view)
{
    return {};
}
std::string BuildTimePattern(HourFlags, bool)
{
    return {};
}

} // namespace kalendo::detail

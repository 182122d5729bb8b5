// CLDR's short date pattern of a locale, read through ICU. Private to the
// library: not installed, no stable interface.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kalendo::detail {

/// CLDR's short date pattern (UTF-8, CLDR notation) for a glibc locale name
/// ("ja_JP.UTF-8", "sr_RS@latin", "nb_NO"). Nothing when ICU has no data of
/// that language (it would answer from its root or the default locale), for
/// C and POSIX, and when ICU fails.
std::optional<std::string> IcuShortDatePattern(std::string_view localeName);

} // namespace kalendo::detail

// CLDR's short date pattern through ICU's C interface.
#include "icushortdate.h"

#include <memory>
#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

namespace kalendo::detail {

namespace {

/// ICU's locale id for a glibc locale name: the character set dropped, the
/// script modifiers turned into scripts ("sr_RS@latin" is "sr_Latn_RS"),
/// other modifiers (@euro, ...) dropped. Empty for C and POSIX.
std::string IcuLocaleId(std::string_view name)
{
    std::string_view modifier;
    if (const auto at = name.find('@'); at != std::string_view::npos) {
        modifier = name.substr(at + 1);
        name = name.substr(0, at);
    }
    name = name.substr(0, name.find('.'));
    if (name.empty() || name == "C" || name == "POSIX")
        return {};
    std::string script;
    if (modifier == "latin")
        script = "Latn";
    else if (modifier == "cyrillic")
        script = "Cyrl";
    else if (modifier == "devanagari")
        script = "Deva";
    const auto underscore = name.find('_');
    std::string id(name.substr(0, underscore));
    if (!script.empty())
        id += '_' + script;
    if (underscore != std::string_view::npos)
        id += name.substr(underscore);
    return id;
}

std::string LanguageOf(const char *localeId)
{
    char language[ULOC_LANG_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLanguage(localeId, language, sizeof language, &status);
    return U_SUCCESS(status) ? std::string(language) : std::string();
}

struct FormatCloser
{
    void operator()(UDateFormat *format) const { udat_close(format); }
};

} // namespace

std::optional<std::string> IcuShortDatePattern(std::string_view localeName)
{
    const std::string id = IcuLocaleId(localeName);
    if (id.empty())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // A fixed zone: the pattern does not depend on it, and the default one
    // would have ICU read the system's zone data.
    const std::unique_ptr<UDateFormat, FormatCloser> format(
        udat_open(UDAT_NONE, UDAT_SHORT, id.c_str(), u"UTC", -1, nullptr, 0, &status));
    if (U_FAILURE(status) || !format || status == U_USING_DEFAULT_WARNING)
        return std::nullopt;
    // ICU answers every request: for a language it has no data of, from the
    // process's default locale, which is then the locale it names as valid.
    const char *valid = udat_getLocaleByType(format.get(), ULOC_VALID_LOCALE, &status);
    if (U_FAILURE(status) || !valid)
        return std::nullopt;
    const std::string language = LanguageOf(valid);
    if (language.empty() || language == "root" || language != LanguageOf(id.c_str()))
        return std::nullopt;

    UChar pattern[256];
    const int32_t length = udat_toPattern(format.get(), false, pattern, 256, &status);
    if (U_FAILURE(status) || length <= 0 || length >= 256)
        return std::nullopt;
    char utf8[1024];
    int32_t utf8Length = 0;
    u_strToUTF8(utf8, sizeof utf8, &utf8Length, pattern, length, &status);
    if (U_FAILURE(status) || utf8Length <= 0 || utf8Length >= int32_t(sizeof utf8))
        return std::nullopt;
    return std::string(utf8, std::size_t(utf8Length));
}

} // namespace kalendo::detail

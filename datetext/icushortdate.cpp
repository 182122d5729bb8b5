// CLDR's short date pattern, read from ICU's locale data (its C interface).
#include "icushortdate.h"

#include <memory>
#include <unicode/uloc.h>
#include <unicode/ures.h>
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

struct BundleCloser
{
    void operator()(UResourceBundle *bundle) const { ures_close(bundle); }
};
using Bundle = std::unique_ptr<UResourceBundle, BundleCloser>;

Bundle Child(const Bundle &parent, const char *key, UErrorCode &status)
{
    return Bundle(parent ? ures_getByKey(parent.get(), key, nullptr, &status) : nullptr);
}

std::string Utf8(const UChar *text, int32_t length)
{
    if (!text || length <= 0 || length > 255)
        return {};
    char utf8[1024];
    int32_t utf8Length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(utf8, sizeof utf8, &utf8Length, text, length, &status);
    if (U_FAILURE(status) || utf8Length <= 0 || utf8Length >= int32_t(sizeof utf8))
        return {};
    return std::string(utf8, std::size_t(utf8Length));
}

// The Gregorian short date of one bundle (DateTimePatterns: four time
// patterns, then full, long, medium and short date), empty when the bundle
// has none of its own. An entry may be an array of the pattern and its
// numbering override.
std::string ShortDateOf(const Bundle &bundle)
{
    UErrorCode status = U_ZERO_ERROR;
    const Bundle calendar = Child(bundle, "calendar", status);
    const Bundle gregorian = Child(calendar, "gregorian", status);
    const Bundle patterns = Child(gregorian, "DateTimePatterns", status);
    if (U_FAILURE(status) || !patterns || ures_getSize(patterns.get()) < 8)
        return {};
    Bundle entry(ures_getByIndex(patterns.get(), 7, nullptr, &status));
    if (U_SUCCESS(status) && entry && ures_getType(entry.get()) == URES_ARRAY)
        entry = Bundle(ures_getByIndex(entry.get(), 0, nullptr, &status));
    if (U_FAILURE(status) || !entry || ures_getType(entry.get()) != URES_STRING)
        return {};
    int32_t length = 0;
    const UChar *text = ures_getString(entry.get(), &length, &status);
    return U_SUCCESS(status) ? Utf8(text, length) : std::string();
}

// The locale ICU falls back on: the one CLDR names (en_HK's is en_001), else
// the id without its last part.
std::string ParentOf(const Bundle &bundle, const std::string &id)
{
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    const UChar *named = ures_getStringByKey(bundle.get(), "%%Parent", &length, &status);
    if (status == U_ZERO_ERROR) // its own, not one that fallback found
        return Utf8(named, length);
    char parent[ULOC_FULLNAME_CAPACITY] = {};
    status = U_ZERO_ERROR;
    uloc_getParent(id.c_str(), parent, sizeof parent, &status);
    return U_SUCCESS(status) ? std::string(parent) : std::string();
}

} // namespace

std::optional<std::string> IcuShortDatePattern(std::string_view localeName)
{
    std::string id = IcuLocaleId(localeName);
    if (id.empty())
        return std::nullopt;
    const std::string language = LanguageOf(id.c_str());
    // The resource bundles themselves, not a whole date format: this needs
    // no calendar, number format or zone, and a fraction of the memory.
    // A language of ICU's may have no date patterns of its own: CLDR's
    // root then is its data (ce: y-MM-dd), as Qt shows it too.
    for (int depth = 0; depth < 8 && !id.empty(); ++depth) {
        UErrorCode status = U_ZERO_ERROR;
        const Bundle bundle(ures_open(nullptr, id.c_str(), &status));
        // For a language that it has no data of, ICU answers from the
        // process's default locale, which is not this locale's.
        if (U_FAILURE(status) || !bundle || status == U_USING_DEFAULT_WARNING)
            return std::nullopt;
        const char *valid = ures_getLocaleByType(bundle.get(), ULOC_VALID_LOCALE, &status);
        if (U_FAILURE(status) || !valid || language.empty()
            || (id != "root" && LanguageOf(valid) != language))
            return std::nullopt;
        if (std::string pattern = ShortDateOf(bundle); !pattern.empty())
            return pattern;
        if (id == "root")
            break;
        id = ParentOf(bundle, id);
        if (id.empty())
            id = "root";
    }
    return std::nullopt;
}

} // namespace kalendo::detail

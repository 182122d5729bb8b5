// LoadDateSettings: the date settings from the locale that the environment
// names, read with newlocale/nl_langinfo_l and translated from strftime form.
#include "kalendo/datetext.h"
#include "strftimepattern.h"

#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

namespace kalendo {

namespace {

constexpr std::size_t kMaxValueChars = 255;

/// LC_ALL, else the category's own variable, else LANG; with none of them
/// set the process runs in the C locale, as POSIX has it.
const char *LocaleNameFor(const char *categoryVariable)
{
    for (const char *variable : { "LC_ALL", categoryVariable, "LANG" }) {
        const char *value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return "C";
}

std::size_t CharCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

/// One locale category, opened with the character set of the same locale so
/// that its texts can be turned into UTF-8.
class LocaleReader
{
public:
    LocaleReader(int categoryMask, const char *categoryVariable)
        : handle(newlocale(
            categoryMask | LC_CTYPE_MASK, LocaleNameFor(categoryVariable), locale_t(nullptr)))
    {
        if (!handle)
            return;
        const char *codeset = nl_langinfo_l(CODESET, handle);
        if (codeset && std::strcmp(codeset, "UTF-8") != 0
            && std::strcmp(codeset, "ANSI_X3.4-1968") != 0)
            converter = iconv_open("UTF-8", codeset);
    }
    ~LocaleReader()
    {
        if (converter != noConverter)
            iconv_close(converter);
        if (handle)
            freelocale(handle);
    }
    LocaleReader(const LocaleReader &) = delete;
    LocaleReader &operator=(const LocaleReader &) = delete;

    /// The value as UTF-8, or nothing when the locale does not supply it
    /// readably: no such locale, a character set that cannot be converted,
    /// or more than 255 characters.
    std::optional<std::string> text(nl_item item) const
    {
        if (!handle)
            return std::nullopt;
        const char *value = nl_langinfo_l(item, handle);
        if (!value)
            return std::nullopt;
        std::optional<std::string> result = toUtf8(value);
        if (result && CharCount(*result) > kMaxValueChars)
            return std::nullopt;
        return result;
    }

    /// A value that must be exactly one ASCII character.
    std::optional<char> character(nl_item item) const
    {
        const auto value = text(item);
        if (!value || value->size() != 1 || static_cast<unsigned char>((*value)[0]) > 127)
            return std::nullopt;
        return (*value)[0];
    }

private:
    std::optional<std::string> toUtf8(std::string_view value) const
    {
        if (!handle)
            return std::nullopt;
        if (converter == noConverter) {
            const char *codeset = nl_langinfo_l(CODESET, handle);
            const bool utf8 = codeset
                && (std::strcmp(codeset, "UTF-8") == 0
                    || std::strcmp(codeset, "ANSI_X3.4-1968") == 0);
            if (utf8)
                return std::string(value);
            return std::nullopt; // a character set that iconv does not know
        }
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        std::string out(value.size() * 4 + 4, '\0');
        char *in = const_cast<char *>(value.data());
        std::size_t inLeft = value.size();
        char *outPos = out.data();
        std::size_t outLeft = out.size();
        if (iconv(converter, &in, &inLeft, &outPos, &outLeft) == std::size_t(-1))
            return std::nullopt;
        out.resize(out.size() - outLeft);
        return out;
    }

    inline static const iconv_t noConverter = iconv_t(-1);
    locale_t handle;
    iconv_t converter = noConverter;
};

template<std::size_t N>
void LoadNames(NameList<N> &names, const LocaleReader &locale, nl_item first)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (auto name = locale.text(nl_item(first + int(i))))
            names.names[i] = std::move(*name);
    }
}

} // namespace

void LoadDateSettings()
{
    const DateSettings fallback;
    DateSettings &settings = dateSettings();
    const LocaleReader locale(LC_TIME_MASK, "LC_TIME");
    // glibc numbers its day names from Sunday, as the settings do.
    settings.ShortDayNames = fallback.ShortDayNames;
    settings.LongDayNames = fallback.LongDayNames;
    settings.ShortMonthNames = fallback.ShortMonthNames;
    settings.LongMonthNames = fallback.LongMonthNames;
    LoadNames(settings.ShortDayNames, locale, ABDAY_1);
    LoadNames(settings.LongDayNames, locale, DAY_1);
    LoadNames(settings.ShortMonthNames, locale, ABMON_1);
    LoadNames(settings.LongMonthNames, locale, MON_1);
    ReloadDateSettings();
}

void ReloadDateSettings()
{
    const DateSettings fallback;
    DateSettings &settings = dateSettings();
    const LocaleReader locale(LC_TIME_MASK, "LC_TIME");

    const auto dateFormat = locale.text(D_FMT);
    const auto timeFormat = locale.text(T_FMT);
    const auto dateTimeFormat = locale.text(D_T_FMT);

    settings.DateSeparator = dateFormat
        ? detail::DateSeparatorOf(*dateFormat).value_or(fallback.DateSeparator)
        : fallback.DateSeparator;
    settings.TimeSeparator = timeFormat
        ? detail::TimeSeparatorOf(*timeFormat).value_or(fallback.TimeSeparator)
        : fallback.TimeSeparator;

    settings.ShortDateFormat = dateFormat
        ? detail::StrftimeToPattern(*dateFormat, settings.DateSeparator, settings.TimeSeparator)
        : fallback.ShortDateFormat;

    std::string longDate;
    if (dateTimeFormat)
        longDate = detail::LongDatePattern(*dateTimeFormat, dateFormat.value_or(std::string()),
            settings.DateSeparator, settings.TimeSeparator);
    settings.LongDateFormat = longDate.empty() ? fallback.LongDateFormat : std::move(longDate);

    settings.TimeAMString = locale.text(AM_STR).value_or(fallback.TimeAMString);
    settings.TimePMString = locale.text(PM_STR).value_or(fallback.TimePMString);

    if (timeFormat) {
        const detail::HourFlags flags = detail::HourFlagsOf(*timeFormat);
        settings.ShortTimeFormat = detail::BuildTimePattern(flags, false);
        settings.LongTimeFormat = detail::BuildTimePattern(flags, true);
    } else {
        settings.ShortTimeFormat = fallback.ShortTimeFormat;
        settings.LongTimeFormat = fallback.LongTimeFormat;
    }

    const LocaleReader numbers(LC_NUMERIC_MASK, "LC_NUMERIC");
    settings.DecimalSeparator = numbers.character(RADIXCHAR).value_or(fallback.DecimalSeparator);
}

} // namespace kalendo

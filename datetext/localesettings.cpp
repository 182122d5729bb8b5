// LoadDateSettings: the date settings from the locale that the environment
// names, read with newlocale/nl_langinfo_l and translated from strftime form.
#include "icushortdate.h"
#include "kalendo/datetext.h"
#include "numericdate.h"
#include "strftimepattern.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <vector>

namespace kalendo {

namespace {

constexpr std::size_t kMaxValueChars = 255;

// The locale that LoadDateSettingsFor chose, which a reload reads again; empty
// while the settings follow the environment.
std::string chosenLocale;

/// The locale a category is read from: the one a program chose, else LC_ALL,
/// else the category's own variable, else LANG; with none of them set the
/// process runs in the C locale, as POSIX has it.
std::string LocaleNameFor(const char *categoryVariable)
{
    if (!chosenLocale.empty())
        return chosenLocale;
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
    LocaleReader(int categoryMask, const std::string &name)
        : name(name)
        , handle(newlocale(categoryMask | LC_CTYPE_MASK, name.c_str(), locale_t(nullptr)))
    {
        if (!handle)
            return;
        const char *codeset = nl_langinfo_l(CODESET, handle);
        if (!codeset)
            return;
        unchanged
            = std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "ANSI_X3.4-1968") == 0;
        if (!unchanged)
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

    bool exists() const { return handle != locale_t(nullptr); }
    const std::string name;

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
        if (unchanged)
            return std::string(value);
        if (converter == noConverter)
            return std::nullopt; // no locale, or a character set that iconv does not know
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
    bool unchanged = false; ///< UTF-8 or ASCII already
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

std::atomic<bool> settingsLoaded { false };

void LoadNamesFrom(const LocaleReader &locale)
{
    const DateSettings fallback;
    DateSettings &settings = dateSettings();
    // glibc numbers its day names from Sunday, as the settings do.
    settings.ShortDayNames = fallback.ShortDayNames;
    settings.LongDayNames = fallback.LongDayNames;
    settings.ShortMonthNames = fallback.ShortMonthNames;
    settings.LongMonthNames = fallback.LongMonthNames;
    LoadNames(settings.ShortDayNames, locale, ABDAY_1);
    LoadNames(settings.LongDayNames, locale, DAY_1);
    LoadNames(settings.ShortMonthNames, locale, ABMON_1);
    LoadNames(settings.LongMonthNames, locale, MON_1);
}

/// The short date pattern and its separator: D_FMT translated where the dates
/// it writes read back, else the numeric short date of CLDR's pattern for the
/// locale, else of D_FMT's order (see LoadDateSettings).
void LoadShortDate(const LocaleReader &locale, const std::optional<std::string> &dateFormat)
{
    const DateSettings fallback;
    DateSettings &settings = dateSettings();
    if (!dateFormat) {
        settings.DateSeparator = fallback.DateSeparator;
        settings.ShortDateFormat = fallback.ShortDateFormat;
        return;
    }
    settings.DateSeparator = detail::DateSeparatorOf(*dateFormat).value_or(fallback.DateSeparator);
    settings.ShortDateFormat
        = detail::StrftimeToPattern(*dateFormat, settings.DateSeparator, settings.TimeSeparator);
    if (detail::ShortDateReadsBack())
        return;
    std::optional<detail::NumericDate> numeric;
    if (const auto cldr = detail::IcuShortDatePattern(locale.name))
        numeric = detail::NumericDateOfCldr(*cldr);
    const detail::NumericDate date = numeric.value_or(detail::NumericDateOf(*dateFormat));
    settings.ShortDateFormat = date.pattern();
    settings.DateSeparator = date.separator;
}

void LoadPatternsFrom(const LocaleReader &locale, const LocaleReader &numbers)
{
    const DateSettings fallback;
    DateSettings &settings = dateSettings();

    const auto dateFormat = locale.text(D_FMT);
    const auto timeFormat = locale.text(T_FMT);
    const auto dateTimeFormat = locale.text(D_T_FMT);

    settings.TimeSeparator = timeFormat
        ? detail::TimeSeparatorOf(*timeFormat).value_or(fallback.TimeSeparator)
        : fallback.TimeSeparator;
    LoadShortDate(locale, dateFormat);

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

    settings.DecimalSeparator = numbers.character(RADIXCHAR).value_or(fallback.DecimalSeparator);
    settings.LocaleName = locale.exists() ? locale.name : std::string();
    settingsLoaded = true;
}

} // namespace

void LoadDateSettings()
{
    chosenLocale.clear();
    const LocaleReader locale(LC_TIME_MASK, LocaleNameFor("LC_TIME"));
    const LocaleReader numbers(LC_NUMERIC_MASK, LocaleNameFor("LC_NUMERIC"));
    LoadNamesFrom(locale);
    LoadPatternsFrom(locale, numbers);
}

void ReloadDateSettings()
{
    // A program that chose its locale keeps it (LocaleNameFor): the
    // environment's would bring its patterns beside the chosen locale's names.
    const LocaleReader locale(LC_TIME_MASK, LocaleNameFor("LC_TIME"));
    const LocaleReader numbers(LC_NUMERIC_MASK, LocaleNameFor("LC_NUMERIC"));
    LoadPatternsFrom(locale, numbers);
}

bool LoadDateSettingsFor(std::string_view localeName)
{
    std::vector<std::string> names;
    const std::string name(localeName);
    if (name.empty() || name.find('\0') != std::string::npos)
        return false;
    // A name without a character set means its UTF-8 form where there is one.
    if (name.find('.') == std::string::npos && name != "C" && name != "POSIX") {
        const auto at = name.find('@');
        const std::string codeset = ".UTF-8";
        names.push_back(at == std::string::npos ? name + codeset
                                                : name.substr(0, at) + codeset + name.substr(at));
    }
    names.push_back(name);
    for (const std::string &candidate : names) {
        const LocaleReader locale(LC_TIME_MASK, candidate);
        if (!locale.exists())
            continue;
        const LocaleReader numbers(LC_NUMERIC_MASK, candidate);
        LoadNamesFrom(locale);
        LoadPatternsFrom(locale, numbers);
        chosenLocale = candidate;
        return true;
    }
    return false;
}

bool DateSettingsLoaded() noexcept
{
    return settingsLoaded;
}

} // namespace kalendo

// The date settings for Qt applications: from a QLocale, and from the
// environment when the application object starts and nothing has loaded them.
#include "numericdate.h"

#include <QCoreApplication>
#include <QLocale>
#include <kalendo/datetext.h>
#include <kalendo/tkalendo.h>

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// The settings from QLocale's own (CLDR) data, for a locale that glibc does
// not have here.
void loadFromQLocale(const QLocale &locale)
{
    kalendo::DateSettings settings;
    for (int day = 1; day <= 7; ++day) {
        const int qtDay = day == 1 ? 7 : day - 1; // Qt counts from Monday
        settings.ShortDayNames[std::size_t(day)]
            = utf8(locale.dayName(qtDay, QLocale::ShortFormat));
        settings.LongDayNames[std::size_t(day)] = utf8(locale.dayName(qtDay, QLocale::LongFormat));
    }
    for (int month = 1; month <= 12; ++month) {
        settings.ShortMonthNames[std::size_t(month)]
            = utf8(locale.monthName(month, QLocale::ShortFormat));
        settings.LongMonthNames[std::size_t(month)]
            = utf8(locale.monthName(month, QLocale::LongFormat));
    }
    settings.TimeAMString = utf8(locale.amText());
    settings.TimePMString = utf8(locale.pmText());
    // Qt writes CLDR's pattern letters for dates.
    if (const auto date
        = kalendo::detail::NumericDateOfCldr(utf8(locale.dateFormat(QLocale::ShortFormat)))) {
        settings.ShortDateFormat = date->pattern();
        settings.DateSeparator = date->separator;
    }
    const QString point = locale.decimalPoint();
    if (point.size() == 1 && point.front().unicode() > 32 && point.front().unicode() < 127)
        settings.DecimalSeparator = char(point.front().unicode());
    settings.LocaleName = utf8(locale.name());
    kalendo::dateSettings() = std::move(settings);
}

// The library's own start-up: an application that neither loaded nor wrote
// any settings before its application object gets the environment's.
void loadDateSettingsUnlessLoaded()
{
    if (!kalendo::DateSettingsLoaded() && kalendo::dateSettings() == kalendo::DateSettings {})
        kalendo::LoadDateSettings();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(loadDateSettingsUnlessLoaded)

void kalendo::LoadDateSettings(const QLocale &locale)
{
    if (!LoadDateSettingsFor(utf8(locale.name())))
        loadFromQLocale(locale);
}

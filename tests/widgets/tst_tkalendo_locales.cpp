// Every locale the system has: the dates that TKalendo lists read back to
// their own day, its separator can be typed, and its names are UTF-8.
#include <QProcess>
#include <QStringDecoder>
#include <QTest>
#include <QWidget>
#include <kalendo/datetext.h>
#include <kalendo/tkalendo.h>

namespace {

// The clock in the middle of the century, so that one list reaches from its
// first day to its last.
const int kFirstDay = *kalendo::EncodeDate(2000, 1, 1);
const int kLastDay = *kalendo::EncodeDate(2099, 12, 31);
const int kToday = *kalendo::EncodeDate(2050, 1, 1);

bool isUtf8(const std::string &text)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    [[maybe_unused]] const QString decoded = decoder(QByteArrayView(text));
    return !decoder.hasError();
}

template<std::size_t N> QString badName(const kalendo::NameList<N> &names, const char *list)
{
    for (std::size_t i = 1; i <= N; ++i)
        if (!isUtf8(names[i]))
            return QStringLiteral("%1[%2] is no UTF-8").arg(QLatin1String(list)).arg(i);
    return {};
}

} // namespace

class tst_TKalendoLocales : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        kalendo::SetClock([] { return kToday + 0.5; });
    }

    void everyInstalledLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QProcess list;
        list.start(QStringLiteral("locale"), { QStringLiteral("-a") });
        QVERIFY2(list.waitForFinished(60000), "locale -a did not run");
        const QStringList names = QString::fromLocal8Bit(list.readAllStandardOutput())
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // C, C.utf8 and POSIX are there without any locale package.
        QVERIFY2(names.size() > 3, "no locales installed (the locales-all package has them)");
        qInfo("%lld installed locales", static_cast<long long>(names.size()));
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyInstalledLocale()
    {
        QFETCH(QString, locale);
        // By name, not through setenv: QTest's watchdog thread reads the
        // environment, and glibc's setenv is not safe beside a reader.
        QVERIFY(kalendo::LoadDateSettingsFor(locale.toStdString()));
        const kalendo::DateSettings &s = kalendo::dateSettings();

        QVERIFY2(s.DateSeparator > ' ' && s.DateSeparator < 0x7f
                && !(s.DateSeparator >= '0' && s.DateSeparator <= '9'),
            qPrintable(QStringLiteral("separator %1").arg(int(s.DateSeparator))));
        for (const QString &bad :
            { badName(s.ShortDayNames, "ShortDayNames"), badName(s.LongDayNames, "LongDayNames"),
                badName(s.ShortMonthNames, "ShortMonthNames"),
                badName(s.LongMonthNames, "LongMonthNames") })
            QVERIFY2(bad.isEmpty(), qPrintable(bad));
        QVERIFY(isUtf8(s.TimeAMString) && isUtf8(s.TimePMString));

        // The control's own texts, weekday suffix included, for every day of
        // the century; read back: a sample that covers every month, weekday and
        // day of the month in many years, and every leap day.
        QWidget window;
        TKalendo kalendo(&window);
        kalendo.SetDayScope(kToday - kFirstDay);
        QCOMPARE(kalendo.count(), 2 * (kToday - kFirstDay) + 1); // to 2 January 2100
        QCOMPARE(kalendo.Date(), double(kToday));
        for (int i = 0; i <= kLastDay - kFirstDay; ++i) {
            const int day = kFirstDay + i;
            const kalendo::CivilDate civil = *kalendo::DecodeDate(day);
            if (i % 11 != 0 && !(civil.month == 2 && civil.day == 29))
                continue;
            const QString text = kalendo.itemText(i);
            QVERIFY2(text.endsWith(QLatin1Char(')')), qPrintable(text));
            const auto read
                = kalendo::TryParseShortDate(TKalendo::StripWeekday(text.toStdString()));
            QVERIFY2(read && *read == day,
                qPrintable(QStringLiteral("%1 is not %2-%3-%4 under \"%5\" and '%6'")
                               .arg(text)
                               .arg(civil.year)
                               .arg(civil.month)
                               .arg(civil.day)
                               .arg(QString::fromStdString(s.ShortDateFormat))
                               .arg(QLatin1Char(s.DateSeparator))));
        }
    }
};

QTEST_MAIN(tst_TKalendoLocales)
#include "tst_tkalendo_locales.moc"

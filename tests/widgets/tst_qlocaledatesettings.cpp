// The date settings of a Qt application: loaded from a QLocale, and loaded by
// the library itself when the application object starts and nothing else has.
// Each function runs in a process of its own (see CMakeLists.txt): what the
// library does at start-up happens once per process.
#include <QApplication>
#include <QLocale>
#include <QTest>
#include <kalendo/datetext.h>
#include <kalendo/tkalendo.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

char programName[] = "tst_qlocaledatesettings";
char *arguments[] = { programName, nullptr };
int argumentCount = 1;

// Through Qt's environment functions: they hold the lock under which QTest's
// watchdog thread reads the environment, which plain setenv does not.
void useLocale(const char *name)
{
    for (const char *variable : { "LC_TIME", "LC_NUMERIC", "LANG", "LANGUAGE" })
        qunsetenv(variable);
    qputenv("LC_ALL", name);
}

} // namespace

class tst_QLocaleDateSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void applicationStartLoadsTheEnvironmentsSettings()
    {
        useLocale("de_DE.UTF-8");
        QVERIFY(!kalendo::DateSettingsLoaded());
        const auto app = std::make_unique<QApplication>(argumentCount, arguments);
        QVERIFY(kalendo::DateSettingsLoaded());
        QCOMPARE(kalendo::dateSettings().ShortDateFormat, "dd.mm.yyyy");
        QCOMPARE(kalendo::dateSettings().ShortDayNames[1], "So");
        QCOMPARE(kalendo::dateSettings().LocaleName, "de_DE.UTF-8");
    }

    void applicationStartKeepsSettingsWrittenBefore()
    {
        useLocale("de_DE.UTF-8");
        kalendo::dateSettings().ShortDateFormat = "yyyy-mm-dd";
        kalendo::dateSettings().DateSeparator = '-';
        const auto app = std::make_unique<QApplication>(argumentCount, arguments);
        QVERIFY(!kalendo::DateSettingsLoaded());
        QCOMPARE(kalendo::dateSettings().ShortDateFormat, "yyyy-mm-dd");
        QCOMPARE(kalendo::dateSettings().ShortDayNames[2], "Mo"); // the fallbacks, not de_DE's
        QCOMPARE(kalendo::dateSettings().LocaleName, "");
    }

    void qlocaleInAnotherLocalesProcess_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("shortDate");
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("sunday");
        QTest::addColumn<QString>("march");
        QTest::addColumn<QString>("localeName");
        QTest::newRow("glibc's de_DE") << QLocale(u"de_DE"_s) << u"dd.mm.yyyy"_s << '.' << u"So"_s
                                       << u"M\u00e4rz"_s << u"de_DE.UTF-8"_s;
        QTest::newRow("glibc's ja_JP, a pattern that does not read back")
            << QLocale(QLocale::Japanese, QLocale::Japan) << u"yyyy/mm/dd"_s << '/' << u"\u65e5"_s
            << u"3\u6708"_s << u"ja_JP.UTF-8"_s;
        // glibc has no en_DE: Qt's own data.
        QTest::newRow("Qt's en_DE")
            << QLocale(QLocale::English, QLocale::Germany) << u"dd/mm/yyyy"_s << '/' << u"Sun"_s
            << u"March"_s << u"en_DE"_s;
        QTest::newRow("Qt's en_SE") << QLocale(QLocale::English, QLocale::Sweden) << u"yyyy/mm/dd"_s
                                    << '-' << u"Sun"_s << u"March"_s << u"en_SE"_s;
    }
    void qlocaleInAnotherLocalesProcess()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, shortDate);
        QFETCH(char, separator);
        QFETCH(QString, sunday);
        QFETCH(QString, march);
        QFETCH(QString, localeName);
        useLocale("en_US.UTF-8");
        static const auto app = std::make_unique<QApplication>(argumentCount, arguments);
        QCOMPARE(kalendo::dateSettings().ShortDateFormat, "mm/dd/yyyy"); // the process's own

        kalendo::LoadDateSettings(locale);
        const kalendo::DateSettings &s = kalendo::dateSettings();
        QCOMPARE(QString::fromStdString(s.ShortDateFormat), shortDate);
        QCOMPARE(s.DateSeparator, separator);
        QCOMPARE(QString::fromStdString(s.ShortDayNames[1]), sunday);
        QCOMPARE(QString::fromStdString(s.LongMonthNames[3]), march);
        QCOMPARE(QString::fromStdString(s.LocaleName), localeName);
        const auto day
            = kalendo::ParseShortDate(kalendo::FormatDatePattern(s.ShortDateFormat, 45356));
        QCOMPARE(day, 45356.0);
        kalendo::LoadDateSettings(); // back to the process's
    }
};

QTEST_APPLESS_MAIN(tst_QLocaleDateSettings)
#include "tst_qlocaledatesettings.moc"

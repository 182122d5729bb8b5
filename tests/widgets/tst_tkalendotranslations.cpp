// The control's own words in the application's language: the library installs
// its catalogue itself at start-up. Each language runs in a process of its own
// (LC_ALL set by CMakeLists.txt), as an application would start in it; the
// screen reader's view is read through QAccessible.
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <kalendo/datetext.h>
#include <kalendo/tkalendo.h>

using namespace Qt::StringLiterals;

// Compares three texts of one control with fixed expectations for the language the process runs
// in. The data function contributes only the row of that language, and the test then takes the
// control through three states: a valid date once the list is rebuilt, an invalid one after typing
// and leaving the field, and an open calendar. The order matters, since the typing destroys the
// valid date and the invalid text is read only after the focus has moved on.
class tst_TKalendoTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Pins the current date, so the expected long dates hold on whatever day the test runs.
        kalendo::SetClock([] { return 45356.75; });
    } // 5 March 2024

    void ownWordsInTheApplicationsLanguage_data()
    {
        QTest::addColumn<QString>("valid");
        QTest::addColumn<QString>("invalid");
        QTest::addColumn<QString>("calendar");
        const QString language = QLocale::system().name();
        const struct
        {
            QString locale, valid, invalid, calendar;
        } rows[] = {
            { u"de_DE"_s, u"Dienstag, 5. M\u00e4rz 2024"_s,
                u"Der Text ist kein g\u00fcltiges Datum"_s, u"Kalender"_s },
            { u"fr_FR"_s, u"mardi 5 mars 2024"_s, u"Le texte n\u2019est pas une date valide"_s,
                u"Calendrier"_s },
            { u"es_ES"_s, u"martes, 5 de marzo de 2024"_s,
                u"El texto no es una fecha v\u00e1lida"_s, u"Calendario"_s },
            { u"ja_JP"_s, u"2024\u5e743\u67085\u65e5\u706b\u66dc\u65e5"_s,
                u"\u30c6\u30ad\u30b9\u30c8\u306f\u6709\u52b9\u306a\u65e5\u4ed8\u3067\u306f\u3042"
                u"\u308a"
                u"\u307e\u305b\u3093"_s,
                u"\u30ab\u30ec\u30f3\u30c0\u30fc"_s },
            { u"en_US"_s, u"Tuesday, March 5, 2024"_s, u"The text is not a valid date"_s,
                u"Calendar"_s },
        };
        // The whole locale name has to match, so at most one row is added: under fr_FR the French
        // one, under de_AT none.
        for (const auto &row : rows)
            if (row.locale == language)
                QTest::newRow(qPrintable(row.locale)) << row.valid << row.invalid << row.calendar;
    }
    void ownWordsInTheApplicationsLanguage()
    {
        QFETCH(QString, valid);
        QFETCH(QString, invalid);
        QFETCH(QString, calendar);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *kalendo = new TKalendo(&window);
        auto *other = new QLineEdit(&window);
        layout->addWidget(kalendo);
        layout->addWidget(other);
        kalendo->RebuildDateList();
        // QAccessible owns the interface, so it is not deleted here; the same pointer is asked
        // again after the edit and has to give the new description.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(kalendo);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Description), valid);

        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        kalendo->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(kalendo->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End); // strips the suffix
        // Shift+Home selects from the end back to the start, so the typed character replaces the
        // whole text and leaves "3", which must not count as a date.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(QApplication::focusWidget(), u"3"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The second field exists to take this focus; without another Tab stop the control would
        // not be left.
        QTRY_COMPARE(QApplication::focusWidget(), other);
        QVERIFY(!kalendo->DateValid());
        QCOMPARE(iface->text(QAccessible::Description), invalid);

        kalendo->SetCalendarPopup(true);
        kalendo->showPopup();
        // The popup is found by object name among the control's children, so a renamed object
        // fails here and not in the comparison below.
        auto *popup = kalendo->findChild<QCalendarWidget *>(u"calendarPopup"_s);
        QVERIFY(popup);
        QCOMPARE(popup->accessibleName(), calendar);
        kalendo->hidePopup();
    }
};

QTEST_MAIN(tst_TKalendoTranslations)
#include "tst_tkalendotranslations.moc"

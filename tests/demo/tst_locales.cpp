// The demo under locales whose own date pattern does not read back (CJK
// literals, month names, blanks around the separator): the process starts in
// the locale that CMakeLists.txt sets, as a user's session would start it.
#include "demotest.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QRegularExpression>
#include <kalendo/tkalendo.h>
#include <kld_w2.h>

using namespace demotest;
using namespace Qt::StringLiterals;

// Runs the demo window's TKalendo through listing, picking and typing dates. Expected strings come
// from DayText and the current date settings instead of literals, so the same cases hold in
// whichever locale the process was started. Before each case init fixes the clock and builds the
// windows anew, so no typed text or selection carries over. The cases then compare what
// checkReport reads from the message box with what report composes.
class TstLocales : public QObject
{
    Q_OBJECT

    TKalendo *kalendo() const { return Form2->Kalendo1; }

    // Anything but exactly one box yields a count such as "0 boxes", so a missing or second
    // message fails the caller's comparison with a readable text.
    QString checkReport()
    {
        const std::vector<Box> boxes
            = AnswerBoxes([] { QTest::mouseClick(Form2->ButtonCheck, Qt::LeftButton); });
        // The message box took the activation; the window needs it back before further key input.
        if (Form2->isVisible())
            Activate(Form2);
        return boxes.size() == 1 ? boxes[0].text : u"%1 boxes"_s.arg(boxes.size());
    }
    // The first arg fills %1 with the day number, which holds no marker itself, so the second goes
    // to %2.
    static QString report(int day)
    {
        return u"Date entered in TDateTime format:\r\n%1\r\ndisplayed in selected ShortDateFormat:\r\n%2"_s
            .arg(day)
            .arg(DayText(day, false));
    }

private Q_SLOTS:
    // The clock must be fixed before the forms are created, because the list is built around the
    // day it gives at that moment.
    void init()
    {
        FixClock();
        Application->DestroyForms();
        CreateDemoForms(*Application);
        Form2->Show();
        QVERIFY(Activate(Form2));
    }

    void listShowsNumericDatesWithWeekdayNames()
    {
        const kalendo::DateSettings &s = kalendo::dateSettings();
        // Only d, m, y and the slash may occur: "yyyy/mm/dd" passes, while "d. m. yyyy" fails on
        // its dots and blanks.
        QVERIFY2(QRegularExpression(u"^[dmy/]+$"_s)
                     .match(QString::fromStdString(s.ShortDateFormat))
                     .hasMatch(),
            s.ShortDateFormat.c_str());
        QCOMPARE(kalendo()->count(), 15);
        for (int i = 0; i < kalendo()->count(); ++i) {
            // The 15 items run from Today - 7 (i = 0) over Today (i = 7) to Today + 7 (i = 14).
            const int day = Today - 7 + i;
            QCOMPARE(kalendo()->itemText(i), DayText(day));
            const QString name
                = QString::fromStdString(s.ShortDayNames[std::size_t(kalendo::WeekdayOf(day))]);
            QVERIFY(!name.isEmpty());
            QVERIFY(kalendo()->itemText(i).endsWith(u" ("_s + name + u')'));
        }
        QCOMPARE(kalendo()->Date(), double(Today));
        QCOMPARE(checkReport(), report(Today));
    }

    void pickedDayPassesCheck()
    {
        QTest::mouseClick(kalendo()->lineEdit(), Qt::LeftButton);
        QVERIFY(HasFocusIn(kalendo()));
        Key(Qt::Key_Down, Qt::AltModifier); // opens the list
        // The arrow keys are meant for the open list, so its appearance is awaited first.
        QTRY_VERIFY(kalendo()->view()->isVisible());
        // The selection starts at item 7, today; two steps down reach item 9, which is Today + 2.
        Key(Qt::Key_Down);
        Key(Qt::Key_Down);
        Key(Qt::Key_Return);
        QTRY_VERIFY(!kalendo()->view()->isVisible());
        QCOMPARE(kalendo()->Text(), DayText(Today + 2));
        QCOMPARE(checkReport(), report(Today + 2));
        QVERIFY(kalendo()->DateValid());
    }

    void separatorKeyCanBeTyped()
    {
        const char separator = kalendo::dateSettings().DateSeparator;
        QVERIFY(separator != ' ');
        QTest::mouseClick(kalendo()->lineEdit(), Qt::LeftButton);
        QVERIFY(HasFocusIn(kalendo()));
        kalendo()->lineEdit()->selectAll();
        Key(Qt::Key_Backspace);
        // Twenty days back lies outside the list's seven, so no item can supply this text.
        const QString typed = DayText(Today - 20, false);
        QVERIFY(typed.contains(QLatin1Char(separator)));
        Type(typed);
        QCOMPARE(kalendo()->Text(), typed); // nothing swallowed
        QCOMPARE(checkReport(), report(Today - 20));
        // The check has replaced the typed text by the full one with the weekday.
        QCOMPARE(kalendo()->Text(), DayText(Today - 20));
    }
};

int main(int argc, char **argv)
{
    return demotest::Main<TstLocales>(argc, argv, false);
}

#include "tst_locales.moc"

// The demo window driven as a user drives it: real clicks and keys on a shown,
// active window, every message box answered and read.
#include "demotest.h"

#include <QLineEdit>
#include <QRadioButton>
#include <kalendo/tkalendo.h>
#include <kld_w2.h>

using namespace demotest;
using namespace Qt::StringLiterals;

namespace {

// Follows the quoted text the user typed: the row with 99 expects "99" in quotes, then this tail.
// The \r\n breaks must match to the byte, because AnswerBoxes records the text as it was passed to
// ShowMessage.
const QString WarningTail
    = QStringLiteral(" is not a valid date!\r\nThis message appears, because\r\n"
                     "\"immediately check for valid date\"\r\nis checked.");

// Builds the expected text of a successful check. Report(36526, "01.01.2000") puts 36526 on the
// second line and 01.01.2000 on the fourth; the day number is whole, without a time part.
QString Report(int day, const QString &plainDate)
{
    return QStringLiteral("Date entered in TDateTime format:\r\n%1\r\n"
                          "displayed in selected ShortDateFormat:\r\n%2")
        .arg(day)
        .arg(plainDate);
}

} // namespace

// Drives Form2 through clicks and keys and compares the message boxes, the focus and the state of
// Kalendo1 with what the user should get. init() builds fresh windows for each data row,
// typeIntoKalendo() enters a text, leave() or pressCheck() triggers the validation and returns the
// boxes, and reactivate() must come before a focus check that follows a box.
class TstDemoWindow : public QObject
{
    Q_OBJECT

    kalendo::DateSettings startupSettings;

    // Read through Form2 on each call, because restart() destroys and recreates the windows; a
    // pointer kept across it would dangle.
    TKalendo *kalendo() const { return Form2->Kalendo1; }

    void click(QWidget *widget)
    {
        // A radio item takes clicks on its indicator and label only: a short
        // label leaves the item's centre empty.
        const QPoint at = qobject_cast<QRadioButton *>(widget) ? QPoint(6, widget->height() / 2)
                                                               : widget->rect().center();
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    }

    // Focus into Kalendo1 by a click, as the user would, then replace its text.
    void typeIntoKalendo(const QString &text)
    {
        // An editable combo box takes the click in its line edit; in the list-only style
        // lineEdit() is null and the control itself is clicked. The steps below use lineEdit(), so
        // the control must be editable when a text is to be typed.
        click(kalendo()->lineEdit() ? static_cast<QWidget *>(kalendo()->lineEdit()) : kalendo());
        QVERIFY(HasFocusIn(kalendo()));
        // Selecting everything first lets one Backspace clear the date together with its weekday
        // suffix. With an empty text nothing is typed afterwards and the field stays empty.
        kalendo()->lineEdit()->selectAll();
        Key(Qt::Key_Backspace);
        Type(text);
        // The control refuses some characters, so this confirms that the whole text arrived before
        // a test relies on it.
        QCOMPARE(kalendo()->Text(), text);
    }

    // The box that the current focus move out of Kalendo1 raised, if any.
    std::vector<Box> leave(const QString &how)
    {
        // The focus move runs inside AnswerBoxes, whose timer answers a box that opens in the
        // middle of it. A word other than the four below is taken as the object name of the
        // control to click.
        return AnswerBoxes([&] {
            if (how == u"Tab")
                Key(Qt::Key_Tab);
            else if (how == u"Shift+Tab")
                Key(Qt::Key_Backtab, Qt::ShiftModifier);
            else if (how == u"close box")
                Form2->close(); // the window manager's close: a QCloseEvent
            else if (how == u"Alt+F4")
                Key(Qt::Key_F4, Qt::AltModifier);
            else
                click(Form2->findChild<QWidget *>(how));
        });
    }

    void pressCheck(std::vector<Box> &boxes)
    {
        // The vector is replaced, not extended, so a test can reuse it for a second press and
        // still expect exactly one box.
        boxes = AnswerBoxes([&] { click(Form2->ButtonCheck); });
    }

    void reactivate()
    {
        // A box shown from a focus-out leaves the window inactive offscreen.
        if (Form2->isVisible())
            QVERIFY(Activate(Form2));
    }

    // Fresh windows for every case, from the program's own start-up code.
    void restart()
    {
        // The old windows go before the new ones are made. The new ones pick up the date settings
        // and the clock at creation, so a test that wants other settings must change them before
        // it calls restart().
        Application->DestroyForms();
        CreateDemoForms(*Application);
        Form2->Show();
        QVERIFY(Activate(Form2));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Taken once, before a test has changed the global settings; init() puts this copy back,
        // and the tests compare with it to recognise the locale's own values.
        startupSettings = kalendo::dateSettings();
        QCOMPARE(Application->Title(),
            TApplication::TitleFromFileName(QCoreApplication::applicationFilePath()));
    }

    // Qt Test calls this before each test function and, for functions with data, before each row,
    // so no row sees what the previous one typed or checked.
    void init()
    {
        // Settings and clock come before restart(), since the new windows take their pattern and
        // default date from them. In the other order the control would start with whatever the
        // last row left behind.
        kalendo::dateSettings() = startupSettings;
        FixClock();
        restart();
    }

    // Also runs after a failed row, so the window does not stay on screen until the next init()
    // replaces it.
    void cleanup()
    {
        if (Form2)
            Form2->Hide();
    }

    void checkDisplayDate_data()
    {
        QTest::addColumn<int>("format"); // item of RadioGroupShortDateFormat, -1: as started
        QTest::addColumn<QString>("typed"); // null: leave the start-up text
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("focusInKalendo");
        QTest::addColumn<QString>("createdUnder"); // null: the locale's pattern

        QTest::newRow("start-up date")
            << -1 << QString() << QString() << false << QString(); // filled in below
        QTest::newRow("empty text")
            << -1 << u""_s << QStringLiteral("No Date entered") << false << QString();
        // A text that is no date gives the short message and puts the focus back into Kalendo1 for
        // correction.
        QTest::newRow("no date") << -1 << QStringLiteral("99") << QStringLiteral("Date not valid!")
                                 << true << QString();
        // Item 3 of the format group is dd.mm.yyyy. Day 36526 is 1 January 2000, counted from 30
        // December 1899 as day 0.
        QTest::newRow("1 January 2000, dd.mm.yyyy")
            << 3 << QStringLiteral("01.01.2000") << Report(36526, QStringLiteral("01.01.2000"))
            << false << QString();
        // The report shows the date as the pattern writes it, not as typed: 1.1.00 is read as 1
        // January 2000 and comes back as 01.01.00.
        QTest::newRow("1 January 2000, dd.mm.yy")
            << 2 << QStringLiteral("1.1.00") << Report(36526, QStringLiteral("01.01.00")) << false
            << QString();
        // A locale pattern whose dates cannot be read back: every rebuild leaves
        // Date at -1 while DateValid stays true, and the report says so plainly.
        QTest::newRow("unreadable locale pattern")
            << -1 << QString() << QString() << false << u"d mmm yyyy"_s; // filled in below
    }
    void checkDisplayDate()
    {
        QFETCH(int, format);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(bool, focusInKalendo);
        QFETCH(QString, createdUnder);
        // init() has already built the windows under the locale's pattern, so the pattern is
        // changed and the windows are built again.
        if (!createdUnder.isNull()) {
            kalendo::dateSettings().ShortDateFormat = createdUnder.toStdString();
            restart();
            QCOMPARE(kalendo()->Text(), DayText(Today));
            QCOMPARE(kalendo()->Date(), -1.0);
            // Day 0 is 30 December 1899, so -1 is the day before. The suffix is left out, which
            // also matches the report, where the date stands without its weekday.
            message = Report(-1, DayText(-1, false)); // 29 December 1899
        }
        // The expected text depends on the pattern in force, so it is worked out here: the
        // function that lists the rows runs before init() has restored the settings.
        if (QByteArray(QTest::currentDataTag()) == "start-up date")
            message = Report(Today, DayText(Today, false));

        // The format is chosen before typing, because a click on an option rebuilds the control
        // and replaces a typed text.
        if (format >= 0)
            click(Form2->RadioGroupShortDateFormat->Button(format));
        // A null text skips the typing and keeps the start-up date, while an empty one still goes
        // through typeIntoKalendo and clears the field.
        if (!typed.isNull())
            typeIntoKalendo(typed);

        std::vector<Box> boxes;
        pressCheck(boxes);
        // The immediate warning is off in a fresh window, so leaving Kalendo1 for the button adds
        // no box of its own.
        QCOMPARE(boxes.size(), std::size_t(1));
        QCOMPARE(boxes[0].caption, Application->Title());
        QCOMPARE(boxes[0].text, message);
        reactivate();
        // The focus settles only after events have been processed, hence the retrying checks. It
        // returns to Kalendo1 after a rejected date and otherwise stays on the button.
        if (focusInKalendo)
            QTRY_VERIFY(HasFocusIn(kalendo()));
        else
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form2->ButtonCheck));
    }

    void leaveWarning_data()
    {
        QTest::addColumn<bool>("warningOn");
        QTest::addColumn<QString>("typed");
        // Tab, Shift+Tab, close box, Alt+F4 or the name of the control clicked
        QTest::addColumn<QString>("how");
        // Holds the quoted text that opens the warning; WarningTail supplies the rest.
        QTest::addColumn<QString>("firstLine"); // null: no warning

        QTest::newRow("on, no date, Tab") << true << u"99"_s << u"Tab"_s << u"\"99\""_s;
        QTest::newRow("on, no date, Shift+Tab") << true << u"99"_s << u"Shift+Tab"_s << u"\"99\""_s;
        QTest::newRow("on, empty, Tab") << true << u""_s << u"Tab"_s << u"\"\""_s;
        QTest::newRow("on, empty, click on a check box")
            << true << u""_s << u"CheckBoxDisplayWeekday"_s << u"\"\""_s;
        QTest::newRow("on, no date, click on Check")
            << true << u"99"_s << u"ButtonCheck"_s << u"\"99\""_s;
        QTest::newRow("on, no date, click on a check box")
            << true << u"12/"_s << u"CheckBoxOnExit"_s << u"\"12/\""_s;
        // The three ways of closing the window expect no warning, although the option is on and
        // the text is no date.
        QTest::newRow("on, no date, click on Exit")
            << true << u"99"_s << u"ButtonExit"_s << QString();
        QTest::newRow("on, no date, close box") << true << u"99"_s << u"close box"_s << QString();
        QTest::newRow("on, no date, Alt+F4") << true << u"99"_s << u"Alt+F4"_s << QString();
        // The null text stands for a valid date, which leaveWarning() fills in under the current
        // pattern.
        QTest::newRow("on, a date, Tab") << true << QString() << u"Tab"_s << QString();
        QTest::newRow("off, no date, Tab") << false << u"99"_s << u"Tab"_s << QString();
        QTest::newRow("off, no date, click on a check box")
            << false << u"99"_s << u"CheckBoxStyle"_s << QString();
    }
    void leaveWarning()
    {
        QFETCH(bool, warningOn);
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(QString, firstLine);

        // The check box starts unchecked, so one click turns the warning on. It comes before the
        // typing, which has to end with the focus in Kalendo1.
        if (warningOn)
            click(Form2->CheckBoxOnExit);
        QCOMPARE(Form2->CheckBoxOnExit->Checked(), warningOn);
        // Tomorrow, 6 March 2024, is valid and differs from the default date on show, so the
        // typing really changes the text.
        if (typed.isNull())
            typed = DayText(Today + 1, false);
        typeIntoKalendo(typed);

        const bool toExit = how == u"ButtonExit" || how == u"close box" || how == u"Alt+F4";
        // The expected neighbours in tab order: CheckBoxStyle before Kalendo1 and ButtonCheck
        // after it. For the close box and Alt+F4 the lookup finds no control and next is null.
        QWidget *next = how == u"Tab" ? static_cast<QWidget *>(Form2->ButtonCheck)
            : how == u"Shift+Tab"     ? static_cast<QWidget *>(Form2->CheckBoxStyle)
                                      : Form2->findChild<QWidget *>(how);
        // Only a way of closing the window may lack a target; in another row a null here means a
        // misspelt control name.
        QVERIFY(next || toExit);
        const std::vector<Box> boxes = leave(how);

        if (firstLine.isNull()) {
            QVERIFY(boxes.empty());
            if (toExit) {
                QVERIFY(!Form2->isVisible()); // closed: the warning never blocks "Exit"
                return;
            }
            // The closing ways have returned above, so next is not null here.
            QTRY_VERIFY(HasFocusIn(next));
            return;
        }
        // At least one box is required, and the first is the one compared.
        QVERIFY(!boxes.empty());
        QCOMPARE(boxes[0].caption, Application->Title());
        QCOMPARE(boxes[0].text, firstLine + WarningTail);
        reactivate();
        QTRY_VERIFY(HasFocusIn(kalendo()));
        if (how == u"Tab" || how == u"Shift+Tab") {
            // Whether a click still acts after the warning is the platform's
            // business; a key move is simply abandoned.
            QVERIFY(!kalendo()->DateValid());
            QCOMPARE(kalendo()->Text(), typed); // a failed validation leaves the text as typed
        }
    }

    // The list-only style shows and validates the default date; back to
    // typing keeps that text without a rebuild.
    void styleSwitch()
    {
        typeIntoKalendo(u"99"_s);
        // With the warning off the bad text is left without a box, yet the validation still runs
        // and clears DateValid.
        QVERIFY(leave(u"Tab"_s).empty());
        QVERIFY(!kalendo()->DateValid());

        click(Form2->CheckBoxStyle);
        QVERIFY(Form2->CheckBoxStyle->Checked());
        QCOMPARE(kalendo()->Style(), csDropDownList);
        QVERIFY(!kalendo()->isEditable());
        QCOMPARE(kalendo()->Text(), DayText(Today));
        // The list holds 15 days, seven on either side of the default: index 0 is day 45349, index
        // 7 is 45356, today.
        QCOMPARE(kalendo()->ItemIndex(), 7);
        QVERIFY(kalendo()->DateValid());
        QCOMPARE(kalendo()->Date(), double(Today));
        std::vector<Box> boxes;
        pressCheck(boxes);
        QCOMPARE(boxes.size(), std::size_t(1));
        QCOMPARE(boxes[0].text, Report(Today, DayText(Today, false)));
        reactivate();

        // Copied before the switch back, so that the comparison below shows the list was kept
        // entry by entry.
        const QStringList items = [&] {
            QStringList l;
            for (int i = 0; i < kalendo()->ItemsCount(); ++i)
                l << kalendo()->ItemsGet(i);
            return l;
        }();
        click(Form2->CheckBoxStyle);
        QVERIFY(!Form2->CheckBoxStyle->Checked());
        QCOMPARE(kalendo()->Style(), csDropDown);
        QVERIFY(kalendo()->isEditable());
        QCOMPARE(kalendo()->Text(), DayText(Today));
        // The text stays, but back in the typing style no list entry counts as selected.
        QCOMPARE(kalendo()->ItemIndex(), -1);
        QCOMPARE(kalendo()->ItemsCount(), items.size());
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(kalendo()->ItemsGet(i), items[i]);
        // Typing works again.
        typeIntoKalendo(DayText(Today - 1, false));
        QVERIFY(leave(u"Tab"_s).empty());
        QCOMPARE(kalendo()->Date(), double(Today - 1));
    }

    void optionGroups_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("day");

        // A scope of n lists n days before and after the default date, so 14 gives 2 * 14 + 1 = 29
        // entries with the default at index 14. In the same way 2 gives 5 entries and 0 gives the
        // default day alone.
        QTest::newRow("_DayScope 14") << u"RadioGroupDayScope"_s << 0 << 29 << 14 << Today;
        QTest::newRow("_DayScope 2") << u"RadioGroupDayScope"_s << 2 << 5 << 2 << Today;
        QTest::newRow("_DayScope 0") << u"RadioGroupDayScope"_s << 3 << 1 << 0 << Today;
        // The other two groups leave the scope at 7, so the default stays at index 7 of 15 and
        // only the dates or their pattern change.
        QTest::newRow("tomorrow") << u"RadioGroupDefaultRelativeNow"_s << 1 << 15 << 7 << Today + 1;
        QTest::newRow("yesterday")
            << u"RadioGroupDefaultRelativeNow"_s << 2 << 15 << 7 << Today - 1;
        // 45356 - 28 = 45328, which is 6 February 2024.
        QTest::newRow("4 weeks ago")
            << u"RadioGroupDefaultRelativeNow"_s << 3 << 15 << 7 << Today - 28;
        QTest::newRow("dd.mm.yyyy") << u"RadioGroupShortDateFormat"_s << 3 << 15 << 7 << Today;
    }
    void optionGroups()
    {
        QFETCH(QString, group);
        QFETCH(int, item);
        QFETCH(int, count);
        QFETCH(int, selected);
        QFETCH(int, day);

        // A typed text is replaced, and DateValid stays as the last leave left it.
        typeIntoKalendo(u"99"_s);
        // Leaves DateValid false on purpose: the checks below show that choosing an option does
        // not set it back.
        QVERIFY(leave(u"Tab"_s).empty());
        QVERIFY(!kalendo()->DateValid());

        auto *radioGroup = Form2->findChild<TRadioGroup *>(group);
        QVERIFY(radioGroup);
        click(radioGroup->Button(item));
        QCOMPARE(radioGroup->ItemIndex(), item);

        QCOMPARE(kalendo()->ItemsCount(), count);
        QCOMPARE(kalendo()->ItemIndex(), selected);
        // The default day sits at index selected, so entry i is that many days earlier plus i. For
        // tomorrow, entry 0 is 45357 - 7 = 45350 and entry 7 is 45357.
        for (int i = 0; i < count; ++i)
            QCOMPARE(kalendo()->ItemsGet(i), DayText(day - selected + i));
        QCOMPARE(kalendo()->Text(), DayText(day));
        QCOMPARE(kalendo()->Date(), double(day));
        // Date already holds the new default, but DateValid changes on leaving the control, not on
        // a rebuild. The button therefore rejects a date that looks right on screen.
        QVERIFY(!kalendo()->DateValid());
        std::vector<Box> boxes;
        pressCheck(boxes);
        QCOMPARE(boxes.size(), std::size_t(1));
        QCOMPARE(boxes[0].text, u"Date not valid!"_s);

        // Leaving the control once more validates the default date it shows.
        reactivate();
        // The rejected check has moved the focus back into Kalendo1, which makes the Tab below a
        // real leave.
        QTRY_VERIFY(HasFocusIn(kalendo()));
        QVERIFY(leave(u"Tab"_s).empty());
        QVERIFY(kalendo()->DateValid());
        pressCheck(boxes);
        QCOMPARE(boxes.size(), std::size_t(1));
        QCOMPARE(boxes[0].text, Report(day, DayText(day, false)));
    }

    void displayWeekday()
    {
        // The box starts checked, so the first click removes the weekday from the list and the
        // text, and the second brings it back.
        click(Form2->CheckBoxDisplayWeekday);
        QVERIFY(!Form2->CheckBoxDisplayWeekday->Checked());
        QVERIFY(!kalendo()->DisplayWeekday());
        QCOMPARE(kalendo()->ItemsCount(), 15);
        // Entry 0 is a week before today and entry 14 a week after it.
        for (int i = 0; i < 15; ++i)
            QCOMPARE(kalendo()->ItemsGet(i), DayText(Today - 7 + i, false));
        QCOMPARE(kalendo()->Text(), DayText(Today, false));

        click(Form2->CheckBoxDisplayWeekday);
        QVERIFY(kalendo()->DisplayWeekday());
        for (int i = 0; i < 15; ++i)
            QCOMPARE(kalendo()->ItemsGet(i), DayText(Today - 7 + i, true));
        QCOMPARE(kalendo()->Text(), DayText(Today, true));
    }

    void formats_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("todayText");

        QTest::newRow("mm-dd-yyyy") << 1 << u"mm-dd-yyyy"_s << '-' << u"03-05-2024"_s;
        QTest::newRow("dd.mm.yy") << 2 << u"dd.mm.yy"_s << '.' << u"05.03.24"_s;
        QTest::newRow("dd.mm.yyyy") << 3 << u"dd.mm.yyyy"_s << '.' << u"05.03.2024"_s;
    }
    void formats()
    {
        QFETCH(int, item);
        QFETCH(QString, pattern);
        QFETCH(char, separator);
        QFETCH(QString, todayText);

        // The caption of the item is the pattern itself, so it can be compared directly with the
        // setting after the click.
        QCOMPARE(Form2->RadioGroupShortDateFormat->ItemsGet(item), pattern);
        click(Form2->RadioGroupShortDateFormat->Button(item));
        QCOMPARE(QString::fromStdString(kalendo::dateSettings().ShortDateFormat), pattern);
        // Choosing a format also switches the separator; a pattern with the old separator would
        // not accept typed dates of the new form.
        QCOMPARE(kalendo::dateSettings().DateSeparator, separator);
        QCOMPARE(kalendo()->ItemsGet(7), DayText(Today));
        // The fixed text proves the pattern independently of DayText, and the bracket after it
        // shows that the weekday suffix is still there.
        QVERIFY(kalendo()->Text().startsWith(todayText + u" ("_s));

        // The first item restores exactly the settings of creation.
        click(Form2->RadioGroupShortDateFormat->Button(0));
        QCOMPARE(kalendo::dateSettings().ShortDateFormat, startupSettings.ShortDateFormat);
        QCOMPARE(kalendo::dateSettings().DateSeparator, startupSettings.DateSeparator);
        QCOMPARE(kalendo()->Text(), DayText(Today));
    }

    // After "mm-dd-yyyy" the control takes '-' and refuses '.'.
    void formatSwitchTyping()
    {
        click(Form2->RadioGroupShortDateFormat->Button(1));
        typeIntoKalendo(u"03-06-2024"_s);
        // Type sends single keys, so a refused character simply leaves no trace: the text must
        // still be the ten characters typed before.
        Type(u"."_s);
        Type(u"x"_s);
        QCOMPARE(kalendo()->Text(), u"03-06-2024"_s);
        QVERIFY(leave(u"Tab"_s).empty());
        QVERIFY(kalendo()->DateValid());
        // The month comes first in this pattern: 03-06-2024 is 6 March, day 45357, not 3 June.
        QCOMPARE(kalendo()->Date(), double(Today + 1));
        // Leaving completes the text with the weekday. Cutting the plain date off the full text
        // yields just the suffix, whatever the weekday names are in the current locale.
        QCOMPARE(kalendo()->Text(),
            u"03-06-2024"_s + DayText(Today + 1).mid(DayText(Today + 1, false).size()));

        click(Form2->RadioGroupShortDateFormat->Button(3));
        typeIntoKalendo(u"06.03.2024"_s);
        QVERIFY(leave(u"Tab"_s).empty());
        QCOMPARE(kalendo()->Date(), double(Today + 1));
        // '-' is no longer the separator: it is refused.
        typeIntoKalendo(u"06.03"_s);
        Type(u"-"_s);
        QCOMPARE(kalendo()->Text(), u"06.03"_s);
    }

    // The system's notice of changed settings replaces the two settings; the
    // window keeps its selection, its captured entry 0 and the control's texts.
    void settingsChangeReload()
    {
        // Created under other settings than the locale's, so that entry 0 and
        // the reload can be told apart.
        kalendo::dateSettings().ShortDateFormat = "yyyy/mm/dd";
        kalendo::dateSettings().DateSeparator = '/';
        restart();
        // Entry 0 captures the pattern in force when the window was created and marks it in its
        // caption.
        QCOMPARE(Form2->RadioGroupShortDateFormat->ItemsGet(0), u"yyyy/mm/dd (current setting)"_s);
        QCOMPARE(kalendo()->Text(), DayText(Today));

        click(Form2->RadioGroupShortDateFormat->Button(3));
        const QString shown = kalendo()->Text();
        QCOMPARE(shown, u"05.03.2024"_s + DayText(Today).mid(DayText(Today, false).size()));

        // The system's notice, as Qt delivers it to the application.
        QEvent notice(QEvent::LocaleChange);
        // sendEvent returns after the event has been handled, so the results can be checked at
        // once without waiting.
        QCoreApplication::sendEvent(Application, &notice);
        QCOMPARE(kalendo::dateSettings().ShortDateFormat, startupSettings.ShortDateFormat);
        QCOMPARE(kalendo::dateSettings().DateSeparator, startupSettings.DateSeparator);
        // The global settings are back at the locale's values, yet the selection and the dates on
        // show still follow item 3 until an option is clicked.
        QCOMPARE(Form2->RadioGroupShortDateFormat->ItemIndex(), 3);
        QCOMPARE(kalendo()->Text(), shown);
        QCOMPARE(kalendo()->ItemsGet(7), shown);

        // Entry 0 applies its captured pattern, not the locale's reloaded one; the two differ
        // because of the restart above.
        click(Form2->RadioGroupShortDateFormat->Button(0));
        QCOMPARE(kalendo::dateSettings().ShortDateFormat, std::string("yyyy/mm/dd"));
        QCOMPARE(kalendo()->Text(), DayText(Today));
        QVERIFY(kalendo()->Text().startsWith(u"2024/03/05"_s));
    }

    // The hidden placeholder is skipped both ways.
    void tabFromKalendo()
    {
        click(kalendo()->lineEdit());
        QVERIFY(HasFocusIn(kalendo()));
        // The start-up date is untouched and the warning is off, so the move raises no box.
        QVERIFY(leave(u"Tab"_s).empty());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form2->ButtonCheck));

        click(kalendo()->lineEdit());
        QVERIFY(HasFocusIn(kalendo()));
        QVERIFY(leave(u"Shift+Tab"_s).empty());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form2->CheckBoxStyle));
    }

    void exitClosesTheWindow()
    {
        // The window is hidden while the application and the control live on, so later tests can
        // continue in the same process.
        click(Form2->ButtonExit);
        QVERIFY(!Form2->isVisible());
        QVERIFY(!Application->Terminated()); // not the main window
        QVERIFY(kalendo()); // hidden, not destroyed
    }
};

// No test here ends the application, so one process serves them all and restart() gives the fresh
// windows; hence false for isolated.
int main(int argc, char **argv)
{
    return demotest::Main<TstDemoWindow>(argc, argv, false);
}

#include "tst_demowindow.moc"

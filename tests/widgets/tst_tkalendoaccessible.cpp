// What a screen reader learns about TKalendo through QAccessible: name, value,
// the date in words, the announcement when validation rewrites the text, and
// the list with its days.
#include "tkalendoaccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>
#include <kalendo/datetext.h>
#include <kalendo/tkalendo.h>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr kalendo::TDateTime day5March2024 = 45356;

// What is kept of one accessibility event. The event object itself is not stored, so an entry
// stays readable after the event is gone.
struct RecordedEvent
{
    QAccessible::Event type;
    // Compared by address only and not dereferenced by the helpers below, so an entry may outlive
    // its object.
    QObject *object;
    // Filled for ValueChanged alone; entries of other types leave it empty.
    QString value;
};
// Lives outside the test class because the sink is a plain function without access to the fixture.
// Entries stand in order of arrival and pile up until a test or the fixture clears them, so clear
// the list before the step whose events matter.
std::vector<RecordedEvent> recorded;

// Installed as the event sink in initTestCase, it takes the place of a screen reader: it appends
// each event it is handed to the list that valueChangesOf and hasEvent search.
void recordEvent(QAccessibleEvent *event)
{
    QString value;
    // The type has to be checked before the cast, since only a value change event carries a value;
    // casting another kind would read memory that is not there.
    if (event->type() == QAccessible::ValueChanged)
        value = static_cast<QAccessibleValueChangeEvent *>(event)->value().toString();
    recorded.push_back({ event->type(), event->object(), value });
}

// Gives the announced values of one object, oldest first, so back() is the last text a reader
// heard. The result may be empty, and back() on an empty vector is undefined, so callers test for
// that first.
std::vector<QString> valueChangesOf(QObject *object)
{
    std::vector<QString> values;
    for (const RecordedEvent &e : recorded)
        if (e.object == object && e.type == QAccessible::ValueChanged)
            values.push_back(e.value);
    return values;
}

// Tells whether such an event came at all since the last clear, not how often or in what order.
bool hasEvent(QObject *object, QAccessible::Event type)
{
    for (const RecordedEvent &e : recorded)
        if (e.object == object && e.type == type)
            return true;
    return false;
}

// The list as the interface shows it: the item names, and which items are
// selected and which one has the focus.
struct ListSeen
{
    QStringList names;
    QList<int> selected;
    QList<int> focused;
};

// Walks the tree as a reader would, from the control to its first child and on to the items, and
// takes a fresh snapshot on each call. A null control or a missing list gives an empty result,
// which then fails the caller's comparison instead of crashing.
ListSeen listSeen(QAccessibleInterface *combo)
{
    ListSeen seen;
    QAccessibleInterface *list = combo ? combo->child(0) : nullptr;
    if (!list)
        return seen;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface *item = list->child(i);
        // A missing item leaves a gap: names gets shorter while selected and focused still count
        // child positions. Tests that use a selected index in names therefore also compare names
        // with Items().
        if (!item)
            continue;
        seen.names.append(item->text(QAccessible::Name));
        if (item->state().selected)
            seen.selected.append(i);
        if (item->state().focused)
            seen.focused.append(i);
    }
    return seen;
}

} // namespace

// Qt Test calls initTestCase once, then init and cleanup around each test function and each row of
// its _data function. A test therefore starts with a new control whose list is centred on 5 March
// 2024, while the date settings, the clock and the sink are shared by the whole run. A test that
// changes the settings has to put them back itself.
class tst_TKalendoAccessible : public QObject
{
    Q_OBJECT

    // A window with the control, a label for it and a second field to leave to.
    std::unique_ptr<QWidget> window;
    // These three belong to the window as child widgets and are replaced by each init. The
    // pointers dangle after cleanup until the next init sets them.
    TKalendo *kalendo = nullptr;
    QLabel *label = nullptr;
    QLineEdit *other = nullptr;

    // Asks Qt anew on each call, so a check sees what a reader asking at that moment would get. Qt
    // owns the interface; it must not be deleted here or used after the control is gone.
    QAccessibleInterface *iface() const { return QAccessible::queryAccessibleInterface(kalendo); }

private Q_SLOTS:
    // Fixes all that the expected texts depend on, so the results do not vary with the locale of
    // the machine or the day of the run.
    void initTestCase()
    {
        kalendo::DateSettings &s = kalendo::dateSettings();
        s.ShortDateFormat = "dd.mm.yyyy";
        s.DateSeparator = '.';
        s.ShortDayNames = { { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" } };
        s.LongDayNames
            = { { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" } };
        s.LongMonthNames = { { "January", "February", "March", "April", "May", "June", "July",
            "August", "September", "October", "November", "December" } };
        s.LocaleName.clear(); // settings of no locale: their own names
        // Noon rather than midnight: the tests expect Date() to equal the whole day, so the time
        // of day must not leak into the date.
        kalendo::SetClock([] { return day5March2024 + 0.5; });
        TKalendoAccessible::setEventSink(&recordEvent);
    }

    // The label gets neither text nor buddy here, so the name falls back to the object name unless
    // a test says otherwise.
    void init()
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        label = new QLabel(window.get());
        kalendo = new TKalendo(window.get());
        kalendo->setObjectName(u"Kalendo1"_s);
        other = new QLineEdit(window.get());
        other->setObjectName(u"other"_s);
        layout->addWidget(label);
        layout->addWidget(kalendo);
        layout->addWidget(other);
        // Fills the list around the fixed today and selects it: 15 rows with 5 March at index 7.
        // The tests count on this starting state.
        kalendo->RebuildDateList();
        // Comes last, so that events raised while the fixture is built are not taken for a test's
        // own.
        recorded.clear();
    }

    // The window goes first, so that events sent during its destruction are cleared as well and no
    // old address can match an object of the next test.
    void cleanup()
    {
        window.reset();
        recorded.clear();
    }

    void nameFollowsAccessibleNameLabelThenObjectName_data()
    {
        QTest::addColumn<QString>("accessibleName");
        QTest::addColumn<QString>("labelText");
        QTest::addColumn<QString>("expected");
        // Gives a label text as well, to show that it loses against the accessible name. The
        // expected "From:" of the next row shows that the shortcut mark is left out of the spoken
        // name.
        QTest::newRow("accessible name wins") << u"Start date"_s << u"&From:"_s << u"Start date"_s;
        QTest::newRow("buddy label") << QString() << u"&From:"_s << u"From:"_s;
        QTest::newRow("object name last") << QString() << QString() << u"Kalendo1"_s;
    }
    // The label becomes the buddy only where the row has a text for it, so the last row leaves the
    // object name as the sole source.
    void nameFollowsAccessibleNameLabelThenObjectName()
    {
        QFETCH(QString, accessibleName);
        QFETCH(QString, labelText);
        QFETCH(QString, expected);
        kalendo->setAccessibleName(accessibleName);
        if (!labelText.isEmpty()) {
            label->setText(labelText);
            label->setBuddy(kalendo);
        }
        QVERIFY(iface());
        QCOMPARE(iface()->role(), QAccessible::ComboBox);
        QCOMPARE(iface()->text(QAccessible::Name), expected);
    }

    void valueIsTheText_data()
    {
        QTest::addColumn<TComboBoxStyle>("style");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("typed, editable") << csDropDown << u"5.3."_s << u"5.3."_s;
        // The text column is not used in this row; the value comes from the day that the rebuild
        // selects.
        QTest::newRow("list only shows the selected item")
            << csDropDownList << QString() << u"05.03.2024 (Tue)"_s;
    }
    void valueIsTheText()
    {
        QFETCH(TComboBoxStyle, style);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        kalendo->SetStyle(style);
        if (style == csDropDownList)
            kalendo->RebuildDateList(); // a style switch leaves nothing selected
        else
            kalendo->SetText(text);
        // No validation has run, so the half-typed "5.3." has to come back exactly as typed.
        QCOMPARE(iface()->text(QAccessible::Value), expected);
        QCOMPARE(iface()->state().editable, style == csDropDown);
        QVERIFY(iface()->state().expandable);
        QVERIFY(iface()->state().collapsed);
    }

    // Rows with validate set make the control parse the text. The others leave it on the day init
    // gave it, which is how "5.3." can still be described as 5 March 2024.
    void descriptionIsTheDateInWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("validate");
        QTest::addColumn<QString>("expected");
        const QString invalid = u"The text is not a valid date"_s;
        QTest::newRow("shown with suffix")
            << u"05.03.2024 (Tue)"_s << false << u"Tuesday, 5 March 2024"_s;
        QTest::newRow("typed short, validated")
            << u"5.3.2024"_s << true << u"Tuesday, 5 March 2024"_s;
        QTest::newRow("leap day") << u"29.02.2000"_s << true << u"Tuesday, 29 February 2000"_s;
        QTest::newRow("last day") << u"31.12.9999"_s << true << u"Friday, 31 December 9999"_s;
        QTest::newRow("no such day, validated") << u"31.02.2024"_s << true << invalid;
        QTest::newRow("empty, validated") << QString() << true << invalid;
        // DateValid is still true: the day held, never "not valid".
        QTest::newRow("half typed, the day held")
            << u"5.3."_s << false << u"Tuesday, 5 March 2024"_s;
    }
    void descriptionIsTheDateInWords()
    {
        QFETCH(QString, text);
        QFETCH(bool, validate);
        QFETCH(QString, expected);
        kalendo->SetText(text);
        if (validate)
            kalendo->ValidateDateText();
        QCOMPARE(iface()->text(QAccessible::Description), expected);
    }

    // Pins down that DateValid, not the text, decides between date and error: SetText leaves the
    // flag alone and ValidateDateText renews it. A valid text typed after a failed validation is
    // thus still described as invalid until the second validation.
    void descriptionStaysInvalidUntilTheNextValidation()
    {
        kalendo->SetText(u"31.02.2024"_s);
        kalendo->ValidateDateText();
        QVERIFY(!kalendo->DateValid());
        kalendo->SetText(u"05.03.2024 (Tue)"_s); // a valid text, not yet validated
        QCOMPARE(iface()->text(QAccessible::Description), u"The text is not a valid date"_s);
        kalendo->ValidateDateText();
        QCOMPARE(iface()->text(QAccessible::Description), u"Tuesday, 5 March 2024"_s);
    }

    void descriptionUsesTheNamesOfHandWrittenSettings()
    {
        kalendo::DateSettings &s = kalendo::dateSettings();
        const kalendo::DateSettings saved = s;
        // The name tables are indexed from 1, with Sunday and January first, so index 3 is Tuesday
        // in one and March in the other.
        s.LongDayNames[3] = "Dienstag";
        s.LongMonthNames[3] = "M\u00e4rz";
        kalendo->SetText(u"05.03.2024"_s);
        const QString description = iface()->text(QAccessible::Description);
        // Restored before the comparison, because a failing QCOMPARE returns from the function at
        // once and would leave the German names to the tests that follow.
        s = saved;
        QCOMPARE(description, u"Dienstag, 5 M\u00e4rz 2024"_s);
    }

    // Settings loaded from a locale: its long date format, as QLocale writes it.
    void descriptionInTheLocalesLongFormat_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("de_DE") << QLocale(u"de_DE"_s) << u"Dienstag, 5. M\u00e4rz 2024"_s;
        QTest::newRow("en_US") << QLocale(u"en_US"_s) << u"Tuesday, March 5, 2024"_s;
        QTest::newRow("ja_JP") << QLocale(u"ja_JP"_s)
                               << u"2024\u5e743\u67085\u65e5\u706b\u66dc\u65e5"_s;
        QTest::newRow("fr_FR") << QLocale(u"fr_FR"_s) << u"mardi 5 mars 2024"_s;
        QTest::newRow("es_ES") << QLocale(u"es_ES"_s) << u"martes, 5 de marzo de 2024"_s;
        QTest::newRow("en_DE, no glibc locale")
            << QLocale(QLocale::English, QLocale::Germany) << u"Tuesday, 5 March 2024"_s;
    }
    // Checks two paths in one locale: the day selected by a rebuild, and a day that was written in
    // the locale's short form and read back by validation.
    void descriptionInTheLocalesLongFormat()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        const kalendo::DateSettings saved = kalendo::dateSettings();
        kalendo::LoadDateSettings(locale);
        // The rows still hold texts made with the old settings; the rebuild writes them anew and
        // selects today again.
        kalendo->RebuildDateList();
        const QString listed = iface()->text(QAccessible::Description);
        // Takes 4 March, the day before, so the second description cannot pass by merely repeating
        // the first.
        kalendo->SetText(QString::fromStdString(kalendo->FormatDateText(day5March2024 - 1)));
        kalendo->ValidateDateText();
        const QString validated = iface()->text(QAccessible::Description);
        // Both descriptions have been read by now, so the shared settings can go back before any
        // comparison is able to end the function.
        kalendo::dateSettings() = saved;
        QCOMPARE(listed, expected);
        QCOMPARE(validated, QLocale(locale).toString(QDate(2024, 3, 4), QLocale::LongFormat));
    }

    void validationAnnouncesTheRewrittenText()
    {
        QVERIFY(iface()); // the screen reader has looked at the control
        kalendo->SetText(u"1.1.2024"_s);
        kalendo->ValidateDateText();
        QVERIFY(!valueChangesOf(kalendo).empty());
        // Only the last value counts, since SetText may announce the unformatted text before
        // validation writes "01.01.2024 (Mon)".
        QCOMPARE(valueChangesOf(kalendo).back(), u"01.01.2024 (Mon)"_s);
        QVERIFY(hasEvent(kalendo, QAccessible::DescriptionChanged));

        // Without this the DescriptionChanged of the first half would satisfy the check on the
        // second.
        recorded.clear();
        kalendo->SetText(u"xx"_s);
        kalendo->ValidateDateText(); // DateValid turns false
        QVERIFY(hasEvent(kalendo, QAccessible::DescriptionChanged));
    }

    // Leaving rewrites "5.3.2024" as "05.03.2024 (Tue)" while Date stays the
    // same day, so no date signal runs: the announcement must still come.
    void leavingAnnouncesARewriteThatKeepsTheDate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("announced");
        QTest::newRow("rewritten") << u"5.3.2024"_s << true;
        QTest::newRow("already in form") << u"05.03.2024 (Tue)"_s << false;
    }
    void leavingAnnouncesARewriteThatKeepsTheDate()
    {
        QFETCH(QString, typed);
        QFETCH(bool, announced);
        QVERIFY(iface());
        window->show();
        // Keyboard focus needs an active window; without it the Tab below would not move the focus
        // as a user's key does.
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        kalendo->setFocus(Qt::OtherFocusReason);
        // An editable combo box may hand the focus to its inner field, so either the control or
        // one of its descendants counts as focused.
        QTRY_COMPARE(QApplication::focusWidget() == kalendo
                || kalendo->isAncestorOf(QApplication::focusWidget()),
            true);
        // The case rests on this: the typed text names the day already held, so leaving changes
        // the text and not the date.
        QCOMPARE(kalendo->Date(), day5March2024);

        kalendo->SetText(typed);
        // Cleared after SetText, so that only what leaving the field announces is left to look at.
        recorded.clear();
        // The second field was created right after the control and so comes next in the tab order.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), other);
        QCOMPARE(kalendo->Text(), u"05.03.2024 (Tue)"_s);
        QCOMPARE(kalendo->Date(), day5March2024);
        if (announced) {
            QTRY_VERIFY(!valueChangesOf(kalendo).empty());
            QCOMPARE(valueChangesOf(kalendo).back(), u"05.03.2024 (Tue)"_s);
        } else {
            // An announcement may arrive through the event loop. Letting it run first keeps the
            // check for silence from passing merely because it came too early.
            QTest::qWait(0);
            QCoreApplication::processEvents();
            QVERIFY(valueChangesOf(kalendo).empty());
        }
    }

    // ~QWidget sends a focused control a last focus-out after its TKalendo
    // part is gone; the interface must not read the control then.
    void destroyingAFocusedControlWithItsInterface()
    {
        QVERIFY(iface());
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        kalendo->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(kalendo->hasFocus());
        // Deleting a child takes it out of its parent, so cleanup does not delete it a second time
        // with the window.
        delete kalendo;
        kalendo = nullptr;
        QCoreApplication::processEvents();
    }

    // As Qt's own combo box: the list first, with one item per day and today
    // selected, then the edit field where there is one.
    void childrenAreTheDayListThenTheField_data()
    {
        QTest::addColumn<TComboBoxStyle>("style");
        QTest::newRow("csDropDown") << csDropDown;
        QTest::newRow("csDropDownList") << csDropDownList;
    }
    // Checks the links in both directions, from parent to child by index and back by parent() and
    // indexOfChild(), because a reader moves both ways.
    void childrenAreTheDayListThenTheField()
    {
        QFETCH(TComboBoxStyle, style);
        kalendo->SetStyle(style);
        kalendo->RebuildDateList();
        const bool editable = style == csDropDown;
        QCOMPARE(iface()->childCount(), editable ? 2 : 1);

        QAccessibleInterface *list = iface()->child(0);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->object(), kalendo->view());
        QCOMPARE(iface()->indexOfChild(list), 0);
        QCOMPARE(list->parent(), iface()); // a reader walks back up from an item
        QCOMPARE(list->child(0)->role(), QAccessible::ListItem);
        QCOMPARE(list->child(0)->parent(), list);
        const ListSeen seen = listSeen(iface());
        QCOMPARE(seen.names, kalendo->Items());
        // Seven days before today, today and seven days after: 7 + 1 + 7 = 15. The first is 27
        // February because 2024 has a 29 February, and today stands at index 7.
        QCOMPARE(seen.names.size(), 15);
        QCOMPARE(seen.names.first(), u"27.02.2024 (Tue)"_s);
        QCOMPARE(seen.names.at(7), u"05.03.2024 (Tue)"_s);
        QCOMPARE(seen.selected, QList<int> { 7 });

        // In the list-only style there is no second child, so null is the right answer there and
        // the next line compares just whether a field is present.
        QAccessibleInterface *field = iface()->child(1);
        QCOMPARE(field != nullptr, editable);
        if (editable) {
            QCOMPARE(field->object(), kalendo->lineEdit());
            QCOMPARE(iface()->indexOfChild(field), 1);
            // The window has not been shown in this test, so the field is named as the focus child
            // without holding the real keyboard focus.
            QCOMPARE(iface()->focusChild(), field);
        } else {
            QVERIFY(!iface()->focusChild());
        }
        // One past the last possible child: an index out of range has to give null.
        QVERIFY(!iface()->child(2));
    }

    // The rebuild replaces every row; items read before it must not linger
    // with the old rows (or none) behind them.
    void itemsFollowTheRebuild_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<int>("relative");
        QTest::addColumn<bool>("weekday");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("selectedName");
        QTest::newRow("same count, other texts") << 7 << 0 << false << 15 << 7 << u"05.03.2024"_s;
        QTest::newRow("longer list") << 14 << 0 << true << 29 << 14 << u"05.03.2024 (Tue)"_s;
        QTest::newRow("shorter list, other day")
            << 2 << 1 << true << 5 << 2 << u"06.03.2024 (Wed)"_s;
        QTest::newRow("one day") << 0 << -28 << true << 1 << 0 << u"06.02.2024 (Tue)"_s;
    }
    void itemsFollowTheRebuild()
    {
        QFETCH(int, scope);
        QFETCH(int, relative);
        QFETCH(bool, weekday);
        QFETCH(int, count);
        QFETCH(int, selected);
        QFETCH(QString, selectedName);
        // Reading all items makes their interfaces exist, so the rows that follow test the
        // replacement of old items and not just their first creation.
        QCOMPARE(listSeen(iface()).names.size(), 15); // the items exist before the rebuild

        kalendo->SetDisplayWeekday(weekday);
        kalendo->SetDefaultRelativeToday(relative);
        // No RebuildDateList call follows, so the new settings have to show in the list by the
        // next read.
        kalendo->SetDayScope(scope);
        const ListSeen seen = listSeen(iface());
        QCOMPARE(seen.names, kalendo->Items());
        QCOMPARE(seen.names.size(), count);
        QCOMPARE(seen.names.at(selected), selectedName);
        QCOMPARE(seen.selected, QList<int> { selected });
    }

    // A reader that keeps the list's interface and reads its items again
    // later, without asking the control first, sees the same.
    void keptListSeesTheRebuildAfterwards()
    {
        QAccessibleInterface *list = iface()->child(0);
        QVERIFY(list);
        QCOMPARE(list->childCount(), 15);
        QCOMPARE(list->child(3)->text(QAccessible::Name), u"01.03.2024 (Fri)"_s);
        kalendo->SetDayScope(2);
        QCoreApplication::processEvents(); // the rebuild is done; its selection follows
        QCOMPARE(list->childCount(), 5);
        QCOMPARE(list->child(3)->text(QAccessible::Name), u"06.03.2024 (Wed)"_s);
        QVERIFY(list->child(2)->state().selected);
        QVERIFY(!list->child(3)->state().selected);
    }

    // The three states are read in a row from one control: today selected, the same 15 items with
    // none selected, and today again after the rebuild.
    void styleSwitchLeavesNoItemSelected()
    {
        QCOMPARE(listSeen(iface()).selected, QList<int> { 7 });
        kalendo->SetStyle(csDropDownList); // keeps the items, selects none
        QCOMPARE(iface()->childCount(), 1);
        QCOMPARE(listSeen(iface()).names.size(), 15);
        QVERIFY(listSeen(iface()).selected.isEmpty());
        kalendo->RebuildDateList();
        QCOMPARE(listSeen(iface()).selected, QList<int> { 7 });
    }

    // The user moves through the open list with the keys: the item under the
    // cursor has the focus and is selected; closing with Escape leaves the
    // chosen day selected, closing with Enter chooses the new one.
    void movingThroughTheOpenList_data()
    {
        QTest::addColumn<TComboBoxStyle>("style");
        QTest::addColumn<Qt::Key>("closeKey");
        QTest::addColumn<int>("selectedAfter");
        QTest::newRow("csDropDown, Escape") << csDropDown << Qt::Key_Escape << 7;
        QTest::newRow("csDropDown, Enter") << csDropDown << Qt::Key_Return << 9;
        QTest::newRow("csDropDownList, Escape") << csDropDownList << Qt::Key_Escape << 7;
        QTest::newRow("csDropDownList, Enter") << csDropDownList << Qt::Key_Return << 9;
    }
    // Keeps apart the row under the cursor in the open list and the chosen row, currentIndex. The
    // two differ while the user moves, and the way of closing decides which one stays selected.
    void movingThroughTheOpenList()
    {
        QFETCH(TComboBoxStyle, style);
        QFETCH(Qt::Key, closeKey);
        QFETCH(int, selectedAfter);
        kalendo->SetStyle(style);
        kalendo->RebuildDateList();
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        kalendo->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(kalendo->hasFocus());

        // Alt+Down opens the list, whereas Down alone would step to the next day with the list
        // still closed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(kalendo->view()->isVisible());
        QVERIFY(iface()->state().expanded);
        // The keys go to whichever widget has the focus, so the view must have it before Down is
        // sent; otherwise they would reach the control.
        QTRY_COMPARE(QApplication::focusWidget(), kalendo->view());
        QCOMPARE(listSeen(iface()).selected, QList<int> { 7 });
        QCOMPARE(listSeen(iface()).focused, QList<int> { 7 });

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // Two steps from 7 lead to 9. One snapshot serves both checks, so they describe the same
        // moment.
        const ListSeen moved = listSeen(iface());
        QCOMPARE(moved.selected, QList<int> { 9 });
        QCOMPARE(moved.focused, QList<int> { 9 });
        QCOMPARE(kalendo->currentIndex(), 7); // nothing chosen yet

        // Fetched while the list is open and used again after it closes, so the state must be
        // right without a new request to the control.
        QAccessibleInterface *list = iface()->child(0);
        QTest::keyClick(QApplication::focusWidget(), closeKey);
        QTRY_VERIFY(!kalendo->view()->isVisible());
        QTRY_VERIFY(kalendo->hasFocus());
        QCOMPARE(kalendo->currentIndex(), selectedAfter);
        // Read through the list kept from before, without asking the control.
        QVERIFY(list->child(selectedAfter)->state().selected);
        // Looks at the other of the two rows involved: 9 after Escape, 7 after Enter. It must have
        // lost its selection.
        QVERIFY(!list->child(selectedAfter == 7 ? 9 : 7)->state().selected);
        QCOMPARE(listSeen(iface()).selected, QList<int> { selectedAfter });
    }

    // Down in the closed editable field chooses the next day at once.
    void downInTheClosedFieldSelectsTheNextDay()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        kalendo->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(kalendo->hasFocus());
        QCOMPARE(listSeen(iface()).selected, QList<int> { 7 });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QVERIFY(!kalendo->view()->isVisible());
        QCOMPARE(kalendo->currentIndex(), 8);
        QAccessibleInterface *list = iface()->child(0);
        QVERIFY(list->child(8)->state().selected);
        QVERIFY(!list->child(7)->state().selected);
    }

    void showMenuActionOpensTheList()
    {
        window->show();
        // Exposed is enough here, since the action is called directly and no key has to find the
        // focus.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QAccessibleActionInterface *actions = iface()->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
        actions->doAction(QAccessibleActionInterface::showMenuAction());
        QTRY_VERIFY(kalendo->view()->isVisible());
        QVERIFY(iface()->state().expanded);
        // The same action works as a switch: called while the list is open, it closes it.
        actions->doAction(QAccessibleActionInterface::showMenuAction());
        QTRY_VERIFY(!kalendo->view()->isVisible());
    }
};

// Supplies main() with the application object that widgets need, then runs the class. The moc
// output is included below it because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_MAIN(tst_TKalendoAccessible)
#include "tst_tkalendoaccessible.moc"

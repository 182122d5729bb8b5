// TKalendo's options beyond its classic behaviour (calendar popup, date range,
// wheel only with the focus) and its Qt-style accessors, driven through a
// shown, active window; and property reads that must never throw.
#include "tst_tkalendo_fixture.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <kalendo/tcombobox.h>
#include <limits>

using namespace tkalendotest;

namespace {

using Factory = std::function<QWidget *()>;
using Opener = std::function<void(TKalendo *)>;

// NaN stands for a bound that is not set. It is not equal to itself, so the tests ask std::isnan
// instead of comparing with ==.
constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();

QCalendarWidget *calendarOf(TKalendo *k)
{
    // Finds the popup by its object name. The result is null as long as the control has no such
    // child, and calendarOpensInsteadOfTheList relies on that to prove that the list came up
    // without a calendar being made.
    return k->findChild<QCalendarWidget *>(QStringLiteral("calendarPopup"));
}

bool calendarShown(TKalendo *k)
{
    // Before the first opening there may be no calendar at all, so a missing one counts as not
    // shown. That lets QTRY_VERIFY poll this while the popup is still on its way.
    QCalendarWidget *calendar = calendarOf(k);
    return calendar && calendar->isVisible();
}

// The day cell of the shown month with this day of the month; the grid holds
// the neighbouring months' days too, so only a day from 13 to 22 is unique.
QModelIndex cellOf(QTableView *view, int dayOfMonth)
{
    const QAbstractItemModel *model = view->model();
    // Row 0 of QCalendarWidget's grid holds the weekday headings, so the days start at row 1. The
    // scan takes the first match: in the grid of March the 5th could also be a cell of April,
    // while the 15th and the 18th occur once.
    for (int row = 1; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (index.data().toString() == QString::number(dayOfMonth))
                return index;
        }
    }
    // An invalid index means that no cell has this number. The callers check isValid() before they
    // turn the index into a click position.
    return {};
}

// Everything that means "the control was left or entered".
struct Passages
{
    // Both counters run for the whole test. Entering the control with Tab counts as well, so the
    // tests copy them after tabInto and compare with that copy.
    int exits = 0;
    int enters = 0;
};

// Takes over OnExit and OnEnter of the control by assignment. A test that needs a handler of its
// own for one of them, as validationOutsideTheRangeIsInvalid does for OnExit, sets it directly
// instead.
void recordPassages(TKalendo *k, Passages &seen)
{
    k->OnExit = [&seen](QObject *) { ++seen.exits; };
    k->OnEnter = [&seen](QObject *) { ++seen.enters; };
}

// Shows how the combo box would draw its arrow button.
class DrawnKalendo : public TKalendo
{
public:
    using TKalendo::TKalendo;
    // Asks for the same style option that the combo box paints from, so no pixels need comparing.
    // initStyleOption is protected, hence the derived class. Both conditions are needed: the
    // sunken state says that something is pressed, the active subcontrol says that it is the
    // arrow.
    bool arrowSunken() const
    {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return (option.state & QStyle::State_Sunken)
            && (option.activeSubControls & QStyle::SC_ComboBoxArrow);
    }
};

} // namespace

// QTest keeps the cells of a data table as metatype values, so a function type needs this
// declaration to serve as a column. The macro must stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Factory)
Q_DECLARE_METATYPE(Opener)

class tst_TKalendoOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs init and cleanup around each data row, not just around each test function. Each
    // row therefore gets a new window and control, and no option, handler or text carries over
    // from the row before.
    void init()
    {
        resetEnvironment();
        window = std::make_unique<Window>();
        k = window->kalendo;
        k->RebuildDateList();
        QVERIFY(showAndActivate(*window));
    }
    // The window is destroyed before the clock is reset. After that k is stale until the next init
    // takes it from the new window.
    void cleanup()
    {
        window.reset();
        kalendo::SetClock({});
    }

    // QTest calls the slot with the suffix _data first, to fill the table, and then the slot of
    // the same name once per row. A slot without such a partner runs once.
    void propertyReadOnParentlessControlDoesNotThrow_data();
    void propertyReadOnParentlessControlDoesNotThrow();
    void optionDefaultsAndNotify_data();
    void optionDefaultsAndNotify();

    void calendarOpensInsteadOfTheList_data();
    void calendarOpensInsteadOfTheList();
    void pickingADayIsAUserSelection_data();
    void pickingADayIsAUserSelection();
    void calendarShowsTheTextsDay_data();
    void calendarShowsTheTextsDay();
    void listOnlyStyleKeepsTheList();
    void arrowButtonComesUpWhenTheCalendarCloses_data();
    void arrowButtonComesUpWhenTheCalendarCloses();

    void boundsAreWholeDays_data();
    void boundsAreWholeDays();
    void validationOutsideTheRangeIsInvalid_data();
    void validationOutsideTheRangeIsInvalid();
    void rebuildListsOnlyTheRange_data();
    void rebuildListsOnlyTheRange();
    void calendarGreysOutDaysOutsideTheRange();

    void wheelNeedsFocus_data();
    void wheelNeedsFocus();

    void selectedDateAndDateEntered_data();
    void selectedDateAndDateEntered();
    void directValidationRaisesNoDateEntered();

private:
    // Owns the window of the current row; k is a borrowed pointer taken from it and must not be
    // deleted.
    std::unique_ptr<Window> window;
    TKalendo *k = nullptr;
};

// Designer reads every property of a parentless instance to learn the
// defaults; an exception escaping a property read ends up inside Qt.
void tst_TKalendoOptions::propertyReadOnParentlessControlDoesNotThrow_data()
{
    // The rows hold factories instead of finished controls, so that the control is built inside
    // the test and the test can own it.
    QTest::addColumn<Factory>("make");
    QTest::newRow("TKalendo") << Factory([] { return new TKalendo; });
    QTest::newRow("TCustomComboBox") << Factory([] { return new TCustomComboBox; });
    QTest::newRow("TComboBox") << Factory([] { return new TComboBox; });
}

void tst_TKalendoOptions::propertyReadOnParentlessControlDoesNotThrow()
{
    QFETCH(Factory, make);
    // There is no parent to delete the control, so the unique_ptr does it, also when a failing
    // check returns early.
    std::unique_ptr<QWidget> control(make());
    QVERIFY(!control->parent());
    const QMetaObject *meta = control->metaObject();
    // Starts at index 0, so the properties inherited from QWidget and QComboBox are read too, not
    // just those that the class itself adds.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        try {
            property.read(control.get());
        } catch (const std::exception &e) {
            // Catching here turns an exception into a failure that names the property. Without it
            // the row would only report that something was thrown.
            QFAIL(qPrintable(QStringLiteral("%1 throws: %2")
                                 .arg(QLatin1String(property.name()), QLatin1String(e.what()))));
        }
    }
    // The Items property and the list functions below differ on purpose in what they do without a
    // parent: the property reads as an empty list, while ItemsCount and ItemIndex throw.
    QCOMPARE(control->property("Items").toStringList(), QStringList());

    // The explicit list operations keep their documented failure.
    auto *combo = static_cast<TCustomComboBox *>(control.get());
    // The cast above is unchecked, so a class added to the table must derive from TCustomComboBox.
    QVERIFY_THROWS_EXCEPTION(EInvalidOperation, combo->ItemsCount());
    QVERIFY_THROWS_EXCEPTION(EInvalidOperation, combo->ItemIndex());
    // Checked last, after all the reads and the two failed calls, to show that none of them
    // allocated the handle as a side effect.
    QVERIFY(!combo->HandleAllocated());
}

void tst_TKalendoOptions::optionDefaultsAndNotify_data()
{
    // The property is looked up by this name at run time, so a wrong name shows up as a failing
    // isValid() and not as a compile error. The column "value" must differ from "initial", or the
    // write would raise no signal.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariant>("initial");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("CalendarPopup")
        << QByteArray("CalendarPopup") << QVariant(false) << QVariant(true);
    QTest::newRow("MinDate") << QByteArray("MinDate") << QVariant(kUnset)
                             << QVariant(double(kToday - 3));
    QTest::newRow("MaxDate") << QByteArray("MaxDate") << QVariant(kUnset)
                             << QVariant(double(kToday + 3));
    QTest::newRow("WheelNeedsFocus")
        << QByteArray("WheelNeedsFocus") << QVariant(true) << QVariant(false);
}

void tst_TKalendoOptions::optionDefaultsAndNotify()
{
    QFETCH(QByteArray, name);
    QFETCH(QVariant, initial);
    QFETCH(QVariant, value);

    // A control made here, not k, because init has already worked on k and the test wants the
    // values of an untouched one. It is destroyed at the end of the function, before cleanup
    // destroys its parent.
    TKalendo fresh(window.get());
    const QMetaObject *meta = fresh.metaObject();
    const QMetaProperty property = meta->property(meta->indexOfProperty(name));
    QVERIFY(property.isValid());
    QVERIFY(property.isWritable());
    QVERIFY(property.hasNotifySignal());
    const QVariant read = property.read(&fresh);
    // An unset bound reads as NaN, and two variants that hold NaN do not compare as equal. That
    // case is therefore checked with std::isnan on both sides.
    if (initial.typeId() == QMetaType::Double && std::isnan(initial.toDouble()))
        QVERIFY(std::isnan(read.toDouble()));
    else
        QCOMPARE(read, initial);

    const QStringList itemsBefore = fresh.Items();
    // The spy takes the notify signal from the meta property, so one body serves all the options.
    // The check of the first argument also requires the signal to carry the new value.
    QSignalSpy notified(&fresh, property.notifySignal());
    QVERIFY(property.write(&fresh, value));
    QCOMPARE(property.read(&fresh), value);
    QCOMPARE(notified.count(), 1);
    QCOMPARE(notified.at(0).at(0), value);
    QVERIFY(property.write(&fresh, value)); // an equal value says nothing
    QCOMPARE(notified.count(), 1);
    QCOMPARE(fresh.Items(), itemsBefore); // no option rebuilds the list by itself

    // Runs for properties that declare a reset function. Such a property must go back to NaN, so
    // one with another default would need its own expectation here. The reset is a real change and
    // brings the count from 1 to 2.
    if (property.isResettable()) {
        QVERIFY(property.reset(&fresh));
        QVERIFY(std::isnan(property.read(&fresh).toDouble()));
        QCOMPARE(notified.count(), 2);
    }
}

void tst_TKalendoOptions::calendarOpensInsteadOfTheList_data()
{
    QTest::addColumn<bool>("calendar");
    QTest::addColumn<Opener>("open");
    // The keys go to the widget that has the focus, which may be a child of the control such as
    // its line edit. The openers by key therefore ignore their argument and need the control to be
    // entered first.
    const Opener altDown
        = [](TKalendo *) { QTest::keyClick(focusWidget(), Qt::Key_Down, Qt::AltModifier); };
    const Opener f4 = [](TKalendo *) { QTest::keyClick(focusWidget(), Qt::Key_F4); };
    // Aims 6 pixels inside the right edge at half the height, where the arrow button is in a
    // left-to-right layout.
    const Opener arrow = [](TKalendo *k) {
        QTest::mouseClick(k, Qt::LeftButton, {}, QPoint(k->width() - 6, k->height() / 2));
    };
    QTest::newRow("Alt+Down") << true << altDown;
    QTest::newRow("F4") << true << f4;
    QTest::newRow("arrow button") << true << arrow;
    QTest::newRow("off: Alt+Down opens the list") << false << altDown;
    QTest::newRow("off: arrow button opens the list") << false << arrow;
}

// Open and closed again with Escape: no leaving, no validation, no entering.
void tst_TKalendoOptions::calendarOpensInsteadOfTheList()
{
    QFETCH(bool, calendar);
    QFETCH(Opener, open);

    k->SetCalendarPopup(calendar);
    Passages passages;
    recordPassages(k, passages);
    int dropDowns = 0;
    k->OnDropDown = [&dropDowns](QObject *) { ++dropDowns; };
    QSignalSpy entered(k, &TKalendo::dateEntered);
    QVERIFY(tabInto(*window));
    // Copied after tabInto, which itself raises an enter. The later comparison then covers just
    // the opening and closing of the popup.
    const Passages before = passages;
    k->SetText("99"); // a validation would turn it into DateValid false

    open(k);
    // One OnDropDown is due in both modes, whether the calendar or the list comes up.
    QCOMPARE(dropDowns, 1);
    if (!calendar) {
        QTRY_VERIFY(k->view()->isVisible());
        // Stricter than not visible: with the option off the calendar must not even have been
        // created.
        QVERIFY(!calendarOf(k));
        k->hidePopup();
        return;
    }
    QTRY_VERIFY(calendarShown(k));
    QVERIFY(!k->view()->isVisible());
    QCalendarWidget *popup = calendarOf(k);
    QCOMPARE(popup->windowType(), Qt::Popup);
    QCOMPARE(QApplication::activePopupWidget(), popup);
    // The focus reaches the popup with a delay. Waiting for it matters because the Escape below
    // goes to whatever widget has the focus; sent too early, it would hit the control instead of
    // the calendar.
    QTRY_VERIFY(popup->isAncestorOf(focusWidget()));
    QCOMPARE(popup->selectedDate(), qDay(kToday)); // "99" is no date: the default date

    QTest::keyClick(focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!calendarShown(k));
    QTRY_VERIFY(hasFocusIn(k));
    QTest::qWait(20); // give a stray focus event the chance to show up
    QCOMPARE(passages.exits, before.exits);
    QCOMPARE(passages.enters, before.enters);
    QCOMPARE(entered.count(), 0);
    // The text, the flag and the date are all as before the opening. A validation of "99" would
    // have left DateValid false and Date at -1.
    QCOMPARE(k->Text(), u"99");
    QVERIFY(k->DateValid());
    QCOMPARE(k->Date(), double(kToday));
}

void tst_TKalendoOptions::pickingADayIsAUserSelection_data()
{
    QTest::addColumn<bool>("byMouse"); // else Right and Enter
    QTest::addColumn<bool>("suffix");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("index"); // the list item selected afterwards
    // The list starts at kToday - 7, so today is item 7 and the next day item 8.
    QTest::newRow("keyboard, next day") << false << true << kToday + 1 << 8;
    QTest::newRow("keyboard, no suffix") << false << false << kToday + 1 << 8;
    // The list runs from 27 February to 12 March: the 15th is not in it.
    QTest::newRow("mouse, a day beyond the list") << true << true << dayOf(2024, 3, 15) << -1;
    QTest::newRow("mouse, no suffix") << true << false << dayOf(2024, 3, 15) << -1;
}

void tst_TKalendoOptions::pickingADayIsAUserSelection()
{
    QFETCH(bool, byMouse);
    QFETCH(bool, suffix);
    QFETCH(int, day);
    QFETCH(int, index);

    k->SetDisplayWeekday(suffix);
    k->SetCalendarPopup(true);
    Passages passages;
    recordPassages(k, passages);
    QStringList events;
    // The handlers note the text at the moment they run. The comparison below thus checks two
    // things at once: OnClick comes before OnChange, and the new text is already in place when the
    // first of them runs.
    k->OnClick = [&](QObject *) { events << "OnClick " + k->Text(); };
    k->OnChange = [&](QObject *) { events << "OnChange " + k->Text(); };
    QSignalSpy dateChanged(k, &TKalendo::DateChanged);
    QSignalSpy entered(k, &TKalendo::dateEntered);
    QVERIFY(tabInto(*window));
    const Passages before = passages;

    QTest::keyClick(focusWidget(), Qt::Key_F4);
    QTRY_VERIFY(calendarShown(k));
    QCalendarWidget *popup = calendarOf(k);
    QCOMPARE(popup->selectedDate(), qDay(kToday));
    if (byMouse) {
        auto *view = popup->findChild<QTableView *>();
        QVERIFY(view);
        const QModelIndex cell = cellOf(view, qDay(day).day());
        QVERIFY(cell.isValid());
        // visualRect gives viewport coordinates, so the click has to go to the viewport and not to
        // the view itself.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    } else {
        QTRY_VERIFY(popup->isAncestorOf(focusWidget()));
        QTest::keyClick(focusWidget(), Qt::Key_Right);
        QTest::keyClick(focusWidget(), Qt::Key_Return);
    }

    QTRY_VERIFY(!calendarShown(k));
    const QString text = expectedText(day, suffix);
    QCOMPARE(k->Text(), text);
    QCOMPARE(events, QStringList({ "OnClick " + text, "OnChange " + text }));
    // A day that is no item leaves -1 here, although the text names it: 15 March lies past the
    // last item, 12 March.
    QCOMPARE(k->ItemIndex(), index);
    QCOMPARE(k->Date(), double(kToday)); // only leaving takes the date
    QCOMPARE(dateChanged.count(), 0);
    QTRY_VERIFY(hasFocusIn(k));
    QCOMPARE(passages.exits, before.exits);
    QCOMPARE(passages.enters, before.enters);
    QCOMPARE(entered.count(), 1); // the pick is committed, with the picked day
    QCOMPARE(entered.at(0).at(0).toDate(), qDay(day));

    // Second half: leaving validates the picked text. This is where Date takes the day, and
    // dateEntered is raised again with the same day, so its count goes from 1 to 2.
    QTest::keyClick(focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(hasFocusIn(window->target));
    QCOMPARE(passages.exits, before.exits + 1);
    QCOMPARE(k->Date(), double(day));
    QVERIFY(k->DateValid());
    QCOMPARE(k->Text(), text);
    QCOMPARE(entered.count(), 2);
    QCOMPARE(entered.at(1).at(0).toDate(), qDay(day));
    QCOMPARE(events.size(), 2); // the rewrite raised nothing
}

void tst_TKalendoOptions::calendarShowsTheTextsDay_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("offset"); // _DefaultRelativeToday
    QTest::addColumn<int>("shown");
    QTest::newRow("typed date") << "1.2.1997" << 0 << dayOf(1997, 2, 1);
    // A null QString means that nothing is typed, and the text stays as the control wrote it. The
    // offset of -28 is then expected to show through in that text: 5 March 2024 less 28 days is 6
    // February.
    QTest::newRow("date with suffix left by the list") << QString() << -28 << kToday - 28;
    QTest::newRow("unreadable text: the default date") << "99" << -28 << kToday - 28;
    QTest::newRow("empty text: the default date") << "" << 3 << kToday + 3;
}

void tst_TKalendoOptions::calendarShowsTheTextsDay()
{
    QFETCH(QString, typed);
    QFETCH(int, offset);
    QFETCH(int, shown);

    k->SetDefaultRelativeToday(offset);
    k->SetCalendarPopup(true);
    QVERIFY(tabInto(*window));
    // isNull and not isEmpty: the row with "" must still clear the field, whereas the null row
    // must leave it alone.
    if (!typed.isNull()) {
        clearByKeys();
        QTest::keyClicks(focusWidget(), typed);
        QCOMPARE(k->Text(), typed);
    }
    QTest::keyClick(focusWidget(), Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(calendarShown(k));
    QCOMPARE(calendarOf(k)->selectedDate(), qDay(shown));
    // The selected day alone is not enough, since the calendar must also be turned to its month
    // for the user to see it.
    QCOMPARE(calendarOf(k)->monthShown(), qDay(shown).month());
    QTest::keyClick(focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!calendarShown(k));
}

// A day picked from a calendar need not be an item: the list-only style
// keeps its list.
void tst_TKalendoOptions::listOnlyStyleKeepsTheList()
{
    // Both options are set, and the style wins: F4 must bring up the list although CalendarPopup
    // is on.
    k->SetStyle(csDropDownList);
    k->SetCalendarPopup(true);
    QVERIFY(tabInto(*window));
    QTest::keyClick(focusWidget(), Qt::Key_F4);
    QTRY_VERIFY(k->view()->isVisible());
    QVERIFY(!calendarShown(k));
    k->hidePopup();
    QTRY_VERIFY(!k->view()->isVisible());
}

void tst_TKalendoOptions::arrowButtonComesUpWhenTheCalendarCloses_data()
{
    QTest::addColumn<bool>("pick"); // else Escape
    QTest::newRow("closed by Escape") << false;
    QTest::newRow("closed by a pick") << true;
}

// The press that opens the calendar sinks the arrow button, and its release
// goes to the popup: the control must raise the button itself.
void tst_TKalendoOptions::arrowButtonComesUpWhenTheCalendarCloses()
{
    QFETCH(bool, pick);

    // A window of its own, because the fixture's window holds a plain TKalendo and the test needs
    // the derived class that reveals its arrow state.
    QWidget holder;
    auto *layout = new QVBoxLayout(&holder);
    auto *drawn = new DrawnKalendo(&holder);
    layout->addWidget(drawn);
    layout->addWidget(new QLineEdit(&holder));
    drawn->RebuildDateList();
    drawn->SetCalendarPopup(true);
    QVERIFY(showAndActivate(holder));
    const QPoint arrow(drawn->width() - 6, drawn->height() / 2);
    // A press without a release, since a full click would already end the state to be looked at.
    QTest::mousePress(drawn, Qt::LeftButton, {}, arrow);
    QTRY_VERIFY(calendarShown(drawn));
    QVERIFY(drawn->arrowSunken());
    // The release lands on the popup, which holds the mouse now.
    QCalendarWidget *popup = calendarOf(drawn);
    // The same point on the screen, converted from the control's coordinates to the popup's by way
    // of global ones.
    QTest::mouseRelease(popup, Qt::LeftButton, {}, popup->mapFromGlobal(drawn->mapToGlobal(arrow)));
    QVERIFY(calendarShown(drawn));
    QVERIFY(drawn->arrowSunken());
    QTRY_VERIFY(calendarOf(drawn)->isAncestorOf(focusWidget()));
    // Return picks the day that is already selected, so no movement is needed to close the
    // calendar by a pick.
    QTest::keyClick(focusWidget(), pick ? Qt::Key_Return : Qt::Key_Escape);
    QTRY_VERIFY(!calendarShown(drawn));
    QVERIFY(!drawn->arrowSunken());
}

void tst_TKalendoOptions::boundsAreWholeDays_data()
{
    QTest::addColumn<double>("written");
    QTest::addColumn<double>("stored"); // NaN: unset
    QTest::newRow("a day") << double(kToday) << double(kToday);
    QTest::newRow("time of day dropped") << kNow << double(kToday);
    // The whole part is the day and the fraction the time, also below zero: -1.25 is day -1 at a
    // quarter of the day. Rounding down would wrongly give -2, so the time has to be cut off
    // towards zero.
    QTest::newRow("before day 0 the time counts backwards") << -1.25 << -1.0;
    QTest::newRow("1 January 1") << double(dayOf(1, 1, 1)) << double(dayOf(1, 1, 1));
    // A value outside the years 1 to 9999 has no day. It unsets the bound and is not moved to the
    // nearest valid day; the infinities below are treated the same way.
    QTest::newRow("before year 1") << double(dayOf(1, 1, 1) - 1) << kUnset;
    QTest::newRow("after year 9999") << double(dayOf(9999, 12, 31) + 1) << kUnset;
    QTest::newRow("NaN") << kUnset << kUnset;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << kUnset;
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << kUnset;
}

void tst_TKalendoOptions::boundsAreWholeDays()
{
    QFETCH(double, written);
    QFETCH(double, stored);

    // Both bounds get the same value, as the rule for turning it into a day is the same for each.
    k->SetMinDate(written);
    k->SetMaxDate(written);
    if (std::isnan(stored)) {
        QVERIFY(!k->HasMinDate());
        QVERIFY(!k->HasMaxDate());
        QVERIFY(std::isnan(k->MinDate()));
        QVERIFY(std::isnan(k->MaxDate()));
    } else {
        QVERIFY(k->HasMinDate());
        QVERIFY(k->HasMaxDate());
        QCOMPARE(k->MinDate(), stored);
        QCOMPARE(k->MaxDate(), stored);
    }
    // A set bound is unset by the reset, by NaN and by any value without a day.
    k->SetMinDate(kToday);
    // The spy starts after the bound was set, so the first reset is the one change it sees.
    QSignalSpy changed(k, &TKalendo::MinDateChanged);
    k->ResetMinDate();
    QVERIFY(!k->HasMinDate());
    QCOMPARE(changed.count(), 1);
    // The bound is unset already, so neither of these two calls may signal. A plain comparison of
    // old and new value would not do, because NaN differs from NaN.
    k->ResetMinDate();
    k->SetMinDate(kUnset);
    QCOMPARE(changed.count(), 1);
}

void tst_TKalendoOptions::validationOutsideTheRangeIsInvalid_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("date");
    const double first = dayOf(2024, 3, 1);
    const double last = dayOf(2024, 3, 31);
    // Both bounds belong to the range, as the next two rows show. This row types 5 March 2024,
    // which is kToday.
    QTest::newRow("inside") << first << last << "5.3.2024" << true << double(kToday);
    QTest::newRow("the first day") << first << last << "1.3.2024" << true << first;
    QTest::newRow("the last day") << first << last << "31.3.2024" << true << last;
    QTest::newRow("the day before") << first << last << "29.2.2024" << false << -1.0;
    QTest::newRow("the day after") << first << last << "1.4.2024" << false << -1.0;
    QTest::newRow("min only, before") << first << kUnset << "1.2.1997" << false << -1.0;
    QTest::newRow("max only, after") << kUnset << last << "1.1.2025" << false << -1.0;
    QTest::newRow("max only, long before")
        << kUnset << last << "1.2.1997" << true << double(dayOf(1997, 2, 1));
    // Minimum and maximum are swapped here, 31 March to 1 March. No day satisfies both, so even a
    // date between the two is invalid.
    QTest::newRow("empty range") << last << first << "5.3.2024" << false << -1.0;
    QTest::newRow("unreadable, as without a range") << first << last << "99" << false << -1.0;
}

void tst_TKalendoOptions::validationOutsideTheRangeIsInvalid()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    QFETCH(double, date);

    k->SetMinDate(min);
    k->SetMaxDate(max);
    QString selectedOnExit;
    // Reads the selection while OnExit runs. For a rejected date the whole typed text must be
    // selected by then; for an accepted one nothing is.
    k->OnExit = [&](QObject *) { selectedOnExit = k->lineEdit()->selectedText(); };
    QVERIFY(tabInto(*window));
    clearByKeys();
    QTest::keyClicks(focusWidget(), typed);
    QSignalSpy entered(k, &TKalendo::dateEntered);

    QTest::keyClick(focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(hasFocusIn(window->target));
    QCOMPARE(k->DateValid(), valid);
    QCOMPARE(k->Date(), date);
    // An accepted date is rewritten in the form the list uses, while a rejected one stays exactly
    // as typed so that it can be corrected.
    QCOMPARE(k->Text(), valid ? expectedText(date) : typed);
    QCOMPARE(selectedOnExit, valid ? QString() : typed);
    QCOMPARE(entered.count(), 1);
    QCOMPARE(entered.at(0).at(0).toDate(), valid ? qDay(int(date)) : QDate());
}

void tst_TKalendoOptions::rebuildListsOnlyTheRange_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("first"); // the first item's day
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index"); // of the default date, -1: not listed
    // Without bounds the list has seven days on each side of today, 7 + 1 + 7 = 15 items.
    QTest::newRow("unset") << kUnset << kUnset << kToday - 7 << 15 << 7;
    // From kToday - 3 to kToday + 7 there are 11 days, and today moves from item 7 to item 3. The
    // index always counts from the first listed day.
    QTest::newRow("min cuts the start") << double(kToday - 3) << kUnset << kToday - 3 << 11 << 3;
    QTest::newRow("max cuts the end") << kUnset << double(kToday + 2) << kToday - 7 << 10 << 7;
    QTest::newRow("both, default on the min")
        << double(kToday) << double(kToday + 2) << kToday << 3 << 0;
    QTest::newRow("default date outside")
        << double(kToday + 1) << double(kToday + 4) << kToday + 1 << 4 << -1;
    // The list would end at kToday + 7, so a minimum of kToday + 20 leaves nothing. The first day
    // is then unused, as the loop over the items does not run.
    QTest::newRow("range beyond the list") << double(kToday + 20) << kUnset << 0 << 0 << -1;
    QTest::newRow("empty range") << double(kToday + 1) << double(kToday - 1) << 0 << 0 << -1;
}

void tst_TKalendoOptions::rebuildListsOnlyTheRange()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(int, index);

    k->SetMinDate(min);
    k->SetMaxDate(max);
    const QString textBefore = k->Text();
    k->RebuildDateList();
    QCOMPARE(k->ItemsCount(), count);
    for (int i = 0; i < count; ++i)
        QCOMPARE(k->ItemsGet(i), expectedText(first + i));
    QCOMPARE(k->ItemIndex(), index);
    // If the default date is not listed, nothing is selected: Date becomes -1 and the text stays
    // as it was before the rebuild.
    QCOMPARE(k->Date(), index >= 0 ? double(kToday) : -1.0);
    QCOMPARE(k->Text(), index >= 0 ? expectedText(kToday) : textBefore);
    QVERIFY(k->DateValid()); // a rebuild does not validate
}

void tst_TKalendoOptions::calendarGreysOutDaysOutsideTheRange()
{
    k->SetMinDate(kToday);
    k->SetMaxDate(kToday + 10);
    k->SetCalendarPopup(true);
    QVERIFY(tabInto(*window));
    QTest::keyClick(focusWidget(), Qt::Key_F4);
    QTRY_VERIFY(calendarShown(k));
    QCalendarWidget *popup = calendarOf(k);
    QCOMPARE(popup->minimumDate(), qDay(kToday));
    QCOMPARE(popup->maximumDate(), qDay(kToday + 10));

    // The day before the range cannot be reached, neither by key nor by click.
    QTRY_VERIFY(popup->isAncestorOf(focusWidget()));
    // The selection sits on the minimum, 5 March, so Left would lead to 4 March and must leave it
    // where it is.
    QTest::keyClick(focusWidget(), Qt::Key_Left);
    QCOMPARE(popup->selectedDate(), qDay(kToday));
    auto *view = popup->findChild<QTableView *>();
    // The range ends on 15 March, so the 18th lies beyond its end. It is also between 13 and 22,
    // which makes its cell unique in the grid.
    const QModelIndex before = cellOf(view, qDay(kToday + 13).day()); // 18 March
    QVERIFY(before.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(before).center());
    QVERIFY(calendarShown(k)); // a greyed day takes no click
    QCOMPARE(k->Text(), expectedText(kToday));

    // Bounds written while it is open apply at once.
    k->ResetMaxDate();
    QCOMPARE(popup->maximumDate(), QDate(9999, 12, 31));
    // The same cell as before: with the upper bound gone it now takes the click, which picks the
    // day and closes the calendar.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(before).center());
    QTRY_VERIFY(!calendarShown(k));
    QCOMPARE(k->Text(), expectedText(kToday + 13));
}

void tst_TKalendoOptions::wheelNeedsFocus_data()
{
    QTest::addColumn<bool>("needsFocus");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("on, hovered only") << true << false << false;
    QTest::newRow("on, focused") << true << true << true;
    QTest::newRow("off, hovered only") << false << false << true;
    QTest::newRow("off, focused") << false << true << true;
}

void tst_TKalendoOptions::wheelNeedsFocus()
{
    QFETCH(bool, needsFocus);
    QFETCH(bool, focused);
    QFETCH(bool, scrolls);

    k->SetWheelNeedsFocus(needsFocus);
    QStringList events;
    k->OnClick = [&](QObject *) { events << "OnClick " + k->Text(); };
    k->OnChange = [&](QObject *) { events << "OnChange " + k->Text(); };
    if (focused) {
        QVERIFY(tabInto(*window));
    } else {
        // The focus is moved to another widget explicitly, so that the control has only the mouse
        // over it when the wheel turns.
        window->after->setFocus();
        QTRY_VERIFY(window->after->hasFocus());
    }
    const QPoint at = k->rect().center();
    QTest::mouseMove(k, at);
    // An angle of -120 is one notch of an ordinary wheel, turned towards the user, which moves a
    // combo box on by one item. The event is sent straight to the control, so the result does not
    // depend on where the real pointer is.
    QWheelEvent wheel(QPointF(at), QPointF(k->mapToGlobal(at)), {}, QPoint(0, -120), Qt::NoButton,
        {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(k, &wheel);

    // Today is item 7, and one notch selects item 8, the day after. Where the wheel is refused the
    // index, the text and the events must all be untouched.
    QCOMPARE(k->ItemIndex(), scrolls ? 8 : 7);
    const QString text = expectedText(kToday + (scrolls ? 1 : 0));
    QCOMPARE(k->Text(), text);
    QCOMPARE(
        events, scrolls ? QStringList({ "OnClick " + text, "OnChange " + text }) : QStringList());
    QCOMPARE(k->Date(), double(kToday)); // a selection, not a validation
    QCOMPARE(hasFocusIn(k), focused);
}

void tst_TKalendoOptions::selectedDateAndDateEntered_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date");
    QTest::newRow("a date") << "1.2.1997" << QDate(1997, 2, 1);
    // Day -1 is a real date but also the value that Date() has after a failed validation. This row
    // makes sure that selectedDate and dateEntered still report the day and not an invalid QDate.
    QTest::newRow("29.12.1899, day -1") << "29.12.1899" << QDate(1899, 12, 29);
    QTest::newRow("the last day") << "31.12.9999" << QDate(9999, 12, 31);
    QTest::newRow("no such day") << "31.2.2024" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void tst_TKalendoOptions::selectedDateAndDateEntered()
{
    QFETCH(QString, typed);
    QFETCH(QDate, date);

    QCOMPARE(k->selectedDate(), qDay(kToday));
    QSignalSpy entered(k, &TKalendo::dateEntered);
    QSignalSpy changed(k, &TKalendo::selectedDateChanged);
    // Starts at -1 so that an OnExit that never ran can be told from one that ran before the
    // signal, which would store 0. The expected 1 means that dateEntered comes first.
    int enteredBeforeOnExit = -1;
    k->OnExit = [&](QObject *) { enteredBeforeOnExit = int(entered.count()); };
    QVERIFY(tabInto(*window));
    clearByKeys();
    QTest::keyClicks(focusWidget(), typed);
    QCOMPARE(entered.count(), 0);

    QTest::keyClick(focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(hasFocusIn(window->target));
    QCOMPARE(entered.count(), 1);
    QCOMPARE(entered.at(0).at(0).toDate(), date);
    QCOMPARE(enteredBeforeOnExit, 1);
    QCOMPARE(k->selectedDate(), date);
    QCOMPARE(k->property("selectedDate").toDate(), date);
    // The date was today's and is now another one or none, so each row has exactly one change.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toDate(), date);

    // Each leaving reports, also with an unchanged result.
    QVERIFY(tabInto(*window));
    // Passes through without typing. The validation runs again and dateEntered reports it, but the
    // result is the same, so selectedDateChanged stays at 1.
    QTest::keyClick(focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(hasFocusIn(window->target));
    QCOMPARE(entered.count(), 2);
    QCOMPARE(entered.at(1).at(0).toDate(), date);
    QCOMPARE(changed.count(), 1);
}

// Only leaving raises dateEntered; a program's own validation and rebuild
// report through selectedDateChanged.
void tst_TKalendoOptions::directValidationRaisesNoDateEntered()
{
    // Three steps, each with a different result: 1 February 1997, then today through the rebuild,
    // then no date for "99". selectedDateChanged counts up with each of them, and dateEntered
    // stays at 0 because the control is never left.
    QSignalSpy entered(k, &TKalendo::dateEntered);
    QSignalSpy changed(k, &TKalendo::selectedDateChanged);
    k->SetText("1.2.1997");
    k->ValidateDateText();
    QCOMPARE(k->selectedDate(), QDate(1997, 2, 1));
    QCOMPARE(changed.count(), 1);
    k->RebuildDateList();
    QCOMPARE(k->selectedDate(), qDay(kToday));
    QCOMPARE(changed.count(), 2);
    k->SetText("99");
    k->ValidateDateText();
    QCOMPARE(k->selectedDate(), QDate());
    QCOMPARE(changed.count(), 3);
    QCOMPARE(entered.count(), 0);
}

// Supplies main() with a QApplication. The moc file is included after it because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_TKalendoOptions)
#include "tst_tkalendo_options.moc"

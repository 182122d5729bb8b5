// TKalendo's Qt-native face: the USER property date with its signals, the
// range as QDates applied at once, readOnly, what a control without a parent
// keeps, the locale notice, and the Qt classes that drive an editor through
// its USER property (QDataWidgetMapper, an item editor factory).
#include "tst_tkalendo_fixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QDataWidgetMapper>
#include <QDialog>
#include <QDialogButtonBox>
#include <QItemEditorFactory>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>

using namespace tkalendotest;
using namespace Qt::StringLiterals;

namespace {

// The three Qt signals of the value, counted and with their last value.
struct DateSignals
{
    explicit DateSignals(TKalendo *k)
        : changed(k, &TKalendo::dateChanged)
        , edited(k, &TKalendo::dateEdited)
        , entered(k, &TKalendo::dateEntered)
    { }
    QSignalSpy changed, edited, entered;

    // The date carried by the newest signal. With no signal recorded it returns 1 January of year
    // 1, a valid date, so that "nothing was told" cannot pass for a told invalid date.
    static QDate last(const QSignalSpy &spy)
    {
        return spy.isEmpty() ? QDate(1, 1, 1) : spy.last().at(0).toDate();
    }
};

using Action = std::function<void(Window &)>;

// Replaces the whole text through key events, as a user would. The keys go to whatever has the
// focus, so the control must be entered first, as with tabInto().
void typeText(const QString &text)
{
    clearByKeys();
    QTest::keyClicks(focusWidget(), text);
}

} // namespace

// Lets addColumn() and QFETCH carry a std::function in a table row. The macro specializes a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Action)

class tst_TKalendoQtApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each row, so no row sees what another one left. The list holds 15 days, seven on
    // either side of kToday, and today is therefore item 7; the indexes expected below count from
    // there.
    void init()
    {
        resetEnvironment();
        window = std::make_unique<Window>();
        k = window->kalendo;
        k->RebuildDateList(); // 27 February to 12 March 2024, the 5th selected
        QVERIFY(showAndActivate(*window));
    }
    // The control goes before the clock is put back. k is not cleared here; it is good again once
    // init() has run.
    void cleanup()
    {
        window.reset();
        kalendo::SetClock({});
    }

    void dateIsTheTextsDay_data();
    void dateIsTheTextsDay();
    void setDateWritesSelectsAndValidates_data();
    void setDateWritesSelectsAndValidates();
    void dateSignals_data();
    void dateSignals();
    void typedDateIsSeenWithoutLeaving_data();
    void typedDateIsSeenWithoutLeaving();
    void everyNewPropertyThroughTheMetaObject_data();
    void everyNewPropertyThroughTheMetaObject();

    void setDateRangeAppliesAtOnce_data();
    void setDateRangeAppliesAtOnce();
    void classicBoundsStillWaitForARebuild();
    void withoutParentKeptUntilPlaced();

    void readOnlyRefusesTheUser_data();
    void readOnlyRefusesTheUser();
    void readOnlyTextIsSelectableAndCopyable();

    void localeChangeRebuildsKeepingTheDay();

    void dialogAcceptReadsTheTypedDay_data();
    void dialogAcceptReadsTheTypedDay();
    void dataWidgetMapperBothWays();
    void itemEditorFactoryInATableView_data();
    void itemEditorFactoryInATableView();

private:
    std::unique_ptr<Window> window;
    TKalendo *k = nullptr;
};

void tst_TKalendoQtApi::dateIsTheTextsDay_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("min"); // NaN: unset
    QTest::addColumn<QDate>("date");
    const double unset = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("a typed date") << "1.2.1997" << unset << QDate(1997, 2, 1);
    // The century comes from the test's clock, which stands in 2024, so 97 becomes 2097 and not
    // 1997.
    QTest::newRow("two-digit year: the current century") << "1.2.97" << unset << QDate(2097, 2, 1);
    // Date() also gives -1 for "no date", so this row shows that date() does not mistake the real
    // day numbered -1 for an invalid one.
    QTest::newRow("29.12.1899, day -1") << "29.12.1899" << unset << QDate(1899, 12, 29);
    QTest::newRow("no such day") << "31.2.2024" << unset << QDate();
    QTest::newRow("unfinished") << "1.2." << unset << QDate();
    QTest::newRow("empty") << "" << unset << QDate();
    // The text names a real day, but date() also asks for the range: 1997 lies before the minimum
    // of 5 March 2024. The next row shows that the bound itself belongs to the range.
    QTest::newRow("before the minimum") << "1.2.1997" << double(kToday) << QDate();
    QTest::newRow("on the minimum") << "5.3.2024" << double(kToday) << qDay(kToday);
}

// Read while the user types, before any validation, and without touching
// what validation publishes.
void tst_TKalendoQtApi::dateIsTheTextsDay()
{
    QFETCH(QString, typed);
    QFETCH(double, min);
    QFETCH(QDate, date);

    // SetMinDate() does not rebuild the list, so today stays selected and only the answer for the
    // typed text can change. NaN leaves the range open.
    k->SetMinDate(min);
    QVERIFY(tabInto(*window));
    typeText(typed);
    // The text is compared before and after date() is read, since the getter must not rewrite what
    // the user is still typing.
    QCOMPARE(k->Text(), typed);
    QCOMPARE(k->date(), date);
    QCOMPARE(k->property("date").toDate(), date);
    QCOMPARE(k->Text(), typed);
    // Date(), DateValid() and selectedDate() still tell of the last validated day, whatever the
    // typed text says by now.
    QCOMPARE(k->Date(), double(kToday));
    QVERIFY(k->DateValid());
    QCOMPARE(k->selectedDate(), qDay(kToday));
    QVERIFY(hasFocusIn(k));
}

void tst_TKalendoQtApi::setDateWritesSelectsAndValidates_data()
{
    QTest::addColumn<TComboBoxStyle>("style");
    QTest::addColumn<bool>("suffix");
    QTest::addColumn<QDate>("set");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("valid");
    // Two days after today, which is item 7, hence the index 9 in the rows below.
    const QDate listed = qDay(kToday + 2);
    const QDate beyond = QDate(1997, 2, 1);
    QTest::newRow("a listed day") << csDropDown << true << listed << expectedText(kToday + 2) << 9
                                  << true;
    QTest::newRow("without the suffix")
        << csDropDown << false << listed << expectedText(kToday + 2, false) << 9 << true;
    // An editable control may hold a day that is no item: the text is written, the index is -1 and
    // the date still counts as valid.
    QTest::newRow("a day beyond the list")
        << csDropDown << true << beyond << expectedText(dayOf(1997, 2, 1)) << -1 << true;
    QTest::newRow("invalid: empty") << csDropDown << true << QDate() << QString() << -1 << false;
    // A valid QDate, yet not one the control takes, so it ends like an invalid date: empty text,
    // no item.
    QTest::newRow("year 10000: empty")
        << csDropDown << true << QDate(10000, 1, 1) << QString() << -1 << false;
    QTest::newRow("list only, a listed day")
        << csDropDownList << true << listed << expectedText(kToday + 2) << 9 << true;
    // The list-only style can show nothing but its items, so a day outside the list leaves it
    // empty and not valid.
    QTest::newRow("list only, beyond: nothing")
        << csDropDownList << true << beyond << QString() << -1 << false;
}

void tst_TKalendoQtApi::setDateWritesSelectsAndValidates()
{
    QFETCH(TComboBoxStyle, style);
    QFETCH(bool, suffix);
    QFETCH(QDate, set);
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(bool, valid);

    // The item is selected after the style, because a change to the list-only style drops the
    // selection. The handlers are attached last, so that this preparation is not counted.
    k->SetDisplayWeekday(suffix);
    k->SetStyle(style);
    k->SetItemIndex(7);
    k->SetText("99"); // validation has not seen it
    QStringList events;
    k->OnChange = [&](QObject *) { events << "OnChange"; };
    k->OnClick = [&](QObject *) { events << "OnClick"; };

    k->setDate(set);
    QCOMPARE(k->Text(), text);
    QCOMPARE(k->ItemIndex(), index);
    QCOMPARE(k->DateValid(), valid);
    QCOMPARE(k->date(), valid ? set : QDate());
    QCOMPARE(k->selectedDate(), valid ? set : QDate());
    // EncodeDate() gives an optional value. It is dereferenced only in the rows that expect a
    // valid date; the others expect -1.
    QCOMPARE(
        k->Date(), valid ? double(*kalendo::EncodeDate(set.year(), set.month(), set.day())) : -1.0);
    QCOMPARE(events, QStringList()); // a program's write
}

void tst_TKalendoQtApi::dateSignals_data()
{
    QTest::addColumn<Action>("act");
    // Typing "1.3.24" over a held date tells "" for the cleared text, nothing for "1" and "1.", 1
    // March 2024 for "1.3", "" for "1.3.", 2002 for "1.3.2" and 2024 again for the whole.
    QTest::addColumn<QStringList>("changes"); // each dateChanged, as ISO dates ("" invalid)
    // A negative number stands for "as many as there are changes", which suits rows where each
    // change comes from typing.
    QTest::addColumn<int>("edited"); // how many of them dateEdited repeated
    QTest::addColumn<int>("entered");
    QTest::addColumn<QDate>("enteredDate");

    // "1.3" is 1 March of the current year, "1.3." no date, "1.3.2" 1 March 2002.
    QTest::newRow("typing: each new day, none for the same")
        << Action([](Window &) { typeText("1.3.24"); })
        << QStringList({ "", "2024-03-01", "", "2002-03-01", "2024-03-01" }) << -1 << 0 << QDate();
    // From item 7 to item 8, which is 6 March. A pick by key is a finished entry, so dateEntered
    // comes along with dateEdited.
    QTest::newRow("Down picks the next item")
        << Action([](Window &) { QTest::keyClick(focusWidget(), Qt::Key_Down); })
        << QStringList({ "2024-03-06" }) << 1 << 1 << QDate(2024, 3, 6);
    // Moving the highlight in the open list tells nothing. Only Return takes item 6, 4 March, and
    // gives one signal of each kind.
    QTest::newRow("a pick from the open list") << Action([](Window &w) {
        QTest::keyClick(focusWidget(), Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(w.kalendo->view()->isVisible());
        QTest::keyClick(focusWidget(), Qt::Key_Up);
        QTest::keyClick(focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!w.kalendo->view()->isVisible());
    }) << QStringList({ "2024-03-04" }) << 1 << 1
                                               << QDate(2024, 3, 4);
    // F4 opens the calendar on the held 5 March, Right moves to the 6th and Return picks it, again
    // with one signal of each kind.
    QTest::newRow("a calendar day") << Action([](Window &w) {
        w.kalendo->SetCalendarPopup(true);
        QTest::keyClick(focusWidget(), Qt::Key_F4);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QTest::keyClick(focusWidget(), Qt::Key_Right);
        QTest::keyClick(focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }) << QStringList({ "2024-03-06" })
                                    << 1 << 1 << QDate(2024, 3, 6);
    QTest::newRow("setDate") << Action([](Window &w) { w.kalendo->setDate(QDate(1997, 2, 1)); })
                             << QStringList({ "1997-02-01" }) << 0 << 0 << QDate();
    // Writing the day already held is no change, so none of the signals is sent.
    QTest::newRow("setDate, the same day again")
        << Action([](Window &w) { w.kalendo->setDate(qDay(kToday)); }) << QStringList() << 0 << 0
        << QDate();
    QTest::newRow("the base's SetText") << Action([](Window &w) { w.kalendo->SetText("1.2.1997"); })
                                        << QStringList({ "1997-02-01" }) << 0 << 0 << QDate();
    // The first write gives 1 February 1997. SetDayScope() then rebuilds the list and selects
    // today again, which is the second change.
    QTest::newRow("a rebuild") << Action([](Window &w) {
        w.kalendo->SetText("1.2.1997");
        w.kalendo->SetDayScope(3);
    }) << QStringList({ "1997-02-01", "2024-03-05" })
                               << 0 << 0 << QDate();
    // The change of style drops the selection and with it the date, so the one change told is an
    // invalid date.
    QTest::newRow("the list-only style shows nothing selected")
        << Action([](Window &w) { w.kalendo->SetStyle(csDropDownList); }) << QStringList({ "" })
        << 0 << 0 << QDate();
    // This signal comes only when the event loop runs, which is why the test waits once after the
    // action before it counts.
    QTest::newRow("QComboBox's own setEditText, from the event loop")
        << Action([](Window &w) { w.kalendo->setEditText("1.2.1997"); })
        << QStringList({ "1997-02-01" }) << 0 << 0 << QDate();
    // The held 5 March falls before the new minimum of 6 March. date() turns invalid although
    // nobody wrote a text, and that is a change too.
    QTest::newRow("the range") << Action([](Window &w) { w.kalendo->SetMinDate(kToday + 1); })
                               << QStringList({ "" }) << 0 << 0 << QDate();
    // On the way to "1.3.2024" the text passes "1.3.20", read as 2020, and "1.3.202", read as the
    // year 202. Tab then commits: dateEntered comes once, and no further dateChanged since the day
    // stays.
    QTest::newRow("leaving rewrites, the day stays")
        << Action([](Window &w) {
               typeText("1.3.2024");
               QTest::keyClick(focusWidget(), Qt::Key_Tab);
               QTRY_VERIFY(hasFocusIn(w.target));
           })
        << QStringList(
               { "", "2024-03-01", "", "2002-03-01", "2020-03-01", "0202-03-01", "2024-03-01" })
        << -1 << 1 << QDate(2024, 3, 1);
}

// Every change of date() is told once it is complete; dateEdited only for the
// user's, dateEntered for a commit.
void tst_TKalendoQtApi::dateSignals()
{
    QFETCH(Action, act);
    QFETCH(QStringList, changes);
    QFETCH(int, edited);
    QFETCH(int, entered);
    QFETCH(QDate, enteredDate);
    if (edited < 0)
        edited = int(changes.size());

    // The control is entered before the spies exist, so whatever the focus change does is not
    // counted.
    QVERIFY(tabInto(*window));
    QCOMPARE(k->date(), qDay(kToday));
    DateSignals spies(k);
    // An invalid QDate turns into an empty string in ISO format, which is how the rows write it.
    QStringList seenByHandler;
    connect(k, &TKalendo::dateChanged, this,
        [&](QDate date) { seenByHandler << date.toString(Qt::ISODate); });
    // A listener sees the change complete: date() and the text agree.
    connect(k, &TKalendo::dateChanged, this, [&](QDate date) { QCOMPARE(k->date(), date); });

    act(*window);
    QTest::qWait(0); // whatever the event loop has left to tell
    QCOMPARE(seenByHandler, changes);
    QCOMPARE(spies.edited.count(), edited);
    // The user's changes are compared with the tail of all changes. With one edit among three
    // changes, for instance, it would have to match the third.
    for (int i = 0; i < edited; ++i)
        QCOMPARE(spies.edited.at(i).at(0).toDate().toString(Qt::ISODate),
            changes.at(changes.size() - edited + i));
    QCOMPARE(spies.entered.count(), entered);
    if (entered > 0)
        QCOMPARE(DateSignals::last(spies.entered), enteredDate);
}

void tst_TKalendoQtApi::typedDateIsSeenWithoutLeaving_data()
{
    QTest::addColumn<bool>("shortcut"); // Ctrl+S, else a toolbar button's click
    QTest::newRow("Ctrl+S") << true;
    QTest::newRow("toolbar button") << false;
}

// A commit that does not move the focus (a shortcut, a toolbar button that
// takes no focus) reads the typed day; the control is not left.
void tst_TKalendoQtApi::typedDateIsSeenWithoutLeaving()
{
    QFETCH(bool, shortcut);

    // The window owns the toolbar, and the toolbar owns the action, so both go with the window in
    // cleanup().
    auto *toolBar = new QToolBar(window.get());
    window->layout()->addWidget(toolBar);
    toolBar->show(); // a shortcut works only for a visible action
    QAction *save = toolBar->addAction(u"Save"_s);
    save->setShortcut(QKeySequence::Save);
    QDate saved;
    // Reads date() at the very moment the action fires, as a program's save slot would. Both the
    // shortcut and the click run this before their QTest call returns.
    connect(save, &QAction::triggered, this, [&] { saved = k->date(); });
    int exits = 0;
    k->OnExit = [&](QObject *) { ++exits; };

    QVERIFY(tabInto(*window));
    typeText("1.2.1997");
    QTest::keyClick(focusWidget(), Qt::Key_Return); // in a plain window: no commit of its own
    QCOMPARE(k->date(), QDate(1997, 2, 1));
    if (shortcut) {
        QTest::keyClick(focusWidget(), Qt::Key_S, Qt::ControlModifier);
    } else {
        auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(save));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The saved day alone would not be enough: a control that lost the focus could have committed
    // on the way out. The focus and the exit count rule that out.
    QCOMPARE(saved, QDate(1997, 2, 1));
    QVERIFY(hasFocusIn(k));
    QCOMPARE(exits, 0);
}

void tst_TKalendoQtApi::everyNewPropertyThroughTheMetaObject_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("initial");
    QTest::newRow("date") << "date"_ba << QVariant(QDate(1997, 2, 1)) << QVariant(qDay(kToday));
    QTest::newRow("minimumDate") << "minimumDate"_ba << QVariant(qDay(kToday - 2))
                                 << QVariant(QDate());
    QTest::newRow("maximumDate") << "maximumDate"_ba << QVariant(qDay(kToday + 2))
                                 << QVariant(QDate());
    QTest::newRow("readOnly") << "readOnly"_ba << QVariant(true) << QVariant(false);
}

// Reaches the properties by name only, as Designer and other generic code do, so a wrong type or a
// forgotten accessor shows here even if the C++ calls work.
void tst_TKalendoQtApi::everyNewPropertyThroughTheMetaObject()
{
    QFETCH(QByteArray, name);
    QFETCH(QVariant, value);
    QFETCH(QVariant, initial);

    const QMetaProperty property
        = k->metaObject()->property(k->metaObject()->indexOfProperty(name.constData()));
    QVERIFY(property.isValid());
    QVERIFY(property.isWritable());
    QVERIFY(property.isDesignable());
    // The exact type counts. QVariant would convert between some types silently, and the value
    // comparisons might then still pass.
    QCOMPARE(property.metaType(), value.metaType());
    QCOMPARE(k->property(name.constData()), initial);
    // Not each property needs a notify signal. Where there is one, a write must send it once with
    // the new value as its first argument.
    std::unique_ptr<QSignalSpy> notified;
    if (property.hasNotifySignal())
        notified = std::make_unique<QSignalSpy>(k, property.notifySignal());

    QVERIFY(k->setProperty(name.constData(), value));
    QCOMPARE(k->property(name.constData()), value);
    if (notified) {
        QCOMPARE(notified->count(), 1);
        QCOMPARE(notified->at(0).at(0), value);
    }
    // A reset has to lead back to the value read before the write. Properties without a reset
    // function skip this.
    if (property.isResettable()) {
        QVERIFY(property.reset(k));
        QCOMPARE(k->property(name.constData()), initial);
    }
}

void tst_TKalendoQtApi::setDateRangeAppliesAtOnce_data()
{
    QTest::addColumn<QDate>("min");
    QTest::addColumn<QDate>("max");
    QTest::addColumn<QDate>("held"); // set before the range
    QTest::addColumn<int>("first"); // the first item's day
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("valid");
    const QDate today = qDay(kToday);
    // Both bounds belong to the range: from two days before today to two days after makes 5 items,
    // with today at index 2.
    QTest::newRow("around the held day")
        << qDay(kToday - 2) << qDay(kToday + 2) << today << kToday - 2 << 5 << 2 << true;
    QTest::newRow("another held day is kept")
        << qDay(kToday - 2) << qDay(kToday + 2) << qDay(kToday + 1) << kToday - 2 << 5 << 3 << true;
    // Today lies before the minimum. The text stays as it was, but no item matches it and the date
    // is not valid.
    QTest::newRow("the held day outside: kept, not valid")
        << qDay(kToday + 1) << qDay(kToday + 3) << today << kToday + 1 << 3 << -1 << false;
    // An open side keeps the usual seven days: today to today + 7 makes 8 items with today first.
    // The next row mirrors it, with today last at index 7.
    QTest::newRow("minimum only") << qDay(kToday) << QDate() << today << kToday << 8 << 0 << true;
    QTest::newRow("maximum only") << QDate() << qDay(kToday) << today << kToday - 7 << 8 << 7
                                  << true;
    // A minimum after the maximum leaves no day at all. The 0 for the first item is never looked
    // at, because the count is 0.
    QTest::newRow("empty range") << qDay(kToday + 1) << qDay(kToday - 1) << today << 0 << 0 << -1
                                 << false;
    // Two invalid dates lift both bounds. The list runs again from today - 7, so today - 3 is item
    // 4.
    QTest::newRow("open: the whole list again")
        << QDate() << QDate() << qDay(kToday - 3) << kToday - 7 << 15 << 4 << true;
}

void tst_TKalendoQtApi::setDateRangeAppliesAtOnce()
{
    QFETCH(QDate, min);
    QFETCH(QDate, max);
    QFETCH(QDate, held);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(bool, valid);

    // Starts from a range that differs from each row's, so that the call under test is a real
    // change. Eleven items are five days on either side plus today; all the held days fit in.
    k->setDateRange(qDay(kToday - 5), qDay(kToday + 5)); // not the range of the row
    QCOMPARE(k->ItemsCount(), 11);
    k->setDate(held);
    // The spies come after the preparation. One call of setDateRange() must send the Qt signal and
    // the classic one exactly once each.
    QSignalSpy minChanged(k, &TKalendo::minimumDateChanged);
    QSignalSpy classicMin(k, &TKalendo::MinDateChanged);

    k->setDateRange(min, max);
    QCOMPARE(k->minimumDate(), min);
    QCOMPARE(k->maximumDate(), max);
    QCOMPARE(minChanged.count(), 1);
    QCOMPARE(classicMin.count(), 1);
    QCOMPARE(k->HasMinDate(), min.isValid());
    QCOMPARE(k->ItemsCount(), count);
    if (count > 0)
        QCOMPARE(k->ItemsGet(0), expectedText(first));
    QCOMPARE(k->ItemIndex(), index);
    // The text keeps the held day even where the new range excludes it; only date() and
    // DateValid() turn.
    QCOMPARE(k->Text(), expectedText(*kalendo::EncodeDate(held.year(), held.month(), held.day())));
    QCOMPARE(k->DateValid(), valid);
    QCOMPARE(k->date(), valid ? held : QDate());

    // The same range again changes nothing, not even after midnight.
    clockValue() += 1;
    // The clock is now a day further. A rebuild would move the open sides of the list, from today
    // - 7 to today - 6 for example, so equal items show that none took place.
    const QStringList items = k->Items();
    k->setDateRange(min, max);
    QCOMPARE(k->Items(), items);
    QCOMPARE(minChanged.count(), 1);
}

// The classic bounds keep their rule: applied by the next rebuild only.
void tst_TKalendoQtApi::classicBoundsStillWaitForARebuild()
{
    k->SetMinDate(kToday - 2);
    QCOMPARE(k->minimumDate(), qDay(kToday - 2));
    // The bound can be read back at once, but the list keeps its 15 items until the rebuild. After
    // it the list runs from today - 2 to today + 7, which makes 10.
    QCOMPARE(k->ItemsCount(), 15);
    QVERIFY(k->DateValid());
    k->RebuildDateList();
    QCOMPARE(k->ItemsCount(), 10);
}

// The new members never throw; what needs a list is done once placed. The
// classic setters keep their failure.
void tst_TKalendoQtApi::withoutParentKeptUntilPlaced()
{
    // The pointer owns the control while it has no parent. The plain pointer beside it stays
    // usable once the ownership has moved on.
    auto lone = std::make_unique<TKalendo>();
    TKalendo *control = lone.get();
    QSignalSpy changed(control, &TKalendo::dateChanged);
    control->setDateRange(qDay(kToday - 1), qDay(kToday + 3));
    control->setDate(qDay(kToday + 2));
    control->setReadOnly(true);
    // The day is known without any list: date() and selectedDate() answer and dateChanged is sent,
    // though there are no items yet.
    QCOMPARE(control->date(), qDay(kToday + 2));
    QCOMPARE(control->selectedDate(), qDay(kToday + 2));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(control->count(), 0);
    QVERIFY_THROWS_EXCEPTION(EInvalidOperation, control->SetDayScope(10));
    QVERIFY_THROWS_EXCEPTION(EInvalidOperation, control->RebuildDateList());

    // Adding it to the layout makes the window its parent and owner, hence the release(). Getting
    // the parent is also what sets off the postponed work.
    window->layout()->addWidget(lone.release());
    QCOMPARE(control->parentWidget(), window.get());
    QCOMPARE(control->ItemsCount(), 5); // the range, at once
    QCOMPARE(control->ItemsGet(0), expectedText(kToday - 1));
    // The range starts at today - 1, so today + 2 is item 3.
    QCOMPARE(control->ItemIndex(), 3);
    QCOMPARE(control->Text(), expectedText(kToday + 2));
    QCOMPARE(control->date(), qDay(kToday + 2));
    QVERIFY(control->DateValid());
    QVERIFY(control->isReadOnly());
    QVERIFY(control->lineEdit()->isReadOnly());
    // Still the one signal from setDate(): building the list around the same day is no change of
    // the date.
    QCOMPARE(changed.count(), 1);
}

void tst_TKalendoQtApi::readOnlyRefusesTheUser_data()
{
    QTest::addColumn<TComboBoxStyle>("style");
    QTest::addColumn<bool>("styleRoundTrip"); // to list-only and back after setReadOnly
    QTest::addColumn<bool>("qtStyleChange");
    QTest::newRow("editable") << csDropDown << false << false;
    QTest::newRow("list only") << csDropDownList << false << false;
    QTest::newRow("after a change of Style") << csDropDown << true << false;
    QTest::newRow("after a change of QStyle") << csDropDown << false << true;
}

void tst_TKalendoQtApi::readOnlyRefusesTheUser()
{
    QFETCH(TComboBoxStyle, style);
    QFETCH(bool, styleRoundTrip);
    QFETCH(bool, qtStyleChange);

    k->SetCalendarPopup(true);
    k->SetStyle(style);
    k->SetItemIndex(7);
    k->setReadOnly(true);
    if (styleRoundTrip) {
        // The change of style drops the selection, so item 7 has to be selected again for all rows
        // to start alike.
        k->SetStyle(csDropDownList);
        k->SetStyle(style);
        k->SetItemIndex(7);
    }
    if (qtStyleChange) {
        // setStyle() does not take ownership, so the style needs a parent of its own that outlives
        // the control's use of it.
        QStyle *fusion = QStyleFactory::create(u"Fusion"_s);
        fusion->setParent(window.get()); // goes after the control
        k->setStyle(fusion);
    }
    // A complete date, so that a paste that got through would change the text and be noticed.
    QApplication::clipboard()->setText(u"01.01.2000"_s);
    int changes = 0;
    k->OnChange = [&](QObject *) { ++changes; };
    DateSignals spies(k);
    QVERIFY(tabInto(*window));
    const QString text = expectedText(kToday);
    QCOMPARE(k->Text(), text);

    // Lets the event loop run first, so that a late signal or popup is seen as well. QFAIL leaves
    // only the lambda, so after a failure the following inputs are still tried.
    const auto unchanged = [&](const char *what) {
        QTest::qWait(0);
        if (k->Text() != text || k->ItemIndex() != 7 || changes != 0 || !spies.changed.isEmpty()
            || QApplication::activePopupWidget() || k->view()->isVisible())
            QFAIL(what);
    };
    // Selects the text first; a key that got through would then replace it, and the length limit
    // could not be what stops it.
    QTest::keyClick(focusWidget(), Qt::Key_Home);
    QTest::keyClick(focusWidget(), Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(focusWidget(), u"1"_s); // over the selection, within the typed limit
    unchanged("typing");
    QTest::keyClick(focusWidget(), Qt::Key_Backspace);
    unchanged("Backspace");
    QTest::keyClick(focusWidget(), Qt::Key_V, Qt::ControlModifier);
    unchanged("Ctrl+V");
    // Down followed by Up could end on the same item. The counts of OnChange and dateChanged would
    // still give the movement away.
    for (const Qt::Key key : { Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_Home })
        QTest::keyClick(focusWidget(), key);
    unchanged("keys that change the item");
    // Calendar mode is on, so either key would normally open the calendar; neither a popup nor the
    // list may appear.
    QTest::keyClick(focusWidget(), Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(focusWidget(), Qt::Key_F4);
    unchanged("keys that open the calendar");
    // Six pixels from the right edge and halfway down, where the arrow button is.
    QTest::mouseClick(k, Qt::LeftButton, {}, QPoint(k->width() - 6, k->height() / 2));
    unchanged("the arrow button");
    const QPoint at = k->rect().center();
    // One notch downwards, which would step to another item on a control that can be changed. It
    // is sent directly to the control and handled before sendEvent() returns.
    QWheelEvent wheel(at, k->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(k, &wheel);
    unchanged("the wheel");

    // The program still writes it.
    k->setDate(qDay(kToday + 2));
    QCOMPARE(k->date(), qDay(kToday + 2));
}

void tst_TKalendoQtApi::readOnlyTextIsSelectableAndCopyable()
{
    k->setReadOnly(true);
    QVERIFY(tabInto(*window));
    // Empties the clipboard, so that the text found later can only come from this Ctrl+C.
    QApplication::clipboard()->clear();
    QTest::keyClick(focusWidget(), Qt::Key_Home);
    QTest::keyClick(focusWidget(), Qt::Key_End, Qt::ShiftModifier); // keeps the suffix
    QCOMPARE(k->lineEdit()->selectedText(), expectedText(kToday));
    QTest::keyClick(focusWidget(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), expectedText(kToday));
    // Cutting must leave the text whole; only the copy is allowed on a read-only control.
    QTest::keyClick(focusWidget(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(k->Text(), expectedText(kToday));
}

// Qt sends the notice to every widget; each control reloads the settings and
// rebuilds its list in them, keeping the day it held. A list never built stays
// empty.
void tst_TKalendoQtApi::localeChangeRebuildsKeepingTheDay()
{
    // A second control with its own scope and day, to show that each one rebuilds with what it
    // held and not with common values: two days on either side make 5 items, and tomorrow is item
    // 3.
    auto *second = new TKalendo(window.get());
    window->layout()->addWidget(second);
    second->SetDayScope(2);
    second->setDate(qDay(kToday + 1));
    // Has a parent, but nothing has asked it for a list yet.
    auto *unbuilt = new TKalendo(window.get());
    window->layout()->addWidget(unbuilt);
    k->setDate(qDay(kToday - 3));

    // Settings the environment does not have, so that the reload shows.
    kalendo::dateSettings().ShortDateFormat = "yyyy|mm|dd";
    kalendo::dateSettings().DateSeparator = '|';
    k->RebuildDateList();
    // The rebuild selected today again, so the held day is set once more before the notice; the
    // same goes for the second control.
    k->setDate(qDay(kToday - 3));
    second->RebuildDateList();
    second->setDate(qDay(kToday + 1));
    const kalendo::DateSettings before = kalendo::dateSettings();
    // Today - 3 is 2 March. The first ten characters are the date itself, without the weekday
    // behind it.
    QCOMPARE(k->Text().left(10), u"2024|03|02"_s);
    QSignalSpy changed(k, &TKalendo::dateChanged);

    // Sent to the application object, as Qt does when the system's settings change, and handled
    // before the next line.
    QEvent notice(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &notice);
    QVERIFY(kalendo::dateSettings().ShortDateFormat != before.ShortDateFormat);

    QCOMPARE(k->ItemsCount(), 15);
    QCOMPARE(k->ItemsGet(0), expectedText(kToday - 7));
    QCOMPARE(k->ItemIndex(), 4);
    QCOMPARE(k->Text(), expectedText(kToday - 3));
    QCOMPARE(k->date(), qDay(kToday - 3));
    QVERIFY(k->DateValid());
    QCOMPARE(changed.count(), 0); // the same day throughout
    QCOMPARE(second->ItemsCount(), 5);
    QCOMPARE(second->ItemIndex(), 3);
    QCOMPARE(second->date(), qDay(kToday + 1));
    QCOMPARE(unbuilt->count(), 0);

    // A widget's own locale is no notice of the system's.
    kalendo::dateSettings() = before;
    // The special format is back in force, so a reload would replace it and be noticed.
    // setLocale() sends the window and its children an event of the same type, which the control
    // must tell from the system's notice.
    const QStringList items = k->Items();
    window->setLocale(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(kalendo::dateSettings(), before);
    QCOMPARE(k->Items(), items);
}

void tst_TKalendoQtApi::dialogAcceptReadsTheTypedDay_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers() << true;
    QTest::newRow("Enter on the keypad")
        << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
    QTest::newRow("Escape") << Qt::Key_Escape << Qt::KeyboardModifiers() << false;
}

// Return accepts without the focus leaving the control: the accept slot
// reads the typed day from date(), while validation has not run yet.
void tst_TKalendoQtApi::dialogAcceptReadsTheTypedDay()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, accepted);

    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *due = new TKalendo(&dialog);
    // Builds the list with today selected, the day that selectedDate() still has to give when the
    // dialog is accepted.
    due->SetDayScope(3);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(due);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Both start with a valid date that no row uses. After Escape the slot must not have run, and
    // the untouched value proves it.
    QDate read(1, 1, 1);
    QDate selectedThen(1, 1, 1);
    connect(&dialog, &QDialog::accepted, this, [&] {
        read = due->date();
        selectedThen = due->selectedDate();
    });
    int keyDowns = 0;
    due->OnKeyDown = [&](QObject *, quint16 &, TShiftState) { ++keyDowns; };
    QVERIFY(showAndActivate(dialog));
    due->setFocus();
    QTRY_VERIFY(hasFocusIn(due));

    typeText("1.2.1997");
    // The typed characters went through OnKeyDown and were counted, so the count starts again for
    // the one key under test.
    keyDowns = 0;
    QTest::keyClick(focusWidget(), key, modifiers);
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), accepted ? QDialog::Accepted : QDialog::Rejected);
    QCOMPARE(keyDowns, 0); // the dialog's keys, past the hooks
    if (accepted) {
        QCOMPARE(read, QDate(1997, 2, 1));
        QCOMPARE(selectedThen, qDay(kToday)); // not validated: the control was not left
    } else {
        QCOMPARE(read, QDate(1, 1, 1));
    }
}

// The mapper writes and reads the USER property: a QDate column stays one.
void tst_TKalendoQtApi::dataWidgetMapperBothWays()
{
    QStandardItemModel model(2, 2);
    // Stored as QDate and not as text, so that the checks of the type below can tell whether the
    // mapper brings the same type back.
    model.setData(model.index(0, 0), QDate(1997, 2, 1));
    model.setData(model.index(1, 0), qDay(kToday + 1));
    model.setData(model.index(0, 1), u"first"_s);
    model.setData(model.index(1, 1), u"second"_s);
    QDataWidgetMapper mapper;
    mapper.setModel(&model);
    mapper.addMapping(k, 0);
    mapper.addMapping(window->after, 1);

    mapper.toFirst();
    QCOMPARE(k->date(), QDate(1997, 2, 1));
    QCOMPARE(k->Text(), expectedText(dayOf(1997, 2, 1)));
    QVERIFY(k->DateValid());
    mapper.toNext();
    QCOMPARE(k->date(), qDay(kToday + 1));
    // Today is item 7, so the day after it is item 8.
    QCOMPARE(k->ItemIndex(), 8);

    // Typed, then left for another mapped widget: the mapper commits.
    QVERIFY(tabInto(*window));
    // The mapper submits by itself by default, so moving the focus to the other mapped widget is
    // enough to write the current row. The day comes first: this is 3 April.
    typeText("3.4.2025");
    window->after->setFocus();
    QTRY_VERIFY(window->after->hasFocus());
    const QVariant stored = model.data(model.index(1, 0));
    QCOMPARE(stored.typeId(), QMetaType::QDate);
    QCOMPARE(stored.toDate(), QDate(2025, 4, 3));

    // A text that names no day is stored as an invalid QDate, still a QDate.
    QVERIFY(tabInto(*window));
    typeText("31.2.2025");
    // submit() writes all mapped columns of the row, so the text column is checked too: it must
    // keep its own type.
    QVERIFY(mapper.submit());
    QCOMPARE(model.data(model.index(1, 0)).typeId(), QMetaType::QDate);
    QVERIFY(!model.data(model.index(1, 0)).toDate().isValid());
    QCOMPARE(model.data(model.index(1, 1)).typeId(), QMetaType::QString);
    // The first row was never current during the edits, so it must still give its old date.
    mapper.toFirst();
    QCOMPARE(k->date(), QDate(1997, 2, 1));
}

void tst_TKalendoQtApi::itemEditorFactoryInATableView_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QDate>("stored");
    QTest::newRow("typed and Return") << "3.4.2025" << Qt::Key_Return << QDate(2025, 4, 3);
    QTest::newRow("typed and Enter") << "3.4.2025" << Qt::Key_Enter << QDate(2025, 4, 3);
    QTest::newRow("typed and Escape: the old date")
        << "3.4.2025" << Qt::Key_Escape << QDate(1997, 2, 1);
}

// TKalendo registered as the editor of QDate cells.
void tst_TKalendoQtApi::itemEditorFactoryInATableView()
{
    QFETCH(QString, typed);
    QFETCH(Qt::Key, key);
    QFETCH(QDate, stored);

    // The order of these locals matters: neither the delegate nor the view owns what it is given,
    // so factory, delegate and model have to outlive the view. The factory does own the creator
    // registered with it.
    QItemEditorFactory factory;
    factory.registerEditor(QMetaType::QDate, new QStandardItemEditorCreator<TKalendo>());
    QStyledItemDelegate delegate;
    delegate.setItemEditorFactory(&factory);
    QStandardItemModel model(2, 1);
    model.setData(model.index(0, 0), QDate(1997, 2, 1));
    model.setData(model.index(1, 0), QDate(2000, 1, 1));
    QTableView view;
    view.setItemDelegate(&delegate);
    view.setModel(&model);
    // Only F2 opens an editor, so no other key or click can start one by accident.
    view.setEditTriggers(QAbstractItemView::EditKeyPressed);
    QVERIFY(showAndActivate(view));
    view.setCurrentIndex(model.index(0, 0));
    view.setFocus();
    QTRY_VERIFY(view.hasFocus());

    QTest::keyClick(focusWidget(), Qt::Key_F2);
    // The editor itself has the focus, not a child of it, so the cast works on the focus widget
    // directly.
    auto *editor = qobject_cast<TKalendo *>(focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->date(), QDate(1997, 2, 1));
    QCOMPARE(editor->Text(), expectedText(dayOf(1997, 2, 1)));
    typeText(typed);
    QTest::keyClick(focusWidget(), key);
    // The view deletes its editor later, from the event loop, so this waits for it to be gone
    // before the model is read.
    QTRY_VERIFY(!view.findChild<TKalendo *>());
    const QVariant data = model.data(model.index(0, 0));
    QCOMPARE(data.typeId(), QMetaType::QDate);
    QCOMPARE(data.toDate(), stored);
    // The neighbouring cell uses the same kind of editor and must not be touched by this edit.
    QCOMPARE(model.data(model.index(1, 0)).toDate(), QDate(2000, 1, 1));
}

// Creates the QApplication that widgets, focus and clipboard need and runs the slots. The moc
// output is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(tst_TKalendoQtApi)
#include "tst_tkalendo_qtapi.moc"

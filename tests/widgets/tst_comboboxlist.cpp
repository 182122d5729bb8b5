// The list, the text, the typed-length limit and the style of the combo box
// base, and which of them raise OnChange and OnClick.
#include "comboboxfixture.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <functional>

// The tests drive a combo box by calls or by synthesized keys, clicks and wheel events, then
// compare its list, index, text and logged events. Many run once per style, because csDropDown
// holds free text while csDropDownList shows only the text of a selected item. The window behind a
// combo box is made on demand: a call that needs it creates it if there is a parent and throws if
// there is none. Until then text, limit and style are only stored, so the order of parent, setters
// and first list call decides which path a test exercises.
Q_DECLARE_METATYPE(TComboBoxStyle)

namespace {

// Opens the bulk path to the tests.
struct BulkCombo : TComboBox
{
    using TComboBox::TComboBox;
    using TCustomComboBox::ReplaceItems;
};

// Counts the events a combo box raises, with the text each one saw.
struct EventLog
{
    // One string per event in the order raised, so a single comparison checks order, number and
    // text together.
    QStringList entries;
    // The handlers keep the address of this log and of the combo box, so the log must stay in
    // place for as long as the combo box can raise events.
    explicit EventLog(TCustomComboBox *combo)
    {
        // Text() is read inside the handler, not afterwards, so an entry proves what the text
        // already was when the event arrived.
        combo->OnChange = [this, combo](QObject *) { entries << "change:" + combo->Text(); };
        combo->OnClick = [this, combo](QObject *) { entries << "click:" + combo->Text(); };
    }
};

// Valid indexes are 0 to 2. The first letters differ and the order is already alphabetical, so one
// typed letter can match one item at most.
const QStringList kItems { QStringLiteral("alpha"), QStringLiteral("beta"),
    QStringLiteral("gamma") };

} // namespace

// QTest runs the private slots in the order declared and takes the rows of a test from the slot of
// the same name ending in _data. The class has no fields: the tests build their own widgets and
// share nothing but kItems.
class tst_ComboBoxList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void styles_data();
    // Forwarding to styles_data() runs the test once per style; the column name "style" there must
    // match the QFETCH in the test.
    void clearKeepsEditableText_data() { styles_data(); }
    void clearKeepsEditableText();
    void addAppendsInOrderAndSelectsNothing_data() { styles_data(); }
    void addAppendsInOrderAndSelectsNothing();
    void replaceKeepsTextAndSelectsNothing_data() { styles_data(); }
    void replaceKeepsTextAndSelectsNothing();
    void itemWithoutIndexIsEmpty_data();
    void itemWithoutIndexIsEmpty();
    void setItemIndexWritesItemText_data() { styles_data(); }
    void setItemIndexWritesItemText();
    void noParentRaisesBeforeAnythingChanges_data();
    void noParentRaisesBeforeAnythingChanges();
    void capacityRefusalKeepsPartialList_data();
    void capacityRefusalKeepsPartialList();
    void textBeforeWindowIsStoredAndApplied_data();
    void textBeforeWindowIsStoredAndApplied();
    void writingEqualTextDoesNothing();
    void listOnlyTextWriteSelectsNoMatchingItem();
    void programTextsIgnoreMaxLength();
    void maxLengthAppliedOnCreation_data();
    void maxLengthAppliedOnCreation();
    void maxLengthWrittenToExistingWindow_data();
    void maxLengthWrittenToExistingWindow();
    void styleSwitchKeepsItemsAndText_data();
    void styleSwitchKeepsItemsAndText();
    void styleSwitchKeepsKeyAndEditHandling();
    void styleWithoutWindowIsOnlyStored();
    void programCallsRaiseNoEvents_data();
    void programCallsRaiseNoEvents();
    void userSelectionWritesTextThenClickThenChange_data();
    void userSelectionWritesTextThenClickThenChange();
    void popupPickRaisesClickThenChange();
    void userEditRaisesChange();
    void enterInsertsNoItemAndNothingCompletes();
    void wheelOverUnfocusedComboChangesNothing();
    void sortedListStaysSorted();
};

void tst_ComboBoxList::styles_data()
{
    QTest::addColumn<TComboBoxStyle>("style");
    QTest::newRow("csDropDown") << csDropDown;
    QTest::newRow("csDropDownList") << csDropDownList;
}

// QComboBox::clear() empties the edit text of an editable combo box.
void tst_ComboBoxList::clearKeepsEditableText()
{
    QFETCH(TComboBoxStyle, style);
    ComboWindow w(style);
    w.first->SetItems(kItems);
    w.first->SetItemIndex(1);
    w.first->SetText(QStringLiteral("typed"));
    // Read back instead of assumed to be "typed", because the list-only style does not take free
    // text.
    const QString shown = w.first->Text();

    w.first->ItemsClear();

    QCOMPARE(w.first->ItemsCount(), 0);
    QCOMPARE(w.first->ItemIndex(), -1);
    // With the list gone, the editable field keeps its text although the index is -1, while the
    // list-only style has no item left to show.
    QCOMPARE(w.first->Text(), style == csDropDown ? shown : QString());
    // Text() and QComboBox's own currentText() must agree, or the field would show something other
    // than what the program reads.
    QCOMPARE(w.first->currentText(), w.first->Text());
}

// QComboBox selects the first row that arrives in an empty list.
void tst_ComboBoxList::addAppendsInOrderAndSelectsNothing()
{
    QFETCH(TComboBoxStyle, style);
    ComboWindow w(style);
    w.first->ItemsClear(); // makes the window
    // Written once the window exists, so that it goes to the live combo box and is not just stored
    // for later.
    w.first->SetText(QStringLiteral("kept"));
    const QString before = w.first->Text();
    for (const QString &text : kItems)
        w.first->ItemsAdd(text);

    QCOMPARE(w.first->Items(), kItems);
    QCOMPARE(w.first->ItemIndex(), -1);
    QCOMPARE(w.first->Text(), before);
    // Items() is the wrapper's view of the list; itemText() asks QComboBox itself, row by row.
    for (int i = 0; i < kItems.size(); ++i)
        QCOMPARE(w.first->itemText(i), kItems[i]);
}

void tst_ComboBoxList::replaceKeepsTextAndSelectsNothing()
{
    QFETCH(TComboBoxStyle, style);
    ComboWindow base(style);
    // ReplaceItems is reachable only through BulkCombo, so the test adds its own combo box and
    // uses the ComboWindow just for a parent, which also deletes it.
    auto *combo = new BulkCombo(&base.window);
    combo->SetStyle(style);
    combo->ReplaceItems(kItems);
    combo->SetItemIndex(2);
    combo->SetText(QStringLiteral("own text"));
    const QString before = combo->Text();

    const QStringList next { QStringLiteral("one"), QStringLiteral("two") };
    combo->ReplaceItems(next);

    QCOMPARE(combo->Items(), next);
    QCOMPARE(combo->ItemIndex(), -1);
    QCOMPARE(combo->Text(), style == csDropDown ? before : QString());
    // An empty replacement takes the same bulk path and must leave no rows behind.
    combo->ReplaceItems({});
    QCOMPARE(combo->ItemsCount(), 0);
}

void tst_ComboBoxList::itemWithoutIndexIsEmpty_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    // Three items make 2 the last valid index, so 3 is the first one past the end.
    QTest::newRow("count") << 3;
    QTest::newRow("far below") << -100;
    QTest::newRow("far above") << 1'000'000;
}

void tst_ComboBoxList::itemWithoutIndexIsEmpty()
{
    QFETCH(int, index);
    ComboWindow w;
    w.first->SetItems(kItems);
    QCOMPARE(w.first->ItemsGet(index), QString());
}

void tst_ComboBoxList::setItemIndexWritesItemText()
{
    QFETCH(TComboBoxStyle, style);
    ComboWindow w(style);
    EventLog log(w.first);
    // Watches QComboBox's own signal too, so an index change that leaks out below OnChange and
    // OnClick is caught as well.
    QSignalSpy indexChanged(w.first, &QComboBox::currentIndexChanged);
    w.first->SetItems(kItems);
    w.first->SetText(QStringLiteral("other"));

    w.first->SetItemIndex(1);
    QCOMPARE(w.first->ItemIndex(), 1);
    QCOMPARE(w.first->Text(), kItems[1]);
    // The same index again writes the item text over an edited text.
    w.first->SetText(QStringLiteral("edited"));
    // The index is already 1 here. A setter that returned early on an equal index would leave
    // "edited" in the field.
    w.first->SetItemIndex(1);
    QCOMPARE(w.first->Text(), kItems[1]);

    QCOMPARE(log.entries, QStringList());
    QCOMPARE(indexChanged.count(), 0);
}

void tst_ComboBoxList::noParentRaisesBeforeAnythingChanges_data()
{
    // The operations are stored as functions so that one test body can check the same failure for
    // all of them. Each row needs the window, even the plain reads such as ItemsCount.
    QTest::addColumn<std::function<void(BulkCombo &)>>("operation");
    QTest::newRow("ItemsClear") << std::function<void(BulkCombo &)>(
        [](BulkCombo &c) { c.ItemsClear(); });
    QTest::newRow("ItemsAdd") << std::function<void(BulkCombo &)>(
        [](BulkCombo &c) { c.ItemsAdd("x"); });
    QTest::newRow("ItemsGet") << std::function<void(BulkCombo &)>(
        [](BulkCombo &c) { (void)c.ItemsGet(0); });
    QTest::newRow("ItemsCount") << std::function<void(BulkCombo &)>(
        [](BulkCombo &c) { (void)c.ItemsCount(); });
    QTest::newRow("ItemIndex") << std::function<void(BulkCombo &)>(
        [](BulkCombo &c) { (void)c.ItemIndex(); });
    QTest::newRow("SetItemIndex") << std::function<void(BulkCombo &)>(
        [](BulkCombo &c) { c.SetItemIndex(0); });
    QTest::newRow("ReplaceItems") << std::function<void(BulkCombo &)>(
        [](BulkCombo &c) { c.ReplaceItems({ "x" }); });
    QTest::newRow("Items property")
        << std::function<void(BulkCombo &)>([](BulkCombo &c) { c.SetItems({ "x" }); });
}

void tst_ComboBoxList::noParentRaisesBeforeAnythingChanges()
{
    QFETCH(std::function<void(BulkCombo &)>, operation);
    // There is no parent, so the window cannot be made. The two setters below still work, because
    // they only store their values.
    BulkCombo combo;
    combo.SetText(QStringLiteral("stored"));
    combo.SetMaxLength(4);

    QVERIFY_THROWS_EXCEPTION(EInvalidOperation, operation(combo));

    QVERIFY(!combo.HandleAllocated());
    // Uses count() and currentIndex() of QComboBox, because ItemsCount() and ItemIndex() would
    // themselves throw without a parent.
    QCOMPARE(combo.count(), 0);
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(combo.Text(), QStringLiteral("stored"));
    QCOMPARE(combo.MaxLength(), 4);
}

void tst_ComboBoxList::capacityRefusalKeepsPartialList_data()
{
    QTest::addColumn<bool>("bulk");
    QTest::addColumn<TComboBoxStyle>("style");
    QTest::newRow("ItemsAdd past the capacity") << false << csDropDown;
    QTest::newRow("ReplaceItems past the capacity") << true << csDropDown;
    QTest::newRow("ReplaceItems past the capacity, list-only") << true << csDropDownList;
}

void tst_ComboBoxList::capacityRefusalKeepsPartialList()
{
    QFETCH(bool, bulk);
    QFETCH(TComboBoxStyle, style);
    ComboWindow base(style);
    auto *combo = new BulkCombo(&base.window);
    combo->SetStyle(style);
    // The old item, its selection and its text are there so the checks can tell what a failed
    // replacement removes and what it keeps.
    combo->ReplaceItems({ QStringLiteral("old") });
    combo->SetItemIndex(0);
    combo->SetText(QStringLiteral("before"));
    const QString before = combo->Text();

    QStringList texts;
    // Each text is its own row number, so row n must hold "n"; five texts more than fit make the
    // bulk call run over.
    for (int i = 0; i < TCustomComboBox::ItemCapacity + 5; ++i)
        texts.append(QString::number(i));
    if (bulk) {
        // The exception does not roll back: the old list is gone and the texts that fit stay in.
        QVERIFY_THROWS_EXCEPTION(EOutOfResources, combo->ReplaceItems(texts));
    } else {
        // Fills the list exactly to the capacity, which must succeed, so that the single add after
        // it is the one refused.
        combo->ReplaceItems(texts.first(TCustomComboBox::ItemCapacity));
        QVERIFY_THROWS_EXCEPTION(EOutOfResources, combo->ItemsAdd(QStringLiteral("one more")));
    }

    QCOMPARE(combo->ItemsCount(), TCustomComboBox::ItemCapacity);
    QCOMPARE(combo->ItemsGet(0), QStringLiteral("0"));
    // The last row that fits is checked by its text, so a list with the right count but shifted
    // rows would fail.
    QCOMPARE(combo->ItemsGet(TCustomComboBox::ItemCapacity - 1),
        QString::number(TCustomComboBox::ItemCapacity - 1));
    QCOMPARE(combo->ItemIndex(), -1);
    QCOMPARE(combo->Text(), style == csDropDown ? before : QString());
}

void tst_ComboBoxList::textBeforeWindowIsStoredAndApplied_data()
{
    QTest::addColumn<TComboBoxStyle>("style");
    QTest::addColumn<QString>("afterCreation");
    QTest::newRow("csDropDown") << csDropDown << QStringLiteral("stored");
    // The stored text names no selected item, so the list-only style drops it once the window is
    // made.
    QTest::newRow("csDropDownList") << csDropDownList << QString();
}

void tst_ComboBoxList::textBeforeWindowIsStoredAndApplied()
{
    QFETCH(TComboBoxStyle, style);
    QFETCH(QString, afterCreation);
    QWidget window;
    auto *combo = new TComboBox; // no parent yet, so no window
    combo->SetStyle(style);
    combo->SetText(QStringLiteral("stored"));
    // Without a window Text() answers with the stored value, in the list-only style too.
    QCOMPARE(combo->Text(), QStringLiteral("stored"));
    QVERIFY(!combo->HandleAllocated());

    combo->setParent(&window);
    QCOMPARE(combo->ItemsCount(), 0); // needs the window, so makes it
    QVERIFY(combo->HandleAllocated());
    QCOMPARE(combo->Text(), afterCreation);
    QCOMPARE(combo->currentText(), afterCreation);
}

void tst_ComboBoxList::writingEqualTextDoesNothing()
{
    ComboWindow w;
    w.first->ItemsClear(); // makes the window
    w.first->SetText(QStringLiteral("same"));
    // The selection serves as the probe: writing a QLineEdit's text again clears it, so it
    // survives only if the equal write is skipped.
    w.first->SelectAll();
    w.first->SetText(QStringLiteral("same"));
    QCOMPARE(w.first->lineEdit()->selectedText(), QStringLiteral("same"));
}

// QComboBox::setCurrentText in the list-only style selects a matching item.
void tst_ComboBoxList::listOnlyTextWriteSelectsNoMatchingItem()
{
    ComboWindow w(csDropDownList);
    w.first->SetItems(kItems);
    // "beta" exists at row 1, so a match by text would show up as index 1.
    w.first->SetText(kItems[1]);
    QCOMPARE(w.first->ItemIndex(), -1);
    QCOMPARE(w.first->Text(), QString());
    w.first->SelectAll(); // nothing to select, and nothing breaks
}

// QLineEdit::setMaxLength cuts the texts that setText writes.
void tst_ComboBoxList::programTextsIgnoreMaxLength()
{
    ComboWindow w;
    w.first->SetItems({ QStringLiteral("a rather long item text") });
    w.first->SetMaxLength(3);
    // The limit of 3 is for typing only; these eight characters must arrive whole, as must the
    // longer item text below.
    w.first->SetText(QStringLiteral("abcdefgh"));
    QCOMPARE(w.first->Text(), QStringLiteral("abcdefgh"));
    w.first->SetItemIndex(0);
    QCOMPARE(w.first->Text(), QStringLiteral("a rather long item text"));
    const QString huge(40'000, QLatin1Char('x')); // beyond QLineEdit's default limit
    w.first->SetText(huge);
    QCOMPARE(w.first->Text().size(), huge.size());
}

void tst_ComboBoxList::maxLengthAppliedOnCreation_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("typeable");
    // The stored number and the effective limit differ: MaxLength() still answers 0, -1 or 300,
    // while the field takes 255 characters.
    QTest::newRow("0 counts as 255") << 0 << 255;
    QTest::newRow("negative counts as 255") << -1 << 255;
    QTest::newRow("above 255 counts as 255") << 300 << 255;
    QTest::newRow("5 stays 5") << 5 << 5;
    QTest::newRow("255 stays 255") << 255 << 255;
}

void tst_ComboBoxList::maxLengthAppliedOnCreation()
{
    QFETCH(int, stored);
    QFETCH(int, typeable);
    ComboWindow w;
    auto *combo = new TComboBox; // created with the window, below
    // Set before there is a parent, so the value is stored and only takes effect when the window
    // is created.
    combo->SetMaxLength(stored);
    combo->setParent(&w.window);
    w.window.layout()->addWidget(combo);
    QVERIFY(w.showWith(combo));
    QVERIFY(combo->HandleAllocated());
    QCOMPARE(combo->MaxLength(), stored);

    // 400 keys exceed the largest limit in the rows, so it is the limit and not the input that
    // ends the text.
    QTest::keyClicks(focused(), QString(400, QLatin1Char('7')));
    QCOMPARE(combo->Text().size(), typeable);
}

void tst_ComboBoxList::maxLengthWrittenToExistingWindow_data()
{
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("typeable");
    QTest::addColumn<int>("afterStyleSwitch");
    // A write to a live window is taken as it is: 0 lifts the limit and all 400 keys arrive.
    // Creation turns the same stored 0 into 255.
    QTest::newRow("0: no limit until re-created") << 0 << 400 << 255;
    QTest::newRow("300 unchanged") << 300 << 300 << 255;
    QTest::newRow("4") << 4 << 4 << 4;
}

void tst_ComboBoxList::maxLengthWrittenToExistingWindow()
{
    QFETCH(int, written);
    QFETCH(int, typeable);
    QFETCH(int, afterStyleSwitch);
    ComboWindow w;
    // A real limit of 10 comes first, so the row with 0 has to lift something and does not just
    // find an unlimited field.
    w.first->SetMaxLength(10);
    QVERIFY(w.showWith(w.first));
    w.first->SetMaxLength(written);
    QTest::keyClicks(focused(), QString(400, QLatin1Char('1')));
    QCOMPARE(w.first->Text().size(), typeable);

    // Made again in a new style, the window gets the stored value as on creation.
    w.first->SetStyle(csDropDownList);
    // The two switches make the window anew, which puts the stored value through the creation
    // rule: 300, in force as 300 until now, becomes 255.
    w.first->SetStyle(csDropDown);
    // Empties the field so that the count below covers only the keys typed after the switch.
    w.first->SetText(QString());
    QTest::keyClicks(focused(), QString(400, QLatin1Char('2')));
    QCOMPARE(w.first->Text().size(), afterStyleSwitch);
}

void tst_ComboBoxList::styleSwitchKeepsItemsAndText_data()
{
    QTest::addColumn<int>("picked");
    QTest::addColumn<QString>("editableText");
    QTest::newRow("nothing picked in the list-only style") << -1 << QString();
    QTest::newRow("an item picked in the list-only style") << 2 << kItems[2];
}

// setEditable(false) keeps or picks a current item; setEditable(true) makes a
// fresh line edit.
void tst_ComboBoxList::styleSwitchKeepsItemsAndText()
{
    QFETCH(int, picked);
    QFETCH(QString, editableText);
    ComboWindow w;
    EventLog log(w.first);
    w.first->SetItems(kItems);
    w.first->SetItemIndex(1);

    w.first->SetStyle(csDropDownList);
    QCOMPARE(w.first->Items(), kItems);
    // "beta" was selected, yet the switch must neither keep it nor let QComboBox pick a row of its
    // own.
    QCOMPARE(w.first->ItemIndex(), -1);
    QCOMPARE(w.first->Text(), QString());
    QVERIFY(!w.first->lineEdit());
    if (picked >= 0)
        w.first->SetItemIndex(picked);

    w.first->SetStyle(csDropDown);
    QCOMPARE(w.first->Items(), kItems);
    // Only the text crosses into the editable style: after picking row 2 the field reads "gamma"
    // while the index is -1.
    QCOMPARE(w.first->ItemIndex(), -1);
    QVERIFY(w.first->lineEdit());
    QCOMPARE(w.first->Text(), editableText);
    QCOMPARE(log.entries, QStringList());
}

// The fresh line edit must be wired like the first one: typing limit, key
// hooks, OnChange from edits, OnDblClick, no completion.
void tst_ComboBoxList::styleSwitchKeepsKeyAndEditHandling()
{
    ComboWindow w;
    int keyPresses = 0;
    int changes = 0;
    int doubleClicks = 0;
    w.first->OnKeyPress = [&](QObject *, char &) { ++keyPresses; };
    w.first->OnChange = [&](QObject *) { ++changes; };
    w.first->OnDblClick = [&](QObject *) { ++doubleClicks; };
    // The item is longer than the limit and begins with the letters typed later, so both a lost
    // limit and a returned completer would show in the text.
    w.first->SetItems({ QStringLiteral("abcdef") });
    w.first->SetMaxLength(3);
    QVERIFY(w.showWith(w.first));

    w.first->SetStyle(csDropDownList);
    QCOMPARE(focused(), w.first);
    QTest::keyClick(focused(), Qt::Key_A); // picks "abcdef" by its first letter
    QCOMPARE(keyPresses, 1);
    QCOMPARE(w.first->Text(), QStringLiteral("abcdef"));

    w.first->SetStyle(csDropDown);
    QCOMPARE(focused(), w.first);
    QCOMPARE(w.first->Text(), QStringLiteral("abcdef"));
    w.first->SetText(QString());
    // The pick by letter has already counted a key press and may have raised a change, so both
    // counters start again here.
    keyPresses = 0;
    changes = 0;
    QTest::keyClicks(focused(), QStringLiteral("abcd"));
    QCOMPARE(keyPresses, 4);
    // All four keys reach the hook, but the limit of 3 stops the "d", leaving changes for "a",
    // "ab" and "abc".
    QCOMPARE(changes, 3);
    QCOMPARE(w.first->Text(), QStringLiteral("abc")); // limit kept, nothing completed
    QTest::mouseDClick(w.first->lineEdit(), Qt::LeftButton);
    QCOMPARE(doubleClicks, 1);
}

void tst_ComboBoxList::styleWithoutWindowIsOnlyStored()
{
    TComboBox combo;
    combo.SetText(QStringLiteral("stored"));
    combo.SetStyle(csDropDownList);
    QCOMPARE(combo.Style(), csDropDownList);
    QVERIFY(!combo.HandleAllocated());
    // The list-only style would drop this text if a window were made; with none, it survives the
    // switch there and back.
    QCOMPARE(combo.Text(), QStringLiteral("stored"));
    combo.SetStyle(csDropDown);
    QCOMPARE(combo.Text(), QStringLiteral("stored"));
}

void tst_ComboBoxList::programCallsRaiseNoEvents_data()
{
    QTest::addColumn<std::function<void(BulkCombo &)>>("operation");
    using Op = std::function<void(BulkCombo &)>;
    QTest::newRow("ItemsClear") << Op([](BulkCombo &c) { c.ItemsClear(); });
    // Clears first, because the first row added to an empty list is the one QComboBox would select
    // by itself.
    QTest::newRow("ItemsAdd to an empty list") << Op([](BulkCombo &c) {
        c.ItemsClear();
        c.ItemsAdd("new");
    });
    QTest::newRow("ItemsAdd") << Op([](BulkCombo &c) { c.ItemsAdd("new"); });
    QTest::newRow("ReplaceItems") << Op([](BulkCombo &c) { c.ReplaceItems({ "x", "y" }); });
    QTest::newRow("SetItemIndex") << Op([](BulkCombo &c) { c.SetItemIndex(2); });
    QTest::newRow("SetItemIndex -1") << Op([](BulkCombo &c) { c.SetItemIndex(-1); });
    QTest::newRow("SetText") << Op([](BulkCombo &c) { c.SetText("written"); });
    QTest::newRow("SetMaxLength") << Op([](BulkCombo &c) { c.SetMaxLength(2); });
    QTest::newRow("SelectAll") << Op([](BulkCombo &c) { c.SelectAll(); });
    // Goes there and back, so both the removal and the making of the line edit must stay silent.
    QTest::newRow("SetStyle twice") << Op([](BulkCombo &c) {
        c.SetStyle(csDropDownList);
        c.SetStyle(csDropDown);
    });
    QTest::newRow("SetSorted") << Op([](BulkCombo &c) { c.SetSorted(true); });
}

void tst_ComboBoxList::programCallsRaiseNoEvents()
{
    QFETCH(std::function<void(BulkCombo &)>, operation);
    ComboWindow w;
    auto *combo = new BulkCombo(&w.window);
    w.window.layout()->addWidget(combo);
    // The operations start from unsorted items with "c" selected, so sorting has to move the
    // current item and SetItemIndex(2) really changes the index.
    combo->ReplaceItems({ QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a") });
    combo->SetItemIndex(0);
    QVERIFY(w.showWith(combo));
    // The log and the spies are attached after the setup, so they record the operation alone.
    EventLog log(combo);
    QSignalSpy changed(combo, &TCustomComboBox::Changed);
    QSignalSpy clicked(combo, &TCustomComboBox::Clicked);
    // Editing inside QComboBox has a signal of its own; it must stay quiet even where no handler
    // would be called.
    QSignalSpy edited(combo, &QComboBox::editTextChanged);

    operation(*combo);
    // Delivers posted events, so that an event raised late would still be counted.
    QCoreApplication::processEvents();

    QCOMPARE(log.entries, QStringList());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(edited.count(), 0);
}

void tst_ComboBoxList::userSelectionWritesTextThenClickThenChange_data()
{
    QTest::addColumn<TComboBoxStyle>("style");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("Down, editable")
        << csDropDown << int(Qt::Key_Down) << QStringList { "click:beta", "change:beta" };
    QTest::newRow("Down, list-only")
        << csDropDownList << int(Qt::Key_Down) << QStringList { "click:beta", "change:beta" };
    QTest::newRow("Up, editable") << csDropDown << int(Qt::Key_Up)
                                  << QStringList { "click:alpha", "change:alpha" };
}

void tst_ComboBoxList::userSelectionWritesTextThenClickThenChange()
{
    QFETCH(TComboBoxStyle, style);
    QFETCH(int, key);
    QFETCH(QStringList, expected);
    ComboWindow w(style);
    w.first->SetItems(kItems);
    w.first->SetItemIndex(0);
    // Up needs a row above it: starting from "beta" it reaches "alpha", while Down starts from row
    // 0 and reaches "beta".
    if (key == Qt::Key_Up)
        w.first->SetItemIndex(1);
    EventLog log(w.first);
    QVERIFY(w.showWith(w.first));

    QTest::keyClick(focused(), Qt::Key(key));
    // Both entries carry the new item's text, so the text was written before the click, and the
    // click came before the change.
    QCOMPARE(log.entries, expected);
}

void tst_ComboBoxList::popupPickRaisesClickThenChange()
{
    ComboWindow w(csDropDownList);
    w.first->SetItems(kItems);
    EventLog log(w.first);
    QVERIFY(w.showWith(w.first));
    w.first->showPopup();
    QAbstractItemView *list = w.first->view();
    // The popup is a window of its own and must be on screen before it can take a click.
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const QRect row = list->visualRect(list->model()->index(2, 0));
    // visualRect() gives viewport coordinates, and the viewport is what receives the mouse in an
    // item view.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    // The popup may close some time after the click, so this waits for it instead of testing once.
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(log.entries, (QStringList { "click:gamma", "change:gamma" }));
}

void tst_ComboBoxList::userEditRaisesChange()
{
    ComboWindow w;
    EventLog log(w.first);
    QVERIFY(w.showWith(w.first));
    QTest::keyClicks(focused(), QStringLiteral("ab"));
    QTest::keyClick(focused(), Qt::Key_Backspace);
    // Deleting counts as an edit like typing does, and none of the three edits raises OnClick.
    QCOMPARE(log.entries, (QStringList { "change:a", "change:ab", "change:a" }));
}

// The default insert policy appends the text as an item on Enter; the
// default completer completes typed text inline.
void tst_ComboBoxList::enterInsertsNoItemAndNothingCompletes()
{
    ComboWindow w;
    w.first->SetItems(kItems);
    QVERIFY(w.showWith(w.first));
    // "g" begins "gamma", so inline completion would turn the text into "gamma" at once.
    QTest::keyClicks(focused(), QStringLiteral("g"));
    QCOMPARE(w.first->Text(), QStringLiteral("g"));
    // "gzz" matches no item, so the default insert policy would make it a fourth row on Return.
    QTest::keyClicks(focused(), QStringLiteral("zz"));
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(w.first->ItemsCount(), kItems.size());
    QCOMPARE(w.first->Text(), QStringLiteral("gzz"));
}

// The wheel changes a Qt combo's item while it is merely hovered.
void tst_ComboBoxList::wheelOverUnfocusedComboChangesNothing()
{
    ComboWindow w;
    w.second->SetItems(kItems);
    w.second->SetItemIndex(0);
    EventLog log(w.second);
    // Focus goes to another widget, leaving the second combo box hovered but not focused.
    QVERIFY(w.showWith(w.edit));
    const QPoint at = w.second->rect().center();
    // An angle of -120 is one notch down, which would move a plain QComboBox from row 0 to row 1.
    QWheelEvent wheel(at, w.second->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, {},
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.second, &wheel);
    QCOMPARE(w.second->ItemIndex(), 0);
    QCOMPARE(log.entries, QStringList());
}

void tst_ComboBoxList::sortedListStaysSorted()
{
    ComboWindow w;
    // The capital in "Beta" tells the orders apart: by character code it would come before
    // "alpha", so the expected result needs a comparison that ignores case.
    w.first->SetItems({ QStringLiteral("delta"), QStringLiteral("Beta"), QStringLiteral("alpha") });
    w.first->SetItemIndex(0);
    w.first->SetSorted(true);
    QCOMPARE(w.first->Items(),
        (QStringList { QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("delta") }));
    // The selection follows the item and not the row: "delta" was at 0 and is last after sorting.
    QCOMPARE(w.first->ItemIndex(), 2); // still "delta"
    w.first->ItemsAdd(QStringLiteral("charlie"));
    // An add to a sorted list goes to its place, between "Beta" and "delta", and not to the end.
    QCOMPARE(w.first->ItemsGet(2), QStringLiteral("charlie"));
    QCOMPARE(w.first->Text(), QStringLiteral("delta"));
}

// QTEST_MAIN supplies a main() with a QApplication, which widgets need. The moc file is included
// below because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(tst_ComboBoxList)
#include "tst_comboboxlist.moc"

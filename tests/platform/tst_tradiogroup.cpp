/*
 * Tests the selection of a TRadioGroup as the program writes it, as it fares when the items
 * change, and as the user makes it with mouse or keys; two further tests cover the Tab order and
 * the placing of the buttons. Each run builds a new Fixture from a list of items and a starting
 * index. Results are read in separate ways that have to agree: ItemIndex() from the group,
 * checkedItem() from its buttons, and the list of clicks that OnClick fills. Tests that depend on
 * focus or on the final geometry call show() first.
 */
#include "platformtest.h"

#include <QRadioButton>
#include <kalendo/tbutton.h>
#include <kalendo/tform.h>
#include <kalendo/tradiogroup.h>

using namespace Qt::StringLiterals;

namespace {

// A group on a shown form that counts its clicks and the ItemIndex each saw.
struct Fixture
{
    TForm form;
    TRadioGroup *group = new TRadioGroup(&form);
    QList<int> clicks; // ItemIndex as OnClick saw it

    Fixture(const QStringList &items, int index)
    {
        form.resize(200, 150);
        group->setObjectName(u"Group"_s);
        group->setGeometry(10, 10, 171, 105);
        group->SetCaption(u"_DayScope"_s);
        group->SetItems(items);
        group->SetItemIndex(index);
        // Set after SetItemIndex(), so that choosing the starting item is not counted as a click.
        // No index is below -1, so the -100 recorded for a wrong sender fails every comparison.
        group->OnClick
            = [this](QObject *sender) { clicks << (sender == group ? group->ItemIndex() : -100); };
        form.FinishLayout();
    }

    // Asks the buttons instead of the group, so a stored index that differs from what the user
    // sees is noticed. Returns -1 when none is checked, the same value ItemIndex() has for no
    // selection.
    int checkedItem() const
    {
        for (int i = 0; i < group->ItemsCount(); ++i) {
            if (group->Button(i)->isChecked())
                return i;
        }
        return -1;
    }

    // Needed for focus, keys and layout; the tests that only write an index or change the items
    // run on a form that is not shown.
    bool show()
    {
        form.Show();
        form.activateWindow();
        return QTest::qWaitForWindowActive(&form);
    }
};

const QStringList abc { u"14"_s, u"7"_s, u"2"_s };

} // namespace

class tst_TRadioGroup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void setItemIndex_data();
    void setItemIndex();
    void changingItems_data();
    void changingItems();
    void userSelection_data();
    void userSelection();
    void onlySelectedItemIsATabStop_data();
    void onlySelectedItemIsATabStop();
    void itemsInOneColumnUnderTheCaption();
};

void tst_TRadioGroup::setItemIndex_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("write");
    QTest::addColumn<int>("after");
    QTest::addColumn<QList<int>>("clicks");

    QTest::newRow("none to first") << abc << -1 << 0 << 0 << QList<int> { 0 };
    QTest::newRow("none to none") << abc << -1 << -1 << -1 << QList<int> {};
    QTest::newRow("below -1 is -1") << abc << -1 << -5 << -1 << QList<int> {};
    // Three items have the indices 0 to 2, so a written 3 is stored as 2, and the handler sees
    // that 2 and not the 3.
    QTest::newRow("count is count-1") << abc << -1 << 3 << 2 << QList<int> { 2 };
    QTest::newRow("far past the end") << abc << 0 << 99 << 2 << QList<int> { 2 };
    QTest::newRow("equal does nothing") << abc << 1 << 1 << 1 << QList<int> {};
    // 5 is limited to 2, which is selected already. The comparison with the old index must
    // therefore use the limited value, or this write would click.
    QTest::newRow("equal after clamping") << abc << 2 << 5 << 2 << QList<int> {};
    QTest::newRow("another item") << abc << 0 << 2 << 2 << QList<int> { 2 };
    QTest::newRow("deselect: no click") << abc << 1 << -1 << -1 << QList<int> {};
    QTest::newRow("deselect below -1") << abc << 1 << -7 << -1 << QList<int> {};
    // Without items the highest index is 0 - 1 = -1, so writing 0 leaves the group at no
    // selection.
    QTest::newRow("empty group") << QStringList {} << -1 << 0 << -1 << QList<int> {};
}

void tst_TRadioGroup::setItemIndex()
{
    QFETCH(QStringList, items);
    QFETCH(int, before);
    QFETCH(int, write);
    QFETCH(int, after);
    QFETCH(QList<int>, clicks);

    Fixture f(items, before);
    // Makes sure the row really starts where it says, since the constructor's write is limited to
    // the valid range too.
    QCOMPARE(f.group->ItemIndex(), before);
    f.group->SetItemIndex(write);
    // OnClick ran inside the write, with ItemIndex already stored.
    QCOMPARE(f.clicks, clicks);
    QCOMPARE(f.group->ItemIndex(), after);
    QCOMPARE(f.checkedItem(), after);
}

void tst_TRadioGroup::changingItems_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("count");

    QTest::newRow("clear") << 2 << u"clear"_s << -1 << 0;
    QTest::newRow("clear twice") << 1 << u"clear twice"_s << -1 << 0;
    QTest::newRow("append keeps the index") << 1 << u"add"_s << 1 << 4;
    // Index 2 is gone once two items are left, so the selection moves to the new last one, 2 - 1 =
    // 1.
    QTest::newRow("fewer items: last one") << 2 << u"two items"_s << 1 << 2;
    QTest::newRow("fewer items, index inside") << 0 << u"two items"_s << 0 << 2;
    QTest::newRow("same count, new texts") << 2 << u"rename"_s << 2 << 3;
    // Clearing drops the selection for good: the item added afterwards is not selected in its
    // place.
    QTest::newRow("clear then add") << 2 << u"clear, add"_s << -1 << 1;
}

void tst_TRadioGroup::changingItems()
{
    QFETCH(int, before);
    QFETCH(QString, change);
    QFETCH(int, after);
    QFETCH(int, count);

    Fixture f(abc, before);
    if (change == u"clear"_s) {
        f.group->ItemsClear();
    } else if (change == u"clear twice"_s) {
        f.group->ItemsClear();
        f.group->ItemsClear(); // an empty list: nothing happens
    } else if (change == u"add"_s) {
        f.group->ItemsAdd(u"0"_s);
    } else if (change == u"two items"_s) {
        f.group->SetItems({ u"x"_s, u"y"_s });
    } else if (change == u"rename"_s) {
        f.group->SetItems({ u"x"_s, u"y"_s, u"z"_s });
    } else {
        f.group->ItemsClear();
        f.group->ItemsAdd(u"0"_s);
    }
    QCOMPARE(f.clicks, QList<int> {}); // changing items never clicks
    QCOMPARE(f.group->ItemIndex(), after);
    QCOMPARE(f.group->ItemsCount(), count);
    // The buttons must show the same selection as the stored index after the list has changed.
    QCOMPARE(f.checkedItem(), after);
}

void tst_TRadioGroup::userSelection_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("after");
    QTest::addColumn<QList<int>>("clicks");

    QTest::newRow("click another item") << 0 << u"click 2"_s << 2 << QList<int> { 2 };
    QTest::newRow("click the selected item") << 1 << u"click 1"_s << 1 << QList<int> {};
    QTest::newRow("click with none selected") << -1 << u"click 0"_s << 0 << QList<int> { 0 };
    QTest::newRow("arrow down") << 0 << u"down"_s << 1 << QList<int> { 1 };
    QTest::newRow("arrow up") << 2 << u"up"_s << 1 << QList<int> { 1 };
    // With none selected the first button is the tab stop and has the focus, so Space selects item
    // 0.
    QTest::newRow("space with none selected") << -1 << u"space"_s << 0 << QList<int> { 0 };
}

void tst_TRadioGroup::userSelection()
{
    QFETCH(int, before);
    QFETCH(QString, action);
    QFETCH(int, after);
    QFETCH(QList<int>, clicks);

    Fixture f(abc, before);
    QVERIFY(f.show());
    if (action.startsWith(u"click"_s)) {
        // The last character of the action is the item, so "click 2" clicks Button(2). This works
        // for single digits only.
        QTest::mouseClick(f.group->Button(action.back().digitValue()), Qt::LeftButton);
    } else {
        // From the keyboard: the focus is on the group's tab stop.
        QTRY_VERIFY(f.group->isAncestorOf(QApplication::focusWidget()));
        // Any action other than "down" and "up" ends up as Space, so a new key needs its own case
        // here.
        const Qt::Key key = action == u"down"_s ? Qt::Key_Down
            : action == u"up"_s                 ? Qt::Key_Up
                                                : Qt::Key_Space;
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    QCOMPARE(f.clicks, clicks);
    QCOMPARE(f.group->ItemIndex(), after);
}

void tst_TRadioGroup::onlySelectedItemIsATabStop_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("tabStop");
    QTest::newRow("second selected") << 1 << 1;
    QTest::newRow("last selected") << 2 << 2;
    // If no button took the Tab key here, the keyboard could not reach a group without a
    // selection.
    QTest::newRow("none selected: the first") << -1 << 0;
}

void tst_TRadioGroup::onlySelectedItemIsATabStop()
{
    QFETCH(int, index);
    QFETCH(int, tabStop);

    Fixture f(abc, index);
    auto *before = new TButton(&f.form);
    before->setObjectName(u"Before"_s);
    auto *after = new TButton(&f.form);
    after->setObjectName(u"After"_s);
    // The group was created before this button, so the button has to be moved to the front to get
    // the order before, group, after.
    f.form.SetTabOrder(before, 0);
    // The group box itself must not be a stop, or Tab would halt there before it reaches the
    // button.
    QVERIFY(!(f.group->focusPolicy() & Qt::TabFocus));
    for (int i = 0; i < f.group->ItemsCount(); ++i)
        QCOMPARE(bool(f.group->Button(i)->focusPolicy() & Qt::TabFocus), i == tabStop);

    QVERIFY(f.show());
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.group->Button(tabStop));
    // A single Tab has to leave the group; a second button accepting Tab would catch the focus
    // here.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
    // Going backwards must reach the same button, not the last one in the group.
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.group->Button(tabStop));
}

void tst_TRadioGroup::itemsInOneColumnUnderTheCaption()
{
    Fixture f(
        { u"0  (Today)"_s, u"1  (Tomorrow)"_s, u"-1  (Yesterday)"_s, u"-28  (4 weeks ago)"_s }, 0);
    QVERIFY(f.show());
    QCOMPARE(f.group->Caption(), u"_DayScope"_s);
    QCOMPARE(f.group->title(), u"_DayScope"_s);
    // Starting at 0 asks that even the first button lies below the group's upper edge; after that
    // each top must be greater than the one before, which together with the equal left edges makes
    // one column.
    int lastTop = 0;
    for (int i = 0; i < f.group->ItemsCount(); ++i) {
        const QRect r = f.group->Button(i)->geometry();
        QCOMPARE(r.left(), f.group->Button(0)->geometry().left());
        QVERIFY(r.top() > lastTop);
        QVERIFY(f.group->rect().contains(r));
        QVERIFY(r.width() >= f.group->Button(i)->sizeHint().width()); // no text clipped
        lastTop = r.top();
    }
}

KALENDO_PLATFORM_TEST_MAIN(tst_TRadioGroup)
#include "tst_tradiogroup.moc"

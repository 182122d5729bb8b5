// Focus delivery: the exit hook and OnExit run when the focus moves to another
// control of the same window, after the new control holds the focus; a focus
// change made meanwhile abandons the one in progress; other windows (message
// boxes, the drop-down list) are no change of control.
#include "comboboxfixture.h"

#include <QAbstractItemView>
#include <QMessageBox>
#include <QTimer>
#include <utility>

Q_DECLARE_METATYPE(TComboBoxStyle)

namespace {

// Every enter and exit of the window's two combo boxes, with where the focus
// was while the exit ran.
struct FocusLog
{
    QStringList entries;
    explicit FocusLog(ComboWindow &w)
    {
        for (TComboBox *combo : { w.first, w.second }) {
            const QString name = combo->objectName();
            combo->OnEnter = [this, name](QObject *) { entries << "enter " + name; };
            combo->OnExit = [this, name](QObject *) {
                const QWidget *now = focused();
                entries << "exit " + name + " (focus on " + (now ? now->objectName() : "none")
                        + ")";
            };
        }
    }
};

// Answers the next modal box from the event loop it runs in.
void answerNextModal(QStringList *texts)
{
    QTimer::singleShot(0, [texts] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            texts->append(box->text());
            box->accept();
        } else {
            QTimer::singleShot(10, [texts] { answerNextModal(texts); });
        }
    });
}

// Shows `other`, a second top-level window, and gives the focus to a line
// edit on it; false if the platform did not go along.
bool focusOtherWindow(QWidget &other)
{
    auto *otherEdit = new QLineEdit(&other);
    other.show();
    other.activateWindow();
    if (!QTest::qWaitForWindowActive(&other))
        return false;
    otherEdit->setFocus();
    return QTest::qWaitFor([otherEdit] { return focused() == otherEdit; });
}

} // namespace

class tst_ComboBoxFocus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exitRunsWhileNewControlHoldsFocus_data();
    void exitRunsWhileNewControlHoldsFocus();
    void exitHandlerThatRefocusesAbandonsTheChange_data();
    void exitHandlerThatRefocusesAbandonsTheChange();
    void exitHandlerWithMessageBox_data();
    void exitHandlerWithMessageBox();
    void leavingIsNoPick_data();
    void leavingIsNoPick();
    void tabInOpenListMovesTheFocus_data();
    void tabInOpenListMovesTheFocus();
    void openingTheListIsNotLeaving_data();
    void openingTheListIsNotLeaving();
    void otherWindowAndBackIsNoChange();
    void styleSwitchWhileFocusedIsNoChange();
    void throwingExitHandlerIsReported();
    void destroyedControlGetsNoExit();
};

void tst_ComboBoxFocus::exitRunsWhileNewControlHoldsFocus_data()
{
    QTest::addColumn<TComboBoxStyle>("style");
    QTest::addColumn<QString>("how");
    for (TComboBoxStyle style : { csDropDown, csDropDownList }) {
        const char *name = style == csDropDown ? "editable" : "list-only";
        QTest::addRow("Tab, %s", name) << style << "tab";
        QTest::addRow("mouse, %s", name) << style << "mouse";
        QTest::addRow("program, %s", name) << style << "program";
    }
}

void tst_ComboBoxFocus::exitRunsWhileNewControlHoldsFocus()
{
    QFETCH(TComboBoxStyle, style);
    QFETCH(QString, how);
    ComboWindow w(style);
    FocusLog log(w);
    QVERIFY(w.showWith(w.first));
    QCOMPARE(log.entries, QStringList { "enter first" });

    if (how == "tab")
        QTest::keyClick(focused(), Qt::Key_Tab);
    else if (how == "mouse")
        QTest::mouseClick(w.second, Qt::LeftButton);
    else
        w.second->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(focused(), w.second);
    if (how == "mouse")
        w.second->hidePopup(); // a click on a list-only box opens its list as well

    QCOMPARE(log.entries,
        (QStringList { "enter first", "exit first (focus on second)", "enter second" }));

    // To a widget that is no combo box: an exit, and nothing to enter.
    QTest::mouseClick(w.edit, Qt::LeftButton);
    QTRY_COMPARE(focused(), w.edit);
    QCOMPARE(log.entries.mid(3), QStringList { "exit second (focus on edit)" });
}

void tst_ComboBoxFocus::exitHandlerThatRefocusesAbandonsTheChange_data()
{
    QTest::addColumn<TComboBoxStyle>("style");
    QTest::newRow("editable") << csDropDown;
    QTest::newRow("list-only") << csDropDownList;
}

void tst_ComboBoxFocus::exitHandlerThatRefocusesAbandonsTheChange()
{
    QFETCH(TComboBoxStyle, style);
    ComboWindow w(style);
    FocusLog log(w);
    bool refocus = true;
    w.first->OnExit = [&](QObject *) {
        log.entries << "exit first";
        if (refocus)
            w.first->setFocus(Qt::OtherFocusReason);
    };
    QVERIFY(w.showWith(w.first));

    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), w.first);
    QCOMPARE(log.entries, (QStringList { "enter first", "exit first", "enter first" }));

    // The abandoned change leaves nothing behind: the next one runs as usual.
    refocus = false;
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), w.second);
    QCOMPARE(log.entries.mid(3), (QStringList { "exit first", "enter second" }));
}

void tst_ComboBoxFocus::exitHandlerWithMessageBox_data()
{
    QTest::addColumn<TComboBoxStyle>("style");
    QTest::addColumn<bool>("refocus");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("onwards"); ///< after the focus moves on to the line edit
    for (TComboBoxStyle style : { csDropDown, csDropDownList }) {
        const char *name = style == csDropDown ? "editable" : "list-only";
        QTest::addRow("box, then focus back, %s", name)
            << style << true << QStringList { "enter first", "exit first", "enter first" }
            << QStringList { "exit first" };
        // Showing the box moved the focus: the change to the second box is
        // abandoned, although the focus comes back to it when the box closes.
        // Never entered, it is not left either.
        QTest::addRow("box only, %s", name)
            << style << false << QStringList { "enter first", "exit first" } << QStringList();
    }
}

void tst_ComboBoxFocus::exitHandlerWithMessageBox()
{
    QFETCH(TComboBoxStyle, style);
    QFETCH(bool, refocus);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, onwards);
    ComboWindow w(style);
    w.second->SetStyle(style);
    FocusLog log(w);
    QStringList answered;
    bool warn = true;
    w.first->OnExit = [&](QObject *) {
        log.entries << "exit first";
        if (!std::exchange(warn, false))
            return;
        answerNextModal(&answered);
        QMessageBox::warning(&w.window, QStringLiteral("Kalendo"), QStringLiteral("Not valid"));
        if (refocus)
            w.first->setFocus(Qt::OtherFocusReason);
    };
    QVERIFY(w.showWith(w.first));

    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(answered, QStringList { "Not valid" });
    // A box shown offscreen may leave the window inactive: activate it again.
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QTRY_COMPARE(focused(), refocus ? static_cast<QWidget *>(w.first) : w.second);
    QCoreApplication::processEvents();
    QCOMPARE(log.entries, expected);

    w.edit->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(focused(), w.edit);
    QCOMPARE(log.entries.mid(expected.size()), onwards);
}

// QComboBox matches the edit text against the items when the field finishes
// editing (on losing the focus, and on Enter) and reports a match as a pick.
// Neither is one: no OnClick, no OnChange, and the selection stays.
void tst_ComboBoxFocus::leavingIsNoPick_data()
{
    QTest::addColumn<TComboBoxStyle>("style");
    QTest::addColumn<QString>("how");
    for (TComboBoxStyle style : { csDropDown, csDropDownList }) {
        const char *name = style == csDropDown ? "editable" : "list-only";
        for (const char *how : { "Tab", "mouse", "program", "other window", "list opened" })
            QTest::addRow("%s, %s", how, name) << style << QString::fromLatin1(how);
    }
    QTest::newRow("Enter, editable") << csDropDown << QStringLiteral("Enter");
}

void tst_ComboBoxFocus::leavingIsNoPick()
{
    QFETCH(TComboBoxStyle, style);
    QFETCH(QString, how);
    ComboWindow w(style);
    QStringList items;
    for (int i = 0; i < 12; ++i)
        items << QStringLiteral("item %1").arg(i);
    w.first->SetItems(items);
    w.first->SetItemIndex(7);
    w.first->SetText(w.first->ItemsGet(9)); // no effect in the list-only style
    const QString text = w.first->Text();
    QStringList events;
    w.first->OnClick = [&](QObject *) { events << "click"; };
    w.first->OnChange = [&](QObject *) { events << "change"; };
    QVERIFY(w.showWith(w.first));

    QWidget other;
    if (how == u"Tab") {
        QTest::keyClick(focused(), Qt::Key_Tab);
    } else if (how == u"mouse") {
        QTest::mouseClick(w.edit, Qt::LeftButton);
    } else if (how == u"program") {
        w.edit->setFocus(Qt::OtherFocusReason);
    } else if (how == u"other window") {
        QVERIFY(focusOtherWindow(other));
    } else if (how == u"list opened") {
        w.first->showPopup();
        QTRY_COMPARE(focused(), w.first->view());
        QTest::keyClick(focused(), Qt::Key_Escape);
        QTRY_COMPARE(focused(), w.first);
    } else {
        QTest::keyClick(focused(), Qt::Key_Return);
    }
    QTRY_VERIFY(focused() != w.first || how == u"list opened" || how == u"Enter");
    QCOMPARE(events, QStringList());
    QCOMPARE(w.first->ItemIndex(), 7);
    QCOMPARE(w.first->Text(), text);
}

void tst_ComboBoxFocus::tabInOpenListMovesTheFocus_data()
{
    QTest::addColumn<TComboBoxStyle>("style");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("expected");
    for (TComboBoxStyle style : { csDropDown, csDropDownList }) {
        const char *name = style == csDropDown ? "editable" : "list-only";
        QTest::addRow("Tab, %s", name)
            << style << false << QStringList { "exit second (focus on edit)" };
        QTest::addRow("Shift+Tab, %s", name)
            << style << true << QStringList { "exit second (focus on first)", "enter first" };
    }
}

// The list closes, and the focus moves on as from the closed list.
void tst_ComboBoxFocus::tabInOpenListMovesTheFocus()
{
    QFETCH(TComboBoxStyle, style);
    QFETCH(bool, backwards);
    QFETCH(QStringList, expected);
    ComboWindow w;
    w.second->SetStyle(style);
    w.second->SetItems({ QStringLiteral("one"), QStringLiteral("two") });
    FocusLog log(w);
    QVERIFY(w.showWith(w.second));
    w.second->showPopup();
    QAbstractItemView *list = w.second->view();
    QTRY_COMPARE(focused(), list);
    const qsizetype before = log.entries.size();

    if (backwards)
        QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    else
        QTest::keyClick(focused(), Qt::Key_Tab);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(focused(), backwards ? static_cast<QWidget *>(w.first) : w.edit);
    QCOMPARE(log.entries.mid(before), expected);
}

void tst_ComboBoxFocus::openingTheListIsNotLeaving_data()
{
    QTest::addColumn<TComboBoxStyle>("style");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("showPopup, editable") << csDropDown << false;
    QTest::newRow("showPopup, list-only") << csDropDownList << false;
    QTest::newRow("F4, editable") << csDropDown << true;
    QTest::newRow("Alt+Down, list-only") << csDropDownList << true;
}

void tst_ComboBoxFocus::openingTheListIsNotLeaving()
{
    QFETCH(TComboBoxStyle, style);
    QFETCH(bool, byKey);
    ComboWindow w(style);
    w.first->SetItems({ QStringLiteral("one"), QStringLiteral("two") });
    FocusLog log(w);
    int dropDowns = 0;
    w.first->OnDropDown = [&](QObject *) { ++dropDowns; };
    QVERIFY(w.showWith(w.first));

    if (!byKey)
        w.first->showPopup();
    else if (style == csDropDown)
        QTest::keyClick(focused(), Qt::Key_F4);
    else
        QTest::keyClick(focused(), Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView *list = w.first->view();
    QTRY_COMPARE(focused(), list);
    QCOMPARE(dropDowns, 1);
    QTest::keyClick(focused(), Qt::Key_Escape);
    QTRY_COMPARE(focused(), w.first);
    QCOMPARE(log.entries, QStringList { "enter first" });
}

void tst_ComboBoxFocus::otherWindowAndBackIsNoChange()
{
    ComboWindow w;
    FocusLog log(w);
    QVERIFY(w.showWith(w.first));
    QWidget other;
    QVERIFY(focusOtherWindow(other));

    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QTRY_COMPARE(focused(), w.first);
    QCOMPARE(log.entries, QStringList { "enter first" });
}

void tst_ComboBoxFocus::styleSwitchWhileFocusedIsNoChange()
{
    ComboWindow w;
    FocusLog log(w);
    QVERIFY(w.showWith(w.first));
    w.first->SetStyle(csDropDownList);
    w.first->SetStyle(csDropDown);
    QCOMPARE(focused(), w.first);
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(log.entries,
        (QStringList { "enter first", "exit first (focus on second)", "enter second" }));
}

void tst_ComboBoxFocus::throwingExitHandlerIsReported()
{
    ReportedErrors reported;
    ComboWindow w;
    FocusLog log(w);
    w.first->OnExit = [](QObject *) { throw std::runtime_error("exit failed"); };
    QVERIFY(w.showWith(w.first));
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(reported.messages, QStringList { "exit failed" });
    QCOMPARE(focused(), w.second);
}

void tst_ComboBoxFocus::destroyedControlGetsNoExit()
{
    ComboWindow w;
    FocusLog log(w);
    QVERIFY(w.showWith(w.first));
    delete w.first;
    w.second->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(focused(), w.second);
    QCOMPARE(log.entries, (QStringList { "enter first", "enter second" }));
}

QTEST_MAIN(tst_ComboBoxFocus)
#include "tst_comboboxfocus.moc"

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
    auto *otherEdit = new QLineEdit(&other);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    otherEdit->setFocus();
    QTRY_COMPARE(focused(), otherEdit);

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

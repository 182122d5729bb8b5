/*
 * Tests TForm against a real uic layout: handler binding, window frame, tab order, closing, modal
 * display, component lookup, centring and focus. Two forms of the same class are created before
 * each test and destroyed after it, one acting as the main form and the other as an ordinary or
 * modal one. The form's slots write each event to a log, which tests compare as a whole to check
 * order as well as content. Tests that send keys or clicks first show the form and wait until it
 * is active.
 */
#include "platformtest.h"
#include "ui_tst_tform.h"

#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>
#include <kalendo/tcustomcombobox.h>
#include <kalendo/tform.h>

using namespace Qt::StringLiterals;
using platformtest::whenModal;

// A form as a program declares one: its uic class as a base, the handlers
// the layout names as slots.
class TTestForm : public TForm, public Ui::TTestForm
{
    Q_OBJECT
public:
    explicit TTestForm(QWidget *owner = nullptr)
        : TForm(owner)
    { }

    // Log of handler calls in the order they ran. Tests clear it before the part they want to
    // observe.
    QStringList calls;
    // Extra action for Button1Click, empty unless a test sets it. The modal test uses it to act
    // from inside the handler.
    std::function<void()> onButton1;

public Q_SLOTS:
    void FormCreate(QObject *Sender)
    {
        // Logged before the radio group is filled, so it precedes the entry that SetItemIndex
        // causes below. A wrong Sender adds a suffix, which makes the list comparisons fail.
        calls << u"FormCreate"_s + (Sender == this ? QString() : u" (wrong sender)"_s);
        RadioGroup1->ItemsAdd(u"a"_s);
        RadioGroup1->ItemsAdd(u"b"_s);
        RadioGroup1->ItemsAdd(u"c"_s);
        // Selects item b, which raises RadioGroup1Click and logs index 1. Later tests rely on this
        // choice: focus in the group is expected at "RadioGroup1/b".
        RadioGroup1->SetItemIndex(1);
    }
    void FormDestroy(QObject *) { calls << u"FormDestroy"_s; }
    void Button1Click(QObject *)
    {
        calls << u"Button1Click"_s;
        if (onButton1)
            onButton1();
    }
    void Button2Click(QObject *Sender)
    {
        calls << u"Button2Click"_s + (Sender == Button2 ? QString() : u" (wrong sender)"_s);
    }
    void CheckBox1Click(QObject *)
    {
        calls << u"CheckBox1Click "_s + (CheckBox1->Checked() ? u"checked"_s : u"unchecked"_s);
    }
    void RadioGroup1Click(QObject *)
    {
        calls << u"RadioGroup1Click %1"_s.arg(RadioGroup1->ItemIndex());
    }
};

namespace {

// Refilled by init() for every test function and data row. Closing the main form ends the program,
// while closing the other only hides it, so which one a test uses matters.
TTestForm *MainTestForm = nullptr;
TTestForm *OtherTestForm = nullptr;

QStringList names(const QList<QWidget *> &widgets)
{
    QStringList out;
    for (const QWidget *w : widgets)
        out << w->objectName();
    return out;
}

// The focus widget's name, a radio item named by its group.
QString focusName()
{
    const QWidget *w = QApplication::focusWidget();
    if (!w)
        return u"(none)"_s;
    // Focus inside a radio group rests on one of its buttons, not on the group. The result joins
    // the parent's name and the button's text, for example "RadioGroup1/b".
    if (qobject_cast<const QRadioButton *>(w))
        return w->parentWidget()->objectName() + u'/'
            + static_cast<const QRadioButton *>(w)->text();
    return w->objectName();
}

// Waits for activation because key presses and focus checks depend on an active window. The result
// must be tested, since the wait can time out.
bool showAndActivate(TForm *form)
{
    form->Show();
    form->activateWindow();
    return QTest::qWaitForWindowActive(form);
}

} // namespace

// Every test starts with a fresh pair of forms, so it may delete, hide or reorder controls without
// affecting the next one.
class tst_TForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void layoutBindsHandlersByName();
    void fixedDialogFrame();
    void textsFitTheirControls();
    void tabSequenceFromLayout();
    void setTabOrder_data();
    void setTabOrder();
    void controlPlacedLaterJoinsAtTheEnd();
    void close_data();
    void close();
    void closeQueryCanRefuse();
    void showModalNeedsHiddenEnabledForm_data();
    void showModalNeedsHiddenEnabledForm();
    void showModalDisablesOtherWindowsAndReturnsResult();
    void findComponent();
    void freedControlLeavesTheForm();
    void centredOnlyWhenFirstShown();
    void focusControlNeedsAVisibleControl();
};

void tst_TForm::init()
{
    Application->CreateForm(MainTestForm);
    Application->CreateForm(OtherTestForm);
}

void tst_TForm::cleanup()
{
    Application->DestroyForms();
}

void tst_TForm::layoutBindsHandlersByName()
{
    TTestForm *form = OtherTestForm;
    // FormCreate ran once, after the controls existed, and the radio group's
    // ItemIndex write raised its handler inside it.
    QCOMPARE(form->calls, (QStringList { u"FormCreate"_s, u"RadioGroup1Click 1"_s }));
    QCOMPARE(form->Caption(), u"Test form"_s);
    // The layout's check box state raised nothing.
    QVERIFY(form->CheckBox1->Checked());

    QVERIFY(showAndActivate(form));
    // Drops the entries from creation, so that the next comparison sees only the two clicks. The
    // check box starts checked, hence "unchecked" after one click.
    form->calls.clear();
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QTest::mouseClick(form->CheckBox1, Qt::LeftButton);
    QCOMPARE(form->calls, (QStringList { u"Button2Click"_s, u"CheckBox1Click unchecked"_s }));

    form->calls.clear();
    form->Free();
    OtherTestForm = nullptr;
    // Free must take the form off the application's list at once: no events are processed between
    // the call and this check.
    QCOMPARE(Application->Forms(), QList<TForm *> { MainTestForm });
}

void tst_TForm::fixedDialogFrame()
{
    const Qt::WindowFlags flags = MainTestForm->windowFlags();
    // The window type shares its bits with the hint flags, so the mask is needed to compare the
    // type alone.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // A system menu is accepted only together with CustomizeWindowHint; having no system menu
    // passes as well.
    QVERIFY(!(flags & Qt::WindowSystemMenuHint) || (flags & Qt::CustomizeWindowHint));
    // Equal minimum and maximum sizes are what keep the user from resizing the form.
    QCOMPARE(MainTestForm->minimumSize(), QSize(400, 300));
    QCOMPARE(MainTestForm->maximumSize(), QSize(400, 300));
    // pixelSize() gives -1 for a font set in points, so this also checks that the size was set in
    // pixels.
    QCOMPARE(MainTestForm->font().pixelSize(), 11);
}

void tst_TForm::textsFitTheirControls()
{
    // Also registered with QT_SCALE_FACTOR=2: nothing may be clipped there.
    QVERIFY(showAndActivate(MainTestForm));
    // The search is recursive and by base class, so it covers push buttons, the check box and the
    // radio items within the group.
    for (QAbstractButton *b : MainTestForm->findChildren<QAbstractButton *>()) {
        // A push button's size hint has a minimum width of its own; its text
        // and frame are what must fit.
        const int needed = qobject_cast<QPushButton *>(b)
            ? b->fontMetrics().horizontalAdvance(b->text()) + 8
            : b->sizeHint().width();
        // For a push button, a text 50 pixels wide needs 58. The other buttons use their full size
        // hint, which includes the indicator.
        QVERIFY2(needed <= b->width(),
            qPrintable(u"%1 needs %2 of %3"_s.arg(b->text()).arg(needed).arg(b->width())));
        QVERIFY2(b->fontMetrics().height() <= b->height(), qPrintable(b->text()));
    }
}

void tst_TForm::tabSequenceFromLayout()
{
    // Tab orders from the layout; the label has none.
    QCOMPARE(names(MainTestForm->TabSequence()),
        (QStringList { u"RadioGroup1"_s, u"CheckBox1"_s, u"Button2"_s, u"Button1"_s, u"Memo1"_s }));
    // Positions count from 0, so the fourth control has 3. A control outside the sequence gives
    // -1.
    QCOMPARE(MainTestForm->TabOrder(MainTestForm->Button1), 3);
    QCOMPARE(MainTestForm->TabOrder(MainTestForm->findChild<QLabel *>(u"Label1"_s)), -1);
}

// A move takes the control out and inserts it at the given position among the rest. Moving Button2
// from 2 to 3 leaves rg, cb, b1, m and puts it after b1. With five controls the last position is
// 4, so 99 ends there. Each walk has six entries, the last repeating the first, to show that Tab
// wraps round.
void tst_TForm::setTabOrder_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("sequence");
    QTest::addColumn<QStringList>("tabWalk"); // focus after each Tab, from the first stop

    const QString rg = u"RadioGroup1"_s, cb = u"CheckBox1"_s, b1 = u"Button1"_s, b2 = u"Button2"_s,
                  m = u"Memo1"_s;
    const QString item = u"RadioGroup1/b"_s; // the selected item is the group's tab stop
    QTest::newRow("to the front") << m << 0 << QStringList { m, rg, cb, b2, b1 }
                                  << QStringList { m, item, cb, b2, b1, m };
    QTest::newRow("to the end") << rg << 4 << QStringList { cb, b2, b1, m, rg }
                                << QStringList { cb, b2, b1, m, item, cb };
    QTest::newRow("past the end: clamped") << cb << 99 << QStringList { rg, b2, b1, m, cb }
                                           << QStringList { item, b2, b1, m, cb, item };
    QTest::newRow("negative: clamped to 0")
        << b1 << -5 << QStringList { b1, rg, cb, b2, m } << QStringList { b1, item, cb, b2, m, b1 };
    QTest::newRow("one back") << b2 << 3 << QStringList { rg, cb, b1, b2, m }
                              << QStringList { item, cb, b1, b2, m, item };
    QTest::newRow("own place") << b2 << 2 << QStringList { rg, cb, b2, b1, m }
                               << QStringList { item, cb, b2, b1, m, item };
}

void tst_TForm::setTabOrder()
{
    QFETCH(QString, control);
    QFETCH(int, position);
    QFETCH(QStringList, sequence);
    QFETCH(QStringList, tabWalk);

    TTestForm *form = OtherTestForm;
    form->SetTabOrder(form->findChild<QWidget *>(control), position);
    QCOMPARE(names(form->TabSequence()), sequence);

    // The window has no active control: the first tab stop takes the focus.
    QVERIFY(showAndActivate(form));
    // The first entry is the focus the form chose by itself, which is why the loop starts at 1.
    // Each Tab goes to whichever widget has the focus at that moment.
    QStringList walk { focusName() };
    for (int i = 1; i < tabWalk.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walk << focusName();
    }
    QCOMPARE(walk, tabWalk);
    // Shift+Tab walks back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    // The walk ended back on the first stop, so one step back must wrap to the last stop, entry 4
    // of 6.
    QCOMPARE(focusName(), tabWalk[tabWalk.size() - 2]);
}

void tst_TForm::controlPlacedLaterJoinsAtTheEnd()
{
    TTestForm *form = OtherTestForm;
    auto *late = new TButton(form);
    late->setObjectName(u"Late"_s);
    late->setGeometry(250, 260, 75, 25);
    // The layout already fills positions 0 to 4, so a new control gets 5.
    QCOMPARE(form->TabOrder(late), 5);
    form->SetTabOrder(late, 2);
    QCOMPARE(names(form->TabSequence()),
        (QStringList {
            u"RadioGroup1"_s, u"CheckBox1"_s, u"Late"_s, u"Button2"_s, u"Button1"_s, u"Memo1"_s }));
    // A hidden control keeps its place but Tab skips it.
    form->Button2->hide();
    QVERIFY(showAndActivate(form));
    // From position 1, Tab reaches Late at 2, then passes hidden Button2 at 3 and lands on Button1
    // at 4. Going back must skip it too.
    form->CheckBox1->setFocus();
    QTest::keyClick(form->CheckBox1, Qt::Key_Tab);
    QCOMPARE(focusName(), u"Late"_s);
    QTest::keyClick(late, Qt::Key_Tab);
    QCOMPARE(focusName(), u"Button1"_s);
    QTest::keyClick(form->Button1, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusName(), u"Late"_s);
}

void tst_TForm::close_data()
{
    // Three ways to close times three roles of the form give nine rows, each named after its pair.
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("state");
    for (const QString &way : { u"Close"_s, u"close box"_s, u"Alt+F4"_s }) {
        for (const QString &state : { u"modal"_s, u"main"_s, u"other"_s })
            QTest::addRow("%s, %s", qPrintable(way), qPrintable(state)) << way << state;
    }
}

void tst_TForm::close()
{
    QFETCH(QString, way);
    QFETCH(QString, state);

    TTestForm *form = state == u"main"_s ? MainTestForm : OtherTestForm;
    // Captures by value, because the modal case copies it into a timer that runs later. The form
    // must be shown first: windowHandle() is null until a native window exists, and the key press
    // needs a focus widget.
    auto closeIt = [form, way] {
        if (way == u"Close"_s)
            form->Close();
        else if (way == u"close box"_s)
            form->windowHandle()->close(); // what the window manager's close request does
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::AltModifier);
    };

    if (state == u"modal"_s) {
        MainTestForm->Hide();
        // ShowModal does not return until the form closes, so the closing has to be queued
        // beforehand. The timer fires in the event loop that ShowModal runs.
        QTimer::singleShot(0, form, [form, closeIt] {
            QVERIFY(QTest::qWaitForWindowActive(form));
            closeIt();
        });
        // Each way of closing, with no result set before, ends the modal call with mrCancel, and
        // the program goes on running.
        QCOMPARE(form->ShowModal(), int(mrCancel));
        QVERIFY(!form->isVisible());
        QVERIFY(!form->Modal());
        QVERIFY(!Application->Terminated());
        return;
    }
    QVERIFY(showAndActivate(form));
    closeIt();
    // Lets queued events run before the outcome is checked.
    QCoreApplication::processEvents();
    if (state == u"main"_s) {
        // The main form ends the program; it stays as it is until shut-down.
        QVERIFY(Application->Terminated());
        QVERIFY(form->isVisible());
    } else {
        QVERIFY(!Application->Terminated());
        QVERIFY(!form->isVisible());
    }
}

void tst_TForm::closeQueryCanRefuse()
{
    TTestForm *form = OtherTestForm;
    int asked = 0;
    // The answer goes back through the reference parameter. Both Close() and the window's own
    // close request must ask, hence two calls, and the form stays visible after each.
    form->OnCloseQuery = [&](QObject *, bool &canClose) {
        ++asked;
        canClose = false;
    };
    QVERIFY(showAndActivate(form));
    form->Close();
    form->windowHandle()->close();
    QCOMPARE(asked, 2);
    QVERIFY(form->isVisible());
}

void tst_TForm::showModalNeedsHiddenEnabledForm_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("enabled");
    // Each row breaks just one of the two conditions, so the exception can be traced to it.
    QTest::newRow("visible") << true << true;
    QTest::newRow("disabled") << false << false;
}

void tst_TForm::showModalNeedsHiddenEnabledForm()
{
    QFETCH(bool, visible);
    QFETCH(bool, enabled);
    OtherTestForm->setVisible(visible);
    OtherTestForm->setEnabled(enabled);
    // The refusal must come before the form becomes modal, which the Modal() check afterwards
    // confirms.
    QVERIFY_THROWS_EXCEPTION(EInvalidOperation, OtherTestForm->ShowModal());
    QVERIFY(!OtherTestForm->Modal());
}

void tst_TForm::showModalDisablesOtherWindowsAndReturnsResult()
{
    QVERIFY(showAndActivate(MainTestForm));
    bool mainDisabledMeanwhile = false;
    QString focusMeanwhile;
    // Runs inside ShowModal, the only time the main form is expected to be disabled. Setting the
    // modal result is what ends the call.
    OtherTestForm->onButton1 = [&] {
        mainDisabledMeanwhile = !MainTestForm->isEnabled();
        OtherTestForm->SetModalResult(mrOk);
    };
    // Queued before ShowModal blocks. The locals captured by reference stay alive, because the
    // test function is still waiting in that call.
    QTimer::singleShot(0, OtherTestForm, [&] {
        QVERIFY(QTest::qWaitForWindowActive(OtherTestForm));
        focusMeanwhile = focusName();
        QTest::mouseClick(OtherTestForm->Button1, Qt::LeftButton);
    });
    QCOMPARE(OtherTestForm->ShowModal(), int(mrOk));
    QVERIFY(mainDisabledMeanwhile);
    // The first tab stop is the radio group, so a modal form opens with the focus on its selected
    // item.
    QCOMPARE(focusMeanwhile, u"RadioGroup1/b"_s);
    QVERIFY(MainTestForm->isEnabled());
    QVERIFY(!OtherTestForm->isVisible());
    // Shown modally again, it starts afresh.
    QTimer::singleShot(0, OtherTestForm, [] { OtherTestForm->Close(); });
    // The earlier mrOk must not carry over: this time nothing sets a result, so closing has to
    // give mrCancel.
    QCOMPARE(OtherTestForm->ShowModal(), int(mrCancel));
}

void tst_TForm::findComponent()
{
    QCOMPARE(OtherTestForm->FindComponent(u"Button1"_s), OtherTestForm->Button1);
    // A label is found by name as well, although it has no place in the tab sequence.
    QCOMPARE(
        OtherTestForm->FindComponent(u"Label1"_s), OtherTestForm->findChild<QLabel *>(u"Label1"_s));
    QCOMPARE(OtherTestForm->FindComponent(u"Nothing"_s), nullptr);
    QCOMPARE(OtherTestForm->FindComponent(QString()), nullptr);
}

void tst_TForm::freedControlLeavesTheForm()
{
    TTestForm *form = OtherTestForm;
    // Deletes the control directly, without telling the form, which must drop it from both the
    // name lookup and the tab sequence. The Button2 member dangles from here on and must not be
    // used.
    delete form->Button2;
    QCOMPARE(form->FindComponent(u"Button2"_s), nullptr);
    QCOMPARE(names(form->TabSequence()),
        (QStringList { u"RadioGroup1"_s, u"CheckBox1"_s, u"Button1"_s, u"Memo1"_s }));
    // The form's own destruction afterwards does not touch it again.
}

void tst_TForm::centredOnlyWhenFirstShown()
{
    TTestForm *form = OtherTestForm;
    QVERIFY(showAndActivate(form));
    // The window system may place the window late, so this retries until the frame has left the
    // origin.
    QTRY_VERIFY(form->frameGeometry().topLeft() != QPoint(0, 0));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = form->frameGeometry();
    // Each at least 0: at QT_SCALE_FACTOR=2 the window is wider than the screen.
    QCOMPARE(frame.topLeft(),
        QPoint(std::max(0, (screen.width() - frame.width()) / 2),
            std::max(0, (screen.height() - frame.height()) / 2)));
    // Moves the form off centre before hiding it. If centring ran again at the second show, the
    // position would differ from 10, 20.
    form->move(10, 20);
    form->Hide();
    QVERIFY(showAndActivate(form));
    QCoreApplication::processEvents();
    QCOMPARE(form->pos(), QPoint(10, 20));
}

void tst_TForm::focusControlNeedsAVisibleControl()
{
    TTestForm *form = OtherTestForm;
    // Button1 is not hidden itself, but it does not count as visible while its form is hidden. The
    // same call succeeds once the form is shown.
    QVERIFY_THROWS_EXCEPTION(EInvalidOperation, form->FocusControl(form->Button1)); // form hidden
    QVERIFY(showAndActivate(form));
    form->FocusControl(form->Button1);
    QCOMPARE(QApplication::focusWidget(), form->Button1);
    form->Button2->hide();
    QVERIFY_THROWS_EXCEPTION(EInvalidOperation, form->FocusControl(form->Button2));
    // Shown again so that being disabled is the only reason left for the next exception.
    form->Button2->show();
    form->Button2->setEnabled(false);
    QVERIFY_THROWS_EXCEPTION(EInvalidOperation, form->FocusControl(form->Button2));
}

KALENDO_PLATFORM_TEST_MAIN(tst_TForm)
#include "tst_tform.moc"

/*
 * Checks which key presses click a TButton, and that it acts only on those sent to it while it has
 * focus. Each test builds its own form with two buttons, shows it, sends keys and compares a
 * counter that OnClick raises, so no count carries over between rows.
 */
#include "platformtest.h"

#include <kalendo/tbutton.h>
#include <kalendo/tform.h>

using namespace Qt::StringLiterals;

namespace {

struct Fixture
{
    TForm form;
    TButton *button = new TButton(&form);
    TButton *other = new TButton(&form);
    int clicks = 0;

    Fixture()
    {
        form.resize(300, 100);
        button->setGeometry(10, 10, 75, 25);
        button->setObjectName(u"Button"_s);
        other->setGeometry(100, 10, 75, 25);
        button->OnClick = [this](QObject *) { ++clicks; };
        form.FinishLayout();
    }

    bool show()
    {
        form.Show();
        form.activateWindow();
        return QTest::qWaitForWindowActive(&form);
    }
};

} // namespace

class tst_TButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void neverADefaultButton();
    void keys_data();
    void keys();
};

void tst_TButton::neverADefaultButton()
{
    Fixture f;
    QVERIFY(!f.button->isDefault());
    QVERIFY(!f.button->autoDefault());
    // The window must be active before setFocus can give a control the real keyboard focus.
    QVERIFY(f.show());
    // Enter on another focused control does not press the button.
    f.other->setFocus();
    QTest::keyClick(f.other, Qt::Key_Return);
    QCOMPARE(f.clicks, 0);
}

void tst_TButton::keys_data()
{
    QTest::addColumn<int>("key");
    // Key and modifiers travel as plain int, and keys() casts them back to the Qt types.
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("clicks");
    QTest::newRow("Space") << int(Qt::Key_Space) << 0 << 1;
    QTest::newRow("Return") << int(Qt::Key_Return) << 0 << 1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << 0;
    QTest::newRow("a letter") << int(Qt::Key_A) << 0 << 0;
}

void tst_TButton::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, clicks);
    Fixture f;
    QVERIFY(f.show());
    f.button->setFocus();
    // Confirms the focus first, so that a row expecting 0 clicks, such as Escape, shows that the
    // key was ignored and not that the button lacked focus.
    QCOMPARE(QApplication::focusWidget(), f.button);
    QTest::keyClick(f.button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.clicks, clicks);
}

KALENDO_PLATFORM_TEST_MAIN(tst_TButton)
#include "tst_tbutton.moc"

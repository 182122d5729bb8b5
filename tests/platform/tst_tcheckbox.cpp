/*
 * Checks that a TCheckBox raises OnClick for mouse and keyboard input but not when code sets its
 * state. Each row starts from a checked box on a shown form, performs one named action, then
 * compares the final state and the list of states the handler saw.
 */
#include "platformtest.h"

#include <kalendo/tcheckbox.h>
#include <kalendo/tform.h>

using namespace Qt::StringLiterals;

namespace {

struct Fixture
{
    TForm form;
    TCheckBox *check = new TCheckBox(&form);
    QList<bool> checkClicks; // Checked as OnClick saw it

    Fixture()
    {
        form.resize(300, 100);
        check->setGeometry(10, 40, 200, 17);
        check->setObjectName(u"Check"_s);
        // Runs before OnClick is assigned, so the handler cannot record it. The "set in code" row
        // covers a write made with the handler in place.
        check->SetChecked(true); // as a layout sets it: silently
        check->OnClick = [this](QObject *) { checkClicks << check->Checked(); };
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

class tst_TCheckBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onClickOnlyForTheUser_data();
    void onClickOnlyForTheUser();
};

void tst_TCheckBox::onClickOnlyForTheUser_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QList<bool>>("clicks");
    QTest::newRow("set in code") << u"code"_s << false << QList<bool> {};
    QTest::newRow("mouse") << u"mouse"_s << false << QList<bool> { false };
    QTest::newRow("Space") << u"space"_s << false << QList<bool> { false };
    // From checked, the first click gives false and the second true, so the list is false, true
    // and the box ends checked.
    QTest::newRow("mouse twice") << u"mouse twice"_s << true << QList<bool> { false, true };
    // The whole box takes clicks, as a desktop check box does, not only the
    // indicator and the text.
    QTest::newRow("mouse past the text") << u"mouse far right"_s << false << QList<bool> { false };
}

void tst_TCheckBox::onClickOnlyForTheUser()
{
    QFETCH(QString, action);
    QFETCH(bool, checked);
    QFETCH(QList<bool>, clicks);
    Fixture f;
    QVERIFY(f.show());
    QVERIFY(f.check->Checked()); // the stored state raised nothing
    QCOMPARE(f.checkClicks, QList<bool> {});
    if (action == u"code"_s) {
        f.check->SetChecked(false);
    } else if (action == u"space"_s) {
        f.check->setFocus();
        QTest::keyClick(f.check, Qt::Key_Space);
    } else if (action == u"mouse far right"_s) {
        // A short text leaves the right part of the 200 pixel wide box empty. The click at x = 197
        // then lands well past the text, at about half of the 17 pixel height.
        f.check->setText(u"short"_s);
        QTest::mouseClick(f.check, Qt::LeftButton, {}, QPoint(f.check->width() - 3, 8));
    } else {
        QTest::mouseClick(f.check, Qt::LeftButton, {}, QPoint(5, 8));
        if (action == u"mouse twice"_s)
            QTest::mouseClick(f.check, Qt::LeftButton, {}, QPoint(5, 8));
    }
    QCOMPARE(f.check->Checked(), checked);
    // The list shows both how often the handler ran and that the new state was already in place
    // when it did.
    QCOMPARE(f.checkClicks, clicks);
}

KALENDO_PLATFORM_TEST_MAIN(tst_TCheckBox)
#include "tst_tcheckbox.moc"

#include "platformtest.h"

#include <QComboBox>
#include <QRadioButton>
#include <QToolTip>
#include <kalendo/tbutton.h>
#include <kalendo/tcheckbox.h>
#include <kalendo/tform.h>
#include <kalendo/thint.h>
#include <kalendo/tradiogroup.h>

using namespace Qt::StringLiterals;

namespace {

// The demo window's tooltip settings in small.
struct Fixture
{
    TForm form;
    TRadioGroup *group = new TRadioGroup(&form);
    TCheckBox *check = new TCheckBox(&form);
    TButton *exitButton = new TButton(&form); // ShowHint off, not from the window
    TButton *checkButton = new TButton(&form); // follows the window (off)
    QComboBox *combo = new QComboBox(&form); // no tooltip properties at all

    Fixture()
    {
        form.resize(300, 200);
        group->setGeometry(10, 10, 150, 100);
        group->SetItems({ u"14"_s, u"7"_s });
        group->SetShowHint(true);
        group->SetHint(u"scope of days in drop down list"_s);
        check->setGeometry(10, 120, 200, 17);
        check->setText(u"only selection from list possible"_s);
        check->SetShowHint(true);
        check->SetHint(u"if checked, entering a date via keyboard is not possible"_s);
        exitButton->setGeometry(10, 150, 75, 25);
        exitButton->SetShowHint(false);
        exitButton->SetHint(u"never shown"_s);
        checkButton->setGeometry(100, 150, 75, 25);
        checkButton->SetHint(u"shown only when the window shows hints"_s);
        combo->setGeometry(180, 150, 100, 21);
        form.FinishLayout();
    }
};

} // namespace

class tst_THint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void hintFor_data();
    void hintFor();
    void tooltipShownOverARadioItem();
};

void tst_THint::cleanup()
{
    Application->SetShowHint(true);
}

void tst_THint::hintFor_data()
{
    QTest::addColumn<QString>("over");
    QTest::addColumn<bool>("formShowsHints");
    QTest::addColumn<bool>("applicationShowsHints");
    QTest::addColumn<QString>("hint");

    const QString group = u"scope of days in drop down list"_s;
    QTest::newRow("group") << u"group"_s << false << true << group;
    QTest::newRow("radio item hands over to its group") << u"item"_s << false << true << group;
    QTest::newRow("check box") << u"check"_s << false << true
                               << u"if checked, entering a date via keyboard is not possible"_s;
    QTest::newRow("ShowHint off") << u"exit"_s << false << true << QString();
    QTest::newRow("ShowHint off, window on") << u"exit"_s << true << true << QString();
    QTest::newRow("follows the window: off") << u"checkButton"_s << false << true << QString();
    QTest::newRow("follows the window: on")
        << u"checkButton"_s << true << true << u"shown only when the window shows hints"_s;
    QTest::newRow("other widget: none") << u"combo"_s << false << true << QString();
    QTest::newRow("application off") << u"group"_s << false << false << QString();
}

void tst_THint::hintFor()
{
    QFETCH(QString, over);
    QFETCH(bool, formShowsHints);
    QFETCH(bool, applicationShowsHints);
    QFETCH(QString, hint);

    Fixture f;
    f.form.SetShowHint(formShowsHints);
    Application->SetShowHint(applicationShowsHints);
    const QHash<QString, QWidget *> widgets { { u"group"_s, f.group },
        { u"item"_s, f.group->Button(1) }, { u"check"_s, f.check }, { u"exit"_s, f.exitButton },
        { u"checkButton"_s, f.checkButton }, { u"combo"_s, f.combo } };
    const QWidget *widget = widgets.value(over);
    QCOMPARE(THint::HintFor(widget).text, hint);
    // ShowHint as read follows the parent while ParentShowHint is on.
    QCOMPARE(f.checkButton->ShowHint(), formShowsHints);
    QVERIFY(f.checkButton->ParentShowHint());
    QVERIFY(!f.exitButton->ParentShowHint());
}

void tst_THint::tooltipShownOverARadioItem()
{
    Fixture f;
    f.form.Show();
    f.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    QRadioButton *item = f.group->Button(0);
    QTest::mouseMove(item, QPoint(5, item->height() / 2));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), u"scope of days in drop down list"_s);
    // On to a control with its own tooltip: it replaces the shown one.
    QTest::mouseMove(f.check, QPoint(5, 8));
    QTRY_COMPARE(QToolTip::text(), u"if checked, entering a date via keyboard is not possible"_s);
    // A control without a tooltip hides it.
    QTest::mouseMove(f.exitButton, QPoint(5, 5));
    QTRY_VERIFY(!QToolTip::isVisible());
}

KALENDO_PLATFORM_TEST_MAIN(tst_THint)
#include "tst_thint.moc"

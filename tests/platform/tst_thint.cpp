#include "platformtest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolTip>
#include <kalendo/tbutton.h>
#include <kalendo/tcheckbox.h>
#include <kalendo/tcombobox.h>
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
    void showHintReadEverywhereEnds_data();
    void showHintReadEverywhereEnds();
    void comboBoxWithItsOwnHint();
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

void tst_THint::showHintReadEverywhereEnds_data()
{
    QTest::addColumn<QString>("window"); // how the window's ShowHint is set
    QTest::addColumn<bool>("windowShows"); // what the window's ShowHint reads

    QTest::newRow("bare form, nothing stored") << u"bare"_s << false;
    QTest::newRow("ShowHint stored off") << u"off"_s << false;
    QTest::newRow("ShowHint stored on") << u"on"_s << true;
    QTest::newRow("ParentShowHint on, nothing to follow") << u"parent"_s << false;
    QTest::newRow("form inside a bare form") << u"nested"_s << false;
}

// Regression: reading ShowHint of a window that stores none went round
// between the getters and EffectiveShowHint until the stack ran out. Every
// reading, of the window and of each widget on it, must end.
void tst_THint::showHintReadEverywhereEnds()
{
    QFETCH(QString, window);
    QFETCH(bool, windowShows);

    TForm outer;
    Fixture f;
    if (window == u"off")
        f.form.SetShowHint(false);
    else if (window == u"on")
        f.form.SetShowHint(true);
    else if (window == u"parent")
        f.form.SetParentShowHint(true);
    else if (window == u"nested")
        f.form.setParent(&outer); // a form that is no window follows its parent
    auto *combo = new TComboBox(&f.form); // keeps its ShowHint in its own field

    QCOMPARE(f.form.ShowHint(), windowShows);
    QCOMPARE(f.form.property("ShowHint").toBool(), windowShows);
    QCOMPARE(THint::EffectiveShowHint(&f.form), windowShows);
    QVERIFY(THint::HintFor(&f.form).text.isEmpty());
    QCOMPARE(outer.ShowHint(), false);

    QList<QWidget *> widgets = f.form.findChildren<QWidget *>();
    widgets << &f.form << &outer;
    for (const QWidget *w : std::as_const(widgets)) {
        const QVariant own = w->property("ShowHint");
        const bool effective = THint::EffectiveShowHint(w);
        if (own.isValid())
            QCOMPARE(own.toBool(), effective);
        THint::HintFor(w);
    }
    // Those that follow the window say what the window says.
    QCOMPARE(f.checkButton->ShowHint(), windowShows);
    QCOMPARE(combo->ShowHint(), windowShows);
    QVERIFY(!f.exitButton->ShowHint());
    QVERIFY(f.group->ShowHint() && f.check->ShowHint());
}

// The combo box base keeps its tooltip settings itself; the application's
// tooltips, which replace Qt's, still find them.
void tst_THint::comboBoxWithItsOwnHint()
{
    Fixture f;
    auto *combo = new TComboBox(&f.form);
    combo->SetHint(u"a combo box of its own"_s);
    QVERIFY(!THint::HintFor(combo).control); // follows the window: off
    combo->SetShowHint(true);
    QCOMPARE(THint::HintFor(combo).text, u"a combo box of its own"_s);
    QCOMPARE(THint::HintFor(combo).control, combo);
    if (QLineEdit *edit = combo->lineEdit())
        QCOMPARE(THint::HintFor(edit).text, u"a combo box of its own"_s);
}

KALENDO_PLATFORM_TEST_MAIN(tst_THint)
#include "tst_thint.moc"

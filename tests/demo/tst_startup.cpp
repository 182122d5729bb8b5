// Both windows as the program's start-up leaves them, before and when shown.
#include "demotest.h"

#include <QRadioButton>
#include <kalendo/thint.h>
#include <kalendo/tkalendo.h>
#include <kld_w1.h>
#include <kld_w2.h>

using namespace demotest;
using namespace Qt::StringLiterals;

// Compares the two windows with their expected layout, texts and settings, first as they stand
// hidden after start-up, then shown. No case rebuilds the forms, so they all share the global
// Form1 and Form2 and whatever an earlier case left in them. Qt Test runs the slots in the order
// of their declaration, and the order matters: the cases down to demoWindowState read the
// untouched windows, demoWindowShown shows Form2 for the first time, and the tooltip case comes
// last because it shows both.
class TstStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowsExist()
    {
        QVERIFY(Form1);
        QVERIFY(Form2);
        QCOMPARE(Application->MainForm(), static_cast<TForm *>(Form1));
        // The list is compared in order, Form1 before Form2; tst_lifecycle expects the windows to
        // be destroyed in the reverse order.
        QCOMPARE(Application->Forms(), (QList<TForm *> { Form1, Form2 }));
        QVERIFY(!Form1->isVisible());
        QVERIFY(!Form2->isVisible());
        QCOMPARE(Form1->objectName(), u"Form1"_s);
        QCOMPARE(Form2->objectName(), u"Form2"_s);
    }

    void introWindowLayout()
    {
        QCOMPARE(Form1->Caption(), u"Demo TKalendo"_s);
        QCOMPARE(Form1->size(), QSize(427, 273));
        QCOMPARE(Form1->Memo1->geometry(), QRect(10, 10, 406, 181));
        QCOMPARE(Form1->Button1->geometry(), QRect(30, 215, 75, 25));
        QCOMPARE(Form1->Button2->geometry(), QRect(145, 215, 75, 25));
        QCOMPARE(Form1->Button1->Caption(), u"Continue >>"_s);
        QCOMPARE(Form1->Button2->Caption(), u"Exit"_s);
        // Qt makes push buttons in a dialog auto-default unless told otherwise, and Enter could
        // then press one of them.
        QVERIFY(!Form1->Button1->isDefault() && !Form1->Button1->autoDefault());
        QVERIFY(!Form1->Button2->isDefault() && !Form1->Button2->autoDefault());
        QVERIFY(Form1->Memo1->isReadOnly());
        // The same sequence that the Tab presses in tst_lifecycle walk through with the real
        // focus.
        QCOMPARE(Form1->TabSequence(),
            (QList<QWidget *> { Form1->Memo1, Form1->Button1, Form1->Button2 }));
        for (QWidget *control : Form1->TabSequence()) {
            QVERIFY(!control->objectName().isEmpty());
            QVERIFY(!control->accessibleName().isEmpty());
        }
    }

    // Line numbers here count from 1, as a reader of the text would count them, hence the "- 1" at
    // each access to the list.
    void introText()
    {
        const QStringList lines = Form1->Memo1->Lines();
        QCOMPARE(lines.size(), 29);
        const QList<std::pair<int, QString>> exact {
            { 1, u"Component TKalendo"_s },
            { 3, u"I) Note"_s },
            { 4, u"You can evaluate this component *BEFORE* installing:"_s },
            { 6, u"1. Try this demo KLD_DEMO.EXE (just click button \"Continue\" below)"_s },
            { 11, u"II) About TKalendo"_s },
            { 23, u"ShortDateFormat, DateSeparator, ShortDayNames"_s },
            { 26, u"III) Properties"_s },
        };
        for (const auto &[line, text] : exact)
            QCOMPARE(lines[line - 1], text);
        // These eight lines must be truly empty; a line of blanks fails here, and it fails in the
        // loop below if it stands anywhere else.
        for (const int empty : { 2, 5, 10, 14, 20, 24, 25, 29 })
            QVERIFY2(lines[empty - 1].isEmpty(), qPrintable(QString::number(empty)));
        // Bounds the length of each line at 81 characters and demands visible text in the 21 lines
        // not listed as empty. The list of empty lines is repeated in the condition, so a change
        // to the text has to be made in both places.
        for (int i = 0; i < lines.size(); ++i) {
            QVERIFY2(lines[i].size() <= 81, qPrintable(QString::number(i + 1)));
            if (!QList<int> { 2, 5, 10, 14, 20, 24, 25, 29 }.contains(i + 1))
                QVERIFY2(!lines[i].trimmed().isEmpty(), qPrintable(QString::number(i + 1)));
        }
        QVERIFY(lines[6].startsWith(u"2."_s));
    }

    // One row for each control of the demo window. A null caption means that the caption is not
    // compared, and the tab positions of the ten rows cover 0 to 9 without a gap.
    void demoWindowLayout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint"); // null: ShowHint off
        QTest::addColumn<int>("tabOrder");

        QTest::newRow("ButtonExit")
            << u"ButtonExit"_s << QRect(226, 265, 75, 25) << u"Exit"_s << QString() << 9;
        QTest::newRow("RadioGroupShortDateFormat")
            << u"RadioGroupShortDateFormat"_s << QRect(25, 15, 171, 105) << u"ShortDateFormat"_s
            << u"format for displaying a date"_s << 0;
        QTest::newRow("CheckBoxDisplayWeekday")
            << u"CheckBoxDisplayWeekday"_s << QRect(25, 130, 376, 17)
            << u"display weekday according to current setting of ShortDayNames"_s
            << u"set property _DisplayWeekday"_s << 3;
        QTest::newRow("RadioGroupDayScope")
            << u"RadioGroupDayScope"_s << QRect(223, 15, 81, 105) << u"_DayScope"_s
            << u"scope of days in drop down list"_s << 1;
        QTest::newRow("RadioGroupDefaultRelativeNow")
            << u"RadioGroupDefaultRelativeNow"_s << QRect(330, 15, 171, 105)
            << u"_DefaultRelativeToday"_s << u"default date relative today"_s << 2;
        QTest::newRow("ButtonCheck") << u"ButtonCheck"_s << QRect(25, 265, 136, 25)
                                     << u"Check/Display Date"_s << QString() << 8;
        QTest::newRow("CheckBoxOnExit")
            << u"CheckBoxOnExit"_s << QRect(25, 155, 371, 17)
            << u"immediately check for valid date on exit Kalendo1"_s
            << u"demonstrates how to define an event for TKalendo"_s << 4;
        // The hidden ComboBox1 keeps tab position 7, between Kalendo1 (6) and ButtonCheck (8),
        // although Tab never stops on it.
        QTest::newRow("ComboBox1") << u"ComboBox1"_s << QRect(25, 215, 236, 21)
                                   << u"(at run time, here appears Kalendo1)"_s << QString() << 7;
        QTest::newRow("CheckBoxStyle")
            << u"CheckBoxStyle"_s << QRect(25, 180, 376, 17)
            << u"only selection from list possible"_s
            << u"if checked, entering a date via keyboard is not possible"_s << 5;
        // Sits at the top left corner of ComboBox1 with a smaller width. Its text depends on the
        // date, so the caption stays null here and demoWindowState checks the text.
        QTest::newRow("Kalendo1") << u"Kalendo1"_s << QRect(25, 215, 145, 21) << QString()
                                  << QString() << 6;
    }
    void demoWindowLayout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(int, tabOrder);

        QVERIFY(!Form2->ShowHint()); // the controls without a tooltip follow the window
        auto *control = qobject_cast<QWidget *>(Form2->FindComponent(name));
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
        // For a combo box the caption column holds its text. Kalendo1's null caption fails both
        // conditions, so nothing is compared for it.
        if (auto *combo = qobject_cast<TCustomComboBox *>(control); combo && !caption.isNull())
            QCOMPARE(combo->Text(), caption);
        else if (!caption.isNull())
            QCOMPARE(control->property("Caption").toString(), caption);
        // A null hint expects ShowHint off; a hint expects it on, together with its text.
        QCOMPARE(control->property("ShowHint").toBool(), !hint.isNull());
        if (!hint.isNull()) {
            QCOMPARE(control->property("Hint").toString(), hint);
            // The window's own ShowHint is off, so a control that followed its parent would show
            // no tooltip.
            QVERIFY(!control->property("ParentShowHint").toBool());
        }
        QCOMPARE(Form2->TabOrder(control), tabOrder);
        QVERIFY(!control->accessibleName().isEmpty());
    }

    void demoWindowSettings()
    {
        QCOMPARE(Form2->Caption(), u"Demo TKalendo"_s);
        QCOMPARE(Form2->size(), QSize(528, 335));
        // isVisibleTo asks whether the control would appear once Form2 is shown; isVisible would
        // be false for any control while the window is hidden.
        QVERIFY(!Form2->ComboBox1->isVisibleTo(Form2));
        QCOMPARE(Form2->ComboBox1->ItemsCount(), 0);
        QCOMPARE(Form2->ComboBox1->ItemHeight(), 13);
        QCOMPARE(Form2->ComboBox1->Style(), csDropDown);
    }

    // What FormCreate has prepared, as the window is first shown.
    void demoWindowState()
    {
        const kalendo::DateSettings &settings = kalendo::dateSettings();
        const QString pattern = QString::fromStdString(settings.ShortDateFormat);
        QCOMPARE(Form2->RadioGroupShortDateFormat->Items(),
            (QStringList { pattern + u" (current setting)"_s, u"mm-dd-yyyy"_s, u"dd.mm.yy"_s,
                u"dd.mm.yyyy"_s }));
        QCOMPARE(Form2->RadioGroupShortDateFormat->ItemIndex(), 0);
        QCOMPARE(
            Form2->RadioGroupDayScope->Items(), (QStringList { u"14"_s, u"7"_s, u"2"_s, u"0"_s }));
        // Index 1 is the item "7", which has to agree with the DayScope of 7 below and the 2 * 7 +
        // 1 = 15 items it gives.
        QCOMPARE(Form2->RadioGroupDayScope->ItemIndex(), 1);
        QCOMPARE(Form2->RadioGroupDefaultRelativeNow->Items(),
            (QStringList { u"0  (Today)"_s, u"1  (Tomorrow)"_s, u"-1  (Yesterday)"_s,
                u"-28  (4 weeks ago)"_s }));
        QCOMPARE(Form2->RadioGroupDefaultRelativeNow->ItemIndex(), 0);
        QVERIFY(Form2->CheckBoxDisplayWeekday->Checked());
        QVERIFY(!Form2->CheckBoxOnExit->Checked());
        QVERIFY(!Form2->CheckBoxStyle->Checked());

        TKalendo *k = Form2->Kalendo1;
        QVERIFY(k);
        QCOMPARE(k->parentWidget(), static_cast<QWidget *>(Form2));
        QCOMPARE(k->Style(), csDropDown);
        QCOMPARE(k->DayScope(), 7);
        QCOMPARE(k->DefaultRelativeToday(), 0);
        QVERIFY(k->DisplayWeekday());
        QCOMPARE(k->ItemsCount(), 15);
        // Item 0 is Today - 7 and item 14 is Today + 7, so today is item 7, the selected one.
        for (int i = 0; i < 15; ++i)
            QCOMPARE(k->ItemsGet(i), DayText(Today - 7 + i));
        QCOMPARE(k->ItemIndex(), 7);
        QCOMPARE(k->Text(), DayText(Today));
        QCOMPARE(k->Date(), double(Today));
        QVERIFY(k->DateValid());
    }

    // Shown for the first time (nothing is rebuilt, even on a later day): the
    // focus on the first format item, then Tab through the whole sequence.
    void demoWindowShown()
    {
        // With the clock a day ahead, a list rebuilt on showing would give Today + 1 in the two
        // comparisons below.
        FixClock(Now + 1);
        Form2->Show();
        QVERIFY(Activate(Form2));
        QCOMPARE(Form2->Kalendo1->Date(), double(Today));
        QCOMPARE(Form2->Kalendo1->Text(), DayText(Today));

        // The focus may arrive after the activation, so it is awaited instead of read once.
        QTRY_COMPARE(QApplication::focusWidget(),
            static_cast<QWidget *>(Form2->RadioGroupShortDateFormat->Button(0)));
        // Starts with the second stop and ends with the first, so nine Tabs also prove that the
        // sequence wraps around. A radio group is a single stop, at its checked item: Button(1)
        // for the day scope, whose index is 1.
        const QList<QWidget *> expected {
            Form2->RadioGroupDayScope->Button(1),
            Form2->RadioGroupDefaultRelativeNow->Button(0),
            Form2->CheckBoxDisplayWeekday,
            Form2->CheckBoxOnExit,
            Form2->CheckBoxStyle,
            Form2->Kalendo1,
            Form2->ButtonCheck,
            Form2->ButtonExit,
            Form2->RadioGroupShortDateFormat->Button(0),
        };
        for (QWidget *next : expected) {
            Key(Qt::Key_Tab);
            // Asks for the focus in the control and not for equality, since an editable combo box
            // can have it in its line edit.
            QTRY_VERIFY2(HasFocusIn(next), qPrintable(next->objectName()));
        }
        Form2->Hide();
    }

    // After the first showing above: showing a window here would change it.
    // Regression: reading a window's ShowHint with none stored recursed until
    // the stack ran out, on the first hover. Every widget of both windows
    // answers, and only the demo window's six controls with a tooltip (with
    // their parts: a radio group's items) show one.
    void tooltipOfEveryWidget_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("intro window") << u"Form1"_s;
        QTest::newRow("demo window") << u"Form2"_s;
    }
    void tooltipOfEveryWidget()
    {
        QFETCH(QString, window);
        TForm *form = window == u"Form1" ? static_cast<TForm *>(Form1) : Form2;
        // Controls missing from this table are expected to show no tooltip. None of the intro
        // window's controls is in it, so that whole window must answer with an empty text.
        const QHash<QString, QString> hints { { u"RadioGroupShortDateFormat"_s,
                                                  u"format for displaying a date"_s },
            { u"RadioGroupDayScope"_s, u"scope of days in drop down list"_s },
            { u"RadioGroupDefaultRelativeNow"_s, u"default date relative today"_s },
            { u"CheckBoxDisplayWeekday"_s, u"set property _DisplayWeekday"_s },
            { u"CheckBoxOnExit"_s, u"demonstrates how to define an event for TKalendo"_s },
            { u"CheckBoxStyle"_s, u"if checked, entering a date via keyboard is not possible"_s } };

        // Reads the window's setting in three ways, by getter, by property and through THint; each
        // has to return, and with false.
        QVERIFY(!form->ShowHint());
        QVERIFY(!form->property("ShowHint").toBool());
        QVERIFY(!THint::EffectiveShowHint(form));
        // findChildren descends through all levels but leaves out the form itself, which is
        // therefore added in front.
        QList<QWidget *> widgets = form->findChildren<QWidget *>();
        widgets.prepend(form);
        for (QWidget *w : std::as_const(widgets)) {
            // The control a widget belongs to: itself, or the named control
            // that holds it (a radio item, a combo box's line edit).
            const QWidget *control = w;
            // Climbs until it meets the form, a name in the table or a direct child of the form.
            // An item of RadioGroupDayScope is neither named there nor a direct child, so it moves
            // up to its group and expects the group's hint; ButtonExit stops at once and expects
            // none. Each widget descends from the form, so the climb cannot run past it to a null
            // parent.
            while (control != form && !hints.contains(control->objectName())
                && control->parentWidget() != form)
                control = control->parentWidget();
            // A name not in the table gives a null string, which compares equal to an empty hint.
            const QString expected = hints.value(control->objectName());
            const QVariant own = w->property("ShowHint");
            // Parts that are plain Qt widgets have no ShowHint property and give an invalid value;
            // they are checked by their hint alone.
            if (own.isValid())
                QCOMPARE(own.toBool(), THint::EffectiveShowHint(w));
            // The class name is added to the message because inner parts may have no object name.
            QVERIFY2(THint::HintFor(w).text == expected,
                qPrintable(
                    w->objectName() + u'/' + QString::fromLatin1(w->metaObject()->className())));
        }

        // The pointer over every control of the shown window.
        form->Show();
        // Showing comes after the reads above, which need the window as it was.
        QVERIFY(Activate(form));
        for (QWidget *w : std::as_const(widgets)) {
            if (w->isVisible() && w != form)
                QTest::mouseMove(w, w->rect().center());
        }
        // Ends on the window's own corner, so that the window itself is hovered too.
        QTest::mouseMove(form, QPoint(1, 1));
        form->Hide();
    }
};

int main(int argc, char **argv)
{
    return demotest::Main<TstStartup>(argc, argv, false);
}

#include "tst_startup.moc"

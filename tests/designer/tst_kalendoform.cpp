// A Designer form with a TKalendo: uic's code must set the control's options
// in the order Designer writes them and leave a working control behind.
#include "ui_kalendoform.h"

#include <QtTest>
#include <kalendo/datetext.h>

using namespace Qt::StringLiterals;

class tst_KalendoForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        kalendo::DateSettings &s = kalendo::dateSettings();
        s.ShortDateFormat = "dd.mm.yyyy";
        s.DateSeparator = '.';
        kalendo::SetClock([] { return 45356.25; }); // 5 March 2024, 6:00
    }

    void formSetsTheOptions()
    {
        QWidget form;
        Ui::KalendoForm ui;
        ui.setupUi(&form);
        TKalendo *kalendo = ui.kalendoDue;

        QCOMPARE(kalendo->Style(), csDropDownList);
        QCOMPARE(kalendo->DayScope(), 3);
        QCOMPARE(kalendo->DefaultRelativeToday(), -1);
        QCOMPARE(kalendo->DisplayWeekday(), false);
        // The options came after the style, so their rebuild left the
        // default date selected: 1 to 7 March, the 4th selected.
        QCOMPARE(kalendo->ItemsCount(), 7);
        QCOMPARE(kalendo->ItemsGet(0), u"01.03.2024"_s);
        QCOMPARE(kalendo->ItemIndex(), 3);
        QCOMPARE(kalendo->Text(), u"04.03.2024"_s);
        QCOMPARE(kalendo->Date(), 45355.0);
        QCOMPARE(ui.labelDue->buddy(), kalendo);
    }
};

QTEST_MAIN(tst_KalendoForm)
#include "tst_kalendoform.moc"

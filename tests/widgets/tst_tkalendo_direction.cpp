// Right-to-left: the field and the list items are laid out in the control's
// own direction, whatever script the day names are in, so that both show the
// weekday suffix behind the date in reading order.
#include "tst_tkalendo_fixture.h"

#include <QAbstractItemView>
#include <QLineEdit>

using namespace tkalendotest;
using namespace Qt::StringLiterals;

class tst_TKalendoDirection : public QObject
{
    Q_OBJECT

    // Where the field draws the start of its text: left for a left-to-right
    // paragraph, right for a right-to-left one.
    static bool textStartsLeft(QLineEdit *edit)
    {
        return edit->cursorPositionAt(QPoint(4, edit->height() / 2)) == 0;
    }

private Q_SLOTS:
    void init() { resetEnvironment(); }

    void fieldAndListFollowTheControlsDirection_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<bool>("arabicNames");
        QTest::addColumn<TComboBoxStyle>("style");
        QTest::newRow("ltr, latin") << Qt::LeftToRight << false << csDropDown;
        QTest::newRow("ltr, arabic names") << Qt::LeftToRight << true << csDropDown;
        QTest::newRow("rtl, latin") << Qt::RightToLeft << false << csDropDown;
        QTest::newRow("rtl, arabic names") << Qt::RightToLeft << true << csDropDown;
        QTest::newRow("rtl, latin, after a style switch")
            << Qt::RightToLeft << false << csDropDownList;
    }
    void fieldAndListFollowTheControlsDirection()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(bool, arabicNames);
        QFETCH(TComboBoxStyle, style);
        if (arabicNames)
            kalendo::dateSettings().ShortDayNames
                = { { "\u062d", "\u0646", "\u062b", "\u0631", "\u062e", "\u062c", "\u0633" } };
        Window window;
        window.setLayoutDirection(direction);
        window.kalendo->RebuildDateList();
        if (style != csDropDown) { // a fresh line edit on the way back
            window.kalendo->SetStyle(style);
            window.kalendo->SetStyle(csDropDown);
            window.kalendo->RebuildDateList();
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QLineEdit *edit = window.kalendo->lineEdit();
        QVERIFY(edit);
        QCOMPARE(edit->text(), expectedText(kToday));
        QCOMPARE(textStartsLeft(edit), direction == Qt::LeftToRight);

        window.kalendo->showPopup();
        QAbstractItemView *view = window.kalendo->view();
        QTRY_VERIFY(view->isVisible());
        QCOMPARE(view->layoutDirection(), direction); // the delegate draws in it
        QCOMPARE(view->model()->data(view->model()->index(7, 0)).toString(),
            expectedText(kToday)); // the item text itself stays as it is
        window.kalendo->hidePopup();

        // A change of direction later reaches the field too, as no user action:
        // no event, and the text as it was.
        int raised = 0;
        window.kalendo->OnKeyDown = [&](QObject *, quint16 &, TShiftState) { ++raised; };
        window.kalendo->OnKeyPress = [&](QObject *, char &) { ++raised; };
        window.kalendo->OnChange = [&](QObject *) { ++raised; };
        const Qt::LayoutDirection other
            = direction == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight;
        window.setLayoutDirection(other);
        QCOMPARE(textStartsLeft(edit), other == Qt::LeftToRight);
        QCOMPARE(raised, 0);
        QCOMPARE(edit->text(), expectedText(kToday));
    }
};

QTEST_MAIN(tst_TKalendoDirection)
#include "tst_tkalendo_direction.moc"

/*
 * Tests a TMemo as a read-only text display on a form: how it looks, that editing keys leave its
 * text alone, and that selecting, scrolling and tabbing away still work. Every test builds its own
 * Fixture, whose constructor fills the memo, and calls show() before it looks at anything or sends
 * a key, because focus needs an active window. The editing test runs once per row of its data
 * function, and the word in the row picks the keys.
 */
#include "platformtest.h"

#include <QClipboard>
#include <QScrollBar>
#include <kalendo/tbutton.h>
#include <kalendo/tform.h>
#include <kalendo/tmemo.h>

using namespace Qt::StringLiterals;

namespace {

const QString introLine
    = u"TKalendo descends from TCustomComboBox; a date can be selected from a drop-down list "_s
      u"or typed as a valid date."_s;

// The form has to be declared before the two controls, since their initializers pass its address
// as the parent.
struct Fixture
{
    TForm form;
    TMemo *memo = new TMemo(&form);
    TButton *button = new TButton(&form);

    Fixture()
    {
        form.resize(427, 273);
        memo->setObjectName(u"Memo1"_s);
        memo->setGeometry(10, 10, 406, 181);
        button->setObjectName(u"Button1"_s);
        button->setGeometry(30, 215, 75, 25);
        // With the thirty lines added below the memo holds 33, too many for a height of 181
        // pixels, so Page Down has somewhere to go. The "Co" that opens the first line is what the
        // selection test reads back.
        QStringList lines { u"Component TKalendo"_s, QString(), introLine };
        for (int i = 0; i < 30; ++i)
            lines << u"line %1"_s.arg(i);
        memo->SetLines(lines);
        form.FinishLayout();
    }

    // False if the window did not become active in time; the focus checks would then say nothing
    // about the memo.
    bool show()
    {
        form.Show();
        form.activateWindow();
        return QTest::qWaitForWindowActive(&form);
    }
};

} // namespace

class tst_TMemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void appearance();
    void editingChangesNothing_data();
    void editingChangesNothing();
    void selectingAndScrollingWork();
};

void tst_TMemo::appearance()
{
    Fixture f;
    QVERIFY(f.show());
    QVERIFY(f.memo->isReadOnly());
    QCOMPARE(f.memo->viewport()->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(f.memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(f.memo->verticalScrollBar()->isVisible());
    QVERIFY(!f.memo->horizontalScrollBar()->isVisible());
    QCOMPARE(f.memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(f.memo->wordWrapMode(), QTextOption::WordWrap);
    // Shown from its first line, and the first tab stop of its window.
    QCOMPARE(f.memo->verticalScrollBar()->value(), 0);
    QCOMPARE(QApplication::focusWidget(), f.memo);
    QCOMPARE(f.memo->Lines().first(), u"Component TKalendo"_s);
}

void tst_TMemo::editingChangesNothing_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("typing") << u"type"_s;
    QTest::newRow("pasting") << u"paste"_s;
    QTest::newRow("Delete") << u"delete"_s;
    QTest::newRow("Backspace") << u"backspace"_s;
    QTest::newRow("cutting a selection") << u"cut"_s;
    QTest::newRow("Return") << u"return"_s;
}

void tst_TMemo::editingChangesNothing()
{
    QFETCH(QString, edit);
    Fixture f;
    QVERIFY(f.show());
    const QString before = f.memo->toPlainText();
    // With an empty clipboard the paste row would pass even if the memo accepted pasted text.
    QApplication::clipboard()->setText(u"pasted"_s);
    QWidget *w = f.memo;
    if (edit == u"type"_s) {
        QTest::keyClicks(w, u"abc"_s);
    } else if (edit == u"paste"_s) {
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (edit == u"delete"_s) {
        QTest::keyClick(w, Qt::Key_Delete);
    } else if (edit == u"backspace"_s) {
        // At the very start of the text Backspace has nothing to delete, so the cursor is sent
        // away from there first.
        QTest::keyClick(w, Qt::Key_End);
        QTest::keyClick(w, Qt::Key_Backspace);
    } else if (edit == u"cut"_s) {
        // Everything is selected first: Ctrl+X without a selection would change nothing in an
        // editable memo either.
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_X, Qt::ControlModifier);
    } else {
        QTest::keyClick(w, Qt::Key_Return);
    }
    QCOMPARE(f.memo->toPlainText(), before);
}

void tst_TMemo::selectingAndScrollingWork()
{
    Fixture f;
    QVERIFY(f.show());
    QTest::keyClick(f.memo, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(f.memo, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(f.memo->textCursor().selectedText(), u"Co"_s);
    QTest::keyClick(f.memo, Qt::Key_PageDown);
    QVERIFY(f.memo->verticalScrollBar()->value() > 0);
    // Tab leaves the memo for the next control instead of inserting a tab.
    QTest::keyClick(f.memo, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.button);
}

KALENDO_PLATFORM_TEST_MAIN(tst_TMemo)
#include "tst_tmemo.moc"

/*
 * Puts up real message boxes with ShowMessage and checks separately how long texts are broken into
 * rows. ShowMessage blocks until its box closes, so a test first calls answer(), which arms a
 * timer; once the box is visible, the callback copies its state into a SeenBox and closes it. The
 * test then checks that copy, beginning with its seen flag. WrapMessageLines and FitMessageLines
 * need no box: they are called directly with charCount as the measure, so the expected rows don't
 * depend on a font.
 */
#include "platformtest.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <kalendo/showmessage.h>

using namespace Qt::StringLiterals;
using platformtest::whenModal;

namespace {

struct SeenBox
{
    bool seen = false;
    QString objectName, caption, text, messageText;
    // Starts as a value properties() doesn't expect, so NoIcon can only come from a box that was
    // read.
    QMessageBox::Icon icon = QMessageBox::Warning;
    QStringList buttons;
    bool applicationModal = false;
    QRect frame;
    int labelWidth = 0;
    bool labelWhole = false; ///< as tall as its rows need
    QRect okButton; ///< on the screen, in global coordinates
    bool okVisible = false;
};

// Reads the box, then closes it the given way.
void answer(SeenBox &seen, std::function<void(QMessageBox *)> close)
{
    // The callback runs later, inside the box's own event loop. It holds seen by reference, so the
    // SeenBox has to live until ShowMessage has returned; close is copied because the parameter is
    // gone by then.
    whenModal([&seen, close](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box)
            return;
        seen.seen = true;
        seen.objectName = box->objectName();
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.messageText = box->property("MessageText").toString();
        seen.icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            seen.buttons << b->text();
        seen.applicationModal = box->windowModality() == Qt::ApplicationModal;
        seen.frame = box->frameGeometry();
        // This is the object name Qt itself gives the label with the message text. Without such a
        // label the width stays 0 and labelWhole false.
        if (auto *label = box->findChild<QLabel *>(u"qt_msgbox_label"_s)) {
            seen.labelWidth = label->width();
            // A wrapping label needs more height the narrower it is, so its need is asked for at
            // the present width; otherwise the size hint is enough.
            seen.labelWhole
                = label->height() >= (label->wordWrap() ? label->heightForWidth(label->width())
                                                        : label->sizeHint().height());
        }
        // value(0) gives a null pointer for a box without buttons, where first() would assert.
        if (QAbstractButton *ok = box->buttons().value(0)) {
            seen.okButton = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            seen.okVisible = ok->isVisible();
        }
        // Comes last because closing hides the box, and the visibility and geometry above must be
        // those of the open box.
        close(box);
    });
}

// Counts UTF-16 units, so a character outside the basic plane measures 2 and a combining mark 1.
int charCount(const QString &s)
{
    return int(s.size());
}

// 1 MB of UTF-8, digits or mixed scripts (CJK, Arabic, an emoji with a skin
// tone, letters with combining marks).
QString megabyteOf(const QByteArray &round)
{
    QByteArray bytes;
    // Adds whole rounds only, so no UTF-8 sequence is cut at the end: ten digits go in 104857
    // times, giving 1048570 bytes. The round must not be empty, or the size would never grow and
    // the loop never end.
    while (bytes.size() + round.size() <= (1 << 20))
        bytes += round;
    return QString::fromUtf8(bytes);
}

const QByteArray kDigits("0123456789");
const QByteArray kMixed("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e "
                        "\xd8\xa7\xd9\x84\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a\xd8\xa9 "
                        "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd "
                        "e\xcc\x81 "
                        "a\xcc\x88 ");

// The demo's leave warning for a text the user left in the control.
QString leaveWarning(const QString &typed)
{
    return u"\""_s + typed
        + u"\" is not a valid date!\r\nThis message appears, because\r\n\"immediately check "
          "for valid date\"\r\nis checked."_s;
}

} // namespace

class tst_ShowMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void properties();
    void closedBy_data();
    void closedBy();
    void centredOnTheScreen();
    void wrap_data();
    void wrap();
    void longLinesBrokenAtHalfTheScreen();
    void fit_data();
    void fit();
    void megabyteIsElided_data();
    void megabyteIsElided();
    void boxStaysOnTheScreen_data();
    void boxStaysOnTheScreen();
};

void tst_ShowMessage::properties()
{
    SeenBox seen;
    answer(seen, [](QMessageBox *box) { box->buttons().first()->click(); });
    ShowMessage(u"Date entered in TDateTime format:\r\n36526\r\ndisplayed in selected "
                "ShortDateFormat:\r\n01.01.2000"_s);
    QVERIFY(seen.seen);
    QCOMPARE(seen.objectName, u"ShowMessageBox"_s);
    QCOMPARE(seen.caption, Application->Title());
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, QStringList { u"OK"_s });
    QVERIFY(seen.applicationModal);
    QCOMPARE(seen.text,
        u"Date entered in TDateTime format:\n36526\ndisplayed in selected "
        "ShortDateFormat:\n01.01.2000"_s);
    // The property keeps the caller's text with its CR LF, while the label above shows the lines
    // joined with LF alone.
    QCOMPARE(seen.messageText,
        u"Date entered in TDateTime format:\r\n36526\r\ndisplayed in "
        "selected ShortDateFormat:\r\n01.01.2000"_s);
}

void tst_ShowMessage::closedBy_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Space on OK") << int(Qt::Key_Space);
}

void tst_ShowMessage::closedBy()
{
    QFETCH(int, key);
    SeenBox seen;
    bool closedByKey = false;
    answer(seen, [key, &closedByKey](QMessageBox *box) {
        // Keys go to the focused widget as they would for a user, so that Space reaches the OK
        // button; the box itself is used only when nothing has the focus.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : box;
        QTest::keyClick(target, Qt::Key(key));
        // keyClick delivers the key before it returns, so a box still visible here was not closed
        // by it. The flag is taken before the fallback click, which must not count as success.
        closedByKey = !box->isVisible();
        if (!closedByKey)
            box->buttons().first()->click(); // never leave it hanging
    });
    ShowMessage(u"No Date entered"_s);
    QVERIFY(seen.seen);
    QVERIFY(closedByKey);
}

void tst_ShowMessage::centredOnTheScreen()
{
    SeenBox seen;
    answer(seen, [](QMessageBox *box) { box->buttons().first()->click(); });
    ShowMessage(u"Date not valid!"_s);
    QVERIFY(seen.seen);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred on the whole screen with the window frame included; max keeps a box wider than the
    // screen at the left edge instead of at a negative position.
    QCOMPARE(seen.frame.left(), std::max(0, (screen.width() - seen.frame.width()) / 2));
    QCOMPARE(seen.frame.top(), std::max(0, (screen.height() - seen.frame.height()) / 2));
}

void tst_ShowMessage::wrap_data()
{
    // Widths counted in characters, so that the breaks are plain to see.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("fits") << u"is checked."_s << 20 << QStringList { u"is checked."_s };
    QTest::newRow("exactly the width")
        << u"abcde fghij"_s << 11 << QStringList { u"abcde fghij"_s };
    QTest::newRow("CR LF separates lines")
        << u"one\r\ntwo\r\n"_s << 20 << QStringList { u"one"_s, u"two"_s, QString() };
    // "aaa bbb" is exactly 7 wide and "aaa bbb ccc" would be 11, so the row ends before "ccc" and
    // the blank at the break goes.
    QTest::newRow("at word boundaries")
        << u"aaa bbb ccc ddd"_s << 7 << QStringList { u"aaa bbb"_s, u"ccc ddd"_s };
    QTest::newRow("a word wider than the line stays whole")
        << u"a verylongword b"_s << 5 << QStringList { u"a"_s, u"verylongword"_s, u"b"_s };
    QTest::newRow("inner blanks kept") << u"a  b"_s << 10 << QStringList { u"a  b"_s };
    QTest::newRow("each line on its own")
        << u"aaa bbb\r\nccc"_s << 5 << QStringList { u"aaa"_s, u"bbb"_s, u"ccc"_s };
    // An empty text still makes one empty line, not an empty list.
    QTest::newRow("empty") << QString() << 5 << QStringList { QString() };
}

void tst_ShowMessage::wrap()
{
    QFETCH(QString, text);
    QFETCH(int, maxWidth);
    QFETCH(QStringList, lines);
    QCOMPARE(WrapMessageLines(text, maxWidth, charCount), lines);
}

void tst_ShowMessage::longLinesBrokenAtHalfTheScreen()
{
    const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
    QString line;
    const QFontMetrics metrics(QApplication::font());
    // At three times the allowed width the line needs at least three rows. With the short first
    // line that makes the four checked below.
    while (metrics.horizontalAdvance(line) < 3 * half)
        line += u"word "_s;
    line = line.trimmed();
    SeenBox seen;
    answer(seen, [](QMessageBox *box) { box->buttons().first()->click(); });
    ShowMessage(u"\"99\" is not a valid date!\r\n"_s + line);
    QVERIFY(seen.seen);
    const QStringList shown = seen.text.split(u'\n');
    QVERIFY2(shown.size() >= 4, qPrintable(seen.text));
    QCOMPARE(shown.first(), u"\"99\" is not a valid date!"_s);
    // Joining the rows with one blank each gives back the line only if every break replaced
    // exactly one blank.
    QCOMPARE(shown.mid(1).join(u' '), line); // broken only at blanks
    QVERIFY(seen.labelWidth <= half + 4);
}

void tst_ShowMessage::fit_data()
{
    // Widths counted in UTF-16 units, so that the breaks are plain to see.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<int>("maxRows");
    QTest::addColumn<QStringList>("rows");
    const QString seven = u"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7"_s;

    QTest::newRow("fits") << u"aaa bbb"_s << 7 << 5 << QStringList { u"aaa bbb"_s };
    QTest::newRow("a long word broken between characters")
        << u"abcdefghij"_s << 4 << 5 << QStringList { u"abcd"_s, u"efgh"_s, u"ij"_s };
    // Unlike WrapMessageLines, which leaves a long word whole, this breaks it: "cdefgh" first
    // moves to a row of its own and is then cut after 4 characters.
    QTest::newRow("words first, then characters")
        << u"ab cdefgh"_s << 4 << 5 << QStringList { u"ab"_s, u"cdef"_s, u"gh"_s };
    // "ab" and the emoji's two units would make 4, one too many, so the pair moves to the next
    // row, where "c" still fits.
    QTest::newRow("a surrogate pair is not split")
        << u"ab\U0001F600cd"_s << 3 << 5 << QStringList { u"ab"_s, u"\U0001F600c"_s, u"d"_s };
    QTest::newRow("a mark stays with its letter")
        << u"abe\u0301f"_s << 3 << 5 << QStringList { u"ab"_s, u"e\u0301f"_s };
    QTest::newRow("a character wider than a row stays whole")
        << u"e\u0301\u0323"_s << 1 << 5 << QStringList { u"e\u0301\u0323"_s };
    // One row of the cap goes to the ellipsis. In these cases the start gets maxRows / 2 rows and
    // the end the rest: 5 gives 2 + 1 + 2, 4 gives 2 + 1 + 1.
    QTest::newRow("rows beyond the cap elided in the middle")
        << seven << 5 << 5 << QStringList { u"1"_s, u"2"_s, u"\u2026"_s, u"6"_s, u"7"_s };
    QTest::newRow("the start gets the larger half")
        << seven << 5 << 4 << QStringList { u"1"_s, u"2"_s, u"\u2026"_s, u"7"_s };
    // Longer than the part laid out first, but its rows fit.
    QTest::newRow("a longer text that fits is whole")
        << QString(3000, u'7') << 50 << 60 << QStringList(60, QString(50, u'7'));
    QTest::newRow("three rows at the least")
        << seven << 5 << 1 << QStringList { u"1"_s, u"\u2026"_s, u"7"_s };
}

void tst_ShowMessage::fit()
{
    QFETCH(QString, text);
    QFETCH(int, maxWidth);
    QFETCH(int, maxRows);
    QFETCH(QStringList, rows);
    QCOMPARE(FitMessageLines(text, maxWidth, maxRows, charCount), rows);
}

void tst_ShowMessage::megabyteIsElided_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lastRow");
    QTest::newRow("digits, one word") << megabyteOf(kDigits) << QString();
    QTest::newRow("mixed scripts") << megabyteOf(kMixed) << QString();
    QTest::newRow("short lines") << megabyteOf("line\r\n") << QString();
    QTest::newRow("the leave warning") << leaveWarning(megabyteOf(kDigits)) << u"is checked."_s;
}

void tst_ShowMessage::megabyteIsElided()
{
    QFETCH(QString, text);
    QFETCH(QString, lastRow);
    const QStringList rows = FitMessageLines(text, 50, 20, charCount);
    QCOMPARE(rows.size(), 20);
    QCOMPARE(rows.at(10), u"\u2026"_s); // 10 rows from the start, 9 from the end
    QVERIFY(text.startsWith(rows.first()));
    QVERIFY(text.endsWith(rows.last()));
    // A null lastRow means the data row makes no claim about the ending; an empty one would be
    // compared.
    if (!lastRow.isNull())
        QCOMPARE(rows.last(), lastRow);
    for (const QString &row : rows)
        QVERIFY2(row.size() <= 50, qPrintable(row));
}

void tst_ShowMessage::boxStaysOnTheScreen_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("elided");
    // 300 digits made a box as wide as the screen, the text cut off.
    QTest::newRow("300 digits") << QString(300, u'7') << false;
    QTest::newRow("1 MB of digits") << megabyteOf(kDigits) << true;
    QTest::newRow("1 MB of mixed scripts") << megabyteOf(kMixed) << true;
}

void tst_ShowMessage::boxStaysOnTheScreen()
{
    QFETCH(QString, typed);
    QFETCH(bool, elided);
    const QString text = leaveWarning(typed);
    SeenBox seen;
    answer(seen, [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
    ShowMessage(text);
    QVERIFY(seen.seen);
    // The property holds the full text even when the label shows an elided one.
    QCOMPARE(seen.messageText, text);

    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    // The available area leaves out panels and docks, and the frame includes the title bar, so
    // this is stricter than fitting on the screen.
    QVERIFY2(available.contains(seen.frame),
        qPrintable(u"%1,%2 %3x%4"_s.arg(seen.frame.x())
                       .arg(seen.frame.y())
                       .arg(seen.frame.width())
                       .arg(seen.frame.height())));
    QVERIFY(seen.okVisible);
    QVERIFY(seen.frame.contains(seen.okButton));
    QVERIFY(seen.labelWhole); // no row cut off at the bottom
    QVERIFY(seen.labelWidth <= screen->geometry().width() / 2 + 4);

    const QStringList shown = seen.text.split(u'\n');
    // Only the first 8 units are compared, because the row's length depends on the font and the
    // screen.
    QVERIFY(shown.first().startsWith(u"\""_s + typed.left(8)));
    QCOMPARE(shown.last(), u"is checked."_s);
    // Looks for a row that is nothing but the ellipsis, which must be there exactly when rows were
    // left out.
    QCOMPARE(shown.contains(u"\u2026"_s), elided);
    if (!elided) // all of it, broken at blanks (which go) and between digits
        QCOMPARE(shown.join(QString()).remove(u' '), QString(text).remove(u"\r\n"_s).remove(u' '));
}

KALENDO_PLATFORM_TEST_MAIN(tst_ShowMessage)
#include "tst_showmessage.moc"

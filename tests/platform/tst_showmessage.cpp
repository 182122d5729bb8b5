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
    QMessageBox::Icon icon = QMessageBox::Warning;
    QStringList buttons;
    bool applicationModal = false;
    QRect frame;
    int labelWidth = 0;
};

// Reads the box, then closes it the given way.
void answer(SeenBox &seen, std::function<void(QMessageBox *)> close)
{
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
        if (auto *label = box->findChild<QLabel *>(u"qt_msgbox_label"_s))
            seen.labelWidth = label->width();
        close(box);
    });
}

int charCount(const QString &s)
{
    return int(s.size());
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
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : box;
        QTest::keyClick(target, Qt::Key(key));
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
    QTest::newRow("at word boundaries")
        << u"aaa bbb ccc ddd"_s << 7 << QStringList { u"aaa bbb"_s, u"ccc ddd"_s };
    QTest::newRow("a word wider than the line stays whole")
        << u"a verylongword b"_s << 5 << QStringList { u"a"_s, u"verylongword"_s, u"b"_s };
    QTest::newRow("inner blanks kept") << u"a  b"_s << 10 << QStringList { u"a  b"_s };
    QTest::newRow("each line on its own")
        << u"aaa bbb\r\nccc"_s << 5 << QStringList { u"aaa"_s, u"bbb"_s, u"ccc"_s };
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
    QCOMPARE(shown.mid(1).join(u' '), line); // broken only at blanks
    QVERIFY(seen.labelWidth <= half + 4);
}

KALENDO_PLATFORM_TEST_MAIN(tst_ShowMessage)
#include "tst_showmessage.moc"

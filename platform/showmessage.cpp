#include "kalendo/showmessage.h"

#include "kalendo/tapplication.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

namespace {

// QMessageBox centres on its parent, or on the screen under the pointer, and
// only knows its size once shown; this one centres on the screen then.
class CentredMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            const QSize outer = frameGeometry().size();
            move(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                area.y() + std::max(0, (area.height() - outer.height()) / 2));
        }
    }
};

} // namespace

QStringList WrapMessageLines(
    const QString &text, int maxWidth, const std::function<int(const QString &)> &widthOf)
{
    QStringList out;
    for (const QString &paragraph : text.split(QStringLiteral("\r\n"))) {
        for (const QString &line : paragraph.split(QLatin1Char('\n'))) {
            if (widthOf(line) <= maxWidth) {
                out << line;
                continue;
            }
            // Greedy, at blanks; runs of blanks inside a piece stay as typed.
            QString piece;
            bool pieceStarted = false;
            for (const QString &word : line.split(QLatin1Char(' '))) {
                const QString candidate = pieceStarted ? piece + QLatin1Char(' ') + word : word;
                if (!pieceStarted || widthOf(candidate) <= maxWidth) {
                    piece = candidate;
                    pieceStarted = true;
                } else {
                    out << piece;
                    piece = word;
                }
            }
            out << piece;
        }
    }
    return out;
}

void ShowMessage(const QString &text)
{
    CentredMessageBox box;
    box.setObjectName(QStringLiteral("ShowMessageBox"));
    box.setWindowTitle(Application ? Application->Title() : QString());
    box.setIcon(QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.setProperty("MessageText", text);
    box.setText(text); // creates the label, whose font measures the lines

    const QLabel *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    const QFontMetrics metrics = label ? label->fontMetrics() : box.fontMetrics();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int maxWidth = screen ? screen->geometry().width() / 2 : 512;
    const QStringList lines = WrapMessageLines(
        text, maxWidth, [&metrics](const QString &s) { return metrics.horizontalAdvance(s); });
    box.setText(lines.join(QLatin1Char('\n')));
    if (auto *textLabel = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        // QMessageBox re-wraps at its own limit (at most 500 pixels); a minimum
        // width of the widest line keeps the breaks made above.
        int widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        textLabel->setMinimumWidth(widest + 2);
    }

    QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok); // Enter
    box.setEscapeButton(ok); // Escape
    box.exec();
}

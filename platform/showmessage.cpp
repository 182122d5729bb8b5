#include "kalendo/showmessage.h"

#include "kalendo/tapplication.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace {

// Room kept free between the box's frame and the edges of the screen's
// available area, for the window manager's title bar and borders.
constexpr int kScreenMargin = 24;

// Of a long text at most this many UTF-16 units at its start and at its end
// are laid out, more than any screen shows in the box, which elides the
// middle; parts from kFirstPart units on, each twice the last, until they
// fill the box.
constexpr qsizetype kShownAtEachEnd = 16 * 1024;
constexpr qsizetype kFirstPart = 1024;

const QString kElision = QStringLiteral("\u2026");

QRect usableArea(const QScreen *screen)
{
    return screen->availableGeometry().adjusted(
        kScreenMargin, kScreenMargin, -kScreenMargin, -kScreenMargin);
}

// QMessageBox centres on its parent, or on the screen under the pointer, and
// sizes itself by its text with a width limit of its own, only once shown.
// This one keeps the size the rows need, within the screen, and centres on it.
class CentredMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect room = usableArea(screen);
        const QSize frame = frameGeometry().size() - size();
        // Before the window manager has framed the box, its title bar is still to come.
        const int decoration
            = frame.isNull() ? style()->pixelMetric(QStyle::PM_TitleBarHeight) : frame.height();
        const int width = std::min(std::max(this->width(), layout()->totalMinimumSize().width()),
            room.width() - frame.width());
        const int height
            = std::min(layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                     : layout()->totalMinimumSize().height(),
                room.height() - decoration);
        setFixedSize(width, height);

        const QRect area = screen->geometry();
        const QSize outer = size() + frame;
        QPoint at(area.x() + std::max(0, (area.width() - outer.width()) / 2),
            area.y() + std::max(0, (area.height() - outer.height()) / 2));
        // Centred on the screen, and then inside what panels leave of it.
        const QRect available = screen->availableGeometry();
        at.setX(std::clamp(at.x(), available.left(),
            std::max(available.left(), available.right() + 1 - outer.width())));
        at.setY(std::clamp(at.y(), available.top(),
            std::max(available.top(), available.bottom() + 1 - outer.height())));
        move(at);
    }
};

// The grapheme boundary at `at` or the nearest one towards the start or the
// end, judged from a few units around it, so that the work stays bounded.
qsizetype characterBoundary(const QString &text, qsizetype at, bool towardsEnd)
{
    constexpr qsizetype kContext = 32;
    const qsizetype from = std::max<qsizetype>(0, at - kContext);
    const qsizetype to = std::min(text.size(), at + kContext);
    QTextBoundaryFinder graphemes(
        QTextBoundaryFinder::Grapheme, text.constData() + from, to - from);
    graphemes.setPosition(at - from);
    if (!graphemes.isAtBoundary()) {
        if (towardsEnd)
            graphemes.toNextBoundary();
        else
            graphemes.toPreviousBoundary();
    }
    return from + std::max<qsizetype>(0, graphemes.position());
}

// A row wider than `maxWidth` (a word that alone is too wide) broken between
// characters as the user sees them; a single character stays whole. Each
// piece is found by doubling and then halving, so a row costs a few
// measurements of its pieces, however long the word.
void appendBroken(QStringList &rows, const QString &row, int maxWidth,
    const std::function<int(const QString &)> &widthOf)
{
    if (widthOf(row) <= maxWidth) {
        rows << row;
        return;
    }
    std::vector<qsizetype> bounds { 0 };
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, row);
    for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary())
        bounds.push_back(next);
    const std::size_t last = bounds.size() - 1;
    for (std::size_t start = 0; start < last;) {
        const auto fits = [&](std::size_t end) {
            return widthOf(row.mid(bounds[start], bounds[end] - bounds[start])) <= maxWidth;
        };
        std::size_t good = start + 1; // taken even when too wide alone
        std::size_t bad = last + 1;
        for (std::size_t step = 1; good < last;) {
            const std::size_t probe = std::min(good + step, last);
            if (!fits(probe)) {
                bad = probe;
                break;
            }
            good = probe;
            step *= 2;
        }
        while (bad - good > 1) {
            const std::size_t middle = good + (bad - good) / 2;
            (fits(middle) ? good : bad) = middle;
        }
        rows << row.mid(bounds[start], bounds[good] - bounds[start]);
        start = good;
    }
}

QStringList rowsOf(
    const QString &text, int maxWidth, const std::function<int(const QString &)> &widthOf)
{
    QStringList rows;
    for (const QString &row : WrapMessageLines(text, maxWidth, widthOf))
        appendBroken(rows, row, maxWidth, widthOf);
    return rows;
}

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

QStringList FitMessageLines(const QString &text, int maxWidth, int maxRows,
    const std::function<int(const QString &)> &widthOf)
{
    maxRows = std::max(maxRows, 3);
    // The rows from the start of ever larger parts of the text, until the text
    // ends within them or they make more rows than fit.
    QStringList head;
    qsizetype headEnd = 0;
    for (qsizetype part = kFirstPart;; part *= 2) {
        headEnd = part >= text.size() ? text.size() : characterBoundary(text, part, false);
        head = rowsOf(text.left(headEnd), maxWidth, widthOf);
        if (headEnd == text.size() && head.size() <= maxRows)
            return head;
        if (head.size() > maxRows || part >= kShownAtEachEnd)
            break;
    }
    // The start and the end of the text, the rows between them elided; the end
    // gets the smaller half, and what one side cannot fill goes to the other.
    const qsizetype shown = maxRows - 1;
    QStringList tail;
    if (headEnd == text.size()) {
        tail = head;
    } else {
        for (qsizetype part = kFirstPart;; part *= 2) {
            const qsizetype tailStart = std::max(headEnd,
                part >= text.size() ? 0 : characterBoundary(text, text.size() - part, true));
            tail = rowsOf(text.mid(tailStart), maxWidth, widthOf);
            if (tail.size() > shown / 2 || tailStart == headEnd || part >= kShownAtEachEnd)
                break;
        }
    }
    qsizetype fromTail = std::min<qsizetype>(tail.size(), shown / 2);
    const qsizetype fromHead = std::min<qsizetype>(head.size(), shown - fromTail);
    fromTail = std::min<qsizetype>(tail.size(), shown - fromHead);
    QStringList rows = head.first(fromHead);
    rows << kElision;
    rows << tail.last(fromTail);
    return rows;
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
    QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok); // Enter
    box.setEscapeButton(ok); // Escape

    // What the box needs besides its text, measured with a one-row text.
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    box.setText(QStringLiteral("X"));
    const QFontMetrics metrics = label ? label->fontMetrics() : box.fontMetrics();
    const QSize chrome = box.layout()->totalSizeHint()
        - (label ? label->sizeHint() : QSize(metrics.horizontalAdvance(u'X'), metrics.height()));

    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect room = screen ? usableArea(screen) : QRect(0, 0, 1024, 768);
    const int halfScreen = screen ? screen->geometry().width() / 2 : 512;
    const int titleBar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int maxWidth = std::max(1, std::min(halfScreen, room.width() - chrome.width()));
    const int height = room.height() - titleBar - chrome.height();
    const auto widthOf = [&metrics](const QString &s) { return metrics.horizontalAdvance(s); };
    int rows = height / metrics.lineSpacing();
    QStringList lines;
    // Rows in fallback fonts (CJK, emoji) can be taller than the label font's
    // own: measured once laid out, with fewer rows when they do not fit.
    for (int attempt = 0; attempt < 3; ++attempt) {
        lines = FitMessageLines(text, maxWidth, rows, widthOf);
        box.setText(lines.join(QLatin1Char('\n')));
        const int needed = label ? label->sizeHint().height() : 0;
        if (needed <= height || lines.size() <= 3)
            break;
        rows = std::max(3, int(qsizetype(lines.size()) * height / needed));
    }
    if (label) {
        // QMessageBox re-wraps at its own limit (at most 500 pixels); a minimum
        // width of the widest line keeps the breaks made above.
        int widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        label->setMinimumWidth(widest + 2);
    }
    box.exec();
}

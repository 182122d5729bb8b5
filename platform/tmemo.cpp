#include "kalendo/tmemo.h"

#include "kalendo/thint.h"

#include <QScrollBar>
#include <QShowEvent>
#include <QTextCursor>

struct TMemo::Private
{
    bool shown = false;
};

namespace {

// Qt puts the text cursor back on the viewport on several occasions (read-only
// changes, hovering list markers); a read-only memo keeps the ordinary arrow.
class ArrowKeeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::CursorChange) {
            auto *viewport = static_cast<QWidget *>(watched);
            if (viewport->cursor().shape() != Qt::ArrowCursor)
                viewport->setCursor(Qt::ArrowCursor);
        }
        return false;
    }
};

} // namespace

TMemo::TMemo(QWidget *owner)
    : QPlainTextEdit(owner)
    , d(std::make_unique<Private>())
{
    setReadOnly(true);
    // Read-only in Qt also drops keyboard selection; a desktop memo keeps it.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WordWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->installEventFilter(new ArrowKeeper(this));
    viewport()->setCursor(Qt::ArrowCursor);
}

TMemo::~TMemo() = default;

QStringList TMemo::Lines() const
{
    return toPlainText().split(QLatin1Char('\n'));
}

void TMemo::SetLines(const QStringList &lines)
{
    setPlainText(lines.join(QLatin1Char('\n')));
}

void TMemo::showEvent(QShowEvent *event)
{
    QPlainTextEdit::showEvent(event);
    if (!d->shown && !event->spontaneous()) {
        // The first showing starts at the first line, caret at the start.
        d->shown = true;
        moveCursor(QTextCursor::Start);
        verticalScrollBar()->setValue(0);
    }
}

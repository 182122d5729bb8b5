#include "kalendo/tbutton.h"

#include "guarded.h"
#include "kalendo/thint.h"

#include <QKeyEvent>

struct TButton::Private
{
};

TButton::TButton(QWidget *owner)
    : QPushButton(owner)
    , d(std::make_unique<Private>())
{
    // Enter goes to the focused button only (keyPressEvent), never to a default one.
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        kalendo::platform::guarded([this] {
            if (OnClick)
                OnClick(this);
            Q_EMIT Clicked(this);
        });
    });
}

TButton::~TButton() = default;

QString TButton::Caption() const
{
    return text();
}

void TButton::SetCaption(const QString &caption)
{
    setText(caption);
}

void TButton::Click()
{
    click();
}

void TButton::keyPressEvent(QKeyEvent *event)
{
    // A focused desktop button also answers Enter; Qt's QPushButton does so
    // only as a dialog's default button.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && mods == Qt::NoModifier && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

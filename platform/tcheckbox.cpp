/*
 * A Qt check box whose user clicks call the OnClick handler, then emit Clicked, both inside one
 * guarded call.
 */
#include "kalendo/tcheckbox.h"

#include "guarded.h"
#include "kalendo/thint.h"

struct TCheckBox::Private
{
};

TCheckBox::TCheckBox(QWidget *owner)
    : QCheckBox(owner)
    , d(std::make_unique<Private>())
{
    setFocusPolicy(Qt::StrongFocus);
    // clicked comes from the user (mouse, Space) only; setChecked stays silent.
    connect(this, &QAbstractButton::clicked, this, [this] {
        kalendo::platform::guarded([this] {
            // Qt has already toggled the box here, so Checked() gives the handler the new state.
            if (OnClick)
                OnClick(this);
            Q_EMIT Clicked(this);
        });
    });
}

TCheckBox::~TCheckBox() = default;

bool TCheckBox::hitButton(const QPoint &pos) const
{
    // The style's click area can be narrower; this way blank space beside the caption toggles too.
    return rect().contains(pos);
}

QString TCheckBox::Caption() const
{
    return text();
}

void TCheckBox::SetCaption(const QString &caption)
{
    setText(caption);
}

bool TCheckBox::Checked() const
{
    return isChecked();
}

void TCheckBox::SetChecked(bool checked)
{
    setChecked(checked);
}

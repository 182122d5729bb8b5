#include "kalendo/tradiogroup.h"

#include "guarded.h"
#include "kalendo/tform.h"
#include "kalendo/thint.h"

#include <QApplication>
#include <QButtonGroup>
#include <QPointer>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A desktop radio item takes clicks on its whole width; Qt's only on the
// indicator and the text.
class RadioItem : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

// The desktop's radio item puts its text 4 pixels after a 13-pixel indicator;
// Fusion's 6 after 14 would cut the format group's longest items ("yyyy-mm-dd
// (current setting)") in their fixed 171 pixels.
class RadioItemStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(
        PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_RadioButtonLabelSpacing)
            return 3;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// One for all items, on the application's own style, gone with the application.
QStyle *radioItemStyle()
{
    static QPointer<QStyle> style;
    if (!style && qApp) {
        style = new RadioItemStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

} // namespace

struct TRadioGroup::Private
{
    QButtonGroup group;
    QVBoxLayout *layout = nullptr;
    QList<QRadioButton *> buttons;
    int itemIndex = -1;
    bool updating = false; // set while the program, not the user, checks items

    // Only the selected item is a tab stop; with none selected the first one,
    // so that the group stays reachable from the keyboard.
    void updateTabStops()
    {
        for (int i = 0; i < buttons.size(); ++i) {
            const bool stop = itemIndex >= 0 ? i == itemIndex : i == 0;
            buttons[i]->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
        }
    }

    void raiseClick(TRadioGroup *q)
    {
        kalendo::platform::guarded([q] {
            if (q->OnClick)
                q->OnClick(q);
            Q_EMIT q->Clicked(q);
        });
    }

    void addButton(TRadioGroup *q, const QString &text)
    {
        auto *button = new RadioItem(text, q);
        if (QStyle *style = radioItemStyle())
            button->setStyle(style);
        button->setObjectName(QStringLiteral("Item%1").arg(buttons.size()));
        // Items share the frame's height evenly, as a desktop radio group does.
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        group.addButton(button, int(buttons.size()));
        layout->addWidget(button);
        buttons << button;
        button->show();
    }

    void itemsChanged(TRadioGroup *q)
    {
        updateTabStops();
        // New items are appended to the end of Qt's focus chain; put them
        // back at the group's place in the form's tab sequence.
        if (TForm *form = TForm::FormOf(q))
            form->RefreshTabOrder();
    }
};

TRadioGroup::TRadioGroup(QWidget *owner)
    : QGroupBox(owner)
    , d(std::make_unique<Private>())
{
    d->group.setExclusive(true);
    d->layout = new QVBoxLayout(this);
    d->layout->setSpacing(0);
    // The items' indicators 8 pixels in from the frame's edge, as on the
    // desktop, and their texts free to run up to the frame.
    d->layout->setContentsMargins(5, 2, 1, 4);
    // The group itself takes no focus; its selected item is the tab stop.
    setFocusPolicy(Qt::NoFocus);

    connect(&d->group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (d->updating || !checked || id == d->itemIndex)
            return;
        // The user's selection: ItemIndex first, then OnClick once.
        d->itemIndex = id;
        d->updateTabStops();
        d->raiseClick(this);
    });
}

TRadioGroup::~TRadioGroup() = default;

QString TRadioGroup::Caption() const
{
    return title();
}

void TRadioGroup::SetCaption(const QString &caption)
{
    setTitle(caption);
}

QStringList TRadioGroup::Items() const
{
    QStringList items;
    for (const QRadioButton *b : d->buttons)
        items << b->text();
    return items;
}

void TRadioGroup::SetItems(const QStringList &items)
{
    if (items == Items())
        return;
    if (items.size() == d->buttons.size()) {
        for (int i = 0; i < items.size(); ++i)
            d->buttons[i]->setText(items[i]);
        return;
    }
    const int keep = d->itemIndex;
    ItemsClear();
    for (const QString &text : items)
        d->addButton(this, text);
    // Items keep the selection unless it now lies past the end.
    const int index = std::min<int>(keep, int(d->buttons.size()) - 1);
    if (index >= 0) {
        d->updating = true;
        d->buttons[index]->setChecked(true);
        d->updating = false;
    }
    d->itemIndex = index;
    d->itemsChanged(this);
}

void TRadioGroup::ItemsClear()
{
    if (d->buttons.isEmpty())
        return;
    d->updating = true;
    qDeleteAll(d->buttons);
    d->buttons.clear();
    d->updating = false;
    d->itemIndex = -1;
    d->itemsChanged(this);
}

void TRadioGroup::ItemsAdd(const QString &text)
{
    d->addButton(this, text);
    d->itemsChanged(this);
}

int TRadioGroup::ItemsCount() const
{
    return int(d->buttons.size());
}

QString TRadioGroup::ItemsGet(int index) const
{
    return index >= 0 && index < d->buttons.size() ? d->buttons[index]->text() : QString();
}

int TRadioGroup::ItemIndex() const
{
    return d->itemIndex;
}

void TRadioGroup::SetItemIndex(int index)
{
    index = std::clamp(index, -1, int(d->buttons.size()) - 1);
    if (index == d->itemIndex)
        return;
    d->updating = true;
    if (index < 0) {
        // An exclusive group never unchecks its last checked button.
        d->group.setExclusive(false);
        d->buttons[d->itemIndex]->setChecked(false);
        d->group.setExclusive(true);
    } else {
        d->buttons[index]->setChecked(true);
    }
    d->itemIndex = index;
    d->updating = false;
    d->updateTabStops();
    if (index >= 0)
        d->raiseClick(this);
}

QRadioButton *TRadioGroup::Button(int index) const
{
    return index >= 0 && index < d->buttons.size() ? d->buttons[index] : nullptr;
}

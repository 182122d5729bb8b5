// TRadioGroup: a captioned frame (QGroupBox) with one radio item per entry of
// Items, in one column. ItemIndex is the selected item, -1 for none.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <kalendo/notifyevent.h>
#include <kalendo/thint.h>
#include <memory>

class QRadioButton;

class TRadioGroup : public QGroupBox, public THintProperties<TRadioGroup>
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    /// The items show the group's tooltip.
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)

public:
    /// The owner is the Qt parent and owns the group. No items, none selected.
    explicit TRadioGroup(QWidget *owner = nullptr);
    ~TRadioGroup() override;

    QString Caption() const; ///< the frame's title
    void SetCaption(const QString &caption);

    // Items. Changing them raises no OnClick and keeps ItemIndex unless it lies
    // past the new end, then it becomes count-1. Clearing an empty list does nothing.
    QStringList Items() const;
    void SetItems(const QStringList &items);
    void ItemsClear();
    void ItemsAdd(const QString &text);
    int ItemsCount() const;
    QString ItemsGet(int index) const; ///< empty for an index without an item

    int ItemIndex() const;
    /// Below -1 is taken as -1, at or past the count as count-1. An equal value
    /// does nothing. Otherwise selects the item (or none) and, when an item is
    /// now selected, raises OnClick once before returning.
    void SetItemIndex(int index);

    /// The radio item of an index (nullptr outside 0..count-1); for tests and focus.
    QRadioButton *Button(int index) const;

    /// Raised once after an item was selected, by the user (ItemIndex is
    /// already updated) or by an ItemIndex write; errors reported by the
    /// application. Selecting the selected item again raises nothing.
    TNotifyEvent OnClick;

Q_SIGNALS:
    /// Raised with OnClick; layouts connect it to the form's handler slot.
    void Clicked(QObject *Sender);

private:
    struct Private;
    const std::unique_ptr<Private> d;
};

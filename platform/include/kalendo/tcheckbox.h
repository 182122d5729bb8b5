// TCheckBox: a check box. A user's click (mouse or Space) toggles it and then
// raises OnClick; writing Checked in code (and the layout's stored state)
// raises nothing.
#pragma once

#include <QCheckBox>
#include <kalendo/notifyevent.h>
#include <kalendo/thint.h>
#include <memory>

class TCheckBox : public QCheckBox, public THintProperties<TCheckBox>
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)

public:
    /// The owner is the Qt parent and owns the check box.
    explicit TCheckBox(QWidget *owner = nullptr);
    ~TCheckBox() override;

    QString Caption() const;
    void SetCaption(const QString &caption);
    bool Checked() const;
    /// Sets the state without raising OnClick.
    void SetChecked(bool checked);

    /// Raised after the user toggled the box; errors reported by the application.
    TNotifyEvent OnClick;

Q_SIGNALS:
    /// Raised with OnClick; layouts connect it to the form's handler slot.
    void Clicked(QObject *Sender);

protected:
    /// The whole box takes clicks, as on the desktop; Qt's only the indicator
    /// and the text.
    bool hitButton(const QPoint &pos) const override;

private:
    struct Private;
    const std::unique_ptr<Private> d;
};

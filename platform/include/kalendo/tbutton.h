// TButton: a push button. A click with the mouse, or Space, Enter or Return
// while it has the focus, raises OnClick. Never a default button.
#pragma once

#include <QPushButton>
#include <kalendo/notifyevent.h>
#include <kalendo/thint.h>
#include <memory>

class TButton : public QPushButton, public THintProperties<TButton>
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)

public:
    /// The owner is the Qt parent and owns the button.
    explicit TButton(QWidget *owner = nullptr);
    ~TButton() override;

    QString Caption() const; ///< the button text
    void SetCaption(const QString &caption);

    /// Raised by the user's click; errors reported by the application.
    TNotifyEvent OnClick;
    /// Clicks the button from code, as a user's click does: raises OnClick.
    void Click();

Q_SIGNALS:
    /// Raised with OnClick; layouts connect it to the form's handler slot.
    void Clicked(QObject *Sender);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Private;
    const std::unique_ptr<Private> d;
};

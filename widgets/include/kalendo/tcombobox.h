// TComboBox: the plain combo box, TCustomComboBox with MaxLength and
// OnStartDrag published as well.
#pragma once

#include <kalendo/tcustomcombobox.h>

using TStartDragEvent = std::function<void(QObject *Sender)>;

class TComboBox : public TCustomComboBox
{
    Q_OBJECT
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)

public:
    /// The owner is the Qt parent and owns the control.
    explicit TComboBox(QWidget *owner = nullptr);
    ~TComboBox() override;

    /// Raised when a drag of the control begins, before the drag runs.
    TStartDragEvent OnStartDrag;

protected:
    void HandleStartDrag() override;
};

/*
 * Fills the base control's empty start-drag hook with OnStartDrag, raised before the drag begins.
 */
#include <kalendo/handlerguard.h>
#include <kalendo/tcombobox.h>

TComboBox::TComboBox(QWidget *owner)
    : TCustomComboBox(owner)
{ }

TComboBox::~TComboBox() = default;

void TComboBox::HandleStartDrag()
{
    kalendo::callHandler(OnStartDrag, static_cast<QObject *>(this));
}

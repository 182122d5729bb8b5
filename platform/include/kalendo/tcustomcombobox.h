// TCustomComboBox: the combo box base of TKalendo, a QComboBox that behaves
// like the classic desktop combo box the control was designed on.
#pragma once

#include <QComboBox>
#include <QFlags>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

/// Raised by an operation that needs the control's window on a control that
/// has no parent (and so can have no window).
struct EInvalidOperation : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Raised when the list refuses an item (see TCustomComboBox::ItemCapacity).
struct EOutOfResources : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum TShiftStateFlag {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
};
Q_DECLARE_FLAGS(TShiftState, TShiftStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)

using TNotifyEvent = std::function<void(QObject *Sender)>;
using TKeyPressEvent = std::function<void(QObject *Sender, char &Key)>;
using TKeyEvent = std::function<void(QObject *Sender, quint16 &Key, TShiftState Shift)>;

class TCustomComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(TComboBoxStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(QString Text READ Text WRITE SetText)

public:
    enum TComboBoxStyle {
        csDropDown,          ///< editable text field with a drop-down list (the default)
        csSimple,            ///< editable text field, list always shown below it
        csDropDownList,      ///< selection from the list only
        csOwnerDrawFixed,    ///< list-only, items drawn by OnDrawItem, fixed height
        csOwnerDrawVariable, ///< list-only, items drawn by OnDrawItem, height from OnMeasureItem
    };
    Q_ENUM(TComboBoxStyle)

    /// Most items the list takes; appending beyond raises EOutOfResources.
    static constexpr int ItemCapacity = 100'000;

    /// The owner is the Qt parent and owns the control.
    explicit TCustomComboBox(QWidget *owner = nullptr);
    ~TCustomComboBox() override;

    // The list (Items). Each needs the window: without a parent it raises
    // EInvalidOperation before anything changes.
    void ItemsClear();                       ///< keeps the text in the editable style
    void ItemsAdd(const QString &text);      ///< appends; EOutOfResources past the capacity
    QString ItemsGet(int index) const;       ///< empty for an index without an item
    int ItemsCount() const;
    int ItemIndex() const;                   ///< -1 when nothing is selected
    void SetItemIndex(int index);            ///< selects and shows the item; raises no event

    QString Text() const;
    void SetText(const QString &text);       ///< no event; no effect in the list-only style
    int MaxLength() const;
    void SetMaxLength(int length);           ///< limits typing only, never program texts
    void SelectAll();                        ///< whole edit text; nothing in the list-only style
    TComboBoxStyle Style() const;
    void SetStyle(TComboBoxStyle style);     ///< keeps items and text, drops the selection

    // Events: raised only by the user's own actions, never by the calls above.
    TNotifyEvent OnChange;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;

protected:
    // The hooks. Each override does its own work first, then calls the base,
    // which raises the matching event.
    virtual void HandleKeyDown(quint16 &Key, TShiftState Shift);
    virtual void HandleKeyPress(char &Key);
    virtual void HandleKeyUp(quint16 &Key, TShiftState Shift);
    virtual void HandleEnter();
    virtual void HandleExit();

private:
    struct Private;
    const std::unique_ptr<Private> d;
};

using TComboBoxStyle = TCustomComboBox::TComboBoxStyle;
inline constexpr TComboBoxStyle csDropDown = TCustomComboBox::csDropDown;
inline constexpr TComboBoxStyle csSimple = TCustomComboBox::csSimple;
inline constexpr TComboBoxStyle csDropDownList = TCustomComboBox::csDropDownList;
inline constexpr TComboBoxStyle csOwnerDrawFixed = TCustomComboBox::csOwnerDrawFixed;
inline constexpr TComboBoxStyle csOwnerDrawVariable = TCustomComboBox::csOwnerDrawVariable;

/// @file
/// TCustomComboBox: the combo box base of TKalendo, a QComboBox that behaves
/// like the classic desktop combo box the control was designed on.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QFlags>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

/// Raised by an operation that needs the control's window on a control that
/// has no parent (and so can have no window).
struct EInvalidOperation : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

/// Raised when the list refuses an item (see TCustomComboBox::ItemCapacity).
struct EOutOfResources : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

/// The keys and mouse buttons held while a key goes down or up.
enum TShiftStateFlag {
    ssShift = 0x01, ///< a Shift key
    ssAlt = 0x02, ///< an Alt key
    ssCtrl = 0x04, ///< a Ctrl key
    ssLeft = 0x08, ///< the left mouse button
    ssRight = 0x10, ///< the right mouse button
    ssMiddle = 0x20, ///< the middle mouse button
};
Q_DECLARE_FLAGS(TShiftState, TShiftStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)

/// How an owner-drawn item is to be drawn (OnDrawItem).
enum TOwnerDrawStateFlag {
    odSelected = 0x01, ///< the item is selected
    odGrayed = 0x02, ///< the item is greyed out
    odDisabled = 0x04, ///< the control is disabled
    odChecked = 0x08, ///< the item is checked
    odFocused = 0x10, ///< the item has the keyboard focus
    odComboBoxEdit = 0x20, ///< the item is drawn in the field, not in the list
};
Q_DECLARE_FLAGS(TOwnerDrawState, TOwnerDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOwnerDrawState)

/// Where a drag over the control stands (OnDragOver).
enum TDragState {
    dsDragEnter, ///< the drag has just entered the control
    dsDragLeave, ///< the drag is leaving the control
    dsDragMove, ///< the drag moves over the control
};

class QMenu;
class QPainter;
class QRect;

/// A plain event: Sender is the control that raised it.
using TNotifyEvent = std::function<void(QObject *Sender)>;
/// A typed character; setting Key to '\0' swallows it.
using TKeyPressEvent = std::function<void(QObject *Sender, char &Key)>;
/// A key going down or up, as a virtual-key code; setting Key to 0 swallows it.
using TKeyEvent = std::function<void(QObject *Sender, quint16 &Key, TShiftState Shift)>;
/// Source is the control being dragged; Accept starts false.
using TDragOverEvent = std::function<void(
    QObject *Sender, QObject *Source, int X, int Y, TDragState State, bool &Accept)>;
using TDragDropEvent = std::function<void(QObject *Sender, QObject *Source, int X, int Y)>;
/// Target is the control that took the drop, nullptr when the drag was cancelled.
using TEndDragEvent = std::function<void(QObject *Sender, QObject *Target, int X, int Y)>;
/// Canvas paints into Rect; what the handler leaves undrawn stays empty.
using TDrawItemEvent = std::function<void(
    QObject *Control, int Index, const QRect &Rect, TOwnerDrawState State, QPainter *Canvas)>;
/// Height starts at ItemHeight.
using TMeasureItemEvent = std::function<void(QObject *Control, int Index, int &Height)>;

/// A QComboBox with the classic combo box's list, text, key and focus rules:
/// program changes raise no event, the hooks see every key first (but Tab,
/// and in a QDialog Enter and Escape while the list is closed, which are the
/// window's), and the enter and exit hooks run only when the focus moves
/// between controls of one window. The published properties keep their
/// classic names; docs/properties.md maps each to Qt.
class TCustomComboBox : public QComboBox
{
    Q_OBJECT
    Q_MOC_INCLUDE(<QMenu>)
    // Not designable: the duplicates of Qt's own properties (Enabled is
    // enabled, Font font, Left to Height geometry, Name objectName, Hint
    // toolTip, Color palette, Items the combo box's items, ...), which Qt
    // Designer would otherwise show and save beside them, and PopupMenu,
    // whose type it has no editor for. Classic code still reads and writes
    // them through the meta-object system.
    Q_PROPERTY(TComboBoxStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor DESIGNABLE false)
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    Q_PROPERTY(TDragMode DragMode READ DragMode WRITE SetDragMode)
    Q_PROPERTY(Qt::CursorShape DragCursor READ DragCursor WRITE SetDragCursor)
    Q_PROPERTY(int DropDownCount READ DropDownCount WRITE SetDropDownCount DESIGNABLE false)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled DESIGNABLE false)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont DESIGNABLE false)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems DESIGNABLE false)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(bool ParentCtl3D READ ParentCtl3D WRITE SetParentCtl3D)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    Q_PROPERTY(QMenu *PopupMenu READ PopupMenu WRITE SetPopupMenu DESIGNABLE false)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(bool Sorted READ Sorted WRITE SetSorted)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder DESIGNABLE false)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop DESIGNABLE false)
    Q_PROPERTY(QString Text READ Text WRITE SetText DESIGNABLE false)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible DESIGNABLE false)
    Q_PROPERTY(QString Name READ Name WRITE SetName DESIGNABLE false)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(int Left READ Left WRITE SetLeft DESIGNABLE false)
    Q_PROPERTY(int Top READ Top WRITE SetTop DESIGNABLE false)
    Q_PROPERTY(int Width READ Width WRITE SetWidth DESIGNABLE false)
    Q_PROPERTY(int Height READ Height WRITE SetHeight DESIGNABLE false)
    Q_PROPERTY(Qt::CursorShape Cursor READ Cursor WRITE SetCursor DESIGNABLE false)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint DESIGNABLE false)
    Q_PROPERTY(int HelpContext READ HelpContext WRITE SetHelpContext)
    Q_PROPERTY(bool WheelNeedsFocus READ WheelNeedsFocus WRITE SetWheelNeedsFocus NOTIFY
            WheelNeedsFocusChanged)

public:
    /// The kind of field and list (Style).
    enum TComboBoxStyle {
        csDropDown, ///< editable text field with a drop-down list (the default)
        csSimple, ///< editable text field, list always shown below it
        csDropDownList, ///< selection from the list only
        csOwnerDrawFixed, ///< list-only, items drawn by OnDrawItem, fixed height
        csOwnerDrawVariable, ///< list-only, items drawn by OnDrawItem, height from OnMeasureItem
    };
    Q_ENUM(TComboBoxStyle)
    /// Whether a mouse press starts dragging the control (DragMode).
    enum TDragMode {
        dmManual, ///< only BeginDrag starts a drag
        dmAutomatic, ///< pressing the left button and moving starts a drag
    };
    Q_ENUM(TDragMode)

    /// Most items the list takes; appending beyond raises EOutOfResources.
    static constexpr int ItemCapacity = 100'000;

    /// The owner is the Qt parent and owns the control.
    explicit TCustomComboBox(QWidget *owner = nullptr);
    ~TCustomComboBox() override;

    /// @name The list
    /// Each operation needs the window: without a parent it raises
    /// EInvalidOperation before anything changes.
    /// @{
    void ItemsClear(); ///< removes every item; keeps the text in the editable style
    void ItemsAdd(const QString &text); ///< appends; EOutOfResources past the capacity
    QString ItemsGet(int index) const; ///< empty for an index without an item
    int ItemsCount() const; ///< the number of items
    int ItemIndex() const; ///< -1 when nothing is selected
    void SetItemIndex(int index); ///< selects and shows the item; raises no event
    /// @}

    /// The edit text; in the list-only style the selected item's text; before
    /// the window exists, the stored text.
    QString Text() const;
    void SetText(const QString &text); ///< no event; no effect in the list-only style
    int MaxLength() const; ///< the typed-length limit as written
    void SetMaxLength(int length); ///< limits typing and pasting, never program texts
    void SelectAll(); ///< whole edit text; nothing in the list-only style
    TComboBoxStyle Style() const; ///< csDropDown unless written
    void SetStyle(TComboBoxStyle style); ///< keeps items and text, drops the selection

    /// Whether the control's window exists: from the first list operation or
    /// showing on. Before that Text and MaxLength are only stored.
    bool HandleAllocated() const;

    /// @name The other published properties
    /// docs/properties.md maps each to Qt. Reading a property never throws.
    /// @{
    QColor Color() const; ///< the field's background
    void SetColor(const QColor &color); ///< clears ParentColor
    bool Ctl3D() const; ///< stored only, no effect
    void SetCtl3D(bool on); ///< clears ParentCtl3D
    TDragMode DragMode() const; ///< dmManual unless written
    void SetDragMode(TDragMode mode); ///< dmAutomatic: a left-button drag moves the control
    Qt::CursorShape DragCursor() const; ///< stored only, no effect
    void SetDragCursor(Qt::CursorShape shape); ///< stored only
    int DropDownCount() const; ///< rows the open list shows at most
    void SetDropDownCount(int count); ///< at least 1
    bool Enabled() const; ///< the control's own setting, not its parents'
    void SetEnabled(bool on); ///< as QWidget::setEnabled
    QFont Font() const; ///< the control's font
    void SetFont(const QFont &font); ///< clears ParentFont
    int ItemHeight() const; ///< the owner-draw row height; from the font unless written
    void SetItemHeight(int height); ///< the list rows of the owner-draw styles
    /// The item texts. With a parent it creates the window, as ItemsGet does;
    /// without one it gives the stored list (empty) instead of throwing.
    QStringList Items() const;
    void SetItems(const QStringList &texts); ///< as ItemsClear, then ItemsAdd for each
    bool ParentColor() const; ///< the background follows the parent's
    void SetParentColor(bool on); ///< on: takes the parent's background now
    bool ParentCtl3D() const; ///< stored only, no effect
    void SetParentCtl3D(bool on); ///< stored only
    bool ParentFont() const; ///< the font follows the parent's
    void SetParentFont(bool on); ///< on: takes the parent's font again
    bool ParentShowHint() const; ///< ShowHint follows the parent's
    void SetParentShowHint(bool on); ///< stored; off uses the control's own ShowHint
    QMenu *PopupMenu() const; ///< shown for the context menu instead of Qt's
    void SetPopupMenu(QMenu *menu); ///< nullptr: Qt's own context menu
    bool ShowHint() const; ///< whether Hint shows as a tool tip (the parent's when ParentShowHint)
    void SetShowHint(bool on); ///< clears ParentShowHint
    bool Sorted() const; ///< the list is kept in text order
    void SetSorted(bool on); ///< sorts the list now and keeps it sorted
    int TabOrder() const; ///< position among the parent's child widgets; -1 without a parent
    void SetTabOrder(int position); ///< moves the control in the parent's focus chain
    bool TabStop() const; ///< Tab stops at the control
    void SetTabStop(bool on); ///< adds or removes Qt::TabFocus
    bool Visible() const; ///< the control's own visibility, not its parents'
    void SetVisible(bool on); ///< as QWidget::setVisible
    QString Name() const; ///< the object name
    void SetName(const QString &name); ///< as QObject::setObjectName
    int Tag() const; ///< a number for the application's own use
    void SetTag(int tag); ///< stored only
    int Left() const; ///< x in the parent
    void SetLeft(int left); ///< moves the control
    int Top() const; ///< y in the parent
    void SetTop(int top); ///< moves the control
    int Width() const; ///< the control's width
    void SetWidth(int width); ///< resizes the control
    int Height() const; ///< the control's height
    void SetHeight(int height); ///< resizes the control
    Qt::CursorShape Cursor() const; ///< the mouse cursor over the control
    void SetCursor(Qt::CursorShape shape); ///< as QWidget::setCursor
    QString Hint() const; ///< the tool tip, shown while ShowHint holds
    void SetHint(const QString &hint); ///< also the Qt tool tip
    int HelpContext() const; ///< stored only, no effect
    void SetHelpContext(int context); ///< stored only
    /// @}

    /// Whether the mouse wheel changes the selected item only while the
    /// control has the focus, as the classic combo box does (on, the
    /// default). Off, the wheel also scrolls a merely hovered control, as a
    /// plain QComboBox does. A wheel step is a user selection either way:
    /// OnClick, then OnChange.
    bool WheelNeedsFocus() const;
    void SetWheelNeedsFocus(bool on); ///< raises WheelNeedsFocusChanged on a change

    /// Starts dragging the control (as DragMode dmAutomatic does on a mouse press).
    void BeginDrag();

    void showPopup() override; ///< raises OnDropDown first

    /// @name Events
    /// Raised only by the user's own actions, never by the calls above.
    /// @{
    TNotifyEvent OnChange; ///< the user edited the text or picked an item
    TNotifyEvent OnClick; ///< the user picked an item, before OnChange
    TNotifyEvent OnDblClick; ///< a double click on the field
    TNotifyEvent OnDropDown; ///< the list is about to open
    TNotifyEvent OnEnter; ///< the focus came to the control from another control
    TNotifyEvent OnExit; ///< the focus left the control for another control
    TKeyPressEvent OnKeyPress; ///< a typed character, after the key-press hook
    TKeyEvent OnKeyDown; ///< a key went down, after the key-down hook
    TKeyEvent OnKeyUp; ///< a key came up
    TDragOverEvent OnDragOver; ///< a control is dragged over this one
    TDragDropEvent OnDragDrop; ///< a control was dropped on this one
    TEndDragEvent OnEndDrag; ///< a drag of this control ended
    TDrawItemEvent OnDrawItem; ///< the owner-draw styles only
    TMeasureItemEvent OnMeasureItem; ///< csOwnerDrawVariable only
    /// @}

Q_SIGNALS:
    /// @name Qt signals of the events
    /// Raised right after the matching OnXxx handler, by the same user actions.
    /// @{
    void Changed(); ///< after OnChange
    void Clicked(); ///< after OnClick
    void DoubleClicked(); ///< after OnDblClick
    void DroppedDown(); ///< after OnDropDown
    void Entered(); ///< after OnEnter
    void Exited(); ///< after OnExit
    /// @}
    void WheelNeedsFocusChanged(bool on); ///< WheelNeedsFocus was written with a new value

protected:
    /// Raises OnDropDown and DroppedDown, as showPopup does before it opens the
    /// list; false when a handler destroyed the control. For a subclass that
    /// opens a popup of its own.
    bool NotifyDropDown();
    /// Raises OnClick, then OnChange (and their signals), as a user's pick of
    /// an item does. The caller writes the picked text first.
    void NotifyUserSelection();

    /// Replaces the whole list in one step, as ItemsClear followed by ItemsAdd
    /// for each text would, raising no event: the edit text is kept, nothing is
    /// selected. Past ItemCapacity it keeps the items that fit and raises
    /// EOutOfResources. Needs the window (EInvalidOperation).
    void ReplaceItems(const QStringList &texts);
    /// As ReplaceItems(texts), then selects the item at `select` as
    /// SetItemIndex would, so the field is written once, with that item's
    /// text. An index without an item selects nothing and keeps the text; past
    /// ItemCapacity nothing is selected and the text is kept.
    void ReplaceItems(const QStringList &texts, int select);

    /// Runs after one of this class's own operations (SetText, SetItemIndex,
    /// the list operations, SetStyle, SetSorted) has changed Text(), once the
    /// outermost of them is done and its signal blockers are gone. Those
    /// operations raise no event and block the combo box's Qt signals, so this
    /// is how a subclass learns of them. The base does nothing; an override
    /// must not throw.
    virtual void textWritten();

    /// Runs when a drag of this control begins; TComboBox raises OnStartDrag.
    virtual void HandleStartDrag();

    /// @name The hooks
    /// Each override does its own work first, then calls the base, which
    /// raises the matching event.
    /// @{
    virtual void HandleKeyDown(quint16 &Key, TShiftState Shift); ///< raises OnKeyDown
    virtual void HandleKeyPress(char &Key); ///< raises OnKeyPress
    virtual void HandleKeyUp(quint16 &Key, TShiftState Shift); ///< raises OnKeyUp
    virtual void HandleEnter(); ///< raises OnEnter
    virtual void HandleExit(); ///< raises OnExit
    /// @}

    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class FocusTracker;
    bool deliverEnter(); ///< false when the hook or its handler threw
    bool deliverExit();

    struct Private;
    const std::unique_ptr<Private> d;
};

/// @name The styles under their classic names
/// @{
using TComboBoxStyle = TCustomComboBox::TComboBoxStyle;
inline constexpr TComboBoxStyle csDropDown = TCustomComboBox::csDropDown;
inline constexpr TComboBoxStyle csSimple = TCustomComboBox::csSimple;
inline constexpr TComboBoxStyle csDropDownList = TCustomComboBox::csDropDownList;
inline constexpr TComboBoxStyle csOwnerDrawFixed = TCustomComboBox::csOwnerDrawFixed;
inline constexpr TComboBoxStyle csOwnerDrawVariable = TCustomComboBox::csOwnerDrawVariable;
/// @}

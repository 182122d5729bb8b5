// TCustomComboBox: the combo box base of TKalendo, a QComboBox that behaves
// like the classic desktop combo box the control was designed on.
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

enum TOwnerDrawStateFlag {
    odSelected = 0x01,
    odGrayed = 0x02,
    odDisabled = 0x04,
    odChecked = 0x08,
    odFocused = 0x10,
    odComboBoxEdit = 0x20, ///< the item is drawn in the field, not in the list
};
Q_DECLARE_FLAGS(TOwnerDrawState, TOwnerDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOwnerDrawState)

enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

class QMenu;
class QPainter;
class QRect;

using TNotifyEvent = std::function<void(QObject *Sender)>;
using TKeyPressEvent = std::function<void(QObject *Sender, char &Key)>;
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

class TCustomComboBox : public QComboBox
{
    Q_OBJECT
    Q_MOC_INCLUDE(<QMenu>)
    Q_PROPERTY(TComboBoxStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    Q_PROPERTY(TDragMode DragMode READ DragMode WRITE SetDragMode)
    Q_PROPERTY(Qt::CursorShape DragCursor READ DragCursor WRITE SetDragCursor)
    Q_PROPERTY(int DropDownCount READ DropDownCount WRITE SetDropDownCount)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(bool ParentCtl3D READ ParentCtl3D WRITE SetParentCtl3D)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    Q_PROPERTY(QMenu *PopupMenu READ PopupMenu WRITE SetPopupMenu)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(bool Sorted READ Sorted WRITE SetSorted)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(Qt::CursorShape Cursor READ Cursor WRITE SetCursor)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int HelpContext READ HelpContext WRITE SetHelpContext)

public:
    enum TComboBoxStyle {
        csDropDown, ///< editable text field with a drop-down list (the default)
        csSimple, ///< editable text field, list always shown below it
        csDropDownList, ///< selection from the list only
        csOwnerDrawFixed, ///< list-only, items drawn by OnDrawItem, fixed height
        csOwnerDrawVariable, ///< list-only, items drawn by OnDrawItem, height from OnMeasureItem
    };
    Q_ENUM(TComboBoxStyle)
    enum TDragMode { dmManual, dmAutomatic };
    Q_ENUM(TDragMode)

    /// Most items the list takes; appending beyond raises EOutOfResources.
    static constexpr int ItemCapacity = 100'000;

    /// The owner is the Qt parent and owns the control.
    explicit TCustomComboBox(QWidget *owner = nullptr);
    ~TCustomComboBox() override;

    // The list (Items). Each needs the window: without a parent it raises
    // EInvalidOperation before anything changes.
    void ItemsClear(); ///< keeps the text in the editable style
    void ItemsAdd(const QString &text); ///< appends; EOutOfResources past the capacity
    QString ItemsGet(int index) const; ///< empty for an index without an item
    int ItemsCount() const;
    int ItemIndex() const; ///< -1 when nothing is selected
    void SetItemIndex(int index); ///< selects and shows the item; raises no event

    QString Text() const;
    void SetText(const QString &text); ///< no event; no effect in the list-only style
    int MaxLength() const;
    void SetMaxLength(int length); ///< limits typing only, never program texts
    void SelectAll(); ///< whole edit text; nothing in the list-only style
    TComboBoxStyle Style() const;
    void SetStyle(TComboBoxStyle style); ///< keeps items and text, drops the selection

    /// Whether the control's window exists: from the first list operation or
    /// showing on. Before that Text and MaxLength are only stored.
    bool HandleAllocated() const;

    // The other published properties; docs/properties.md maps each to Qt.
    QColor Color() const;
    void SetColor(const QColor &color);
    bool Ctl3D() const; ///< stored only, no effect
    void SetCtl3D(bool on);
    TDragMode DragMode() const;
    void SetDragMode(TDragMode mode);
    Qt::CursorShape DragCursor() const; ///< stored only, no effect
    void SetDragCursor(Qt::CursorShape shape);
    int DropDownCount() const;
    void SetDropDownCount(int count);
    bool Enabled() const;
    void SetEnabled(bool on);
    QFont Font() const;
    void SetFont(const QFont &font); ///< clears ParentFont
    int ItemHeight() const;
    void SetItemHeight(int height); ///< the list rows of the owner-draw styles
    QStringList Items() const; ///< needs the window, as ItemsGet
    void SetItems(const QStringList &texts); ///< as ItemsClear, then ItemsAdd for each
    bool ParentColor() const;
    void SetParentColor(bool on);
    bool ParentCtl3D() const; ///< stored only, no effect
    void SetParentCtl3D(bool on);
    bool ParentFont() const;
    void SetParentFont(bool on);
    bool ParentShowHint() const;
    void SetParentShowHint(bool on);
    QMenu *PopupMenu() const; ///< shown for the context menu instead of Qt's
    void SetPopupMenu(QMenu *menu);
    bool ShowHint() const;
    void SetShowHint(bool on);
    bool Sorted() const;
    void SetSorted(bool on); ///< sorts the list now and keeps it sorted
    int TabOrder() const; ///< position among the parent's child widgets
    void SetTabOrder(int position);
    bool TabStop() const;
    void SetTabStop(bool on);
    bool Visible() const;
    void SetVisible(bool on);
    QString Name() const;
    void SetName(const QString &name);
    int Tag() const;
    void SetTag(int tag);
    int Left() const;
    void SetLeft(int left);
    int Top() const;
    void SetTop(int top);
    int Width() const;
    void SetWidth(int width);
    int Height() const;
    void SetHeight(int height);
    Qt::CursorShape Cursor() const;
    void SetCursor(Qt::CursorShape shape);
    QString Hint() const; ///< the tool tip, shown while ShowHint holds
    void SetHint(const QString &hint);
    int HelpContext() const; ///< stored only, no effect
    void SetHelpContext(int context);

    /// Starts dragging the control (as DragMode dmAutomatic does on a mouse press).
    void BeginDrag();

    void showPopup() override; ///< raises OnDropDown first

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
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;
    TDrawItemEvent OnDrawItem; ///< the owner-draw styles only
    TMeasureItemEvent OnMeasureItem; ///< csOwnerDrawVariable only

Q_SIGNALS:
    // Raised right after the matching OnXxx handler, by the same user actions.
    void Changed();
    void Clicked();
    void DoubleClicked();
    void DroppedDown();
    void Entered();
    void Exited();

protected:
    /// Replaces the whole list in one step, as ItemsClear followed by ItemsAdd
    /// for each text would, raising no event: the edit text is kept, nothing is
    /// selected. Past ItemCapacity it keeps the items that fit and raises
    /// EOutOfResources. Needs the window (EInvalidOperation).
    void ReplaceItems(const QStringList &texts);

    /// Runs when a drag of this control begins; TComboBox raises OnStartDrag.
    virtual void HandleStartDrag();

    // The hooks. Each override does its own work first, then calls the base,
    // which raises the matching event.
    virtual void HandleKeyDown(quint16 &Key, TShiftState Shift);
    virtual void HandleKeyPress(char &Key);
    virtual void HandleKeyUp(quint16 &Key, TShiftState Shift);
    virtual void HandleEnter();
    virtual void HandleExit();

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
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class FocusTracker;
    bool deliverEnter(); ///< false when the hook or its handler threw
    bool deliverExit();

    struct Private;
    const std::unique_ptr<Private> d;
};

using TComboBoxStyle = TCustomComboBox::TComboBoxStyle;
inline constexpr TComboBoxStyle csDropDown = TCustomComboBox::csDropDown;
inline constexpr TComboBoxStyle csSimple = TCustomComboBox::csSimple;
inline constexpr TComboBoxStyle csDropDownList = TCustomComboBox::csDropDownList;
inline constexpr TComboBoxStyle csOwnerDrawFixed = TCustomComboBox::csOwnerDrawFixed;
inline constexpr TComboBoxStyle csOwnerDrawVariable = TCustomComboBox::csOwnerDrawVariable;

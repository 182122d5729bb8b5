#include "comboitemmodel.h"
#include "focustracker.h"
#include "keymapper.h"
#include "ownerdrawdelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDrag>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextBoundaryFinder>
#include <QToolTip>
#include <algorithm>
#include <kalendo/handlerguard.h>
#include <kalendo/tcustomcombobox.h>
#include <limits>
#include <optional>
#include <utility>

namespace {

// Drags of controls carry no data of their own: the source is the control
// being dragged, known for the duration of QDrag::exec.
constexpr char kControlDragFormat[] = "application/x-kalendo-control";
QPointer<TCustomComboBox> g_dragSource;

bool isEditableStyle(TComboBoxStyle style)
{
    return style == csDropDown || style == csSimple;
}

bool isOwnerDrawStyle(TComboBoxStyle style)
{
    return style == csOwnerDrawFixed || style == csOwnerDrawVariable;
}

// The limit a freshly created window gets: none, or more than a classic edit
// field took, counts as 255.
int limitOnCreation(int maxLength)
{
    return maxLength <= 0 || maxLength > 255 ? 255 : maxLength;
}

bool isTypedIntoText(char ch)
{
    const auto byte = static_cast<unsigned char>(ch);
    return byte >= 0x20 && byte != 0x7f;
}

// The longest start of `text` within `room` UTF-16 units that ends between two
// characters as the user sees them: never inside a surrogate pair, never
// between a letter and its combining marks or inside an emoji sequence.
QString leadingCharacters(const QString &text, qsizetype room)
{
    if (text.size() <= room)
        return text;
    if (room <= 0)
        return {};
    // Whether the cut is a boundary depends on what precedes it and on the one
    // code point after it, never on more: the rest of a long text is not read.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.left(room + 2));
    graphemes.setPosition(room);
    if (!graphemes.isAtBoundary())
        graphemes.toPreviousBoundary();
    return text.left(std::max<qsizetype>(0, graphemes.position()));
}

// What the hooks made of a key press (Private::runKeyHooks).
struct KeyOutcome
{
    bool keySwallowed = false;
    bool hasCharacter = false;
    bool characterSwallowed = false;
    bool characterChanged = false;
    char character = '\0';
};

} // namespace

struct TCustomComboBox::Private
{
    explicit Private(TCustomComboBox *owner)
        : q(owner)
    { }

    void ensureWindow();
    void createWindow();
    void configureLineEdit();
    void writeEditText(const QString &text);
    void applyStyle();
    qsizetype roomAtCaret(bool selectionReplaced) const;
    bool typingExceedsLimit(qsizetype added) const;
    bool keyHookSwallows(
        void (TCustomComboBox::*hook)(quint16 &, TShiftState), const QKeyEvent &event);
    KeyOutcome runKeyHooks(const QKeyEvent &event, std::optional<bool> earlyKeyDown);
    bool dialogTakesKey(const QKeyEvent &event) const;
    void paste(const QString &text);
    bool filterDrop(QDropEvent *event);
    bool runKeyDownBeforeShortcut(const QKeyEvent &event);
    std::optional<bool> takeEarlyKeyDown(const QKeyEvent &event);
    void passKeyOn(QKeyEvent *event);
    bool filterPopupKey(QObject *view, QKeyEvent *event);
    bool limitPopupRows();
    void alignPopup();
    bool ownPopupOpen() const;
    void paintSelectionWithFocus();
    void showSelection(bool shown);
    void raiseDblClick();
    bool askDragOver(const QPoint &at, TDragState state);
    bool effectiveShowHint() const;
    void setBackground(const QColor &color);
    void applyParentColor();

    TCustomComboBox *const q;
    ComboItemModel *model = nullptr;
    TComboBoxStyle style = csDropDown;
    bool windowCreated = false;
    QString storedText; ///< Text before the window exists
    int maxLength = 0; ///< as written
    int typedLimit = 0; ///< as applied to typing; 0 or less: none
    bool handlerFailed = false;
    bool wheelNeedsFocus = true;
    int textWatchDepth = 0; ///< operations under way that report a changed text
    QString textBeforeWatch;

    bool ctl3D = true;
    bool parentCtl3D = true;
    bool parentColor = false;
    bool parentFont = true;
    bool showHint = false;
    bool parentShowHint = true;
    bool sorted = false;
    TDragMode dragMode = dmManual;
    Qt::CursorShape dragCursor = Qt::DragMoveCursor;
    int itemHeight = 0; ///< 0: from the font
    int tag = 0;
    int helpContext = 0;
    QString hint;
    QPointer<QMenu> popupMenu;

    OwnerDrawDelegate *ownerDraw = nullptr;
    QPointer<QAbstractItemDelegate> plainDelegate;
    QPointer<QAbstractItemView> filteredView;
    bool selectionHidden = false; ///< the field's palette draws its selection as plain text
    bool editHadPalette = false; ///< the field had a palette of its own before
    QPalette editPalette; ///< and this was it
    QPoint dragStart;
    bool dragArmed = false;

    /// A key whose key-down hook ran before Qt's shortcut map saw the key.
    struct EarlyKeyDown
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool swallowed;
    };
    std::optional<EarlyKeyDown> earlyKeyDown;

    // Tells the control once an operation is done whether it changed the text;
    // nested operations report once, from the outermost.
    class TextWatch
    {
    public:
        explicit TextWatch(Private &d)
            : d(d)
        {
            if (d.textWatchDepth++ == 0)
                d.textBeforeWatch = d.q->Text();
        }
        ~TextWatch()
        {
            if (--d.textWatchDepth == 0 && d.q->Text() != d.textBeforeWatch)
                d.q->textWritten();
        }
        TextWatch(const TextWatch &) = delete;
        TextWatch &operator=(const TextWatch &) = delete;

    private:
        Private &d;
    };
};

namespace {

// Runs a hook: reports what escapes it and tells whether it completed, so that
// a key or focus change whose hook failed is not carried out. A hook that
// destroyed the control counts as failed.
template<typename Hook> bool runHook(QObject *control, bool &handlerFailed, Hook &&hook)
{
    const QPointer<QObject> self(control);
    const bool outer = std::exchange(handlerFailed, false);
    bool ok = true;
    try {
        hook();
    } catch (...) {
        kalendo::reportException(std::current_exception());
        ok = false;
    }
    if (!self)
        return false;
    ok = ok && !handlerFailed;
    handlerFailed = outer;
    return ok;
}

} // namespace

TCustomComboBox::TCustomComboBox(QWidget *owner)
    : QComboBox(owner)
    , d(std::make_unique<Private>(this))
{
    d->model = new ComboItemModel(this);
    setModel(d->model);
    // Typed text never becomes an item, and Enter does not select one by itself.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    setAcceptDrops(true);
    setEditable(true);
    d->configureLineEdit();
    // Qt has written the item's text already, as the classic control does first.
    connect(this, &QComboBox::activated, this, [this](int) { NotifyUserSelection(); });
    FocusTracker::instance();
}

TCustomComboBox::~TCustomComboBox()
{
    if (FocusTracker *tracker = FocusTracker::instance())
        tracker->forget(this);
    if (QLineEdit *edit = lineEdit())
        edit->removeEventFilter(this);
    if (d->filteredView)
        d->filteredView->removeEventFilter(this);
}

// --- the window -------------------------------------------------------------

bool TCustomComboBox::HandleAllocated() const
{
    return d->windowCreated;
}

void TCustomComboBox::Private::ensureWindow()
{
    if (!q->parentWidget())
        throw EInvalidOperation(
            "Control '" + q->objectName().toStdString() + "' has no parent window");
    if (!windowCreated)
        createWindow();
}

void TCustomComboBox::Private::createWindow()
{
    windowCreated = true;
    if (q->lineEdit())
        writeEditText(storedText); // the list-only style has no field to take it
    typedLimit = limitOnCreation(maxLength);
}

void TCustomComboBox::Private::configureLineEdit()
{
    QLineEdit *edit = q->lineEdit();
    if (!edit)
        return;
    // No completion: it rewrites the text under the user's fingers.
    q->setCompleter(nullptr);
    // QLineEdit's limit cuts program texts too; the typed limit is kept in the key path.
    edit->setMaxLength(std::numeric_limits<int>::max());
    if (!parentColor && q->testAttribute(Qt::WA_SetPalette))
        edit->setPalette(q->palette());
    edit->installEventFilter(q);
    selectionHidden = false; // a fresh field
    QObject::connect(edit, &QLineEdit::selectionChanged, q, [this] { paintSelectionWithFocus(); });
    QObject::connect(edit, &QLineEdit::textEdited, q, [q = q] {
        QPointer<TCustomComboBox> self(q);
        kalendo::callHandler(q->OnChange, static_cast<QObject *>(q));
        if (self)
            Q_EMIT q->Changed();
    });
}

void TCustomComboBox::Private::writeEditText(const QString &text)
{
    QLineEdit *edit = q->lineEdit();
    if (!edit || edit->text() == text)
        return;
    const QSignalBlocker blocker(q);
    edit->setText(text);
}

void TCustomComboBox::Private::applyStyle()
{
    const QSignalBlocker blocker(q);
    const bool editable = isEditableStyle(style);
    if (q->isEditable() != editable) {
        // setEditable(false) deletes the line edit with our filter and
        // connections on it; setEditable(true) makes a fresh one.
        q->setEditable(editable);
        configureLineEdit();
    }
    if (isOwnerDrawStyle(style)) {
        if (!ownerDraw) {
            plainDelegate = q->itemDelegate();
            ownerDraw = new OwnerDrawDelegate(q);
        }
        if (q->itemDelegate() != ownerDraw)
            q->setItemDelegate(ownerDraw);
    } else if (ownerDraw && q->itemDelegate() == ownerDraw && plainDelegate) {
        q->setItemDelegate(plainDelegate);
    }
}

// --- the list ---------------------------------------------------------------

void TCustomComboBox::ItemsClear()
{
    const Private::TextWatch watch(*d);
    d->ensureWindow();
    const QString text = Text();
    const QSignalBlocker blocker(this);
    if (currentIndex() != -1)
        setCurrentIndex(-1);
    d->model->removeAll();
    // QComboBox empties an editable field with its list; the classic one keeps it.
    d->writeEditText(text);
}

void TCustomComboBox::ItemsAdd(const QString &text)
{
    const Private::TextWatch watch(*d);
    d->ensureWindow();
    if (d->model->count() >= ItemCapacity)
        throw EOutOfResources(
            "The list cannot take more than " + std::to_string(ItemCapacity) + " items");
    const QSignalBlocker blocker(this);
    const bool wasEmpty = d->model->count() == 0;
    const QString before = wasEmpty ? Text() : QString();
    const int row = d->sorted ? d->model->sortedPosition(text) : d->model->count();
    d->model->insert(row, text);
    // QComboBox selects the first item that arrives in an empty list.
    if (wasEmpty && currentIndex() != -1) {
        setCurrentIndex(-1);
        d->writeEditText(before);
    }
}

void TCustomComboBox::ReplaceItems(const QStringList &texts)
{
    ReplaceItems(texts, -1);
}

void TCustomComboBox::ReplaceItems(const QStringList &texts, int select)
{
    const Private::TextWatch watch(*d);
    d->ensureWindow();
    const QString text = Text();
    const QSignalBlocker blocker(this);
    const qsizetype fit = std::min<qsizetype>(texts.size(), ItemCapacity);
    QStringList taken = fit == texts.size() ? texts : texts.first(fit);
    if (d->sorted) {
        std::stable_sort(taken.begin(), taken.end(), [](const QString &a, const QString &b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
    }
    if (currentIndex() != -1)
        setCurrentIndex(-1);
    d->model->replaceAll(taken);
    // Selecting straight away writes the field once: keeping the old text
    // first would lay out a text that is replaced at once.
    if (fit == texts.size() && select >= 0 && select < d->model->count()) {
        setCurrentIndex(select);
        return;
    }
    if (currentIndex() != -1)
        setCurrentIndex(-1);
    d->writeEditText(text);
    if (fit < texts.size())
        throw EOutOfResources(
            "The list cannot take more than " + std::to_string(ItemCapacity) + " items");
}

QString TCustomComboBox::ItemsGet(int index) const
{
    d->ensureWindow();
    return d->model->text(index);
}

int TCustomComboBox::ItemsCount() const
{
    d->ensureWindow();
    return d->model->count();
}

int TCustomComboBox::ItemIndex() const
{
    d->ensureWindow();
    return currentIndex();
}

void TCustomComboBox::SetItemIndex(int index)
{
    const Private::TextWatch watch(*d);
    d->ensureWindow();
    const QSignalBlocker blocker(this);
    // Qt writes the item's text into the field even when the index is unchanged,
    // as the classic control does; without an item the field is emptied.
    setCurrentIndex(index >= 0 && index < d->model->count() ? index : -1);
}

QStringList TCustomComboBox::Items() const
{
    // A property read must not throw (Designer reads every property of a
    // parentless instance): without a parent the stored list is all there is.
    if (parentWidget())
        d->ensureWindow();
    return d->model->texts();
}

void TCustomComboBox::SetItems(const QStringList &texts)
{
    ReplaceItems(texts);
}

// --- text, limit, style -----------------------------------------------------

QString TCustomComboBox::Text() const
{
    if (!d->windowCreated)
        return d->storedText;
    if (const QLineEdit *edit = lineEdit())
        return edit->text();
    return d->model->text(currentIndex());
}

void TCustomComboBox::SetText(const QString &text)
{
    if (text == Text())
        return;
    const Private::TextWatch watch(*d);
    if (!d->windowCreated) {
        d->storedText = text;
        return;
    }
    d->writeEditText(text); // no effect in the list-only style
}

int TCustomComboBox::MaxLength() const
{
    return d->maxLength;
}

void TCustomComboBox::SetMaxLength(int length)
{
    if (length == d->maxLength)
        return;
    d->maxLength = length;
    if (d->windowCreated)
        d->typedLimit = length; // applied unchanged; 0 or less then means no limit
}

void TCustomComboBox::SelectAll()
{
    if (QLineEdit *edit = lineEdit())
        edit->selectAll();
}

TComboBoxStyle TCustomComboBox::Style() const
{
    return d->style;
}

void TCustomComboBox::SetStyle(TComboBoxStyle style)
{
    const Private::TextWatch watch(*d);
    if (style == d->style)
        return;
    if (!d->windowCreated) {
        d->style = style;
        d->applyStyle();
        return;
    }
    // The window is made again in the new style: text and items survive, the
    // selection does not, the limit is applied as on any creation.
    const QString text = Text();
    d->style = style;
    d->applyStyle();
    {
        const QSignalBlocker blocker(this);
        setCurrentIndex(-1);
    }
    d->writeEditText(text);
    d->typedLimit = limitOnCreation(d->maxLength);
}

// --- hooks ------------------------------------------------------------------

void TCustomComboBox::HandleKeyDown(quint16 &Key, TShiftState Shift)
{
    const QPointer<TCustomComboBox> self(this);
    if (!kalendo::callHandler(OnKeyDown, static_cast<QObject *>(this), Key, Shift) && self)
        d->handlerFailed = true;
}

void TCustomComboBox::HandleKeyPress(char &Key)
{
    const QPointer<TCustomComboBox> self(this);
    if (!kalendo::callHandler(OnKeyPress, static_cast<QObject *>(this), Key) && self)
        d->handlerFailed = true;
}

void TCustomComboBox::HandleKeyUp(quint16 &Key, TShiftState Shift)
{
    const QPointer<TCustomComboBox> self(this);
    if (!kalendo::callHandler(OnKeyUp, static_cast<QObject *>(this), Key, Shift) && self)
        d->handlerFailed = true;
}

void TCustomComboBox::HandleEnter()
{
    const QPointer<TCustomComboBox> self(this);
    const bool ok = kalendo::callHandler(OnEnter, static_cast<QObject *>(this));
    if (!self)
        return;
    if (!ok)
        d->handlerFailed = true;
    Q_EMIT Entered();
}

void TCustomComboBox::HandleExit()
{
    const QPointer<TCustomComboBox> self(this);
    const bool ok = kalendo::callHandler(OnExit, static_cast<QObject *>(this));
    if (!self)
        return;
    if (!ok)
        d->handlerFailed = true;
    Q_EMIT Exited();
}

void TCustomComboBox::HandleStartDrag() { }

void TCustomComboBox::textWritten() { }

bool TCustomComboBox::deliverEnter()
{
    return runHook(this, d->handlerFailed, [this] { HandleEnter(); });
}

bool TCustomComboBox::deliverExit()
{
    return runHook(this, d->handlerFailed, [this] { HandleExit(); });
}

// --- keys -------------------------------------------------------------------

// What the limit leaves for the user's input at the caret; typing and pasting
// replace the selection, which then counts as room.
qsizetype TCustomComboBox::Private::roomAtCaret(bool selectionReplaced) const
{
    const QLineEdit *edit = q->lineEdit();
    if (!edit || typedLimit <= 0)
        return std::numeric_limits<qsizetype>::max();
    const qsizetype replaced = selectionReplaced ? edit->selectionLength() : 0;
    return typedLimit - (edit->text().size() - replaced);
}

bool TCustomComboBox::Private::typingExceedsLimit(qsizetype added) const
{
    return added > roomAtCaret(true);
}

// Text the user pastes: cut to the room the limit leaves, not filtered (it is
// judged when the control is left).
void TCustomComboBox::Private::paste(const QString &text)
{
    QLineEdit *edit = q->lineEdit();
    if (!edit || edit->isReadOnly())
        return;
    const QString taken = leadingCharacters(text, roomAtCaret(true));
    // Nothing that fits: as with a typed character, the selection stays. An
    // empty clipboard deletes the selection, as the field's own paste does.
    if (taken.isEmpty() && (!text.isEmpty() || !edit->hasSelectedText()))
        return;
    edit->insert(taken); // an edit by the user: raises OnChange
}

// A text dropped onto the field that does not fit whole is dropped as the part
// that fits, and as a copy, so that a moving source keeps what was not taken.
bool TCustomComboBox::Private::filterDrop(QDropEvent *event)
{
    QLineEdit *edit = q->lineEdit();
    const QMimeData *data = event->mimeData();
    const QString text = data ? data->text() : QString();
    if (!edit || edit->isReadOnly() || text.isNull())
        return false;
    // The field inserts at the drop position without replacing the selection.
    const QString taken = leadingCharacters(text, roomAtCaret(false));
    if (taken.size() == text.size())
        return false;
    if (taken.isEmpty()) {
        event->ignore();
        return true;
    }
    QMimeData cut;
    cut.setText(taken);
    const Qt::DropActions actions = event->possibleActions() & Qt::CopyAction
        ? Qt::DropActions(Qt::CopyAction)
        : event->possibleActions();
    QDropEvent fitting(
        event->position(), actions, &cut, event->buttons(), event->modifiers(), event->type());
    edit->event(&fitting); // the field's own drop, past this filter
    event->setDropAction(fitting.dropAction());
    event->setAccepted(fitting.isAccepted());
    return true;
}

// The key-down or key-up hook for the key of `event`; whether it swallowed
// the key: set it to 0 or failed, which a hook that destroyed the control
// also counts as. A key without a code (an event with text only) has no hook.
bool TCustomComboBox::Private::keyHookSwallows(
    void (TCustomComboBox::*hook)(quint16 &, TShiftState), const QKeyEvent &event)
{
    quint16 key = KeyMapper::virtualKey(event.key(), event.modifiers());
    if (key == 0)
        return false;
    const TShiftState shift
        = KeyMapper::shiftState(event.modifiers(), QGuiApplication::mouseButtons());
    return !runHook(q, handlerFailed, [&] { (q->*hook)(key, shift); }) || key == 0;
}

// The key-down hook, then the key-press hook for the character the key types.
// A key-down set to 0 swallows the key's own action only: its character comes
// as a message of its own, as with the classic control, and can still be typed.
// `earlyKeyDown` is what became of a key-down that ran already (before the
// shortcut map, see runKeyDownBeforeShortcut): whether it was swallowed.
KeyOutcome TCustomComboBox::Private::runKeyHooks(
    const QKeyEvent &event, std::optional<bool> earlyKeyDown)
{
    const QPointer<TCustomComboBox> self(q);
    KeyOutcome outcome;
    outcome.keySwallowed
        = earlyKeyDown ? *earlyKeyDown : keyHookSwallows(&TCustomComboBox::HandleKeyDown, event);
    if (!self)
        return { true, true, true, false, '\0' };
    const std::optional<char> typed = KeyMapper::character(event);
    if (!typed)
        return outcome;
    outcome.hasCharacter = true;
    char ch = *typed;
    const bool ok = runHook(q, handlerFailed, [&] { q->HandleKeyPress(ch); });
    if (!self)
        return { true, true, true, false, '\0' };
    outcome.characterSwallowed = !ok || ch == '\0';
    outcome.characterChanged = ch != *typed;
    outcome.character = ch;
    return outcome;
}

// Enter and Escape belong to the window's default and cancel buttons first. In
// Qt's terms that is a dialog: Enter where QDialog::keyPressEvent finds a
// default button to press, Escape always (QDialog rejects on it).
bool TCustomComboBox::Private::dialogTakesKey(const QKeyEvent &event) const
{
    const auto *dialog = qobject_cast<const QDialog *>(q->window());
    if (!dialog)
        return false;
    if (event.matches(QKeySequence::Cancel))
        return true;
    const bool enter = (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        && (!event.modifiers()
            || (event.modifiers() == Qt::KeypadModifier && event.key() == Qt::Key_Enter));
    if (!enter)
        return false;
    const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    return std::any_of(buttons.cbegin(), buttons.cend(),
        [](const QPushButton *button) { return button->isDefault() && button->isVisible(); });
}

// A paste key that the hooks let through as it came: the field would paste
// without the limit, so the base pastes itself.
static bool pasteGetsThrough(const QKeyEvent &event, const KeyOutcome &outcome)
{
    return event.matches(QKeySequence::Paste) && !outcome.keySwallowed
        && !(outcome.hasCharacter && (outcome.characterSwallowed || outcome.characterChanged));
}

void TCustomComboBox::keyPressEvent(QKeyEvent *event)
{
    // The open list has keys of its own (filterPopupKey): this is a closed one.
    if (d->dialogTakesKey(*event)) {
        event->ignore(); // on to the dialog, past the hooks and the field
        return;
    }
    QPointer<TCustomComboBox> self(this);
    const KeyOutcome outcome = d->runKeyHooks(*event, d->takeEarlyKeyDown(*event));
    if (!self) {
        event->accept();
        return;
    }
    if (pasteGetsThrough(*event, outcome) && lineEdit() && !lineEdit()->isReadOnly()) {
        d->paste(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
        event->accept();
        return;
    }
    if (!outcome.hasCharacter) {
        if (outcome.keySwallowed)
            event->accept();
        else
            d->passKeyOn(event);
        return;
    }
    if (outcome.characterSwallowed
        || (isTypedIntoText(outcome.character) && d->typingExceedsLimit(1))) {
        event->accept();
        return;
    }
    if (outcome.characterChanged || outcome.keySwallowed) {
        QKeyEvent retyped = KeyMapper::retyped(*event, outcome.character);
        d->passKeyOn(&retyped);
        event->setAccepted(retyped.isAccepted());
        return;
    }
    d->passKeyOn(event);
}

// Enter finishes the field's editing, and QComboBox then matches the text
// against the items and reports a match as a pick (activated), moving the
// selection. The classic control picks nothing on Enter: the field's signals
// are held while it takes the key.
void TCustomComboBox::Private::passKeyOn(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QSignalBlocker blocker(enter ? q->lineEdit() : nullptr);
    q->QComboBox::keyPressEvent(event);
}

// Qt's shortcut map takes a key that a shortcut claims (a mnemonic's
// Alt+letter) before the focus widget sees it, after asking the focus widget
// whether it overrides the shortcut. The key-down hook runs at that question
// for every key with Alt, and the shortcut then acts as usual, also when a
// handler set the key to 0: on the classic platform the control's key-down
// comes first and the mnemonic follows as a message of its own. False when
// the hook destroyed the control.
bool TCustomComboBox::Private::runKeyDownBeforeShortcut(const QKeyEvent &event)
{
    earlyKeyDown.reset();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (!(modifiers & Qt::AltModifier) || (modifiers & Qt::ControlModifier))
        return true; // Ctrl+Alt is AltGr, typing
    const QPointer<TCustomComboBox> self(q);
    const bool swallowed = keyHookSwallows(&TCustomComboBox::HandleKeyDown, event);
    if (!self)
        return false;
    earlyKeyDown = EarlyKeyDown { event.key(), modifiers, swallowed };
    return true;
}

// The key press that follows when no shortcut took the key: its key-down ran already.
std::optional<bool> TCustomComboBox::Private::takeEarlyKeyDown(const QKeyEvent &event)
{
    const std::optional<EarlyKeyDown> early = std::exchange(earlyKeyDown, std::nullopt);
    if (early && early->key == event.key() && early->modifiers == event.modifiers())
        return early->swallowed;
    return std::nullopt;
}

void TCustomComboBox::keyReleaseEvent(QKeyEvent *event)
{
    d->earlyKeyDown.reset();
    // X11 repeats a held key as release and press; the classic control gets
    // key-downs only until the key really comes up.
    if (!event->isAutoRepeat() && d->keyHookSwallows(&TCustomComboBox::HandleKeyUp, *event)) {
        event->accept();
        return;
    }
    QComboBox::keyReleaseEvent(event);
}

void TCustomComboBox::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    if (commit.isEmpty()) {
        QComboBox::inputMethodEvent(event);
        return;
    }
    // Committed text is typing too: each character goes through the key-press hook.
    QPointer<TCustomComboBox> self(this);
    QString kept;
    for (const QChar original : commit) {
        char ch = KeyMapper::characterOf(original);
        const char mapped = ch;
        const bool ok = runHook(this, d->handlerFailed, [&] { HandleKeyPress(ch); });
        if (!self)
            return;
        if (!ok || ch == '\0' || !isTypedIntoText(ch) || d->typingExceedsLimit(kept.size() + 1))
            continue;
        kept.append(ch == mapped ? original : QChar(static_cast<unsigned char>(ch)));
    }
    if (kept == commit) {
        QComboBox::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QComboBox::inputMethodEvent(&filtered);
    event->setAccepted(filtered.isAccepted());
}

// Keys while the list is open go to its view, not to the combo box.
bool TCustomComboBox::Private::filterPopupKey(QObject *view, QKeyEvent *event)
{
    if (event->type() == QEvent::KeyRelease) // a repeat is no key-up, as when closed
        return !event->isAutoRepeat() && keyHookSwallows(&TCustomComboBox::HandleKeyUp, *event);
    const bool plainTab = (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plainTab) {
        // The window's, never the hooks': the list closes and the focus moves
        // on, as from the closed list.
        const bool forward
            = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
        const QPointer<TCustomComboBox> self(q);
        q->hidePopup();
        if (self && !q->view()->isVisible())
            q->focusNextPrevChild(forward);
        return true;
    }
    QPointer<TCustomComboBox> self(q);
    QPointer<QObject> guardedView(view);
    const KeyOutcome outcome = runKeyHooks(*event, std::nullopt);
    if (!self || !guardedView)
        return true;
    // Enter and Escape close the open list on their key-down, whatever becomes of
    // their characters.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return outcome.keySwallowed;
    default:
        break;
    }
    if (!outcome.hasCharacter)
        return outcome.keySwallowed;
    if (outcome.characterSwallowed)
        return true;
    // In the editable style typing goes on into the field while the list is open.
    if (q->lineEdit() && (isTypedIntoText(outcome.character) || outcome.character == '\b')) {
        if (isTypedIntoText(outcome.character) && typingExceedsLimit(1))
            return true;
        QKeyEvent typed = KeyMapper::retyped(*event, outcome.character);
        q->QComboBox::keyPressEvent(&typed);
        return true;
    }
    if (outcome.characterChanged || outcome.keySwallowed) {
        QKeyEvent typed = KeyMapper::retyped(*event, outcome.character);
        view->removeEventFilter(q);
        QCoreApplication::sendEvent(view, &typed);
        if (guardedView && self)
            view->installEventFilter(q);
        return true;
    }
    return false;
}

// --- mouse, menu, wheel, popup ----------------------------------------------

void TCustomComboBox::Private::raiseDblClick()
{
    QPointer<TCustomComboBox> self(q);
    kalendo::callHandler(q->OnDblClick, static_cast<QObject *>(q));
    if (self)
        Q_EMIT q->DoubleClicked();
}

void TCustomComboBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPointer<TCustomComboBox> self(this);
    d->raiseDblClick();
    if (self)
        QComboBox::mouseDoubleClickEvent(event);
}

void TCustomComboBox::mousePressEvent(QMouseEvent *event)
{
    if (d->dragMode == dmAutomatic && event->button() == Qt::LeftButton) {
        d->dragArmed = true;
        d->dragStart = event->position().toPoint();
        event->accept();
        return;
    }
    QComboBox::mousePressEvent(event);
}

void TCustomComboBox::mouseMoveEvent(QMouseEvent *event)
{
    if (d->dragArmed && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - d->dragStart).manhattanLength()
            >= QApplication::startDragDistance()) {
        d->dragArmed = false;
        BeginDrag();
        return;
    }
    QComboBox::mouseMoveEvent(event);
}

void TCustomComboBox::BeginDrag()
{
    QPointer<TCustomComboBox> self(this);
    runHook(this, d->handlerFailed, [this] { HandleStartDrag(); });
    if (!self)
        return;
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kControlDragFormat), QByteArray());
    QDrag drag(this);
    drag.setMimeData(data);
    g_dragSource = this;
    const Qt::DropAction action = drag.exec(Qt::MoveAction | Qt::CopyAction);
    g_dragSource = nullptr;
    if (!self)
        return;
    QObject *target = action == Qt::IgnoreAction ? nullptr : drag.target();
    QPoint at = mapFromGlobal(QCursor::pos());
    if (auto *widget = qobject_cast<QWidget *>(target))
        at = widget->mapFromGlobal(QCursor::pos());
    kalendo::callHandler(OnEndDrag, static_cast<QObject *>(this), target, at.x(), at.y());
}

void TCustomComboBox::contextMenuEvent(QContextMenuEvent *event)
{
    if (d->popupMenu) {
        d->popupMenu->popup(event->globalPos());
        event->accept();
        return;
    }
    QLineEdit *edit = lineEdit();
    if (!edit) {
        QComboBox::contextMenuEvent(event);
        return;
    }
    // The field's own menu, as QComboBox shows it, but its Paste keeps the limit.
    // Qt 6.4 connects it by name; later versions by member pointer.
    QMenu *menu = edit->createStandardContextMenu();
    for (QAction *action : menu->actions()) {
        if (QObject::disconnect(action, SIGNAL(triggered()), edit, SLOT(paste()))
            || QObject::disconnect(action, &QAction::triggered, edit, &QLineEdit::paste))
            connect(action, &QAction::triggered, this,
                [this] { d->paste(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

bool TCustomComboBox::WheelNeedsFocus() const
{
    return d->wheelNeedsFocus;
}

void TCustomComboBox::SetWheelNeedsFocus(bool on)
{
    if (on == d->wheelNeedsFocus)
        return;
    d->wheelNeedsFocus = on;
    Q_EMIT WheelNeedsFocusChanged(on);
}

void TCustomComboBox::wheelEvent(QWheelEvent *event)
{
    // Qt changes the item of a merely hovered combo box; the classic one
    // scrolls only when focused.
    if (d->wheelNeedsFocus && !hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

bool TCustomComboBox::NotifyDropDown()
{
    QPointer<TCustomComboBox> self(this);
    kalendo::callHandler(OnDropDown, static_cast<QObject *>(this));
    if (!self)
        return false;
    Q_EMIT DroppedDown();
    return !self.isNull();
}

void TCustomComboBox::NotifyUserSelection()
{
    QPointer<TCustomComboBox> self(this);
    kalendo::callHandler(OnClick, static_cast<QObject *>(this));
    if (!self)
        return;
    Q_EMIT Clicked();
    if (!self)
        return;
    kalendo::callHandler(OnChange, static_cast<QObject *>(this));
    if (self)
        Q_EMIT Changed();
}

void TCustomComboBox::showPopup()
{
    if (!NotifyDropDown())
        return;
    d->earlyKeyDown.reset(); // keys go to the list now
    if (QAbstractItemView *list = view(); list && d->filteredView != list) {
        if (d->filteredView)
            d->filteredView->removeEventFilter(this);
        list->installEventFilter(this);
        d->filteredView = list;
    }
    const bool limited = d->limitPopupRows();
    QComboBox::showPopup();
    if (limited)
        d->alignPopup();
}

// Styles that lay the list out as a menu over the field (SH_ComboBox_Popup:
// Fusion in the list-only style) list every item and ignore maxVisibleItems.
// There the popup's height is bounded to DropDownCount rows, with room for
// the scroll arrows that such a popup shows at its ends when it scrolls.
bool TCustomComboBox::Private::limitPopupRows()
{
    QAbstractItemView *list = q->view();
    QWidget *popup = list ? list->parentWidget() : nullptr;
    if (!popup)
        return false;
    QStyleOptionComboBox option;
    q->initStyleOption(&option);
    QStyle *style = q->style();
    const int rows = q->maxVisibleItems();
    if (!style->styleHint(QStyle::SH_ComboBox_Popup, &option, q) || model->count() <= rows) {
        popup->setMaximumHeight(QWIDGETSIZE_MAX);
        return false;
    }
    const QModelIndex row = model->index(std::max(0, q->currentIndex()), 0);
    const QMargins frame = popup->contentsMargins();
    const QMargins listFrame = list->contentsMargins();
    popup->setMaximumHeight(rows * list->visualRect(row).height() + frame.top() + frame.bottom()
        + listFrame.top() + listFrame.bottom()
        + 2 * style->pixelMetric(QStyle::PM_MenuVMargin, &option, q)
        + 2 * style->pixelMetric(QStyle::PM_MenuScrollerHeight, nullptr, popup));
    return true;
}

// Qt places such a popup so that the chosen row lies over the field as long
// as every row is shown; with fewer rows it is moved so again.
void TCustomComboBox::Private::alignPopup()
{
    QAbstractItemView *list = q->view();
    QWidget *popup = list->window();
    const QModelIndex current = list->currentIndex();
    if (!popup->isVisible() || !current.isValid())
        return;
    // The scroll arrows that showing the popup revealed take their room now.
    if (QLayout *layout = popup->layout())
        layout->activate();
    const QRect row = list->visualRect(current);
    const int rowTop = list->viewport()->mapToGlobal(row.topLeft()).y();
    const int fieldTop = q->mapToGlobal(QPoint(0, (q->height() - row.height()) / 2)).y();
    QRect placed = popup->geometry().translated(0, fieldTop - rowTop);
    if (const QScreen *screen = q->screen()) {
        const QRect room = screen->availableGeometry();
        placed.moveTop(std::clamp(
            placed.top(), room.top(), std::max(room.top(), room.bottom() + 1 - placed.height())));
    }
    popup->move(placed.topLeft());
}

// --- drag and drop onto the control -----------------------------------------

static bool isControlDrag(const QMimeData *data)
{
    return data && data->hasFormat(QString::fromLatin1(kControlDragFormat)) && g_dragSource;
}

bool TCustomComboBox::Private::askDragOver(const QPoint &at, TDragState state)
{
    bool accept = false;
    kalendo::callHandler(q->OnDragOver, static_cast<QObject *>(q),
        static_cast<QObject *>(g_dragSource.data()), at.x(), at.y(), state, accept);
    return accept;
}

void TCustomComboBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (!isControlDrag(event->mimeData())) {
        QComboBox::dragEnterEvent(event);
        return;
    }
    if (d->askDragOver(event->position().toPoint(), dsDragEnter))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TCustomComboBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (!isControlDrag(event->mimeData())) {
        QComboBox::dragMoveEvent(event);
        return;
    }
    if (d->askDragOver(event->position().toPoint(), dsDragMove))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TCustomComboBox::dragLeaveEvent(QDragLeaveEvent *event)
{
    if (g_dragSource)
        d->askDragOver(mapFromGlobal(QCursor::pos()), dsDragLeave);
    QComboBox::dragLeaveEvent(event);
}

void TCustomComboBox::dropEvent(QDropEvent *event)
{
    if (!isControlDrag(event->mimeData())) {
        QComboBox::dropEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    kalendo::callHandler(OnDragDrop, static_cast<QObject *>(this),
        static_cast<QObject *>(g_dragSource.data()), at.x(), at.y());
    event->acceptProposedAction();
}

// --- events -----------------------------------------------------------------

void TCustomComboBox::showEvent(QShowEvent *event)
{
    if (!d->windowCreated)
        d->createWindow();
    QComboBox::showEvent(event);
}

void TCustomComboBox::focusOutEvent(QFocusEvent *event)
{
    d->earlyKeyDown.reset();
    // Losing the focus finishes the field's editing, and QComboBox then
    // matches the text against the items and reports a match as a pick
    // (activated), moving the selection: leaving is no pick. The field's
    // signals are held while it takes the focus-out.
    const QSignalBlocker blocker(lineEdit());
    QComboBox::focusOutEvent(event);
}

bool TCustomComboBox::Private::effectiveShowHint() const
{
    if (!parentShowHint)
        return showHint;
    const QVariant inherited
        = q->parentWidget() ? q->parentWidget()->property("ShowHint") : QVariant();
    return inherited.isValid() ? inherited.toBool() : true;
}

bool TCustomComboBox::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        if (!d->effectiveShowHint() || d->hint.isEmpty()) {
            event->ignore();
            return true;
        }
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), d->hint, this);
        return true;
    case QEvent::ParentChange:
        if (d->parentColor)
            d->applyParentColor();
        break;
    case QEvent::ShortcutOverride:
        if (!d->runKeyDownBeforeShortcut(*static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        const QPointer<TCustomComboBox> self(this);
        const bool handled = QComboBox::event(event);
        if (self)
            d->paintSelectionWithFocus();
        return handled;
    }
    case QEvent::PaletteChange:
        // The hidden selection's colours come from the palette that changed.
        if (d->selectionHidden) {
            d->showSelection(true);
            d->paintSelectionWithFocus();
        }
        break;
    default:
        break;
    }
    return QComboBox::event(event);
}

// --- the field's selection --------------------------------------------------

bool TCustomComboBox::Private::ownPopupOpen() const
{
    for (const QWidget *w = QApplication::activePopupWidget(); w; w = w->parentWidget()) {
        if (w == q)
            return true;
    }
    return false;
}

// A desktop edit field draws its selection only while it has the focus (also
// while its own list is open). The selection itself stays: validation on
// leaving selects the whole text, and the focus finds it selected on return.
void TCustomComboBox::Private::paintSelectionWithFocus()
{
    const QLineEdit *edit = q->lineEdit();
    showSelection(!edit || !edit->hasSelectedText() || q->hasFocus() || ownPopupOpen());
}

void TCustomComboBox::Private::showSelection(bool shown)
{
    QLineEdit *edit = q->lineEdit();
    if (!edit || shown != selectionHidden)
        return;
    selectionHidden = !shown;
    if (shown) {
        edit->setPalette(editHadPalette ? editPalette : QPalette());
        return;
    }
    editHadPalette = edit->testAttribute(Qt::WA_SetPalette);
    editPalette = edit->palette();
    QPalette plain = editPalette;
    for (const auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        plain.setBrush(group, QPalette::Highlight, plain.brush(group, QPalette::Base));
        plain.setBrush(group, QPalette::HighlightedText, plain.brush(group, QPalette::Text));
    }
    edit->setPalette(plain);
    // A field whose selection changes shows its caret, focus or not
    // (SH_BlinkCursorWhenTextSelected); the field's own focus-out hides it.
    // Its signals are held back: the combo box would take the editingFinished
    // of that focus-out for the user's and select a matching item.
    const QSignalBlocker quiet(edit);
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    edit->event(&out);
}

bool TCustomComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->filteredView
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return d->filterPopupKey(watched, static_cast<QKeyEvent *>(event));
    if (lineEdit() && watched == lineEdit()) {
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            d->raiseDblClick();
            break;
        case QEvent::MouseButtonPress:
            if (d->dragMode == dmAutomatic
                && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                d->dragArmed = true;
                d->dragStart = static_cast<QMouseEvent *>(event)->position().toPoint();
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // The selection paste of X11: the press has put the caret where it goes.
            if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton
                && QGuiApplication::clipboard()->supportsSelection() && !lineEdit()->isReadOnly()) {
                lineEdit()->deselect();
                d->paste(QGuiApplication::clipboard()->text(QClipboard::Selection));
                return true;
            }
            break;
        case QEvent::Drop:
            if (!isControlDrag(static_cast<QDropEvent *>(event)->mimeData())
                && d->filterDrop(static_cast<QDropEvent *>(event)))
                return true;
            break;
        case QEvent::MouseMove:
            if (d->dragArmed) {
                const auto *mouse = static_cast<QMouseEvent *>(event);
                if ((mouse->buttons() & Qt::LeftButton)
                    && (mouse->position().toPoint() - d->dragStart).manhattanLength()
                        >= QApplication::startDragDistance()) {
                    d->dragArmed = false;
                    BeginDrag();
                    return true;
                }
            }
            break;
        default:
            break;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

// --- the other published properties -----------------------------------------

QColor TCustomComboBox::Color() const
{
    return palette().color(QPalette::Base);
}

void TCustomComboBox::Private::setBackground(const QColor &color)
{
    QPalette p = q->palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Button, color);
    q->setPalette(p);
    if (QLineEdit *edit = q->lineEdit()) {
        edit->setPalette(p);
        // The field's palette is this one now, also under a hidden selection.
        selectionHidden = false;
        paintSelectionWithFocus();
    }
}

void TCustomComboBox::SetColor(const QColor &color)
{
    d->parentColor = false;
    d->setBackground(color);
}

void TCustomComboBox::Private::applyParentColor()
{
    if (const QWidget *parent = q->parentWidget())
        setBackground(parent->palette().color(parent->backgroundRole()));
}

bool TCustomComboBox::Ctl3D() const
{
    return d->ctl3D;
}
void TCustomComboBox::SetCtl3D(bool on)
{
    d->ctl3D = on;
    d->parentCtl3D = false;
}
TCustomComboBox::TDragMode TCustomComboBox::DragMode() const
{
    return d->dragMode;
}
void TCustomComboBox::SetDragMode(TDragMode mode)
{
    d->dragMode = mode;
}
Qt::CursorShape TCustomComboBox::DragCursor() const
{
    return d->dragCursor;
}
void TCustomComboBox::SetDragCursor(Qt::CursorShape shape)
{
    d->dragCursor = shape;
}
int TCustomComboBox::DropDownCount() const
{
    return maxVisibleItems();
}
void TCustomComboBox::SetDropDownCount(int count)
{
    setMaxVisibleItems(std::max(1, count));
}
bool TCustomComboBox::Enabled() const
{
    return !testAttribute(Qt::WA_ForceDisabled);
}
void TCustomComboBox::SetEnabled(bool on)
{
    setEnabled(on);
}
QFont TCustomComboBox::Font() const
{
    return font();
}

void TCustomComboBox::SetFont(const QFont &font)
{
    d->parentFont = false;
    setFont(font);
}

int TCustomComboBox::ItemHeight() const
{
    return d->itemHeight > 0 ? d->itemHeight : fontMetrics().height() + 2;
}

void TCustomComboBox::SetItemHeight(int height)
{
    if (height <= 0 || height == d->itemHeight)
        return;
    d->itemHeight = height;
    if (d->ownerDraw && itemDelegate() == d->ownerDraw)
        view()->doItemsLayout();
}

bool TCustomComboBox::ParentColor() const
{
    return d->parentColor;
}

void TCustomComboBox::SetParentColor(bool on)
{
    if (on == d->parentColor)
        return;
    d->parentColor = on;
    if (on)
        d->applyParentColor();
}

bool TCustomComboBox::ParentCtl3D() const
{
    return d->parentCtl3D;
}
void TCustomComboBox::SetParentCtl3D(bool on)
{
    d->parentCtl3D = on;
}
bool TCustomComboBox::ParentFont() const
{
    return d->parentFont;
}

void TCustomComboBox::SetParentFont(bool on)
{
    if (on == d->parentFont)
        return;
    d->parentFont = on;
    if (on)
        setFont(QFont()); // an unresolved font follows the parent's again
}

bool TCustomComboBox::ParentShowHint() const
{
    return d->parentShowHint;
}
void TCustomComboBox::SetParentShowHint(bool on)
{
    d->parentShowHint = on;
}
QMenu *TCustomComboBox::PopupMenu() const
{
    return d->popupMenu;
}
void TCustomComboBox::SetPopupMenu(QMenu *menu)
{
    d->popupMenu = menu;
}
bool TCustomComboBox::ShowHint() const
{
    return d->effectiveShowHint();
}

void TCustomComboBox::SetShowHint(bool on)
{
    d->showHint = on;
    d->parentShowHint = false;
}

bool TCustomComboBox::Sorted() const
{
    return d->sorted;
}

void TCustomComboBox::SetSorted(bool on)
{
    if (on == d->sorted)
        return;
    d->sorted = on;
    if (!on || d->model->count() < 2)
        return;
    const Private::TextWatch watch(*d);
    const QString text = Text();
    const int selected = currentIndex();
    const QString selectedText = selected >= 0 ? d->model->text(selected) : QString();
    const QSignalBlocker blocker(this);
    d->model->sort();
    setCurrentIndex(selected >= 0 ? findText(selectedText, Qt::MatchExactly) : -1);
    d->writeEditText(text);
}

// The child widgets of a parent in the order the focus chain visits them.
static QList<QWidget *> tabSiblings(QWidget *parent)
{
    QList<QWidget *> siblings;
    for (QWidget *w = parent->nextInFocusChain(); w && w != parent; w = w->nextInFocusChain()) {
        if (w->parentWidget() == parent && !w->isWindow() && !siblings.contains(w))
            siblings.append(w);
    }
    return siblings;
}

int TCustomComboBox::TabOrder() const
{
    QWidget *parent = parentWidget();
    if (!parent)
        return -1;
    return static_cast<int>(tabSiblings(parent).indexOf(const_cast<TCustomComboBox *>(this)));
}

void TCustomComboBox::SetTabOrder(int position)
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    QList<QWidget *> siblings = tabSiblings(parent);
    siblings.removeAll(this);
    siblings.insert(std::clamp<qsizetype>(position, 0, siblings.size()), this);
    for (qsizetype i = 1; i < siblings.size(); ++i)
        QWidget::setTabOrder(siblings[i - 1], siblings[i]);
}

bool TCustomComboBox::TabStop() const
{
    return focusPolicy() & Qt::TabFocus;
}

void TCustomComboBox::SetTabStop(bool on)
{
    const int policy = on ? (focusPolicy() | Qt::TabFocus) : (focusPolicy() & ~Qt::TabFocus);
    setFocusPolicy(static_cast<Qt::FocusPolicy>(policy));
}

bool TCustomComboBox::Visible() const
{
    return !isHidden();
}
void TCustomComboBox::SetVisible(bool on)
{
    setVisible(on);
}
QString TCustomComboBox::Name() const
{
    return objectName();
}
void TCustomComboBox::SetName(const QString &name)
{
    setObjectName(name);
}
int TCustomComboBox::Tag() const
{
    return d->tag;
}
void TCustomComboBox::SetTag(int tag)
{
    d->tag = tag;
}
int TCustomComboBox::Left() const
{
    return x();
}
void TCustomComboBox::SetLeft(int left)
{
    move(left, y());
}
int TCustomComboBox::Top() const
{
    return y();
}
void TCustomComboBox::SetTop(int top)
{
    move(x(), top);
}
int TCustomComboBox::Width() const
{
    return width();
}
void TCustomComboBox::SetWidth(int width)
{
    resize(width, height());
}
int TCustomComboBox::Height() const
{
    return height();
}
void TCustomComboBox::SetHeight(int height)
{
    resize(width(), height);
}
Qt::CursorShape TCustomComboBox::Cursor() const
{
    return cursor().shape();
}
void TCustomComboBox::SetCursor(Qt::CursorShape shape)
{
    setCursor(QCursor(shape));
}
QString TCustomComboBox::Hint() const
{
    return d->hint;
}

void TCustomComboBox::SetHint(const QString &hint)
{
    d->hint = hint;
    setToolTip(hint);
}

int TCustomComboBox::HelpContext() const
{
    return d->helpContext;
}
void TCustomComboBox::SetHelpContext(int context)
{
    d->helpContext = context;
}

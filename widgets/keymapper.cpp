#include "keymapper.h"

#include <QKeyEvent>

namespace {

// The classic platform's codes for the keys beside the letters and digits.
enum : quint16 {
    vkOem1 = 0xBA,
    vkOemPlus = 0xBB,
    vkOemComma = 0xBC,
    vkOemMinus = 0xBD,
    vkOemPeriod = 0xBE,
    vkOem2 = 0xBF,
    vkOem3 = 0xC0,
    vkOem4 = 0xDB,
    vkOem5 = 0xDC,
    vkOem6 = 0xDD,
    vkOem7 = 0xDE,
    vkOem8 = 0xDF, ///< "miscellaneous characters": any key without a code of its own
    vkOem102 = 0xE2,
};

// Windows numbers these keys by the layout: each key has one code, shifted or
// not, while Qt reports the symbol the key typed. Without the layout, a symbol
// is numbered by a rule that the US and the German layouts never contradict:
// a symbol typed without Shift on either takes that layout's code (the two
// agree where both have one: , . - and the digits); any other symbol takes the
// code of the US key that types it with Shift, or, where the US layout has
// none, of the German one: § is Shift+3, ° Shift+^. A symbol that only AltGr
// types (€, µ) gets no key of its own: the classic platform reports its base
// key with Ctrl and Alt, which Qt does not report, and a plain E or M would
// mislead a handler.
quint16 symbolKey(int qtKey)
{
    switch (qtKey) {
    // US, unshifted and shifted.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return vkOem1;
    case Qt::Key_Equal:
    case Qt::Key_Plus: // German: +, unshifted as well
        return vkOemPlus;
    case Qt::Key_Comma:
        return vkOemComma;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return vkOemMinus;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return vkOemPeriod;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return vkOem2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
    case Qt::Key_Dead_Grave:
        return vkOem3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return vkOem4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return vkOem5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return vkOem6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return vkOem7;
    case Qt::Key_ParenRight:
        return '0';
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_Ampersand:
        return '7';
    case Qt::Key_Asterisk:
        return '8';
    case Qt::Key_ParenLeft:
        return '9';
    // German, unshifted: a real layout sends ^ and ´ as dead keys.
    case Qt::Key_Udiaeresis:
        return vkOem1;
    case Qt::Key_NumberSign:
        return vkOem2;
    case Qt::Key_Odiaeresis:
        return vkOem3;
    case Qt::Key_ssharp:
        return vkOem4;
    case Qt::Key_AsciiCircum:
    case Qt::Key_Dead_Circumflex:
        return vkOem5;
    case Qt::Key_acute:
    case Qt::Key_Dead_Acute:
        return vkOem6;
    case Qt::Key_Adiaeresis:
        return vkOem7;
    case Qt::Key_Less:
        return vkOem102;
    // German only, with Shift.
    case Qt::Key_section:
        return '3';
    case Qt::Key_degree:
        return vkOem5;
    default:
        return 0;
    }
}

// Keys that have the same code on every layout.
quint16 extraKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Back:
        return 0xA6;
    case Qt::Key_Forward:
        return 0xA7;
    case Qt::Key_Refresh:
        return 0xA8;
    case Qt::Key_Stop:
        return 0xA9;
    case Qt::Key_Search:
        return 0xAA;
    case Qt::Key_Favorites:
        return 0xAB;
    case Qt::Key_HomePage:
        return 0xAC;
    case Qt::Key_VolumeMute:
        return 0xAD;
    case Qt::Key_VolumeDown:
        return 0xAE;
    case Qt::Key_VolumeUp:
        return 0xAF;
    case Qt::Key_MediaNext:
        return 0xB0;
    case Qt::Key_MediaPrevious:
        return 0xB1;
    case Qt::Key_MediaStop:
        return 0xB2;
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaTogglePlayPause:
        return 0xB3;
    case Qt::Key_LaunchMail:
        return 0xB4;
    case Qt::Key_LaunchMedia:
        return 0xB5;
    case Qt::Key_Sleep:
        return 0x5F;
    default:
        return 0;
    }
}

quint16 keypadKey(int qtKey)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<quint16>(96 + (qtKey - Qt::Key_0));
    switch (qtKey) {
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Minus:
        return 109;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return 110;
    case Qt::Key_Slash:
        return 111;
    default:
        return 0;
    }
}

} // namespace

quint16 KeyMapper::virtualKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::KeypadModifier) {
        if (const quint16 key = keypadKey(qtKey))
            return key;
    }
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<quint16>(qtKey); // Qt and Windows agree on letters and digits
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<quint16>(112 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Select:
        return 41;
    case Qt::Key_Print:
        return 44;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Help:
        return 47;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
        return 91;
    case Qt::Key_Super_R:
        return 92;
    case Qt::Key_Menu:
        return 93;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    default:
        break;
    }
    if (const quint16 key = symbolKey(qtKey))
        return key;
    if (const quint16 key = extraKey(qtKey))
        return key;
    // Every key that goes down has a code, as on the classic platform; 0 is
    // Qt's "no key", as an event that only carries text has.
    return qtKey == 0 ? 0 : vkOem8;
}

TShiftState KeyMapper::shiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState shift;
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    if (buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    return shift;
}

char KeyMapper::characterOf(QChar ch)
{
    const char16_t unit = ch.unicode();
    return unit < 0x80 ? static_cast<char>(unit) : '\0';
}

std::optional<char> KeyMapper::character(const QKeyEvent &event)
{
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    switch (key) {
    case Qt::Key_Backspace:
        return '\b';
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return '\t';
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return '\r';
    case Qt::Key_Escape:
        return '\x1b';
    case Qt::Key_Delete:
        return std::nullopt; // X11 reports "\x7f"; Windows types nothing
    default:
        break;
    }
    // Alt with a key is a menu accelerator, not typing (Ctrl+Alt is AltGr).
    if (alt && !ctrl)
        return std::nullopt;
    if (ctrl && !alt) {
        // QTest reports Ctrl+V with the text "v", X11 with "\x16": map it ourselves.
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return static_cast<char>(key - Qt::Key_A + 1);
        switch (key) {
        case Qt::Key_BracketLeft:
            return '\x1b';
        case Qt::Key_Backslash:
            return '\x1c';
        case Qt::Key_BracketRight:
            return '\x1d';
        case Qt::Key_AsciiCircum:
            return '\x1e';
        case Qt::Key_Underscore:
            return '\x1f';
        default:
            return std::nullopt;
        }
    }
    const QString text = event.text();
    if (text.isEmpty())
        return std::nullopt;
    const char ch = characterOf(text.front());
    if (ch != '\0' && ch < ' ')
        return std::nullopt; // a control character of a key not mapped above
    if (ch == '\x7f')
        return std::nullopt;
    return ch;
}

QKeyEvent KeyMapper::retyped(const QKeyEvent &original, char character)
{
    int key = original.key();
    QString text = QString(QChar(static_cast<unsigned char>(character)));
    switch (character) {
    case '\b':
        key = Qt::Key_Backspace;
        break;
    case '\t':
        key = Qt::Key_Tab;
        break;
    case '\r':
        key = Qt::Key_Return;
        break;
    case '\x1b':
        key = Qt::Key_Escape;
        break;
    default:
        if (character >= 'a' && character <= 'z')
            key = Qt::Key_A + (character - 'a');
        else if (character > ' ' && character < '\x7f')
            key = QChar(character).toUpper().unicode();
        else if (character == ' ')
            key = Qt::Key_Space;
        break;
    }
    // A retyped character carries no Ctrl, so that the edit field types it
    // instead of taking it for a shortcut.
    const Qt::KeyboardModifiers modifiers
        = original.modifiers() & ~(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return QKeyEvent(original.type(), key, modifiers, text, original.isAutoRepeat(),
        static_cast<quint16>(original.count()));
}

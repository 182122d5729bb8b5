// Not API. Turns Qt key events into the key codes and characters that the
// combo box hooks take: Windows virtual-key codes and one-byte characters.
#pragma once

#include <Qt>
#include <kalendo/tcustomcombobox.h>
#include <optional>

class QKeyEvent;
class QChar;

class KeyMapper
{
public:
    /// The key code of a Qt key: VK_OEM_8 for a key the classic platform has
    /// no code for, 0 only for Qt's "no key".
    static quint16 virtualKey(int qtKey, Qt::KeyboardModifiers modifiers);
    static TShiftState shiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
    /// The character a key press types (Ctrl+letter as its control character,
    /// a non-ASCII character as #0), or none.
    static std::optional<char> character(const QKeyEvent &event);
    /// One character of committed input-method text: ASCII as itself, the rest #0.
    static char characterOf(QChar ch);
    /// A key event that types `character` instead of what `original` typed.
    static QKeyEvent retyped(const QKeyEvent &original, char character);
};

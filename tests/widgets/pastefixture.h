// What the paste tests share: large clipboard texts (1 MB of UTF-8, digits
// only or a mix of scripts whose characters take one or two UTF-16 units and
// may be made of several code points) and the field's context menu.
#pragma once

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QString>
#include <QTest>

namespace pastetest {

/// One round of the mixed text, 23 UTF-16 units: "日本語 " (units 0 to 3),
/// Arabic and a blank (4 to 11), thumbs up with a skin tone, two surrogate
/// pairs, and a blank (12 to 16), "e" + U+0301 and a blank (17 to 19),
/// "a" + U+0308 and a blank (20 to 22).
inline QByteArray mixedRound()
{
    return QByteArray("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e "
                      "\xd8\xa7\xd9\x84\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a\xd8\xa9 "
                      "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd "
                      "e\xcc\x81 "
                      "a\xcc\x88 ");
}

/// As many whole rounds as fit in 1 MB of UTF-8.
inline QString megabyteOf(const QByteArray &round)
{
    constexpr qsizetype kBytes = 1 << 20;
    QByteArray bytes;
    bytes.reserve(kBytes);
    while (bytes.size() + round.size() <= kBytes)
        bytes += round;
    return QString::fromUtf8(bytes);
}

/// Opens the field's context menu as the menu key does, chooses Paste where the
/// menu has it enabled, and closes the menu; whether Paste was chosen.
inline bool pasteFromMenu(QLineEdit *edit)
{
    const QPoint at = edit->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, edit->mapToGlobal(at));
    QApplication::sendEvent(edit, &event);
    if (!QTest::qWaitFor([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }))
        return false;
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    // Qt 6.4 names none of the menu's actions; the shortcut in the text tells.
    const QString keys = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    QAction *paste = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text().endsWith(keys))
            paste = action;
    }
    const bool chosen = paste && paste->isEnabled();
    if (chosen)
        paste->trigger();
    menu->close();
    return QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }) && chosen;
}

} // namespace pastetest

// ShowMessage: the program's message box.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

/// Shows `text` in an application-modal message box and returns when it has
/// been closed. Caption: Application->Title(). No icon. Lines are separated by
/// "\r\n" (a lone "\n" breaks too); each is broken further at word
/// boundaries where it is wider than half the screen. One "OK" button, which
/// Enter and Escape also press. Centred on the (primary) screen, not on any
/// window.
///
/// For tests: the box is a QMessageBox with object name "ShowMessageBox",
/// found through QApplication::activeModalWidget(); windowTitle() is the
/// caption, text() the shown lines joined by "\n", and its dynamic property
/// "MessageText" the text exactly as passed here.
void ShowMessage(const QString &text);

/// The lines `text` shows as: split at CR LF, each broken at word boundaries
/// so that no piece is wider than `maxWidth` by `widthOf` (a word wider than
/// that stays whole on its own line).
QStringList WrapMessageLines(
    const QString &text, int maxWidth, const std::function<int(const QString &)> &widthOf);

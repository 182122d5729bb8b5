// ShowMessage: the program's message box.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

/// Shows `text` in an application-modal message box and returns when it has
/// been closed. Caption: Application->Title(). No icon. Lines are separated by
/// "\r\n" (a lone "\n" breaks too); each is broken further at word
/// boundaries where it is wider than half the screen, a word wider than that
/// between its characters (FitMessageLines). One "OK" button, which Enter and
/// Escape also press. Centred on the (primary) screen, not on any window.
///
/// The box never outgrows the screen's available area less a margin: rows
/// that do not fit are elided in the middle (FitMessageLines), so that the
/// start and the end of the text and the button stay in sight, and the work
/// is bounded for a text of any length.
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

/// The rows the box shows for `text` with rows of at most `maxWidth` by
/// `widthOf` and at most `maxRows` rows (3 at the least): WrapMessageLines,
/// then every row still too wide broken between grapheme clusters (never in
/// a surrogate pair, never between a letter and its combining marks; one
/// cluster wider than the row stays whole). When more rows result, the first
/// ones, a row "\u2026" and the last ones are kept, the end getting the
/// smaller half. Of a long text only as much of its start and its end is laid
/// out as fills the rows, at most 16,384 UTF-16 units at each end; the rows
/// between them count as elided.
QStringList FitMessageLines(const QString &text, int maxWidth, int maxRows,
    const std::function<int(const QString &)> &widthOf);

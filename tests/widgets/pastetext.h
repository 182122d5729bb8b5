// Large clipboard texts for the paste tests: 1 MB of UTF-8, digits only or a
// mix of scripts whose characters take one or two UTF-16 units and may be
// made of several code points.
#pragma once

#include <QByteArray>
#include <QString>

namespace pastetext {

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

} // namespace pastetext

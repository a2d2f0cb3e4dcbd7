// Code page 874 (Thai, as Windows defines it), the same table on every system.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// Each of the 256 bytes stands for one character, and no two for the same one, so every file
// reads and a text either goes there and back unchanged or does not go at all. Qt on Windows
// has no converter for this code page (no ICU), and the system's own ANSI code page is only
// code page 874 on a Windows set to Thai: a table of our own writes the same bytes everywhere.
QString decodeCodePage874(QByteArrayView bytes);
// The text's bytes, or nothing when a character (or a half of a surrogate pair, or a character
// beyond U+FFFF) has no byte in the code page.
std::optional<QByteArray> encodeCodePage874(QStringView text);

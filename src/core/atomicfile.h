#pragma once
#include <QByteArray>
#include <QString>

namespace chronelle
{

// Replaces the file with `content` so that a crash or power cut leaves either the
// old or the new file, never a torn or empty one: temporary file, flushed and
// synced, renamed over the old one, then the folder synced.
bool writeFileAtomically(const QString& path, const QByteArray& content);

// The file's bytes; false when it exists but cannot be read (a folder, no access).
// A missing file reads as empty and succeeds with *exists = false.
bool readWholeFile(const QString& path, QByteArray* content, bool* exists = nullptr);

} // namespace chronelle

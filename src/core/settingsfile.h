#pragma once
// The per-user settings file, Chronelle.conf: the layout QSettings gives it
// (groups in brackets, keys and values escaped as QSettings escapes them), read
// and written with the program's own private-profile store, so that the first
// of duplicate keys wins, older Latin-1 files read, nothing is cached, and a
// write replaces the file atomically or not at all.

#include <QByteArray>
#include <QString>

namespace chronelle::settingsfile
{

// "date de debut" -> "date%20de%20debut", as QSettings writes a key.
QByteArray escapedKey(const QString& key);
// A string value as QSettings writes it (quoted when needed, control
// characters escaped), and back; commas outside quotes are kept.
QByteArray escapedValue(const QString& value);
QString unescapedValue(const QString& raw);

// One value of group/key in the file's bytes; "" when absent.
QString readValue(const QByteArray& content, const QString& group, const QString& key);
QByteArray withValue(const QByteArray& content, const QString& group, const QString& key,
                     const QString& value);

} // namespace chronelle::settingsfile

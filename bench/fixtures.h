#pragma once
// The files the benchmarks work on: a journal of ten years and a record file of
// 256 connections, generated the way the program writes them (CR LF, UTF-8,
// ";" header comments, French day names).

#include <QByteArray>
#include <QDate>
#include <QString>

namespace chronelle::bench
{

inline constexpr int kConnections = 256;
inline constexpr int kJournalDays = 3650;

// The last day of the journal, and the day the disconnection benchmark writes to.
QDate journalLastDay();

// Name of connection `index` (0-based), as listed in the phonebook.
QString connectionName(int index);

QByteArray generateJournal();
QByteArray generateConfig();

// The same bytes with the header's ";" comments turned into "#" comments of the
// same length: GKeyFile refuses ";" comment lines.
QByteArray withHashComments(const QByteArray& content);

// Writes `content` to `path` and syncs it, so that every timed operation starts
// from the same file on disk.
void restoreFile(const QString& path, const QByteArray& content);

} // namespace chronelle::bench

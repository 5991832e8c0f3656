#pragma once
// The record and journal files: a reader and writer of the classic ini format
// (sections in square brackets, key=value lines, ";" comments). Section and key
// names match without regard to case and surrounding spaces; the first of
// duplicate sections or keys wins; lines it does not understand are kept byte
// for byte. Nothing is cached: every call reads the file.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace chronelle
{

namespace profile
{
// Pure forms on the file's bytes, for tests and fuzzing.
QString readValue(const QByteArray& content, const QString& section, const QString& key,
                  bool* found = nullptr);
QByteArray withValue(const QByteArray& content, const QString& section, const QString& key,
                     const QString& value);
// Names of the sections in file order; of sections with the same name only the
// first is listed (the one whose keys are read).
QStringList sectionNames(const QByteArray& content);
// The header of a new record file or journal, CR LF line ends.
QByteArray fileHeader(bool journal, const QDate& today);
} // namespace profile

// One value of the file; "" when the file, section or key is absent or unreadable.
QString ReadIniValue(const QString& file, const QString& section, const QString& key);

// Writes one value, creating the file, section or key as needed; the file is
// replaced atomically. False when it could not be written.
bool writeIniValue(const QString& section, const QString& key, const QString& value,
                   const QString& file);

// Writes several values of one section, in order, in a single atomic replace:
// either all of them reach the file or none does.
bool writeIniValues(const QString& section, const QList<QPair<QString, QString>>& values,
                    const QString& file);

// Creates or replaces the file with its comment header: the journal variant for
// "journal.txt", the record-file variant for any other name.
bool WriteFileHeader(const QString& path, const QDate& today);

} // namespace chronelle

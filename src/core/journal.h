#pragma once
// The connection journal: one section per day in journal.txt, a count of the
// day's connections and one line per connection.

#include "core/services.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace chronelle
{

// "01h02mn05sec"; hours beyond 99 keep all their digits ("100h00mn00sec").
QString journalDuration(qint64 seconds);
// "Fai:<name> - Début:hh:nn:ss - Durée:", finished later with the duration.
QString journalLineStart(const QString& connection, const QTime& start);
// The day's section name, "dddd d mmmm yyyy" in the user's language.
QString journalSection(const QDate& day);

// The name of the section of `day` in a journal's bytes: the one already there,
// whatever desktop language wrote it, else journalSection(day).
QString journalSectionIn(const QByteArray& content, const QDate& day);

// Appends a finished line under `day` in `journalPath`: the day's counter is
// written first, then the line under the new number.
// A journal that the line would take beyond its size limit (`limit`, -1 for the
// journal's own: sizeLimitFor()) is never copied: it is renamed aside, as a
// damaged file is at the start ("journal.txt.endommage", or
// "journal.txt.endommage.2" and on when an earlier one is there: never
// replaced), and a new journal begins with the line; *setAside then names it.
bool appendJournalLine(const QString& journalPath, const QDate& day, const QString& line,
                       QString* setAside = nullptr, qint64 limit = -1);

// What the user is told when the journal was set aside at its size limit.
QString journalSetAsideMessage(const QString& journalPath, const QString& aside);

// The last line written under `day` ("" when none).
QString lastJournalLine(const QString& journalPath, const QDate& day);
// True when one of the lines under `day` is `line`.
bool journalHasLine(const QString& journalPath, const QDate& day, const QString& line);

} // namespace chronelle

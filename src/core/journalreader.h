#pragma once
// Reading journal.txt back: the day sections, whatever language they were
// written in, and the connection lines under them.

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTime>

#include <memory>

namespace chronelle
{

// One finished connection as the journal keeps it.
struct JournalEntry {
    QDate day;          // the section's day: the day the connection ended
    QString connection; // the text after "Fai:"
    QTime start;        // clock time at which the line came up
    qint64 seconds = 0; // counted duration
    // Bytes received and sent, from the volume file; -1 when not known.
    qint64 received = -1;
    qint64 sent = -1;

    // The day the connection began: the line is filed under the day it ended,
    // so each midnight between the start time and the end moves it back a day.
    QDate startDay() const;
    bool operator==(const JournalEntry&) const = default;
};

struct JournalContent {
    QList<JournalEntry> entries; // in file order
    int unreadableLines = 0;     // "lignes illisibles": neither comment, day, counter nor line
    bool overLimit = false;      // the file is beyond the journal's size limit: not read
};

// Names of days and months, looked up without regard to case or accents: first
// in a few preferred languages, then, for a section they do not read, in every
// language Qt's locale data knows (a journal kept under several desktop
// languages is read whole).
class JournalDayNames
{
  public:
    explicit JournalDayNames(const QList<QLocale>& locales);
    // The day of a section name "dddd d MMMM yyyy"; invalid when it is not one.
    QDate parse(QStringView section) const;

  private:
    // Folded name -> the weekdays (bit 1..7) or months (bit 1..12) it names.
    struct Names {
        QHash<QString, quint16> days;
        QHash<QString, quint16> months;
        void add(const QLocale& locale);
    };
    // In another language than the preferred ones, the weekday must agree with
    // the date: a month name can mean another month elsewhere.
    static QDate parseWith(const Names& names, const QString& dayName, const QString& monthName,
                           int day, int year, bool weekdayMustAgree);
    Names m_preferred;
    // Built at the first section the preferred languages do not read.
    mutable std::shared_ptr<const Names> m_every;
};

// A day or month name as the journal reader compares it: case folded, accents
// and other marks removed ("Décembre" -> "decembre").
QString foldedJournalName(QStringView name);

// French, English and the system's language (each once).
QList<QLocale> journalLocales();

// Parses a journal's bytes; lines are UTF-8, or Latin-1 when not valid UTF-8.
JournalContent readJournal(const QByteArray& content, const JournalDayNames& names);
// Reads the file a block at a time (never whole in memory); an absent or
// unreadable file is an empty journal, one beyond the journal's size limit too,
// with overLimit set.
JournalContent readJournalFile(const QString& path);

// "01h02mn05sec" -> 3725; -1 when the text is not a journal duration.
qint64 parseJournalDuration(QStringView text);

} // namespace chronelle

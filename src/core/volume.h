#pragma once
// The data volume of connections: bytes received and sent, as the user reads
// them (French units), and the volume file that keeps each journal line's
// volume beside the journal.
//
// The volume file, "volumes.txt" in the data folder, is UTF-8 text with CR LF
// line ends: comment lines start with ";", then one line per finished
// connection of five fields separated by tabs:
//     journal day (yyyy-mm-dd) <TAB> start time (hh:mm:ss) <TAB> bytes received
//     <TAB> bytes sent <TAB> connection name
// The day is the journal section the connection's line went under (the day it
// ended), the start time and the name are those of its journal line, so the
// three find the line again. The name comes last and runs to the line's end; a
// name holding a tab or a line break, or opening with a backslash, is written
// after a backslash with "\\", "\t", "\r" and "\n" for those characters.
// The journal itself keeps its own format; readers of journal.txt never see
// the volume.

#include "core/journalreader.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

namespace chronelle
{

inline const QString kVolumeFile = QStringLiteral("volumes.txt");

// Keys of a connection record in config.ini: the bytes of the current period.
// untranslated-begin: keys of config.ini
inline const QString kOctetsRecus = QStringLiteral("octets recus");
inline const QString kOctetsEnvoyes = QStringLiteral("octets envoyes");
// untranslated-end

// A byte count for the user: "0 octet", "1 octet", "512 octets", then one
// decimal in Ko, Mo and Go of 1024: "1,5 Ko", "12,3 Mo", "2,0 Go" (in English
// "1.5 KB"...: units and decimal follow the interface's language). A count that
// rounds to 1024 of a unit is written in the next one; Go is the largest unit.
// A negative count reads as 0.
QString formatVolume(qint64 bytes);

// A stored byte count: its leading digits, within 0 and the largest qint64;
// anything else reads 0.
qint64 readByteCount(const QString& text);

// What a line's counters grew by between two readings. Counters that went
// back (an interface made anew) count from zero; an unknown reading (< 0)
// gives an unknown volume (-1).
qint64 counterGrowth(qint64 atStart, qint64 atEnd);

// The volume file of the data folder.
QString VolumePath();

struct VolumeLine {
    QDate day;          // the journal day the connection's line is filed under
    QTime start;        // its start time, to the second
    QString connection; // its name
    qint64 received = 0;
    qint64 sent = 0;
    bool operator==(const VolumeLine&) const = default;
};

// The file's line for `line` (without its line end), its name escaped as needed.
QString volumeLineText(const VolumeLine& line);
// Reads a volume file's bytes; lines that do not read are skipped.
QList<VolumeLine> readVolumeLines(const QByteArray& content);
// Adds a line at the end of the file in one atomic replace; a file that exists
// but cannot be read is left alone (false).
bool appendVolumeLine(const QString& path, const VolumeLine& line);
// Whether the file holds a line for the same journal day, start time and name
// (a line written before a crash is not written twice).
bool volumeFileHasLine(const QString& path, const VolumeLine& line);
// Adds a comment line (";" and `text`, line breaks and tabs made spaces) the same
// way: a correction of the period's figures, which readers skip.
bool appendVolumeComment(const QString& path, const QString& text);

// A correction of a connection's period figures ("Corriger la consommation"),
// kept as a comment line of the volume file:
//     ;correction du yyyy-mm-dd hh:mm:ss : temps A -> B s, volume C -> D octets : name
// (A and B the used seconds, C and D the counted bytes, before and after).
struct VolumeCorrection {
    QDate day; // when it was made, as written (local time)
    QTime time;
    QString connection;
    qint64 secondsBefore = 0;
    qint64 secondsAfter = 0;
    qint64 bytesBefore = 0;
    qint64 bytesAfter = 0;
    bool operator==(const VolumeCorrection&) const = default;
};
// The correction of one line of the file (with or without its ";" and line
// end); none for any other line or a damaged one.
std::optional<VolumeCorrection> readCorrectionLine(QStringView line);
// The corrections of a volume file's bytes, in file order.
QList<VolumeCorrection> readVolumeCorrections(const QByteArray& content);

// Sets the volume of the journal entries that have a line in the volume file
// (same day, start time and name; each line goes to one entry).
void attachVolumes(QList<JournalEntry>& entries, const QList<VolumeLine>& volumes);

} // namespace chronelle

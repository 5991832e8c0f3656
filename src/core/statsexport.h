#pragma once
// The day table of a period as CSV (RFC 4180: comma-separated, fields with a
// comma, a quote or a line break between quotes, quotes doubled, CR LF line
// ends), UTF-8, one header line.

#include "core/periods.h"

#include <QByteArray>
#include <QString>

namespace chronelle
{

// One field, quoted when it needs to be. A text opening with "=", "+", "-",
// "@", a tab or a CR, which a spreadsheet would run as a formula, gets a leading
// apostrophe.
QString csvField(const QString& text);
// "hh:mm:ss", hours of at least two digits: 3725 -> "01:02:05".
QString clockDuration(qint64 seconds);
// Header "Date,Connexion,Nombre de connexions,Secondes,Durée,Octets reçus,Octets
// envoyés", then one line per day of the period (ISO date), `connection` naming
// what the figures cover. The bytes are those of the connections that ended that
// day and whose volume is known, empty when none is. UTF-8 with a byte-order mark,
// so that spreadsheets read the accents right.
QByteArray dayTableCsv(const PeriodTotals& totals, const QString& connection);

} // namespace chronelle

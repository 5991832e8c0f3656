#include "core/statsexport.h"

#include <QCoreApplication>

namespace chronelle
{

QString csvField(const QString& input)
{
    // A text that a spreadsheet would take for a formula is kept as text.
    static const QString formulaStart = QStringLiteral("=+-@\t\r");
    const QString text = !input.isEmpty() && formulaStart.contains(input.front())
                             ? QLatin1Char('\'') + input
                             : input;
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString clockDuration(qint64 seconds)
{
    const qint64 n = seconds < 0 ? 0 : seconds;
    return QStringLiteral("%1:%2:%3")
        .arg(n / 3600, 2, 10, QLatin1Char('0'))
        .arg((n % 3600) / 60, 2, 10, QLatin1Char('0'))
        .arg(n % 60, 2, 10, QLatin1Char('0'));
}

namespace
{

// A day's volume; empty when none of its connections has a known volume.
QString volumeField(const DayTotal& day, qint64 bytes)
{
    return day.measured > 0 ? QString::number(bytes) : QString();
}

} // namespace

QByteArray dayTableCsv(const PeriodTotals& totals, const QString& connection)
{
    const QLatin1String crlf("\r\n");
    QString out = QCoreApplication::translate("chronelle::Statistics",
                                              "Date,Connexion,Nombre de connexions,Secondes,"
                                              "Durée,Octets reçus,Octets envoyés") +
                  crlf;
    const QString name = csvField(connection);
    for (const DayTotal& day : totals.days) {
        out += day.day.toString(Qt::ISODate) + QLatin1Char(',') + name + QLatin1Char(',') +
               QString::number(day.connections) + QLatin1Char(',') + QString::number(day.seconds) +
               QLatin1Char(',') + clockDuration(day.seconds) + QLatin1Char(',') +
               volumeField(day, day.received) + QLatin1Char(',') + volumeField(day, day.sent) +
               crlf;
    }
    // The byte-order mark: spreadsheets then read the file as UTF-8 (accents).
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

} // namespace chronelle

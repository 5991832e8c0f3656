/*
 * Turns the asynchronous startDial and startHangUp into blocking calls: each waits in a local
 * event loop, which keeps processing events, until the matching finished signal arrives.
 */
#include "dialup/dialupservice.h"

#include <QEventLoop>

namespace chronelle
{

bool DialupService::dial(const QString& entry, const QString& user, const QString& password)
{
    bool finished = false, connected = false;
    QEventLoop loop;
    const auto link =
        connect(this, &DialupService::dialFinished, &loop, [&](const QString&, bool ok) {
            finished = true;
            connected = ok;
            loop.quit();
        });
    startDial(entry, user, password);
    // If the signal was already emitted inside startDial, its quit came before exec and would be
    // lost, so the loop is not entered.
    if (!finished)
        loop.exec();
    disconnect(link);
    return connected;
}

void DialupService::hangUpAll()
{
    bool finished = false;
    QEventLoop loop;
    const auto link = connect(this, &DialupService::hangUpFinished, &loop, [&](bool) {
        finished = true;
        loop.quit();
    });
    startHangUp();
    if (!finished)
        loop.exec();
    disconnect(link);
}

} // namespace chronelle

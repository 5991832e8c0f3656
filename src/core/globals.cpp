/*
 * Defines the program-wide shared values; resetProgramState puts each back to empty or zero.
 */
#include "core/globals.h"

namespace chronelle
{

QString ConfigFilePath;
QString WarningSeconds;
qint32 WarningTickCount = 0;
qint32 ConnectionSeconds = 0;
QString JournalLine;

void resetProgramState()
{
    ConfigFilePath.clear();
    WarningSeconds.clear();
    WarningTickCount = 0;
    ConnectionSeconds = 0;
    JournalLine.clear();
}

} // namespace chronelle

#pragma once
// The program-wide values shared by the counter window, the connect command and
// the journal. One instance each, used on the user-interface thread only.

#include <QString>

namespace chronelle
{

extern QString ConfigFilePath;   // full path of config.ini
extern QString WarningSeconds;   // "avertissement" taken when a connection starts
extern qint32 WarningTickCount;  // ticks spent in the warning range this connection
extern qint32 ConnectionSeconds; // seconds counted in the current connection
extern QString JournalLine;      // "Fai:... - Début:hh:nn:ss - Durée:" of the current connection

// Back to the values of a program that has just started (for tests).
void resetProgramState();

} // namespace chronelle

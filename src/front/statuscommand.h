#pragma once
// `chronelle --status[=FORMAT] [--connection NAME]`: the figures of a
// connection for panels and scripts. The running program is asked over the
// session bus (its live seconds); otherwise the files are read, read only: no
// lock taken, nothing written, no folder made.

#include "core/statusreport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace chronelle
{

struct StatusCommand {
    StatusFormat format = StatusFormat::Text;
    QString connection; // "" = the selected one
};

// What the command prints and its exit code.
struct StatusAnswer {
    QByteArray out, err;
    int exitCode = 0;
};

// The command in the program's arguments (argv[0] left out): none when they ask
// for something else; an answer (exit code 2) when they are wrong.
std::optional<StatusCommand> parseStatusCommand(const QStringList& args, StatusAnswer* wrong);

// The figures from the files of `folder`: `connection`, else the first record.
// An unknown connection answers with exit code 2, a damaged file with 1.
StatusAnswer fileFigures(const QString& folder, const QString& connection, StatusFigures* figures);

// The running program's figures over the session bus, when it uses `folder`
// and shows `connection` ("" = whichever it shows); none when it cannot be
// asked.
std::optional<StatusFigures> liveFigures(const QString& folder, const QString& connection, int argc,
                                         char** argv);

// The whole command.
StatusAnswer runStatusCommand(const StatusCommand& command);

} // namespace chronelle

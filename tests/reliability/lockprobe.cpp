// Tries the data folder as the program does at start, as whichever account runs
// it, and prints what it found: "refused", "held", "other copy" or "failed",
// then the message for the user.

#include "core/paths.h"
#include "core/singlecopy.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString folder = QFile::decodeName(argv[1]);
    QString message = chronelle::dataFolderRefusal(folder);
    QByteArray state = "refused";
    if (message.isEmpty()) {
        const chronelle::DataFolderLock lock(folder);
        switch (lock.state()) {
        case chronelle::DataFolderLock::State::Held:
            state = "held";
            break;
        case chronelle::DataFolderLock::State::OtherCopy:
            state = "other copy";
            break;
        case chronelle::DataFolderLock::State::Failed:
            state = "failed";
            break;
        }
        message = lock.message();
    }
    std::printf("%s\n%s\n", state.constData(), message.toUtf8().constData());
    return 0;
}

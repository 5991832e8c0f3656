// Chronelle's command: `--status`, `--version` and `--help` are answered here
// with Qt Core alone, so that a panel may run `chronelle --status` every few
// seconds; anything else starts the counter, the program installed beside this
// one, in this same process.

#include "core/language.h"
#include "core/systemservices.h"
#include "front/statuscommand.h"

#include <QCoreApplication>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace
{

struct CommandText {
    Q_DECLARE_TR_FUNCTIONS(Command)
};

void printUsage()
{
    const QString usage = CommandText::tr(
        "Usage: chronelle [--help] [--version]\n"
        "       chronelle --status[=text|json|i3blocks] [--connection NOM]\n\n"
        "Compte le temps de connexion Internet par ligne commutée face à un forfait\n"
        "mensuel. Fichiers: $CHRONELLE_HOME, sinon $XDG_DATA_HOME/chronelle/.\n"
        "Service de connexion: CHRONELLE_DIALUP=networkmanager|pppd|demo.\n\n"
        "--status affiche le temps utilisé et le temps restant de la connexion\n"
        "sélectionnée (ou de NOM) puis se termine: text (une ligne), json (module\n"
        "Waybar), i3blocks. Codes de sortie: 0, 1 (fichier endommagé), 2 (format ou\n"
        "connexion inconnus), 33 (i3blocks, forfait dépassé).\n");
    std::fputs(usage.toLocal8Bit().constData(), stdout);
}

// The counter program: CHRONELLE_GUI_PATH from here, the same layout in the
// build tree and once installed.
QByteArray counterProgram()
{
    char self[PATH_MAX];
    const ssize_t size = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (size <= 0)
        return QByteArray();
    QByteArray path(self, int(size));
    path.truncate(path.lastIndexOf('/') + 1);
    return path + CHRONELLE_GUI_PATH;
}

} // namespace

int main(int argc, char* argv[])
{
    // Texts in another language than French need the application object and
    // the translation; the counter program sets up its own.
    std::optional<QCoreApplication> app;
    const auto speakTheUsersLanguage = [&app, &argc, argv] {
        const chronelle::Language language = chronelle::startLanguage(chronelle::QtSettingsStore());
        if (language == chronelle::Language::French)
            return;
        app.emplace(argc, argv);
        chronelle::installProgramTranslation(language);
    };
    QStringList args;
    bool status = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Chronelle %s\n", CHRONELLE_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            speakTheUsersLanguage();
            printUsage();
            return 0;
        }
        status = status || std::strncmp(argv[i], "--status", 8) == 0;
        args << QString::fromLocal8Bit(argv[i]);
    }
    if (status)
        speakTheUsersLanguage();
    chronelle::StatusAnswer answer;
    if (const auto command = chronelle::parseStatusCommand(args, &answer)) {
        if (answer.exitCode == 0)
            answer = chronelle::runStatusCommand(*command);
        std::fwrite(answer.out.constData(), 1, size_t(answer.out.size()), stdout);
        std::fwrite(answer.err.constData(), 1, size_t(answer.err.size()), stderr);
        return answer.exitCode;
    }
    const QByteArray program = counterProgram();
    ::execv(program.constData(), argv);
    std::fprintf(stderr, "chronelle: %s: %s\n", program.constData(), std::strerror(errno));
    return 127;
}

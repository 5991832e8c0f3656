/*
 * Runs `chronelle --status`: parseStatusCommand turns the arguments into a StatusCommand, and
 * runStatusCommand gets the figures, then formats them with the exit code. It asks the running
 * program through a module loaded at run time only when the data folder's lock is held. When it
 * can't, it reads config.ini once, checks it, and builds the figures from that same content.
 * Settings come through a store whose writes always fail. Exit code 2 means wrong use or an
 * unknown connection; 1 means a damaged file or no record; otherwise statusExitCode decides.
 */
#include "front/statuscommand.h"

#include "core/atomicfile.h"
#include "core/connectionrecord.h"
#include "core/paths.h"
#include "core/privateprofile.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/settingsfile.h"
#include "core/singlecopy.h"
#include "core/systemservices.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include <climits>
#include <dlfcn.h>
#include <unistd.h>

namespace chronelle
{

namespace
{

// The module that asks the running program over the session bus, found from
// this program's folder as installed (the build tree has the same layout).
QByteArray statusBusModule()
{
    char self[PATH_MAX];
    // readlink writes no terminating zero, so the length it returns is used as the size of the
    // path; one byte is kept spare.
    const ssize_t size = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (size <= 0)
        return QByteArray();
    QByteArray path(self, int(size));
    // Cutting after the last slash keeps the folder with its slash, e.g. "/usr/bin/chronelle"
    // becomes "/usr/bin/", and the module's relative path is added to that.
    path.truncate(path.lastIndexOf('/') + 1);
    return path + CHRONELLE_STATUSBUS_PATH;
}

// "12", "-3", "3690.5", spaces around: a stored time.
bool isNumberText(const QString& value)
{
    const QString text = value.trimmed();
    const auto digit = [&text](int at) {
        return text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9');
    };
    // Traces: "-3" skips the sign and reads one digit, ending at size 2, so it is true; "-" and
    // "." read no digit, so they are false; "5." is accepted because the fraction digits may be
    // absent.
    int i = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    const int digitsFrom = i;
    // The bounds check comes before digit(i), so an empty trimmed text never indexes past its end.
    while (i < text.size() && digit(i))
        ++i;
    if (i == digitsFrom)
        return false;
    if (i < text.size() && text[i] == QLatin1Char('.'))
        ++i;
    while (i < text.size() && digit(i))
        ++i;
    return i == text.size();
}

// The settings file read once, for the warning: the command only reads.
class SettingsReadOnce : public SettingsStore
{
  public:
    // The file is read once at construction; later lookups search that snapshot and never reopen
    // the file.
    SettingsReadOnce() : m_path(QtSettingsStore().fileName())
    {
        if (!readWholeFile(m_path, &m_content))
            m_content.clear(); // unreadable: the defaults
    }
    QString read(const QString& key) const override
    {
        return readGroup(QStringLiteral("parametres"), key);
    }
    QString readGroup(const QString& group, const QString& key) const override
    {
        return settingsfile::readValue(m_content, group, key);
    }
    QString fileName() const override { return m_path; }

  protected:
    // Any write is refused, so loadSettings can never change the user's file through this store.
    bool storeValue(const QString&, const QString&) override { return false; }

  private:
    QString m_path;
    QByteArray m_content;
};

// The command's texts, in the language its main() installed.
struct CommandText {
    Q_DECLARE_TR_FUNCTIONS(Command)
};

StatusAnswer wrongUse(const QString& message)
{
    // Nothing goes to stdout; the message goes to stderr with a newline, and the exit code is 2.
    return {{}, (message + QLatin1Char('\n')).toUtf8(), 2};
}

} // namespace

std::optional<StatusCommand> parseStatusCommand(const QStringList& args, StatusAnswer* wrong)
{
    StatusCommand command;
    bool status = false;
    bool connectionGiven = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--status") || arg.startsWith(QLatin1String("--status="))) {
            status = true;
            // "--status" is 8 characters long, so a longer argument is "--status=NAME", and mid(9)
            // takes NAME.
            if (arg.size() > 8) {
                const QString name = arg.mid(9);
                const auto format = parseStatusFormat(name);
                if (!format) {
                    *wrong = wrongUse(
                        CommandText::tr("Format inconnu: « %1 ». Formats: text, json, i3blocks.")
                            .arg(name));
                    // The command is returned together with the error, so main takes the status
                    // branch and prints the error instead of starting the counter.
                    return command;
                }
                command.format = *format;
            }
        } else if (arg == QLatin1String("--connection")) {
            if (i + 1 >= args.size()) {
                *wrong = wrongUse(CommandText::tr("--connection demande le nom d'une connexion."));
                return command;
            }
            // The pre-increment consumes the name, so it is not read again as an option.
            command.connection = args[++i];
            connectionGiven = true;
        } else if (arg.startsWith(QLatin1String("--connection="))) {
            command.connection = arg.mid(13);
            connectionGiven = true;
        }
    }
    // Without --status the arguments belong to the counter program, and main then replaces itself
    // with it.
    if (!status)
        return std::nullopt;
    // "--connection=" with nothing after it is reported as wrong use, but the command is still
    // returned.
    if (connectionGiven && command.connection.isEmpty())
        *wrong = wrongUse(CommandText::tr("--connection demande le nom d'une connexion."));
    return command;
}

StatusAnswer fileFigures(const QString& folder, const QString& connection, StatusFigures* figures)
{
    const QString path = folder + QStringLiteral("config.ini");
    QByteArray content;
    bool exists = false;
    const auto damaged = [&path](const QString& why) {
        return StatusAnswer{
            {},
            (CommandText::tr("Le fichier %1 est endommagé: %2").arg(path, why) + QLatin1Char('\n'))
                .toUtf8(),
            1};
    };
    if (!readWholeFile(path, &content, &exists))
        return damaged(CommandText::tr("il ne peut pas être lu."));
    // With no file, asking for no connection gives exit 1 (nothing recorded), while asking for a
    // named one gives 2 (unknown connection).
    if (!exists)
        return {{},
                (CommandText::tr("Aucune connexion n'est enregistrée: %1 n'existe pas.").arg(path) +
                 QLatin1Char('\n'))
                    .toUtf8(),
                connection.isEmpty() ? 1 : 2};
    // A NUL byte is reported as damage before any section is parsed.
    if (content.contains('\0'))
        return damaged(CommandText::tr("il contient des données binaires."));
    const QStringList sections = profile::sectionNames(content);
    QString name = connection;
    if (name.isEmpty()) {
        if (sections.isEmpty())
            return {{},
                    (CommandText::tr("Aucune connexion n'est enregistrée dans %1.").arg(path) +
                     QLatin1Char('\n'))
                        .toUtf8(),
                    1};
        name = sections.constFirst();
    } else {
        bool known = false;
        // The match ignores case and surrounding spaces, so "maison " finds [Maison]; the name is
        // then used as the user typed it.
        for (const QString& section : sections)
            known = known || section.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0;
        if (!known)
            return wrongUse(CommandText::tr("Connexion inconnue: « %1 ».").arg(name));
    }
    // A time that is not a number is damage, not a zero.
    for (const QString& key : {kTempsTotal, kTempsConnecte}) {
        const QString value = profile::readValue(content, name, key);
        // An empty value is allowed through; only text that is present and not a number stops the
        // command.
        if (!value.trimmed().isEmpty() && !isNumberText(value))
            return damaged(
                CommandText::tr("la valeur « %1 » de [%2] n'est pas un nombre.").arg(key, name));
    }
    // The content checked above, not the file read again: one version of it.
    const ConnectionRecord record = RecordStore::fromContent(content, name);
    const qint64 warning = loadSettings(SettingsReadOnce()).warningSeconds;
    *figures = figuresOf(record, record.used, warning, QDate::currentDate());
    return {};
}

std::optional<StatusFigures> liveFigures(const QString& folder, const QString& connection)
{
    // The session bus's library is loaded only here: the command is run every
    // few seconds by panels, mostly while the program does not run.
    void* module = ::dlopen(statusBusModule().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return std::nullopt;
    using Ask = bool (*)(const QString&, const QString&, StatusFigures*);
    // The bus module exports this name with C linkage, so the lookup uses the plain, unmangled
    // name.
    const auto ask = reinterpret_cast<Ask>(::dlsym(module, "chronelle_live_figures"));
    StatusFigures figures;
    if (!ask || !ask(folder, connection, &figures))
        return std::nullopt;
    return figures;
}

StatusAnswer runStatusCommand(const StatusCommand& command)
{
    const QString folder = dataFolderPath();
    std::optional<StatusFigures> figures;
    // The bus is asked only when the program holds its data folder's lock.
    if (dataFolderLockHeld(folder + kLockFile))
        figures = liveFigures(folder, command.connection);
    // A module that can't load, or a program that says no, leads to the same file reading as a
    // program that isn't running.
    if (!figures) {
        StatusFigures fromFiles;
        StatusAnswer answer = fileFigures(folder, command.connection, &fromFiles);
        if (answer.exitCode != 0)
            return answer;
        figures = fromFiles;
    }
    // A successful answer writes nothing to stderr; statusExitCode gives the exit code, which for
    // example lets i3blocks show an exceeded allowance.
    return {statusOutput(*figures, command.format), {}, statusExitCode(*figures, command.format)};
}

} // namespace chronelle

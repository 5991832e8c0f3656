#include "dialup/demodialup.h"

#include "core/atomicfile.h"
#include "core/privateprofile.h"
#include "core/records.h"
#include "core/services.h"
#include "dialup/ansibuffer.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace chronelle
{

QByteArray demoPhonebookSample()
{
    const QStringList text = {
        QStringLiteral(";Chronelle - annuaire de démonstration"),
        QStringLiteral(";Une section par connexion, dans l'ordre de la liste."),
        QStringLiteral(";  utilisateur, mot de passe : les identifiants enregistrés"),
        QStringLiteral(";  resultat : connecte ou echec (connecte par défaut)"),
        QStringLiteral(";  delai : durée de la numérotation en millisecondes (1500 par défaut)"),
        QStringLiteral(
            ";  duree : secondes après lesquelles la ligne se coupe (vide ou 0 : jamais)"),
        QString(),
        QStringLiteral("[Démo Fournisseur]"),
        QStringLiteral("utilisateur=demo"),
        QStringLiteral("mot de passe=demo"),
        QStringLiteral("resultat=connecte"),
        QStringLiteral("delai=1500"),
        QStringLiteral("duree="),
        QString(),
        QStringLiteral("[Démo Échec de connexion]"),
        QStringLiteral("utilisateur=demo"),
        QStringLiteral("mot de passe=incorrect"),
        QStringLiteral("resultat=echec"),
        QStringLiteral("delai=2000"),
        QStringLiteral("duree="),
        QString(),
        QStringLiteral("[Démo Sans mot de passe]"),
        QStringLiteral("utilisateur=demo"),
        QStringLiteral("mot de passe="),
        QStringLiteral("resultat=connecte"),
        QStringLiteral("delai=1500"),
        QStringLiteral("duree="),
        QString(),
        QStringLiteral("[Démo Coupure après 20 s]"),
        QStringLiteral("utilisateur=demo"),
        QStringLiteral("mot de passe=demo"),
        QStringLiteral("resultat=connecte"),
        QStringLiteral("delai=1500"),
        QStringLiteral("duree=20"),
    };
    return (text.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

DemoDialup::DemoDialup(QString phonebookPath, const Clock* clock, Waiter waiter)
    : m_path(std::move(phonebookPath)), m_clock(clock), m_waiter(std::move(waiter))
{
    m_monotonic.start();
}

QList<DemoDialup::Entry> DemoDialup::readEntries(QByteArray* content)
{
    bool exists = false;
    if (!readWholeFile(m_path, content, &exists))
        return {};
    if (!exists) {
        *content = demoPhonebookSample();
        writeFileAtomically(m_path, *content); // a read-only folder still lists the samples
    }
    QList<Entry> list;
    QSet<QString> seen;
    for (const QString& section : profile::sectionNames(*content)) {
        const QString name = fitAnsiField(section);
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        list.append({section, name});
        if (list.size() == kMaxEntries)
            break;
    }
    return list;
}

const DemoDialup::Entry* DemoDialup::find(const QList<Entry>& list, const QString& name) const
{
    const QString wanted = fitAnsiField(name);
    for (const Entry& entry : list) {
        if (entry.name == wanted)
            return &entry;
    }
    return nullptr;
}

QStringList DemoDialup::entries()
{
    QByteArray content;
    QStringList names;
    for (const Entry& entry : readEntries(&content))
        names.append(entry.name);
    return names;
}

bool DemoDialup::entryDialParams(const QString& entry, QString* user, QString* password)
{
    QByteArray content;
    const QList<Entry> list = readEntries(&content);
    const Entry* found = find(list, entry);
    if (!found)
        return false;
    if (user)
        *user = fitAnsiField(profile::readValue(content, found->section, kUser));
    if (password)
        *password = fitAnsiField(profile::readValue(content, found->section, kPassword));
    return true;
}

namespace
{

int delayOf(const QString& text)
{
    if (text.trimmed().isEmpty())
        return DemoDialup::kDefaultDelayMs;
    return int(std::clamp<qint64>(leadingWhole(text), 0, DemoDialup::kMaxDelayMs));
}

bool failsToDial(const QString& result)
{
    const QString value = result.trimmed().toCaseFolded();
    return value == QLatin1String("echec") || value == QStringLiteral("échec");
}

} // namespace

bool DemoDialup::dialNow(const QString& entry, const QString& user, const QString& password)
{
    Q_UNUSED(user)
    Q_UNUSED(password)
    if (m_dialling)
        return false;
    m_dialling = true;
    const auto done = qScopeGuard([this] { m_dialling = false; });

    QByteArray content;
    const QList<Entry> list = readEntries(&content);
    const Entry* found = find(list, entry);
    if (!found)
        return false;
    const QString name = found->name;
    const int delay = delayOf(profile::readValue(content, found->section, kDelay));
    const bool fails = failsToDial(profile::readValue(content, found->section, kResult));
    const qint64 seconds = leadingWhole(profile::readValue(content, found->section, kDuration));

    if (m_waiter)
        m_waiter(delay);
    else
        waitPainting(delay);
    if (fails)
        return false;
    m_lines.insert(name, seconds > 0 ? nowMs() + seconds * 1000 : -1);
    return true;
}

void DemoDialup::waitPainting(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

qint64 DemoDialup::nowMs() const
{
    return m_clock ? m_clock->monotonicMs() : m_monotonic.elapsed();
}

void DemoDialup::dropEndedLines()
{
    const qint64 now = nowMs();
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        if (it.value() >= 0 && now >= it.value())
            it = m_lines.erase(it);
        else
            ++it;
    }
}

void DemoDialup::hangUpNow()
{
    m_lines.clear();
}

bool DemoDialup::isConfigured()
{
    QByteArray content;
    return !readEntries(&content).isEmpty();
}

bool DemoDialup::isConnected()
{
    dropEndedLines();
    return !m_lines.isEmpty();
}

bool DemoDialup::hasEditor(const ShellService&) const
{
    return true;
}

bool DemoDialup::openEditor(ShellService& shell)
{
    QByteArray content;
    readEntries(&content); // the file exists before the editor opens it
    return QFileInfo(m_path).isFile() && shell.open(m_path) == ShellResult::Ok;
}

void DemoDialup::startDial(const QString& entry, const QString& user, const QString& password)
{
    const bool connected = dialNow(entry, user, password);
    emit dialFinished(entry, connected);
}

void DemoDialup::startHangUp()
{
    hangUpNow();
    emit hangUpFinished(!isConnected());
}

} // namespace chronelle

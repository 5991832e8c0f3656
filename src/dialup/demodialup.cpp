/*
 * Simulates dial-up lines from a sectioned phonebook file whose sections give each entry's dial
 * delay, outcome, line duration, outside state and byte rates. m_lines maps each line up to a
 * monotonic drop deadline (-1 for never) and m_order keeps the order lines came up; m_dropTimer
 * wakes at the nearest deadline. m_counting holds the running byte counts of lines up and m_ended
 * the final counts of lines gone, both read by requestCounters. A file watcher, coalesced by a
 * zero-interval timer, re-reads the phonebook and reports entries and outside lines that appeared
 * or went.
 */
#include "dialup/demodialup.h"

#include "core/atomicfile.h"
#include "core/privateprofile.h"
#include "core/records.h"
#include "core/services.h"
#include "dialup/ansibuffer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace chronelle
{

// The content written when the phonebook file is missing; lines are joined with CRLF and a final
// CRLF ends the last one.
QByteArray demoPhonebookSample()
{
    const QStringList text = {
        // untranslated-begin: the demo phonebook is a sample file, written in French
        QStringLiteral(";Chronelle - annuaire de démonstration"),
        QStringLiteral(";Une section par connexion, dans l'ordre de la liste."),
        QStringLiteral(";  utilisateur, mot de passe : les identifiants enregistrés"),
        QStringLiteral(";  resultat : connecte ou echec (connecte par défaut)"),
        QStringLiteral(";  delai : durée de la numérotation en millisecondes (1500 par défaut)"),
        QStringLiteral(
            ";  duree : secondes après lesquelles la ligne se coupe (vide ou 0 : jamais)"),
        QStringLiteral(";  externe : 1 = ligne ouverte par un autre programme, 0 = fermée"),
        QStringLiteral(";  debit recu, debit envoye : octets simulés par seconde de connexion"),
        QStringLiteral(";    (5000 et 500 par défaut)"),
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
        // untranslated-end
    };
    return (text.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

DemoDialup::DemoDialup(QString phonebookPath, const Clock* clock, Waiter waiter)
    : m_path(std::move(phonebookPath)), m_clock(clock), m_waiter(std::move(waiter))
{
    // This elapsed timer is the monotonic clock used when no Clock is given.
    m_monotonic.start();
    m_dropTimer.setSingleShot(true);
    // PreciseTimer keeps a drop close to its millisecond deadline.
    m_dropTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_dropTimer, &QTimer::timeout, this, [this] {
        dropEndedLines();
        armDropTimer();
    });
    // Watcher signals arriving together each restart this zero-interval single-shot timer, so
    // phonebookChanged runs once for the whole batch.
    m_changeTimer.setSingleShot(true);
    m_changeTimer.setInterval(0);
    connect(&m_changeTimer, &QTimer::timeout, this, &DemoDialup::phonebookChanged);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_changeTimer,
            qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_changeTimer,
            qOverload<>(&QTimer::start));
    // Lines already up outside when the program starts.
    QByteArray content;
    bool exists = false;
    // Only an existing file is scanned; lines already open outside get deadline -1, so they never
    // drop by themselves, and start counting bytes now.
    if (readWholeFile(m_path, &content, &exists) && exists) {
        m_external = externalLines(content);
        for (const QString& name : std::as_const(m_external)) {
            m_lines.insert(name, -1);
            m_order.append(name);
            lineCameUp(name, content);
        }
    }
    watch();
}

QList<DemoDialup::Entry> DemoDialup::readEntries(QByteArray* content)
{
    bool exists = false;
    if (!readWholeFile(m_path, content, &exists))
        return {};
    // The sample is returned and listed even when writing it fails.
    if (!exists) {
        *content = demoPhonebookSample();
        writeFileAtomically(m_path, *content); // a read-only folder still lists the samples
    }
    QList<Entry> list;
    QSet<QString> seen;
    for (const QString& section : profile::sectionNames(*content)) {
        // Names are cut to the field size a dial-up record would store; an empty result is
        // skipped, and of two sections that end up with the same name only the first is kept.
        const QString name = fitAnsiField(section);
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        list.append({section, name});
        // At most kMaxEntries sections are listed; later ones are ignored.
        if (list.size() == kMaxEntries)
            break;
    }
    return list;
}

const DemoDialup::Entry* DemoDialup::find(const QList<Entry>& list, const QString& name) const
{
    // The requested name is cut the same way, so a name longer than the field still matches its
    // stored entry.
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
    // Either output pointer may be null; only the values asked for are read.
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
    // A non-empty delay is parsed by leadingWhole and clamped to 0..kMaxDelayMs, so a delay above
    // the maximum waits only the maximum.
    return int(std::clamp<qint64>(leadingWhole(text), 0, DemoDialup::kMaxDelayMs));
}

bool failsToDial(const QString& result)
{
    // Trimmed and case-folded, so " ECHEC " also fails; any other value, empty included, dials
    // successfully.
    const QString value = result.trimmed().toCaseFolded();
    // untranslated: a value of the demo phonebook
    return value == QLatin1String("echec") || value == QStringLiteral("échec");
}

} // namespace

void DemoDialup::startDial(const QString& entry, const QString& user, const QString& password)
{
    Q_UNUSED(user)
    Q_UNUSED(password)
    QByteArray content;
    // While a dial runs the phonebook is not read: the empty list makes find fail, and the second
    // dial is refused through failDial.
    const QList<Entry> list = m_dialling ? QList<Entry>() : readEntries(&content);
    const Entry* found = find(list, entry);
    if (!found) {
        failDial(entry, m_dialling
                            ? QCoreApplication::translate("chronelle::Dialup",
                                                          "une numérotation est déjà en cours")
                            : QCoreApplication::translate("chronelle::Dialup",
                                                          "l'entrée n'est pas dans le carnet de "
                                                          "démonstration"));
        return;
    }
    const QString name = found->name;
    const int delay = delayOf(profile::readValue(content, found->section, kDelay));
    const bool fails = failsToDial(profile::readValue(content, found->section, kResult));
    const qint64 seconds = leadingWhole(profile::readValue(content, found->section, kDuration));

    m_dialling = true;
    m_dialEntry = entry;
    // Each dial gets a number, so that the timer of an interrupted dial can tell that it is stale.
    const int dial = ++m_dialCount;
    // With a waiter the delay is spent before returning and the result is reported within
    // startDial; without one a single-shot timer reports it later.
    if (m_waiter) {
        m_waiter(delay);
        dialTimeUp(dial, entry, name, fails, seconds);
    } else {
        QTimer::singleShot(delay, this,
                           [=, this] { dialTimeUp(dial, entry, name, fails, seconds); });
    }
}

void DemoDialup::dialTimeUp(int dial, const QString& entry, const QString& name, bool fails,
                            qint64 seconds)
{
    if (!m_dialling || dial != m_dialCount)
        return; // hung up meanwhile
    m_dialling = false;
    if (!fails) {
        // A line that is already up only gets a new deadline and moves to the end of m_order; its
        // counters keep running and no lineUp is sent.
        const bool wasUp = m_lines.contains(name) && isUp(m_lines.value(name));
        // Past a hundred years a line never drops in practice; no overflow.
        const qint64 dropsAt =
            seconds > 0 ? nowMs() + std::min<qint64>(seconds, 3'153'600'000LL) * 1000 : -1;
        m_lines.insert(name, dropsAt);
        m_order.removeAll(name);
        m_order.append(name);
        armDropTimer();
        if (!wasUp) {
            QByteArray content;
            readWholeFile(m_path, &content);
            lineCameUp(name, content);
            emit lineUp(name);
        }
    }
    // m_dialling is already false when failDial reports the failure.
    if (fails)
        failDial(entry,
                 QCoreApplication::translate("chronelle::Dialup",
                                             "le carnet de démonstration dit « resultat=echec » "
                                             "pour cette entrée"));
    else
        emit dialFinished(entry, true);
}

qint64 DemoDialup::nowMs() const
{
    return m_clock ? m_clock->monotonicMs() : m_monotonic.elapsed();
}

bool DemoDialup::isUp(qint64 dropsAtMs) const
{
    // A negative deadline never passes; otherwise the line is up strictly before its deadline.
    return dropsAtMs < 0 || nowMs() < dropsAtMs;
}

void DemoDialup::dropEndedLines()
{
    QStringList ended;
    // Each line's counts are closed at its own deadline rather than at the moment the timer fired,
    // and lineDown is sent only after the iteration over m_lines has finished.
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        if (!isUp(it.value())) {
            ended.append(it.key());
            lineEnded(it.key(), it.value());
            m_order.removeAll(it.key());
            it = m_lines.erase(it);
        } else {
            ++it;
        }
    }
    for (const QString& name : std::as_const(ended))
        emit lineDown(name);
}

void DemoDialup::armDropTimer()
{
    qint64 next = -1;
    // Only non-negative deadlines are considered; when none are left the timer stops.
    for (const qint64 dropsAt : std::as_const(m_lines)) {
        if (dropsAt >= 0 && (next < 0 || dropsAt < next))
            next = dropsAt;
    }
    if (next < 0) {
        m_dropTimer.stop();
        return;
    }
    // Far deadlines are reached in steps of a day (a timer counts in int milliseconds).
    m_dropTimer.start(int(std::clamp<qint64>(next - nowMs(), 0, 86'400'000)));
}

void DemoDialup::startHangUp()
{
    if (m_dialling) {
        // A dial under way ends unanswered.
        m_dialling = false;
        // Bumping the count makes the pending dialTimeUp of that dial return without effect.
        ++m_dialCount;
        failDial(m_dialEntry, QCoreApplication::translate("chronelle::Dialup",
                                                          "la numérotation a été interrompue"));
    }
    // Every line in m_order is closed, and hangUpFinished reports success whatever was up.
    closeLines(m_order);
    emit hangUpFinished(true);
}

void DemoDialup::startHangUpLine(const QString& entry)
{
    // An entry that is not up closes nothing, yet hangUpFinished(true) is still sent.
    closeLines(m_order.contains(entry) ? QStringList{entry} : QStringList());
    emit hangUpFinished(true);
}

void DemoDialup::closeLines(QStringList down)
{
    if (down.isEmpty())
        return;
    // Lines closed together all end their counts at the same instant.
    const qint64 now = nowMs();
    QSet<QString> external;
    for (const QString& name : down) {
        lineEnded(name, now);
        m_lines.remove(name);
        m_order.removeAll(name);
        if (m_external.contains(name))
            external.insert(name);
    }
    armDropTimer();
    QByteArray content;
    bool exists = false;
    // Lines open outside are marked closed in the file by setting their external key to 0; they
    // leave m_external only when the rewritten file was saved.
    if (!external.isEmpty() && readWholeFile(m_path, &content, &exists) && exists) {
        QByteArray changed = content;
        for (const QString& section : profile::sectionNames(content)) {
            if (external.contains(fitAnsiField(section)))
                changed = profile::withValue(changed, section, kExternal, QStringLiteral("0"));
        }
        if (changed != content && writeFileAtomically(m_path, changed))
            m_external.subtract(external);
    }
    for (const QString& name : down)
        emit lineDown(name);
}

bool DemoDialup::isConfigured()
{
    QByteArray content;
    return !readEntries(&content).isEmpty();
}

bool DemoDialup::isConnected()
{
    for (const qint64 dropsAt : std::as_const(m_lines)) {
        if (isUp(dropsAt))
            return true;
    }
    return false;
}

QString DemoDialup::connectedEntry()
{
    for (auto it = m_order.crbegin(); it != m_order.crend(); ++it) {
        // m_order ends with the line that came up last, so the newest line still up is returned.
        if (isUp(m_lines.value(*it, 0)))
            return *it;
    }
    return QString();
}

QSet<QString> DemoDialup::externalLines(const QByteArray& content) const
{
    QSet<QString> up;
    for (const QString& section : profile::sectionNames(content)) {
        const QString value = profile::readValue(content, section, kExternal).trimmed();
        const QString name = fitAnsiField(section);
        // Only a value whose leading whole number is exactly 1 marks a line as open outside; names
        // are cut like entry names.
        if (!name.isEmpty() && leadingWhole(value) == 1)
            up.insert(name);
    }
    return up;
}

void DemoDialup::watch()
{
    // The file when it exists (again after each replace, which makes a new
    // file), its folder while it does not, to see it come.
    const QFileInfo file(m_path);
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (file.exists()) {
        m_watcher.addPath(m_path);
        if (!m_watcher.directories().isEmpty())
            m_watcher.removePaths(m_watcher.directories());
    } else if (m_watcher.directories().isEmpty() && file.dir().exists()) {
        m_watcher.addPath(file.absolutePath());
    }
}

void DemoDialup::phonebookChanged()
{
    // The watch is renewed first, so a file that was replaced or created is followed from now on.
    watch();
    QByteArray content;
    bool exists = false;
    if (!readWholeFile(m_path, &content, &exists))
        return; // unreadable for now: nothing is known to have changed
    // Entries added, removed or renamed in the file (the list of a file that
    // went stays as it was: the sample comes back at the next listing).
    if (const QStringList listed = exists ? entries() : m_entries; listed != m_entries) {
        m_entries = listed;
        emit entriesChanged();
    }
    // With no file, every line that was open outside counts as gone.
    const QSet<QString> now = exists ? externalLines(content) : QSet<QString>();
    if (now == m_external)
        return;
    const QSet<QString> before = m_external;
    m_external = now;
    for (const QString& name : before) {
        // Only lines still in m_lines are ended; one already closed by closeLines is skipped.
        if (!now.contains(name) && m_lines.contains(name)) {
            lineEnded(name, nowMs());
            m_lines.remove(name);
            m_order.removeAll(name);
            armDropTimer();
            emit lineDown(name);
        }
    }
    for (const QString& name : now) {
        // A line open outside that is already up from a dial is left as it is and keeps its
        // deadline.
        if (!before.contains(name) && !m_lines.contains(name)) {
            m_lines.insert(name, -1);
            m_order.append(name);
            lineCameUp(name, content);
            emit lineUp(name);
        }
    }
}

namespace
{

// A rate of the phonebook: bytes per second, the default when empty.
qint64 rateOf(const QString& text, qint64 fallback)
{
    if (text.trimmed().isEmpty())
        return fallback;
    // Values above 1'000'000'000 bytes per second are cut to that figure.
    return std::clamp<qint64>(leadingWhole(text), 0, 1'000'000'000);
}

} // namespace

qint64 DemoDialup::Counting::received(qint64 atMs) const
{
    // Bytes grow linearly from the moment the line came up: 5000 bytes per second over 2500 ms
    // gives 12500; a time before upSinceMs counts as zero.
    return rateReceived * std::max<qint64>(0, atMs - upSinceMs) / 1000;
}

qint64 DemoDialup::Counting::sent(qint64 atMs) const
{
    return rateSent * std::max<qint64>(0, atMs - upSinceMs) / 1000;
}

void DemoDialup::lineCameUp(const QString& name, const QByteArray& content)
{
    Counting counting;
    counting.upSinceMs = nowMs();
    // The rates come from the first section whose cut name matches; without one they stay as a new
    // Counting holds them.
    for (const QString& section : profile::sectionNames(content)) {
        if (fitAnsiField(section) != name)
            continue;
        counting.rateReceived =
            rateOf(profile::readValue(content, section, kRateReceived), kDefaultRateReceived);
        counting.rateSent =
            rateOf(profile::readValue(content, section, kRateSent), kDefaultRateSent);
        break;
    }
    m_counting.insert(name, counting);
    // A line that comes up again drops the final counts of its previous session.
    m_ended.remove(name);
}

void DemoDialup::lineEnded(const QString& name, qint64 atMs)
{
    const auto it = m_counting.constFind(name);
    // A line with no running count has nothing to record.
    if (it == m_counting.constEnd())
        return;
    // A line that never drops by itself ends now.
    const qint64 end = atMs < 0 ? nowMs() : atMs;
    // The final counts are kept until the line comes up again, so requestCounters can still answer
    // after the drop.
    m_ended.insert(name, {it->received(end), it->sent(end)});
    m_counting.erase(it);
}

void DemoDialup::requestCounters(const QString& entry)
{
    // The lookup uses the cut name, but the signal carries the caller's own spelling of the entry.
    const QString name = fitAnsiField(entry);
    const auto up = m_counting.constFind(name);
    // A line up counts to now; a line past its deadline that the timer has not dropped yet counts
    // to its deadline; a dropped line gives its saved final counts.
    if (up != m_counting.constEnd() && m_lines.contains(name) && isUp(m_lines.value(name))) {
        const qint64 now = nowMs();
        emit countersRead(entry, up->received(now), up->sent(now));
        return;
    }
    if (up != m_counting.constEnd() && m_lines.contains(name)) {
        // Its time is up, the drop timer has not said so yet.
        const qint64 end = m_lines.value(name);
        emit countersRead(entry, up->received(end), up->sent(end));
        return;
    }
    const auto ended = m_ended.constFind(name);
    if (ended != m_ended.constEnd()) {
        emit countersRead(entry, ended->first, ended->second);
        return;
    }
    // -1 for both counts means nothing is known for that entry.
    emit countersRead(entry, -1, -1);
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

} // namespace chronelle

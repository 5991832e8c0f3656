/*
 * Publishes the counter's figures as D-Bus properties and turns the session's signals into
 * PropertiesChanged messages. The constructor connects every session signal that can move a figure
 * to tellChanges. tellChanges reads each declared property through the meta-object, compares it
 * with m_told, and sends only the differences once publish has succeeded. Connect and Disconnect
 * first check a Refusal, answering the caller with an error when one applies, and otherwise queue
 * the controller's command on the event loop, where it is checked again. ShowCounter brings the
 * window forward in the same deferred way.
 */
#include "counter/statusservice.h"

#include "core/connectionrecord.h"
#include "core/plan.h"
#include "core/settings.h"
#include "session/connectionsession.h"
#include "session/countercontroller.h"
#include "statusadaptor.h"

#include <QApplication>
#include <QDBusMessage>
#include <QDateTime>
#include <QMetaProperty>
#include <QTimer>
#include <QWidget>

namespace chronelle
{

namespace
{

// Maps each line state to the lowercase word exported as the State property; Idle breaks out of
// the switch, so a value matching no case also reads as "idle".
QString stateName(ConnectionSession::LineState state)
{
    switch (state) {
    case ConnectionSession::LineState::Dialling:
        return QStringLiteral("dialling");
    case ConnectionSession::LineState::Connected:
        return QStringLiteral("connected");
    case ConnectionSession::LineState::HangingUp:
        return QStringLiteral("hanging-up");
    case ConnectionSession::LineState::Idle:
        break;
    }
    return QStringLiteral("idle");
}

// Builds a D-Bus error name under the interface: errorName("Busy") gives the interface name
// followed by ".Error.Busy".
QString errorName(const char* name)
{
    return kStatusInterface + QStringLiteral(".Error.") + QLatin1String(name);
}

} // namespace

StatusService::StatusService(const Services& services, CounterController* controller,
                             QWidget* counter, QString dataFolder, QObject* parent)
    : QObject(parent), m_services(services), m_session(controller->session()),
      m_controller(controller), m_counter(counter), m_dataFolder(std::move(dataFolder))
{
    // The adaptor is parented to this object, which is how its properties and slots reach the bus
    // when publish registers with ExportAdaptors.
    new StatusAdaptor(this);
    // The warning threshold is cached here and reloaded only on recordChanged, so warningSeconds
    // never reads the settings itself.
    m_warning = loadSettings(*m_services.settings).warningSeconds;

    // A successful dial and a line taken over both start ConnectedSince at the current wall-clock
    // second.
    const auto connected = [this] {
        m_connectedSince = m_services.clock->now().toSecsSinceEpoch();
        tellChanges();
    };
    connect(&m_session, &ConnectionSession::dialSucceeded, this, connected);
    connect(&m_session, &ConnectionSession::lineTakenOver, this, connected);
    // Any state change that leaves the line down sets ConnectedSince back to zero, the value
    // readers see while idle.
    connect(&m_session, &ConnectionSession::stateChanged, this, [this] {
        if (!m_session.isConnected())
            m_connectedSince = 0;
        tellChanges();
    });
    // A new selection, a record loaded again (the options dialog, a reset, a
    // connection's end), the volume counted: the settings may have changed too.
    connect(&m_session, &ConnectionSession::recordChanged, this, [this] {
        m_warning = loadSettings(*m_services.settings).warningSeconds;
        tellChanges();
    });
    connect(&m_session, &ConnectionSession::selectionChanged, this, &StatusService::tellChanges);
    connect(&m_session, &ConnectionSession::volumeCounted, this, &StatusService::tellChanges);
    connect(&m_session, &ConnectionSession::liveVolume, this, &StatusService::tellChanges);
    connect(&m_session, &ConnectionSession::connectionFinished, this, &StatusService::tellChanges);
    // The warning range begins (its first tick only).
    connect(&m_session, &ConnectionSession::warning, this, [this](int count) {
        if (count == 1)
            tellChanges();
    });
    // The session's ledger timer is watched like any other timer; watchTimer ignores a null one.
    watchTimer(m_session.ledgerTimer());
    // Starting from the current values means the first tellChanges reports only what moved after
    // construction.
    m_told = properties();
}

bool StatusService::publish(QDBusConnection bus)
{
    // On a disconnected bus or a failed registration nothing is stored, m_published stays false
    // and tellChanges keeps sending nothing.
    if (!bus.isConnected() ||
        !bus.registerObject(kStatusObjectPath, this, QDBusConnection::ExportAdaptors))
        return false;
    m_bus = bus;
    m_published = true;
    // The baseline is taken again at publish time, so changes made before publishing are not sent
    // as a first PropertiesChanged.
    m_told = properties();
    // The name is asked without waiting: a copy using another data folder may
    // hold it already, and the answer changes nothing here.
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    request << kStatusServiceName << uint(4); // DBUS_NAME_FLAG_DO_NOT_QUEUE
    // asyncCall sends the request and returns at once; the reply is never read.
    bus.asyncCall(request);
    return true;
}

void StatusService::watchTimer(QTimer* timer)
{
    if (timer)
        connect(timer, &QTimer::timeout, this, &StatusService::tellChanges);
}

StatusFigures StatusService::figures() const
{
    StatusFigures figures = figuresOf(m_session.record(), m_session.liveUsedSeconds(), m_warning,
                                      m_services.clock->now().date());
    // While idle the name is the list's selection; while dialling, connected or hanging up it is
    // the line's own name, which can differ from the selection.
    figures.connection = m_session.state() == ConnectionSession::LineState::Idle
                             ? m_session.selectedName()
                             : m_session.lineName();
    figures.state = stateName(m_session.state());
    figures.connectedSince = m_connectedSince;
    return figures;
}

QString StatusService::periodEnd() const
{
    const QDate end = m_session.record().nextReset;
    // A record with no valid reset date gives an empty string rather than a date.
    return end.isValid() ? end.toString(Qt::ISODate) : QString();
}

qlonglong StatusService::volumeAllowanceBytes() const
{
    return m_session.record().volumeTotal;
}

qlonglong StatusService::volumeCountedBytes() const
{
    return m_session.liveCountedVolume();
}

namespace
{

// Gives the ISO date on which `used` would reach `total`, or an empty string when the period has
// not begun, the pack is over, or forecastExhaustion finds no day. The time and volume forecasts
// share it, each passing its own total and used amount.
QString forecastOf(const ConnectionRecord& record, qint64 total, qint64 used, const QDate& today)
{
    const PlanPeriod plan = planPeriod(record.period, record.resetText(), today);
    if (plan.notBegun || plan.packOver)
        return QString();
    const std::optional<QDate> day = forecastExhaustion(total, used, plan.period, today);
    return day ? day->toString(Qt::ISODate) : QString();
}

} // namespace

QString StatusService::timeForecast() const
{
    const ConnectionRecord& record = m_session.record();
    return forecastOf(record, record.total, m_session.liveUsedSeconds(),
                      m_services.clock->now().date());
}

QString StatusService::volumeForecast() const
{
    const ConnectionRecord& record = m_session.record();
    return forecastOf(record, record.volumeTotal, m_session.liveCountedVolume(),
                      m_services.clock->now().date());
}

QVariantMap StatusService::properties() const
{
    QVariantMap values;
    const QMetaObject* meta = metaObject();
    // Starting at propertyOffset skips QObject's own properties, so only the ones this class
    // declares are read; each getter builds figures() again, so one pass reads the session many
    // times.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        values.insert(QString::fromLatin1(property.name()), property.read(this));
    }
    return values;
}

void StatusService::tellChanges()
{
    const QVariantMap now = properties();
    QVariantMap changed;
    // A key missing from m_told reads as an invalid QVariant, so a property seen for the first
    // time always counts as changed.
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (m_told.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    // The baseline moves before the publish check, so the next comparison always starts from the
    // values last read, told or not.
    m_told = now;
    if (changed.isEmpty() || !m_published)
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        kStatusObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    // PropertiesChanged carries the interface name, the changed values and an empty list of
    // invalidated names.
    signal << kStatusInterface << changed << QStringList();
    m_bus.send(signal);
}

// The checks shared by both commands, in this order: no counter window, a modal window of the
// application open, the session busy. An empty Refusal lets the command go on.
StatusService::Refusal StatusService::commonRefusal() const
{
    if (!m_counter)
        return {errorName("Unavailable"), tr("Le compteur n'est pas ouvert.")};
    if (QApplication::activeModalWidget())
        return {errorName("Unavailable"), tr("Une fenêtre du programme attend une réponse.")};
    if (m_session.isBusy())
        return {errorName("Busy"), tr("Une connexion ou une déconnexion est déjà en cours.")};
    return {};
}

StatusService::Refusal StatusService::connectRefusal(const QString& name) const
{
    if (Refusal refusal = commonRefusal(); !refusal.isEmpty())
        return refusal;
    if (m_session.isConnected())
        return {errorName("Connected"),
                tr("Déjà connecté à %1: déconnectez-vous d'abord.").arg(m_session.lineName())};
    // The counter window refused its controls at start (no connection, a line
    // it could not hang up): nothing can be dialled.
    if (m_controller->entries().isEmpty() || m_controller->blocked() ||
        m_controller->panel() != CounterController::Panel::Controls)
        return {errorName("Unavailable"),
                tr("Le compteur ne permet pas de se connecter maintenant.")};
    // The name must match an entry exactly as the controller lists it.
    if (!m_controller->entries().contains(name))
        return {errorName("UnknownConnection"), tr("La connexion « %1 » n'existe pas.").arg(name)};
    return {};
}

StatusService::Refusal StatusService::disconnectRefusal() const
{
    if (Refusal refusal = commonRefusal(); !refusal.isEmpty())
        return refusal;
    if (!m_session.isConnected())
        return {errorName("NotConnected"), tr("Aucune connexion n'est en cours.")};
    return {};
}

void StatusService::refuse(const Refusal& refusal)
{
    // A slot called directly rather than over the bus has no message to answer, so the refusal is
    // dropped without a reply.
    if (calledFromDBus())
        sendErrorReply(refusal.name, refusal.text);
}

void StatusService::Connect(const QString& name)
{
    if (const Refusal refusal = connectRefusal(name); !refusal.isEmpty()) {
        refuse(refusal);
        return;
    }
    // The caller has its answer at once; the window's own command follows,
    // with its questions, once the call is over.
    QTimer::singleShot(0, this, [this, name] {
        if (!connectRefusal(name).isEmpty())
            return;
        m_controller->pick(name); // as a pick in the list: the entry as it is now on disk
        // The command runs only if the pick really selected that name; a pick that ends on another
        // entry leaves the line alone.
        if (m_session.selectedName() == name)
            m_controller->connectOrDisconnect();
    });
}

void StatusService::Disconnect()
{
    if (const Refusal refusal = disconnectRefusal(); !refusal.isEmpty()) {
        refuse(refusal);
        return;
    }
    QTimer::singleShot(0, this, [this] {
        // Same recheck as for Connect: a line that went down meanwhile is not toggled back up.
        if (disconnectRefusal().isEmpty())
            m_controller->connectOrDisconnect();
    });
}

void StatusService::ShowCounter()
{
    if (!m_counter)
        return;
    // The lambda is bound to the window, so it is dropped if the window is destroyed before the
    // event loop reaches it.
    QTimer::singleShot(0, m_counter, [this] {
        // A minimized window is restored first; show, raise and activateWindow then bring it to
        // the front.
        if (m_counter->isMinimized())
            m_counter->showNormal();
        m_counter->show();
        m_counter->raise();
        m_counter->activateWindow();
    });
}

} // namespace chronelle

// Runs against python3-dbusmock's notification daemon on a private session bus
// (with_notification_mock.sh starts both).

#include "ui/desktopnotifier.h"

#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

using namespace chronelle;

namespace
{

// The standard notification bus name; the mock daemon owns it on the private session bus.
const QString kService = QStringLiteral("org.freedesktop.Notifications");

// The arguments of one Notify call as the mock recorded them; summary goes in title, body in text.
struct NotifyCall {
    QString app, icon, title, text;
    QStringList actions;
    uint replaces = 0;
    int timeout = 0;
    QVariantMap hints;
};

// The Notify calls the mock received, in order.
QList<NotifyCall> notifyCalls()
{
    // dbusmock adds its own control interface on the same object path, which lists the calls it
    // received.
    QDBusInterface mock(kService, QStringLiteral("/org/freedesktop/Notifications"),
                        QStringLiteral("org.freedesktop.DBus.Mock"), QDBusConnection::sessionBus());
    const QDBusMessage reply =
        mock.call(QStringLiteral("GetMethodCalls"), QStringLiteral("Notify"));
    QList<NotifyCall> calls;
    // Without the mock the call fails and the list stays empty, so size checks fail instead of
    // reading bad data.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return calls;
    // The reply is an array of (timestamp, argument list) structures, unpacked by hand.
    const QDBusArgument array = reply.arguments().value(0).value<QDBusArgument>();
    array.beginArray();
    while (!array.atEnd()) {
        quint64 stamp = 0;
        QVariantList args;
        array.beginStructure();
        array >> stamp >> args;
        array.endStructure();
        NotifyCall call;
        // Notify's arguments in order: app name, id to replace, icon, summary, body, actions,
        // hints, timeout.
        call.app = args.value(0).toString();
        call.replaces = args.value(1).toUInt();
        call.icon = args.value(2).toString();
        call.title = args.value(3).toString();
        call.text = args.value(4).toString();
        call.actions = args.value(5).toStringList();
        // The hints dictionary arrives still marshalled and is streamed into a map.
        args.value(6).value<QDBusArgument>() >> call.hints;
        call.timeout = args.value(7).toInt();
        calls << call;
    }
    array.endArray();
    return calls;
}

} // namespace

class TestDesktopNotifier : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void notifies();
    void textEscapedForMarkup();
    void actionChosen();
    void noServiceIsSilent();
    void noBusIsSilent();
};

void TestDesktopNotifier::initTestCase()
{
    // Run by itself, without the mock and its private bus, the whole test case is skipped.
    if (qEnvironmentVariableIsEmpty("CHRONELLE_NOTIFY_MOCK"))
        QSKIP("needs the notification daemon mock (with_notification_mock.sh)");
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void TestDesktopNotifier::notifies()
{
    DesktopNotifier notifier;
    QSignalSpy delivered(&notifier, &DesktopNotifier::delivered);
    QElapsedTimer clock;
    clock.start();
    notifier.notify(QStringLiteral("Chronelle"),
                    QStringLiteral("Il reste 000:05:00 sur la connexion Démo Un"));
    // Notify is sent without blocking; the answer comes back later through delivered.
    QVERIFY(clock.elapsed() < 100); // never waits for the answer
    QVERIFY(delivered.wait(5000));
    // The daemon's answer carries the new notification's id, which is never 0.
    QVERIFY(delivered.first().first().toUInt() > 0);

    const QList<NotifyCall> calls = notifyCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].app, QStringLiteral("Chronelle"));
    QCOMPARE(calls[0].title, QStringLiteral("Chronelle"));
    QCOMPARE(calls[0].text, QStringLiteral("Il reste 000:05:00 sur la connexion Démo Un"));
    // A replaces id of 0 asks for a new notification, and a timeout of -1 leaves the expiry to the
    // server.
    QCOMPARE(calls[0].replaces, 0u);
    QCOMPARE(calls[0].timeout, -1);
    QCOMPARE(calls[0].icon, notifier.iconName());
    // The icon is either a path ending in the image's file name or a theme icon name.
    QVERIFY(calls[0].icon.endsWith(QLatin1String("chronelle.png")) ||
            calls[0].icon == QLatin1String("chronelle"));
    QCOMPARE(calls[0].hints.value(QStringLiteral("desktop-entry")).toString(),
             QStringLiteral("chronelle"));
}

void TestDesktopNotifier::textEscapedForMarkup()
{
    // The mock reads texts as markup, as most desktops do. The text is escaped
    // from the first notification on, before anything is known of the daemon
    // (one that starts late or answers late), and after.
    DesktopNotifier notifier;
    QSignalSpy delivered(&notifier, &DesktopNotifier::delivered);
    // The first round runs before any reply from the daemon, the second after one.
    for (int round = 0; round < 2; ++round) {
        notifier.notify(QStringLiteral("Chronelle"),
                        QStringLiteral("Connexion <Ville & Co> <img src=\"file:///x\"> coupée"));
        QVERIFY(delivered.wait(5000));
        QCOMPARE(
            notifyCalls().last().text,
            QStringLiteral("Connexion &lt;Ville &amp; Co&gt; &lt;img src=&quot;file:///x&quot;&gt; "
                           "coupée"));
    }
}

// The action goes with the notification; the desktop's ActionInvoked for it
// runs the choice once.
void TestDesktopNotifier::actionChosen()
{
    DesktopNotifier notifier;
    QSignalSpy delivered(&notifier, &DesktopNotifier::delivered);
    int chosen = 0;
    notifier.notifyWithAction(QStringLiteral("Coupure imminente"), QStringLiteral("Bientôt"), true,
                              QStringLiteral("Prolonger de 15 minutes"), [&chosen] { ++chosen; });
    QVERIFY(delivered.wait(5000));
    // The id from delivered is what the mock's ActionInvoked signal must name to reach this
    // notification.
    const uint id = delivered.first().first().toUInt();
    // The actions list pairs a key with its label: the key is what ActionInvoked sends back.
    QCOMPARE(notifyCalls().last().actions,
             (QStringList{QStringLiteral("prolonger"), QStringLiteral("Prolonger de 15 minutes")}));
    QDBusInterface mock(kService, QStringLiteral("/org/freedesktop/Notifications"),
                        QStringLiteral("org.freedesktop.DBus.Mock"), QDBusConnection::sessionBus());
    // The same ActionInvoked, with signature uint and string, is emitted twice for this id and
    // key.
    for (int i = 0; i < 2; ++i)
        mock.call(QStringLiteral("EmitSignal"), QStringLiteral("org.freedesktop.Notifications"),
                  QStringLiteral("ActionInvoked"), QStringLiteral("us"),
                  QVariantList{QVariant::fromValue(id), QStringLiteral("prolonger")});
    // Polls while the event loop runs, since the signals arrive asynchronously.
    QTRY_COMPARE_WITH_TIMEOUT(chosen, 1, 5000);
    QTest::qWait(200); // a second signal for the same notification runs nothing
    QCOMPARE(chosen, 1);
}

void TestDesktopNotifier::noServiceIsSilent()
{
    // No one owns this name, so the call fails on the bus and notDelivered follows asynchronously.
    DesktopNotifier notifier(QDBusConnection::sessionBus(),
                             QStringLiteral("org.example.NoNotifications"));
    QSignalSpy failed(&notifier, &DesktopNotifier::notDelivered);
    QElapsedTimer clock;
    clock.start();
    notifier.notify(QStringLiteral("Chronelle"), QStringLiteral("texte"));
    // Even a failing call must not hold up the caller.
    QVERIFY(clock.elapsed() < 100);
    QVERIFY(failed.wait(5000));
}

void TestDesktopNotifier::noBusIsSilent()
{
    // A connection by a name never opened is not connected, so notDelivered is emitted within
    // notify itself, with no waiting.
    DesktopNotifier notifier(QDBusConnection(QStringLiteral("absent")), kService);
    QSignalSpy failed(&notifier, &DesktopNotifier::notDelivered);
    notifier.notify(QStringLiteral("Chronelle"), QStringLiteral("texte"));
    QCOMPARE(failed.size(), 1);
}

// Creates the application and runs the private slots in declared order, initTestCase first.
QTEST_MAIN(TestDesktopNotifier)
#include "test_desktopnotifier.moc"

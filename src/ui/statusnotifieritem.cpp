/*
 * Shows the program as a tray item on the session bus through the StatusNotifierItem and dbusmenu
 * interfaces. StatusNotifierItem owns two plain child objects, named item and menu, that carry
 * SniAdaptor and MenuAdaptor. setShown exports them at fixed paths, takes a bus name built from
 * the process id and registers it with the watcher; hiding or destruction undoes this. SniAdaptor
 * reads the icon, tooltip and status from the item and relays its change signals. MenuAdaptor
 * presents the QMenu's top-level actions as a flat dbusmenu tree and turns clicks into queued
 * triggers.
 */
#include "ui/statusnotifieritem.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QtEndian>

namespace chronelle
{

// The bus's shapes of the item's pictures, tooltip and menu.
struct SniPixmap {
    int width = 0;
    int height = 0;
    QByteArray argb; // ARGB32, network byte order
};
using SniPixmaps = QList<SniPixmap>;

struct SniToolTip {
    QString iconName;
    SniPixmaps pixmaps;
    QString title;
    QString text;
};

// (ia{sv}av): an entry, its properties and its children (each in a variant).
struct MenuLayout {
    int id = 0;
    QVariantMap properties;
    // Children are nested in full here; on the bus each one travels inside a variant, as the
    // operators below show.
    QList<MenuLayout> children;
};

struct MenuItemProperties {
    int id = 0;
    QVariantMap properties;
};
using MenuItemPropertiesList = QList<MenuItemProperties>;

struct MenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
using MenuEventList = QList<MenuEvent>;

} // namespace chronelle

// Qt D-Bus needs these metatypes declared to marshal the structures; registerTypes registers them
// at run time.
Q_DECLARE_METATYPE(chronelle::SniPixmap)
Q_DECLARE_METATYPE(chronelle::SniToolTip)
Q_DECLARE_METATYPE(chronelle::MenuLayout)
Q_DECLARE_METATYPE(chronelle::MenuItemProperties)
Q_DECLARE_METATYPE(chronelle::MenuEvent)

namespace chronelle
{

QDBusArgument& operator<<(QDBusArgument& arg, const SniPixmap& pixmap)
{
    arg.beginStructure();
    // Marshalled as (iiay).
    arg << pixmap.width << pixmap.height << pixmap.argb;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, SniPixmap& pixmap)
{
    arg.beginStructure();
    arg >> pixmap.width >> pixmap.height >> pixmap.argb;
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const SniToolTip& tip)
{
    arg.beginStructure();
    // Marshalled as (sa(iiay)ss): the icon name, the pictures, the title and the text.
    arg << tip.iconName << tip.pixmaps << tip.title << tip.text;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, SniToolTip& tip)
{
    arg.beginStructure();
    arg >> tip.iconName >> tip.pixmaps >> tip.title >> tip.text;
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const MenuLayout& item)
{
    arg.beginStructure();
    arg << item.id << item.properties;
    // The children array holds variants, so its element type is given as QDBusVariant; each
    // variant holds a MenuLayout that is marshalled by this same operator in turn.
    arg.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const MenuLayout& child : item.children)
        arg << QDBusVariant(QVariant::fromValue(child));
    arg.endArray();
    arg.endStructure();
    return arg;
}

// The program only sends layouts; the children are read past.
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuLayout& item)
{
    arg.beginStructure();
    arg >> item.id >> item.properties;
    // Each child variant is read and dropped, so reading ends past the array and the structure can
    // be closed.
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
    }
    arg.endArray();
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const MenuItemProperties& item)
{
    arg.beginStructure();
    arg << item.id << item.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, MenuItemProperties& item)
{
    arg.beginStructure();
    arg >> item.id >> item.properties;
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const MenuEvent& event)
{
    arg.beginStructure();
    // Marshalled as (isvu).
    arg << event.id << event.eventId << event.data << event.timestamp;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, MenuEvent& event)
{
    arg.beginStructure();
    arg >> event.id >> event.eventId >> event.data >> event.timestamp;
    arg.endStructure();
    return arg;
}

namespace
{

const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kMenuPath = QStringLiteral("/MenuBar");
const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

void registerTypes()
{
    // The static initialiser runs the registrations once, on the first call, however many items
    // are made.
    static const bool done = [] {
        qDBusRegisterMetaType<SniPixmap>();
        qDBusRegisterMetaType<SniPixmaps>();
        qDBusRegisterMetaType<SniToolTip>();
        qDBusRegisterMetaType<MenuLayout>();
        qDBusRegisterMetaType<MenuItemProperties>();
        qDBusRegisterMetaType<MenuItemPropertiesList>();
        qDBusRegisterMetaType<MenuEvent>();
        qDBusRegisterMetaType<MenuEventList>();
        return true;
    }();
    Q_UNUSED(done);
}

SniPixmaps toPixmaps(const QList<QImage>& images)
{
    SniPixmaps out;
    for (const QImage& picture : images) {
        // Converted to non-premultiplied ARGB32 so each pixel is one 32-bit value in host order,
        // which qToBigEndian turns into the network byte order the argb field needs. For example,
        // an opaque red pixel 0xFFFF0000 is written as the bytes FF FF 00 00.
        const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
        SniPixmap pixmap{image.width(), image.height(), QByteArray()};
        // Four bytes per pixel, computed in qsizetype; rows are read through constScanLine, so the
        // image's own line stride is respected.
        pixmap.argb.resize(qsizetype(image.width()) * image.height() * 4);
        auto* dest = reinterpret_cast<quint32*>(pixmap.argb.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                *dest++ = qToBigEndian(line[x]);
        }
        out << pixmap;
    }
    return out;
}

// A menu entry's label as dbusmenu writes it: "_" before the mnemonic.
QString menuLabel(QString text)
{
    // Underscores are doubled first so they stay literal, then Qt's '&' mnemonics become '_'. For
    // example, "Save_as &Now" becomes "Save__as _Now", and "A && B" becomes "A & B".
    text.replace(QLatin1Char('_'), QStringLiteral("__"));
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone '&' at the end has nothing after it and is copied as it is.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            out +=
                text[i] == QLatin1Char('&') ? QStringLiteral("&") : QStringLiteral("_") + text[i];
        } else {
            out += text[i];
        }
    }
    return out;
}

QVariantMap filtered(QVariantMap properties, const QStringList& names)
{
    // An empty list of names asks for every property.
    if (names.isEmpty())
        return properties;
    for (auto it = properties.begin(); it != properties.end();)
        it = names.contains(it.key()) ? std::next(it) : properties.erase(it);
    return properties;
}

} // namespace

// org.kde.StatusNotifierItem on /StatusNotifierItem.
class SniAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    // untranslated: a D-Bus annotation name
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ none)
    Q_PROPERTY(QDBusObjectPath Menu READ menuPath)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QString IconName READ none)
    Q_PROPERTY(chronelle::SniPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ none)
    Q_PROPERTY(chronelle::SniPixmaps OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ none)
    Q_PROPERTY(chronelle::SniPixmaps AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ none)
    Q_PROPERTY(chronelle::SniToolTip ToolTip READ toolTip)
  public:
    // The adaptor hangs on the plain object that is registered on the bus, and the item's change
    // signals are relayed as this interface's D-Bus signals.
    SniAdaptor(QObject* object, StatusNotifierItem* item)
        : QDBusAbstractAdaptor(object), m_item(item)
    {
        connect(item, &StatusNotifierItem::newIcon, this, &SniAdaptor::NewIcon);
        connect(item, &StatusNotifierItem::newToolTip, this, &SniAdaptor::NewToolTip);
        connect(item, &StatusNotifierItem::newStatus, this, &SniAdaptor::NewStatus);
    }

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QCoreApplication::applicationName(); }
    QString title() const { return QGuiApplication::applicationDisplayName(); }
    QString status() const { return m_item->status(); }
    // No window id is given: 0.
    int windowId() const { return 0; }
    // Every icon-name property reads as empty, so the icon is carried only as pixmaps.
    QString none() const { return QString(); }
    QDBusObjectPath menuPath() const { return QDBusObjectPath(kMenuPath); }
    bool itemIsMenu() const { return false; }
    // The pixmaps are converted again on each read of the property.
    SniPixmaps iconPixmap() const { return toPixmaps(m_item->pixmaps()); }
    SniPixmaps noPixmaps() const { return {}; }
    SniToolTip toolTip() const
    {
        const QString text = m_item->toolTip();
        // The first line of the tooltip is its title and the rest is its text; a tooltip without a
        // newline is all title. For example, "Ligne\n2 h" gives the title "Ligne" and the text "2
        // h".
        const qsizetype cut = text.indexOf(QLatin1Char('\n'));
        return SniToolTip{QString(),
                          {},
                          cut < 0 ? text : text.left(cut),
                          cut < 0 ? QString() : text.mid(cut + 1)};
    }

  public slots:
    // A primary click emits the item's activated signal; the position is ignored.
    void Activate(int, int) { emit m_item->activated(); }
    // Secondary clicks, scrolling and activation tokens are accepted and ignored.
    void SecondaryActivate(int, int) {}
    // The menu pops up at the mouse pointer, not at the coordinates the host passes.
    void ContextMenu(int, int) { m_item->menu()->popup(QCursor::pos()); }
    void Scroll(int, const QString&) {}
    void ProvideXdgActivationToken(const QString&) {}

  signals:
    // The signals bear the interface's names; of these, only NewIcon, NewToolTip and NewStatus are
    // emitted, relayed from the item.
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewMenu();
    void NewToolTip();
    void NewStatus(const QString& status);

  private:
    StatusNotifierItem* m_item;
};

// com.canonical.dbusmenu on /MenuBar: the QMenu's entries, numbered from 1
// in their order, under the root 0.
class MenuAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    // untranslated: a D-Bus annotation name
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)
  public:
    MenuAdaptor(QObject* object, QMenu* menu) : QDBusAbstractAdaptor(object), m_menu(menu)
    {
        // Any change to an action, such as its text, enabled state or visibility, announces a new
        // revision of the whole tree, with parent 0.
        for (QAction* action : m_menu->actions())
            connect(action, &QAction::changed, this,
                    [this] { emit LayoutUpdated(++m_revision, 0); });
    }

    // dbusmenu protocol version 3.
    uint version() const { return 3; }
    QString textDirection() const
    {
        return QGuiApplication::isRightToLeft() ? QStringLiteral("rtl") : QStringLiteral("ltr");
    }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

  public slots:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   chronelle::MenuLayout& layout)
    {
        // The tree is at most two levels deep: the root 0 and its entries. Any other parentId gets
        // its own properties and no children. A recursionDepth of 0 asks for the root alone, while
        // -1 or any positive depth lists every entry.
        layout = MenuLayout{parentId, filtered(properties(parentId), propertyNames), {}};
        if (parentId == 0 && recursionDepth != 0) {
            const QList<QAction*> actions = m_menu->actions();
            // Entry ids are 1-based positions in the menu's action list, so ids shift when actions
            // are inserted or removed.
            for (int id = 1; id <= actions.size(); ++id)
                layout.children << MenuLayout{id, filtered(properties(id), propertyNames), {}};
        }
        // The revision lets the host match this layout with the LayoutUpdated signals.
        return m_revision;
    }

    chronelle::MenuItemPropertiesList GetGroupProperties(const QList<int>& ids,
                                                         const QStringList& propertyNames)
    {
        MenuItemPropertiesList out;
        for (int id : ids)
            out << MenuItemProperties{id, filtered(properties(id), propertyNames)};
        return out;
    }

    QDBusVariant GetProperty(int id, const QString& name)
    {
        // An unknown id or property name gives an empty variant.
        return QDBusVariant(properties(id).value(name));
    }

    void Event(int id, const QString& eventId, const QDBusVariant&, uint)
    {
        if (eventId == QLatin1String("clicked")) {
            if (QAction* action = actionAt(id))
                QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
        } else if (eventId == QLatin1String("opened") && id == 0) {
            // Opening the root re-emits the QMenu's own aboutToShow, so code that prepares the
            // QMenu also prepares the tray menu.
            emit m_menu->aboutToShow();
        }
    }

    QList<int> EventGroup(const chronelle::MenuEventList& events)
    {
        QList<int> unknown;
        for (const MenuEvent& event : events) {
            // Unknown ids are returned to the caller, while the root and known entries are
            // dispatched.
            if (event.id != 0 && !actionAt(event.id))
                unknown << event.id;
            else
                Event(event.id, event.eventId, event.data, event.timestamp);
        }
        return unknown;
    }

    // The menu about to open: a chance for the program to bring it up to date.
    bool AboutToShow(int id)
    {
        if (id != 0)
            return false;
        // The revision moves only if an action changed during aboutToShow; true then tells the
        // host to fetch the layout again.
        const uint before = m_revision;
        emit m_menu->aboutToShow();
        return m_revision != before;
    }

    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors)
    {
        QList<int> updates;
        for (int id : ids) {
            // Ids that are neither the root nor an entry go to idErrors. The returned list holds
            // the ids whose layout changed, which can only be 0, since AboutToShow is false for
            // any other id.
            if (id != 0 && !actionAt(id))
                idErrors << id;
            else if (AboutToShow(id))
                updates << id;
        }
        return updates;
    }

  signals:
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

  private:
    QAction* actionAt(int id) const
    {
        const QList<QAction*> actions = m_menu->actions();
        // Out-of-range ids, including 0 and negatives, give nullptr.
        return id >= 1 && id <= actions.size() ? actions[id - 1] : nullptr;
    }

    QVariantMap properties(int id) const
    {
        if (id == 0)
            return {{QStringLiteral("children-display"), QStringLiteral("submenu")}};
        const QAction* action = actionAt(id);
        if (!action)
            return {};
        // Separators report only their type and visibility, with no label or enabled flag.
        if (action->isSeparator())
            return {{QStringLiteral("type"), QStringLiteral("separator")},
                    {QStringLiteral("visible"), action->isVisible()}};
        return {{QStringLiteral("label"), menuLabel(action->text())},
                {QStringLiteral("enabled"), action->isEnabled()},
                {QStringLiteral("visible"), action->isVisible()}};
    }

    QMenu* m_menu;
    // Starts at 1 and grows with each LayoutUpdated.
    uint m_revision = 1;
};

// The bus name carries the process id, so two running copies take different names.
StatusNotifierItem::StatusNotifierItem(QMenu* menu, QObject* parent)
    : QObject(parent), m_bus(QDBusConnection::sessionBus()), m_menu(menu),
      m_serviceName(QStringLiteral("org.kde.StatusNotifierItem-%1-chronelle")
                        .arg(QCoreApplication::applicationPid()))
{
    registerTypes();
    auto* itemObject = new QObject(this);
    itemObject->setObjectName(QStringLiteral("item"));
    new SniAdaptor(itemObject, this);
    auto* menuObject = new QObject(this);
    menuObject->setObjectName(QStringLiteral("menu"));
    // Both objects are created here but exported only by setShown, which finds them again by these
    // object names.
    new MenuAdaptor(menuObject, menu);
    // A tray started again (a panel restarted) asks its items anew.
    m_watcher =
        new QDBusServiceWatcher(kWatcher, m_bus, QDBusServiceWatcher::WatchForRegistration, this);
    // Registration is repeated only while shown; a hidden item stays unknown to the new watcher.
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        if (m_shown)
            registerWithWatcher();
    });
}

StatusNotifierItem::~StatusNotifierItem()
{
    // Hiding releases the bus name and objects before the adaptors go with their parents.
    setShown(false);
}

void StatusNotifierItem::setShown(bool shown)
{
    // A repeated call with the same value does nothing, so the objects are never registered twice.
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (shown) {
        // The objects are exported before the name is taken and the watcher is told, so a host
        // that queries the name finds them.
        m_bus.registerObject(kItemPath, findChild<QObject*>(QStringLiteral("item")),
                             QDBusConnection::ExportAdaptors);
        m_bus.registerObject(kMenuPath, findChild<QObject*>(QStringLiteral("menu")),
                             QDBusConnection::ExportAdaptors);
        m_bus.registerService(m_serviceName);
        registerWithWatcher();
    } else {
        // The watcher forgets an item whose name leaves the bus.
        m_bus.unregisterService(m_serviceName);
        m_bus.unregisterObject(kItemPath);
        m_bus.unregisterObject(kMenuPath);
    }
}

void StatusNotifierItem::registerWithWatcher()
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(kWatcher, QStringLiteral("/StatusNotifierWatcher"), kWatcher,
                                       QStringLiteral("RegisterStatusNotifierItem"));
    // The watcher is given the bus name rather than a path, and the item is then found at
    // /StatusNotifierItem.
    call << m_serviceName;
    // Nothing waits for the answer: an item the tray refuses just does not show.
    m_bus.send(call);
}

void StatusNotifierItem::setIcon(const QIcon& icon)
{
    QList<QSize> sizes = icon.availableSizes();
    // Icons without fixed sizes, such as scalable ones, are rendered at six common tray sizes from
    // 16 to 64 pixels.
    if (sizes.isEmpty())
        sizes = {QSize(16, 16), QSize(22, 22), QSize(24, 24),
                 QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    m_pixmaps.clear();
    for (const QSize& size : sizes)
        m_pixmaps << icon.pixmap(size).toImage();
    // Emitted on every call, even with the same icon, since the pixmaps are not compared.
    emit newIcon();
}

void StatusNotifierItem::setToolTip(const QString& text)
{
    // Unchanged text sends no signal.
    if (text == m_toolTip)
        return;
    m_toolTip = text;
    emit newToolTip();
}

void StatusNotifierItem::setNeedsAttention(bool attention)
{
    if (attention == m_attention)
        return;
    m_attention = attention;
    // The status string goes with the signal, since the interface's NewStatus carries it.
    emit newStatus(status());
}

QString StatusNotifierItem::status() const
{
    return m_attention ? QStringLiteral("NeedsAttention") : QStringLiteral("Active");
}

} // namespace chronelle

#include "statusnotifieritem.moc"

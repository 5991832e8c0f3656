'''A desktop's system tray, as Qt finds it on the session bus: a
StatusNotifierWatcher with a host registered. The items that register are
listed in RegisteredStatusNotifierItems. A python3-dbusmock template.'''

import dbus

BUS_NAME = 'org.kde.StatusNotifierWatcher'
MAIN_OBJ = '/StatusNotifierWatcher'
MAIN_IFACE = 'org.kde.StatusNotifierWatcher'
SYSTEM_BUS = False


def load(mock, parameters):
    mock.AddProperties(MAIN_IFACE, {
        'IsStatusNotifierHostRegistered': dbus.Boolean(True),
        'ProtocolVersion': dbus.Int32(0),
        'RegisteredStatusNotifierItems': dbus.Array([], signature='s'),
    })
    mock.AddMethods(MAIN_IFACE, [
        ('RegisterStatusNotifierItem', 's', '',
         'self.Set("org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems", '
         'dbus.Array(list(self.Get("org.kde.StatusNotifierWatcher", '
         '"RegisteredStatusNotifierItems")) + [args[0]], signature="s"))'),
        ('RegisterStatusNotifierHost', 's', '', ''),
    ])

'''NetworkManager mock for Chronelle's dial-up tests (extends dbusmock's networkmanager template).

Load with: /usr/bin/python3 -m dbusmock --template nm_dialup_mock.py

Differences from the stock template (python3-dbusmock 0.28.7), closer to the real daemon:
 * GetSettings strips secret keys, GetSecrets(setting) returns them NM-style:
   {setting: {'password': ...}} (stock: {setting: {'secrets': ...}}).
 * ActivateConnection returns an ActiveConnection in state ACTIVATING (1);
   after ActivationDelay ms it goes to ACTIVATED (2) or, for connections marked
   with SetConnectionFails, to DEACTIVATED (4) and disappears.
   Emits Connection.Active.StateChanged(u,u) + Properties.PropertiesChanged.
 * DeactivateConnection works without devices and errors on unknown paths.
 * SetConnectionError(o,b): ActivateConnection of that profile raises an error.
 * SetSecretsDenied(o,b): GetSecrets of that profile raises PermissionDenied.
 * AddModemDevice(s,s): a device with the Device.Statistics interface
   (RefreshRateMs, RxBytes, TxBytes), as NetworkManager's devices have.
 * SetConnectionDevice(o,o): ActivateConnection of that profile with no device
   given ("/") activates it on this device, as the daemon picks one.
 * SetDeviceCounters(o,t,t): the device's byte counters; told with
   PropertiesChanged while RefreshRateMs is not 0, as the daemon does.
 * SetReplyDelay(u): ListConnections, GetSettings and GetSecrets answer after
   that many ms, the mock doing nothing else meanwhile (a daemon that is slow
   to answer).
 * SetActivationDamaged(o,b): the active connection made for that profile
   has properties of the wrong types (Id an integer, State a string).
 * FloodActiveConnections(u): the manager tells of that many active
   connections at once (paths of no object), its real list unchanged.
 * LeaveBus(u): the mock gives up its bus name (NetworkManager stopped), and
   takes it back after that many ms, its objects unchanged (restarted).
'''
import time

import dbus
import dbusmock
from gi.repository import GLib
from dbusmock import MOCK_IFACE
from dbusmock.templates import networkmanager as base
from dbusmock.templates.networkmanager import *  # noqa: F401,F403  (mock API + constants)

SECRET_KEYS = ('password', 'pin', 'puk', 'psk', 'wep-key0', 'secrets')
ACTIVATING, ACTIVATED, DEACTIVATING, DEACTIVATED = 1, 2, 3, 4
_state = {'delay': 200, 'fails': set(), 'errors': set(), 'denied': set(), 'devices': {},
          'reply_delay': 0, 'damaged': set()}
STATISTICS_IFACE = 'org.freedesktop.NetworkManager.Device.Statistics'


def _slow():
    if _state['reply_delay']:
        time.sleep(_state['reply_delay'] / 1000.0)


def _list_connections(self):
    _slow()
    return self.Get(base.SETTINGS_IFACE, 'Connections')


def _get_settings(self):
    _slow()
    return {s: {k: v for k, v in d.items() if k not in SECRET_KEYS}
            for s, d in self.settings.items()}


def _get_secrets(self, setting):
    _slow()
    if str(self.connection_path) in _state['denied']:
        raise dbus.exceptions.DBusException('Not allowed to read secrets',
                                            name=base.CSETTINGS_IFACE + '.PermissionDenied')
    d = self.settings.get(setting, {})
    return dbus.Dictionary(
        {setting: dbus.Dictionary({k: v for k, v in d.items() if k in SECRET_KEYS and k != 'secrets'},
                                  signature='sv')}, signature='sa{sv}')


@dbus.service.method(base.SETTINGS_IFACE, in_signature='a{sa{sv}}', out_signature='o')
def SettingsAddConnection(self, connection_settings):
    path = base.SettingsAddConnection(self, connection_settings)
    obj = dbusmock.get_object(path)
    obj.ConnectionGetSettings = _get_settings
    obj.ConnectionGetSecrets = _get_secrets
    return path


@dbus.service.method(MOCK_IFACE, in_signature='u', out_signature='')
def SetActivationDelay(_self, ms):
    _state['delay'] = int(ms)


@dbus.service.method(MOCK_IFACE, in_signature='ob', out_signature='')
def SetConnectionFails(_self, conn_path, fails):
    (_state['fails'].add if fails else _state['fails'].discard)(str(conn_path))


@dbus.service.method(MOCK_IFACE, in_signature='ob', out_signature='')
def SetConnectionError(_self, conn_path, fails):
    (_state['errors'].add if fails else _state['errors'].discard)(str(conn_path))


@dbus.service.method(MOCK_IFACE, in_signature='ob', out_signature='')
def SetSecretsDenied(_self, conn_path, denied):
    (_state['denied'].add if denied else _state['denied'].discard)(str(conn_path))


@dbus.service.method(MOCK_IFACE, in_signature='ss', out_signature='s')
def AddModemDevice(self, device_name, iface_name):
    path = base.MANAGER_OBJ + '/Devices/' + device_name
    self.AddObject(path, STATISTICS_IFACE,
                   {'RefreshRateMs': dbus.UInt32(0), 'RxBytes': dbus.UInt64(0),
                    'TxBytes': dbus.UInt64(0)}, [])
    dbusmock.get_object(path).AddProperties(base.DEVICE_IFACE, {
        'DeviceType': dbus.UInt32(8),  # NM_DEVICE_TYPE_MODEM
        'State': dbus.UInt32(30),  # DISCONNECTED
        'StateReason': (dbus.UInt32(30), dbus.UInt32(0)),
        'Interface': 'ttyUSB0', 'IpInterface': iface_name,
        'ActiveConnection': dbus.ObjectPath('/'),
        'AvailableConnections': dbus.Array([], signature='o'),
        'AutoConnect': False, 'Managed': True, 'Driver': 'dbusmock'})
    mgr = dbusmock.get_object(base.MANAGER_OBJ)
    devices = mgr.Get(base.MANAGER_IFACE, 'Devices')
    devices.append(dbus.ObjectPath(path))
    mgr.Set(base.MANAGER_IFACE, 'Devices', devices)
    return path


@dbus.service.method(MOCK_IFACE, in_signature='oo', out_signature='')
def SetConnectionDevice(_self, conn_path, dev_path):
    _state['devices'][str(conn_path)] = str(dev_path)


@dbus.service.method(MOCK_IFACE, in_signature='ott', out_signature='')
def SetDeviceCounters(_self, dev_path, rx, tx):
    dev = dbusmock.get_object(dev_path)
    props = dev.props[STATISTICS_IFACE]
    props['RxBytes'] = dbus.UInt64(rx)
    props['TxBytes'] = dbus.UInt64(tx)
    if int(props['RefreshRateMs']) != 0:
        dev.EmitSignal('org.freedesktop.DBus.Properties', 'PropertiesChanged', 'sa{sv}as',
                       [STATISTICS_IFACE,
                        dbus.Dictionary({'RxBytes': dbus.UInt64(rx), 'TxBytes': dbus.UInt64(tx)},
                                        signature='sv'),
                        dbus.Array([], signature='s')])


def _set_ac_state(ac_path, state, reason):
    ac = dbusmock.get_object(ac_path)
    ac.Set(base.ACTIVE_CONNECTION_IFACE, 'State', dbus.UInt32(state))
    ac.EmitSignal(base.ACTIVE_CONNECTION_IFACE, 'StateChanged', 'uu',
                  [dbus.UInt32(state), dbus.UInt32(reason)])


def _drop_ac(mgr, ac_path):
    ac = dbusmock.get_object(ac_path)
    for dev in ac.Get(base.ACTIVE_CONNECTION_IFACE, 'Devices'):
        mgr.SetDeviceDisconnected(dev)
    acs = mgr.Get(base.MANAGER_IFACE, 'ActiveConnections')
    if ac_path in acs:
        acs.remove(dbus.ObjectPath(ac_path))
        mgr.SetProperty(base.MANAGER_OBJ, base.MANAGER_IFACE, 'ActiveConnections', acs)
    mgr.object_manager_emit_removed(ac_path)
    mgr.RemoveObject(ac_path)
    up = [a for a in acs if dbusmock.get_object(a).Get(base.ACTIVE_CONNECTION_IFACE, 'State') == ACTIVATED]
    mgr.SetGlobalConnectionState(base.NMState.NM_STATE_CONNECTED_GLOBAL if up
                                 else base.NMState.NM_STATE_DISCONNECTED)


def _activate(self, conn, dev, ap):
    conn = str(conn)
    if conn not in dbusmock.get_object(base.SETTINGS_OBJ).ListConnections():
        raise dbus.exceptions.DBusException('Connection %s does not exist' % conn,
                                            name=base.MANAGER_IFACE + '.UnknownConnection')
    if conn in _state['errors']:
        raise dbus.exceptions.DBusException('No suitable device found for this connection.',
                                            name=base.MANAGER_IFACE + '.UnknownDevice')
    acs = self.Get(base.MANAGER_IFACE, 'ActiveConnections')
    n = 0
    while '/org/freedesktop/NetworkManager/ActiveConnection/%d' % n in acs:
        n += 1
    chosen = _state['devices'].get(conn)
    if str(dev) == '/' and chosen in [str(d) for d in self.Get(base.MANAGER_IFACE, 'Devices')]:
        dev = dbus.ObjectPath(chosen)
    devices = [dev] if str(dev) != '/' else []
    ac_path = base.AddActiveConnection(self, devices, conn, ap, str(n), dbus.UInt32(ACTIVATING))
    if conn in _state['damaged']:
        ac = dbusmock.get_object(ac_path)
        ac.Set(base.ACTIVE_CONNECTION_IFACE, 'Id', dbus.Int32(7))
        ac.Set(base.ACTIVE_CONNECTION_IFACE, 'State', dbus.String('activated'))
    self.SetGlobalConnectionState(base.NMState.NM_STATE_CONNECTING)

    def finish():
        if ac_path not in self.Get(base.MANAGER_IFACE, 'ActiveConnections'):
            return False
        if conn in _state['fails']:
            _set_ac_state(ac_path, DEACTIVATED, 10)  # reason 10 = LOGIN_FAILED
            _drop_ac(self, ac_path)
        else:
            _set_ac_state(ac_path, ACTIVATED, 1)
            self.SetGlobalConnectionState(base.NMState.NM_STATE_CONNECTED_GLOBAL)
        return False
    GLib.timeout_add(_state['delay'], finish)
    return dbus.ObjectPath(ac_path)


def _deactivate(self, ac_path):
    if ac_path not in self.Get(base.MANAGER_IFACE, 'ActiveConnections'):
        raise dbus.exceptions.DBusException('The connection was not active.',
                                            name=base.MANAGER_IFACE + '.ConnectionNotActive')
    _set_ac_state(ac_path, DEACTIVATING, 2)
    _set_ac_state(ac_path, DEACTIVATED, 2)  # reason 2 = USER_DISCONNECTED
    _drop_ac(self, ac_path)


@dbus.service.method(MOCK_IFACE, in_signature='u', out_signature='')
def SetReplyDelay(_self, ms):
    _state['reply_delay'] = int(ms)


@dbus.service.method(MOCK_IFACE, in_signature='ob', out_signature='')
def SetActivationDamaged(_self, conn_path, damaged):
    (_state['damaged'].add if damaged else _state['damaged'].discard)(str(conn_path))


@dbus.service.method(MOCK_IFACE, in_signature='u', out_signature='')
def FloodActiveConnections(_self, count):
    paths = dbus.Array([dbus.ObjectPath('/org/freedesktop/NetworkManager/ActiveConnection/x%d' % i)
                        for i in range(int(count))], signature='o')
    dbusmock.get_object(base.MANAGER_OBJ).EmitSignal(
        'org.freedesktop.DBus.Properties', 'PropertiesChanged', 'sa{sv}as',
        [base.MANAGER_IFACE, dbus.Dictionary({'ActiveConnections': paths}, signature='sv'),
         dbus.Array([], signature='s')])


@dbus.service.method(MOCK_IFACE, in_signature='u', out_signature='')
def LeaveBus(self, ms):
    bus = self.connection

    def leave():
        bus.release_name(base.BUS_NAME)
        GLib.timeout_add(int(ms), back)
        return False

    def back():
        bus.request_name(base.BUS_NAME)
        return False
    GLib.idle_add(leave)  # once this call is answered


def load(mock, parameters):
    base.load(mock, parameters)
    _state['reply_delay'] = 0
    _state['damaged'] = set()
    dbusmock.get_object(base.SETTINGS_OBJ).AddMethod(
        base.SETTINGS_IFACE, 'ListConnections', '', 'ao', 'ret = self.ListConnectionsSlowly(self)')
    dbusmock.get_object(base.SETTINGS_OBJ).ListConnectionsSlowly = _list_connections
    mgr = dbusmock.get_object(base.MANAGER_OBJ)
    mgr.activate_connection = _activate
    mgr.deactivate_connection = _deactivate


# stock versions store variant_level=1 values, which turns the introspected type into "v"
# (breaks QDBusInterface::property()); store plain UInt32 instead.
@dbus.service.method(MOCK_IFACE, in_signature='u', out_signature='')
def SetGlobalConnectionState(self, state):
    mgr = dbusmock.get_object(base.MANAGER_OBJ)
    mgr.Set(base.MANAGER_IFACE, 'State', dbus.UInt32(state))
    mgr.EmitSignal(base.MANAGER_IFACE, 'StateChanged', 'u', [dbus.UInt32(state)])


@dbus.service.method(MOCK_IFACE, in_signature='u', out_signature='')
def SetConnectivity(self, connectivity):
    dbusmock.get_object(base.MANAGER_OBJ).Set(base.MANAGER_IFACE, 'Connectivity', dbus.UInt32(connectivity))

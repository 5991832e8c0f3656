"""What the whole-program tests of the "Suivi" settings share: the settings
file, the record of one connection, the journal's durations, and the desktop's
notification service (python3-dbusmock's notification_daemon template)."""

import ctypes
import ctypes.util
import os
import re
import subprocess
import time

import dbus

from harness import wait_until


def settings_text(**keys):
    """Chronelle.conf as the program writes it (spaces in keys as %20), with the
    first start behind it."""
    values = {"date de debut": time.strftime("%d/%m/%Y"), "affichage": "4",
              "demarrage": "0", "avertissement": "300", "journal": "1"}
    values.update({k.replace("_", " "): v for k, v in keys.items()})
    lines = ["[parametres]"] + [f"{k.replace(' ', '%20')}={v}" for k, v in values.items()]
    return "\n".join(lines) + "\n"


def prepare(session, entry, total, **settings):
    """The settings and the record of `entry` (its reset a month ahead)."""
    os.makedirs(os.path.dirname(session.settings_file()), exist_ok=True)
    with open(session.settings_file(), "w", encoding="utf-8") as f:
        f.write(settings_text(**settings))
    next_reset = time.strftime("01/%m/%Y", time.localtime(time.time() + 32 * 86400))
    with open(session.data("config.ini"), "w", encoding="utf-8", newline="") as f:
        f.write(f"[{entry}]\r\ntemps total={total}\r\ntemps connecte=0\r\n"
                f"temps restant={total}\r\nreinitialisation={next_reset}[01]\r\n"
                "page de démarrage=https://www.example.org/\r\n")


def used(session, entry):
    """The record's used seconds, None while unreadable."""
    try:
        data = session.read("config.ini").decode("utf-8", "replace")
    except OSError:
        return None
    section = re.search(r"^\[" + re.escape(entry) + r"\]\r?\n((?:[^\[].*\r?\n?)*)", data, re.M)
    if section is None:
        return None
    value = re.search(r"^temps connecte=(\d+)", section.group(1), re.M)
    return int(value.group(1)) if value else None


def journal_durations(session, entry):
    """The durations, in seconds, of the journal lines of `entry`."""
    try:
        journal = session.read("journal.txt").decode("utf-8", "replace")
    except OSError:
        return []
    return [int(h) * 3600 + int(m) * 60 + int(sec) for h, m, sec in re.findall(
        r"^\d+=Fai:" + re.escape(entry) +
        r" - Début:\d\d:\d\d:\d\d - Durée:(\d+)h(\d\d)mn(\d\d)sec", journal, re.M)]


class NotificationDaemon:
    """A notification service on the session's bus that records what it is told."""

    def __init__(self, env):
        self.env = env
        self.proc = subprocess.Popen(
            ["/usr/bin/python3", "-m", "dbusmock", "--template", "notification_daemon"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_until(lambda: "boolean true" in self._send(
                "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.Notifications"), 10):
            self.stop()
            raise RuntimeError("the notification daemon mock did not start")

    def _send(self, *args):
        return subprocess.run(["dbus-send", "--session", "--print-reply", *args], env=self.env,
                              capture_output=True, text=True).stdout

    def texts(self):
        """The texts of the notifications sent by the program, in order."""
        out = self._send("--dest=org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                         "org.freedesktop.DBus.Mock.GetMethodCalls", "string:Notify")
        texts = []
        # Each call: app name, replaced id, icon, summary, body, actions, hints, timeout.
        for call in out.split("struct {")[1:]:
            strings = re.findall(r'string "((?:[^"\\]|\\.)*)"', call)
            if len(strings) >= 4 and strings[0] == "Chronelle":
                texts.append(strings[3])
        return texts

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(10)


class SystemTray:
    """A desktop's system tray as Qt finds it on the session bus: a
    StatusNotifierWatcher mock with a host registered."""

    def __init__(self, env):
        self.env = env
        template = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "status_notifier_watcher.py")
        self.proc = subprocess.Popen(["/usr/bin/python3", "-m", "dbusmock", "--template",
                                      template], env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        if not wait_until(lambda: "boolean true" in self._send(
                "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                "org.freedesktop.DBus.NameHasOwner", "string:org.kde.StatusNotifierWatcher"), 10):
            self.stop()
            raise RuntimeError("the tray's mock did not start")

    def _send(self, *args):
        return subprocess.run(["dbus-send", "--session", "--print-reply", *args], env=self.env,
                              capture_output=True, text=True).stdout

    def items(self):
        return re.findall(r'string "([^"]*)"', self._send(
            "--dest=org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
            "org.freedesktop.DBus.Properties.Get", "string:org.kde.StatusNotifierWatcher",
            "string:RegisteredStatusNotifierItems"))

    def tooltip(self):
        return self._send(f"--dest={self.items()[-1]}", "/StatusNotifierItem",
                          "org.freedesktop.DBus.Properties.Get",
                          "string:org.kde.StatusNotifierItem", "string:ToolTip")

    def click(self):
        self._send(f"--dest={self.items()[-1]}", "/StatusNotifierItem",
                   "org.kde.StatusNotifierItem.Activate", "int32:0", "int32:0")

    def status(self):
        """The icon's Status: "Active", "NeedsAttention" ("" while unreadable)."""
        out = self._send(f"--dest={self.items()[-1]}", "/StatusNotifierItem",
                         "org.freedesktop.DBus.Properties.Get",
                         "string:org.kde.StatusNotifierItem", "string:Status")
        found = re.search(r'string "([^"]*)"', out)
        return found.group(1) if found else ""

    def _menu(self):
        bus = dbus.bus.BusConnection(self.env["DBUS_SESSION_BUS_ADDRESS"])
        item = bus.get_object(self.items()[-1], "/StatusNotifierItem", introspect=False)
        path = item.Get("org.kde.StatusNotifierItem", "Menu",
                        dbus_interface="org.freedesktop.DBus.Properties")
        return dbus.Interface(bus.get_object(self.items()[-1], path, introspect=False),
                              "com.canonical.dbusmenu")

    def menu(self):
        """The icon's menu as a panel reads it (dbusmenu): {label: (id, enabled)}."""
        _, (_, _, children) = self._menu().GetLayout(0, -1, dbus.Array([], signature="s"))
        return {str(c[1]["label"]): (int(c[0]), bool(c[1].get("enabled", True)))
                for c in children if "label" in c[1]}

    def menu_click(self, label):
        item_id = self.menu()[label][0]
        self._menu().Event(item_id, "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0))

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(10)


class XEmbedTray:
    """A desktop's XEmbed system tray: trayer, docked at the top right of the
    display. Qt uses it when no StatusNotifier host is on the session bus."""

    def __init__(self, env):
        self.env = env
        self.proc = subprocess.Popen(["trayer", "--edge", "top", "--align", "right",
                                      "--widthtype", "pixel", "--width", "48", "--height", "24"],
                                     env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        if not wait_until(lambda: self._panel() is not None, 10):
            self.stop()
            raise RuntimeError("trayer did not start")

    def _tree(self):
        return subprocess.run(["xwininfo", "-root", "-tree"], env=self.env, capture_output=True,
                              text=True).stdout.splitlines()

    def _panel(self):
        for line in self._tree():
            if '("panel" "trayer")' in line:
                return line
        return None

    def icon(self):
        """The window id of the program's icon docked in the tray, None when none."""
        lines = self._tree()
        for i, line in enumerate(lines):
            if '("panel" "trayer")' not in line:
                continue
            depth = len(line) - len(line.lstrip())
            for child in lines[i + 1:]:
                if len(child) - len(child.lstrip()) <= depth:
                    break
                if '"Chronelle"' in child:
                    return child.split()[0]
        return None

    def click(self):
        subprocess.run(["xdotool", "mousemove", "--window", self.icon(), "11", "11", "click",
                        "1"], env=self.env, check=True)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(10)


def ask_to_close(env, window):
    """What a window manager does on a click on the title bar's close button: a
    WM_DELETE_WINDOW message to the window (libX11 through ctypes)."""

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(env["DISPLAY"].encode())
    event = Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = int(window)
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(display, int(window), 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)

"""The real program on NetworkManager: a mock of NetworkManager (python3-dbusmock)
on a private system bus, the program under Xvfb read through the accessibility
bus. Run by tests/dialup/with_nm_mock.sh, which starts the bus and the mock and
sets DBUS_SYSTEM_BUS_ADDRESS."""

import os
import re
import struct
import subprocess
import sys
import time
import unittest
import uuid

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
from harness import find, press, wait_text, wait_until, ini_value  # noqa: E402

import dbus  # noqa: E402  (python3-dbus, with python3-dbusmock)

NM = "org.freedesktop.NetworkManager"
NM_PATH = "/org/freedesktop/NetworkManager"
ENTRY = "Mobile Test"
TITLE = "Chronelle"
QUIET_SECONDS = 5
# A slow machine (the sanitizer build) stretches the bounds and, with them, the
# mock's slowness, so that a window held by a reply is still told apart.
SLOW = getattr(harness, "SLOWDOWN", 1.0)



class NetworkManagerMock:
    """The mock on the private system bus."""

    def __init__(self):
        self.bus = dbus.SystemBus()
        self.mock = dbus.Interface(self.bus.get_object(NM, "/org/freedesktop"),
                                   "org.freedesktop.DBus.Mock")
        self.manager = dbus.Interface(self.bus.get_object(NM, NM_PATH), NM)
        self.settings = dbus.Interface(self.bus.get_object(NM, NM_PATH + "/Settings"),
                                       NM + ".Settings")
        self.properties = dbus.Interface(self.bus.get_object(NM, NM_PATH),
                                         "org.freedesktop.DBus.Properties")

    def reset(self, delay_ms, more=()):
        self.mock.Reset()
        self.mock.SetActivationDelay(dbus.UInt32(delay_ms))
        for name, kind in ((ENTRY, "gsm"), ("Filaire", "802-3-ethernet"), *more):
            settings = {
                "connection": dbus.Dictionary({"id": name, "type": kind,
                                               "uuid": str(uuid.uuid4())}, signature="sv"),
                "ipv4": dbus.Dictionary({"method": "auto"}, signature="sv"),
            }
            if kind == "gsm":
                settings["gsm"] = dbus.Dictionary({"username": "jean", "password": "secret"},
                                                  signature="sv")
            self.settings.AddConnection(dbus.Dictionary(settings, signature="sa{sv}"))

    def active(self):
        return [str(p) for p in self.properties.Get(NM, "ActiveConnections")]

    def unique_name_of(self, pid):
        """The bus name of the process `pid` on this bus."""
        daemon = dbus.Interface(self.bus.get_object("org.freedesktop.DBus",
                                                    "/org/freedesktop/DBus"),
                                "org.freedesktop.DBus")
        for name in daemon.ListNames():
            if name.startswith(":"):
                try:
                    if int(daemon.GetConnectionUnixProcessID(name)) == pid:
                        return str(name)
                except dbus.DBusException:
                    continue
        return None


def method_calls_during(sender, seconds):
    """The method calls `sender` sends on the system bus over `seconds`, as a
    monitor on the bus sees them."""
    monitor = subprocess.Popen(
        ["dbus-monitor", "--address", os.environ["DBUS_SYSTEM_BUS_ADDRESS"], "--profile",
         f"type='method_call',sender='{sender}'"],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    lines = []
    # The monitor is in place once the bus has taken its name back.
    while True:
        line = monitor.stdout.readline()
        if not line or "NameLost" in line:
            break
    time.sleep(seconds)
    monitor.terminate()
    out, _ = monitor.communicate(timeout=10)
    lines = [line for line in out.splitlines() if line.startswith("mc\t")]
    return lines


class CallMonitor:
    """The method calls `sender` sends on the system bus while it runs, as a
    monitor on the bus sees them (their members)."""

    def __init__(self, sender):
        self.process = subprocess.Popen(
            ["dbus-monitor", "--address", os.environ["DBUS_SYSTEM_BUS_ADDRESS"], "--profile",
             f"type='method_call',sender='{sender}'"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        while True:  # in place once the bus has taken its name back
            line = self.process.stdout.readline()
            if not line or "NameLost" in line:
                break

    def stop(self):
        self.process.terminate()
        out, _ = self.process.communicate(timeout=10)
        return [line.split("\t")[-1] for line in out.splitlines() if line.startswith("mc\t")]


def visible_windows(env):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$"],
                         env=env, capture_output=True, text=True).stdout
    return out.split()


def window_pixels(env, window):
    """The distinct pixel values of a window, read from the X server (xwd)."""
    data = subprocess.run(["xwd", "-silent", "-id", window], env=env, capture_output=True,
                          check=True).stdout
    fields = struct.unpack(">25I", data[:100])
    header_size, ncolors = fields[0], fields[19]
    width, height, bytes_per_line, bits_per_pixel = fields[4], fields[5], fields[12], fields[11]
    start = header_size + ncolors * 12
    step = bits_per_pixel // 8
    seen = set()
    for y in range(0, height, 2):
        row = data[start + y * bytes_per_line: start + y * bytes_per_line + width * step]
        for x in range(0, len(row), step * 2):
            seen.add(row[x:x + step])
    return seen


class OnNetworkManager(harness.SessionCase):
    @classmethod
    def setUpClass(cls):
        if not os.environ.get("CHRONELLE_NM_MOCK"):
            raise unittest.SkipTest("run through tests/dialup/with_nm_mock.sh (ctest does)")
        super().setUpClass()
        cls.nm = NetworkManagerMock()

    def start_counter(self, delay_ms):
        self.session.reset_home()
        self.nm.reset(delay_ms)
        return self.launch_counter({"CHRONELLE_DIALUP": "networkmanager"})

    def counter_window(self):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$"],
                             env=self.session.env, capture_output=True, text=True).stdout
        windows = out.split()
        self.assertTrue(windows, "no visible window")
        return windows[-1]

    def test_quiet_while_connected_and_dropped_line_recorded(self):
        s = self.session
        proc = self.start_counter(200)
        pressed = time.monotonic()
        press("Connexion")
        self.assertIsNotNone(find(lambda n: n.name == "Déconnexion", 10), "not connected")
        self.assertEqual(len(self.nm.active()), 1)

        sender = self.nm.unique_name_of(proc.pid)
        self.assertIsNotNone(sender, "the program is not on the system bus")
        calls = method_calls_during(sender, QUIET_SECONDS)
        self.assertEqual(calls, [], f"D-Bus method calls in {QUIET_SECONDS} connected seconds")

        # The network drops the line.
        dropped = time.monotonic()
        self.nm.manager.DeactivateConnection(dbus.ObjectPath(self.nm.active()[0]))

        def recorded():
            try:
                journal = s.read("journal.txt").decode("utf-8")
                used = ini_value(s.read("config.ini"), ENTRY, "temps connecte")
            except OSError:
                return False
            return f"1=Fai:{ENTRY}" in journal and used not in (None, "", "0")

        self.assertTrue(wait_until(recorded, 5, 0.02), "the dropped line was not recorded")
        elapsed = time.monotonic() - dropped
        print(f"recorded {elapsed:.2f} s after the line dropped", file=sys.stderr)
        # Told by the service's signal, not found by a later look (a slow build
        # stretches the margin).
        self.assertLessEqual(elapsed, 1.5 * harness.SLOWDOWN,
                             f"recorded {elapsed:.2f} s after the line dropped")
        used = int(ini_value(s.read("config.ini"), ENTRY, "temps connecte"))
        longest = max(QUIET_SECONDS + 4, int(dropped - pressed) + 1)
        self.assertTrue(QUIET_SECONDS <= used <= longest, used)
        line = re.search(r"^1=Fai:(.*) - Début:\d\d:\d\d:\d\d - Durée:(\d+)h(\d\d)mn(\d\d)sec",
                         s.read("journal.txt").decode("utf-8"), re.M)
        self.assertIsNotNone(line)
        self.assertEqual(line.group(1), ENTRY)
        self.assertIsNotNone(find(lambda n: n.name == "Connexion", 10))
        self.assertIsNone(proc.poll())

    def test_window_lives_during_a_long_activation(self):
        s = self.session
        proc = self.start_counter(10000)
        window = self.counter_window()
        started = time.monotonic()
        press("Connexion")
        self.assertIsNotNone(wait_text(f"Connexion à {ENTRY} en cours", 5))
        time.sleep(1)

        # Painted again at once after being hidden and shown.
        s.xdotool("windowunmap", "--sync", window)
        s.xdotool("windowmap", "--sync", window)
        time.sleep(0.5)
        self.assertGreater(len(window_pixels(s.env, window)), 3, "the window was not repainted")

        # Keys are answered: Tab moves the focus from control to control.
        def focused():
            node = find(lambda n: n.getState().contains(harness.pyatspi.STATE_FOCUSED)
                        and n.getRole() != harness.pyatspi.ROLE_FRAME, 2)
            return (node.name, node.getRoleName()) if node is not None else None

        s.xdotool("windowfocus", "--sync", window)
        button = find(lambda n: n.getRole() == harness.pyatspi.ROLE_PUSH_BUTTON
                      and n.name == "Connexion", 2)
        self.assertIsNotNone(button)
        button.queryComponent().grabFocus()
        self.assertTrue(wait_until(lambda: focused() == ("Connexion", "push button"), 2),
                        focused())
        before = focused()
        s.xdotool("key", "Tab")
        self.assertTrue(wait_until(lambda: focused() != before, 2),
                        f"Tab was not answered (focus stayed on {before})")
        self.assertLess(time.monotonic() - started, 9, "the checks outlasted the activation")
        self.assertEqual(len(self.nm.active()), 1)  # still activating

        self.assertIsNotNone(find(lambda n: n.name == "Déconnexion", 15), "not connected")
        self.assertGreaterEqual(time.monotonic() - started, 9.5)
        press("Déconnexion")
        self.assertIsNotNone(find(lambda n: n.name == "Connexion", 10))
        self.assertEqual(self.nm.active(), [])
        self.assertIsNone(proc.poll())

    def focused(self):
        node = find(lambda n: n.getState().contains(harness.pyatspi.STATE_FOCUSED)
                    and n.getRole() != harness.pyatspi.ROLE_FRAME, 2)
        return (node.name, node.getRoleName()) if node is not None else None

    def assert_key_answered(self, within):
        """Tab moves the focus from control to control within `within` seconds."""
        before = self.focused()
        sent = time.monotonic()
        self.session.xdotool("key", "Tab")
        self.assertTrue(wait_until(lambda: self.focused() != before, within, 0.02),
                        f"Tab was not answered (focus stayed on {before})")
        return time.monotonic() - sent

    def test_slow_service_holds_nothing(self):
        """Every answer of NetworkManager takes 3 s: the counter window follows
        the start-up window at once and answers keys, its list fills as the
        profiles arrive, and a selection does not hold it."""
        s = self.session
        s.reset_home()
        self.nm.reset(200, more=(("Mobile Deux", "gsm"),))
        # Replies take 3 s whatever the build: the mock answers one call at a
        # time, and a longer wait per reply queues them past the program's
        # own time-out.
        self.nm.mock.SetReplyDelay(dbus.UInt32(3000))
        try:
            proc = s.launch({"CHRONELLE_DIALUP": "networkmanager"})
            self.assertTrue(wait_until(lambda: visible_windows(s.env), 20, 0.02),
                            "no start-up window")
            intro = visible_windows(s.env)[0]
            self.assertTrue(wait_until(lambda: intro not in visible_windows(s.env), 20, 0.01))
            closed = time.monotonic()
            self.assertTrue(wait_until(lambda: visible_windows(s.env), 5, 0.01), "no window")
            mapped = time.monotonic() - closed
            print(f"counter window mapped {mapped:.2f} s after the start-up window closed",
                  file=sys.stderr)
            self.assertLessEqual(mapped, 1.0 * SLOW)
            # It answers: its controls are read through the accessibility bus,
            # which goes through the program's event loop.
            window = visible_windows(s.env)[-1]
            button = find(lambda n: n.getRole() == harness.pyatspi.ROLE_PUSH_BUTTON
                          and n.name == "Connexion", 5)
            self.assertIsNotNone(button)
            answered = time.monotonic() - closed
            print(f"answered {answered:.2f} s after the start-up window closed", file=sys.stderr)
            self.assertLessEqual(answered, 1.0 * SLOW)
            s.xdotool("windowfocus", "--sync", window)
            button.queryComponent().grabFocus()
            self.assertTrue(wait_until(lambda: self.focused() == ("Connexion", "push button"),
                                       2), self.focused())
            self.assertLessEqual(self.assert_key_answered(1.0 * SLOW), 1.0 * SLOW)

            # The profiles arrive; a selection asks whether a password is stored.
            self.assertIsNotNone(wait_text("Mobile Deux", 60 * SLOW), "the list was not filled")
            combo = find(lambda n: n.getRole() == harness.pyatspi.ROLE_COMBO_BOX, 5)
            self.assertIsNotNone(combo)
            for _ in range(4):  # back through the controls to the list
                if (self.focused() or ("", ""))[1] == "combo box":
                    break
                before = self.focused()
                s.xdotool("key", "shift+Tab")
                wait_until(lambda: self.focused() != before, 2, 0.02)
            self.assertEqual((self.focused() or ("", ""))[1], "combo box", self.focused())
            # A selection, then a key: the key is answered at once.
            sent = time.monotonic()
            s.xdotool("key", "Down")
            s.xdotool("key", "Tab")
            self.assertTrue(wait_until(lambda: (self.focused() or ("", ""))[1] != "combo box",
                                       10, 0.02))
            answered = time.monotonic() - sent
            print(f"a key after a selection answered in {answered:.2f} s", file=sys.stderr)
            self.assertLessEqual(answered, 1.0 * SLOW)
            self.assertFalse(any("Aucune connexion" in t for t in harness.texts()))
            self.assertIsNone(proc.poll())
        finally:
            self.nm.mock.SetReplyDelay(dbus.UInt32(0))

    def test_whole_connection_writes_no_setting(self):
        """A connection from its dial to its hang-up, counters read at both
        ends, writes nothing of NetworkManager's settings (RefreshRateMs)."""
        proc = self.start_counter(200)
        device = self.nm.mock.AddModemDevice("modem0", "lo")
        profile = [p for p in self.nm.settings.ListConnections()
                   if self.nm.bus.get_object(NM, p).GetSettings(
                       dbus_interface=NM + ".Settings.Connection")["connection"]["id"] == ENTRY][0]
        self.nm.mock.SetConnectionDevice(profile, device)
        sender = self.nm.unique_name_of(proc.pid)
        self.assertIsNotNone(sender, "the program is not on the system bus")
        monitor = CallMonitor(sender)
        press("Connexion")
        self.assertIsNotNone(find(lambda n: n.name == "Déconnexion", 10), "not connected")
        press("Déconnexion")
        self.assertIsNotNone(find(lambda n: n.name == "Connexion", 10))
        self.assertTrue(wait_until(lambda: f"1=Fai:{ENTRY}" in
                                   self.session.read("journal.txt").decode("utf-8"), 10),
                        "the connection was not recorded")
        calls = monitor.stop()
        self.assertIn("ActivateConnection", calls)
        self.assertNotIn("Set", calls, calls)
        self.assertIsNone(proc.poll())

    def test_restart_of_the_service_keeps_the_count(self):
        """NetworkManager leaves the bus and comes back with the line up: the
        connection goes on, counted, as one connection."""
        s = self.session
        proc = self.start_counter(200)
        press("Connexion")
        self.assertIsNotNone(find(lambda n: n.name == "Déconnexion", 10), "not connected")
        self.nm.mock.LeaveBus(dbus.UInt32(1500))
        daemon = dbus.Interface(self.nm.bus.get_object("org.freedesktop.DBus",
                                                       "/org/freedesktop/DBus"),
                                "org.freedesktop.DBus")
        self.assertTrue(wait_until(lambda: not daemon.NameHasOwner(NM), 5, 0.02))
        self.assertTrue(wait_until(lambda: daemon.NameHasOwner(NM), 10, 0.05))
        self.nm.active()  # the program's readings are answered before this one
        self.assertIsNotNone(find(lambda n: n.name == "Déconnexion", 5), "the count stopped")
        self.assertNotIn(f"1=Fai:{ENTRY}", s.read("journal.txt").decode("utf-8"))
        press("Déconnexion")
        self.assertIsNotNone(find(lambda n: n.name == "Connexion", 10))
        journal = s.read("journal.txt").decode("utf-8")
        lines = re.findall(r"^\d+=Fai:(.*) - Début:", journal, re.M)
        self.assertEqual(lines, [ENTRY], journal)
        used = int(ini_value(s.read("config.ini"), ENTRY, "temps connecte"))
        self.assertGreaterEqual(used, 1, used)
        self.assertEqual(self.nm.active(), [])
        self.assertIsNone(proc.poll())


if __name__ == "__main__":
    harness.EXE = os.environ.get("CHRONELLE_EXE") or sys.argv.pop(1)
    unittest.main(verbosity=2)

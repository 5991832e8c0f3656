"""Lines opened outside the program, with the real program under Xvfb on a
NetworkManager mock (python3-dbusmock on a private system bus): with "suivi
automatique" a connection activated by another client is counted, and once
deactivated it leaves its record and its journal line; without the setting
nothing is counted. Run by tests/dialup/with_nm_mock.sh."""

import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
from harness import find, wait_until  # noqa: E402
from tracking_common import journal_durations, prepare, used  # noqa: E402

import dbus  # noqa: E402  (python3-dbus, with python3-dbusmock)
from test_networkmanager import ENTRY, NetworkManagerMock  # noqa: E402

CONNECTED_SECONDS = 5
SECOND = "Second ADSL"  # another listed profile, opened by another client


def _seconds_shown(text):
    """The seconds of a duration under a minute as the counter shows it, else -1."""
    found = re.fullmatch(r"000:00:(\d\d)", text or "")
    return int(found.group(1)) if found else -1


class LinesOpenedElsewhere(harness.SessionCase):
    @classmethod
    def setUpClass(cls):
        if not os.environ.get("CHRONELLE_NM_MOCK"):
            raise unittest.SkipTest("run through tests/dialup/with_nm_mock.sh (ctest does)")
        super().setUpClass()
        cls.nm = NetworkManagerMock()

    def start(self, automatic, before=None, more=()):
        self.session.reset_home()
        self.nm.reset(100, more)
        if before:
            before()
        prepare(self.session, ENTRY, 3600, suivi_automatique=automatic)
        return self.launch_counter({"CHRONELLE_DIALUP": "networkmanager"},
                                   names=("Connexion", "Déconnexion"))

    def profile(self, name=ENTRY):
        for path in self.nm.settings.ListConnections():
            settings = dbus.Interface(self.nm.bus.get_object("org.freedesktop.NetworkManager",
                                                             path),
                                      "org.freedesktop.NetworkManager.Settings.Connection")
            if settings.GetSettings()["connection"]["id"] == name:
                return path
        self.fail("no profile " + name)

    def activate_elsewhere(self, name=ENTRY):
        """The desktop's network menu opens the line: another client on the bus."""
        self.nm.manager.ActivateConnection(self.profile(name), dbus.ObjectPath("/"),
                                           dbus.ObjectPath("/"))

    def activated_ids(self):
        """The profiles whose active connection is activated, sorted."""
        ids = []
        for path in self.nm.active():
            properties = dbus.Interface(self.nm.bus.get_object("org.freedesktop.NetworkManager",
                                                               path),
                                        "org.freedesktop.DBus.Properties")
            active = "org.freedesktop.NetworkManager.Connection.Active"
            try:
                if properties.Get(active, "State") == 2:
                    ids.append(str(properties.Get(active, "Id")))
            except dbus.exceptions.DBusException:
                continue  # deactivated and gone since it was listed
        return sorted(ids)

    def deactivate_elsewhere(self):
        for path in self.nm.active():
            self.nm.manager.DeactivateConnection(dbus.ObjectPath(path))

    def test_counted_when_asked(self):
        s = self.session
        proc = self.start("1")
        activated_at = time.monotonic()
        self.activate_elsewhere()
        self.assertIsNotNone(find(lambda n: n.name == "Déconnexion", 10), "not taken over")
        # The line stays up until the counter shows its seconds.
        self.assertIsNotNone(find(lambda n: _seconds_shown(n.name) >= CONNECTED_SECONDS, 20),
                             harness.texts())
        self.deactivate_elsewhere()
        # What passed from the activation to the deactivation bounds the count
        # (on a slow machine, seeing the take-over takes time of its own).
        longest = max(CONNECTED_SECONDS, int(time.monotonic() - activated_at)) + 1
        self.assertTrue(wait_until(lambda: journal_durations(s, ENTRY) != [], 5, 0.05),
                        "no journal line")
        self.assertTrue(CONNECTED_SECONDS <= used(s, ENTRY) <= longest, used(s, ENTRY))
        self.assertEqual(journal_durations(s, ENTRY), [used(s, ENTRY)])
        self.assertIsNotNone(find(lambda n: n.name == "Connexion", 5))
        self.assertEqual(s.opened(), [])  # no start page for a line opened elsewhere
        self.assertIsNone(proc.poll())

    def test_deconnexion_hangs_up_the_counted_line_only(self):
        """A second listed line opened by another client while one is counted:
        Déconnexion ends the counted line only, and the second one is counted
        in its turn."""
        s = self.session
        proc = self.start("1", more=((SECOND, "pppoe"),))
        self.activate_elsewhere()
        self.assertIsNotNone(find(lambda n: n.name == "Déconnexion", 10), "not taken over")
        self.activate_elsewhere(SECOND)
        self.assertTrue(wait_until(lambda: self.activated_ids() == sorted([ENTRY, SECOND]), 10),
                        self.activated_ids())
        harness.press("Déconnexion")
        self.assertTrue(wait_until(lambda: journal_durations(s, ENTRY) != [], 10, 0.05),
                        "no journal line")
        self.assertTrue(wait_until(lambda: self.activated_ids() == [SECOND], 10),
                        self.activated_ids())
        # Still up a moment later: the program hung up nothing else.
        self.assertFalse(wait_until(lambda: self.activated_ids() != [SECOND], 1, 0.1),
                         self.activated_ids())
        # Counted in its turn: its end leaves its own journal line.
        self.deactivate_elsewhere()
        self.assertTrue(wait_until(lambda: journal_durations(s, SECOND) != [], 10, 0.05),
                        "the second line was not counted")
        self.assertIsNone(proc.poll())

    def test_line_up_at_start_taken_over(self):
        s = self.session

        def opened():
            self.activate_elsewhere()
            self.assertTrue(wait_until(lambda: self.activated_ids() == [ENTRY], 5, 0.05),
                            "not activated")

        started_at = time.monotonic()
        proc = self.start("1", before=opened)
        self.assertIsNotNone(find(lambda n: n.name == "Déconnexion", 10), "not taken over")
        self.assertNotIn("Une connexion Internet est actuellement en cours.", harness.texts())
        # The line stays up until the counter shows two seconds used.
        self.assertIsNotNone(find(lambda n: _seconds_shown(n.name) >= 2, 10), harness.texts())
        self.deactivate_elsewhere()
        longest = max(4, int(time.monotonic() - started_at) + 1)
        self.assertTrue(wait_until(lambda: journal_durations(s, ENTRY) != [], 5, 0.05),
                        "no journal line")
        self.assertTrue(2 <= used(s, ENTRY) <= longest, used(s, ENTRY))
        self.assertIsNone(proc.poll())

    def test_not_counted_by_default(self):
        s = self.session
        proc = self.start("0")
        self.activate_elsewhere()
        self.assertTrue(wait_until(lambda: self.activated_ids() == [ENTRY], 5, 0.05),
                        "not activated")
        # Not taken over, however long it is looked for.
        self.assertIsNone(find(lambda n: n.name == "Déconnexion", 3))
        self.deactivate_elsewhere()
        self.assertTrue(wait_until(lambda: self.nm.active() == [], 5, 0.05), "still active")
        # Nothing counted, nor written at the line's end.
        self.assertFalse(wait_until(lambda: used(s, ENTRY) != 0 or journal_durations(s, ENTRY),
                                    1, 0.1), used(s, ENTRY))
        self.assertEqual(used(s, ENTRY), 0)
        self.assertEqual(journal_durations(s, ENTRY), [])
        self.assertIsNone(proc.poll())


if __name__ == "__main__":
    harness.EXE = os.environ.get("CHRONELLE_EXE") or sys.argv.pop(1)
    unittest.main(verbosity=2)

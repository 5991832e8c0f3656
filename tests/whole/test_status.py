"""The status service and `chronelle --status` with the real program under Xvfb
on a private session bus and the demo phonebook: the service's properties, their
changes told when they happen (never once a second), its commands and their
errors, a second start bringing the counter back, and the command's formats
with the program running and not."""

import json
import os
import subprocess
import sys
import time
import unittest

import dbus

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
from harness import find, wait_until  # noqa: E402
from tracking_common import SystemTray, prepare  # noqa: E402

ENTRY = "Démo Test"
OTHER = "Démo Autre"
PHONEBOOK = (f"[{ENTRY}]\r\nutilisateur=jean\r\nmot de passe=secret\r\nresultat=connecte\r\n"
             f"delai=200\r\nduree=\r\n[{OTHER}]\r\nutilisateur=paul\r\nmot de passe=secret\r\n")
NAME = "fr.trevalde.Chronelle1"
PATH = "/fr/trevalde/Chronelle1"


class Service:
    """The program's status service, as a panel reaches it."""

    def __init__(self, env):
        self.bus = dbus.bus.BusConnection(env["DBUS_SESSION_BUS_ADDRESS"])

    def up(self):
        return bool(self.bus.name_has_owner(NAME))

    def _object(self):
        return self.bus.get_object(NAME, PATH, introspect=False)

    def props(self):
        return {str(k): (str(v) if isinstance(v, dbus.String) else int(v))
                for k, v in self._object().GetAll(NAME, dbus_interface=dbus.PROPERTIES_IFACE)
                .items()}

    def call(self, method, *args):
        """None when the call succeeds, else (error name, message)."""
        try:
            getattr(self._object(), method)(*args, dbus_interface=NAME)
            return None
        except dbus.DBusException as error:
            return (error.get_dbus_name(), error.get_dbus_message())


class Monitor:
    """Counts the PropertiesChanged signals of the service's object."""

    def __init__(self, env, log):
        self.log = log
        self.out = open(log, "w", encoding="utf-8")
        self.proc = subprocess.Popen(
            ["dbus-monitor", "--session",
             f"type='signal',path='{PATH}',interface='org.freedesktop.DBus.Properties'"],
            env=env, stdout=self.out, stderr=subprocess.DEVNULL)

    def signals(self):
        with open(self.log, encoding="utf-8", errors="replace") as f:
            text = f.read()
        return text.split("member=PropertiesChanged")[1:]

    def stop(self):
        self.proc.terminate()
        self.proc.wait(10)
        self.out.close()


class StatusService(harness.SessionCase):
    def setUp(self):
        self.session.reset_home()
        self.session.write_data("demo-phonebook.ini", PHONEBOOK)

    def status(self, *args):
        return subprocess.run([harness.EXE, *args], env=self.session.env, capture_output=True,
                              timeout=30)

    def write_record(self, total, used, entry=ENTRY):
        s = self.session
        prepare(s, entry, total)
        data = s.read("config.ini").decode("utf-8").replace(
            "temps connecte=0", f"temps connecte={used}").replace(
            f"temps restant={total}", f"temps restant={abs(total - used)}")
        s.write_data("config.ini", data)

    def test_status_from_the_files(self):
        # Not running: the files read, nothing written, nothing made.
        cases = [  # total, used, format, class, percentage, exit code
            (3600, 600, "json", "normal", 16, 0),
            (3600, 3400, "json", "warning", 94, 0),
            (3600, 4000, "json", "exceeded", 111, 0),
            (0, 4000, "json", "normal", None, 0),
            (3600, 4000, "i3blocks", None, None, 33),
            (3600, 600, "i3blocks", None, None, 0),
        ]
        for total, used, fmt, kind, percentage, code in cases:
            with self.subTest(total=total, used=used, fmt=fmt):
                self.write_record(total, used)
                before = sorted(os.listdir(self.session.data("")))
                out = self.status(f"--status={fmt}")
                self.assertEqual(out.returncode, code, out.stderr)
                self.assertEqual(sorted(os.listdir(self.session.data(""))), before)
                if fmt == "json":
                    answer = json.loads(out.stdout)
                    self.assertEqual(answer["class"], kind)
                    self.assertEqual(answer.get("percentage"), percentage)
                    self.assertLessEqual({"text", "tooltip", "class"}, set(answer))
                    self.assertIn(ENTRY, answer["tooltip"])
                else:
                    self.assertEqual(len(out.stdout.decode().splitlines()), 3)
        self.write_record(72000, 45296)
        out = self.status("--status")
        self.assertEqual(out.stdout.decode(), f"{ENTRY}: 012:34:56 utilisées sur 020:00:00, "
                                              "reste 007:25:04\n")

    def test_status_bad_input(self):
        s = self.session
        self.write_record(3600, 600)
        out = self.status("--status=xml")
        self.assertEqual(out.returncode, 2)
        self.assertIn("Format inconnu", out.stderr.decode())
        out = self.status("--status", "--connection", "Personne")
        self.assertEqual(out.returncode, 2)
        self.assertIn("Connexion inconnue", out.stderr.decode())
        # A damaged record file: told, and left byte for byte.
        damaged = b"[D\xc3\xa9mo Test]\r\ntemps total=abc\r\ntemps connecte=\x00\x01\r\n"
        with open(s.data("config.ini"), "wb") as f:
            f.write(damaged)
        out = self.status("--status=json")
        self.assertEqual(out.returncode, 1)
        self.assertIn("endommagé", out.stderr.decode())
        self.assertEqual(out.stdout, b"")
        self.assertEqual(s.read("config.ini"), damaged)
        # No data folder: none made.
        missing = os.path.join(s.root, "absent")
        out = subprocess.run([harness.EXE, "--status"], capture_output=True, timeout=30,
                             env=dict(s.env, CHRONELLE_HOME=missing))
        self.assertEqual(out.returncode, 1)
        self.assertFalse(os.path.exists(missing))

    def test_status_from_the_running_program(self):
        s = self.session
        self.write_record(3600, 100)
        self.launch_counter()
        service = Service(s.env)
        self.assertTrue(wait_until(service.up, 10), "the service did not appear")
        answer = json.loads(self.status("--status=json").stdout)
        self.assertEqual(answer["class"], "normal")
        self.assertIsNone(service.call("Connect", ENTRY))
        self.assertTrue(wait_until(lambda: service.props()["UsedSeconds"] >= 103, 20))
        out = self.status("--status=json")
        self.assertEqual(out.returncode, 0, out.stderr)
        answer = json.loads(out.stdout)
        self.assertEqual(answer["class"], "connected")
        self.assertIn("Connecté depuis", answer["tooltip"])
        # The live seconds, not the file's (written at the connection's end).
        used = int(answer["text"][:3]) * 3600 + int(answer["text"][4:6]) * 60 + int(
            answer["text"][7:9])
        self.assertGreaterEqual(used, 103)
        # Another connection: its record on disk (made by the program at start).
        out = self.status("--status=json", "--connection", OTHER)
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertEqual(json.loads(out.stdout)["class"], "normal")
        self.assertIn(OTHER, json.loads(out.stdout)["tooltip"])

    def test_properties_changes_and_commands(self):
        s = self.session
        prepare(s, ENTRY, 3600)
        proc = self.launch_counter()
        service = Service(s.env)
        self.assertTrue(wait_until(service.up, 10), "the service did not appear")
        props = service.props()
        self.assertEqual(props["Connection"], ENTRY)
        self.assertEqual(props["State"], "idle")
        self.assertEqual((props["UsedSeconds"], props["AllowanceSeconds"],
                          props["RemainingSeconds"], props["ConnectedSince"]), (0, 3600, 3600, 0))
        self.assertRegex(props["PeriodEnd"], r"^\d{4}-\d\d-01$")
        self.assertGreater(props["DailyBudgetSeconds"], 0)
        self.assertEqual(props["DataFolder"], s.data(""))
        # No volume allowance: unlimited; no forecast on an unused allowance.
        self.assertEqual((props["VolumeAllowanceBytes"], props["VolumeCountedBytes"],
                          props["TimeForecast"], props["VolumeForecast"]), (0, 0, "", ""))
        # The counter window shows the same allowance and time left.
        self.assertIsNotNone(find(lambda n: n.name == "001:00:00", 5))

        monitor = Monitor(s.env, os.path.join(s.root, "monitor.log"))
        try:
            # An unknown name: an error in French, and nothing changes.
            error = service.call("Connect", "Personne")
            self.assertEqual(error, (f"{NAME}.Error.UnknownConnection",
                                     "La connexion « Personne » n'existe pas."))
            self.assertEqual(service.call("Disconnect")[0], f"{NAME}.Error.NotConnected")
            self.assertEqual(service.props()["State"], "idle")

            self.assertIsNone(service.call("Connect", ENTRY))
            self.assertTrue(wait_until(lambda: service.props()["State"] == "connected", 15))
            self.assertIsNotNone(find(lambda n: n.name == "Déconnexion", 10))
            began = service.props()["ConnectedSince"]
            self.assertLessEqual(abs(began - time.time()), 5)
            self.assertTrue(wait_until(lambda: any("connected" in m for m in monitor.signals()),
                                       10), "no PropertiesChanged for the connection")
            self.assertEqual(service.call("Connect", ENTRY)[0], f"{NAME}.Error.Connected")

            # 30 connected seconds: the used time read live, few signals.
            told = len(monitor.signals())
            self.assertTrue(wait_until(lambda: service.props()["UsedSeconds"] >= 30, 60))
            self.assertLessEqual(len(monitor.signals()) - told, 3, monitor.signals())
            self.assertEqual(service.props()["RemainingSeconds"],
                             3600 - service.props()["UsedSeconds"])

            self.assertIsNone(service.call("Disconnect"))
            self.assertTrue(wait_until(lambda: service.props()["State"] == "idle", 15))
            self.assertTrue(wait_until(lambda: any('"idle"' in m for m in monitor.signals()), 10))
            props = service.props()
            self.assertEqual(props["ConnectedSince"], 0)
            self.assertGreaterEqual(props["UsedSeconds"], 30)
            self.assertIsNotNone(find(lambda n: n.name == "Connexion", 10))
        finally:
            monitor.stop()
        self.assertIsNone(proc.poll())

    def test_second_start_shows_the_counter(self):
        s = self.session
        tray = SystemTray(s.env)
        try:
            prepare(s, ENTRY, 3600, zone_de_notification="1")
            proc = self.launch_counter()
            self.assertTrue(wait_until(lambda: tray.items() != [], 10), "no icon in the tray")

            def shown():
                return subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                       "^Chronelle$"], env=s.env, capture_output=True,
                                      text=True).stdout.strip() != ""

            tray.click()
            self.assertTrue(wait_until(lambda: not shown(), 10), "the counter is still shown")
            # A start that cannot reach it (no session bus) still says why it stops.
            lost = s.launch({"DBUS_SESSION_BUS_ADDRESS": "unix:path=" +
                             os.path.join(s.root, "no-bus")})
            self.assertTrue(wait_until(shown, 20), "no message from the start that failed")
            self.assertIsNone(lost.poll())
            lost.kill()
            lost.wait(10)
            self.assertTrue(wait_until(lambda: not shown(), 10))
            second = s.launch()
            self.assertEqual(second.wait(30), 0)
            self.assertTrue(wait_until(shown, 10), "the counter was not brought back")
            self.assertIsNone(proc.poll())
        finally:
            tray.stop()


if __name__ == "__main__":
    harness.EXE = os.environ.get("CHRONELLE_EXE") or sys.argv.pop(1)
    unittest.main(verbosity=2)

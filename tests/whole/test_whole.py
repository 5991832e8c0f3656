"""The real program under Xvfb, read through the accessibility bus."""

import os
import re
import resource
import signal
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
from harness import press, wait_text, find, ini_value  # noqa: E402

CRLF = b"\r\n"

DEMO = """[Démo Test]\r
utilisateur=jean\r
mot de passe=secret\r
resultat=connecte\r
delai=200\r
duree=\r
[Démo Coupure]\r
utilisateur=marie\r
mot de passe=mdp\r
resultat=connecte\r
delai=200\r
duree=4\r
"""



def settings_value(path, key):
    with open(path, encoding="utf-8") as f:
        in_group = False
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("["):
                in_group = line == "[parametres]"
            elif in_group and "=" in line:
                k, v = line.split("=", 1)
                if k.strip().replace("%20", " ") == key:
                    return v.strip()
    return None


class WholeProgram(harness.SessionCase):
    def setUp(self):
        self.session.reset_home()

    def start_counter(self, phonebook=DEMO):
        if phonebook is not None:
            self.session.write_data("demo-phonebook.ini", phonebook)
        return self.launch_counter()

    def test_first_start_and_second_copy(self):
        s = self.session
        first = self.start_counter(phonebook=None)
        conf = s.settings_file()
        expected = {"haut": "3690", "gauche": "4515", "affichage": "4", "demarrage": "1",
                    "avertissement": "300", "journal": "1",
                    "date de debut": time.strftime("%d/%m/%Y")}
        for key, value in expected.items():
            self.assertEqual(settings_value(conf, key), value, key)
        self.assertEqual(settings_value(conf, "dossier application"), s.data(""))
        config = s.read("config.ini")
        today = time.strftime("%d/%m/%Y").encode()
        self.assertTrue(config.startswith(b";Chronelle\r\n;---------------------------------\r\n"
                                          b";fichier cr\xc3\xa9\xc3\xa9 le " + today + CRLF))
        self.assertTrue(s.read("journal.txt").startswith(
            b";*** CHRONELLE ***\r\n;--- Journal des connexions ---\r\n"))
        # A run on a temporary data folder registers no login autostart.
        self.assertEqual(os.listdir(os.path.join(s.root, "config")), ["Chronelle"])
        # The sample phonebook was created and every entry got its record.
        phonebook = s.read("demo-phonebook.ini").decode("utf-8")
        names = re.findall(r"^\[(.*)\]", phonebook, re.M)
        self.assertGreaterEqual(len(names), 3)
        for name in names:
            self.assertEqual(ini_value(s.read("config.ini"), name, "temps total"), "0")
        listed = [n.name for n in harness._walk(harness._app())
                  if n.getRole() == harness.pyatspi.ROLE_LIST_ITEM]
        self.assertEqual(listed, names)
        shown = harness.texts()
        self.assertIn("[ Illimité ]", shown)  # the first entry's allowance

        before = {n: os.stat(s.data(n)).st_mtime_ns for n in os.listdir(s.data(""))}
        with open(conf, "rb") as f:
            conf_before = f.read()
        # A second start brings the running copy's counter to the front over
        # the session bus, and ends without a word.
        second = s.launch()
        self.assertEqual(second.wait(30), 0)
        self.assertIsNone(first.poll())
        after = {n: os.stat(s.data(n)).st_mtime_ns for n in os.listdir(s.data(""))}
        self.assertEqual(before, after)
        with open(conf, "rb") as f:
            self.assertEqual(f.read(), conf_before)
        self.assertIsNone(first.poll())

    def connect_and_wait(self, seconds):
        """Connects and stays connected at least `seconds`; the time from the
        click on, which bounds what the program may count, starts now."""
        self.pressed_at = time.monotonic()
        press("Connexion")
        self.assertIsNotNone(find(lambda n: n.name == "Déconnexion", 10), "not connected")
        time.sleep(seconds)

    def check_record_and_journal(self, name, low, high):
        """The record and the journal line hold between `low` and `high`
        seconds; on a slow machine the clicks themselves take time, so the
        upper bound grows to what passed since the click on Connexion."""
        high = max(high, int(time.monotonic() - self.pressed_at) + 1)
        s = self.session
        used = int(ini_value(s.read("config.ini"), name, "temps connecte"))
        self.assertTrue(low <= used <= high, used)
        journal = s.read("journal.txt").decode("utf-8")
        self.assertIn("Nombre de connexions=1", journal)
        line = re.search(r"^1=Fai:(.*) - Début:(\d\d:\d\d:\d\d) - Durée:(\d+)h(\d\d)mn(\d\d)sec",
                         journal, re.M)
        self.assertIsNotNone(line, journal)
        self.assertEqual(line.group(1), name)
        duration = int(line.group(3)) * 3600 + int(line.group(4)) * 60 + int(line.group(5))
        self.assertTrue(low <= duration <= high, duration)

    def test_connect_count_disconnect(self):
        proc = self.start_counter()
        self.connect_and_wait(5)
        press("Déconnexion")
        self.assertIsNotNone(find(lambda n: n.name == "Connexion", 10))
        self.check_record_and_journal("Démo Test", 4, 6)
        self.assertIsNone(proc.poll())

    def test_dropped_line(self):
        phonebook = DEMO.split("[Démo Coupure]")[1]
        self.start_counter("[Démo Coupure]" + phonebook)
        self.connect_and_wait(0)
        # The line drops by itself after four seconds.
        self.assertIsNotNone(find(lambda n: n.name == "Connexion", 15), "line did not drop")
        self.check_record_and_journal("Démo Coupure", 3, 5)

    def test_terminate_while_connected(self):
        proc = self.start_counter()
        self.connect_and_wait(3)
        proc.send_signal(signal.SIGTERM)
        self.assertEqual(proc.wait(15), 0)
        self.check_record_and_journal("Démo Test", 2, 4)

    def test_terminate_during_startup_warning(self):
        # The data folder cannot be made (its parent is a file): the start-up
        # message says so; a termination signal closes it and ends the program.
        s = self.session
        blocker = s.data("fichier")
        with open(blocker, "w") as f:
            f.write("x")
        proc = s.launch({"CHRONELLE_HOME": os.path.join(blocker, "data")})
        self.assertIsNotNone(wait_text("n'est pas accessible en écriture", 20))
        proc.send_signal(signal.SIGTERM)
        self.assertEqual(proc.wait(15), 0)
        self.assertIsNone(find(lambda n: n.name == "Connexion", 1))

    def test_file_size_limit(self):
        # Under a file-size limit below the journal's size, the journal line a
        # ledger brings cannot be written: the start says so, applies the time
        # and goes on, instead of dying of SIGXFSZ.
        s = self.session
        s.write_data("demo-phonebook.ini", DEMO)
        s.write_data("journal.txt", ";" + "j" * (96 * 1024) + "\r\n")
        s.write_data("recuperation.ini",
                     "[recuperation]\r\nconnexion=Démo Test\r\n"
                     "debut=20/04/2026 21:05:09\r\ntemps connecte au debut=0\r\n"
                     "ligne du journal=\r\nsecondes comptees=37\r\nterminee=1\r\n")
        limit = 64 * 1024
        proc = s.launch(preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE,
                                                              (limit, limit)))
        shown = wait_text("n'a pas pu être écrite", 30)
        self.assertIsNotNone(shown, f"exit status {proc.poll()}")
        self.assertIsNone(proc.poll())
        self.assertEqual(ini_value(s.read("config.ini"), "Démo Test", "temps connecte"), "37")
        self.assertTrue(os.path.exists(s.data("recuperation.ini")))


if __name__ == "__main__":
    harness.EXE = os.environ.get("CHRONELLE_EXE") or sys.argv.pop(1)
    unittest.main(verbosity=2)

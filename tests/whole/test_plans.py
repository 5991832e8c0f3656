"""Plans with the real program under Xvfb on the demo phonebook: a volume
allowance cut at its limit with the warnings told by desktop notifications, a
period of 30 days reset at the connection after it ended, a one-time pack over
that still lets the user connect."""

import datetime
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
from harness import find, ini_value, press, wait_until  # noqa: E402
from tracking_common import NotificationDaemon, prepare, used  # noqa: E402

ENTRY = "Démo Test"
RATE_RECEIVED, RATE_SENT = 100000, 500  # the demo's bytes a second (sent: its default)
MO = 1024 * 1024


def phonebook(**keys):
    extra = "".join(f"{k.replace('_', ' ')}={v}\r\n" for k, v in keys.items())
    return (f"[{ENTRY}]\r\nutilisateur=jean\r\nmot de passe=secret\r\nresultat=connecte\r\n"
            f"delai=200\r\nduree=\r\n{extra}")


def day(offset):
    return (datetime.date.today() + datetime.timedelta(days=offset)).strftime("%d/%m/%Y")


class Plans(harness.SessionCase):
    def setUp(self):
        self.session.reset_home()
        self.daemon = NotificationDaemon(self.session.env)

    def tearDown(self):
        self.daemon.stop()

    def record(self, key):
        try:
            return ini_value(self.session.read("config.ini"), ENTRY, key)
        except OSError:
            return None

    def add_to_record(self, text):
        s = self.session
        data = s.read("config.ini").decode("utf-8")
        s.write_data("config.ini", data + text)

    def test_volume_allowance_cut_at_its_limit(self):
        s = self.session
        prepare(s, ENTRY, 0, raccrocher_a_la_limite="1")
        self.add_to_record(f"volume total={2 * MO}\r\n")
        s.write_data("demo-phonebook.ini", phonebook(debit_recu=RATE_RECEIVED))
        proc = self.launch_counter()
        press("Connexion")
        self.assertIsNotNone(find(lambda n: n.name == "Déconnexion", 30), "not connected")
        # 2 Mo at these rates take about 21 s; the line is cut by the program.
        cut = "La connexion Démo Test a été coupée : le volume total est atteint."
        self.assertTrue(wait_until(lambda: cut in self.daemon.texts(), 90), self.daemon.texts())
        self.assertTrue(wait_until(lambda: int(self.record("octets recus") or 0) > 0, 30),
                        "the volume was not written")
        counted = int(self.record("octets recus")) + int(self.record("octets envoyes") or 0)
        self.assertGreaterEqual(counted, 2 * MO)
        self.assertLessEqual(counted, 3 * MO)
        # Cut within 5 s of reaching the limit: the bytes past it are at most
        # 5 s of the line's rate.
        self.assertLessEqual(counted - 2 * MO, 5 * (RATE_RECEIVED + RATE_SENT))
        told = self.daemon.texts()
        self.assertIn("Démo Test : 80 % du volume total est utilisé.", told)
        self.assertEqual(told.count(cut), 1)
        self.assertEqual(self.record("alertes donnees"), "v80,v100")
        self.assertIsNotNone(find(lambda n: n.name == "Connexion", 10), "still shown connected")
        self.assertGreater(used(s, ENTRY), 0)
        self.assertIsNone(proc.poll())

    def test_period_of_30_days_reset_at_the_connection(self):
        s = self.session
        prepare(s, ENTRY, 3600)
        data = s.read("config.ini").decode("utf-8").replace("temps connecte=0",
                                                            "temps connecte=600")
        s.write_data("config.ini", data + f"periode=jours 30\r\ndebut de periode={day(-31)}\r\n")
        s.write_data("demo-phonebook.ini", phonebook())
        self.launch_counter()
        press("Connexion")
        self.assertIsNotNone(find(lambda n: n.name == "Déconnexion", 30), "not connected")
        # The second period began yesterday: the used time starts again, the
        # next reset is 30 days after it.
        self.assertTrue(wait_until(lambda: (self.record("reinitialisation") or "")
                                   .startswith(day(29)), 30), self.record("reinitialisation"))
        press("Déconnexion")
        self.assertTrue(wait_until(lambda: used(s, ENTRY) is not None
                                   and used(s, ENTRY) < 600, 30), used(s, ENTRY))

    def test_pack_over_still_connects(self):
        s = self.session
        prepare(s, ENTRY, 3600)
        data = s.read("config.ini").decode("utf-8")
        data = data.replace(f"reinitialisation={data.split('reinitialisation=')[1][:14]}",
                            f"reinitialisation={day(-1)}[01]")
        s.write_data("config.ini", data + f"periode=unique 7\r\ndebut de periode={day(-8)}\r\n")
        s.write_data("demo-phonebook.ini", phonebook())
        self.launch_counter()
        press("Connexion")
        self.assertIsNotNone(find(lambda n: n.name == "Déconnexion", 30), "not connected")
        warned = ("Le forfait de la connexion Démo Test est terminé : la connexion reste "
                  "possible, mais elle n'est plus comptée dans un forfait.")
        self.assertTrue(wait_until(lambda: warned in self.daemon.texts(), 30),
                        self.daemon.texts())
        # Not renewed: the stored end of the pack stays.
        self.assertEqual(self.record("reinitialisation"), f"{day(-1)}[01]")
        press("Déconnexion")
        self.assertIsNotNone(find(lambda n: n.name == "Connexion", 30), "still connected")


if __name__ == "__main__":
    harness.EXE = os.environ.get("CHRONELLE_EXE") or sys.argv.pop(1)
    unittest.main(verbosity=2)

"""Runs the real chronelle executable under Xvfb with a private session bus and
the accessibility bus, and reads its windows and message boxes as a screen
reader does (AT-SPI). Every run lives in its own temporary home."""

import atexit
import os
import random
import shutil
import signal
import subprocess
import tempfile
import time
import unittest


class _LazyAtspi:
    """pyatspi finds the accessibility bus when first imported: import it only
    once the session's buses exist."""

    def __getattr__(self, name):
        import pyatspi as real  # pylint: disable=import-outside-toplevel
        return getattr(real, name)


pyatspi = _LazyAtspi()

EXE = os.environ.get("CHRONELLE_EXE", "")

# Every wait for something to come (a window, a text, a file) is stretched by
# this factor: the sanitizer build runs several times slower, and a loaded
# machine slows any build. A wait that succeeds returns at once, so only a
# failing check pays for the margin.
SLOWDOWN = max(1.0, float(os.environ.get("CHRONELLE_TEST_SLOWDOWN", "1") or 1))


def start_xvfb(width=800, height=600):
    """An X server of its own; returns the process and its display name.

    The display number is drawn at random rather than left to the server:
    servers started at once by parallel tests that each take "the first free
    display" can race over one a killed server left behind and end up sharing
    it, and the accessibility library finds its bus through a property of the
    display's root window. A number already taken makes the server exit, and
    another is drawn."""
    for _ in range(20):
        started = _xvfb_once(width, height, _RANDOM.randrange(200, 30000))
        if started is None:
            continue
        xvfb, display = started
        answers = subprocess.run(["xdpyinfo", "-display", display], capture_output=True,
                                 check=False, timeout=60).returncode == 0
        if answers and xvfb.poll() is None:
            return xvfb, display
        xvfb.terminate()
        xvfb.wait(10)
    raise RuntimeError("no X server answers")


_RANDOM = random.SystemRandom()


def _xvfb_once(width, height, number):
    """The server on display `number` once it is ready, or None if it could not
    take that display."""
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", f":{number}", "-displayfd", str(w), "-screen", "0",
                             f"{width}x{height}x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stderr=subprocess.DEVNULL)
    os.close(w)
    ready = b""
    while not ready.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            break
        ready += chunk
    os.close(r)
    if not ready.strip():
        xvfb.wait(10)
        return None
    return xvfb, f":{number}"


def _dbus_send(env, *args):
    return subprocess.run(["dbus-send", "--session", "--print-reply", *args], env=env,
                          capture_output=True, text=True, check=False).stdout


def _bus_has_name(env, name):
    return "boolean true" in _dbus_send(env, "--dest=org.freedesktop.DBus",
                                        "/org/freedesktop/DBus",
                                        "org.freedesktop.DBus.NameHasOwner", f"string:{name}")


def _a11y_address(env):
    """The accessibility bus's address, or "" while it is not known."""
    reply = _dbus_send(env, "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress")
    start = reply.find('"unix:')
    return reply[start + 1:reply.index('"', start + 1)] if start >= 0 else ""


class Session:
    """Xvfb + session bus + AT-SPI bus + a temporary home."""

    def __init__(self, width=800, height=600):
        self.width, self.height = width, height
        self.root = tempfile.mkdtemp(prefix="chronelle-whole-")
        self.procs = []
        self.env = dict(os.environ)

    # -- set-up -------------------------------------------------------------
    def reset_home(self):
        """Ends the programs started so far and gives the next one a fresh home
        (the display and the buses stay: the accessibility library keeps its
        first connection for the life of the test process)."""
        for p in self.programs:
            if p.poll() is None:
                p.kill()
                p.wait(10)
        self.programs = []
        for sub in ("data", "config", "xdgdata", "runtime"):
            path = os.path.join(self.root, sub)
            shutil.rmtree(path, ignore_errors=True)
            os.makedirs(path)
        os.chmod(os.path.join(self.root, "runtime"), 0o700)
        if os.path.exists(self.opened_log):
            os.remove(self.opened_log)

    def start(self):
        atexit.register(self.stop)
        self.programs = []
        self.opened_log = os.path.join(self.root, "opened.log")
        self.reset_home()
        # The desktop's opener: records what the program asks it to open.
        bindir = os.path.join(self.root, "bin")
        os.makedirs(bindir)
        opener = os.path.join(bindir, "xdg-open")
        with open(opener, "w", encoding="utf-8") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{self.opened_log}"\n')
        os.chmod(opener, 0o755)
        xvfb, display = start_xvfb(self.width, self.height)
        self.xvfb = xvfb
        self.procs.append(xvfb)
        self.env.update({
            "DISPLAY": display,
            "CHRONELLE_HOME": os.path.join(self.root, "data"),
            "XDG_CONFIG_HOME": os.path.join(self.root, "config"),
            "XDG_DATA_HOME": os.path.join(self.root, "xdgdata"),
            "XDG_RUNTIME_DIR": os.path.join(self.root, "runtime"),
            "HOME": self.root,
            "PATH": bindir + os.pathsep + os.environ.get("PATH", ""),
            "CHRONELLE_DIALUP": "demo",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "NO_AT_BRIDGE": "0",
        })
        self.env.pop("QT_QPA_PLATFORM", None)
        # The buses keep their sockets in a runtime folder of their own, which
        # outlives the homes of the successive programs.
        busrun = os.path.join(self.root, "busrun")
        os.makedirs(busrun, mode=0o700, exist_ok=True)
        busenv = dict(self.env, XDG_RUNTIME_DIR=busrun)
        bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1",
                              "--print-pid=1"], capture_output=True, text=True, env=busenv,
                             check=True).stdout.split()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus[0]
        busenv["DBUS_SESSION_BUS_ADDRESS"] = bus[0]
        self.bus_pid = int(bus[1])
        atspi = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                 env=busenv, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        self.procs.append(atspi)
        # pyatspi reads the session bus from the environment of this process.
        for key in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
            os.environ[key] = self.env[key]
        os.environ["XDG_RUNTIME_DIR"] = busrun
        # A program started before the accessibility bus is announced, or a
        # reader that looks before then, would never see each other: wait for
        # the bus's name and its address (a loaded machine can take seconds).
        if not wait_until(lambda: _bus_has_name(busenv, "org.a11y.Bus")
                          and _a11y_address(busenv), 60):
            raise RuntimeError("the accessibility bus did not start")
        # The reader takes the bus from here first, not from the display (where
        # another session's launcher could have written its own). The program is
        # left to find it as on a desktop: Qt's own reading of this variable
        # leaves it unseen by the reader.
        os.environ["AT_SPI_BUS_ADDRESS"] = _a11y_address(busenv)
        return self

    def stop(self):
        if not os.path.isdir(self.root):
            return
        for p in reversed(self.programs + self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
        try:
            os.kill(self.bus_pid, signal.SIGTERM)
        except (OSError, AttributeError):
            pass
        shutil.rmtree(self.root, ignore_errors=True)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    # -- the program ----------------------------------------------------------
    def data(self, name):
        return os.path.join(self.root, "data", name)

    def read(self, name):
        with open(self.data(name), "rb") as f:
            return f.read()

    def opened(self):
        """What the program asked the desktop to open, in order."""
        if not os.path.exists(self.opened_log):
            return []
        with open(self.opened_log, encoding="utf-8") as f:
            return f.read().splitlines()

    def write_data(self, name, text):
        """A file of the data folder, written as given (CR LF kept)."""
        with open(self.data(name), "w", encoding="utf-8", newline="") as f:
            f.write(text)

    def settings_file(self):
        return os.path.join(self.root, "config", "Chronelle", "Chronelle.conf")

    def launch(self, extra_env=None, args=(), preexec_fn=None):
        """Starts the program; `preexec_fn` runs in the child before it (limits)."""
        env = dict(self.env)
        env.update(extra_env or {})
        self.log = os.path.join(self.root, f"chronelle-{len(self.programs)}.log")
        with open(self.log, "wb") as log:
            p = subprocess.Popen([EXE, *args], env=env, stdout=log, stderr=subprocess.STDOUT,
                                 preexec_fn=preexec_fn)
        self.programs.append(p)
        return p

    def last_words(self):
        """What the last program started said, and whether it still runs: the
        message of a failed wait."""
        program = self.programs[-1] if self.programs else None
        state = "not started" if program is None else (
            "running" if program.poll() is None else f"ended with {program.returncode}")
        try:
            with open(self.log, "rb") as f:
                said = f.read()[-3000:].decode("utf-8", "replace")
        except (OSError, AttributeError):
            said = ""
        return f"program {state}; it said:\n{said}"

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def visible_windows(self):
        """The windows mapped on the display now (a menu or a drop-down list
        that pops up is one more)."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", ""],
                               env=self.env, check=False, capture_output=True, text=True)
        return set(found.stdout.split())


# -- reading the screen through AT-SPI --------------------------------------
def _pump():
    """Lets the accessibility library take in the events that keep its view of
    the desktop current (new applications, windows and texts)."""
    from gi.repository import GLib  # pylint: disable=import-outside-toplevel
    context = GLib.MainContext.default()
    for _ in range(1000):
        if not context.pending():
            break
        context.iteration(False)


def _apps(name="chronelle"):
    """Every running copy of the program, as the accessibility bus lists them."""
    _pump()
    desktop = pyatspi.Registry.getDesktop(0)
    found = []
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name and app.name.lower() == name:
            # Windows come and go: read the tree afresh rather than from a cache.
            try:
                app.set_cache_mask(0)
                app.clear_cache()
            except Exception:  # older libraries
                pass
            found.append(app)
    return found


def _app(name="chronelle"):
    apps = _apps(name)
    return apps[0] if apps else None


def _walk(node, depth=0):
    if node is None or depth > 30:
        return
    yield node
    for i in range(node.childCount):
        try:
            yield from _walk(node.getChildAtIndex(i), depth + 1)
        except Exception:  # a node that vanished meanwhile
            continue


def _text_of(node):
    parts = [node.name or ""]
    try:
        t = node.queryText()
        parts.append(t.getText(0, t.characterCount))
    except NotImplementedError:
        pass
    except Exception:
        pass
    return "\n".join(p for p in parts if p)


def find(predicate, timeout=15.0):
    """Waits for a node of the program for which predicate(node) holds."""
    end = time.time() + timeout * SLOWDOWN
    while time.time() < end:
        for app in _apps():
            for node in _walk(app):
                try:
                    if predicate(node):
                        return node
                except Exception:
                    continue
        time.sleep(0.2)
    return None


def find_named(name, timeout=15.0):
    return find(lambda n: n.name == name, timeout)


def texts(timeout=0.0):
    """Every visible text of the program."""
    out = []
    for app in _apps():
        for node in _walk(app):
            try:
                out.append(_text_of(node))
            except Exception:
                pass
    return out


def wait_text(fragment, timeout=15.0):
    """Waits until some node's name or text holds fragment; returns that text."""
    node = find(lambda n: fragment in _text_of(n), timeout)
    return _text_of(node) if node is not None else None


def press(name, timeout=15.0):
    """Presses the button of that accessible name."""
    node = find(lambda n: n.name == name and n.getRole() == pyatspi.ROLE_PUSH_BUTTON, timeout)
    if node is None:
        raise AssertionError(f"no button {name!r}")
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click", "SetFocus") or i == 0:
            action.doAction(i)
            return
    raise AssertionError(f"button {name!r} has no press action")


def wait_until(condition, timeout=15.0, step=0.2):
    end = time.time() + timeout * SLOWDOWN
    while time.time() < end:
        if condition():
            return True
        time.sleep(step)
    return condition()


def ini_value(data, section, key):
    """Reads one value of an ini text (bytes), as the program does (first wins)."""
    current = None
    for raw in data.decode("utf-8", "replace").splitlines():
        line = raw.strip()
        if line.startswith("["):
            current = line[1:].split("]")[0].strip().lower()
        elif "=" in line and current == section.lower():
            k, v = line.split("=", 1)
            if k.strip().lower() == key.lower():
                return v.strip()
    return None


class SessionCase(unittest.TestCase):
    """Tests sharing one X server and accessibility bus; each starts the real
    program in the session's home."""

    @classmethod
    def setUpClass(cls):
        cls.session = Session().start()

    @classmethod
    def tearDownClass(cls):
        cls.session.stop()

    def launch_counter(self, extra_env=None, names=("Connexion",), timeout=60):
        """Starts the program and waits for its counter window (it follows the
        start-up window after two seconds); the program's output is shown when
        the window does not come."""
        proc = self.session.launch(extra_env)
        found = find(lambda n: n.name in names, timeout)
        if found is None:
            print(open(self.session.log).read()[-3000:], texts())
        self.assertIsNotNone(found, "no counter window")
        return proc

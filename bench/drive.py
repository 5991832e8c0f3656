#!/usr/bin/python3
"""Runs the real program under Xvfb and measures it: the tick (callgrind,
strace), exactness under load, idle cost and memory, start-up time, and the
cost of a connected minute on NetworkManager (a mock on a private system bus).

    drive.py PROGRAM STARTWATCH OUT.json [--exactness-seconds N] [--only a,b]

Each run gets its own X display, session bus and temporary home with a demo
phonebook entry that connects at once, so nothing touches the user's files.
Standard library only.
"""

import argparse
import datetime
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ENTRY = "Banc d'essai"
TITLE = "Chronelle"
COUNTER_WIDTH = 190  # the counter window's width in pixels; the start-up window is wider
BUTTON0 = (56, 42)  # middle of Bouton_0 in the counter window
SETTLE_SECONDS = 35
NM_MOCK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "dialup",
                       "nm_dialup_mock.py")
NM = "org.freedesktop.NetworkManager"


def log(*parts):
    print("[drive]", *parts, file=sys.stderr, flush=True)


def record_reset_value(today):
    first = (today.replace(day=1) + datetime.timedelta(days=32)).replace(day=1)
    return first.strftime("%d/%m/%Y") + "[01]"


class Session:
    """One program instance with its own display, session bus and home."""

    def __init__(self, program, name, wrapper=()):
        self.program = program
        self.wrapper = list(wrapper)
        self.root = tempfile.mkdtemp(prefix=f"chronelle-bench-{name}-")
        self.name = name
        self.xvfb = None
        self.bus_pid = None
        self.proc = None
        self.display = None
        self.env = None
        self._prepare_home()

    # --- set-up -------------------------------------------------------------
    def _prepare_home(self):
        r = self.root
        self.data = os.path.join(r, "data")
        for sub in ("data", "config/Chronelle", "share", "run", "bin"):
            os.makedirs(os.path.join(r, sub), exist_ok=True)
        os.chmod(os.path.join(r, "run"), 0o700)
        crlf = "\r\n"
        today = datetime.date.today()
        header = [";Chronelle", ";---------------------------------",
                  ";fichier créé le " + today.strftime("%d/%m/%Y"),
                  ";---------------------------------", ";"]
        with open(os.path.join(self.data, "config.ini"), "w", encoding="utf-8", newline="") as f:
            f.write(crlf.join(header + [
                f"[{ENTRY}]", "temps total=72000", "temps connecte=3600", "temps restant=68400",
                "reinitialisation=" + record_reset_value(today),
                "page de démarrage=https://www.example.org/chronelle/"]) + crlf)
        with open(os.path.join(self.data, "journal.txt"), "w", encoding="utf-8", newline="") as f:
            f.write(crlf.join([";*** CHRONELLE ***", ";--- Journal des connexions ---"]
                              + header[1:]) + crlf)
        with open(os.path.join(self.data, "demo-phonebook.ini"), "w", encoding="utf-8",
                  newline="") as f:
            f.write(crlf.join([f"[{ENTRY}]", "utilisateur=banc", "mot de passe=banc",
                               "resultat=connecte", "delai=0", "duree="]) + crlf)
        with open(os.path.join(r, "config/Chronelle/Chronelle.conf"), "w") as f:
            f.write("[parametres]\n"
                    "affichage=4\navertissement=300\n"
                    "date%20de%20debut=" + today.strftime("%d/%m/%Y") + "\n"
                    "demarrage=0\ndossier%20application=" + self.data + "/\n"
                    "gauche=1500\nhaut=1500\njournal=1\n")
        # The start page opens in "the browser": a stand-in that records the moment.
        opener = os.path.join(r, "bin", "xdg-open")
        with open(opener, "w") as f:
            f.write("#!/bin/sh\necho \"$@\" >> \"%s\"\n" % os.path.join(r, "opened"))
        os.chmod(opener, 0o755)

    def start_display(self):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_fd, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read_fd)
        self.display = ":" + number.decode().strip()
        bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1",
                              "--print-pid=1"], capture_output=True, text=True, check=True)
        address, pid = bus.stdout.split()[:2]
        self.bus_pid = int(pid)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("XDG_", "DBUS_", "QT_", "CHRONELLE_", "WAYLAND"))}
        env.update({
            "DISPLAY": self.display,
            "DBUS_SESSION_BUS_ADDRESS": address,
            "CHRONELLE_HOME": self.data,
            "CHRONELLE_DIALUP": "demo",
            "XDG_CONFIG_HOME": os.path.join(self.root, "config"),
            "XDG_DATA_HOME": os.path.join(self.root, "share"),
            "XDG_RUNTIME_DIR": os.path.join(self.root, "run"),
            "PATH": os.path.join(self.root, "bin") + ":" + os.environ.get("PATH", "/usr/bin:/bin"),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        })
        self.env = env

    def start_program(self, extra_env=None):
        env = dict(self.env)
        env.update(extra_env or {})
        # Under a wrapper (valgrind, which does not follow an exec), the counter
        # program itself rather than the command that starts it.
        program = self.program
        gui = os.path.join(os.path.dirname(program), "..", "libexec", "chronelle-gui")
        if self.wrapper and os.path.exists(gui):
            program = os.path.normpath(gui)
        self.proc = subprocess.Popen(self.wrapper + [program], env=env,
                                     stdout=open(os.path.join(self.root, "out.txt"), "w"),
                                     stderr=open(os.path.join(self.root, "err.txt"), "w"),
                                     start_new_session=True)
        return self.proc.pid

    # --- X helpers ------------------------------------------------------------
    def xdotool(self, *args):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)
        return result.stdout

    def counter_window(self, timeout):
        """The counter window's id and position, once it is shown."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise RuntimeError(f"{self.name}: the program ended ({self.proc.returncode})")
            for wid in self.xdotool("search", "--onlyvisible", "--name", f"^{TITLE}$").split():
                geometry = dict(line.split("=", 1) for line in
                                self.xdotool("getwindowgeometry", "--shell", wid).split())
                if int(geometry.get("WIDTH", 0)) == COUNTER_WIDTH:
                    return wid, int(geometry["X"]), int(geometry["Y"])
            time.sleep(0.2)
        raise RuntimeError(f"{self.name}: the counter window did not appear")

    def point_at_button(self, window):
        _, x, y = window
        self.xdotool("mousemove", "--sync", str(x + BUTTON0[0]), str(y + BUTTON0[1]))

    def click_connect_button(self, window, at=None):
        """Clicks Bouton_0 (at the monotonic moment `at` when given) and moves
        the pointer away; returns the moments just before and just after the
        click was sent."""
        self.point_at_button(window)
        if at is not None:
            time.sleep(max(0.0, at - time.monotonic()))
        before = time.monotonic()
        self.xdotool("click", "1")
        after = time.monotonic()
        self.xdotool("mousemove", "1000", "750")
        return before, after

    def wait_connected(self, timeout):
        opened = os.path.join(self.root, "opened")
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if os.path.exists(opened):
                return True
            time.sleep(0.05)
        raise RuntimeError(f"{self.name}: the connection did not start")

    # --- end ------------------------------------------------------------------
    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=60)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if self.bus_pid:
            try:
                os.kill(self.bus_pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()

    def cleanup(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def counted_seconds(self):
        """Seconds of the last journal line, and "temps connecte" of the record."""
        with open(os.path.join(self.data, "journal.txt"), encoding="utf-8") as f:
            durations = re.findall(r"Durée:(\d+)h(\d+)mn(\d+)sec", f.read())
        journal = None
        if durations:
            h, m, s = map(int, durations[-1])
            journal = h * 3600 + m * 60 + s
        with open(os.path.join(self.data, "config.ini"), encoding="utf-8") as f:
            used = re.search(r"^temps connecte=(\d+)", f.read(), re.M)
        return journal, (int(used.group(1)) - 3600) if used else None


# --- /proc readings -----------------------------------------------------------
def threads(pid):
    """{tid: (name, voluntary switches, involuntary switches)}"""
    out = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                status = dict(line.split(":", 1) for line in f if ":" in line)
            out[int(tid)] = (status["Name"].strip(),
                             int(status["voluntary_ctxt_switches"]),
                             int(status["nonvoluntary_ctxt_switches"]))
        except (FileNotFoundError, ProcessLookupError):
            pass
    return out


def cpu_seconds(pid):
    """Time on a CPU of all the process's threads (schedstat: nanoseconds)."""
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total / 1e9


def memory(pid):
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 3 and parts[2] == "kB":
                values[parts[0].rstrip(":")] = int(parts[1])
    return {"rss_kb": values.get("Rss", 0),
            "pss_kb": values.get("Pss", 0),
            "private_kb": values.get("Private_Clean", 0) + values.get("Private_Dirty", 0)}


def idle_window(pid, seconds):
    """CPU time and wake-ups (voluntary context switches) over `seconds`."""
    cpu0, th0 = cpu_seconds(pid), threads(pid)
    t0 = time.monotonic()
    time.sleep(seconds)
    cpu1, th1 = cpu_seconds(pid), threads(pid)
    elapsed = time.monotonic() - t0
    per_thread = []
    for tid, (name, vol, invol) in sorted(th1.items()):
        _, vol0, invol0 = th0.get(tid, (name, 0, 0))
        per_thread.append({"tid": tid, "name": name, "main": tid == pid,
                           "wakeups": vol - vol0, "preempted": invol - invol0})
    return {"seconds": round(elapsed, 2),
            "cpu_ms": round((cpu1 - cpu0) * 1000, 1),
            "wakeups_main": sum(t["wakeups"] for t in per_thread if t["main"]),
            "wakeups_all": sum(t["wakeups"] for t in per_thread),
            "threads": per_thread}


# --- the measurements ---------------------------------------------------------
def measure_idle(program, seconds, connected, extra_env=None):
    s = Session(program, "connected" if connected else "idle")
    try:
        s.start_display()
        pid = s.start_program(extra_env)
        window = s.counter_window(60)
        if connected:
            s.click_connect_button(window)
            s.wait_connected(30)
        # Past the one-off clean-ups that follow the first paints and the start of
        # the browser (Qt's pixmap cache and thread pool both wait 30 s).
        time.sleep(SETTLE_SECONDS)
        result = idle_window(pid, seconds)
        result["memory"] = memory(pid)
        result["memory_threads"] = len(os.listdir(f"/proc/{pid}/task"))
        result["connected"] = connected
        return result
    finally:
        s.stop()
        s.cleanup()


def parse_strace(path):
    """Summary table and the calls that touched a file (path-named fds or
    file-name system calls)."""
    file_calls = {"open", "openat", "openat2", "creat", "stat", "lstat", "newfstatat", "statx",
                  "access", "faccessat", "faccessat2", "readlink", "readlinkat", "unlink",
                  "unlinkat", "rename", "renameat", "renameat2", "mkdir", "mkdirat", "truncate",
                  "chmod", "fchmodat", "utimensat", "inotify_add_watch", "statfs"}
    summary, touching = {}, []
    in_table = False
    with open(path, errors="replace") as f:
        for line in f:
            if line.startswith("% time"):
                in_table = True
                continue
            if in_table:
                parts = line.split()
                if len(parts) >= 5 and parts[0][0].isdigit() and parts[-1] != "total":
                    calls = int(parts[3])
                    errors = int(parts[4]) if len(parts) == 6 else 0
                    summary[parts[-1]] = {"calls": calls, "errors": errors}
                continue
            m = re.match(r"^(?:\[pid\s+\d+\]\s+|\d+\s+)?(\w+)\((.*)", line)
            if not m:
                continue
            call, rest = m.groups()
            if call in file_calls or re.match(r"^-?\d+</", rest):
                touching.append(line.strip()[:200])
    return summary, touching


def measure_strace(program, seconds):
    s = Session(program, "strace")
    try:
        s.start_display()
        pid = s.start_program()
        window = s.counter_window(60)
        s.click_connect_button(window)
        s.wait_connected(30)
        time.sleep(2)
        out = os.path.join(s.root, "strace.txt")
        tracer = subprocess.Popen(["strace", "-f", "-C", "-yy", "-o", out, "-p", str(pid)],
                                  stderr=subprocess.DEVNULL)
        time.sleep(seconds)
        tracer.send_signal(signal.SIGINT)
        tracer.wait(timeout=60)
        summary, touching = parse_strace(out)
        return {"seconds": seconds, "summary": summary, "file_calls": touching,
                "total_calls": sum(v["calls"] for v in summary.values())}
    finally:
        s.stop()
        s.cleanup()


def parse_callgrind(path):
    """Total instructions of the dump, and calls and inclusive instructions of
    frmChronelle::Timer1_Timer."""
    names = {}
    total = 0
    calls = 0
    inclusive = 0
    current_fn = None
    pending_call = None
    with open(path, errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith(("summary:", "totals:")):
                total = max(total, int(line.split()[1]))
                continue
            m = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line)
            if m:
                kind, ident, name = m.groups()
                if name:
                    names[ident] = name
                if kind == "fn":
                    current_fn = names.get(ident, "")
                else:
                    pending_call = names.get(ident, "")
                continue
            if line.startswith("calls=") and pending_call is not None:
                target = pending_call
                count = int(line.split("=", 1)[1].split()[0])
                cost_line = next(f).split()
                if "Timer1_Timer" in target and "frmChronelle" in target and \
                        "Timer1_Timer" not in (current_fn or ""):
                    calls += count
                    inclusive += int(cost_line[1]) if len(cost_line) > 1 else 0
                pending_call = None
    return total, calls, inclusive


def measure_callgrind(program, seconds):
    s = Session(program, "callgrind")
    out = os.path.join(s.root, "callgrind.out")
    s.wrapper = ["valgrind", "--tool=callgrind", "--instr-atstart=no",
                 f"--callgrind-out-file={out}"]
    try:
        s.start_display()
        pid = s.start_program()
        window = s.counter_window(300)
        s.click_connect_button(window)
        s.wait_connected(120)
        time.sleep(3)
        subprocess.run(["callgrind_control", "-i", "on", str(pid)], capture_output=True, check=True)
        time.sleep(seconds)
        subprocess.run(["callgrind_control", "-i", "off", str(pid)], capture_output=True,
                       check=True)
        subprocess.run(["callgrind_control", "-d", str(pid)], capture_output=True, check=True)
        dumps = sorted(p for p in os.listdir(s.root) if p.startswith("callgrind.out"))
        total, calls, inclusive = 0, 0, 0
        for name in dumps:
            t, c, i = parse_callgrind(os.path.join(s.root, name))
            total, calls, inclusive = total + t, calls + c, inclusive + i
        return {"seconds": seconds, "ticks": calls, "instructions_total": total,
                "instructions_per_tick": round(total / calls) if calls else None,
                "timer_inclusive_per_tick": round(inclusive / calls) if calls else None}
    finally:
        s.stop()
        s.cleanup()


def measure_startup(program, startwatch, runs):
    s = Session(program, "startup")
    times = []
    try:
        s.start_display()
        clean = os.path.join(s.root, "clean")
        shutil.copytree(s.root, clean, ignore=shutil.ignore_patterns("clean"))
        for _ in range(runs):
            # The same files before every start: no copy left a lock or a new record behind.
            for sub in ("data", "config", "run"):
                shutil.rmtree(os.path.join(s.root, sub))
                shutil.copytree(os.path.join(clean, sub), os.path.join(s.root, sub))
            result = subprocess.run([startwatch, TITLE, program], env=s.env, capture_output=True,
                                    text=True, timeout=120)
            if result.returncode != 0:
                raise RuntimeError("startwatch: " + result.stderr.strip())
            times.append(float(result.stdout.strip()))
        return {"runs_ms": times, "median_ms": statistics.median(times)}
    finally:
        s.stop()
        s.cleanup()


class NetworkManagerBus:
    """A private system bus with the NetworkManager mock (python3-dbusmock) and
    one mobile broadband profile named like the benchmark's record."""

    def __init__(self, root):
        self.root = root
        self.bus = self.mock = None
        socket = os.path.join(root, "system_bus.sock")
        self.address = "unix:path=" + socket
        conf = os.path.join(root, "system_bus.conf")
        with open(conf, "w") as f:
            f.write(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>system</type><listen>{self.address}</listen><auth>EXTERNAL</auth>
 <policy context="default"><allow user="*"/><allow own="*"/><allow send_type="method_call"/>
 <allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/></policy></busconfig>
""")
        self.bus = subprocess.Popen(["dbus-daemon", "--config-file", conf, "--nofork",
                                     "--nopidfile"], stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while not os.path.exists(socket) and time.monotonic() < deadline:
            time.sleep(0.05)
        env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=self.address)
        self.mock = subprocess.Popen(["/usr/bin/python3", "-m", "dbusmock", "--template",
                                      NM_MOCK], env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        while time.monotonic() < deadline:
            if "true" in self.busctl("call", "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus", "NameHasOwner", "s", NM):
                break
            time.sleep(0.1)
        else:
            raise RuntimeError("the NetworkManager mock did not start")
        self.busctl("call", NM, "/org/freedesktop/NetworkManager/Settings", NM + ".Settings",
                    "AddConnection", "a{sa{sv}}", "3",
                    "connection", "3", "id", "s", ENTRY, "type", "s", "gsm",
                    "uuid", "s", "6c1e5f0e-0000-4000-8000-000000000001",
                    "gsm", "2", "username", "s", "banc", "password", "s", "banc",
                    "ipv4", "1", "method", "s", "auto")

    def busctl(self, *args):
        return subprocess.run(["busctl", f"--address={self.address}", "--no-pager", *args],
                              capture_output=True, text=True).stdout

    def unique_name_of(self, pid):
        for name in re.findall(r"(:\d+\.\d+)", self.busctl(
                "call", "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "ListNames")):
            owner = self.busctl("call", "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                "org.freedesktop.DBus", "GetConnectionUnixProcessID", "s", name)
            if owner.split()[-1:] == [str(pid)]:
                return name
        return None

    def stop(self):
        for p in (self.mock, self.bus):
            if p and p.poll() is None:
                p.terminate()
                p.wait(10)


def measure_networkmanager(program, seconds):
    """Wake-ups and D-Bus method calls of a connected window on NetworkManager:
    the calls the program sends on the system bus, seen by a monitor on the bus."""
    s = Session(program, "networkmanager")
    nm = None
    monitor = None
    try:
        nm = NetworkManagerBus(s.root)
        s.start_display()
        pid = s.start_program({"CHRONELLE_DIALUP": "networkmanager",
                               "DBUS_SYSTEM_BUS_ADDRESS": nm.address})
        window = s.counter_window(60)
        s.click_connect_button(window)
        s.wait_connected(30)
        time.sleep(SETTLE_SECONDS)
        sender = nm.unique_name_of(pid)
        if sender is None:
            raise RuntimeError("the program is not on the system bus")
        monitor = subprocess.Popen(["dbus-monitor", "--address", nm.address, "--profile",
                                    f"type='method_call',sender='{sender}'"],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        while True:  # in place once the bus has taken its name back
            line = monitor.stdout.readline()
            if not line or "NameLost" in line:
                break
        result = idle_window(pid, seconds)
        monitor.terminate()
        out, _ = monitor.communicate(timeout=10)
        calls = [line for line in out.splitlines() if line.startswith("mc\t")]
        result["dbus_method_calls"] = len(calls)
        result["dbus_calls_sample"] = calls[:10]
        result["active_connections"] = nm.busctl(
            "get-property", NM, "/org/freedesktop/NetworkManager", NM, "ActiveConnections").strip()
        return result
    finally:
        if monitor and monitor.poll() is None:
            monitor.kill()
        s.stop()
        if nm:
            nm.stop()
        s.cleanup()


STATUS_NOTIFIER_WATCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                       "tests", "whole", "status_notifier_watcher.py")


class Traffic:
    """Traffic on the loopback interface (about `rate` bytes a second each way,
    UDP datagrams to a socket of our own), and NetworkManager's mock telling the
    device's counters each second as the daemon does once a client (another
    applet) has set the device's RefreshRateMs to 1000."""

    def __init__(self, nm, device, rate=5000):
        import socket
        self.nm, self.device, self.rate = nm, device, rate
        self.stopping = threading.Event()
        self.sink = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sink.bind(("127.0.0.1", 0))
        self.source = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        nm.busctl("set-property", NM, device, NM + ".Device.Statistics", "RefreshRateMs",
                  "u", "1000")
        if nm.busctl("get-property", NM, device, NM + ".Device.Statistics",
                     "RefreshRateMs").split() != ["u", "1000"]:
            raise RuntimeError("the device's RefreshRateMs could not be set")
        self.threads = [threading.Thread(target=self._send), threading.Thread(target=self._tell)]
        for t in self.threads:
            t.start()

    def _send(self):
        target = self.sink.getsockname()
        while not self.stopping.wait(0.1):
            self.source.sendto(b"x" * (self.rate // 10), target)
            self.sink.recv(65536)

    def _tell(self):
        def counter(name):
            with open(f"/sys/class/net/lo/statistics/{name}") as f:
                return f.read().strip()
        while not self.stopping.wait(1):
            self.nm.busctl("call", NM, "/org/freedesktop", "org.freedesktop.DBus.Mock",
                           "SetDeviceCounters", "ott", self.device, counter("rx_bytes"),
                           counter("tx_bytes"))

    def stop(self):
        self.stopping.set()
        for t in self.threads:
            t.join(10)
        self.sink.close()
        self.source.close()


def ledger_counters(data_folder):
    """The counters the recovery ledger holds: (at the start, last), received."""
    try:
        with open(os.path.join(data_folder, "recuperation.ini"), encoding="utf-8") as f:
            text = f.read()
    except OSError:
        return None
    start = re.search(r"^octets recus au debut=(\d+)", text, re.M)
    last = re.search(r"^octets recus=(\d+)", text, re.M)
    return [int(start.group(1)), int(last.group(1))] if start and last else None


def measure_tray(program, seconds, networkmanager=False, volume=False):
    """Wake-ups of a connected program whose counter window is hidden in the
    system tray: a StatusNotifierWatcher mock (python3-dbusmock) on the session
    bus stands for the desktop's tray, the icon is clicked through it. With
    `networkmanager`, the line is NetworkManager's (its mock on a private
    system bus, the device's interface the loopback one) and carries traffic.
    With `volume`, the connection has a volume allowance (10 Go, far from
    reached at the demo's rate), whose readings of the line's counters add
    their wake-ups."""
    s = Session(program, "tray-nm" if networkmanager else "tray-volume" if volume else "tray")
    watcher = None
    nm = None
    traffic = None
    try:
        with open(os.path.join(s.root, "config/Chronelle/Chronelle.conf"), "a") as f:
            f.write("zone%20de%20notification=1\n")
        extra_env = {}
        if networkmanager:
            nm = NetworkManagerBus(s.root)
            device = re.findall(r'"(/[^"]+)"', nm.busctl(
                "call", NM, "/org/freedesktop", "org.freedesktop.DBus.Mock", "AddModemDevice",
                "ss", "bench0", "lo"))[0]
            profile = re.findall(r'"(/[^"]+)"', nm.busctl(
                "get-property", NM, "/org/freedesktop/NetworkManager/Settings",
                NM + ".Settings", "Connections"))[0]
            nm.busctl("call", NM, "/org/freedesktop", "org.freedesktop.DBus.Mock",
                      "SetConnectionDevice", "oo", profile, device)
            extra_env = {"CHRONELLE_DIALUP": "networkmanager",
                         "DBUS_SYSTEM_BUS_ADDRESS": nm.address}
        if volume:
            with open(os.path.join(s.data, "config.ini"), "a", encoding="utf-8",
                      newline="") as f:
                f.write(f"volume total={10 * 1024 ** 3}\r\n")
        s.start_display()
        watcher = subprocess.Popen(["/usr/bin/python3", "-m", "dbusmock", "--template",
                                    STATUS_NOTIFIER_WATCHER], env=s.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def send(*args):
            return subprocess.run(["dbus-send", "--session", "--print-reply", *args], env=s.env,
                                  capture_output=True, text=True).stdout

        def items():
            return re.findall(r'string "([^"]*)"', send(
                "--dest=org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                "org.freedesktop.DBus.Properties.Get", "string:org.kde.StatusNotifierWatcher",
                "string:RegisteredStatusNotifierItems"))

        deadline = time.monotonic() + 10
        # Ready once it says a host is registered (it takes its name first).
        while "boolean true" not in send("--dest=org.kde.StatusNotifierWatcher",
                                         "/StatusNotifierWatcher",
                                         "org.freedesktop.DBus.Properties.Get",
                                         "string:org.kde.StatusNotifierWatcher",
                                         "string:IsStatusNotifierHostRegistered"):
            if time.monotonic() > deadline:
                raise RuntimeError("the tray's mock did not start")
            time.sleep(0.1)
        pid = s.start_program(extra_env)
        window = s.counter_window(60)
        s.click_connect_button(window)
        s.wait_connected(30)
        if networkmanager:
            traffic = Traffic(nm, device)
        deadline = time.monotonic() + 10
        while not items():
            if time.monotonic() > deadline:
                raise RuntimeError("no icon in the tray")
            time.sleep(0.1)
        send(f"--dest={items()[-1]}", "/StatusNotifierItem",
             "org.kde.StatusNotifierItem.Activate", "int32:0", "int32:0")
        deadline = time.monotonic() + 10
        while s.xdotool("search", "--onlyvisible", "--name", f"^{TITLE}$").split():
            if time.monotonic() > deadline:
                raise RuntimeError("the counter window was not hidden")
            time.sleep(0.1)
        time.sleep(SETTLE_SECONDS)
        result = idle_window(pid, seconds)
        result["per_minute_main"] = round(result["wakeups_main"] * 60 / result["seconds"], 1)
        result["per_minute_all"] = round(result["wakeups_all"] * 60 / result["seconds"], 1)
        # Context switches also count each wait for the disk; the event loop's
        # own wake-ups are the returns of its poll, seen by strace afterwards
        # (tracing changes the switches, so not in the same window), over two
        # windows and a half: two of the ledger's minutes at least.
        out = os.path.join(s.root, "strace-tray.txt")
        tracer = subprocess.Popen(["strace", "-f", "-tt", "-e", "trace=poll,ppoll", "-o", out,
                                   "-p", str(pid)], stderr=subprocess.DEVNULL)
        time.sleep(5 * seconds // 2)
        tracer.send_signal(signal.SIGINT)
        tracer.wait(timeout=60)
        returns = []  # (the moment the poll returned, why)
        with open(out) as f:
            for line in f:
                fields = line.split(None, 2)
                if len(fields) < 3 or fields[0] != str(pid) or ") = " not in fields[2]:
                    continue
                h, m, sec = fields[1].split(":")
                at = int(h) * 3600 + int(m) * 60 + float(sec)
                timeout = re.match(r"poll\(.*, (\d+)\) = 0 \(Timeout\)", fields[2])
                if timeout:  # the whole call on one line: it began at `at`
                    at += int(timeout.group(1)) / 1000
                returns.append((at, "timer" if "Timeout" in fields[2] else "event"))
        gaps = [b[0] - a[0] for a, b in zip(returns, returns[1:])]
        result["loop_wakeups"] = len(returns)
        result["loop_wakeups_timer"] = sum(1 for _, why in returns if why == "timer")
        result["loop_min_gap"] = round(min(gaps), 2) if gaps else None
        result["loop_seconds"] = 5 * seconds // 2
        if networkmanager:
            # The traffic reached the ledger's readings of the line's counters.
            result["ledger_received"] = ledger_counters(s.data)
            result["traffic_rate"] = traffic.rate
        result["measured"] = datetime.datetime.utcnow().strftime("%Y-%m-%d %H:%M UTC")
        result["load"] = [round(x, 2) for x in os.getloadavg()]
        return result
    finally:
        if traffic:
            traffic.stop()
        s.stop()
        if nm:
            nm.stop()
        if watcher and watcher.poll() is None:
            watcher.terminate()
            watcher.wait(10)
        s.cleanup()


def vnstat_home(root):
    """vnStat with a configuration file and a database of its own, for the
    loopback interface: nothing of the machine's own vnStat is read."""
    folder = os.path.join(root, "vnstat")
    os.makedirs(os.path.join(folder, "db"), exist_ok=True)
    config = os.path.join(folder, "vnstat.conf")
    with open(config, "w") as f:
        f.write(f'DatabaseDir "{folder}/db"\nInterface "lo"\nUseLogging 0\n')
    subprocess.run(["vnstatd", "--config", config, "--initdb"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["vnstat", "--config", config, "--add", "-i", "lo"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return config


def timed_rounds(commands, env, rounds):
    """Runs the commands one after the other `rounds` times, the order turned
    every round; each one's wall times in milliseconds."""
    times = [[] for _ in commands]
    for i in range(rounds):
        for k in range(len(commands)):
            which = (i + k) % len(commands)
            command = commands[which]
            began = time.perf_counter()
            done = subprocess.run(command, env=env, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE)
            times[which].append((time.perf_counter() - began) * 1000)
            if done.returncode != 0:
                raise RuntimeError(f"{command[0]} failed: {done.stderr.decode()[:200]}")
    return times


def measure_status(program, pairs):
    """`chronelle --status=json` against `vnstat --json`, pair by pair in the
    same run (with `chronelle --version` beside them): without the program,
    then with the program running and connected (the command asks it over the
    session bus)."""
    s = Session(program, "status")
    try:
        vnstat = ["vnstat", "--config", vnstat_home(s.root), "--json"]
        s.start_display()
        status = [program, "--status=json"]
        result = {"pairs": pairs}
        for key in ("stopped", "running"):
            if key == "stopped":
                # As after any earlier run: the program's lock file is there, free
                # (the command asks it whether the program runs).
                s.start_program()
                s.counter_window(60)
                s.proc.terminate()
                s.proc.wait(60)
                lock = os.path.join(s.env["CHRONELLE_HOME"], "chronelle.lock")
                if not os.path.exists(lock):
                    raise RuntimeError(f"no lock file left: {lock}")
            if key == "running":
                s.start_program()
                window = s.counter_window(60)
                s.click_connect_button(window)
                s.wait_connected(30)
                answer = json.loads(subprocess.run(status, env=s.env, capture_output=True,
                                                   check=True).stdout)
                if answer.get("class") != "connected":
                    raise RuntimeError(f"the running program was not asked: {answer}")
            # `chronelle --version` loads what `--status` loads and does nothing:
            # the floor of any Qt Core program on this machine at this moment.
            ours, theirs, floor = timed_rounds([status, vnstat, [program, "--version"]], s.env,
                                               pairs)
            result[key] = {"chronelle_ms": round(statistics.median(ours), 2),
                           "vnstat_ms": round(statistics.median(theirs), 2),
                           "version_ms": round(statistics.median(floor), 2),
                           "chronelle_p90_ms": round(statistics.quantiles(ours, n=10)[-1], 2),
                           "vnstat_p90_ms": round(statistics.quantiles(theirs, n=10)[-1], 2)}
            result[key]["ratio"] = round(result[key]["chronelle_ms"] / result[key]["vnstat_ms"],
                                         2)
        with open("/proc/loadavg") as f:
            result["load"] = f.read().split()[:3]
        result["date"] = time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime())
        return result
    finally:
        s.stop()
        s.cleanup()


def busy_loops(count):
    return [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(count)]


def measure_exactness(program, seconds):
    s = Session(program, "exactness")
    loads = []
    try:
        s.start_display()
        s.start_program()
        window = s.counter_window(60)
        loads = busy_loops(os.cpu_count() or 2)
        time.sleep(2)
        before, after = s.click_connect_button(window)
        start = (before + after) / 2
        s.wait_connected(30)
        # A quarter second past the last whole second, clear of where the count
        # rounds: the count that is due is `seconds`.
        time.sleep(max(0.0, start + seconds - 5 - time.monotonic()))
        before, after = s.click_connect_button(window, at=start + seconds + 0.25)
        stop = (before + after) / 2
        time.sleep(3)
        for p in loads:
            p.kill()
            p.wait()
        loads = []
        s.stop()
        journal, used = s.counted_seconds()
        elapsed = stop - start
        return {"monotonic_s": round(elapsed, 3), "counted_journal_s": journal,
                "counted_record_s": used, "load_processes": os.cpu_count() or 2,
                "difference_s": round(journal - elapsed, 3) if journal is not None else None}
    finally:
        for p in loads:
            p.kill()
            p.wait()
        s.stop()
        s.cleanup()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("startwatch")
    parser.add_argument("out")
    parser.add_argument("--exactness-seconds", type=int, default=600)
    parser.add_argument("--idle-seconds", type=int, default=60)
    parser.add_argument("--tick-seconds", type=int, default=60)
    parser.add_argument("--callgrind-seconds", type=int, default=30)
    parser.add_argument("--startup-runs", type=int, default=10)
    parser.add_argument("--status-pairs", type=int, default=200)
    parser.add_argument("--only", default="startup,quiet,exactness")
    args = parser.parse_args()
    only = set(args.only.split(","))
    results = {}
    if os.path.exists(args.out):
        with open(args.out) as f:
            results = json.load(f)

    def save():
        with open(args.out, "w") as f:
            json.dump(results, f, indent=2, ensure_ascii=False)

    if "startup" in only:
        log("start-up:", args.startup_runs, "runs")
        results["startup"] = measure_startup(args.program, args.startwatch, args.startup_runs)
        save()

    if "quiet" not in only and "networkmanager" in only:
        log("connected on NetworkManager")
        try:
            results["networkmanager"] = measure_networkmanager(args.program, args.idle_seconds)
        except Exception as error:
            results["networkmanager"] = {"error": str(error)}
            log("networkmanager failed:", error)
        save()

    if "quiet" in only:
        # Five quiet instances side by side: each counts its own calls, wake-ups
        # and CPU time, which the others do not change.
        log("idle, connected, strace and callgrind instances")
        jobs = {
            "idle": lambda: measure_idle(args.program, args.idle_seconds, False),
            "connected": lambda: measure_idle(args.program, args.idle_seconds, True),
            "connected_noshm": lambda: measure_idle(args.program, args.idle_seconds, True,
                                                    {"QT_XCB_NO_MITSHM": "1"}),
            "strace": lambda: measure_strace(args.program, args.tick_seconds),
            "callgrind": lambda: measure_callgrind(args.program, args.callgrind_seconds),
            "networkmanager": lambda: measure_networkmanager(args.program, args.idle_seconds),
        }
        outcome = {}

        def run(key, job):
            try:
                outcome[key] = job()
            except Exception as error:  # reported, the other measurements go on
                outcome[key] = {"error": str(error)}
                log(key, "failed:", error)

        workers = [threading.Thread(target=run, args=item) for item in jobs.items()]
        for w in workers:
            w.start()
        for w in workers:
            w.join()
        results.update(outcome)
        save()

    if "tray" in only:
        log(f"connected, hidden in the tray: {args.idle_seconds} s")
        try:
            results["tray"] = measure_tray(args.program, args.idle_seconds)
        except Exception as error:
            results["tray"] = {"error": str(error)}
            log("tray failed:", error)
        save()

    if "trayvolume" in only:
        # The same connection without and with a volume allowance, side by side
        # in one run (same build, same load): the difference is the allowance's.
        log(f"hidden in the tray, without and with a volume allowance: {args.idle_seconds} s")
        outcome = {"tray_volume_load_start": [round(x, 2) for x in os.getloadavg()]}

        def run_tray(key, volume):
            try:
                outcome[key] = measure_tray(args.program, args.idle_seconds, volume=volume)
            except Exception as error:  # reported, the other measurement goes on
                outcome[key] = {"error": str(error)}
                log(key, "failed:", error)

        workers = [threading.Thread(target=run_tray, args=item)
                   for item in (("tray_volume_base", False), ("tray_volume", True))]
        for w in workers:
            w.start()
        for w in workers:
            w.join()
        results.update(outcome)
        save()

    if "traynm" in only:
        log(f"connected on NetworkManager with traffic, hidden in the tray: "
            f"{args.idle_seconds} s")
        try:
            results["tray_networkmanager"] = measure_tray(args.program, args.idle_seconds,
                                                         networkmanager=True)
        except Exception as error:
            results["tray_networkmanager"] = {"error": str(error)}
            log("traynm failed:", error)
        save()

    if "status" in only:
        log(f"--status against vnstat --json: {args.status_pairs} pairs, twice")
        try:
            results["status"] = measure_status(args.program, args.status_pairs)
        except Exception as error:
            results["status"] = {"error": str(error)}
            log("status failed:", error)
        save()

    if "exactness" in only:
        log(f"exactness: {args.exactness_seconds} s under load")
        try:
            results["exactness"] = measure_exactness(args.program, args.exactness_seconds)
        except Exception as error:
            results["exactness"] = {"error": str(error)}
            log("exactness failed:", error)
        save()
    return 0


if __name__ == "__main__":
    sys.exit(main())

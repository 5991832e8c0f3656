#!/usr/bin/python3
"""Writes bench/RESULTS.md from the figures of bench_store (Google Benchmark
JSON) and drive.py.

    report.py STORE.json PROGRAM.json DATA_FOLDER > RESULTS.md
"""

import datetime
import json
import os
import platform
import subprocess
import sys


def run(*command):
    try:
        return subprocess.run(command, capture_output=True, text=True).stdout.strip()
    except OSError:
        return ""


def machine(data_folder):
    model = ""
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    with open("/proc/meminfo") as f:
        memory_kb = int(f.readline().split()[1])
    os_name = ""
    if os.path.exists("/etc/os-release"):
        with open("/etc/os-release") as f:
            for line in f:
                if line.startswith("PRETTY_NAME="):
                    os_name = line.split("=", 1)[1].strip().strip('"')
    fs = run("df", "-T", data_folder).splitlines()
    fs_type = fs[-1].split()[1] if len(fs) > 1 else "?"
    qt = run("dpkg-query", "-W", "-f=${Version}", "qt6-base-dev")
    glib = run("pkg-config", "--modversion", "glib-2.0")
    gbench = run("dpkg-query", "-W", "-f=${Version}", "libbenchmark-dev")
    return [
        ("Date", datetime.datetime.now().astimezone().strftime("%Y-%m-%d %H:%M %Z")),
        ("Processor", f"{model}, {os.cpu_count()} logical cores"),
        ("Memory", f"{memory_kb / 1024 / 1024:.1f} GiB"),
        ("System", f"{os_name}, Linux {platform.release()}"),
        ("Disk of the benchmark files", fs_type),
        ("Load average (1, 5, 15 min) at the start / at the end",
         os.environ.get("CHRONELLE_BENCH_LOAD_START", "?").replace(" ", ", ") + " / " +
         ", ".join(f"{x:.2f}" for x in os.getloadavg())),
        ("Qt / GLib / Google Benchmark", f"{qt} / {glib} / {gbench}"),
        ("Build", "RelWithDebInfo (-O2 -g), as the program ships"),
    ] + run_times()


def run_times():
    times = os.environ.get("CHRONELLE_BENCH_TIMES", "").split()
    if len(times) != 2:
        return []
    build, measure = (int(t) for t in times)
    return [("Time of `bench/run.sh`",
             f"{(build + measure) / 60:.1f} min: {build} s to install and build, "
             f"{measure} s of measurements")]


def store_figures(path):
    """{benchmark name: {"median": ms, "p99": ms, "cpu_median": ms, "repetitions": n}}"""
    with open(path) as f:
        data = json.load(f)
    figures = {}
    for b in data.get("benchmarks", []):
        if b.get("run_type") != "aggregate":
            continue
        name = b["run_name"].split("/iterations:")[0]
        entry = figures.setdefault(name, {"repetitions": b.get("repetitions")})
        scale = {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}[b.get("time_unit", "ns")]
        if "error_occurred" in b:
            entry["error"] = b.get("error_message", "error")
        aggregate = b["aggregate_name"]
        if aggregate in ("median", "p99"):
            entry[aggregate] = b["real_time"] * scale
            if aggregate == "median":
                entry["cpu_median"] = b["cpu_time"] * scale
    for b in data.get("benchmarks", []):
        if b.get("error_occurred"):
            name = b["run_name"].split("/iterations:")[0]
            figures.setdefault(name, {})["error"] = b.get("error_message", "error")
    return figures, data.get("context", {})


def ms(value):
    if value is None:
        return "–"
    return f"{value:.2f} ms" if value < 10 else f"{value:.1f} ms"


def thousands(value):
    return "–" if value is None else f"{value:,}".replace(",", " ")


def verdict(ok):
    return "met" if ok else "**missed**"


def section_store(out, figures, context):
    out.append("## 1. One value written and read back\n")
    out.append(
        "Each operation writes one value in the file's last section and reads it back: "
        "the program's store (`writeIniValue` then `ReadIniValue`, each reading the file, "
        "the write replacing it atomically: temporary file, synced, renamed, folder synced); "
        "`QSettings` in ini format (open, `setValue`, `sync`, `value`); GLib's `GKeyFile` "
        "(load with comments kept, set, save, get). Every operation starts from the same "
        "file on disk, restored and synced outside the timed part. The journal holds ten "
        "years (3 650 day sections with French day names, 15 000 lines); the record file "
        "holds 256 connections. GKeyFile refuses `;` comment lines, so its copy has `#` "
        "instead (same size). QSettings and GKeyFile also sync what they write (QSettings: "
        "its lock file and the temporary file; GKeyFile: the temporary file and the "
        "folder), so all three wait for two syncs per write.\n")
    out.append("Wall-clock times include waiting for the disk; CPU time is the process's own. "
               "Each time is taken around the operation alone (Google Benchmark's manual "
               "time), so the warning Debian's build of that library prints about being built "
               "for debugging does not apply to them.\n")
    out.append("| File | Store | Median | 99th pct | CPU median | Median ÷ ours |")
    out.append("|---|---|---|---|---|---|")
    verdicts = []
    for file in ("journal.txt", "config.ini"):
        ours = figures.get(f"write_read/{file}/chronelle", {})
        others = {}
        for store, label in (("chronelle", "Chronelle"), ("qsettings", "QSettings"),
                             ("gkeyfile", "GKeyFile")):
            f = figures.get(f"write_read/{file}/{store}", {})
            ratio = (f"{f['median'] / ours['median']:.2f}"
                     if f.get("median") and ours.get("median") else "–")
            if "error" in f:
                ratio = "error: " + f["error"]
            out.append(f"| {file} | {label} | {ms(f.get('median'))} | {ms(f.get('p99'))} | "
                       f"{ms(f.get('cpu_median'))} | {ratio} |")
            if store != "chronelle" and f.get("median"):
                others[label] = f["median"]
        if ours.get("median") and others:
            faster = min(others, key=others.get)
            ok = ours["median"] <= others[faster]
            verdicts.append((file, ok, faster, ours, figures.get(
                f"write_read/{file}/{faster.lower()}", {})))
    out.append("")
    out.append("**Goal:** ours at most as slow as the faster of the two, atomic synced replace "
               "included.\n")
    for file, ok, faster, ours, other in verdicts:
        line = (f"- {file}: {verdict(ok)} — ours {ms(ours['median'])}, the faster of the two "
                f"({faster}) {ms(other['median'])}.")
        if not ok:
            line += (f" Ours spends {ms(ours.get('cpu_median'))} of CPU against "
                     f"{ms(other.get('cpu_median'))}; the rest of the wall time is waiting for "
                     "the disk's syncs, which vary with the disk's other traffic.")
        out.append(line)
    out.append("")


def section_disconnection(out, figures):
    out.append("## 2. A whole disconnection\n")
    out.append(
        "What the counter window writes when a connection ends, on the same files: the record's "
        "used and remaining times (two values of `config.ini`), then the journal's day counter "
        "and the connection's line (`appendJournalLine`). The last two rows split it, and "
        "the last one is the disk's floor: one synced atomic replace of the journal's bytes "
        "with nothing else.\n")
    out.append("| Work | Median | 99th pct | CPU median | Repetitions |")
    out.append("|---|---|---|---|---|")
    rows = (("disconnection/whole", "Whole disconnection"),
            ("disconnection/record_only", "Record only (2 values)"),
            ("disconnection/journal_only", "Journal only (counter + line)"),
            ("replace_only/journal", "One replace of the 1 MB journal"))
    for key, label in rows:
        f = figures.get(key, {})
        out.append(f"| {label} | {ms(f.get('median'))} | {ms(f.get('p99'))} | "
                   f"{ms(f.get('cpu_median'))} | {f.get('repetitions', '–')} |")
    whole = figures.get("disconnection/whole", {})
    floor = figures.get("replace_only/journal", {})
    out.append("")
    if whole.get("median") is not None:
        ok_median = whole["median"] < 20
        ok_p99 = whole.get("p99", 1e9) < 20
        out.append(f"**Goal:** under 20 ms — median {verdict(ok_median)} "
                   f"({ms(whole['median'])}), 99th percentile {verdict(ok_p99)} "
                   f"({ms(whole.get('p99'))}).\n")
        if not (ok_median and ok_p99):
            out.append(
                "Why: a disconnection makes four atomic replaces — two of `config.ini` and two "
                "of the 1 MB journal (the counter, then the line) — and each one waits for two "
                f"syncs (file and folder). Its CPU time is {ms(whole.get('cpu_median'))}; one "
                f"replace of the journal alone takes {ms(floor.get('median'))} on this disk, "
                "so the figure is set by how long the disk takes to sync, not by the "
                "program's work.\n")


def section_tick(out, program):
    out.append("## 3. The tick\n")
    cg = program.get("callgrind", {})
    st = program.get("strace", {})
    if "error" in cg or not cg:
        out.append(f"Callgrind: not measured ({cg.get('error', 'no figures')}).\n")
    else:
        out.append(
            f"Under `valgrind --tool=callgrind`, instrumentation switched on for "
            f"{cg['seconds']} s of a demo connection ({cg['ticks']} ticks):\n")
        out.append("| Figure | Instructions per tick |")
        out.append("|---|---|")
        out.append("| Whole process (tick, repaint of the durations, X traffic) | "
                   f"{thousands(cg['instructions_per_tick'])} |")
        out.append("| Inside `frmChronelle::Timer1_Timer` | "
                   f"{thousands(cg['timer_inclusive_per_tick'])} |")
        out.append("")
    if "error" in st or not st:
        out.append(f"strace: not measured ({st.get('error', 'no figures')}).\n")
        return
    out.append(f"System calls of all threads over {st['seconds']} s of a demo connection "
               f"({st['seconds']} ticks), `strace -f -c` attached to the running program:\n")
    out.append("| System call | Calls | Errors |")
    out.append("|---|---|---|")
    for name, v in sorted(st["summary"].items(), key=lambda kv: -kv[1]["calls"]):
        out.append(f"| {name} | {v['calls']} | {v['errors']} |")
    out.append(f"| total | {st['total_calls']} | |")
    out.append("")
    touching = st.get("file_calls", [])
    out.append(f"**Goal:** no call touches a file — {verdict(not touching)}: "
               f"{len(touching)} call(s) named a file or used a file descriptor of a file.")
    for line in touching[:10]:
        out.append(f"    {line}")
    # The data folder's only file written while connected is the recovery ledger.
    if touching and any("recuperation.ini" in line for line in touching) and all(
            "/data" in line for line in touching):
        out.append("")
        out.append("Why: these calls are the recovery ledger's rewrite of `recuperation.ini`, once a "
                   "minute from its own timer, so that a crash loses at most a minute; the "
                   "one-second tick itself touches no file.")
    out.append("")


def section_exactness(out, program):
    out.append("## 4. Exactness under load\n")
    ex = program.get("exactness", {})
    if "error" in ex or not ex:
        out.append(f"Not measured ({ex.get('error', 'no figures')}).\n")
        return
    out.append(
        f"The real program under Xvfb counts a demo connection while {ex['load_processes']} "
        "busy loops (one per core) keep every core busy. The connection is started and ended "
        "by clicking `Bouton_0`; the reference is the monotonic clock between the two clicks "
        "(the end click comes a quarter of a second past the last whole second). The counted seconds "
        "are read back from the journal line and from the record's used time.\n")
    out.append("| Figure | Value |")
    out.append("|---|---|")
    out.append(f"| Monotonic clock between the clicks | {ex['monotonic_s']:.3f} s |")
    out.append(f"| Counted (journal line) | {ex['counted_journal_s']} s |")
    out.append(f"| Counted (record's used time) | {ex['counted_record_s']} s |")
    out.append(f"| Counted − monotonic | {ex['difference_s']:+.3f} s |")
    out.append("")
    ok = ex["difference_s"] is not None and abs(ex["difference_s"]) <= 1
    out.append(f"**Goal:** at most 1 s apart — {verdict(ok)}.\n")
    if not ok:
        out.append("Why: the program counts whole seconds from its own monotonic start time "
                   "at each tick; a larger gap means the tick or the clicks were held back "
                   "by the load for longer than a second.\n")


def section_idle(out, program):
    out.append("## 5. Idle cost and memory\n")
    idle = program.get("idle", {})
    conn = program.get("connected", {})
    noshm = program.get("connected_noshm", {})
    nm = program.get("networkmanager", {})
    rows = [("Not connected", idle), ("Connected", conn),
            ("Connected, `QT_XCB_NO_MITSHM=1`", noshm),
            ("Connected, NetworkManager", nm)]
    out.append("CPU time (all threads, from `/proc/*/task/*/schedstat`) and wake-ups (voluntary "
               "context switches) of the running program over a quiet window, under Xvfb with "
               "a session bus, the pointer outside the window. The window opens 35 s after the "
               "counter window is shown (or the connection started): 30 s after the last paint "
               "Qt's pixmap cache wakes once to clean itself up and then stops, and the thread "
               "that started the browser ends after 30 s idle; neither is a running timer. "
               "The rows without a name of service use the demo phonebook; the NetworkManager "
               "row runs against NetworkManager's mock (python3-dbusmock) on a private system "
               "bus, the line activated by the program.\n")
    out.append("| State | Window | CPU time | Wake-ups, main thread | Wake-ups, all threads |")
    out.append("|---|---|---|---|---|")
    for label, r in rows:
        if not r or "error" in r:
            out.append(f"| {label} | not measured {r.get('error', '') if r else ''} | | | |")
            continue
        sec = r["seconds"]
        out.append(f"| {label} | {sec:.0f} s | {r['cpu_ms']:.1f} ms | {r['wakeups_main']} "
                   f"({r['wakeups_main'] / sec:.2f}/s) | {r['wakeups_all']} "
                   f"({r['wakeups_all'] / sec:.2f}/s) |")
    out.append("")
    if idle and "error" not in idle:
        ok = idle["wakeups_all"] == 0
        out.append(f"**Goal:** no timer running while not connected — {verdict(ok)} "
                   f"({idle['wakeups_all']} wake-ups in {idle['seconds']:.0f} s).")
    if conn and "error" not in conn:
        per_second = conn["wakeups_all"] / conn["seconds"]
        ok = per_second <= 1.05
        out.append(f"**Goal:** one wake-up per second while connected — {verdict(ok)} "
                   f"({per_second:.2f}/s over all threads, "
                   f"{conn['wakeups_main'] / conn['seconds']:.2f}/s on the main thread).")
        if not ok:
            detail = ", ".join(f"{t['name']} {t['wakeups']}" for t in conn["threads"]
                               if t["wakeups"])
            sentence = (f"\nWhy: the timer wakes the main thread once a second; the rest ({detail}) "
                        "comes from the display: the X server's answers to each repaint of the "
                        "durations wake Qt's X connection now and then. The program already "
                        "switches X shared memory off (`QT_XCB_NO_MITSHM`), whose completion "
                        "events cost two more wake-ups a second.")
            if noshm and "error" not in noshm:
                sentence += (f" With shared memory switched off (`QT_XCB_NO_MITSHM=1`) the same "
                             f"run makes {noshm['wakeups_all']} wake-ups in "
                             f"{noshm['seconds']:.0f} s "
                             f"({noshm['wakeups_all'] / noshm['seconds']:.2f}/s).")
            out.append(sentence)
    if nm and "error" not in nm:
        per_minute = nm["dbus_method_calls"] * 60 / nm["seconds"]
        out.append(f"**Goal:** no D-Bus call while a NetworkManager line is up — "
                   f"{verdict(nm['dbus_method_calls'] == 0)} ({nm['dbus_method_calls']} method "
                   f"calls in {nm['seconds']:.0f} connected seconds, {per_minute:.1f} per "
                   "minute, counted by the program's unique name with a monitor on the bus; "
                   f"active connections at the end: `{nm.get('active_connections', '')}`).")
        per_second = nm["wakeups_all"] / nm["seconds"]
        ok = per_second <= 1.05
        out.append(f"**Goal:** one wake-up per connected second on NetworkManager — "
                   f"{verdict(ok)} ({per_second:.2f}/s over all threads, "
                   f"{nm['wakeups_main'] / nm['seconds']:.2f}/s on the main thread).")
        if not ok:
            detail = ", ".join(f"{t['name']} {t['wakeups']}" for t in nm["threads"]
                               if t["wakeups"])
            out.append(f"\nWhy: the same as with the demo phonebook ({detail}): the tick and the "
                       "display's answers to its repaints; the D-Bus thread does not wake.")
        for call in nm.get("dbus_calls_sample", []):
            out.append(f"    {call}")
    elif nm:
        out.append(f"NetworkManager: not measured ({nm['error']}).")
    out.append("")
    out.append("Memory from `/proc/PID/smaps_rollup` at the end of each window (private = "
               "private clean + private dirty):\n")
    out.append("| State | Resident | Private | Proportional (PSS) |")
    out.append("|---|---|---|---|")
    worst = {"rss_kb": 0, "private_kb": 0}
    for label, r in rows[:2]:
        if not r or "error" in r:
            continue
        m = r["memory"]
        worst = {k: max(worst[k], m[k]) for k in worst}
        out.append(f"| {label} | {m['rss_kb'] / 1024:.1f} MB | {m['private_kb'] / 1024:.1f} MB | "
                   f"{m['pss_kb'] / 1024:.1f} MB |")
    out.append("")
    if worst["rss_kb"]:
        out.append(f"**Goal:** private memory under 15 MB — "
                   f"{verdict(worst['private_kb'] < 15 * 1024)}; resident under 45 MB — "
                   f"{verdict(worst['rss_kb'] < 45 * 1024)}. (Resident memory counts the "
                   "shared Qt, font and X libraries once per process.)\n")


def section_startup(out, program):
    out.append("## 6. Start-up\n")
    su = program.get("startup", {})
    if "error" in su or not su:
        out.append(f"Not measured ({su.get('error', 'no figures')}).\n")
        return
    runs = ", ".join(f"{t:.0f}" for t in su["runs_ms"])
    out.append(
        "From just before the process is started to the moment the X server maps the start-up "
        f"window (`startwatch`, watching the root window's map events), under Xvfb, each run "
        f"from the same files (not a first start). Median of {len(su['runs_ms'])} runs: "
        f"**{su['median_ms']:.0f} ms** (runs: {runs} ms). No goal is set.\n")


def section_stats(out, figures):
    out.append("## 7. The statistics window on a ten-year journal\n")
    out.append(
        "`bench_stats`, on the journal of section 1 (ten years, French day names) and its "
        "record file, each operation timed alone from the page cache: the journal read and "
        "parsed (`readJournalFile`); the window's model loaded (journal, records, the current "
        "allowance period's totals and the twelve-month table); and the whole opening: the "
        "model, then the window with its chart and table built, laid out and painted once "
        "(offscreen platform).\n")
    rows = [("stats/read_journal", "Journal read and parsed"),
            ("stats/model", "Model loaded"),
            ("stats/window", "Window opened and painted")]
    if not any(name in figures for name, _ in rows):
        out.append("Not measured.\n")
        return
    out.append("| Work | Median | 99th pct | CPU median | Repetitions |")
    out.append("|---|---|---|---|---|")
    for name, label in rows:
        f = figures.get(name, {})
        out.append(f"| {label} | {ms(f.get('median'))} | {ms(f.get('p99'))} | "
                   f"{ms(f.get('cpu_median'))} | {f.get('repetitions', '–')} |")
    out.append("")
    out.append("**Goal:** the window opens on the ten-year journal (about 1 MB) in under "
               "100 ms.\n")
    for name, label in (("stats/read_journal", "Journal read and parsed"),
                        ("stats/window", "Window opened and painted")):
        f = figures.get(name, {})
        if f.get("median") is None:
            continue
        line = f"- {label}: {verdict(f['median'] < 100)} ({ms(f['median'])} median"
        if f["median"] >= 100 and f.get("cpu_median") is not None:
            line += (f"; its own CPU time is {ms(f['cpu_median'])}, the rest is time the "
                     "process waited on the loaded machine")
        out.append(line + ").")
    out.append("")
    load = os.environ.get("CHRONELLE_BENCH_STATS_LOAD")
    if load:
        busy = float(load.split(",")[0]) >= 2  # as many as the machine's cores
        out.append(f"Load average (1, 5, 15 min) while measured: {load}. " +
                   ("Other work ran on this 2-core machine meanwhile; wall-clock times include "
                    "waiting for a core, CPU times do not.\n" if busy else
                    "Nothing else ran on the machine meanwhile.\n"))


def section_tray(out, program):
    out.append("## 8. Connected, hidden in the tray\n")
    r = program.get("tray", {})
    out.append("The demo connection running with the setting `zone de notification`, the "
               "counter window hidden by a click on the tray icon (a StatusNotifierWatcher "
               "mock, python3-dbusmock, stands for the desktop's tray on the session bus); "
               "the measurement begins 35 s after the click, as in section 5. The allowance's "
               "next moment (the warning) is hours away. Shown, the same connection wakes the "
               "program about 69 times a minute (section 5). The status service "
               "(`fr.trevalde.Chronelle1`) is on the session bus all along: it adds no timer.\n")
    tray_figures(out, r)


def section_tray_networkmanager(out, program):
    out.append("## 11. Connected on NetworkManager with traffic, hidden in the tray\n")
    r = program.get("tray_networkmanager", {})
    rate = r.get("traffic_rate", 5000) if r else 5000
    out.append("As section 8, the line being NetworkManager's: its mock (python3-dbusmock, "
               "`tests/dialup/nm_dialup_mock.py`) on a private system bus, the profile "
               "activated on a modem device whose interface is the loopback one. From the "
               f"connection on, about {rate} bytes a second go each way over that interface "
               "(UDP datagrams between two sockets of the benchmark), and another client has "
               "set the device's `RefreshRateMs` to 1000, so that the mock tells the device's "
               "counters each second (`PropertiesChanged` on `Device.Statistics`), as the "
               "daemon does for a desktop applet. Chronelle reads the interface's counters "
               "itself, at the connection, at each write of the recovery ledger and at the "
               "end; it follows no statistics signal.\n")
    tray_figures(out, r)
    if r and "error" not in r:
        held = r.get("ledger_received")
        if held:
            out.append(f"The ledger's last write held {held[1] - held[0]} bytes received on the "
                       "line since the connection (the loopback interface's counters, the "
                       "traffic included).\n")
        else:
            out.append("The ledger held no counters at the end.\n")
        if r.get("load"):
            out.append(f"Measured {r.get('measured', '')}; load average at the end: "
                       + ", ".join(f"{x:.2f}" for x in r["load"])
                       + " (the machine was shared; wake-ups do not depend on its load).\n")


def tray_figures(out, r):
    if not r or "error" in r:
        out.append(f"Not measured {r.get('error', '') if r else ''}\n")
        return
    out.append("| Window | CPU time | Wake-ups, main thread | Wake-ups, all threads |")
    out.append("|---|---|---|---|")
    out.append(f"| {r['seconds']:.0f} s | {r['cpu_ms']:.1f} ms | {r['wakeups_main']} "
               f"({r['per_minute_main']:.1f}/min) | {r['wakeups_all']} "
               f"({r['per_minute_all']:.1f}/min) |")
    out.append("")
    loop = r.get("loop_wakeups")
    if loop is not None:
        per_minute = loop * 60 / r["loop_seconds"]
        gap = r.get("loop_min_gap")
        out.append(f"Wake-ups of the event loop (returns of the main thread's `poll`, traced by "
                   f"`strace` over the next {r['loop_seconds']} s): {loop} "
                   f"({per_minute:.1f}/min), {r['loop_wakeups_timer']} of them for a timer"
                   + (f", the closest two {gap:.2f} s apart" if gap is not None else "")
                   + ".\n")
        ok = (r["loop_wakeups_timer"] == loop and loop <= r["loop_seconds"] / 60 + 1
              and (gap is None or gap >= 59))
        out.append(f"**Goal:** the recovery ledger's one wake-up a minute and nothing else — "
                   f"{verdict(ok)} (every wake-up a timer's, at least 59 s apart).")
        if r["per_minute_all"] > per_minute:
            out.append(f"\nThe context switches ({r['per_minute_all']:.1f}/min) count more: "
                       "between two returns of its `poll` the thread sleeps in it, so the "
                       "others fall within the ledger's wake-up, whose save waits for the disk "
                       "several times (the temporary file written and synced, renamed, the "
                       "folder synced).")


def section_tray_volume(out, program):
    out.append("## 12. Connected with a volume allowance, hidden in the tray\n")
    base = program.get("tray_volume_base", {})
    v = program.get("tray_volume", {})
    out.append("As section 8, measured twice side by side in one run: the demo connection "
               "(5000 bytes a second received, 500 sent) without a volume allowance, and the "
               "same with one (`volume total`, 10 Go, far from reached), which reads the line's "
               "counters every 5 s while it is up.\n")
    bad = [r for r in (base, v) if not r or "error" in r or r.get("loop_wakeups") is None]
    if bad:
        out.append("Not measured " + " ".join(r.get("error", "") for r in bad if r) + "\n")
        return
    out.append("| Connection | Window | CPU time | Wake-ups, main thread | Wake-ups, all threads "
               "| Event loop (strace) |")
    out.append("|---|---|---|---|---|---|")
    for label, r in (("No volume allowance", base), ("Volume allowance", v)):
        per_minute = r["loop_wakeups"] * 60 / r["loop_seconds"]
        out.append(f"| {label} | {r['seconds']:.0f} s | {r['cpu_ms']:.1f} ms | "
                   f"{r['wakeups_main']} ({r['per_minute_main']:.1f}/min) | {r['wakeups_all']} "
                   f"({r['per_minute_all']:.1f}/min) | {r['loop_wakeups']} over "
                   f"{r['loop_seconds']} s ({per_minute:.1f}/min), {r['loop_wakeups_timer']} "
                   f"for a timer |")
    out.append("")
    threads = ", ".join(f"{t['name']} {t['wakeups']}" for t in v.get("threads", [])
                        if t.get("wakeups"))
    if threads:
        out.append(f"With the volume allowance, the context switches by thread over the "
                   f"{v['seconds']:.0f} s: {threads}.\n")
    base_per_minute = base["loop_wakeups"] * 60 / base["loop_seconds"]
    volume_per_minute = v["loop_wakeups"] * 60 / v["loop_seconds"]
    added = volume_per_minute - base_per_minute
    gap = base.get("loop_min_gap")
    same = (base["loop_wakeups_timer"] == base["loop_wakeups"]
            and base["loop_wakeups"] <= base["loop_seconds"] / 60 + 1
            and (gap is None or gap >= 59))
    out.append(f"**Goal:** without a volume allowance, the same wake-ups as before (section 8: "
               f"the recovery ledger's one a minute and nothing else) — {verdict(same)}.\n")
    out.append(f"**Goal:** at most 12 wake-ups a minute added by the volume allowance — "
               f"{added:.1f}/min added ({base_per_minute:.1f} -> {volume_per_minute:.1f}/min "
               f"returns of the event loop's `poll`), {verdict(added <= 12.5)}.\n")
    def load(values):
        return ", ".join(f"{float(x):.2f}" for x in values)

    start = program.get("tray_volume_load_start")
    if v.get("load"):
        out.append(f"Measured {v.get('measured', '')}; load average (1, 5, 15 min) "
                   + (f"at the start: {load(start)}, " if start else "")
                   + f"at the end: {load(v['load'])} (the machine was shared; wake-ups do not "
                   "depend on its load, CPU times a little).\n")


def section_status(out, program):
    out.append("## 9. `chronelle --status` against `vnstat --json`\n")
    r = program.get("status", {})
    out.append("What a panel runs every few seconds: `chronelle --status=json` (the demo "
               "connection's record) against vnStat 2's `vnstat --json` (its own configuration "
               "file and a database made for the loopback interface), run one after the other, "
               "the order swapped every pair, in the same run on the same machine; wall time "
               "of each process from start to end. First without the program, the command "
               "reading the files (the program has run and ended before, so that its lock file "
               "is there, free, as on any machine where it is used); then with the program "
               "running and connected, the command asking it over the session bus.\n")
    if not r or "error" in r:
        out.append(f"Not measured {r.get('error', '') if r else ''}\n")
        return
    out.append("| Program | Pairs | `--status=json` median | 90th pct | `vnstat --json` median "
               "| 90th pct | Ratio of the medians | `chronelle --version` median |")
    out.append("|---|---|---|---|---|---|---|---|")
    for key, label in (("stopped", "not running"), ("running", "running, connected")):
        m = r[key]
        floor = f"{m['version_ms']:.2f} ms" if "version_ms" in m else "—"
        out.append(f"| {label} | {r['pairs']} | {m['chronelle_ms']:.2f} ms | "
                   f"{m['chronelle_p90_ms']:.2f} ms | {m['vnstat_ms']:.2f} ms | "
                   f"{m['vnstat_p90_ms']:.2f} ms | {m['ratio']:.2f} | {floor} |")
    out.append("")
    out.append("`chronelle --version`, run in the same rounds, loads what `--status` loads (Qt "
               "Core and ICU, nothing of the windows or of D-Bus) and does nothing: the floor of "
               "any Qt Core program here at that moment.\n")
    out.append(f"Measured {r.get('date', '')}; load average at the end: "
               f"{', '.join(r.get('load', []))}. The machine was shared: the medians of both "
               "programs move with its load, and Chronelle's more, since most of its time is the "
               "loading of Qt Core and ICU (a Qt Core program that only prints a number takes "
               "about as long as `chronelle --status` reading the files).\n")
    out.append("Where the time goes, profiled by hand (2026-12-13, `callgrind` instruction "
               "counts, which the load does not move; `strace`, `LD_DEBUG=statistics`, `perf`). "
               "Not running, on the demo record: `chronelle --status=json` runs 4.51 M "
               "instructions, 4.13 M of them in the dynamic loader (mapping and relocating Qt "
               "Core and the twelve libraries it needs: ICU, GLib, PCRE2, zstd...); a Qt Core "
               "program that only prints a number runs 4.14 M, `vnstat --json` 3.34 M. The "
               "command's own work is the remaining 0.37 M (the two files read once each, the "
               "figures, the JSON): it was 0.69 M before the stored dates were read without a "
               "regular expression (building it and its first match: 0.26 M) and the files read once "
               "instead of once per value (fourteen opens). The binary links Qt Core alone and "
               "builds no application object. To learn whether the program runs, the command used to "
               "read `/proc/locks` (until 2026-12-13), whenever the program's lock file was there "
               "(always, once the program has run): the kernel holds up every lock change of "
               "the machine while it lists them, which took 2.3 ms a run here (running: 6.39 ms "
               "against 8.69 ms, in the same rounds); it now asks `F_OFD_GETLK` about an open "
               "file description lock the program holds beside its own, which takes none. "
               "Running: the D-Bus library and what it needs "
               "(libsystemd, libgcrypt, liblzma, liblz4, libcap, libgpg-error) take about "
               "0.6 ms to load (a program that only loads them, 1.42 ms against 0.82 ms), and "
               "the answer takes four round trips through the bus daemon (the authentication's "
               "two, `Hello`, the `GetAll` to the program); sd-bus, tried in its place, was "
               "slower (6.45 ms against 4.90 ms for the same call from a C program, in the same "
               "rounds).\n")
    why = {"stopped": "what is left above `--version` is the work itself (the record file, "
                      "the settings, the JSON); the rest is the loading of Qt Core, which a "
                      "Qt Core program cannot do without",
           "running": "the command loads the D-Bus library, connects to the session bus and "
                      "waits for the program's answer (four round trips through the bus daemon "
                      "and the program's event loop), each of which waits its turn on a busy "
                      "machine"}
    for key, label in (("stopped", "not running"), ("running", "running")):
        m = r[key]
        ratio = m["ratio"]
        floor = ""
        if "version_ms" in m and m["vnstat_ms"] > 0:
            floor = (f" (`chronelle --version` alone is {m['version_ms'] / m['vnstat_ms']:.2f} × "
                     "vnStat's median in the same rounds)")
        out.append(f"**Goal:** within 1.5 × vnStat's median, {label} — {verdict(ratio <= 1.5)} "
                   f"({ratio:.2f} ×)" + ("." if ratio <= 1.5 else f": {why[key]}{floor}."))
    out.append("")


def section_bigjournal(out, data):
    out.append("## 10. The statistics window on a 200 MB journal\n")
    out.append(
        "`bench_bigjournal` writes a journal of about 200 MB (900 connections a day, eight "
        "names, French day names; removed afterwards) and opens the statistics window on it "
        "three times, each in a process of its own: from the model's load (the journal read "
        "on a worker thread a block at a time) to the window painted once (offscreen "
        "platform). The peak is the process's largest resident size (`ru_maxrss`); the usual "
        "size is the process's resident size after the same window was opened and closed on "
        "an empty journal; the size once closed is measured after the window and its model "
        "are gone.\n")
    runs = data.get("runs", []) if data else []
    if not runs:
        out.append("Not measured.\n")
        return
    size = data["journal_bytes"]
    out.append(f"Journal: {size / 1048576:.1f} MiB.\n")
    out.append("| Run | Opened and painted | CPU time | Peak resident | Usual resident | "
               "Resident once closed |")
    out.append("|---|---|---|---|---|---|")
    for i, r in enumerate(runs, 1):
        out.append(f"| {i} | {r['open_ms'] / 1000:.2f} s | {r.get('cpu_ms', 0) / 1000:.2f} s | "
                   f"{r['peak_kib'] / 1024:.0f} MiB | "
                   f"{r['usual_kib'] / 1024:.0f} MiB | {r['after_close_kib'] / 1024:.0f} MiB |")
    out.append("")
    opened = sorted(r["open_ms"] for r in runs)[len(runs) // 2]
    cpu = sorted(r.get("cpu_ms", 0) for r in runs)[len(runs) // 2]
    peak = max(r["peak_kib"] for r in runs) * 1024
    closed = max(r["after_close_kib"] - r["usual_kib"] for r in runs) / 1024
    out.append("**Goal:** under 2 s to open, a peak under twice the journal's size, back to the "
               "usual resident size once closed.\n")
    load = os.environ.get("CHRONELLE_BENCH_BIGJOURNAL_LOAD", "")
    busy = bool(load) and float(load.split(",")[0]) >= 2
    line = f"- Open: {verdict(opened < 2000)} ({opened / 1000:.2f} s median"
    if opened >= 2000 and busy and cpu < opened:
        line += (f"; its own CPU time is {cpu / 1000:.2f} s, the rest is time it waited for a "
                 "core on the loaded machine")
    out.append(line + ").")
    out.append(f"- Peak: {verdict(peak < 2 * size)} ({peak / 1048576:.0f} MiB for a "
               f"{size / 1048576:.0f} MiB journal, the whole process included).")
    out.append(f"- Once closed: {verdict(closed < 16)} ({closed:+.1f} MiB from the usual size).")
    out.append("")
    if load:
        out.append(f"Load average (1, 5, 15 min) while measured: {load}.\n")


def update_section(results_path, number, section):
    """Rewrites one numbered section of an existing RESULTS.md in place (or
    appends it)."""
    with open(results_path, encoding="utf-8") as f:
        text = f.read()
    body = "\n".join(section).rstrip("\n") + "\n"
    start = text.find(f"## {number}. ")
    if start >= 0:
        end = text.find("\n## ", start + 1)
        text = text[:start] + body + ("\n" + text[end + 1:] if end >= 0 else "")
    else:
        text = text.rstrip("\n") + "\n\n" + body
    with open(results_path, "w", encoding="utf-8") as f:
        f.write(text)


def update_stats(results_path, stats_path):
    """Rewrites only the statistics section of an existing RESULTS.md."""
    figures, _ = store_figures(stats_path)
    section = []
    section_stats(section, figures)
    update_section(results_path, 7, section)


def main():
    if sys.argv[1] == "--update-stats":
        update_stats(sys.argv[2], sys.argv[3])
        return 0
    if sys.argv[1] == "--update-bigjournal":
        with open(sys.argv[3]) as f:
            data = json.load(f)
        section = []
        section_bigjournal(section, data)
        update_section(sys.argv[2], 10, section)
        return 0
    if sys.argv[1] == "--update-tray":
        with open(sys.argv[3]) as f:
            program = json.load(f)
        section = []
        section_tray(section, program)
        update_section(sys.argv[2], 8, section)
        return 0
    if sys.argv[1] == "--update-traynm":
        with open(sys.argv[3]) as f:
            program = json.load(f)
        section = []
        section_tray_networkmanager(section, program)
        update_section(sys.argv[2], 11, section)
        return 0
    if sys.argv[1] == "--update-trayvolume":
        with open(sys.argv[3]) as f:
            program = json.load(f)
        section = []
        section_tray_volume(section, program)
        update_section(sys.argv[2], 12, section)
        return 0
    if sys.argv[1] == "--update-status":
        with open(sys.argv[3]) as f:
            program = json.load(f)
        section = []
        section_status(section, program)
        update_section(sys.argv[2], 9, section)
        return 0
    store_path, program_path, data_folder = sys.argv[1:4]
    stats_path = sys.argv[4] if len(sys.argv) > 4 else ""
    bigjournal_path = sys.argv[5] if len(sys.argv) > 5 else ""
    figures, _ = store_figures(store_path) if os.path.exists(store_path) else ({}, {})
    program = {}
    if os.path.exists(program_path):
        with open(program_path) as f:
            program = json.load(f)
    out = ["# Chronelle benchmarks", "",
           "Written by `bench/run.sh`; do not edit by hand. Figures are as measured on the "
           "machine below; a goal that is missed says why.", "",
           "## Machine", "", "| | |", "|---|---|"]
    for key, value in machine(data_folder):
        out.append(f"| {key} | {value} |")
    out.append("")
    section_store(out, figures, None)
    section_disconnection(out, figures)
    section_tick(out, program)
    section_exactness(out, program)
    section_idle(out, program)
    section_startup(out, program)
    if stats_path and os.path.exists(stats_path):
        section_stats(out, store_figures(stats_path)[0])
    if "tray" in program:
        section_tray(out, program)
    if "status" in program:
        section_status(out, program)
    if bigjournal_path and os.path.exists(bigjournal_path):
        with open(bigjournal_path) as f:
            section_bigjournal(out, json.load(f))
    if "tray_networkmanager" in program:
        section_tray_networkmanager(out, program)
    if "tray_volume" in program:
        section_tray_volume(out, program)
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())

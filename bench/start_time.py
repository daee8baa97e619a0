#!/usr/bin/env python3
"""Start time of the program against a bare Qt window of the same size, on a private X server.

Run from the checkout after a build (targets quorvel, bare_window, window_watch, make_large_register):
    scripts/x11-session python3 bench/start_time.py [runs] [--registers]

For each start it measures, from the moment the process is started, when a window of the
process is mapped and when it shows the process's first frame (bench/window_watch), for:
- the real first start: an empty home, no registry, so the program shows its set-up window
  (the configurator); its window is timed, and the start log's "main branch configurator" (the
  set-up placed in the window) is checked to come before the window is mapped, so that the
  first frame is the set-up's;
- the first normal start: a home whose registry says the set-up is done, nothing else in it;
- the warm start: a home of earlier normal starts, its register empty;
- the warm start on large registers: the same on registers of 100,000 and 500,000 orders with
  three sessions each (bench/make_large_register writes them where the program looks for its
  database), once with the file in memory and once with its pages dropped from the page cache
  first, as at the first start of a day;
- bench/bare_window.
For the normal starts it also times when the application is ready, its database open (its
start log says "main branch normal": the database is open and the configurator's answers are
in, the main screen is built next), and when its main screen is drawn and the splash is taken
away (the host log says so), and when the dashboard of the main screen has drawn its figures
read from the register, not only its empty frame (the host log says "figures drawn"). It prints
the medians and the ratios to the bare window, and the large registers' starts as ratios to the
empty register's, with the ranges of the main screen and its figures drawn on every register.
With --registers it stops there and times only the bare window and the registers' starts. Then it counts the
fsync/fdatasync calls of the program's main thread during a first normal start (strace), times
`scripts/build quorvel` and `scripts/run` on a built tree, and counts the build commands of the
run command against the test command.
"""
import glob
import os
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAM = os.path.join(ROOT, "build", "host", "quorvel")
BARE = os.path.join(ROOT, "build", "bench", "bare_window")
MAKE_LARGE_REGISTER = os.path.join(ROOT, "build", "bench", "make_large_register")
LARGE_ORDERS = (100000, 500000)
MARKER = '{"Software\\\\Quorvel\\\\Bootstrap": {"ConfigComplete": {"type": "dword", "value": 1}}}'


def empty_home(base):
    return tempfile.mkdtemp(dir=base)


def fresh_home(base):
    """A home whose registry says the set-up is done: the program starts normally."""
    home = empty_home(base)
    os.makedirs(os.path.join(home, ".config", "Quorvel"))
    with open(os.path.join(home, ".config", "Quorvel", "registry.json"), "w") as f:
        f.write(MARKER)
    return home


def large_register_home(base, orders):
    """A home whose registry says the set-up is done, its database a large register, started once; and its path."""
    home = fresh_home(base)
    env = environment(home)
    database = subprocess.run([MAKE_LARGE_REGISTER, str(orders)], env=env, capture_output=True, text=True,
                              check=True).stdout.strip()
    time_to_window(PROGRAM, env, True)  # the first normal start on it writes the program's other files
    databases = [os.path.join(folder, name) for folder, _, names in os.walk(home) for name in names
                 if name == os.path.basename(database)]
    if databases != [database]:
        sys.exit(f"the program did not use the large register {database}: databases in the home {databases}")
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
        held = db.execute("SELECT COUNT(*) FROM zlecenie").fetchone()[0]
    if held != orders:
        sys.exit(f"the large register holds {held} orders after a start, not {orders}")
    return home, database


def evict(path):
    """Drops the file's pages from the page cache, as after a reboot or a day of other work (the first start of a
    day reads it from the disk)."""
    fd = os.open(path, os.O_RDONLY)
    try:
        os.fsync(fd)
        os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
    finally:
        os.close(fd)


def environment(home):
    env = dict(os.environ)
    env.update(HOME=home, XDG_CONFIG_HOME=home + "/.config", XDG_DATA_HOME=home + "/.local/share",
               XDG_CACHE_HOME=home + "/.cache", TMPDIR=home + "/tmp")
    env.pop("XDG_RUNTIME_DIR", None)
    os.makedirs(home + "/tmp", exist_ok=True)
    return env


WATCH = os.path.join(ROOT, "build", "bench", "window_watch")
# What the program's logs say when it gets there: name, log file, line.
APPLICATION_LOGS = (("ready", "quorvel_bootstrap_app.log", "main branch normal"),
                    ("drawn", "quorvel_tray.log", "splash hidden"),
                    ("figures", "quorvel_tray.log", "figures drawn"))
SET_UP_LOGS = (("placed", "quorvel_bootstrap_app.log", "main branch configurator"),)


def time_to_window(command, env, wait_until_ready=False, logs=APPLICATION_LOGS):
    """Milliseconds to the window being mapped ("mapped") and painted ("visible") and, when asked, to the lines of
    `logs` (for the normal start: the application being ready ("ready"), its main screen drawn ("drawn") and the
    dashboard's figures drawn ("figures")).

    bench/window_watch starts the command and polls the X server (and the logs) every half millisecond."""
    watch = [WATCH, "--timeout-ms", "30000"]
    if wait_until_ready:
        for name, log, text in logs:
            watch += ["--log", name, os.path.join(env["TMPDIR"], "quorvel-*", log), text]
    out = subprocess.run(watch + ["--", command], env=env, capture_output=True, text=True, check=True).stdout
    return {name: float(value) for name, value in (line.split() for line in out.splitlines())}


def remove_logs(home):
    """A warm home's logs already say it from earlier starts: each run starts without them."""
    for _, name, _ in APPLICATION_LOGS:
        for log in glob.glob(os.path.join(home, "tmp", "quorvel-*", name)):
            os.remove(log)


def main():
    arguments = [a for a in sys.argv[1:] if not a.startswith("--")]
    # --registers: only the warm starts on the registers of every size against the bare window.
    registers_only = "--registers" in sys.argv[1:]
    runs = int(arguments[0]) if arguments else 10
    base = tempfile.mkdtemp(prefix="quorvel-start-")
    try:
        bare, set_up, first, warm = [], [], [], []
        large = {orders: [] for orders in LARGE_ORDERS}
        cold = {orders: [] for orders in LARGE_ORDERS}
        warm_home = fresh_home(base)
        time_to_window(PROGRAM, environment(warm_home), True)  # makes its database and files once
        large_homes = {orders: large_register_home(base, orders) for orders in LARGE_ORDERS}
        for _ in range(runs):
            bare.append(time_to_window(BARE, environment(empty_home(base))))
            if not registers_only:
                set_up.append(time_to_window(PROGRAM, environment(empty_home(base)), True, SET_UP_LOGS))
                first.append(time_to_window(PROGRAM, environment(fresh_home(base)), True))
            remove_logs(warm_home)
            warm.append(time_to_window(PROGRAM, environment(warm_home), True))
            for orders, (home, database) in large_homes.items():
                remove_logs(home)
                large[orders].append(time_to_window(PROGRAM, environment(home), True))
                remove_logs(home)
                evict(database)
                cold[orders].append(time_to_window(PROGRAM, environment(home), True))

        def median(starts, column):
            return statistics.median(run[column] for run in starts)

        print(f"medians of {runs} starts, from the process's start")
        b = median(bare, "visible")
        w = median(warm, "ready")
        print(f"application ready (database open): bare window's first frame {b:.0f} ms; warm start on the empty "
              f"register {w:.0f} ms ({w / b:.2f}x the bare window)")
        for orders in LARGE_ORDERS:
            size = os.path.getsize(large_homes[orders][1]) / 1e6
            for label, starts in (("warm", large[orders]), ("file not in memory", cold[orders])):
                g = median(starts, "ready")
                print(f"  {orders:,} orders / {3 * orders:,} sessions ({size:.0f} MB), {label}: {g:.0f} ms "
                      f"({g / w:.2f}x the empty register, {g / b:.2f}x the bare window)")
        # The main screen drawn (its empty frame) and its figures drawn, on every register: the ranges of the runs,
        # their medians, and the figures' median against the empty register's.
        registers = [("warm start, empty register", warm)] + \
            [(f"warm start, {orders:,} orders", large[orders]) for orders in LARGE_ORDERS] + \
            [(f"file not in memory, {orders:,} orders", cold[orders]) for orders in LARGE_ORDERS]
        empty_figures = median(warm, "figures")
        for label, starts in registers:
            drawn = [run["drawn"] for run in starts]
            figures = [run["figures"] for run in starts]
            f = median(starts, "figures")
            print(f"{label}: main screen drawn {min(drawn):.0f}-{max(drawn):.0f} ms (median "
                  f"{median(starts, 'drawn'):.0f}), figures drawn {min(figures):.0f}-{max(figures):.0f} ms (median "
                  f"{f:.0f}, {f / empty_figures:.2f}x the empty register's)")
        for orders, (_, database) in large_homes.items():
            # What the deep check after the first frame holds the database's thread for, the file in memory (its
            # reading from the disk happens before, on a thread of its own).
            with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
                db.execute("PRAGMA quick_check").fetchall()
                start = time.monotonic()
                db.execute("PRAGMA quick_check").fetchall()
                held = (time.monotonic() - start) * 1000
            print(f"deep check on {orders:,} orders (PRAGMA quick_check, file in memory): {held:.0f} ms")
        if registers_only:
            return

        b_mapped, b_visible = median(bare, "mapped"), median(bare, "visible")
        s_mapped, s_visible = median(set_up, "mapped"), median(set_up, "visible")
        late = sum(1 for run in set_up if not run["placed"] <= run["mapped"])
        print(f"real first start (empty home, set-up window): mapped {s_mapped:.0f} ms ({s_mapped / b_mapped:.2f}x "
              f"the bare window's {b_mapped:.0f} ms), first frame {s_visible:.0f} ms ({s_visible / b_visible:.2f}x "
              f"the bare window's {b_visible:.0f} ms); set-up placed at {median(set_up, 'placed'):.0f} ms"
              + (f", not before the mapping in {late} of {runs} starts" if late else ", before the mapping in every start"))
        for column, label, bare_column in (("mapped", "first mapped window", "mapped"),
                                           ("visible", "first painted window", "visible"),
                                           ("ready", "application ready (database open)", "visible"),
                                           ("drawn", "main screen drawn (splash hidden)", "visible"),
                                           ("figures", "dashboard's figures drawn", "visible")):
            b = median(bare, bare_column)
            f = median(first, column)
            w = median(warm, column)
            print(f"{label}: bare window {b:.0f} ms, first normal start (set-up done) {f:.0f} ms ({f / b:.2f}x), "
                  f"warm start {w:.0f} ms ({w / b:.2f}x)")
        for orders in LARGE_ORDERS:
            w = median(warm, "drawn")
            g = median(large[orders], "drawn")
            print(f"main screen drawn (splash hidden), warm start on {orders:,} orders: {g:.0f} ms ({g / w:.2f}x the "
                  f"empty register's {w:.0f} ms, {g / median(bare, 'visible'):.2f}x the bare window)")

        trace = os.path.join(base, "strace.txt")
        home = fresh_home(base)  # a first normal start
        subprocess.run(["strace", "-f", "-e", "trace=execve,fsync,fdatasync", "-o", trace, "timeout", "6", PROGRAM],
                       env=environment(home), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(trace) as f:
            traced = f.readlines()
        # The main thread is the one that executed the program.
        main_pid = next((line.split()[0] for line in traced if "execve(\"" + PROGRAM in line), "")
        lines = [line for line in traced if "sync(" in line]
        on_main = sum(1 for line in lines if line.split()[0] == main_pid)
        print(f"first normal start: {on_main} fsync/fdatasync calls on the main thread, {len(lines)} in all")

        start = time.monotonic()
        subprocess.run([os.path.join(ROOT, "scripts", "build"), "quorvel"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
        print(f"scripts/build quorvel on a built tree: {(time.monotonic() - start) * 1000:.0f} ms")

        # The README's run command as a user types it, on a built tree: packages checked, nothing to rebuild.
        run = os.path.join(ROOT, "scripts", "run")
        shown = time_to_window(run, environment(fresh_home(base)))["visible"]
        print(f"scripts/run on a built tree to the first painted window: {shown / 1000:.1f} s")

        # What a fresh clone's first run builds against what the test command builds (Ninja's command lists).
        build = os.path.join(ROOT, "build")
        if os.path.exists(os.path.join(build, "build.ninja")):
            def commands(*targets):
                out = subprocess.run(["ninja", "-C", build, "-t", "commands", *targets], capture_output=True,
                                     text=True, check=True).stdout
                return len(out.splitlines())
            print(f"build commands on a fresh clone: scripts/run {commands('quorvel')}, scripts/test {commands()}")
    finally:
        shutil.rmtree(base, ignore_errors=True)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Start time of the program against a bare Qt window of the same size, on a private X server.

Run from the checkout after a build:  scripts/x11-session python3 bench/start_time.py [runs]

For each start it measures, from the moment the process is started, when a window of the
process is mapped and when it shows the process's first frame (bench/window_watch), for the
program on an empty home (first start) and on a warm home (its files already there), and for
bench/bare_window; and for the program, when the application is ready, its database open (its
start log says "main branch normal": the database is open and the configurator's answers are
in, the main screen is built next), and when its main screen is drawn and the splash is taken
away (the host log says so). It prints the medians and the ratios to the bare window, then counts the
fsync/fdatasync calls of the program's main thread during a first start (strace), times
`scripts/build quorvel` and `scripts/run` on a built tree, and counts the build commands of the
run command against the test command.
"""
import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAM = os.path.join(ROOT, "build", "host", "quorvel")
BARE = os.path.join(ROOT, "build", "bench", "bare_window")
MARKER = '{"Software\\\\Quorvel\\\\Bootstrap": {"ConfigComplete": {"type": "dword", "value": 1}}}'


def fresh_home(base):
    home = tempfile.mkdtemp(dir=base)
    os.makedirs(os.path.join(home, ".config", "Quorvel"))
    with open(os.path.join(home, ".config", "Quorvel", "registry.json"), "w") as f:
        f.write(MARKER)
    return home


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
                    ("drawn", "quorvel_tray.log", "splash hidden"))


def time_to_window(command, env, wait_until_ready=False):
    """Milliseconds to the window being mapped ("mapped") and painted ("visible") and, when asked, to the application
    being ready ("ready") and its main screen drawn ("drawn").

    bench/window_watch starts the command and polls the X server (and the logs) every half millisecond."""
    watch = [WATCH, "--timeout-ms", "30000"]
    if wait_until_ready:
        for name, log, text in APPLICATION_LOGS:
            watch += ["--log", name, os.path.join(env["TMPDIR"], "quorvel-*", log), text]
    out = subprocess.run(watch + ["--", command], env=env, capture_output=True, text=True, check=True).stdout
    return {name: float(value) for name, value in (line.split() for line in out.splitlines())}


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 10
    base = tempfile.mkdtemp(prefix="quorvel-start-")
    try:
        bare, first, warm = [], [], []
        warm_home = fresh_home(base)
        time_to_window(PROGRAM, environment(warm_home), True)  # makes its database and files once
        for _ in range(runs):
            bare.append(time_to_window(BARE, environment(fresh_home(base))))
            first.append(time_to_window(PROGRAM, environment(fresh_home(base)), True))
            # The warm home's logs already say it from earlier starts: each run starts without them.
            for _, name, _ in APPLICATION_LOGS:
                for log in glob.glob(os.path.join(warm_home, "tmp", "quorvel-*", name)):
                    os.remove(log)
            warm.append(time_to_window(PROGRAM, environment(warm_home), True))
        for column, label, bare_column in (("mapped", "first mapped window", "mapped"),
                                           ("visible", "first painted window", "visible"),
                                           ("ready", "application ready (database open)", "visible"),
                                           ("drawn", "main screen drawn (splash hidden)", "visible")):
            b = statistics.median(run[bare_column] for run in bare)
            f = statistics.median(run[column] for run in first)
            w = statistics.median(run[column] for run in warm)
            print(f"{label}, median of {runs}: bare window {b:.0f} ms, first start {f:.0f} ms "
                  f"({f / b:.2f}x), warm start {w:.0f} ms ({w / b:.2f}x)")

        trace = os.path.join(base, "strace.txt")
        home = fresh_home(base)
        subprocess.run(["strace", "-f", "-e", "trace=execve,fsync,fdatasync", "-o", trace, "timeout", "6", PROGRAM],
                       env=environment(home), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(trace) as f:
            traced = f.readlines()
        # The main thread is the one that executed the program.
        main_pid = next((line.split()[0] for line in traced if "execve(\"" + PROGRAM in line), "")
        lines = [line for line in traced if "sync(" in line]
        on_main = sum(1 for line in lines if line.split()[0] == main_pid)
        print(f"first start: {on_main} fsync/fdatasync calls on the main thread, {len(lines)} in all")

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

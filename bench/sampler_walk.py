#!/usr/bin/env python3
"""What the app-usage sampler counts while two programs' windows take the front in turn, against the plan.

Run from the checkout after scripts/test has built everything:
    scripts/x11-session python3 bench/sampler_walk.py [--program build/host/quorvel] [--plan alpha:20,beta:15,...]

It starts the real program on a private home whose set-up is done, with the sampler on and both programs tracked by
their paths, then two more programs (copies of the desktop test program under the names alpha and beta, each showing
a window of its name). Each step of the plan puts a window in front through the window manager and waits its seconds;
the panel takes the front for the last second. When the program has ended (SIGTERM, which writes the counters), it
prints the seconds stored per application beside the plan: one second more or less per step is the sampler's phase.
"""
import argparse
import glob
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

import idle_cpu

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WINDOWS = os.path.join(ROOT, "build", "tests", "tst_host_x11_desktop_apps")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=idle_cpu.PROGRAM)
    parser.add_argument("--plan", default="alpha:20,beta:15,alpha:15,beta:10")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("sampler_walk: no DISPLAY (run it through scripts/x11-session)")
    plan = [(step.split(":")[0], int(step.split(":")[1])) for step in args.plan.split(",")]
    base = tempfile.mkdtemp(prefix="quorvel-walk-")
    try:
        programs = {}
        for name in ("alpha", "beta"):
            programs[name] = os.path.join(base, name)
            shutil.copy(WINDOWS, programs[name])
        home = idle_cpu.fresh_home(base, True)
        tracked = ",".join('\\"bundle:%s|%s\\"' % (path, name.capitalize()) for name, path in programs.items())
        with open(os.path.join(home, ".config", "Quorvel", "preferences.ini"), "a") as f:
            f.write('advanced_stats_tracked_apps="list:[%s]"\n' % tracked)
        env = idle_cpu.environment(home)
        with open(os.path.join(home, "log"), "w") as log:
            process = subprocess.Popen([args.program], env=env, stdout=log, stderr=subprocess.STDOUT)
        others = []
        try:
            idle_cpu.wait_for(lambda: any("splash hidden" in open(path, errors="replace").read() for path in
                                          glob.glob(os.path.join(env["TMPDIR"], "quorvel-*", "quorvel_tray.log"))),
                              60, "the main screen")
            windows = {}
            for name, path in programs.items():
                others.append(subprocess.Popen([path, "--show-windows", "red", name + " window"], env=env))
                windows[name] = idle_cpu.wait_for(
                    lambda: idle_cpu.run("xdotool", "search", "--name", "^%s window$" % name).split(), 20, name)[0]
            steps = [(windows[name], seconds) for name, seconds in plan]
            steps.append((str(idle_cpu.panel_window(process.pid)), 1))
            for window, seconds in steps:
                subprocess.run(["xdotool", "windowactivate", window], stderr=subprocess.DEVNULL)
                idle_cpu.wait_for(lambda: idle_cpu.run("xdotool", "getactivewindow").strip() == window, 5,
                                  "the window in front")
                time.sleep(seconds)
        finally:
            process.send_signal(signal.SIGTERM)
            process.wait(30)
            for other in others:
                other.kill()
                other.wait()
        database = os.path.join(home, ".local", "share", "Quorvel", "Quorvel_DB.db")
        with sqlite3.connect(database) as db:
            rows = db.execute("SELECT app_name, sum(seconds) FROM app_usage_daily GROUP BY app_name").fetchall()
    finally:
        shutil.rmtree(base, ignore_errors=True)
    planned = {}
    for name, seconds in plan:
        planned[name.capitalize()] = planned.get(name.capitalize(), 0) + seconds
    planned["__other__"] = 1  # the panel's last second
    print(f"{'application':<14}{'planned s':>10}{'stored s':>10}")
    stored = dict(rows)
    for name in sorted(set(planned) | set(stored)):
        print(f"{name:<14}{planned.get(name, 0):>10}{stored.get(name, 0):>10}")


if __name__ == "__main__":
    main()

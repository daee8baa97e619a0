#!/usr/bin/env python3
"""Resident memory of the program on registers of growing size: at idle after the start, and after the orders screen
has been opened and has shown its first client's orders.

Run from the checkout after a build (targets quorvel, make_large_register):
  scripts/x11-session python3 bench/memory.py [--settle 10]

For each register it makes a private home whose set-up is done, writes the register there with
bench/make_large_register (orders of 20 clients, every one unfinished, with two work sessions and a revision session
each), starts the real program on the X server of the session, waits until the panel is shown and the resident memory
has stopped moving, and reads VmRSS and RssAnon from /proc; then it opens the orders screen with the navigation bar's
button, as the user does, and reads them again once they are still. The largest register gives every other order a
deadline a week after its date, which the calendar and the overdue check read at every start.
"""
import argparse
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from idle_cpu import PROGRAM, environment, fresh_home, panel_window, wait_for, window_origin  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MAKE_LARGE_REGISTER = os.path.join(ROOT, "build", "bench", "make_large_register")
# The orders screen's button of the navigation bar, from the panel's top left corner at 96 dpi.
ORDERS_BUTTON = (213, 665)
REGISTERS = (("empty register", 0, False), ("100,000 orders", 100000, False),
             ("500,000 unfinished orders, half with a deadline", 500000, True))


def memory(pid):
    """VmRSS and RssAnon of the process in MiB."""
    with open(f"/proc/{pid}/status") as f:
        fields = dict(line.split(":", 1) for line in f if ":" in line)
    return tuple(int(fields[name].split()[0]) / 1024 for name in ("VmRSS", "RssAnon"))


def still_memory(pid, settle, timeout=120):
    """The memory once it has not moved by more than 1 % over `settle` seconds."""
    end = time.monotonic() + timeout
    last = memory(pid)
    while time.monotonic() < end:
        time.sleep(settle)
        now = memory(pid)
        if abs(now[0] - last[0]) <= last[0] / 100:
            return now
        last = now
    sys.exit("memory: the resident memory did not settle")


def make_register(home, env, orders, deadlines):
    if not orders:
        return
    written = subprocess.run([MAKE_LARGE_REGISTER, str(orders)], env=env, capture_output=True, text=True)
    if written.returncode != 0:
        sys.exit("memory: make_large_register failed: " + written.stderr)
    if deadlines:
        db = sqlite3.connect(written.stdout.strip())
        db.execute("UPDATE zlecenie SET deadline = strftime('%Y-%m-%dT%H:%M:%f', data_zlecenia, '+7 days') "
                   "WHERE id % 2 = 0")
        db.commit()
        db.close()


def measure(name, orders, deadlines, base, settle):
    home = fresh_home(base, sampler=False)
    env = environment(home)
    make_register(home, env, orders, deadlines)
    program = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = wait_for(lambda: panel_window(program.pid), 60, "the panel showing")
        idle = still_memory(program.pid, settle)
        x, y = window_origin(window)
        subprocess.run(["xdotool", "mousemove", str(x + ORDERS_BUTTON[0]), str(y + ORDERS_BUTTON[1]), "click", "1"])
        time.sleep(settle)
        orders_screen = still_memory(program.pid, settle)
    finally:
        program.terminate()
        program.wait()
    return name, idle, orders_screen


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--settle", type=float, default=10)
    args = parser.parse_args()
    for needed in (PROGRAM, MAKE_LARGE_REGISTER):
        if not os.path.exists(needed):
            sys.exit(f"memory: build {needed} first")
    base = tempfile.mkdtemp(prefix="quorvel-memory-")
    try:
        rows = [measure(name, orders, deadlines, base, args.settle) for name, orders, deadlines in REGISTERS]
    finally:
        shutil.rmtree(base, ignore_errors=True)
    print(f"{'register':<50} {'idle RSS':>9} {'anon':>7} {'orders screen RSS':>18} {'anon':>7}   (MiB)")
    for name, idle, shown in rows:
        print(f"{name:<50} {idle[0]:>9.1f} {idle[1]:>7.1f} {shown[0]:>18.1f} {shown[1]:>7.1f}")


if __name__ == "__main__":
    main()

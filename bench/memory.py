#!/usr/bin/env python3
"""Resident memory of the program on registers of growing size: at idle after the start, and after the orders screen
has been opened and has shown its first client's orders.

Run from the checkout after a build (targets quorvel, make_large_register):
  scripts/x11-session python3 bench/memory.py [--settle 10] [--only "all past"]

For each register it makes a private home whose set-up is done, writes the register there with
bench/make_large_register (orders of 20 clients, every one unfinished, with two work sessions and a revision session
each), starts the real program on the X server of the session, waits until the panel is shown and the resident memory
has stopped moving, and reads VmRSS and RssAnon from /proc; then it opens the orders screen with the navigation bar's
button, as the user does, and reads them again once they are still. The largest register gives every other order a
deadline a week after its date, which the calendar and the overdue check read at every start; its dates run from 2020
on, so that most of them lie after today and its first client shows 6,103 orders. The last register holds as many
orders all dated before today (make_large_register --past), as years of real work leave one: its first client shows
all of its 25,000.

It checks that what it measures is there: the panel's pictures before the click and once the memory is still must
differ over the sheet's place (the orders page covers most of the panel), else it stops without a figure.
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
from idle_cpu import PROGRAM, Screen, environment, fresh_home, panel_window, wait_for, window_origin  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MAKE_LARGE_REGISTER = os.path.join(ROOT, "build", "bench", "make_large_register")
# The orders screen's button of the navigation bar, from the panel's top left corner at 96 dpi.
ORDERS_BUTTON = (213, 665)
# Name, orders, every other one with a deadline, all dated before today.
REGISTERS = (("empty register", 0, False, False), ("100,000 orders", 100000, False, False),
             ("500,000 unfinished orders, half with a deadline", 500000, True, False),
             ("500,000 orders all past (25,000 of the client in range)", 500000, False, True))
# The sheet of a page covers the panel below its header: the share of that part's pixels that must change when the
# orders page opens over the dashboard.
SHEET_TOP = 100
CHANGED_SHARE = 0.3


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


def make_register(home, env, orders, deadlines, past):
    if not orders:
        return
    command = [MAKE_LARGE_REGISTER, str(orders)] + (["--past"] if past else [])
    written = subprocess.run(command, env=env, capture_output=True, text=True)
    if written.returncode != 0:
        sys.exit("memory: make_large_register failed: " + written.stderr)
    if deadlines:
        db = sqlite3.connect(written.stdout.strip())
        db.execute("UPDATE zlecenie SET deadline = strftime('%Y-%m-%dT%H:%M:%f', data_zlecenia, '+7 days') "
                   "WHERE id % 2 = 0")
        db.commit()
        db.close()


def changed_share(before, after):
    """The share of 4-byte pixels that differ between two pictures of one size."""
    if not before or len(before) != len(after):
        return 0.0
    pixels = len(before) // 4
    same = sum(1 for i in range(0, len(before), 4 * 7) if before[i:i + 4] == after[i:i + 4])
    return 1.0 - same / ((pixels + 6) // 7)


def window_size(window):
    out = subprocess.run(["xdotool", "getwindowgeometry", str(window)], capture_output=True, text=True).stdout
    width, height = out.split("Geometry:")[1].split()[0].split("x")
    return int(width), int(height)


def measure(name, orders, deadlines, past, base, settle, screen):
    home = fresh_home(base, sampler=False)
    env = environment(home)
    make_register(home, env, orders, deadlines, past)
    program = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = wait_for(lambda: panel_window(program.pid), 60, "the panel showing")
        idle = still_memory(program.pid, settle)
        x, y = window_origin(window)
        width, height = window_size(window)
        before = screen.picture(window, 0, SHEET_TOP, width, height - SHEET_TOP)
        subprocess.run(["xdotool", "mousemove", str(x + ORDERS_BUTTON[0]), str(y + ORDERS_BUTTON[1]), "click", "1"])
        time.sleep(settle)
        orders_screen = still_memory(program.pid, settle)
        share = changed_share(before, screen.picture(window, 0, SHEET_TOP, width, height - SHEET_TOP))
        if share < CHANGED_SHARE:
            sys.exit(f"memory: the orders page did not open on the {name} ({share:.0%} of the panel changed)")
    finally:
        program.terminate()
        program.wait()
    return name, idle, orders_screen


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--settle", type=float, default=10)
    parser.add_argument("--only", default="", help="measure only the registers whose name holds this text")
    args = parser.parse_args()
    for needed in (PROGRAM, MAKE_LARGE_REGISTER):
        if not os.path.exists(needed):
            sys.exit(f"memory: build {needed} first")
    base = tempfile.mkdtemp(prefix="quorvel-memory-")
    screen = Screen()
    try:
        rows = [measure(name, orders, deadlines, past, base, args.settle, screen)
                for name, orders, deadlines, past in REGISTERS if args.only in name]
    finally:
        shutil.rmtree(base, ignore_errors=True)
    print(f"{'register':<56} {'idle RSS':>9} {'anon':>7} {'orders screen RSS':>18} {'anon':>7}   (MiB)")
    for name, idle, shown in rows:
        print(f"{name:<56} {idle[0]:>9.1f} {idle[1]:>7.1f} {shown[0]:>18.1f} {shown[1]:>7.1f}")


if __name__ == "__main__":
    main()

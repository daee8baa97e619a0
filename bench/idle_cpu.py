#!/usr/bin/env python3
"""What the program costs while the user does nothing: share of a core and wake-ups a second, in four states.

Run from the checkout after a build:  scripts/x11-session python3 bench/idle_cpu.py [--seconds 60] [--settle 15]

It starts the real program twice on a private home whose set-up is done, on the X server of the session:
  1. nothing running: measured with the panel shown, then hidden with the program's hot key (Alt+F);
  2. the app-usage sampler switched on in the preferences before the start: measured alone with the panel hidden
     (against the hidden program of 1, what a second of sampling costs); then, shown again, the timer started with
     the timer bar's play button: measured shown, then hidden.
Each state is left to settle, then measured over --seconds from /proc: the CPU time of every thread (schedstat, in
nanoseconds, threads that end on the way included) and its context switches (voluntary and not), which are its
wake-ups. The table gives the share of one core and the wake-ups a second, with the busiest threads. It checks what
it measures: the panel's map state, the timer's time text moving (a picture of it that differs from the first within
two and a half seconds), and, after the program has ended, the seconds the sampler stored.

Measure on a quiet machine (the load is printed); the figures of two builds compare when taken one after the other.
"""
import argparse
import ctypes
import glob
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAM = os.path.join(ROOT, "build", "host", "quorvel")
MARKER = '{"Software\\\\Quorvel\\\\Bootstrap": {"ConfigComplete": {"type": "dword", "value": 1}}}'
# Where the timer bar draws, from the panel's top left corner at 96 dpi: the play button and the time text.
PLAY_BUTTON = (311, 27)
TIME_TEXT = (150, 10, 150, 36)  # x, y, width, height


def fresh_home(base, sampler):
    home = tempfile.mkdtemp(dir=base)
    config = os.path.join(home, ".config", "Quorvel")
    os.makedirs(config)
    with open(os.path.join(config, "registry.json"), "w") as f:
        f.write(MARKER)
    if sampler:
        with open(os.path.join(config, "preferences.ini"), "w") as f:
            f.write("[General]\nadvanced_stats_enabled=bool:true\n")
    return home


def environment(home):
    env = dict(os.environ)
    env.update(HOME=home, XDG_CONFIG_HOME=home + "/.config", XDG_DATA_HOME=home + "/.local/share",
               XDG_CACHE_HOME=home + "/.cache", TMPDIR=home + "/tmp", QT_QPA_PLATFORM="xcb")
    env.pop("XDG_RUNTIME_DIR", None)
    os.makedirs(home + "/tmp", exist_ok=True)
    return env


def wait_for(predicate, timeout, what):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        result = predicate()
        if result:
            return result
        time.sleep(0.1)
    sys.exit(f"idle_cpu: {what} did not happen within {timeout} s")


def run(*command):
    return subprocess.run(command, capture_output=True, text=True).stdout


class Screen:
    """Pictures of a window's pixels through Xlib (no image tools needed)."""

    class XImage(ctypes.Structure):
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                    ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)), ("byte_order", ctypes.c_int),
                    ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                    ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]

    def __init__(self):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XGetImage.restype = ctypes.POINTER(Screen.XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            sys.exit("idle_cpu: no X display (run it through scripts/x11-session)")

    def picture(self, window, x, y, width, height):
        image = self.x.XGetImage(self.display, window, x, y, width, height, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            return b""
        data = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * image.contents.height)
        self.x.XFree(image.contents.data)
        self.x.XFree(image)
        return data


def panel_window(pid):
    """The program's largest shown window (the panel; the splash of its size is hidden by then), or 0."""
    best, best_area = 0, 0
    for line in run("xdotool", "search", "--pid", str(pid), ".").split():
        geometry = run("xwininfo", "-id", line)
        if "IsViewable" not in geometry:
            continue
        fields = dict(part.strip().split(":", 1) for part in geometry.splitlines() if ":" in part)
        try:
            area = int(fields.get("Width", 0)) * int(fields.get("Height", 0))
        except ValueError:
            continue
        if area > best_area:
            best, best_area = int(line), area
    return best if best_area > 100 * 100 else 0


def is_shown(window):
    return "IsViewable" in run("xwininfo", "-id", str(window))


def window_origin(window):
    out = run("xdotool", "getwindowgeometry", str(window))
    position = out.split("Position:")[1].split()[0]
    x, y = position.split(",")
    return int(x), int(y)


def toggle_panel(window, shown):
    """Shows or hides the panel with the program's hot key, as the user does."""
    subprocess.run(["xdotool", "key", "alt+f"])
    wait_for(lambda: is_shown(window) == shown, 10, "the panel " + ("showing" if shown else "hiding") + " on Alt+F")


class Threads:
    """CPU time and context switches of every thread of a process, followed while it runs, so that threads ending
    on the way keep what they used."""

    def __init__(self, pid):
        self.pid = pid
        self.first = {}
        self.last = {}

    def _read(self):
        seen = {}
        for task in glob.glob(f"/proc/{self.pid}/task/*"):
            try:
                with open(task + "/schedstat") as f:
                    cpu_ns = int(f.read().split()[0])
                switches = 0
                with open(task + "/status") as f:
                    for line in f:
                        if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                            switches += int(line.split()[1])
                with open(task + "/comm") as f:
                    name = f.read().strip()
            except (FileNotFoundError, ProcessLookupError, ValueError):
                continue
            seen[os.path.basename(task)] = (name, cpu_ns, switches)
        return seen

    def start(self):
        self.first = self._read()
        self.last = dict(self.first)

    def poll(self):
        self.last.update(self._read())

    def used(self):
        """{thread: (name, cpu ns, switches)} since start; a thread born since counts from zero."""
        result = {}
        for tid, (name, cpu, switches) in self.last.items():
            _, cpu0, switches0 = self.first.get(tid, (name, 0, 0))
            result[tid] = (name, cpu - cpu0, switches - switches0)
        return result


def measure(pid, seconds):
    threads = Threads(pid)
    threads.start()
    end = time.monotonic() + seconds
    begun = time.monotonic()
    while time.monotonic() < end:
        time.sleep(min(0.5, max(0.0, end - time.monotonic())))
        threads.poll()
    elapsed = time.monotonic() - begun
    used = threads.used()
    cpu = sum(u[1] for u in used.values()) / 1e9 / elapsed * 100
    wakeups = sum(u[2] for u in used.values()) / elapsed
    by_name = {}
    for name, cpu_ns, switches in used.values():
        ns, sw = by_name.get(name, (0, 0))
        by_name[name] = (ns + cpu_ns, sw + switches)
    busiest = sorted(by_name.items(), key=lambda item: -item[1][1])[:3]
    detail = ", ".join(f"{name} {sw / elapsed:.1f}/s" for name, (_, sw) in busiest if sw)
    return cpu, wakeups, detail


def load():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


def session(program, base, sampler, args, rows):
    home = fresh_home(base, sampler)
    env = environment(home)
    with open(os.path.join(home, "log"), "w") as log:
        process = subprocess.Popen([program], env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        # The main screen is drawn and the splash taken away: the program says so in its log.
        wait_for(lambda: any("splash hidden" in open(path, errors="replace").read()
                             for path in glob.glob(os.path.join(env["TMPDIR"], "quorvel-*", "quorvel_tray.log"))),
                 60, "the main screen")
        window = wait_for(lambda: panel_window(process.pid), 20, "the panel window")
        label = "timer and sampler on" if sampler else "nothing running"
        if sampler:
            # The sampler alone, hidden: what a second of sampling costs, beside the hidden program doing nothing.
            toggle_panel(window, False)
            time.sleep(args.settle)
            rows.append(("hidden", "sampler alone") + measure(process.pid, args.seconds) + (load(),))
            toggle_panel(window, True)
            screen = Screen()
            x, y = window_origin(window)
            subprocess.run(["xdotool", "mousemove", str(x + PLAY_BUTTON[0]), str(y + PLAY_BUTTON[1]), "click", "1"])
            time.sleep(0.3)
            subprocess.run(["xdotool", "mousemove", "0", "0"])  # no hover left on the bar
            # The running time shows its first second at the one-second beat after it: within two seconds.
            before = screen.picture(window, *TIME_TEXT)
            end = time.monotonic() + 2.5
            while screen.picture(window, *TIME_TEXT) == before:
                if time.monotonic() > end:
                    sys.exit("idle_cpu: the timer's time text does not move after the play button")
                time.sleep(0.1)
        time.sleep(args.settle)
        rows.append(("shown", label) + measure(process.pid, args.seconds) + (load(),))

        toggle_panel(window, False)
        time.sleep(args.settle)
        rows.append(("hidden", label) + measure(process.pid, args.seconds) + (load(),))
    finally:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(20)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    if sampler:
        database = os.path.join(home, ".local", "share", "Quorvel", "Quorvel_DB.db")
        with sqlite3.connect(database) as db:
            counted = db.execute("SELECT coalesce(sum(seconds), 0) FROM app_usage_daily").fetchone()[0]
        print(f"the sampler stored {counted} s of application use over the run")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=60, help="length of each measurement")
    parser.add_argument("--settle", type=float, default=15, help="wait before each measurement")
    parser.add_argument("--program", default=PROGRAM)
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("idle_cpu: no DISPLAY (run it through scripts/x11-session)")
    base = tempfile.mkdtemp(prefix="quorvel-idle-")
    rows = []
    try:
        session(args.program, base, False, args, rows)
        session(args.program, base, True, args, rows)
    finally:
        shutil.rmtree(base, ignore_errors=True)
    print(f"{'panel':<8}{'state':<24}{'CPU % of a core':>16}{'wake-ups/s':>12}  load  busiest threads")
    for panel, label, cpu, wakeups, detail, load_average in rows:
        print(f"{panel:<8}{label:<24}{cpu:>16.3f}{wakeups:>12.1f}  {load_average:<5} {detail}")
    by_state = {(panel, label): (cpu, wakeups) for panel, label, cpu, wakeups, _, _ in rows}
    alone, idle = by_state[("hidden", "sampler alone")], by_state[("hidden", "nothing running")]
    print(f"a second of app-usage sampling costs the running program {(alone[0] - idle[0]) * 10:.3f} ms of CPU "
          f"and {alone[1] - idle[1]:.1f} wake-ups (hidden, sampler alone against nothing running)")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""How long a running program's interface thread goes without waiting for input: the thread is traced (strace) for a
while, and each stretch from one return of its event loop's poll to the next poll is time in which the program does
not answer the user (a click, a key, a repaint of the screen waits).

  event_loop_stalls.py PID SECONDS [--from EPOCH --to EPOCH]

PID is the program's process (its first thread is the interface thread); SECONDS count from when the thread is traced,
which "tracing" on the standard error tells (act on the program only then). Prints the event loop's turns, the time it
was busy in all and the five longest stretches with when they began; with --from/--to (seconds since the epoch, as
`date +%s.%N` prints them) only the stretches that lie in that span. Tracing stops the thread at each of its system
calls, which slows it: the figures are upper bounds."""
import argparse
import os
import re
import signal
import subprocess
import sys
import tempfile
import time


def stretches(trace, since, until):
    previous_end = None
    found = []
    for line in open(trace):
        match = re.match(r"(\d+\.\d+) (\w+)\(.*<(\d+\.\d+)>\s*$", line.strip())
        if not match or match.group(2) not in ("poll", "ppoll"):
            continue
        start, duration = float(match.group(1)), float(match.group(3))
        if previous_end is not None and start >= since and previous_end <= until:
            found.append((start - previous_end, previous_end))
        previous_end = start + duration
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pid", type=int)
    parser.add_argument("seconds", type=float)
    parser.add_argument("--from", dest="since", type=float, default=0.0)
    parser.add_argument("--to", dest="until", type=float, default=float("inf"))
    args = parser.parse_args()
    with tempfile.NamedTemporaryFile(suffix=".strace") as trace:
        tracer = subprocess.Popen(["strace", "-q", "-ttt", "-T", "-e", "trace=poll,ppoll", "-p", str(args.pid), "-o",
                                   trace.name])
        # Attaching takes a while on a busy machine (a second at a load of 12): the time counts from the first turn
        # traced, which is told on the standard error, for a caller that acts only then.
        while tracer.poll() is None and os.path.getsize(trace.name) == 0:
            time.sleep(0.005)
        print("tracing", file=sys.stderr, flush=True)
        try:
            tracer.wait(timeout=args.seconds)
        except subprocess.TimeoutExpired:
            tracer.send_signal(signal.SIGINT)  # strace lets the program go on as it was
            tracer.wait()
        found = stretches(trace.name, args.since, args.until)
    found.sort(reverse=True)
    origin = args.since if args.since else min((at for _, at in found), default=0.0)
    print("event-loop turns %d, busy %.0f ms in all; longest stretches without waiting for input:"
          % (len(found), sum(length for length, _ in found) * 1000))
    for length, at in found[:5]:
        print("  %.1f ms at %+.3f s" % (length * 1000, at - origin))


if __name__ == "__main__":
    main()

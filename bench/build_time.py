#!/usr/bin/env python3
"""Build time: the CPU time of a clean build of everything, and the wall time of rebuilding after one touched source.

Run from the checkout:  python3 bench/build_time.py [--jobs N] [--keep DIR] [--source app/some/file.cpp]

It configures a fresh build folder with the options scripts/build uses (Ninja when present, RelWithDebInfo, ccache as
the launcher when present), with ccache pointed at a new, empty cache folder so that the build is a cold one, and
builds every target (what scripts/test builds). It prints the user and system CPU time of that build (of cmake and
every process under it) and its wall time, then touches one source of the application and times the rebuild of every
target again, twice. The machine's load is printed beside each figure: other builds on the machine make the wall times
longer, the CPU times less so. With --warm it builds a second fresh folder against the same cache and prints ccache's
statistics: a second clean build should be served from the cache.
"""
import argparse
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def run_timed(command, env, log):
    """Runs command; returns (wall seconds, user and system CPU seconds of it and everything it waited for)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run(command, env=env, check=True, stdout=log, stderr=subprocess.STDOUT)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, after.ru_utime - before.ru_utime, after.ru_stime - before.ru_stime


def configure(build, env):
    args = ["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo"]
    if shutil.which("ninja"):
        args += ["-G", "Ninja"]
    if shutil.which("ccache"):
        args += ["-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"]
    subprocess.run(args, env=env, check=True, stdout=subprocess.DEVNULL)
    fonts = os.path.join(ROOT, "build", "fonts")
    if os.path.isdir(fonts):
        shutil.copytree(fonts, os.path.join(build, "fonts"), dirs_exist_ok=True)


def ccache_stats(env):
    if not shutil.which("ccache"):
        return ""
    out = subprocess.run(["ccache", "-s"], env=env, capture_output=True, text=True).stdout
    keep = ("Hits", "Misses", "Direct", "Preprocessed", "Uncacheable", "Errors", "Could not", "Preprocessing")
    return "\n".join("    " + line.strip() for line in out.splitlines() if line.strip().startswith(keep))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--keep", help="build folder to use (made anew) instead of a temporary one")
    parser.add_argument("--source", default="app/clients/add_client_screen.cpp",
                        help="the source touched for the rebuild, relative to the checkout")
    parser.add_argument("--warm", action="store_true", help="also build a second fresh folder from the filled cache")
    parser.add_argument("--log", help="file that gets the builds' output")
    parser.add_argument("--ccache-dir", help="cache folder to use (emptied first) instead of a temporary one")
    options = parser.parse_args()

    # Inside the checkout, so that ccache's base_dir (below) makes the paths of two build folders alike.
    work = tempfile.mkdtemp(prefix="build-time-", dir=ROOT)
    build = options.keep or os.path.join(work, "build")
    shutil.rmtree(build, ignore_errors=True)
    env = dict(os.environ, CCACHE_DIR=options.ccache_dir or os.path.join(work, "ccache"))
    shutil.rmtree(env["CCACHE_DIR"], ignore_errors=True)
    os.makedirs(env["CCACHE_DIR"])
    # The cache folder has a configuration of its own, so the user's (another cache folder's) does not apply: keep
    # what decides whether a build in another folder hits.
    with open(os.path.join(env["CCACHE_DIR"], "ccache.conf"), "w") as f:
        f.write("base_dir = %s\nhash_dir = false\nmax_size = 20G\n" % ROOT)
    log = open(options.log, "w") if options.log else subprocess.DEVNULL
    try:
        configure(build, env)
        print("clean build (cold cache), -j%d, load before %s" % (options.jobs, load()), flush=True)
        wall, user, system = run_timed(["cmake", "--build", build, "-j%d" % options.jobs], env, log)
        print("  CPU %.0f s (user %.0f s + system %.0f s), wall %.0f s, load after %s"
              % (user + system, user, system, wall, load()), flush=True)
        print(ccache_stats(env))

        source = os.path.join(ROOT, options.source)
        for attempt in (1, 2):
            os.utime(source)
            wall, user, system = run_timed(["cmake", "--build", build, "-j%d" % options.jobs], env, log)
            print("one-file rebuild (%s) #%d: wall %.2f s, CPU %.1f s, load %s"
                  % (options.source, attempt, wall, user + system, load()), flush=True)

        if options.warm:
            second = os.path.join(work, "build-warm")
            subprocess.run(["ccache", "-z"], env=env, check=True, stdout=subprocess.DEVNULL)
            configure(second, env)
            wall, user, system = run_timed(["cmake", "--build", second, "-j%d" % options.jobs], env, log)
            print("second clean build (warm cache): CPU %.0f s, wall %.0f s, load %s"
                  % (user + system, wall, load()), flush=True)
            print(ccache_stats(env))
    finally:
        if not options.keep:
            shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

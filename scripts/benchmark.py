"""The figures of scripts/benchmark. Options: --runs N (pytest runs per side, the median is
shown; 15 by default), --keep (leave the benchmark's build directory in place), --runner-only
(the pytest figures alone, on the build in build/), --instructions (also the instructions of
one run of each, counted by valgrind), --against REV (instead: clean builds of clean clones of
HEAD and of REV, in turns, --rounds N of each, 3 by default, and the ratio of their compiler
CPU time)."""

import argparse
import os
import pathlib
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
# Touched to time a rebuild, then given back their times: one test source and one library source.
EDITED_SOURCES = (ROOT / "array" / "equality_tests.cpp", ROOT / "core" / "src" / "array_compare.cpp")

EMPTY_ITEMS = """import pytest


@pytest.mark.parametrize("item", range({count}))
def test_empty(item):
    pass
"""


def measured(command, **options):
    """(CPU seconds of the command and everything it waited for, wall seconds)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, **options)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime), wall


def configure(build, source=ROOT):
    cache = (ROOT / "build" / "CMakeCache.txt").read_text().splitlines()
    settings = dict(line.split("=", 1) for line in cache if line.startswith(("Python_EXECUTABLE:", "pybind11_DIR:")))
    subprocess.run(
        ["cmake", "-S", source, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
         *(f"-D{key}={value}" for key, value in settings.items())],
        check=True, stdout=subprocess.DEVNULL,
    )


def processors():
    """The processors this process may run on (under taskset or a container's CPU set, fewer
    than the machine has)."""
    return len(os.sched_getaffinity(0))


def build_command(build):
    return ["cmake", "--build", build, "--parallel", str(processors())]


def surface(build):
    """(registered functions, calls of the suite) of the module built in `build`."""
    counted = subprocess.run(
        [sys.executable, "-c", "import built_modules, registered; "
                               "print(sum(len(registered.functions_of(name)) for name in registered.SUBMODULES), "
                               "len(list(registered.calls())))"],
        cwd=ROOT / "runner", env=dict(os.environ, SUITE_BUILD_DIR=str(build)),
        check=True, capture_output=True, text=True,
    )
    functions, calls = counted.stdout.split()
    return int(functions), int(calls)


def median_cpus(runs, *commands):
    """The median CPU seconds of each (command, options), run in turns so that a change in the
    machine's speed during the runs weighs on all of them alike."""
    samples = [[] for _ in commands]
    for _ in range(runs):
        for (command, options), taken in zip(commands, samples):
            taken.append(measured(command, **options)[0])
    return [statistics.median(taken) for taken in samples]


def print_build_figures(build):
    build_cpu, build_wall = measured(build_command(build))
    functions, _ = surface(build)
    print(f"clean build of everything, {processors()} jobs: {build_cpu:.1f} CPU-s, {build_wall:.1f} s wall")
    print(f"  per registered function ({functions}): {build_cpu / functions:.3f} CPU-s")
    for source in EDITED_SOURCES:
        print(f"rebuild after an edit of {source.relative_to(ROOT)}: {rebuild_after_touching(source, build):.1f} s wall")


def rebuild_after_touching(source, build):
    """Wall seconds of the rebuild after touching `source`, which then gets its times back:
    the other builds' objects stay newer than it, and their next build rebuilds nothing."""
    times = source.stat()
    source.touch()
    try:
        return measured(build_command(build))[1]
    finally:
        os.utime(source, ns=(times.st_atime_ns, times.st_mtime_ns))


def instructions(command, **options):
    """Instructions the command executes, counted by valgrind: unlike CPU seconds on a shared
    or virtual machine, the same from one run to the next. Summed over every process that
    valgrind reports on ("==PID== Collected : N"), as the main job's calls are made in a
    forked worker; a forked process's count starts at its fork (PyOS_AfterFork_Child), not
    with its parent's count up to there."""
    counted = subprocess.run(
        ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", "--zero-before=PyOS_AfterFork_Child",
         *command],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, **options,
    )
    counts = [int(count) for count in re.findall(r"^==\d+== Collected : (\d+)$", counted.stderr, re.MULTILINE)]
    return sum(counts), len(counts)


def print_runner_figures(build, runs, count_instructions):
    pytest = [sys.executable, "-m", "pytest", "-v", "-p", "no:cacheprovider"]
    _, items = surface(build)
    with tempfile.TemporaryDirectory() as empty:
        (pathlib.Path(empty) / "test_empty_items.py").write_text(EMPTY_ITEMS.format(count=items))
        suite = ([*pytest, "runner/test_suite.py"], {"cwd": ROOT, "env": dict(os.environ, SUITE_BUILD_DIR=str(build))})
        baseline = ([*pytest, "test_empty_items.py"], {"cwd": empty})
        suite_cpu, empty_cpu = median_cpus(runs, suite, baseline)
        print(f"main job's pytest run ({items} items), median of {runs}: {suite_cpu:.2f} CPU-s")
        print(f"pytest run of {items} empty items, median of {runs}: {empty_cpu:.2f} CPU-s")
        print(f"  ratio: {suite_cpu / empty_cpu:.2f}")
        if count_instructions:
            (suite_count, suite_processes), (empty_count, empty_processes) = (
                instructions(suite[0], **suite[1]), instructions(baseline[0], **baseline[1]))
            print(f"instructions: {suite_count / 1e9:.2f} G in {suite_processes} process(es) against "
                  f"{empty_count / 1e9:.2f} G in {empty_processes}, ratio {suite_count / empty_count:.2f}")


def clean_build(source):
    """(CPU seconds, wall seconds) of a clean build of `source` in its folder build/."""
    build = source / "build"
    shutil.rmtree(build, ignore_errors=True)
    configure(build, source)
    return measured(build_command(build))


def print_build_comparison(revision, rounds):
    """Clean builds of clean clones of HEAD and of `revision`, in turns, so that a change in
    the machine's speed weighs on both alike."""
    with tempfile.TemporaryDirectory(prefix="benchmark-clones-") as clones:
        sides = {}
        for name, commit in (("HEAD", "HEAD"), (revision, revision)):
            clone = pathlib.Path(clones) / str(len(sides))
            subprocess.run(["git", "clone", "-q", "--no-checkout", ROOT, clone], check=True)
            subprocess.run(["git", "-C", clone, "checkout", "-q", "--detach", commit], check=True)
            short = subprocess.run(["git", "-C", clone, "rev-parse", "--short", "HEAD"], check=True,
                                   capture_output=True, text=True).stdout.strip()
            sides[f"{name} ({short})" if name != short else name] = (clone, [])
        for _ in range(rounds):
            for clone, figures in sides.values():
                figures.append(clean_build(clone))
        functions, _ = surface(next(iter(sides.values()))[0] / "build")
        print(f"clean builds of clean clones, {rounds} of each in turns, {processors()} jobs (medians):")
        cpus = []
        for name, (_, figures) in sides.items():
            cpu = statistics.median(figure[0] for figure in figures)
            wall = statistics.median(figure[1] for figure in figures)
            cpus.append(cpu)
            print(f"  {name}: {cpu:.1f} CPU-s, {wall:.1f} s wall, {cpu / functions:.3f} CPU-s per registered function")
        print(f"  ratio: {cpus[0] / cpus[1]:.2f}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--keep", action="store_true")
    parser.add_argument("--runner-only", action="store_true")
    parser.add_argument("--instructions", action="store_true")
    parser.add_argument("--against", metavar="REV")
    parser.add_argument("--rounds", type=int, default=3)
    arguments = parser.parse_args()
    if arguments.instructions and not shutil.which("valgrind"):
        parser.error("--instructions counts with valgrind, which is not installed here (Debian: apt-get install valgrind)")
    if arguments.against:
        print_build_comparison(arguments.against, arguments.rounds)
        return
    if arguments.runner_only:
        print_runner_figures(ROOT / "build", arguments.runs, arguments.instructions)
        return
    build = pathlib.Path(tempfile.mkdtemp(prefix="benchmark-build-"))
    try:
        configure(build)
        print_build_figures(build)
        print_runner_figures(build, arguments.runs, arguments.instructions)
    finally:
        if not arguments.keep:
            shutil.rmtree(build)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""The Python package against the programs, on fdpreserve_gen's inputs.

    PYTHONPATH=build/release/python bench/python_bench.py [--quick] [--runs N] [BUILD_DIR]

For synth3nf and lossy at 10^5 and 10^6 dependencies (10^5 only with
--quick), best of N runs each (default 3; one at 10^6):
- fp.read(path).analyse() in the process, against the whole process of
  fdpreserve-explain's default report on the same file (to /dev/null);
- fp.Decomposition(schemas, dependencies) from Python lists, the
  dependencies as strings "A, B -> C" and as (lhs, rhs) pairs of lists,
  against fp.read of the same file, at 10^5;
- how long after SIGINT a 10^6 analysis stops with KeyboardInterrupt, the
  signal sent 0.5, 1.5, 2.5 and 3.5 s into it.
Inputs are generated once into $TMPDIR/fdpreserve-explain-bench (the folder
the shell benchmarks use). Prints one Markdown table per measure.
"""

import argparse
import os
import pathlib
import signal
import subprocess
import threading
import time

import fdpreserve as fp

ROOT = pathlib.Path(__file__).resolve().parents[1]
ATTRIBUTES = {10**4: 1000, 10**5: 3000, 10**6: 10000}


def generate(gen, folder, family, deps):
    path = folder / f"{family}-{deps}-{ATTRIBUTES[deps]}.txt"
    if not path.exists() or path.stat().st_size == 0:
        subprocess.run([gen, family, str(deps), str(ATTRIBUTES[deps]), "1", str(path)],
                       check=True, stderr=subprocess.DEVNULL)
    return path


def best(runs, call):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    return min(times)


def process_seconds(runs, command):
    def run():
        with open(os.devnull, "wb") as sink:
            subprocess.run(command, stdout=sink, check=False)
    return best(runs, run)


def interrupt_latency(decomposition, after):
    sent = []

    def send():
        sent.append(time.perf_counter())
        os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Timer(after, send)
    timer.start()
    try:
        decomposition.analyse()
    except KeyboardInterrupt:
        return time.perf_counter() - sent[0]
    finally:
        timer.cancel()
    return None  # finished before the signal


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default=str(ROOT / "build/release"))
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    build = pathlib.Path(args.build)
    explain, gen = build / "fdpreserve-explain", build / "bench/fdpreserve_gen"
    folder = pathlib.Path(os.environ.get("TMPDIR", "/tmp")) / "fdpreserve-explain-bench"
    folder.mkdir(parents=True, exist_ok=True)
    sizes = [10**5] if args.quick else [10**5, 10**6]

    print("| family | deps | explain process s | fp.read(path).analyse() s | ratio |")
    print("|---|---|---|---|---|")
    for family in ("synth3nf", "lossy"):
        for deps in sizes:
            path = generate(gen, folder, family, deps)
            runs = args.runs if deps < 10**6 else 1
            program = process_seconds(runs, [str(explain), str(path)])
            python = best(runs, lambda: fp.read(path).analyse())
            print(f"| {family} | 10^{len(str(deps)) - 1} | {program:.2f} | {python:.2f} | "
                  f"{python / program:.2f} |", flush=True)

    print()
    print("| family | deps | fp.read s | from strings s | ratio | from pairs s | ratio |")
    print("|---|---|---|---|---|---|---|")
    for family in ("synth3nf", "lossy"):
        path = generate(gen, folder, family, 10**5)
        d = fp.read(path)
        schemas = [sorted(s) for s in d.schemas]
        pairs = [(sorted(x.lhs), sorted(x.rhs)) for x in d.dependencies]
        lines = [str(x) for x in d.dependencies]
        read = best(args.runs, lambda: fp.read(path))
        strings = best(args.runs, lambda: fp.Decomposition(schemas, lines))
        from_pairs = best(args.runs, lambda: fp.Decomposition(schemas, pairs))
        print(f"| {family} | 10^5 | {read:.3f} | {strings:.3f} | {strings / read:.2f} | "
              f"{from_pairs:.3f} | {from_pairs / read:.2f} |", flush=True)

    if not args.quick:
        print()
        print("| family | deps | SIGINT after s | KeyboardInterrupt after s |")
        print("|---|---|---|---|")
        for family in ("synth3nf", "lossy"):
            d = fp.read(generate(gen, folder, family, 10**6))
            for after in (0.5, 1.5, 2.5, 3.5):
                latency = interrupt_latency(d, after)
                shown = "finished first" if latency is None else f"{latency:.3f}"
                print(f"| {family} | 10^6 | {after} | {shown} |", flush=True)


if __name__ == "__main__":
    main()

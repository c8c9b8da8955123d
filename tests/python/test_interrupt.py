"""Long calls release the GIL, run side by side in threads, and stop on
Ctrl-C: a timer sends SIGINT during a large analysis."""

import functools
import gc
import json
import os
import signal
import threading
import time

import pytest

import fdpreserve as fp
from conftest import EXAMPLE_FILES

PAIRS = 40  # A_i <-> B_i: 2^40 keys, a search that no budget below finishes


def large_decomposition(dependencies):
    """One sub-schema of the 2 x PAIRS names, whose keys take the search
    any budget it gets, and `dependencies` dependencies in all: the rest
    hold within the sub-schema, each implied by the pairs."""
    names = [f"A{i}" for i in range(PAIRS)] + [f"B{i}" for i in range(PAIRS)]
    lines = [f"A{i} -> B{i}" for i in range(PAIRS)] + [f"B{i} -> A{i}" for i in range(PAIRS)]
    for n in range(dependencies - len(lines)):
        i, j = n % PAIRS, (n // PAIRS) % PAIRS
        lines.append(f"A{i}, B{j} -> B{i}")
    return fp.Decomposition([names], lines)


def interrupt_after(seconds, call):
    """Sends SIGINT after `seconds`: `call` must end in KeyboardInterrupt.
    How soon it does is measured in bench/python_bench.py, not here: the
    calls below would run for hours if the signal did not stop them."""

    def send():
        os.kill(os.getpid(), signal.SIGINT)

    # Python runs a pending signal's handler wherever Python code runs next,
    # a finalizer too, which swallows its KeyboardInterrupt: so the garbage of
    # earlier tests goes first, and the arguments are built before the clock
    # starts.
    gc.collect()
    timer = threading.Timer(seconds, send)
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            call()
    finally:
        timer.cancel()


@pytest.mark.skipif(threading.current_thread() is not threading.main_thread(),
                    reason="signals reach the main thread only")
def test_ctrl_c_stops_a_large_analysis():
    d = large_decomposition(10**6)
    attributes, dependencies = d.attributes, d.dependencies[:200]
    # Into the search for the keys of R, then into a sub-schema's form.
    interrupt_after(1.0, lambda: d.analyse(budget=10**15))
    interrupt_after(0.3, lambda: fp.keys(attributes, dependencies, budget=10**15))
    # The module is usable afterwards.
    assert fp.closure("A0", ["A0 -> B0"]) == {"A0", "B0"}


# Inputs on which each call runs long: minutes or more, or, for the calls
# whose work is linear, a few million lines. Built once, on first use.
CHAIN = 2_000_000
WIDE = 50_000
CHAIN_SCHEMAS = 5_000


@functools.lru_cache(maxsize=None)
def chain():
    """c0 -> c1 -> ... : the closure of c0 fires every dependency."""
    return [f"c{i} -> c{i + 1}" for i in range(CHAIN)]


@functools.lru_cache(maxsize=None)
def chain_text():
    return ("c0\n\n" + "\n".join(chain()) + "\n").encode()


@functools.lru_cache(maxsize=None)
def wide():
    """A chain c0 -> ... -> cN and c0, d_i -> y_i: every test of a left
    side of two names closes over the whole chain, so the minimal cover, a
    projection, a proposal and the check of equivalence take N closures of N
    steps each."""
    return ([f"c{i} -> c{i + 1}" for i in range(WIDE)] +
            [f"c0, d{i} -> y{i}" for i in range(WIDE)])


def wide_names():
    return ([f"c{i}" for i in range(WIDE + 1)] + [f"d{i}" for i in range(WIDE)] +
            [f"y{i}" for i in range(WIDE)])


@functools.lru_cache(maxsize=None)
def chain_analysis():
    """Sub-schemas (c_i, c_i+1) and c_i -> c_N for every i: each derived
    through the chain, so tracing all their steps takes N^2 steps."""
    n = CHAIN_SCHEMAS
    schemas = [[f"c{i}", f"c{i + 1}"] for i in range(n)]
    lines = [f"c{i} -> c{i + 1}" for i in range(n)] + [f"c{i} -> c{n}" for i in range(n - 1)]
    return fp.Decomposition(schemas, lines).analyse()


def chain_file(tmp_path):
    path = tmp_path / "chain.txt"
    path.write_bytes(chain_text())
    return (path,)


def pairs():
    d = large_decomposition(200)
    return (d.attributes, d.dependencies)


# Per call: its arguments (given a folder for files), built before the
# signal's clock starts, and the call.
LONG_CALLS = {
    "read": (chain_file, fp.read),
    "parse": (lambda _: (chain_text(),), fp.parse),
    "closure": (lambda _: ("c0", chain()), fp.closure),
    "implies": (lambda _: (chain(), f"c0 -> c{CHAIN}"), fp.implies),
    "equivalent": (lambda _: (wide(), wide()), fp.equivalent),
    "minimal_cover": (lambda _: (wide(),), fp.minimal_cover),
    "project": (lambda _: (wide(), wide_names()), fp.project),
    "keys": (lambda _: pairs(), lambda names, deps: fp.keys(names, deps, budget=10**15)),
    "normal_form": (lambda _: pairs(),
                    lambda names, deps: fp.normal_form(names, deps, budget=10**15)),
    "analyse": (lambda _: (large_decomposition(10**5),), lambda d: d.analyse(budget=10**15)),
    "propose": (lambda _: (fp.Decomposition([wide_names()], wide()),),
                lambda d: d.propose("3nf")),
    "report": (lambda _: (chain_analysis(),), lambda a: a.report(all_steps=True)),
    "to_dict": (lambda _: (chain_analysis(),), lambda a: a.to_dict()),
}


@pytest.mark.skipif(threading.current_thread() is not threading.main_thread(),
                    reason="signals reach the main thread only")
@pytest.mark.parametrize("name", LONG_CALLS)
def test_ctrl_c_stops_every_long_call(tmp_path, name):
    arguments, call = LONG_CALLS[name]
    args = arguments(tmp_path)
    interrupt_after(0.3, lambda: call(*args))
    # The module is usable afterwards.
    assert fp.closure("A0", ["A0 -> B0"]) == {"A0", "B0"}


def test_threads_analyse_at_once():
    expected = {path: fp.read(path).analyse().to_dict() for path in EXAMPLE_FILES}
    shared = fp.read(EXAMPLE_FILES[-1]).analyse()
    results, errors = [], []

    def work(path):
        try:
            for _ in range(20):
                results.append((path, fp.read(path).analyse().to_dict()))
                # One analysis traced from several threads at once.
                results.append((EXAMPLE_FILES[-1], json.loads(json.dumps(shared.to_dict()))))
        except Exception as error:  # noqa: BLE001 -- reported below
            errors.append(error)

    threads = [threading.Thread(target=work, args=(path,)) for path in EXAMPLE_FILES * 2]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert not errors
    assert len(results) == 40 * len(threads)
    assert all(document == expected[path] for path, document in results)


def test_the_gil_is_released_during_long_work():
    # While one thread runs a long search, another thread's Python code runs.
    d = large_decomposition(1000)
    ticks = []
    done = threading.Event()

    def tick():
        while not done.is_set():
            ticks.append(1)
            time.sleep(0.01)

    ticker = threading.Thread(target=tick)
    ticker.start()
    try:
        d.analyse(budget=3 * 10**7)
    finally:
        done.set()
        ticker.join()
    assert len(ticks) >= 5

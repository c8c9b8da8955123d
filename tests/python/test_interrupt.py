"""Long calls release the GIL, run side by side in threads, and stop on
Ctrl-C: a timer sends SIGINT during a large analysis."""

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
    # Into the search for the keys of R, then into a sub-schema's form.
    interrupt_after(1.0, lambda: d.analyse(budget=10**15))
    interrupt_after(0.3, lambda: fp.keys(d.attributes, d.dependencies[:200], budget=10**15))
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

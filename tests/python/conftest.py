"""What the package's tests share: the programs of the same build to compare
with (FDPRESERVE_EXPLAIN, FDPRESERVE_EXERCISE, FDPRESERVE_EXAMPLES, set by
ctest; by default the release build of this checkout), and strategies for
small random inputs."""

import json
import os
import pathlib
import subprocess

import pytest
from hypothesis import strategies as st

ROOT = pathlib.Path(__file__).resolve().parents[2]
EXPLAIN = os.environ.get("FDPRESERVE_EXPLAIN") or str(ROOT / "build/release/fdpreserve-explain")
EXERCISE = os.environ.get("FDPRESERVE_EXERCISE") or str(ROOT / "build/release/fdpreserve-exercise")
EXAMPLES = pathlib.Path(os.environ.get("FDPRESERVE_EXAMPLES") or ROOT / "examples")
EXAMPLE_FILES = sorted(EXAMPLES.glob("*.txt"))


def explain(*args):
    """fdpreserve-explain's standard output (bytes), which must exit with 0 or 1."""
    result = subprocess.run([EXPLAIN, *map(str, args)], capture_output=True,
                            env={**os.environ, "LANG": "C"}, check=False)
    if result.returncode not in (0, 1):
        raise AssertionError(f"fdpreserve-explain {args}: {result.returncode} {result.stderr!r}")
    return result.stdout


def explain_json(*args):
    return json.loads(explain("--json", *args))


# Names of one or two letters from a small alphabet, so that random sets
# share names often.
NAMES = st.sampled_from(["A", "B", "C", "D", "E", "F", "Gé"])
SIDES = st.frozensets(NAMES, max_size=3)
DEPENDENCIES = st.lists(st.tuples(SIDES, SIDES), max_size=7)


@st.composite
def decompositions(draw):
    """(schemas, dependencies): schemas lists of names, dependencies pairs."""
    schemas = draw(st.lists(st.lists(NAMES, min_size=1, max_size=4, unique=True),
                            min_size=1, max_size=4))
    return schemas, draw(DEPENDENCIES)


def input_text(schemas, dependencies):
    """The input file that holds them, as the programs read it."""
    lines = [",".join(s) for s in schemas] + [""]
    lines += [",".join(sorted(lhs)) + "->" + ",".join(sorted(rhs)) for lhs, rhs in dependencies]
    return "\n".join(lines) + "\n"


@pytest.fixture(scope="session")
def write_input(tmp_path_factory):
    """write(content) -> the path of a new file that holds it (str: UTF-8)."""
    folder = tmp_path_factory.mktemp("inputs")
    counter = iter(range(10**9))

    def write(content):
        path = folder / f"input{next(counter)}.txt"
        path.write_bytes(content if isinstance(content, bytes) else content.encode("utf-8"))
        return path

    return write

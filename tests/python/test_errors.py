"""Bad arguments get a TypeError or ValueError that names what is wrong;
nothing a caller passes crashes the interpreter; running out of memory is a
MemoryError."""

import os
import subprocess
import sys
import textwrap

import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

import fdpreserve as fp

D = fp.Decomposition([["A", "B"], ["B", "C"]], ["A -> C"])

BAD_CALLS = [
    # (call, exception, words the message holds)
    (lambda: fp.Decomposition([["A", 1]], []), TypeError, "schemas[0][1]: a name is a str, not int"),
    (lambda: fp.Decomposition(5, []), TypeError, "schemas"),
    (lambda: fp.Decomposition("A, B", []), TypeError, "schemas"),
    (lambda: fp.Decomposition([[b"A"]], []), TypeError, "not bytes"),
    (lambda: fp.Decomposition([["\ud800"]], []), ValueError, "UTF-8"),
    (lambda: fp.Decomposition([["A"]], ["A B"]), ValueError, "dependencies[0]: 'A B'"),
    (lambda: fp.Decomposition([["A"]], ["A -> B\nB -> C"]), ValueError, "line feed"),
    (lambda: fp.Decomposition([["A"]], [42]), TypeError, "dependencies[0]: a dependency is"),
    (lambda: fp.Decomposition([["A"]], [("A",)]), TypeError, "not tuple"),
    (lambda: fp.Decomposition([["A"]], [("A", 7)]), TypeError, "dependencies[0][1]"),
    (lambda: fp.Decomposition([["A"]], "A -> B"), TypeError, "dependencies"),
    (lambda: D.analyse(budget=-1), ValueError, "budget"),
    (lambda: D.analyse(budget=2**64), ValueError, "budget"),
    (lambda: D.analyse(budget="7"), TypeError, "budget"),
    (lambda: D.analyse(budget=1.5), TypeError, "budget"),
    (lambda: D.propose("5nf"), ValueError, "'5nf'"),
    (lambda: D.propose(3), TypeError, "goal"),
    (lambda: fp.keys(["A"], ["A -> B"], budget=-5), ValueError, "budget"),
    (lambda: fp.read("/nonexistent/input.txt"), FileNotFoundError, "/nonexistent/input.txt"),
    (lambda: fp.read("/"), IsADirectoryError, "/"),
    (lambda: fp.read(3), TypeError, "path"),
    (lambda: fp.read("/", encoding="latin-1"), ValueError, "encoding"),
    (lambda: fp.parse(3), TypeError, "text"),
    (lambda: fp.parse("A\ud800"), ValueError, "UTF-8"),
    (lambda: fp.closure(["A"], "A -> B"), TypeError, "dependencies"),
    (lambda: fp.closure(7, []), TypeError, "attributes"),
    (lambda: fp.implies([], "A"), ValueError, "->"),
    (lambda: fp.equivalent(["A -> B"], [None]), TypeError, "other[0]"),
    (lambda: fp.normal_form([None], []), TypeError, "attributes[0]"),
    (lambda: fp.Dependency(["A"], [1]), TypeError, "rhs[0]"),
    (lambda: fp.Dependency.parse("A"), ValueError, "->"),
    (lambda: D.analyse().status(1), IndexError, "dependency index 1"),
    (lambda: D.analyse().derivation(-1), TypeError, ""),
    (lambda: fp.parse(b"").propose("3nf").text, ValueError, "nothing to propose"),
]


@pytest.mark.parametrize("case", range(len(BAD_CALLS)))
def test_bad_arguments_say_what_is_wrong(case):
    call, exception, words = BAD_CALLS[case]
    with pytest.raises(exception) as raised:
        call()
    assert words in str(raised.value)


def test_names_may_be_any_str_and_strings_are_lines_of_the_input_syntax():
    d = fp.Decomposition(["A, B", {"B", "C D"}], ["A -> B", (["A"], "C, D"), ("B", ["C"])])
    assert d.schemas == [{"A", "B"}, {"B", "C D"}]
    assert d.dependencies[1] == fp.Dependency({"A"}, {"C", "D"})
    assert str(fp.Dependency.parse(" B,A -> C ")) == "A, B -> C"
    assert fp.closure("A", d.dependencies) == {"A", "B", "C", "D"}


def test_running_out_of_memory_is_a_memory_error():
    # A child with little address space to spare parses a large text.
    script = textwrap.dedent("""
        import resource, fdpreserve as fp
        text = b"A,B\\n\\n" + b"".join(b"A%d->B%d\\n" % (i, i) for i in range(2_000_000))
        with open("/proc/self/statm") as statm:
            used = int(statm.read().split()[0]) * resource.getpagesize()
        resource.setrlimit(resource.RLIMIT_AS, (used + (96 << 20), resource.RLIM_INFINITY))
        try:
            fp.parse(text)
        except MemoryError:
            print("MemoryError")
    """)
    result = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                            env=os.environ, check=False)
    assert result.stdout.strip() == "MemoryError", result.stderr


# Any value at all where names, dependencies or sub-schemas go: a result or a
# TypeError or ValueError, never anything else.
ANYTHING = st.recursive(
    st.none() | st.integers() | st.binary(max_size=3) | st.text(max_size=6) |
    st.sampled_from(["A", "B -> C", "\ud800", "A,B", "->", "A\n->B"]),
    lambda inner: st.lists(inner, max_size=3) | st.tuples(inner, inner) |
    st.frozensets(st.text(max_size=2), max_size=3),
    max_leaves=8)


@settings(max_examples=300, deadline=None)
@given(ANYTHING, ANYTHING)
def test_any_value_is_taken_or_refused_cleanly(first, second):
    calls = [lambda: fp.Decomposition(first, second), lambda: fp.closure(first, second),
             lambda: fp.implies(first, second), lambda: fp.equivalent(first, second),
             lambda: fp.keys(first, second), lambda: fp.normal_form(first, second),
             lambda: fp.project(first, second), lambda: fp.minimal_cover(first)]
    for call in calls:
        try:
            call()
        except (TypeError, ValueError):
            pass


def test_an_iterable_that_empties_the_list_it_stands_in():
    outer = []

    class Emptying:
        def __iter__(self):
            outer.clear()
            return iter(["A"])

    outer.extend([Emptying(), ["B"], ["C"]])
    # The list shrank while it was read: what is read is what was there.
    assert fp.Decomposition(outer, []).schemas == [{"A"}]
    outer.extend([("A", Emptying()), ("B", "C")])
    pairs = list(outer)
    outer[:] = pairs
    assert fp.Decomposition([], outer).dependencies == [fp.Dependency({"A"}, {"A"})]

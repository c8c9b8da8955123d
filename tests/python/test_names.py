"""The names fp.Decomposition takes are those a proposal's text writes so
that they read back as they are: each refused name is a ValueError that
names it, where it stands and why, and every decomposition taken reads back
from its proposals' texts as those proposals' decompositions."""

import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

import fdpreserve as fp

# (schemas, dependencies, where, why)
BAD_NAMES = [
    ([[""]], [], "schemas[1]", "an empty name"),
    ([["A,B"]], [], "schemas[1]", "a comma separates names"),
    ([["A\nB"]], [], "schemas[1]", "a line feed ends the line"),
    ([["A\r"]], [], "schemas[1]", "a carriage return before a line feed is dropped"),
    ([[" A"]], [], "schemas[1]", "blanks at either end"),
    ([["A\t"]], [], "schemas[1]", "blanks at either end"),
    ([], [(["A->B"], ["Z"])], "dependencies[0]", "'-' and '>' end a name on a left side"),
    ([], [(["A-B"], ["Z"])], "dependencies[0]", "'-' and '>' end a name on a left side"),
    ([], [(["Z"], ["->B"])], "dependencies[0]", "begins a right side"),
    ([], [(["Z"], [">B"])], "dependencies[0]", "begins a right side"),
    ([], [(["Z"], ["A\x1a"])], "dependencies[0]", "a byte 0x1A ends the text"),
    ([], [(["Z"], [""])], "dependencies[0]", "an empty name"),
    ([], [fp.Dependency({"A,B"}, {"Z"})], "dependencies[0]", "a comma separates names"),
    ([], ["A,, B -> Z"], "dependencies[0]", "an empty name"),
]


@pytest.mark.parametrize("case", range(len(BAD_NAMES)))
def test_a_name_the_text_cannot_hold_is_refused(case):
    schemas, dependencies, where, why = BAD_NAMES[case]
    with pytest.raises(ValueError) as raised:
        fp.Decomposition([["Z"]] + schemas, dependencies)
    message = str(raised.value)
    assert message.startswith(where + ": ") and why in message and "the name " in message


# Names of one to three pieces, or empty now and then; plain pieces three
# times as often as troublesome ones, so that many decompositions are taken.
PLAIN = st.sampled_from(["A", "B", "C", "é", "x y", "\"", "\x01"])
PIECES = st.one_of(PLAIN, PLAIN, PLAIN,
                   st.sampled_from(["-", ">", "->", ",", " ", "\t", "\n", "\r", "\x1a"]))
NAMES = st.one_of(*[st.lists(PIECES, min_size=1, max_size=3).map("".join)] * 5, st.just(""))


@st.composite
def built(draw):
    pool = draw(st.lists(NAMES, min_size=1, max_size=5))
    name = st.sampled_from(pool)
    schemas = draw(st.lists(st.lists(name, min_size=1, max_size=3), min_size=1, max_size=3))
    dependencies = draw(st.lists(st.tuples(st.lists(name, max_size=2),
                                           st.lists(name, max_size=2)), max_size=3))
    return schemas, dependencies


@settings(max_examples=500, deadline=None)
@given(built())
def test_every_decomposition_taken_reads_back_from_its_text(case):
    schemas, dependencies = case
    try:
        d = fp.Decomposition(schemas, dependencies)
    except ValueError:
        return
    for goal in ("3nf", "bcnf"):
        proposal = d.propose(goal)
        read = fp.parse(proposal.text)
        assert read.schemas == proposal.decomposition.schemas
        assert [(x.lhs, x.rhs) for x in read.dependencies] == [
            (x.lhs, x.rhs) for x in d.dependencies]

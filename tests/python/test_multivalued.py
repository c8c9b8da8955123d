"""Multivalued dependencies in the package: fp.MVD and "A ->> B" wherever
dependencies go, implication and the dependency basis against truth
assignments (an FD X -> Y is X ⇒ Y, an MVD X ->> Y is X ⇒ (Y ∨ Z) with
Z = R − X − Y; the dependencies imply d exactly when every assignment that
satisfies them satisfies d), and the analysis as fdpreserve-explain gives it."""

from itertools import combinations

from hypothesis import given, settings
from hypothesis import strategies as st

import fdpreserve as fp
from conftest import explain_json

FEW = settings(max_examples=120, deadline=None)
R = frozenset("ABCDE")
LETTERS = st.sampled_from(sorted(R))
SIDES = st.frozensets(LETTERS, max_size=3)
MIXED = st.lists(st.tuples(SIDES, SIDES, st.booleans()), max_size=6)


def subsets(names):
    names = sorted(names)
    for k in range(len(names) + 1):
        for c in combinations(names, k):
            yield frozenset(c)


def holds(assignment, lhs, rhs, mvd):
    """Whether two rows that agree exactly on `assignment` satisfy lhs -> rhs
    (or lhs ->> rhs) read as a formula."""
    if not lhs <= assignment:
        return True
    if not mvd:
        return rhs <= assignment
    rest = R - lhs - rhs
    return (rhs - lhs) <= assignment or rest <= assignment


def implied(deps, lhs, rhs, mvd):
    return all(holds(t, lhs, rhs, mvd) for t in subsets(R)
               if all(holds(t, l, r, m) for l, r, m in deps))


def as_fp(deps):
    return [fp.MVD(l, r) if m else fp.Dependency(l, r) for l, r, m in deps]


@FEW
@given(MIXED, SIDES, SIDES)
def test_implies_matches_truth_assignments(deps, lhs, rhs):
    for mvd in (False, True):
        question = fp.MVD(lhs, rhs) if mvd else fp.Dependency(lhs, rhs)
        assert fp.implies(as_fp(deps), question, R) == implied(deps, lhs, rhs, mvd)


@FEW
@given(MIXED, SIDES)
def test_dependency_basis_matches_enumeration(deps, x):
    # Each name's block: the least Y with x ->> Y that holds it.
    want = set()
    for a in R - x:
        ys = [y for y in subsets(R - x) if a in y and implied(deps, x, y, True)]
        want.add(min(ys, key=len))
    got = fp.dependency_basis(x, as_fp(deps), R)
    assert set(got) == want and len(got) == len(want)
    assert all(isinstance(b, frozenset) for b in got)


def test_mvd_lines_and_objects_go_wherever_dependencies_do():
    d = fp.parse("A,B,C\n\nA ->> B\nB -> C\n")
    assert d.dependencies == [fp.Dependency("B", "C", 4), fp.MVD("A", "B", 3)]
    assert [x.kind for x in d.dependencies] == ["fd", "mvd"]
    assert str(fp.MVD(["A"], ["B", "C"])) == "A ->> B, C"
    assert repr(fp.MVD("A", "B", 3)) == "Dependency(['A'], ['B'], line=3, kind='mvd')"
    assert fp.Dependency.parse("A \u21a0 B") == fp.MVD("A", "B")
    assert fp.MVD("A", "B").to_dict() == {"line": None, "lhs": ["A"], "rhs": ["B"],
                                          "kind": "mvd"}
    made = fp.Decomposition(["A, B, C"], ["A ->> B", fp.MVD("C", "A"), ("A", "C")])
    assert [x.kind for x in made.dependencies] == ["fd", "mvd", "mvd"]
    assert fp.implies(["A ->> B", "C -> B"], "A -> B")
    assert not fp.implies(["A ->> B"], "A -> B")


def test_analysis_answers_as_the_program_does(tmp_path):
    text = "Course,Teacher,Book\nCourse,Room\n\nCourse ->> Teacher\nCourse -> Room\n"
    path = tmp_path / "course.txt"
    path.write_text(text, encoding="utf-8")
    a = fp.read(path).analyse()
    document = explain_json(path)
    assert a.to_dict() == document
    assert [f.form for f in a.forms] == [f["form"] for f in document["forms"]]
    first = a.forms[0]
    assert first.form == "BCNF" and first.violation.kind == "mvd"
    assert isinstance(first.violation.rhs, frozenset)
    violation = document["forms"][0]["violation"]
    assert violation["kind"] == "mvd" and violation["key"] is None
    assert (first.violation.lhs, first.violation.rhs) == (frozenset(violation["lhs"]),
                                                          frozenset(violation["rhs"]))
    assert [x["kind"] for x in document["dependencies"]] == ["fd", "mvd"]
    assert "többértékű függőség" in a.report("hu") or "többértékű függőség" in a.report("en")


def test_a_4nf_proposal_is_the_programs(tmp_path):
    path = tmp_path / "course.txt"
    path.write_text("Course,Teacher,Book\n\nCourse ->> Teacher\n", encoding="utf-8")
    p = fp.read(path).propose("4nf")
    assert p.goal == "4NF"
    assert p.to_dict() == explain_json("--propose", "4nf", path)
    assert p.checks.lowest_form == "4NF" and p.checks.lossless
    assert p.text.endswith("\n\nCourse ->> Teacher\n")

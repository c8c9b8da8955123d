"""The basic questions against their definitions, by brute force over every
subset of a few names, on small random dependency sets."""

from itertools import combinations

from hypothesis import given, settings
from hypothesis import strategies as st

import fdpreserve as fp
from conftest import DEPENDENCIES, NAMES, SIDES

FEW = settings(max_examples=150, deadline=None)


def cl(attributes, dependencies):
    """The closure by its definition: add right sides until nothing changes."""
    result = set(attributes)
    changed = True
    while changed:
        changed = False
        for lhs, rhs in dependencies:
            if lhs <= result and not rhs <= result:
                result |= rhs
                changed = True
    return result


def follows(dependencies, lhs, rhs):
    return set(rhs) <= cl(lhs, dependencies)


def pairs(dependencies):
    return [(set(d.lhs), set(d.rhs)) for d in dependencies]


def subsets(names):
    names = sorted(names)
    for size in range(len(names) + 1):
        yield from (set(c) for c in combinations(names, size))


def keys_by_definition(attributes, dependencies):
    superkeys = [s for s in subsets(attributes) if attributes <= cl(s, dependencies)]
    return {frozenset(k) for k in superkeys if not any(o < k for o in superkeys)}


def form_by_definition(attributes, dependencies):
    """The highest of BCNF, 3NF, 2NF and 1NF, by the definitions over every
    X -> A with X within the attributes and A in them outside X."""
    keys = keys_by_definition(attributes, dependencies)
    prime = set().union(*keys)
    nontrivial = [(x, a) for x in subsets(attributes)
                  for a in attributes - x if a in cl(x, dependencies)]
    superkey = lambda x: attributes <= cl(x, dependencies)  # noqa: E731
    if all(superkey(x) for x, _ in nontrivial):
        return "BCNF"
    if all(superkey(x) or a in prime for x, a in nontrivial):
        return "3NF"
    if not any(a not in prime and any(x < k for k in keys) for x, a in nontrivial):
        return "2NF"
    return "1NF"


@FEW
@given(st.frozensets(NAMES), DEPENDENCIES)
def test_closure(attributes, dependencies):
    assert fp.closure(attributes, dependencies) == cl(attributes, dependencies)


@FEW
@given(DEPENDENCIES, SIDES, SIDES)
def test_implies(dependencies, lhs, rhs):
    assert fp.implies(dependencies, (lhs, rhs)) == follows(dependencies, lhs, rhs)


@FEW
@given(DEPENDENCIES, DEPENDENCIES)
def test_equivalent(dependencies, other):
    expected = (all(follows(dependencies, l, r) for l, r in other)
                and all(follows(other, l, r) for l, r in dependencies))
    assert fp.equivalent(dependencies, other) == expected
    assert fp.equivalent(dependencies, fp.minimal_cover(dependencies))


def check_minimal(cover):
    given_ = pairs(cover)
    for i, (lhs, rhs) in enumerate(given_):
        assert len(rhs) == 1
        others = given_[:i] + given_[i + 1:]
        assert not follows(others, lhs, rhs), f"{cover[i]} is redundant"
        for name in lhs:
            assert not follows(given_, lhs - {name}, rhs), f"{name} is redundant in {cover[i]}"


@FEW
@given(DEPENDENCIES)
def test_minimal_cover_is_equivalent_and_minimal(dependencies):
    cover = fp.minimal_cover(dependencies)
    assert all(isinstance(d, fp.Dependency) and d.line is None for d in cover)
    assert fp.equivalent(cover, dependencies)
    given_ = pairs(cover)
    assert all(follows(given_, l, r) for l, r in dependencies)
    assert all(follows(dependencies, l, r) for l, r in given_)
    check_minimal(cover)


@FEW
@given(DEPENDENCIES, st.frozensets(NAMES, max_size=5))
def test_projection_implies_exactly_what_follows_on_the_attributes(dependencies, attributes):
    projection = fp.project(dependencies, attributes)
    assert projection.complete
    projected = pairs(projection.dependencies)
    assert all(l | r <= attributes for l, r in projected)
    for x in subsets(attributes):
        assert cl(x, projected) & attributes == cl(x, dependencies) & attributes
    check_minimal(projection.dependencies)
    assert fp.minimal_cover(dependencies, attributes) == projection.dependencies


@FEW
@given(st.frozensets(NAMES, min_size=1, max_size=5), DEPENDENCIES)
def test_keys(attributes, dependencies):
    keys = fp.keys(attributes, dependencies)
    expected = keys_by_definition(attributes, dependencies)
    assert keys.complete and keys.prime_complete
    assert set(keys) == expected and len(keys) == len(expected)
    assert keys.prime == set().union(*expected)
    assert [len(k) for k in keys] == sorted(len(k) for k in keys)


@FEW
@given(st.frozensets(NAMES, min_size=1, max_size=5), DEPENDENCIES)
def test_normal_form(attributes, dependencies):
    form = fp.normal_form(attributes, dependencies)
    assert form.decided
    assert form.form == form_by_definition(attributes, dependencies)
    assert form.schema == attributes
    assert set(form.keys) == keys_by_definition(attributes, dependencies)
    v = form.violation
    if form.form == "BCNF":
        assert v is None
        return
    # The witness breaks the next form up.
    assert v.lhs <= attributes and v.rhs in attributes - v.lhs
    assert v.rhs in cl(v.lhs, dependencies) and not attributes <= cl(v.lhs, dependencies)
    if form.form in ("1NF", "2NF"):
        assert v.rhs not in form.keys.prime
    if form.form == "1NF":
        assert v.key in set(form.keys) and v.lhs < v.key

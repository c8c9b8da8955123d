"""What the package says about the lossless join names the test behind it:
an undecided join is not "no join", a verdict of the quick tests alone says
so, and the full repair of a join the budget left open rests on the rule
that a dependency-preserving decomposition with a key of all the attributes
in one sub-schema has a lossless join, not on a check."""

import pytest

import fdpreserve as fp

# B -> C is lost; {B, C} mends it and A reaches everything. One unit of work
# decides no chase, neither this one nor that of the repaired decomposition.
CUT = "A, B\nC, D\n\nA -> B\nC -> D\nB -> C\n"
# A chain of 300 sub-schemas: its tableau is too large for the chase to be
# run once the quick tests have made row 1 whole (x0 is in no other row and
# no dependency brings it in, so only row 1 can become whole).
CHAIN = ("".join(f"x{i}, x{i + 1}\n" for i in range(300)) + "\n" +
         "".join(f"x{i} -> x{i + 1}\n" for i in range(300)))

# (text, budget, the join in repr, lossless_decided)
JOINS = [
    ("", None, "no join", True),
    (CUT, 1, "join not decided", False),
    # Rows {A, B} and {C, D} share no name: the chase changes nothing.
    (CUT, None, "lossy", True),
    ("A, B\nB, C\n\nB -> C\n", None, "lossless", True),
]


@pytest.mark.parametrize("text, budget, join, decided", JOINS)
def test_repr_names_an_undecided_join(text, budget, join, decided):
    analysis = fp.parse(text).analyse(budget=budget)
    assert f", {join}, " in repr(analysis)
    assert analysis.lossless_decided is decided
    design = analysis._repr_html_()
    assert ("join not decided" in design) is (not decided)
    assert ("No sub-schema" in design) is (join == "no join")


def test_the_full_repair_says_what_it_rests_on():
    cut = fp.parse(CUT).analyse(budget=1)
    assert cut.lossless is None
    assert cut.lossless_repair == [{"A"}]
    assert cut.lossless_repair_holds is None
    assert cut.lossless_repair_basis == "theorem"
    member = cut.to_dict()["lossless"]
    assert member["repair_holds"] is None and member["repair_basis"] == "theorem"
    assert "(checked):" not in cut.report("en").split("Full repair:")[1]
    assert "(ellenőrizve):" not in cut.report("hu").split("Teljes javítás:")[1]
    # What the rule claims, checked in full on the repaired decomposition.
    repaired = fp.Decomposition([["A", "B"], ["C", "D"], ["B", "C"], ["A"]],
                                ["A -> B", "C -> D", "B -> C"]).analyse()
    assert repaired.preserving and repaired.lossless is True
    # With the default budget the tests run again decide, and no key is needed.
    checked = fp.parse(CUT).analyse()
    assert checked.lossless_repair == []
    assert checked.lossless_repair_holds is True
    assert checked.lossless_repair_basis == "checked"


def test_a_verdict_of_the_quick_tests_says_so():
    quick = fp.parse(CHAIN).analyse()
    assert quick.lossless is True
    chase = quick.chase
    assert chase["decided_by"] == "quick" and chase["row"] == 0 and chase["steps"] == []
    assert quick.to_dict()["lossless"]["decided_by"] == "quick"
    assert "Decided by the quick tests, not the chase" in quick._repr_html_()
    small = fp.parse("A, B\nB, C\n\nB -> C\n").analyse()
    assert small.chase["decided_by"] == "chase"
    assert fp.parse("").analyse().chase["decided_by"] is None


def test_a_search_cut_before_any_key_says_none_found():
    cut = fp.parse(CUT).analyse(budget=1)
    assert cut.forms[0].keys.keys == [] and not cut.forms[0].keys.complete
    assert "none found" in cut._repr_html_()
    assert "keys: none found (the search was cut" in cut.report("en")
    assert "kulcsok: egy sem került elő (a keresést a munkakeret elvágta" in cut.report("hu")

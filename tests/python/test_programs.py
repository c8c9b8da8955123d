"""The package gives the programs' answers: to_dict() is fdpreserve-explain
--json's document, p.to_dict() and p.text are --propose's, on the shipped
examples and on random small inputs, read from a file, from bytes or built
from names."""

import pytest
from hypothesis import given, settings

import fdpreserve as fp
from conftest import EXAMPLE_FILES, decompositions, explain, explain_json, input_text


def without_lines(document):
    """The document with every "line" null, as for an input built from names."""
    for key in ("dependencies", "lost"):
        for dependency in document.get(key, []):
            dependency["line"] = None
    return document


def check_against_program(decomposition, path, lines=True):
    adjust = (lambda doc: doc) if lines else without_lines
    assert decomposition.analyse().to_dict() == adjust(explain_json(path))
    assert decomposition.analyse(all_steps=True).to_dict() == adjust(explain_json("--all", path))
    for goal in ("3nf", "bcnf"):
        proposal = decomposition.propose(goal)
        assert proposal.to_dict() == adjust(explain_json("--propose", goal, path))
        if lines and decomposition.attributes:
            assert proposal.text == explain("--propose", goal, path).decode("utf-8")


@pytest.mark.parametrize("path", EXAMPLE_FILES, ids=lambda p: p.name)
def test_examples_answer_as_the_program(path):
    check_against_program(fp.read(path), path)
    check_against_program(fp.parse(path.read_bytes()), path)


@settings(max_examples=40, deadline=None)
@given(decompositions())
def test_random_inputs_answer_as_the_program(write_input, case):
    schemas, dependencies = case
    path = write_input(input_text(schemas, dependencies))
    check_against_program(fp.parse(path.read_text(encoding="utf-8")), path)
    # Sides in the file's order: the document lists them as read.
    built = fp.Decomposition(schemas, [(sorted(l), sorted(r)) for l, r in dependencies])
    check_against_program(built, path, lines=False)
    assert built.dependencies == [fp.Dependency(l, r) for l, r in dependencies]


ODD_INPUTS = {
    # CR LF line ends, blanks, an empty name, a byte 0x1A ending the text.
    "odd": b"  A , B,,\r\nB,C\r\n\r\nA,B->C\r\n->A\r\nC -> \r\n\x1a B->A\n",
    # Code page 1250 names: the documents decode them.
    "cp1250": b"V\xe1ros,Utca\nUtca,Ir\xe1ny\xedt\xf3sz\xe1m\n\nV\xe1ros,Utca->Ir\xe1ny\xedt\xf3sz\xe1m\n",
    "empty": b"",
    "no dependency": b"A,B\n",
}


@pytest.mark.parametrize("name", ODD_INPUTS)
def test_odd_inputs_read_as_the_program_reads_them(write_input, name):
    content = ODD_INPUTS[name]
    path = write_input(content)
    decomposition = fp.read(path)
    assert decomposition.analyse().to_dict() == explain_json(path)
    assert decomposition.analyse().to_dict() == fp.parse(content).analyse().to_dict()
    if decomposition.attributes:
        for goal in ("3nf", "bcnf"):
            proposal = decomposition.propose(goal)
            assert proposal.to_dict() == explain_json("--propose", goal, path)
            stdout = explain("--propose", goal, path)
            assert proposal.text == stdout.decode(decomposition.encoding)


def test_cp1250_names_are_decoded():
    decomposition = fp.parse(ODD_INPUTS["cp1250"])
    assert decomposition.encoding == "cp1250"
    assert decomposition.schemas[1] == {"Utca", "Irányítószám"}
    assert decomposition.analyse().lost == [
        fp.Dependency({"Város", "Utca"}, {"Irányítószám"}, line=4)]
    assert fp.parse(ODD_INPUTS["cp1250"], encoding="utf-8").schemas[0] == {
        "V\ufffdros", "Utca"}


def test_the_small_answers():
    analysis = fp.read(EXAMPLE_FILES[0].parent / "not-preserving.txt").analyse()
    assert not analysis.preserving
    assert [str(d) for d in analysis.lost] == ["Utca, Varos -> Iranyitoszam",
                                               "Iranyitoszam -> Varos"]
    assert [d.line for d in analysis.lost] == [4, 5]
    assert analysis.lossless is False
    assert analysis.key == {"Iranyitoszam", "Utca"}
    assert list(analysis.keys) == [{"Iranyitoszam", "Utca"}, {"Utca", "Varos"}]
    assert analysis.keys.complete and analysis.keys.prime == {"Iranyitoszam", "Utca", "Varos"}
    assert [f.form for f in analysis.forms] == ["BCNF", "BCNF"]
    assert analysis.lowest_form == "BCNF"
    assert analysis.repair == [{"Iranyitoszam", "Utca", "Varos"}]
    assert analysis.counts == {"trivial": 0, "local": 0, "derived": 0, "lost": 2}
    document = analysis.to_dict()
    assert [analysis.status(i) for i in range(2)] == [
        d["status"] for d in document["dependencies"]]
    assert analysis.chase["tableau"] == document["lossless"]["counterexample"]
    assert analysis.report() == explain(EXAMPLE_FILES[0].parent / "not-preserving.txt").decode()


SHEETS = {
    # A relation declared before a named decomposition, a UTF-8 arrow, two
    # dependencies on a line, dependencies on the lines of the sheet.
    "named": "R(ABCDE)\nρ = {ABC, CDE}\nF = {AB -> C, C → DE; D -> A}\n",
    # Bare sub-schemas with their dependencies right after, one is lost.
    "bare": "AB\nBC\nA -> B\nB -> C\nC -> A\n",
    # Attributes with digits, braces, a dependency written with commas.
    "digits": "{A1B1; B1C}\nA1,B1 -> C\nC -> A1\n",
}


@pytest.mark.parametrize("name", SHEETS)
def test_sheets_answer_as_the_program_reads_them(write_input, name):
    path = write_input(SHEETS[name].encode("utf-8"))
    sheet = fp.parse(SHEETS[name], notation="letters")
    assert sheet.analyse().to_dict() == explain_json("--notation", "letters", path)
    assert sheet.analyse().to_dict() == fp.read(path, notation="letters").analyse().to_dict()
    # The lines are the sheet's; the standard text it converts to reads the same.
    converted = fp.parse(explain("--notation", "letters", "--convert", path))
    assert sheet.schemas == converted.schemas
    assert [(d.lhs, d.rhs) for d in sheet.dependencies] == [
        (d.lhs, d.rhs) for d in converted.dependencies]
    for goal in ("3nf", "bcnf"):
        proposal = sheet.propose(goal)
        assert proposal.to_dict() == explain_json("--notation", "letters", "--propose", goal, path)
        assert proposal.text == explain("--notation", "letters", "--propose", goal, path).decode()


def test_a_sheet_that_cannot_be_read_says_where():
    with pytest.raises(ValueError, match=r"line 2, column 9"):
        fp.parse("ABC, CDE\nAB -> C -> D\n", notation="letters")
    with pytest.raises(ValueError, match="notation is 'standard' or 'letters'"):
        fp.parse("AB\n", notation="sheet")
    assert fp.parse("R(ABC)\nd = {AB, BC}\nB -> C\n", notation="letters").dependencies[0].line == 3
    # A line that lost its arrow after the dependencies is refused, not one more sub-schema.
    with pytest.raises(ValueError, match=r"line 4, column 1: a line without an arrow"):
        fp.parse("R1 = ABC\nR2 = CD\nA -> B\nC\n", notation="letters")
    assert fp.parse("R1 = ABC; R2 = CD\nA -> B\n", notation="letters").schemas == [
        frozenset("ABC"), frozenset("CD")]

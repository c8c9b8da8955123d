"""Decomposition.check: the same answers as fdpreserve-explain --check, its
to_dict() equal to the program's --json, from a path, a str of text or bytes."""

import json

import pytest

import fdpreserve as fp

from conftest import EXAMPLES, explain

EXERCISE = EXAMPLES / "check" / "exercise.txt"
ANSWERS = sorted((EXAMPLES / "check" / "answers").glob("*.txt"))


@pytest.mark.parametrize("answers", ANSWERS, ids=lambda p: p.name)
def test_to_dict_is_the_programs_json(answers):
    d = fp.read(EXERCISE, notation="letters")
    expected = json.loads(explain("--notation", "letters", "--json", "--check", answers, EXERCISE))
    for given in (answers, str(answers), answers.read_bytes(), answers.read_text("utf-8")):
        check = d.check(given)
        assert check.to_dict() == expected
        assert [a.to_dict() for a in check.answers] == expected["answers"]
        assert (check.right, check.total) == (expected["right"], expected["total"])
    for language in ("en", "hu"):
        report = explain("--notation", "letters", "--lang", language, "--check", answers, EXERCISE)
        assert check.report(language) == report.decode("utf-8")


def test_notation_follows_the_exercise_unless_given():
    d = fp.read(EXERCISE, notation="letters")
    assert d.check("keys: AD, CD\n").answers[0].verdict == "right"
    standard = d.check("keys: A, D; C, D\n", notation="standard")
    assert standard.answers[0].verdict == "right"
    wrong = d.check("keys: AD\nkeys: AD, CD, BD\n")
    (answer,) = wrong.answers
    assert (answer.line, answer.verdict, answer.earlier_lines) == (2, "wrong", [1])
    assert answer.reason and answer.reason_hu and answer.reason != answer.reason_hu


def test_bad_arguments():
    d = fp.read(EXERCISE, notation="letters")
    with pytest.raises(TypeError):
        d.check(42)
    with pytest.raises(ValueError):
        d.check(b"keys: AD\n\0")
    with pytest.raises(ValueError):
        d.check("keys: AD\n", notation="words")

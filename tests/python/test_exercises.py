"""fp.exercises() and fp.write_exercises() give what fdpreserve-exercise
writes with the same options, byte for byte, and check the options as it
does."""

import json
import re
import subprocess

import pytest

import fdpreserve as fp
from conftest import EXERCISE

# Keyword options and the program's command line for them.
OPTION_SETS = [
    ({}, []),
    ({"count": 3, "seed": 7, "preserving": False, "lossless": True},
     ["--count", "3", "--seed", "7", "--preserving", "no", "--lossless", "yes"]),
    ({"count": 2, "seed": 4, "derived": True, "names": "words", "lang": "hu", "schemas": 4},
     ["--count", "2", "--seed", "4", "--derived", "--names", "words", "--lang", "hu",
      "--schemas", "4"]),
    ({"count": 2, "attributes": 7, "dependencies": 5, "lowest_form": "2NF", "keys": 2},
     ["--count", "2", "--attributes", "7", "--dependencies", "5", "--lowest-form", "2NF",
      "--keys", "2"]),
]


def program_files(outdir, arguments):
    subprocess.run([EXERCISE, *arguments, str(outdir)], check=True, capture_output=True)
    return {path.name: path.read_bytes() for path in outdir.iterdir()}


@pytest.mark.parametrize("options, arguments", OPTION_SETS,
                         ids=[" ".join(a) or "defaults" for _, a in OPTION_SETS])
def test_the_files_are_the_programs(tmp_path, options, arguments):
    expected = program_files(tmp_path / "program", arguments)
    paths = fp.write_exercises(tmp_path / "python", **options)
    written = {path.name: path.read_bytes() for path in (tmp_path / "python").iterdir()}
    assert written == expected
    assert sorted(map(str, paths)) == sorted(str(tmp_path / "python" / name) for name in expected)

    drawn = fp.exercises(**options)
    count = options.get("count", 1)
    assert len(drawn) == count
    for number, exercise in enumerate(drawn, 1):
        assert exercise.text.encode("utf-8") == expected[f"exercise-{number:02}.txt"]
        assert exercise.analyse().to_dict() == json.loads(expected[f"exercise-{number:02}.json"])


# Options the program refuses, and its arguments for the same.
REFUSED = [
    ({"count": 0}, ["--count", "0"]),
    ({"count": 1000}, ["--count", "1000"]),
    ({"attributes": 27}, ["--attributes", "27"]),
    ({"dependencies": 11}, ["--dependencies", "11"]),
    ({"schemas": 0}, ["--schemas", "0"]),
    ({"keys": 11}, ["--keys", "11"]),
    ({"schemas": 1, "lossless": False}, ["--schemas", "1", "--lossless", "no"]),
    ({"attributes": 3, "schemas": 4}, ["--attributes", "3", "--schemas", "4"]),
]


@pytest.mark.parametrize("options, arguments", REFUSED, ids=[" ".join(a) for _, a in REFUSED])
def test_options_are_refused_as_the_program_refuses_them(tmp_path, options, arguments):
    program = subprocess.run([EXERCISE, *arguments, str(tmp_path / "program")],
                             capture_output=True, check=False)
    assert program.returncode == 2
    # Its one line, with its option names as the keywords.
    line = program.stderr.decode().removeprefix("fdpreserve-exercise: ").rstrip("\n")
    expected = re.sub(r"--([a-z-]+)", lambda m: m.group(1).replace("-", "_"), line)
    for call in (lambda: fp.exercises(**options),
                 lambda: fp.write_exercises(tmp_path / "python", **options)):
        with pytest.raises(ValueError) as refused:
            call()
        assert str(refused.value) == expected
    assert not (tmp_path / "python").exists()


@pytest.mark.parametrize("options, error", [
    ({"count": -1}, ValueError), ({"seed": 2**64}, ValueError), ({"count": 2.0}, TypeError),
    ({"attributes": True}, TypeError), ({"preserving": "maybe"}, ValueError),
    ({"lowest_form": "4NF"}, ValueError), ({"names": "numbers"}, ValueError),
    ({"lang": "de"}, ValueError), ({"derived": 1}, TypeError), ({"colour": "red"}, TypeError),
])
def test_values_of_the_wrong_kind_are_refused(options, error):
    with pytest.raises(error):
        fp.exercises(**options)

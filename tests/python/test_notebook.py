"""examples/tour.ipynb runs from top to bottom in a fresh kernel, and its
outputs say what the programs say about the examples."""

import os
import pathlib

import pytest

from conftest import EXAMPLES, explain

nbformat = pytest.importorskip("nbformat")
nbclient = pytest.importorskip("nbclient")


def test_the_tour_runs_and_shows_the_answers(monkeypatch):
    # The kernel imports the package from where this test does.
    import fdpreserve

    package = str(pathlib.Path(fdpreserve.__file__).resolve().parents[1])
    monkeypatch.setenv("PYTHONPATH", package + os.pathsep + os.environ.get("PYTHONPATH", ""))
    monkeypatch.setenv("PYDEVD_DISABLE_FILE_VALIDATION", "1")
    notebook = nbformat.read(EXAMPLES / "tour.ipynb", as_version=4)
    nbclient.NotebookClient(notebook, timeout=120, kernel_name="python3",
                            resources={"metadata": {"path": str(EXAMPLES)}}).execute()
    code = [cell for cell in notebook.cells if cell.cell_type == "code"]
    assert all(output.output_type != "error" for cell in code for output in cell.outputs)

    def shown(cell, kind):
        return "".join(o.get("data", {}).get(kind, "") + o.get("text", "") for o in cell.outputs)

    by_source = {cell.source.splitlines()[0]: cell for cell in code}
    first = shown(code[1], "text/html")
    assert "not dependency-preserving" in first and "2 of 2 dependencies lost" in first
    assert "Varos, Utca -&gt; Iranyitoszam" in first and "Lossless join: " in first
    derived = shown(by_source['a = fp.read("preserving.txt").analyse(all_steps=True)'],
                    "text/html")
    assert "Idopont, Terem -&gt; Oktato (line 9): sub-schema 2: from Idopont, Terem" in derived
    assert "Kurzus -&gt; Oktato (a proper part of the key {Kurzus, Terem})" in derived
    forms = shown(by_source['a = fp.read("normal-forms.txt").analyse()'], "text/plain")
    assert "('1NF', ['I', 'J', 'K'], 'I -> K')" in forms
    # The proposal printed is the program's.
    proposal = by_source['p = fp.read("preserving.txt").propose("3nf")']
    printed = "".join(o.get("text", "") for o in proposal.outputs if o.output_type == "stream")
    assert printed == explain("--propose", "3nf", EXAMPLES / "preserving.txt").decode() + "\n"

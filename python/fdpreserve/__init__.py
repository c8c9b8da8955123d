"""Functional dependencies and decompositions: preservation, lossless join,
keys, normal forms and 3NF/BCNF designs, with the answers of the programs
``fdpreserve`` and ``fdpreserve-explain`` (the same core, the same reader).

    import fdpreserve as fp
    d = fp.read("input.txt")            # or fp.parse(text), fp.Decomposition(schemas, deps)
    a = d.analyse()
    a.preserving, a.lost, a.lossless, a.keys, a.forms
    p = d.propose("3nf")
    print(p.text)
    fp.closure({"A"}, ["A -> B", "B -> C"])   # frozenset({'A', 'B', 'C'})

Names are str. Where names are expected, a str is one line of the input
syntax ("A, B, C") and anything else an iterable of str; a dependency is a
str of the input syntax ("A, B -> C"), a pair (lhs, rhs) or a Dependency.
Names outside the attributes asked about take part as everywhere in this
tool: what follows on the attributes counts, through any names.

Searches that can take exponential work (keys, normal forms, projections)
run under a budget of work units (None: 20,000,000, as the programs); an
answer the budget cut short says so. Long calls release the GIL and stop on
Ctrl-C.
"""

import json as _json
import os as _os
import re as _re

from . import _core
from ._html import analysis_html as _analysis_html

__all__ = [
    "Analysis", "Decomposition", "Dependency", "Form", "Keys", "MVD", "Projection",
    "Proposal", "Violation", "closure", "dependency_basis", "equivalent", "implies", "keys",
    "minimal_cover", "normal_form", "parse", "project", "read", "DEFAULT_BUDGET",
    "Exercise", "exercises", "write_exercises", "Answer", "Check",
]

DEFAULT_BUDGET = _core.DEFAULT_BUDGET
_MAX_BUDGET = 2**64 - 1


def _budget(budget):
    if budget is None:
        return DEFAULT_BUDGET
    if isinstance(budget, bool) or not isinstance(budget, int):
        raise TypeError(f"budget is an int or None, not {type(budget).__name__}")
    if budget < 0:
        raise ValueError(f"budget is a number of work units, not negative: {budget}")
    if budget > _MAX_BUDGET:
        raise ValueError(f"budget is at most {_MAX_BUDGET}, not {budget}")
    return budget


_KINDS = ("fd", "mvd")


class Dependency:
    """lhs -> rhs, or with ``kind`` "mvd" the multivalued dependency
    lhs ->> rhs: ``lhs`` and ``rhs`` frozensets of str; ``line`` the line of
    the input text that holds it, or None; ``kind`` "fd" or "mvd". ``str()``
    gives "A, B -> C" or "A ->> B". ``fp.MVD(lhs, rhs)`` makes a multivalued
    one."""

    __slots__ = ("lhs", "rhs", "line", "kind")

    def __init__(self, lhs, rhs, line=None, kind="fd"):
        if line is not None and (isinstance(line, bool) or not isinstance(line, int)):
            raise TypeError(f"line is an int or None, not {type(line).__name__}")
        if kind not in _KINDS:
            raise ValueError(f"kind is 'fd' or 'mvd', not {kind!r}")
        _set = object.__setattr__
        _set(self, "lhs", frozenset(_core.names(lhs, "lhs")))
        _set(self, "rhs", frozenset(_core.names(rhs, "rhs")))
        _set(self, "line", line)
        _set(self, "kind", kind)

    @classmethod
    def parse(cls, text):
        """A dependency from one line of the input syntax, "A, B -> C" or
        "A ->> B"."""
        lhs, rhs, kind = _core.parse_dependency(text)
        return _made(frozenset(lhs), frozenset(rhs), None, kind)

    def __setattr__(self, name, value):
        raise AttributeError("a Dependency cannot be changed")

    def __eq__(self, other):
        if not isinstance(other, Dependency):
            return NotImplemented
        return ((self.lhs, self.rhs, self.line, self.kind)
                == (other.lhs, other.rhs, other.line, other.kind))

    def __hash__(self):
        if self.kind == "fd":
            return hash((self.lhs, self.rhs, self.line))
        return hash((self.lhs, self.rhs, self.line, self.kind))

    def __str__(self):
        arrow = " -> " if self.kind == "fd" else " ->> "
        return ", ".join(sorted(self.lhs)) + arrow + ", ".join(sorted(self.rhs))

    def __repr__(self):
        line = "" if self.line is None else f", line={self.line}"
        kind = "" if self.kind == "fd" else ", kind='mvd'"
        return f"Dependency({sorted(self.lhs)!r}, {sorted(self.rhs)!r}{line}{kind})"

    def to_dict(self):
        """As the JSON of fdpreserve-explain writes a dependency: "line",
        "lhs", "rhs" (sorted) and "kind"."""
        return {"line": self.line, "lhs": sorted(self.lhs), "rhs": sorted(self.rhs),
                "kind": self.kind}


def MVD(lhs, rhs, line=None):
    """The multivalued dependency lhs ->> rhs, full over R: a Dependency of
    kind "mvd". A right side that overlaps the left is read without the left
    side's names."""
    return Dependency(lhs, rhs, line, "mvd")


def _made(lhs, rhs, line, kind="fd"):
    dependency = Dependency.__new__(Dependency)
    _set = object.__setattr__
    _set(dependency, "lhs", lhs)
    _set(dependency, "rhs", rhs)
    _set(dependency, "line", line)
    _set(dependency, "kind", kind)
    return dependency


def _as_is(value):
    return value


def _loads(text):
    """json.loads, stopping on Ctrl-C: the decoder runs in C and lets no
    signal handler run on its own, while a hook in Python for every object
    gives one its turn on a large document."""
    return _json.loads(text, object_hook=_as_is)


def _dependency(item):
    lhs, rhs, line, kind = item
    return _made(frozenset(lhs), frozenset(rhs), line, kind)


def _dependencies(items):
    return [_dependency(item) for item in items]


class Keys:
    """The keys of a set of names: ``keys`` (list of frozensets, smallest
    first), ``complete`` (every key is there), ``prime`` (frozenset of the
    names known to be in a key) and ``prime_complete`` (every prime name is
    known). Iterating, ``len`` and indexing go over ``keys``."""

    __slots__ = ("keys", "complete", "prime", "prime_complete")

    def __init__(self, keys, complete, prime, prime_complete):
        self.keys = [frozenset(k) for k in keys]
        self.complete = complete
        self.prime = frozenset(prime)
        self.prime_complete = prime_complete

    def __iter__(self):
        return iter(self.keys)

    def __len__(self):
        return len(self.keys)

    def __getitem__(self, index):
        return self.keys[index]

    def __repr__(self):
        shown = ", ".join("{" + ", ".join(sorted(k)) + "}" for k in self.keys)
        return f"Keys([{shown}], complete={self.complete})"


class Violation:
    """lhs -> rhs keeps a set from the next form up: ``lhs`` a frozenset,
    ``rhs`` one name, ``key`` (2NF only) the key that lhs is a proper part
    of, else None; ``kind`` "fd". A set in BCNF but not in 4NF has one of
    ``kind`` "mvd": lhs ->> rhs, ``rhs`` a frozenset, the part within the set
    of a block of the dependency basis of lhs, and lhs no superkey."""

    __slots__ = ("lhs", "rhs", "key", "kind")

    def __init__(self, lhs, rhs, key, kind="fd"):
        self.lhs = frozenset(lhs)
        self.rhs = rhs if kind == "fd" else frozenset(rhs)
        self.key = None if key is None else frozenset(key)
        self.kind = kind

    def __str__(self):
        if self.kind == "mvd":
            return ", ".join(sorted(self.lhs)) + " ->> " + ", ".join(sorted(self.rhs))
        return ", ".join(sorted(self.lhs)) + " -> " + self.rhs

    def __repr__(self):
        return f"Violation({self})"


class Form:
    """The normal form of a set of names: ``form`` ("4NF" with multivalued
    dependencies, "BCNF", "3NF", "2NF" or "1NF", the highest proven), ``decided`` (the set is not in the next one
    up; False when the budget left that open), ``keys`` (Keys), ``violation``
    (a Violation of the next form up, or None) and ``schema`` (the set)."""

    __slots__ = ("form", "decided", "keys", "violation", "schema")

    def __init__(self, item, schema):
        form, decided, keys, violation = item
        self.form = form
        self.decided = decided
        self.keys = Keys(*keys)
        self.violation = None if violation is None else Violation(*violation)
        self.schema = frozenset(schema)

    def __repr__(self):
        why = f", violation: {self.violation}" if self.violation else ""
        open_ = "" if self.decided else " (next form open)"
        return f"Form({self.form}{open_}{why})"


class Projection:
    """What follows on a set of names: ``dependencies`` (a minimal cover) and
    ``complete`` (False when the budget cut the work short: then they are
    part of what follows)."""

    __slots__ = ("dependencies", "complete")

    def __init__(self, dependencies, complete):
        self.dependencies = dependencies
        self.complete = complete

    def __repr__(self):
        return f"Projection({[str(d) for d in self.dependencies]}, complete={self.complete})"


class Decomposition:
    """Sub-schemas and functional (and multivalued) dependencies.

    ``Decomposition(schemas, dependencies)``: ``schemas`` an iterable of
    sub-schemas, each an iterable of names (or a str "A, B"); ``dependencies``
    strings "A, B -> C" or "A ->> B", pairs (lhs, rhs) or Dependency objects
    (``fp.MVD(lhs, rhs)`` for a multivalued one).
    ``fp.read(path)`` and ``fp.parse(text)`` read the programs' input files.
    A name that the input format cannot write so that it reads back as it is
    (a proposal's ``text``) is a ValueError that names it and says why: an
    empty name; one with a comma, a line end or a byte 0x1A; one that begins
    or ends with a blank; one with "-" or ">" on a left side, or beginning
    with either on a right side.
    """

    __slots__ = ("_core", "_schemas", "_dependencies")

    def __init__(self, schemas=(), dependencies=()):
        self._core = _core.make(schemas, dependencies)
        self._schemas = None
        self._dependencies = None

    @classmethod
    def _wrap(cls, core):
        self = cls.__new__(cls)
        self._core = core
        self._schemas = None
        self._dependencies = None
        return self

    @property
    def schemas(self):
        """The sub-schemas, a list of frozensets of str, in input order."""
        if self._schemas is None:
            self._schemas = [frozenset(s) for s in self._core.schemas()]
        return self._schemas

    @property
    def dependencies(self):
        """The dependencies, a list of Dependency: the functional ones in
        input order (``Analysis.status`` and the like index them), then the
        multivalued ones in input order."""
        if self._dependencies is None:
            self._dependencies = (_dependencies(self._core.dependencies())
                                  + _dependencies(self._core.multivalued()))
        return self._dependencies

    @property
    def attributes(self):
        """R: the names of the sub-schemas, a frozenset."""
        return frozenset(self._core.attributes())

    @property
    def encoding(self):
        """How the names were encoded in the file: "utf-8" or "cp1250"."""
        return self._core.encoding

    def analyse(self, all_steps=False, budget=None):
        """Everything fdpreserve-explain reports: see Analysis. With
        ``all_steps`` the steps of every derived dependency are traced at once
        (else on request)."""
        all_steps = bool(all_steps)
        return Analysis(_core.analyse(self._core, all_steps, _budget(budget)), all_steps)

    def propose(self, goal, budget=None):
        """A "3nf" synthesis, a "bcnf" decomposition or (under the
        multivalued dependencies too) a "4nf" decomposition of R, with the
        tests run on it: see Proposal."""
        if not isinstance(goal, str):
            raise TypeError(f"goal is '3nf', 'bcnf' or '4nf', not {type(goal).__name__}")
        return Proposal(_core.propose(self._core, goal, _budget(budget)))

    def check(self, answers, notation=None, budget=None):
        """A student's answers to this exercise judged by the definitions, as
        ``fdpreserve-explain --check`` judges them: see Check. ``answers`` is
        the answers file's path (a path object, or a str naming a file that
        exists), its bytes, or else a str of its text. They are read in the
        notation the exercise was read in unless ``notation`` ("standard" or
        "letters") says otherwise."""
        if isinstance(answers, _os.PathLike) or (
                isinstance(answers, str) and "\n" not in answers and _os.path.isfile(answers)):
            with open(answers, "rb") as file:
                data = file.read()
        elif isinstance(answers, str):
            data = answers.encode("utf-8")
        elif isinstance(answers, (bytes, bytearray, memoryview)):
            data = bytes(answers)
        else:
            raise TypeError(f"answers is a path, a str or bytes, not {type(answers).__name__}")
        letters = None if notation is None else _letters(notation)
        return Check(_core.check(self._core, data, letters, _budget(budget)))

    def __repr__(self):
        return (f"<Decomposition: {self._core.schema_count} sub-schemas, "
                f"{self._core.dependency_count} dependencies>")


def _path(path):
    if isinstance(path, bytes):
        return _os.fsdecode(path)
    if not isinstance(path, (str, _os.PathLike)):
        raise TypeError(f"path is a str or a path, not {type(path).__name__}")
    return _os.fspath(path)


def _encoding(encoding):
    if encoding is not None and encoding not in ("utf-8", "utf8", "cp1250"):
        raise ValueError(f"encoding is 'utf-8' or 'cp1250', not {encoding!r}")
    return encoding


def _letters(notation):
    if notation not in ("standard", "letters"):
        raise ValueError(f"notation is 'standard' or 'letters', not {notation!r}")
    return notation == "letters"


def read(path, encoding=None, notation="standard"):
    """The input file at ``path``, read as the programs read it: the same
    bytes give the same answers. ``encoding`` ("utf-8" or "cp1250")
    overrides the one detected. With ``notation="letters"`` the file is an
    exercise sheet (R(ABCDE), rho = {ABC, CDE}, AB -> C), read as
    ``fdpreserve-explain --notation letters`` reads it; ValueError with the
    line and column when it cannot be read. OSError when the file cannot be
    read."""
    letters = _letters(notation)
    return Decomposition._wrap(_core.read(_path(path), _encoding(encoding), letters))


def parse(text, encoding=None, notation="standard"):
    """An input file's content: bytes are taken as a file's bytes, a str as
    UTF-8 text. ``notation`` as for read()."""
    if isinstance(text, str):
        try:
            data = text.encode("utf-8")
        except UnicodeEncodeError as error:
            raise ValueError(f"text cannot be encoded as UTF-8: {error}") from None
    elif isinstance(text, (bytes, bytearray, memoryview)):
        data = bytes(text)
    else:
        raise TypeError(f"text is a str or bytes, not {type(text).__name__}")
    letters = _letters(notation)
    return Decomposition._wrap(_core.parse(data, _encoding(encoding), letters))


class Analysis:
    """The analysis of a decomposition, as fdpreserve-explain reports it.

    ``preserving`` (the verdict), ``lost`` (the lost dependencies),
    ``repair`` (sub-schemas to add so that nothing is lost), ``lossless``
    (True, False, or None with no sub-schema or when the work budget left it
    undecided: ``lossless_decided``), ``key`` (a key of R), ``keys``
    (Keys of R), ``forms`` (a Form per sub-schema), ``lowest_form``;
    ``to_dict()`` the whole JSON document of ``fdpreserve-explain --json``.
    In a notebook it shows itself.
    """

    __slots__ = ("_core", "decomposition", "_all_steps")

    def __init__(self, core, all_steps=False):
        self._core = core
        self.decomposition = Decomposition._wrap(core.decomposition)
        self._all_steps = all_steps

    preserving = property(lambda self: self._core.preserving, doc="The verdict of fdpreserve.")

    @property
    def lost(self):
        """The lost dependencies, a list of Dependency, in input order."""
        core = self.decomposition._core
        return [_dependency(core.dependency(i)) for i in self._core.with_status("lost")]

    @property
    def counts(self):
        """How many dependencies are trivial, local, derived and lost."""
        return {s: self._core.count(s) for s in _core.STATUSES}

    def status(self, index):
        """"trivial", "local", "derived" or "lost": dependency ``index``."""
        return self._core.status(index)

    def derivation(self, index):
        """How dependency ``index`` is derived, or how far a lost one gets: a
        dict with "steps" (schema: 0-based, from, gained), "reached" and
        "missing"."""
        steps, reached, missing = self._core.derivation(index)
        return {"steps": [{"schema": s, "from": frozenset(f), "gained": frozenset(g)}
                          for s, f, g in steps],
                "reached": frozenset(reached), "missing": frozenset(missing)}

    @property
    def first_lost(self):
        """The 0-based index of the first lost dependency, or None."""
        return self._core.first_lost()

    @property
    def repair(self):
        """Sub-schemas to add so that nothing is lost (checked)."""
        return [frozenset(s) for s in self._core.repair()]

    lossless = property(lambda self: self._core.lossless,
                        doc="Whether the join is lossless; None with no sub-schema, or "
                            "when the work budget ran out first (lossless_decided False).")
    lossless_decided = property(lambda self: self._core.lossless_decided,
                                doc="False when the work budget ran out before the join "
                                    "was decided.")

    @property
    def lossless_repair(self):
        """Added after ``repair`` when the join is still lossy: a key of R."""
        return [frozenset(s) for s in self._core.lossless_repair()]

    @property
    def lossless_repair_holds(self):
        """Whether the decomposition with ``repair`` and ``lossless_repair``
        added is dependency-preserving with a lossless join, as both tests run
        again decided; None when the budget left the join open and
        ``lossless_repair_basis`` is "theorem"."""
        if self._core.lossless_repair_basis == "theorem":
            return None
        return self._core.lossless_repair_holds

    lossless_repair_basis = property(
        lambda self: self._core.lossless_repair_basis,
        doc='"checked": both tests run again decided lossless_repair_holds; "theorem": '
            "the work budget left the join of the repaired decomposition open, but it "
            "preserves the dependencies and a sub-schema holds a key of R, so its join "
            "is lossless.")

    @property
    def key(self):
        """A key of R, all the names of the sub-schemas."""
        return frozenset(self._core.key())

    @property
    def keys(self):
        """The keys of R (under a twentieth of the budget)."""
        return Keys(*self._core.keys())

    @property
    def forms(self):
        """The form of every sub-schema, a list of Form, in input order."""
        schemas = self.decomposition._core.schemas()
        return [Form(item, schema) for item, schema in zip(self._core.forms(), schemas)]

    lowest_form = property(lambda self: self._core.lowest_form,
                           doc="The lowest form among the sub-schemas.")
    lowest_form_decided = property(lambda self: self._core.lowest_form_decided)

    @property
    def chase(self):
        """The chase's final tableau: a dict with "lossless", "row" (0-based),
        "decided_by" ("chase", "quick" when the quick tests alone gave the
        verdict, None when there is none), "columns", "tableau" (rows of ints,
        0 the distinguished value; empty above 10^6 cells), "steps" and
        "steps_complete"."""
        lossless, row, columns, tableau, steps, complete, quick = self._core.chase()
        decided_by = None if lossless is None else "quick" if quick else "chase"
        return {"lossless": lossless, "row": row, "decided_by": decided_by,
                "columns": columns, "tableau": tableau,
                "steps": [{"rows": (a, b), "agree": frozenset(x), "equated": frozenset(y)}
                          for a, b, x, y in steps],
                "steps_complete": complete}

    def to_dict(self):
        """The document of ``fdpreserve-explain --json``, decoded."""
        return _loads(self._core.to_json())

    def report(self, language="en", all_steps=False):
        """The report of ``fdpreserve-explain`` (``--all`` with all_steps)."""
        return self._core.report(language, bool(all_steps))

    def _repr_html_(self):
        return _analysis_html(self)

    def __repr__(self):
        verdict = "preserving" if self.preserving else "not preserving"
        if not self.lossless_decided:
            join = "join not decided"
        else:
            join = {True: "lossless", False: "lossy", None: "no join"}[self.lossless]
        return f"<Analysis: {verdict}, {join}, lowest form {self.lowest_form}>"


class Answer:
    """One judged answer: ``question`` (the English word, "form-1" for
    sub-schema 1; None for a line whose question was not read), ``line``,
    ``column`` (an unreadable line's, in characters; else None), ``verdict``
    ("right", "wrong" or "unreadable"), ``reason`` and ``reason_hu`` (None
    when right) and ``earlier_lines`` (lines that asked the same question
    before: the last one counts)."""

    __slots__ = ("question", "line", "column", "verdict", "reason", "reason_hu",
                 "earlier_lines")

    def __init__(self, question, line, column, verdict, reason, reason_hu, earlier_lines):
        self.question = question
        self.line = line
        self.column = column
        self.verdict = verdict
        self.reason = reason
        self.reason_hu = reason_hu
        self.earlier_lines = list(earlier_lines)

    def to_dict(self):
        """The answer as ``fdpreserve-explain --check --json`` gives it."""
        return {"question": self.question, "line": self.line, "column": self.column,
                "verdict": self.verdict, "reason": self.reason}

    def __repr__(self):
        return f"<Answer: {self.question or 'line ' + str(self.line)} {self.verdict}>"


class Check:
    """A student's answers judged (Decomposition.check): ``answers`` (a list
    of Answer, one per question, in the order of their lines), ``right`` and
    ``total``; ``to_dict()`` is ``fdpreserve-explain --check --json``'s
    document, ``report(language)`` its report."""

    __slots__ = ("_core", "answers")

    def __init__(self, core):
        self._core = core
        self.answers = [Answer(*item) for item in core.answers()]

    right = property(lambda self: self._core.right, doc="How many answers are right.")
    total = property(lambda self: self._core.total, doc="How many answers were judged.")

    def to_dict(self):
        """The document of ``fdpreserve-explain --check --json``, decoded."""
        return _loads(self._core.to_json())

    def report(self, language="en"):
        """The report of ``fdpreserve-explain --check``: ✓ or ✗, the reasons,
        the score."""
        return self._core.report(language)

    def __repr__(self):
        return f"<Check: {self.right}/{self.total} right>"


class Proposal:
    """A 3NF synthesis or BCNF decomposition, as ``fdpreserve-explain
    --propose`` writes it: ``decomposition`` (the input with the proposal's
    sub-schemas), ``cover`` (the minimal cover it rests on), ``lost`` (the
    input's dependencies it gives up), ``checks`` (its Analysis), ``text``
    (the program's standard output) and ``to_dict()`` (its --json)."""

    __slots__ = ("_core", "decomposition", "checks")

    def __init__(self, core):
        self._core = core
        self.decomposition = Decomposition._wrap(core.decomposition)
        self.checks = Analysis(core.checks)

    goal = property(lambda self: self._core.goal, doc='"3NF", "BCNF" or "4NF".')
    cover_complete = property(lambda self: self._core.cover_complete)
    key_added = property(lambda self: self._core.key_added)

    @property
    def cover(self):
        return _dependencies(self._core.cover())

    @property
    def lost(self):
        return self.checks.lost

    @property
    def text(self):
        """What fdpreserve-explain --propose prints: an input file with the
        proposal's sub-schemas. ValueError when R is empty."""
        return self._core.text()

    def to_dict(self):
        return _loads(self._core.to_json())

    def __repr__(self):
        return (f"<Proposal {self.goal}: {self.decomposition._core.schema_count} sub-schemas, "
                f"{len(self.checks._core.with_status('lost'))} lost>")


def closure(attributes, dependencies):
    """``attributes`` and every name that follows from them, a frozenset."""
    return frozenset(_core.closure(attributes, dependencies))


def implies(dependencies, dependency, attributes=None):
    """Whether ``dependencies`` imply ``dependency``, an FD or an MVD; over R,
    ``attributes`` and the names of the dependencies and of ``dependency``
    (which matters to multivalued ones)."""
    return _core.implies(dependencies, dependency, attributes)


def dependency_basis(x, dependencies, attributes=None):
    """The dependency basis of ``x`` over R (as for ``implies``): a list of
    frozensets, the blocks of the names of R outside ``x`` in the order of
    their first names; x ->> Y follows exactly when Y's names outside x are
    a union of blocks. (Beeri's form of the basis also lists the names of x
    as blocks of their own; they are left out here.)"""
    return [frozenset(b) for b in _core.dependency_basis(x, dependencies, attributes)]


def equivalent(dependencies, other):
    """Whether each set implies every dependency of the other."""
    return _core.equivalent(dependencies, other)


def project(dependencies, attributes, budget=None):
    """A minimal cover of what follows on ``attributes``, names outside them
    taking part: a Projection."""
    items, complete = _core.project(dependencies, attributes, _budget(budget))
    return Projection(_dependencies(items), complete)


def minimal_cover(dependencies, attributes=None):
    """A minimal cover (one name on each right side, nothing redundant) of
    what follows on ``attributes``; by default every name of the
    dependencies. RuntimeError when names outside ``attributes`` make the
    projection too large for the default budget (``project`` then gives
    what was found)."""
    if attributes is None:
        return _dependencies(_core.minimal_cover(dependencies))
    projection = project(dependencies, attributes)
    if not projection.complete:
        raise RuntimeError("the dependencies through names outside the attributes were too many "
                           "to follow within the budget; fp.project(..., budget=N) gives what "
                           "was found")
    return projection.dependencies


def keys(attributes, dependencies, budget=None):
    """The keys of ``attributes`` under what follows on them: Keys."""
    return Keys(*_core.keys(attributes, dependencies, _budget(budget)))


def normal_form(attributes, dependencies, budget=None):
    """The normal form of ``attributes`` under what follows on them: Form."""
    item = _core.normal_form(attributes, dependencies, _budget(budget))
    return Form(item, _core.names(attributes, "attributes"))


class Exercise:
    """One exercise of ``exercises()``: ``text`` (the input, what
    fdpreserve-exercise writes as exercise-NN.txt), ``decomposition`` (the
    text read) and ``analyse()`` (its analysis, what exercise-NN.json
    holds)."""

    __slots__ = ("text", "_decomposition")

    def __init__(self, text):
        self.text = text
        self._decomposition = None

    @property
    def decomposition(self):
        if self._decomposition is None:
            self._decomposition = parse(self.text)
        return self._decomposition

    def analyse(self, all_steps=False, budget=None):
        """The analysis of the exercise: see Decomposition.analyse."""
        return self.decomposition.analyse(all_steps, budget)

    def __repr__(self):
        return f"<Exercise: {self.text.count(chr(10))} lines>"


_MAX_SEED = 2**64 - 1


def _whole(name, value):
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"{name} is an int, not {type(value).__name__}")
    if value < 0 or value > _MAX_SEED:
        raise ValueError(f"{name} takes a whole number, not {value}")
    return value


def _answer(name, value):
    if value is None or isinstance(value, bool):
        return value
    if value in ("yes", "no"):
        return value == "yes"
    raise ValueError(f"{name} takes True, False or None ('yes' or 'no'), not {value!r}")


def _word(name, value, words):
    if not isinstance(value, str) or value not in words:
        raise ValueError(f"{name} takes {' or '.join(words)}, not {value!r}")
    return value


# Each form by its name and by its name in lower case.
_FORMS = {spelling: form for form in _core.NORMAL_FORMS for spelling in (form, form.lower())}
_FORMS_LISTED = ", ".join(_core.NORMAL_FORMS[:-1]) + " or " + _core.NORMAL_FORMS[-1]


def _exercise_options(count, seed, attributes, dependencies, schemas, preserving, derived,
                      lossless, lowest_form, keys, names, lang):
    if not isinstance(derived, bool):
        raise TypeError(f"derived is a bool, not {type(derived).__name__}")
    if lowest_form is not None and lowest_form not in _FORMS:
        raise ValueError(f"lowest_form takes {_FORMS_LISTED}, not {lowest_form!r}")
    # Numbers beyond their ranges reach the generator, which says what the
    # program says of them.
    return {
        "count": _whole("count", count), "seed": _whole("seed", seed),
        "attributes": _whole("attributes", attributes),
        "dependencies": _whole("dependencies", dependencies),
        "schemas": _whole("schemas", schemas),
        "preserving": _answer("preserving", preserving), "derived": derived,
        "lossless": _answer("lossless", lossless),
        "lowest_form": None if lowest_form is None else _FORMS[lowest_form],
        "keys": None if keys is None else _whole("keys", keys),
        "names": _word("names", names, ("letters", "words")),
        "lang": _word("lang", lang, ("en", "hu")),
    }


def _generated(draw, options):
    try:
        return draw(options)
    except ValueError as error:
        # The program's line names its options (--lowest-form): here they
        # are keywords.
        raise ValueError(_re.sub(r"--([a-z]+(?:-[a-z]+)*)",
                                 lambda m: m.group(1).replace("-", "_"), str(error))) from None


def exercises(*, count=1, seed=1, attributes=6, dependencies=6, schemas=3, preserving=None,
              derived=False, lossless=None, lowest_form=None, keys=None, names="letters",
              lang="en"):
    """Exercises drawn as ``fdpreserve-exercise`` draws them, its options as
    keywords (``preserving=False`` for ``--preserving no``, ``lowest_form``
    for ``--lowest-form``): a list of Exercise. The same options give the
    same exercises. ValueError, with the program's reason, for options out of
    range or answers that cannot be met."""
    options = _exercise_options(count, seed, attributes, dependencies, schemas, preserving,
                                derived, lossless, lowest_form, keys, names, lang)
    return [Exercise(text) for text in _generated(_core.exercise_texts, options)]


def write_exercises(outdir, *, count=1, seed=1, attributes=6, dependencies=6, schemas=3,
                    preserving=None, derived=False, lossless=None, lowest_form=None, keys=None,
                    names="letters", lang="en"):
    """Writes into ``outdir`` (made if missing) the files that
    ``fdpreserve-exercise`` writes with the same options, byte for byte:
    exercise-NN.txt and exercise-NN.json per exercise, exercises.tex,
    solutions.tex and quiz.xml. Returns their paths. The options and their
    errors are those of exercises()."""
    options = _exercise_options(count, seed, attributes, dependencies, schemas, preserving,
                                derived, lossless, lowest_form, keys, names, lang)
    files = _generated(_core.exercise_files, options)
    folder = _path(outdir)
    _os.makedirs(folder, exist_ok=True)
    paths = []
    for name, data in files:
        path = _os.path.join(folder, name)
        with open(path, "wb") as out:
            out.write(data)
        paths.append(path)
    return paths

"""An analysis as HTML for a notebook, much as the page shows it: the
verdicts, the lost dependencies with what they miss, the repair (and with
all_steps the derived dependencies with their steps), the chase's
tableau for a small input, the keys of R and each sub-schema's form with the
dependency that keeps it from the next one. Long lists are cut short, so that
a large input shows as fast as a small one."""

from html import escape

from . import _core

_SHOWN_LOST = 50        # lost dependencies listed
_SHOWN_FORMS = 50       # sub-schemas listed (those below BCNF first when more)
_SHOWN_KEYS = 8
_TABLEAU_SIDE = 16      # the tableau is shown up to this many rows and columns

_STYLE = """<style>
.fdp {font-family: system-ui, sans-serif; font-size: 14px; line-height: 1.4}
.fdp h4 {margin: 12px 0 4px}
.fdp table {border-collapse: collapse; margin: 4px 0}
.fdp td, .fdp th {border: 1px solid #ccc; padding: 2px 8px; text-align: left}
.fdp th {background: #f3f3f3}
.fdp .yes {color: #116b2e; font-weight: 600}
.fdp .no {color: #a4161a; font-weight: 600}
.fdp .a {background: #e4f4e8; font-weight: 600}
.fdp .note {color: #555}
</style>"""


def _set(names):
    return "{" + ", ".join(escape(n) for n in sorted(names)) + "}"


def _list(names):
    return ", ".join(escape(n) for n in sorted(names))


def _dep(dependency):
    return escape(str(dependency))


def _verdict(ok, yes, no):
    return f'<span class="{"yes" if ok else "no"}">{yes if ok else no}</span>'


def _lost_section(analysis, parts):
    lost_indices = analysis._core.with_status("lost")
    if not lost_indices:
        return
    core = analysis.decomposition._core
    parts.append("<h4>Lost dependencies</h4><table><tr><th>dependency</th><th>line</th>"
                 "<th>missing</th><th>reached within the sub-schemas</th></tr>")
    for index in lost_indices[:_SHOWN_LOST]:
        lhs, rhs, line, _kind = core.dependency(index)
        how = analysis.derivation(index)
        shown = ", ".join(escape(n) for n in lhs) + " -&gt; " + ", ".join(escape(n) for n in rhs)
        parts.append(f"<tr><td>{shown}</td><td>{'' if line is None else line}</td>"
                     f"<td>{_list(how['missing'])}</td><td>{_list(how['reached'])}</td></tr>")
    parts.append("</table>")
    if len(lost_indices) > _SHOWN_LOST:
        parts.append(f'<p class="note">The first {_SHOWN_LOST} of {len(lost_indices)}.</p>')
    repair = analysis.repair
    if repair:
        parts.append("<p>Repair: add " + ", ".join(_set(s) for s in repair) +
                     (" and nothing is lost (checked).</p>" if analysis._core.repair_preserves
                      else ".</p>"))


def _derived_section(analysis, parts):
    """With all_steps: the derived dependencies and their steps."""
    derived = analysis._core.with_status("derived")
    if not derived:
        return
    core = analysis.decomposition._core
    parts.append("<h4>Derived through several sub-schemas</h4><ul>")
    for index in derived[:_SHOWN_LOST]:
        lhs, rhs, line, _kind = core.dependency(index)
        shown = ", ".join(escape(n) for n in lhs) + " -&gt; " + ", ".join(escape(n) for n in rhs)
        steps = "; ".join(f"sub-schema {s['schema'] + 1}: from {_list(s['from'])} gains "
                          f"{_list(s['gained'])}" for s in analysis.derivation(index)["steps"])
        parts.append(f"<li>{shown}{'' if line is None else f' (line {line})'}: {steps}</li>")
    parts.append("</ul>")
    if len(derived) > _SHOWN_LOST:
        parts.append(f'<p class="note">The first {_SHOWN_LOST} of {len(derived)}.</p>')


def _chase_section(analysis, parts):
    lossless = analysis.lossless
    if lossless is None and analysis.lossless_decided:
        parts.append("<h4>Lossless join</h4><p>No sub-schema: no join to test.</p>")
        return
    if lossless is None:
        parts.append("<h4>Lossless join</h4><p>Not decided within the work budget.</p>")
        parts.append(f"<p>A key of R: {_set(analysis.key)}</p>")
        return
    parts.append("<h4>Lossless join: " + _verdict(lossless, "lossless", "lossy") + "</h4>")
    chase = analysis.chase
    columns, tableau = chase["columns"], chase["tableau"]
    if chase["decided_by"] == "quick":
        why = (f"followed alone, the row of sub-schema {chase['row'] + 1} becomes "
               "distinguished on every attribute" if lossless else
               "the closure of no sub-schema holds every attribute, so no row can become "
               "distinguished on every attribute")
        parts.append(f"<p>Decided by the quick tests, not the chase: {why}; the tableau is "
                     "not shown.</p>")
    elif tableau and len(columns) <= _TABLEAU_SIDE and len(tableau) <= _TABLEAU_SIDE:
        where = ("the row that became distinguished everywhere is marked" if lossless else
                 "read as a relation it satisfies every dependency on R, yet the join of its "
                 "projections holds the all-a row it lacks")
        parts.append(f'<p class="note">The tableau where the chase stopped ({where}):</p>')
        parts.append("<table><tr><th>row</th>" +
                     "".join(f"<th>{escape(c)}</th>" for c in columns) + "</tr>")
        for r, row in enumerate(tableau):
            mark = ' style="outline: 2px solid #116b2e"' if chase["row"] == r else ""
            cells = "".join('<td class="a">a</td>' if v == 0 else f"<td>b{v}</td>" for v in row)
            parts.append(f"<tr{mark}><td>{r + 1}</td>{cells}</tr>")
        parts.append("</table>")
        if chase["steps"]:
            parts.append("<ol>")
            for step in chase["steps"]:
                a, b = step["rows"]
                parts.append(f"<li>rows {a + 1} and {b + 1} agree on {_list(step['agree'])}, "
                             f"which determines {_list(step['equated'])}</li>")
            parts.append("</ol>")
    else:
        parts.append(f'<p class="note">{len(tableau) or "many"} rows x {len(columns)} columns: '
                     "the tableau is not shown.</p>")
    parts.append(f"<p>A key of R: {_set(analysis.key)}</p>")


def _keys(keys):
    """The first keys, how many more, and whether the search was cut."""
    if not keys.keys and not keys.complete:
        return "none found (the search stopped at its budget)"
    shown = ", ".join(_set(k) for k in keys.keys[:_SHOWN_KEYS])
    more = "" if len(keys) <= _SHOWN_KEYS else f" and {len(keys) - _SHOWN_KEYS} more"
    return shown + more + ("" if keys.complete else " (the search stopped at its budget)")


def _forms_section(analysis, parts):
    keys = analysis.keys
    parts.append("<h4>Keys and normal forms</h4>")
    prime = _list(keys.prime) or ("none" if keys.prime_complete else "none found")
    parts.append(f"<p>Keys of R: {_keys(keys)}<br>Prime names: {prime}"
                 f"{'' if keys.prime_complete else ' (some left undecided)'}</p>")
    forms = analysis.forms
    listed = list(enumerate(forms))
    if len(listed) > _SHOWN_FORMS:
        below = [(i, f) for i, f in listed if f.form != _core.NORMAL_FORMS[-1]]
        listed = (below or listed)[:_SHOWN_FORMS]
    parts.append("<table><tr><th>#</th><th>sub-schema</th><th>form</th><th>keys</th>"
                 "<th>what keeps it from the next form</th></tr>")
    for i, form in listed:
        form_keys = _keys(form.keys)
        if form.violation is not None:
            witness = _dep(form.violation)
            if form.violation.key is not None:
                witness += f" (a proper part of the key {_set(form.violation.key)})"
        elif form.decided:
            witness = ""
        else:
            witness = '<span class="note">not decided within the budget</span>'
        parts.append(f"<tr><td>{i + 1}</td><td>{_set(form.schema)}</td><td>{form.form}</td>"
                     f"<td>{form_keys}</td><td>{witness}</td></tr>")
    parts.append("</table>")
    if len(listed) < len(forms):
        parts.append(f'<p class="note">{len(listed)} of {len(forms)} sub-schemas shown.</p>')


def analysis_html(analysis):
    counts = analysis.counts
    total = sum(counts.values())
    parts = [_STYLE, '<div class="fdp">']
    parts.append("<p><b>Verdict:</b> " +
                 _verdict(analysis.preserving, "dependency-preserving",
                          "not dependency-preserving") +
                 f" &mdash; {counts['lost']} of {total} dependencies lost "
                 f"({counts['trivial']} trivial, {counts['local']} local, "
                 f"{counts['derived']} derived)<br>")
    join = analysis.lossless
    parts.append("<b>Design:</b> " +
                 ("join not decided" if not analysis.lossless_decided else
                  "no join" if join is None else _verdict(join, "lossless", "lossy")) + ", " +
                 _verdict(analysis.preserving, "preserving", "not preserving") +
                 f", lowest normal form {analysis.lowest_form}</p>")
    _lost_section(analysis, parts)
    if analysis._all_steps:
        _derived_section(analysis, parts)
    _chase_section(analysis, parts)
    _forms_section(analysis, parts)
    parts.append("</div>")
    return "".join(parts)

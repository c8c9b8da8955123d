#!/usr/bin/env python3
"""Checks quiz.xml of fdpreserve-exercise against the answers of fdpreserve-explain.

    exercise_quiz_check.py FDPRESERVE_EXERCISE [OPTIONS...]

Runs the program with OPTIONS into a fresh directory, parses quiz.xml and checks, for
every exercise, each question's right options against exercise-NN.json (what
fdpreserve-explain --json says of it): preservation, the lost dependencies,
the lossless join, the keys of R and each sub-schema's normal form; and that
every grade is one Moodle's menu holds, right options sharing 100 and wrong
ones of a multiple-answer question sharing -100.

It also checks the quiz as a teacher meets it in Moodle: categories without
"$course$/", with the run's seed, sorting by name in the order of the
exercises; each question's general feedback is its own part of the solution
and gives no other question away; options read apart when Moodle joins the
right ones with ", "; the normal forms in their order, not shuffled; yes/no
questions in the quiz's language (Igen/Nem in Hungarian).
"""
import html
import json
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

GRADES = {"100", "50", "33.33333", "25", "20", "16.66667", "14.28571", "12.5", "11.11111", "10"}
GRADES |= {"-" + g for g in GRADES} | {"0"}


def plain(fragment):
    """The text of an HTML fragment: tags dropped, entities decoded."""
    return html.unescape(re.sub(r"<[^>]*>", "", fragment)).strip()


def name_set(text):
    text = text.strip()
    if text.startswith("{") and text.endswith("}"):
        text = text[1:-1]
    return frozenset(n.strip() for n in text.split(",") if n.strip())


def check(condition, what):
    if not condition:
        raise AssertionError(what)


def answers(question):
    return [(a.get("fraction"), a.find("text").text or "") for a in question.findall("answer")]


def check_grades(question, name):
    single = question.findtext("single") == "true"
    grades = answers(question)
    for fraction, _ in grades:
        check(fraction in GRADES, f"{name}: grade {fraction} is not one Moodle offers")
    right = [float(f) for f, _ in grades if float(f) > 0]
    wrong = [float(f) for f, _ in grades if float(f) <= 0]
    check(abs(sum(right) - 100) < 0.01, f"{name}: right options add up to {sum(right)}")
    if question.get("type") == "multichoice" and not single and wrong:
        check(abs(sum(wrong) + 100) < 0.01, f"{name}: wrong options add up to {sum(wrong)}")
    if single:
        check(len(right) == 1, f"{name}: one right option")


def right_texts(question):
    return [plain(text) for fraction, text in answers(question) if float(fraction) > 0]


def option(name, arguments, default):
    """The value of --name in the program's arguments."""
    return arguments[arguments.index(name) + 1] if name in arguments else default


def split_options(joined):
    """Moodle's list of right options, split at each ", " outside braces."""
    parts, depth, start = [], 0, 0
    for i, c in enumerate(joined):
        depth += {"{": 1, "}": -1}.get(c, 0)
        if depth == 0 and joined.startswith(", ", i):
            parts.append(joined[start:i])
            start = i + 2
    return parts + [joined[start:]]


def sections(feedback):
    """The lettered headings, (a) to (e), that a feedback holds."""
    return re.findall(r"<h4>\(([a-e])\)", feedback)


def check_moodle_view(questions, where, hungarian):
    """What a teacher meets in Moodle: options that read apart, yes/no in the
    quiz's language, forms in order, and feedback that explains one question."""
    for question in questions:
        name = f"{where} {question.findtext('name/text')}"
        texts = [plain(text) for _, text in answers(question)]
        rights = right_texts(question)
        check(split_options(", ".join(rights)) == rights,
              f"{name}: the right options {rights} do not read apart when joined by ', '")
        if question.get("type") == "multichoice":
            check(question.findtext("shuffleanswers") in ("true", "false"), f"{name}: shuffle")
    preserving, lost_question, lossless, keys_question = questions[:4]
    for question in (preserving, lossless):
        name = f"{where} {question.findtext('name/text')}"
        if hungarian:
            check(question.get("type") == "multichoice" and question.findtext("single") == "true",
                  f"{name}: a one-answer choice")
            check([plain(t) for _, t in answers(question)] == ["Igen", "Nem"], f"{name}: Igen, Nem")
            check(question.findtext("shuffleanswers") == "false", f"{name}: Igen before Nem")
            check(question.findtext("answernumbering") == "none", f"{name}: not numbered")
        else:
            check(question.get("type") == "truefalse", f"{name}: true/false")
    for question in questions[4:]:
        name = f"{where} {question.findtext('name/text')}"
        check([plain(t) for _, t in answers(question)] == ["1NF", "2NF", "3NF", "BCNF"],
              f"{name}: the forms in their order")
        check(question.findtext("shuffleanswers") == "false", f"{name}: the forms not shuffled")
    for question in (lost_question, keys_question):
        check(question.findtext("shuffleanswers") == "true", f"{where}: options shuffled")
    # Each feedback holds its own part of the solution and no other's.
    own = [["a"], ["a"], ["b"], ["c"]] + [["d"]] * (len(questions) - 4)
    for question, part in zip(questions, own):
        feedback = question.findtext("generalfeedback/text") or ""
        check(sections(feedback) == part,
              f"{where} {question.findtext('name/text')}: feedback sections {sections(feedback)}")
    for s, question in enumerate(questions[4:], start=1):
        feedback = question.findtext("generalfeedback/text") or ""
        items = re.findall(r"<li><i>R</i><sub>(\d+)</sub> =", feedback)
        check(items == [str(s)], f"{where}: the feedback of R{s}'s form speaks of {items}")
    # Whether the decomposition preserves is explained without naming the lost
    # dependencies, which the next question asks for.
    feedback = plain(preserving.findtext("generalfeedback/text") or "")
    for text in right_texts(lost_question):
        if "→" in text:
            check(text not in feedback, f"{where}: the preserving question's feedback names {text}")


def main():
    program, options = sys.argv[1], sys.argv[2:]
    with tempfile.TemporaryDirectory() as outdir:
        subprocess.run([program, *options, outdir], check=True)
        check_quiz(outdir, option("--lang", options, "en") == "hu", option("--seed", options, "1"))


def check_quiz(outdir, hungarian, seed):
    quiz = ET.parse(os.path.join(outdir, "quiz.xml")).getroot()
    check(quiz.tag == "quiz", "the root is <quiz>")
    # Questions grouped by the category that precedes them.
    groups = []
    categories = []
    for question in quiz.findall("question"):
        if question.get("type") == "category":
            groups.append([])
            categories.append(question.findtext("category/text"))
        else:
            check(groups, "a category comes first")
            groups[-1].append(question)
    exercises = sorted(f for f in os.listdir(outdir) if re.fullmatch(r"exercise-\d+\.json", f))
    check(len(groups) == len(exercises), f"{len(groups)} categories for {len(exercises)} exercises")
    # Where the teacher imports them, apart from another run's, in the
    # exercises' order when sorted by name as Moodle sorts them.
    check(not any("$course$" in c for c in categories), "categories without $course$")
    check(all(f"{seed})/" in c for c in categories), f"the seed {seed} in every category")
    check(len(set(categories)) == len(categories), "a category per exercise")
    check(sorted(categories) == categories, f"categories sort in exercise order: {categories}")
    numbers = [int(re.search(r"/\D*(\d+)", c).group(1)) for c in categories]
    check(numbers == list(range(1, len(categories) + 1)), f"categories numbered {numbers}")
    for number, (questions, name) in enumerate(zip(groups, exercises), start=1):
        with open(os.path.join(outdir, name), encoding="utf-8") as f:
            doc = json.load(f)
        where = f"exercise {number}"
        check(len(questions) == 4 + len(doc["schemas"]), f"{where}: questions per exercise")
        for question in questions:
            check_grades(question, where + " " + question.findtext("name/text"))
            check(plain(question.findtext("generalfeedback/text") or ""),
                  f"{where}: its part of the worked solution as general feedback")
        check_moodle_view(questions, where, hungarian)
        preserving, lost_question, lossless, keys_question = questions[:4]

        def yes_no(answer):
            return ("Igen" if answer else "Nem") if hungarian else str(answer).lower()

        check(right_texts(preserving) == [yes_no(doc["verdict"] == "preserving")],
              f"{where}: preserving")
        lost = {(frozenset(d["lhs"]), frozenset(d["rhs"]))
                for d in doc["dependencies"] if d["status"] == "lost"}
        options = [plain(text) for _, text in answers(lost_question)]
        check(len(options) == len(doc["dependencies"]) + 1, f"{where}: every dependency an option")
        chosen = set()
        for text in right_texts(lost_question):
            if "→" in text:
                lhs, rhs = text.split("→")
                chosen.add((name_set(lhs), name_set(rhs)))
            else:
                check(not lost, f"{where}: 'none of them' right only when nothing is lost")
                chosen.add("none")
        check(chosen == (lost or {"none"}), f"{where}: lost dependencies {chosen} != {lost}")
        check(right_texts(lossless) == [yes_no(doc["design"]["lossless"])], f"{where}: lossless")
        keys = {frozenset(k) for k in doc["keys"]["of_r"]}
        check({name_set(t) for t in right_texts(keys_question)} == keys, f"{where}: keys")
        check(len(answers(keys_question)) > len(keys), f"{where}: near misses among the keys")
        for form, question in zip(doc["forms"], questions[4:]):
            check(right_texts(question) == [form["form"]], f"{where}: form {form['form']}")
    print(f"quiz.xml: {len(exercises)} exercises checked")


if __name__ == "__main__":
    try:
        main()
    except AssertionError as error:
        print(f"exercise_quiz_check: {error}", file=sys.stderr)
        sys.exit(1)

#!/usr/bin/env python3
"""Checks quiz.xml of fdpreserve-exercise against the answers of fdpreserve-explain.

    exercise_quiz_check.py FDPRESERVE_EXERCISE [OPTIONS...]

Runs the program with OPTIONS into a fresh directory, parses quiz.xml and checks, for
every exercise, each question's right options against exercise-NN.json (what
fdpreserve-explain --json says of it): preservation, the lost dependencies,
the lossless join, the keys of R and each sub-schema's normal form; and that
every grade is one Moodle's menu holds, right options sharing 100 and wrong
ones of a multiple-answer question sharing -100.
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


def main():
    program, options = sys.argv[1], sys.argv[2:]
    with tempfile.TemporaryDirectory() as outdir:
        subprocess.run([program, *options, outdir], check=True)
        check_quiz(outdir)


def check_quiz(outdir):
    quiz = ET.parse(os.path.join(outdir, "quiz.xml")).getroot()
    check(quiz.tag == "quiz", "the root is <quiz>")
    # Questions grouped by the category that precedes them.
    groups = []
    for question in quiz.findall("question"):
        if question.get("type") == "category":
            groups.append([])
        else:
            check(groups, "a category comes first")
            groups[-1].append(question)
    exercises = sorted(f for f in os.listdir(outdir) if re.fullmatch(r"exercise-\d+\.json", f))
    check(len(groups) == len(exercises), f"{len(groups)} categories for {len(exercises)} exercises")
    for number, (questions, name) in enumerate(zip(groups, exercises), start=1):
        with open(os.path.join(outdir, name), encoding="utf-8") as f:
            doc = json.load(f)
        where = f"exercise {number}"
        check(len(questions) == 4 + len(doc["schemas"]), f"{where}: questions per exercise")
        for question in questions:
            check_grades(question, where + " " + question.findtext("name/text"))
            check(plain(question.findtext("generalfeedback/text") or ""),
                  f"{where}: a worked solution as general feedback")
        preserving, lost_question, lossless, keys_question = questions[:4]
        check(right_texts(preserving) == [str(doc["verdict"] == "preserving").lower()],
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
        check(right_texts(lossless) == [str(doc["design"]["lossless"]).lower()], f"{where}: lossless")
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

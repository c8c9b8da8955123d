// The practice panel in headless Chromium: a seed and a level give the
// exercise that fdpreserve-exercise writes, nothing of the answers is in the
// page before "Check", right answers score in full, each kind of wrong
// answer is marked with its reason, the keys are read as students write
// them, in Hungarian and on a phone's width. The right answers come from
// the definitions (by_definition.js) on the exercise as the native
// fdpreserve-explain reads it, never from the analysis the page checks with.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { design_by_definition } from './by_definition.js';
import { native_exercise, native_explain, open_page, screenshot, start_session, web_dir } from './harness.js';

// The levels as doc/page.md lists them: fdpreserve-exercise's options.
const levels = {
  easy: ['--attributes', '4', '--dependencies', '3', '--schemas', '2'],
  medium: ['--attributes', '5', '--dependencies', '5', '--schemas', '3', '--derived'],
  hard: ['--attributes', '7', '--dependencies', '7', '--schemas', '4', '--derived', '--preserving', 'no'],
};

let session;
let core;
before(async () => {
  session = await start_session();
  const { default: create } = await import(path.join(web_dir, 'fdpreserve.js'));
  core = await create({ wasmBinary: fs.readFileSync(path.join(web_dir, 'fdpreserve.wasm')) });
});

// The first seed from 1 whose exercise at `level` has what `wanted` asks of
// its check with nothing answered (the core's, under node), so that the
// tests need no particular draw of the generator.
function seed_where(level, wanted) {
  for (let seed = 1; seed <= 500; ++seed) {
    const checked = JSON.parse(core.practice_check(String(seed), level, '', '', '', '', ''));
    if (wanted(checked)) return seed;
  }
  throw new Error(`no seed up to 500 at ${level}`);
}

// Keys of two names or more, at least two of them: each way of writing keys
// then reads unambiguously.
const keys_of_pairs = (checked) =>
  checked.keys.answer.length > 1 && checked.keys.answer.every((key) => key.length > 1);

const lossless_reason = { yes: /The join is lossless:/, no: /The join is lossy:/ };
const lossless_reason_hu = { yes: /A felbontás veszteségmentes:/, no: /A felbontás nem veszteségmentes:/ };
after(async () => {
  await session?.close();
});

// fdpreserve-explain --json on `text`, read in `notation`.
function analysis_of(text, notation) {
  const file = path.join(session.scratch, 'exercise.txt');
  fs.writeFileSync(file, text);
  const run = spawnSync(native_explain, ['--notation', notation, '--json', file]);
  assert.ok(run.status === 0 || run.status === 1, run.stderr.toString());
  return JSON.parse(run.stdout.toString());
}

// Draws the exercise of `seed` and `level` as a teacher's students would:
// the level, the seed typed, Enter.
async function draw(page, seed, level) {
  await page.select('#practice-level', level);
  await page.click('#practice-seed', { clickCount: 3 });
  await page.keyboard.type(String(seed));
  await page.keyboard.press('Enter');
  await page.waitForSelector(`#practice[data-seed="${seed}"][data-level="${level}"]`, { timeout: 30000 });
  return page.$eval('#practice-text', (node) => node.textContent);
}

// The right answers of the exercise shown, by their definitions over the
// sub-schemas and dependencies as the native reader reads the sheet.
function right_answers(sheet) {
  const whole = analysis_of(sheet, 'letters');
  const truth = design_by_definition({
    schemas: whole.schemas,
    dependencies: whole.dependencies.map(({ lhs, rhs }) => ({ lhs, rhs })),
  });
  return {
    whole,
    preserving: truth.preserving ? 'yes' : 'no',
    lost: truth.statuses.flatMap((status, index) => (status === 'lost' ? [index + 1] : [])),
    lossless: truth.lossless ? 'yes' : 'no',
    keys: truth.keys,
    forms: truth.forms,
    total: 3 + whole.dependencies.length + whole.schemas.length,
  };
}

async function answer(page, answers, keys_text) {
  await page.click(`[data-question="preserving"][value="${answers.preserving}"]`);
  for (const box of await page.$$('[data-question="lost"]')) {
    const place = Number(await box.evaluate((node) => node.value));
    const checked = await box.evaluate((node) => node.checked);
    if (checked !== answers.lost.includes(place)) await box.click();
  }
  await page.click(`[data-question="lossless"][value="${answers.lossless}"]`);
  await page.click('[data-question="keys"]', { clickCount: 3 });
  await page.keyboard.press('Backspace');
  await page.type('[data-question="keys"]', keys_text);
  for (const [index, form] of answers.forms.entries()) await page.select(`[data-question="form-${index + 1}"]`, form);
}

async function check(page) {
  await page.click('#practice-check');
  await page.waitForSelector('#practice[data-score]', { timeout: 30000 });
  return page.$eval('#practice', (node) => node.dataset.score);
}

function verdicts(page) {
  return page.$$eval('[data-question]', (nodes) => nodes.map((node) => [node.dataset.question, node.dataset.verdict]));
}

// The reason of the answer `name` (data-for), opened as a student opens it.
async function reason_of(page, name) {
  const summary = await page.$(`[data-for="${name}"] > .reason-slot > details.reason > summary`);
  assert.ok(summary, `no reason for ${name}`);
  await summary.click();
  return page.$eval(`[data-for="${name}"] > .reason-slot > details.reason`, (node) => ({
    open: node.open,
    text: node.textContent,
    tableau: node.querySelector('table.tableau') !== null,
  }));
}

const key_styles = {
  letters: (keys) => keys.map((key) => key.join('')).join(', '),
  braces: (keys) => keys.map((key) => `{${key.join(',')}}`).join(', '),
  one_brace: (keys) => `{${keys.map((key) => key.join('')).join(', ')}}`,
  parentheses: (keys) => keys.map((key) => `(${key.join(', ')})`).join(' '),
  lower_case_semicolons: (keys) => keys.map((key) => key.join('').toLowerCase()).join('; '),
};

describe('practice', () => {
  test('a seed and a level give the exercise fdpreserve-exercise writes into exercise-01.txt', async () => {
    assert.ok(fs.existsSync(native_exercise), `${native_exercise} is missing: build the release preset`);
    const page = await open_page(session);
    for (const [level, seed] of [
      ['easy', 1],
      ['medium', 1234],
      ['hard', 987654],
    ]) {
      const sheet = await draw(page, seed, level);
      const outdir = path.join(session.scratch, `exercise-${level}`);
      execFileSync(native_exercise, ['--seed', String(seed), ...levels[level], outdir]);
      const written = fs.readFileSync(path.join(outdir, 'exercise-01.txt'), 'utf8');
      const shown = analysis_of(sheet, 'letters');
      const cli = analysis_of(written, 'standard');
      assert.deepEqual(shown.schemas, cli.schemas, `${level} ${seed}`);
      assert.deepEqual(
        shown.dependencies.map((dependency) => [dependency.lhs, dependency.rhs]),
        cli.dependencies.map((dependency) => [dependency.lhs, dependency.rhs]),
        `${level} ${seed}`,
      );
      assert.equal(
        await page.$eval('#practice-command', (node) => node.textContent),
        `fdpreserve-exercise --seed ${seed} ${levels[level].join(' ')} OUTDIR`,
      );
      // Nothing of the answers before "Check".
      assert.deepEqual(
        (await verdicts(page)).filter(([, verdict]) => verdict !== null && verdict !== undefined),
        [],
      );
      assert.equal(await page.$('#practice .reason'), null);
      assert.equal(await page.$eval('#practice-solution', (node) => node.hidden), true);
      assert.equal(await page.$eval('#practice-solution-content', (node) => node.childElementCount), 0);
    }
    // "New exercise" with the seed untouched draws another one.
    await page.click('#practice-new');
    await page.waitForFunction(() => {
      const seed = document.getElementById('practice').dataset.seed;
      return seed !== undefined && seed !== '987654';
    });
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('all answers right give N/N; nothing answered is wrong', async () => {
    const page = await open_page(session);
    for (const [level, seed] of [
      ['easy', 3],
      ['medium', 1234],
      ['hard', 5],
    ]) {
      const right = right_answers(await draw(page, seed, level));
      // Every question's control has a name a screen reader says.
      const snapshot = await page.accessibility.snapshot({ root: await page.$('#practice') });
      const controls = [];
      const walk = (node) => {
        if (['textbox', 'button', 'combobox', 'radio', 'checkbox'].includes(node.role)) controls.push(node);
        for (const child of node.children ?? []) walk(child);
      };
      walk(snapshot);
      assert.equal(
        controls.filter((control) => control.role === 'checkbox').length,
        right.whole.dependencies.length,
      );
      for (const control of controls) assert.ok(control.name?.trim(), JSON.stringify(control));
      // Unanswered, only the dependencies left unticked that are not lost are right.
      const unticked = right.whole.dependencies.length - right.lost.length;
      assert.equal(await check(page), `${unticked}/${right.total}`, 'unanswered');
      await answer(page, right, key_styles.braces(right.keys));
      assert.equal(await check(page), `${right.total}/${right.total}`, `${level} ${seed}`);
      const marks = await verdicts(page);
      assert.ok(marks.every(([, verdict]) => verdict === 'right'), JSON.stringify(marks));
      assert.equal(await page.$('#practice .reason'), null);
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('each kind of wrong answer is marked wrong, with its reason on request', async () => {
    const page = await open_page(session, { viewport: { width: 1100, height: 1240 } });
    // A lost dependency and a kept one, a sub-schema below BCNF, a key of two names or more.
    const seed = seed_where(
      'medium',
      (checked) =>
        checked.lost.some((entry) => entry.answer) &&
        checked.lost.some((entry) => !entry.answer) &&
        checked.forms.some((entry) => entry.answer !== 'BCNF') &&
        checked.keys.answer[0].length > 1,
    );
    const right = right_answers(await draw(page, seed, 'medium'));
    const lost = right.lost[0];
    const kept = right.whole.dependencies.findIndex((_, index) => !right.lost.includes(index + 1)) + 1;
    const below = right.forms.findIndex((form) => form !== 'BCNF') + 1;
    const key = right.keys[0];
    const outside = right.whole.attributes.find((name) => !key.includes(name));
    const wrong = {
      preserving: right.preserving === 'yes' ? 'no' : 'yes',
      lost: [...right.lost.filter((place) => place !== lost), kept],
      lossless: right.lossless === 'yes' ? 'no' : 'yes',
      forms: right.forms.map((form, index) => (index + 1 === below ? 'BCNF' : form)),
    };
    await answer(page, wrong, key_styles.letters([[...key, outside].sort(), ...right.keys.slice(1)]));
    assert.equal(await check(page), `${right.total - 6}/${right.total}`);
    const marks = Object.fromEntries(
      (await page.$$eval('[data-for]', (nodes) => nodes.map((node) => [node.dataset.for, node.dataset.verdict]))),
    );
    for (const name of ['preserving', `lost-${lost}`, `lost-${kept}`, 'lossless', 'keys', `form-${below}`]) {
      assert.equal(marks[name], 'wrong', name);
    }
    assert.equal(
      await page.$eval(`[data-question="lost"][value="${lost}"]`, (node) => node.dataset.verdict),
      'wrong',
    );
    assert.equal(await page.$eval(`[data-question="form-${below}"]`, (node) => node.dataset.verdict), 'wrong');
    // Closed until asked for.
    assert.equal(await page.$eval('[data-for="lossless"] details.reason', (node) => node.open), false);

    const preserving = await reason_of(page, 'preserving');
    assert.match(preserving.text, /Not dependency-preserving: .* is lost\./);
    const lost_reason = await reason_of(page, `lost-${lost}`);
    assert.match(lost_reason.text, /is lost:.*Reached from the left side/s);
    const kept_reason = await reason_of(page, `lost-${kept}`);
    assert.match(kept_reason.text, /is not lost:/);
    const lossless = await reason_of(page, 'lossless');
    assert.match(lossless.text, lossless_reason[right.lossless]);
    assert.ok(lossless.tableau, 'the chase table');
    const keys = await reason_of(page, 'keys');
    assert.match(keys.text, new RegExp(`\\{${[...key, outside].sort().join(', ')}\\} is a superkey but not a key: it holds the key \\{${key.join(', ')}\\}`));
    assert.match(keys.text, new RegExp(`\\{${key.join(', ')}\\} is a key, and it is missing`));
    const form = await reason_of(page, `form-${below}`);
    assert.match(form.text, new RegExp(`R${below} is in ${right.forms[below - 1]}\\..*breaks`, 's'));
    await page.$eval('[data-for="lossless"]', (node) => node.scrollIntoView());
    await screenshot(page, 'practice-checked', { full_page: false });
    // The picture for doc/page.md: the exercise, its questions marked, the lost dependency's reason open.
    await page.$$eval('details.reason', (nodes, keep) => {
      for (const node of nodes) node.open = node.closest('[data-for]').dataset.for === keep;
    }, `lost-${lost}`);
    await page.$eval('#practice', (node) => node.scrollIntoView());
    await screenshot(page, 'web-page-practice', { full_page: false });

    // A proper part of a key is no superkey; a name outside R; an unreadable field.
    for (const [keys_text, expected] of [
      [key.slice(0, -1).join('') || 'Z', /is not a key: its closure is|Not attributes of R/],
      ['ZZ', /Not attributes of R: Z/],
      ['AB CD', /The answer cannot be read: line 1, column 4: a blank between letters/],
    ]) {
      await page.click('[data-question="keys"]', { clickCount: 3 });
      await page.keyboard.press('Backspace');
      await page.type('[data-question="keys"]', keys_text);
      await check(page);
      assert.equal(await page.$eval('[data-for="keys"]', (node) => node.dataset.verdict), 'wrong');
      assert.match((await reason_of(page, 'keys')).text, expected, keys_text);
    }

    // The solution: the answers and the whole analysis.
    await page.click('#practice-show-solution');
    await page.waitForSelector('#practice-solution:not([hidden]) .tableau');
    const solution = await page.$eval('#practice-solution', (node) => node.textContent);
    assert.match(solution, new RegExp(`\\{${key.join(', ')}\\}`));
    assert.equal(
      await page.$$eval('#practice-solution .dependency-list > li', (nodes) => nodes.length),
      right.whole.dependencies.length,
    );
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('the keys field reads the ways students write keys', async () => {
    const page = await open_page(session);
    const right = right_answers(await draw(page, seed_where('medium', keys_of_pairs), 'medium'));
    await answer(page, right, '');
    for (const [style, write] of Object.entries(key_styles)) {
      await page.click('[data-question="keys"]', { clickCount: 3 });
      await page.keyboard.press('Backspace');
      await page.type('[data-question="keys"]', write(right.keys));
      assert.equal(await check(page), `${right.total}/${right.total}`, style);
    }
    await page.close();
  });

  test('in Hungarian, and on a phone’s width', async () => {
    const page = await open_page(session, {
      languages: ['hu-HU', 'hu'],
      viewport: { width: 360, height: 740, isMobile: true, hasTouch: true },
    });
    assert.equal(await page.$eval('#practice-heading', (node) => node.textContent), 'Gyakorlás');
    assert.equal(await page.$eval('h1', (node) => node.textContent), 'fdpreserve Relációs sémák felbontása');
    const seed = seed_where('medium', keys_of_pairs);
    const right = right_answers(await draw(page, seed, 'medium'));
    const flipped = right.lossless === 'yes' ? 'no' : 'yes';
    await answer(page, { ...right, lossless: flipped }, key_styles.braces(right.keys));
    assert.equal(await check(page), `${right.total - 1}/${right.total}`);
    assert.equal(
      await page.$eval('#practice-score', (node) => node.textContent),
      `${right.total} válaszból ${right.total - 1} jó.`,
    );
    const reason = await reason_of(page, 'lossless');
    assert.match(reason.text, lossless_reason_hu[right.lossless]);
    const widths = await page.evaluate(() => ({
      page: document.documentElement.scrollWidth,
      screen: window.innerWidth,
      practice: document.getElementById('practice').getBoundingClientRect().right,
    }));
    assert.ok(widths.page <= widths.screen && widths.practice <= widths.screen, JSON.stringify(widths));
    await page.$eval('[data-for="lossless"]', (node) => node.scrollIntoView());
    await screenshot(page, 'practice-phone-hu', { full_page: false });
    // The switch to English writes the marks and reasons anew.
    await page.select('#language', 'en');
    assert.equal(await page.$eval('#practice-score', (node) => node.textContent), `${right.total - 1} of ${right.total} right.`);
    assert.match(await page.$eval('[data-for="lossless"] details.reason', (node) => node.textContent), lossless_reason[right.lossless]);
    assert.deepEqual(page.problems, []);
    await page.close();

    // A wide screen in Hungarian, a wrong answer's reason open.
    const wide = await open_page(session, { languages: ['hu-HU', 'hu'], viewport: { width: 1100, height: 1240 } });
    await draw(wide, seed, 'medium');
    await answer(wide, { ...right, lossless: flipped }, key_styles.letters(right.keys));
    await check(wide);
    assert.match((await reason_of(wide, 'lossless')).text, lossless_reason_hu[right.lossless]);
    await wide.$eval('[data-for="lossless"]', (node) => node.scrollIntoView());
    await screenshot(wide, 'practice-checked-hu', { full_page: false });
    await wide.close();
  });
});

// The page in headless Chromium: what it shows for the shipped example, for
// edits, for opened files, in Hungarian, on a phone's width, by keyboard.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  native_explain,
  native_gen,
  open_file,
  open_page,
  root,
  screenshot,
  shown_dependencies,
  start_session,
  type_text,
  verdict_of,
  web_dir,
} from './harness.js';

let session;
before(async () => {
  session = await start_session();
});
after(async () => {
  await session?.close();
});

function text_of(page, selector) {
  return page.$eval(selector, (node) => node.textContent.trim());
}

function texts_of(page, selector) {
  return page.$$eval(selector, (nodes) => nodes.map((node) => node.textContent));
}

function lossless_of(page) {
  return page.$eval('#lossless', (node) => node.dataset.lossless);
}

// The chase's tableau as shown: the heading row, then one row per
// sub-schema.
function tableau_of(page) {
  return page.$$eval('#lossless-details table.tableau tr', (rows) =>
    rows.map((row) => [...row.children].map((cell) => cell.textContent)),
  );
}

const forms = ['BCNF', '3NF', '2NF', '1NF'];

function lowest_form_of(page) {
  return page.$eval('#design', (node) => node.dataset.lowestForm);
}

// Each shown sub-schema: its form, the badge, and the keys as shown.
function shown_forms(page) {
  return page.$$eval('#schemas > li.schema', (items) =>
    items.map((item) => ({
      form: item.dataset.form,
      badge: item.querySelector('.badge.form').textContent,
      keys: item.querySelector('.schema-keys').textContent,
    })),
  );
}

// Waits until the page shows the analysis of the opened file `file`.
async function open_and_wait(page, file) {
  await open_file(page, file);
  await page.waitForFunction(
    (name) =>
      document.getElementById('file-note').textContent.includes(name) &&
      document.getElementById('verdict').hasAttribute('data-verdict'),
    { timeout: 60000 },
    path.basename(file),
  );
}

function write_scratch(name, bytes) {
  const file = path.join(session.scratch, name);
  fs.writeFileSync(file, bytes);
  return file;
}

describe('the shipped example', () => {
  test('is loaded, not preserving, with both dependencies lost and explained', async () => {
    const page = await open_page(session);
    const example = fs.readFileSync(path.join(root, 'examples/not-preserving.txt'), 'utf8');
    assert.equal(await page.$eval('#input', (node) => node.value), example);
    assert.equal(await verdict_of(page), 'not preserving');
    assert.equal(await text_of(page, '#verdict'), 'Not dependency-preserving');
    assert.deepEqual(await shown_dependencies(page), [
      { text: 'Varos, Utca → Iranyitoszam', status: 'lost' },
      { text: 'Iranyitoszam → Varos', status: 'lost' },
    ]);
    const first = await page.$('#dependencies > li');
    assert.equal(await first.$eval('.missing', (node) => node.textContent), '{Iranyitoszam}');
    assert.equal(await first.$eval('.reached', (node) => node.textContent), '{Utca, Varos}');
    // The counterexample: reached columns first, 0 in both rows; 0 then 1 elsewhere.
    const table = await first.$$eval('table.counterexample tr', (rows) =>
      rows.map((row) => [...row.children].map((cell) => cell.textContent)),
    );
    assert.deepEqual(table, [
      ['', 'Utca', 'Varos', 'Iranyitoszam'],
      ['row 1', '0', '0', '0'],
      ['row 2', '0', '0', '1'],
    ]);
    assert.deepEqual(await texts_of(page, '#schemas li .schema-head'), ['R1 = {Varos, Utca}', 'R2 = {Utca, Iranyitoszam}']);
    // The lossless join: lossy, the tableau is the counterexample.
    assert.equal(await lossless_of(page), 'lossy');
    assert.equal(await text_of(page, '#lossless'), 'Lossy join (nem veszteségmentes)');
    assert.deepEqual(await tableau_of(page), [
      ['row', 'Iranyitoszam', 'Utca', 'Varos'],
      ['1', 'b1', 'a', 'a'],
      ['2', 'a', 'a', 'b2'],
    ]);
    assert.equal(await page.$('#lossless-details tr.whole'), null);
    assert.equal(await text_of(page, '#lossless-details .key'), '{Iranyitoszam, Utca}');
    // The preservation repair makes the join lossless too: nothing more to add.
    assert.deepEqual(await texts_of(page, '#lossless-repair li'), []);
    assert.equal(await text_of(page, '#repair-note'), 'With them the join is lossless too (checked).');
    assert.deepEqual(page.problems, []);
    await screenshot(page, 'example-wide');
    // The picture for doc/page.md: what fits on one screen.
    await page.setViewport({ width: 1100, height: 1240 });
    await screenshot(page, 'web-page', { full_page: false });
    await page.close();
  });
});

describe('editing', () => {
  test('typing an edit changes the verdict, and derived steps are shown', async () => {
    const page = await open_page(session);
    assert.equal(await verdict_of(page), 'not preserving');
    await type_text(page, 'A,B\nB,C\n\nA->B\nB->C\nA->C\n');
    assert.equal(await page.$eval('#verdict', (node) => node.dataset.verdict), undefined);
    assert.equal(await verdict_of(page), 'preserving');
    assert.equal(await text_of(page, '#verdict'), 'Dependency-preserving');
    assert.deepEqual(await shown_dependencies(page), [
      { text: 'A → B', status: 'local' },
      { text: 'B → C', status: 'local' },
      { text: 'A → C', status: 'derived' },
    ]);
    const steps = await page.$$eval('#dependencies > li[data-status="derived"] .steps li', (items) =>
      items.map((item) => item.textContent),
    );
    assert.deepEqual(steps, ['R1: from {A} gains {B}', 'R2: from {B} gains {C}']);
    await page.$eval('#dependencies > li[data-status="derived"] details', (node) => {
      node.open = true;
    });
    await screenshot(page, 'derived-steps');

    // One more line: D lies in no sub-schema, so D -> A is lost.
    await page.keyboard.type('D->A\n');
    assert.equal(await verdict_of(page), 'not preserving');
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('the repair button adds the suggested sub-schemas and the verdict turns preserving', async () => {
    const page = await open_page(session);
    await type_text(page, 'A,B\nC,D\n\nA->C\nB,C->D\nD->A\n');
    assert.equal(await verdict_of(page), 'not preserving');
    const repair = await texts_of(page, '#repair li, #lossless-repair li');
    assert.ok(repair.length > 0);
    await page.click('#apply-repair');
    assert.equal(await verdict_of(page), 'preserving');
    assert.equal(await lossless_of(page), 'lossless');
    const text = await page.$eval('#input', (node) => node.value);
    // The new sub-schemas sit in the decomposition, before its empty line.
    const decomposition = text.split('\n\n')[0].split('\n');
    assert.equal(decomposition.length, 2 + repair.length);
    assert.equal(await page.$eval('#repair-section', (node) => node.hidden), true);
    await screenshot(page, 'repaired');
    await page.close();
  });

  test('a lossless join: the chase step, the whole row of the tableau, the key', async () => {
    const page = await open_page(session);
    await type_text(page, 'A,B\nB,C\n\nB->C\n');
    assert.equal(await verdict_of(page), 'preserving');
    assert.equal(await lossless_of(page), 'lossless');
    assert.equal(await text_of(page, '#lossless'), 'Lossless join (veszteségmentes)');
    assert.deepEqual(await texts_of(page, '#lossless-details .chase-steps li'), [
      'rows 1 and 2 agree on {B}, which determines {C}',
    ]);
    assert.deepEqual(await tableau_of(page), [
      ['row', 'A', 'B', 'C'],
      ['1', 'a', 'a', 'a'],
      ['2', 'b2', 'a', 'a'],
    ]);
    assert.deepEqual(await texts_of(page, '#lossless-details tr.whole th'), ['1']);
    assert.equal(await text_of(page, '#lossless-details .key'), '{A, B}');
    assert.equal(await page.$eval('#repair-section', (node) => node.hidden), true);
    // While a new text is analysed, the lossless join is not marked.
    await page.keyboard.type('A->B\n');
    assert.equal(await lossless_of(page), undefined);
    assert.equal(await verdict_of(page), 'preserving');
    assert.equal(await lossless_of(page), 'lossless');
    await screenshot(page, 'lossless');
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  // The core leaves a join open only on inputs far too large for a test here
  // (the default budget is 2 * 10^7 units), so the page's own render code is
  // given the summary the core sends then.
  test('a join that the work budget left open reads as not decided, in both languages', async () => {
    const page = await open_page(session);
    const shown = await page.evaluate(async () => {
      const { render_lossless } = await import('./render.js');
      const { set_language, text } = await import('./i18n.js');
      const open = {
        holds: null, decided: false, row: null, column_count: 3, tableau_kept: false,
        columns: null, tableau: null, steps: null, steps_complete: false, key: ['A'],
        repair: [['A', 'B']], repair_holds: true,
      };
      const design = {
        lossless: null, lossless_decided: false, preserving: true, lowest_form: 'BCNF',
        lowest_form_decided: true,
      };
      const result = {};
      for (const language of ['en', 'hu']) {
        set_language(language);
        const container = document.createElement('div');
        render_lossless(container, open, 4);
        result[language] = {
          verdict: text('lossless_undecided'),
          details: container.querySelector('p').textContent,
          key: container.querySelector('.key').textContent,
          design: text('design', design),
        };
      }
      set_language('en');
      return result;
    });
    assert.deepEqual(shown.en, {
      verdict: 'Lossless join not decided within the work budget',
      details:
        'The quick tests and the chase did not decide within the work budget whether some row becomes a on every attribute.',
      key: '{A}',
      design: 'Lossless join not decided, dependency-preserving, lowest normal form BCNF',
    });
    assert.equal(shown.hu.verdict, 'A veszteségmentesség a munkakereten belül nem dőlt el');
    assert.match(shown.hu.design, /^a veszteségmentesség nem dőlt el, függőségőrző, /);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('preserving but lossy: the button adds the key, and the join turns lossless', async () => {
    const page = await open_page(session);
    await type_text(page, 'A,B\nB,C\n\nA->B\n');
    assert.equal(await verdict_of(page), 'preserving');
    assert.equal(await lossless_of(page), 'lossy');
    assert.equal(await page.$eval('#repair-section', (node) => node.hidden), false);
    assert.equal(await page.$eval('#repair-intro', (node) => node.hidden), true);
    assert.deepEqual(await texts_of(page, '#lossless-repair li'), ['{A, C}']);
    assert.equal(
      await text_of(page, '#lossless-repair-intro'),
      'Adding this sub-schema, a key of all the attributes, makes the join lossless too:',
    );
    assert.equal(await text_of(page, '#lossless-details .key'), '{A, C}');
    await page.click('#apply-repair');
    assert.equal(await verdict_of(page), 'preserving');
    assert.equal(await lossless_of(page), 'lossless');
    assert.equal(await page.$eval('#input', (node) => node.value), 'A,B\nB,C\nA, C\n\nA->B\n');
    assert.equal(await page.$eval('#repair-section', (node) => node.hidden), true);
    assert.deepEqual((await tableau_of(page)).at(-1), ['3', 'a', 'a', 'a']);

    // Without dependencies the key goes after the last sub-schema.
    await type_text(page, 'A,B\nC\n');
    assert.equal(await verdict_of(page), 'preserving');
    assert.equal(await lossless_of(page), 'lossy');
    await page.click('#apply-repair');
    assert.equal(await verdict_of(page), 'preserving');
    assert.equal(await lossless_of(page), 'lossless');
    assert.equal(await page.$eval('#input', (node) => node.value), 'A,B\nC\nA, B, C\n');
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('an edit during a long run cancels it: the shown verdict is that of the new text', async () => {
    // 1.5 million trivial dependencies: a verdict of a second or more, and a
    // text too large to edit, so that the edit below can only land while
    // the file's run is under way.
    const lines = ['S\n\n'];
    for (let i = 0; i < 1500000; ++i) lines.push(`n${i}->n${i}\n`);
    const big = write_scratch('big.txt', lines.join(''));
    const page = await open_page(session);
    await open_file(page, big);
    await page.waitForSelector('body.stale');
    await screenshot(page, 'busy');
    await type_text(page, 'A\nB\n\nA->B\n');
    assert.equal(await verdict_of(page, 60000), 'not preserving');
    assert.deepEqual(await shown_dependencies(page), [{ text: 'A → B', status: 'lost' }]);
    assert.equal(await page.$eval('#input', (node) => node.value), 'A\nB\n\nA->B\n');
    assert.equal(await text_of(page, '#file-note'), '');
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('a file too large to edit shows its beginning, read-only, and is analysed whole', async () => {
    const lines = ['A,B\nB,C\n\n'];
    for (let i = 0; i < 60000; ++i) lines.push(`A->B\nB->C\nA->C\nname${i}->A\n`);
    const large = write_scratch('too-large.txt', lines.join(''));
    const page = await open_page(session);
    await open_and_wait(page, large);
    assert.equal(await verdict_of(page), 'not preserving');
    assert.equal(await page.$eval('#input', (node) => node.readOnly), true);
    const shown_text = await page.$eval('#input', (node) => node.value);
    assert.ok(shown_text.startsWith('A,B\nB,C\n\nA->B\n') && shown_text.endsWith('\n…\n'), shown_text.slice(-40));
    assert.ok(shown_text.length < 21000);
    assert.match(await text_of(page, '#file-note'), /too-large\.txt \(UTF-8\), analysed whole; too large to edit here/);
    assert.match(await text_of(page, '#counts'), /^240,000 in all: .* 60,000 lost\.$/);
    assert.equal(await page.$eval('#apply-repair', (node) => node.hidden), true);
    // Loading the example makes the text editable again.
    await page.click('#load-example');
    assert.equal(await verdict_of(page), 'not preserving');
    assert.equal(await page.$eval('#input', (node) => node.readOnly), false);
    await page.close();
  });
});

describe('keys and normal forms', () => {
  test('examples/preserving.txt: lowest form 1NF, as Kurzus -> Oktato rests on a proper part of the key of R1', async () => {
    const page = await open_page(session, { viewport: { width: 1100, height: 1240 } });
    await open_and_wait(page, path.join(root, 'examples/preserving.txt'));
    assert.equal(await verdict_of(page), 'preserving');
    assert.equal(await lowest_form_of(page), '1NF');
    assert.equal(await text_of(page, '#design'), 'Lossy, dependency-preserving, lowest normal form 1NF');
    assert.deepEqual(await shown_forms(page), [
      { form: '1NF', badge: '1NF', keys: 'key: {Kurzus, Terem}' },
      { form: 'BCNF', badge: 'BCNF', keys: 'keys: {Idopont, Kurzus}, {Idopont, Terem}' },
      { form: 'BCNF', badge: 'BCNF', keys: 'key: {Hallgato, Kurzus}' },
    ]);
    assert.deepEqual(await texts_of(page, '#keys-of-r .keys-of-r .key'), [
      '{Hallgato, Idopont, Kurzus}',
      '{Hallgato, Idopont, Terem}',
    ]);
    assert.equal(await text_of(page, '#keys-of-r .prime'), 'Hallgato, Idopont, Kurzus, Terem');
    // The witness, on demand: only R1 has one.
    assert.deepEqual(await texts_of(page, '#schemas .why-not summary'), ['why not 2NF']);
    const why = await page.$('#schemas > li.schema[data-form="1NF"] details.why-not');
    assert.equal(await why.evaluate((node) => node.open), false);
    await page.click('#schemas .why-not summary');
    assert.equal(
      await why.$eval('.violation', (node) => node.textContent),
      'Kurzus → Oktato: a proper part of the key {Kurzus, Terem}, and Oktato is not prime',
    );
    await page.$eval('#schemas-heading', (node) => node.scrollIntoView());
    await screenshot(page, 'forms-preserving', { full_page: false });
    await page.evaluate(() => window.scrollTo(0, 0));
    // The picture for doc/page.md: the design line and the forms on one screen.
    await screenshot(page, 'web-page-forms', { full_page: false });

    await page.select('#language', 'hu');
    assert.equal(await text_of(page, '#design'), 'nem veszteségmentes, függőségőrző, a legalacsonyabb normálforma 1NF');
    assert.equal(
      await text_of(page, '#schemas .violation'),
      'Kurzus → Oktato: a(z) {Kurzus, Terem} kulcs valódi része, és Oktato nem elsődleges attribútum',
    );
    assert.equal(await lowest_form_of(page), '1NF');
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('the form comes from every dependency that follows on a sub-schema, through names outside it too', async () => {
    const page = await open_page(session);
    // Nothing is written within {A, C}, yet A -> C follows through H: its key is {A}.
    await type_text(page, 'A,C\nA,B\n\nA->H\nH->C\n');
    assert.equal(await verdict_of(page), 'not preserving');
    assert.deepEqual((await shown_forms(page))[0], { form: 'BCNF', badge: 'BCNF', keys: 'key: {A}' });
    // Within {A, B, C} nothing is written either, yet A -> C makes it 1NF:
    // A is a proper part of its key {A, B}.
    await type_text(page, 'A,B,C\nA,H\nH,C\n\nA->H\nH->C\n');
    assert.equal(await verdict_of(page), 'preserving');
    assert.equal(await lowest_form_of(page), '1NF');
    assert.equal(await text_of(page, '#design'), 'Lossless, dependency-preserving, lowest normal form 1NF');
    assert.deepEqual(await shown_forms(page), [
      { form: '1NF', badge: '1NF', keys: 'key: {A, B}' },
      { form: 'BCNF', badge: 'BCNF', keys: 'key: {A}' },
      { form: 'BCNF', badge: 'BCNF', keys: 'key: {H}' },
    ]);
    assert.equal(
      await text_of(page, '#schemas .violation'),
      'A → C: a proper part of the key {A, B}, and C is not prime',
    );
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('#design carries the lowest form exactly while the finished analysis is shown', async () => {
    const page = await open_page(session);
    const cases = [
      { text: 'A,B\n\nA->B\n', form: 'BCNF', why: null },
      { text: 'A,B,C\n\nA,B->C\nC->B\n', form: '3NF', why: 'C → B: not a superkey' },
      { text: 'A,B,C\n\nA->B\nB->C\n', form: '2NF', why: 'B → C: not a superkey, and C is not prime' },
      { text: 'A,B,C\n\nA->C\n', form: '1NF', why: 'A → C: a proper part of the key {A, B}, and C is not prime' },
    ];
    for (const c of cases) {
      await type_text(page, c.text);
      assert.equal(await lowest_form_of(page), undefined);
      assert.equal(await verdict_of(page), 'preserving');
      assert.equal(await lowest_form_of(page), c.form, c.text);
      assert.deepEqual(
        (await shown_forms(page)).map((shown) => shown.badge),
        [c.form],
      );
      assert.deepEqual(await texts_of(page, '#schemas .violation'), c.why === null ? [] : [c.why], c.text);
    }
    // No sub-schema: nothing below BCNF, and no join.
    await type_text(page, '');
    assert.equal(await verdict_of(page), 'preserving');
    assert.equal(await lowest_form_of(page), 'BCNF');
    assert.equal(await text_of(page, '#design'), 'No join to test, dependency-preserving, lowest normal form BCNF');
    assert.equal(await text_of(page, '#keys-of-r'), '');
    assert.deepEqual(page.problems, []);
    await page.close();
  });
});

// What the page shows of the proposal in #proposal.
function shown_proposal(page) {
  return page.$eval('#proposal', (node) => ({
    proposal: node.dataset.proposal,
    checks: node.dataset.checks,
    lost: node.dataset.lost,
    title: node.querySelector('h4').textContent,
    schemas: [...node.querySelectorAll('.schema-list > li.schema')].map((item) => item.textContent),
    lost_lines: [...node.querySelectorAll('dd.lost li')].map((item) => item.textContent),
  }));
}

// Clicks "Propose 3NF" or "Propose BCNF" and waits for the proposal.
async function propose_on_page(page, goal) {
  await page.click(`#propose-${goal}`);
  await page.waitForSelector(`#proposal[data-proposal="${goal.toUpperCase()}"]`);
  return shown_proposal(page);
}

// What the page should show for the proposal of the native
// fdpreserve-explain on `file`, and the text it writes.
function native_proposal(file, goal) {
  const whole = JSON.parse(spawnSync(native_explain, ['--propose', goal, '--json', file]).stdout.toString('utf8'));
  const design = whole.design;
  const last = whole.schemas.length - 1;
  return {
    shown: {
      proposal: goal.toUpperCase(),
      checks: `${design.preserving ? 'preserving' : 'not-preserving'} ${design.lossless ? 'lossless' : 'lossy'} ${design.lowest_form}`,
      lost: String(whole.lost.length),
      title: `${goal === 'bcnf' ? 'BCNF decomposition' : '3NF synthesis'}: ${whole.schemas.length} sub-schema${whole.schemas.length === 1 ? '' : 's'}`,
      schemas: whole.schemas.map(
        (names, index) =>
          `R${index + 1} = {${names.join(', ')}}${whole.key_added && index === last ? ' a key of all the attributes, added' : ''}`,
      ),
      lost_lines: whole.lost.map((d) => `line ${d.line} ${d.lhs.join(', ')} → ${d.rhs.join(', ')}`),
    },
    design,
    text: spawnSync(native_explain, ['--propose', goal, file]).stdout.toString('utf8'),
  };
}

describe('proposing a design', () => {
  test('the shipped example: 3NF keeps both dependencies, BCNF loses one; put into the text, it is analysed', async () => {
    const page = await open_page(session);
    const example = path.join(root, 'examples/not-preserving.txt');
    const synthesis = native_proposal(example, '3nf');
    const decomposition = native_proposal(example, 'bcnf');
    assert.equal(await page.$eval('#proposal', (node) => node.hidden), true);
    assert.deepEqual(await propose_on_page(page, '3nf'), synthesis.shown);
    assert.equal(synthesis.shown.checks, 'preserving lossless 3NF');
    await screenshot(page, 'proposal-3nf');
    assert.deepEqual(await propose_on_page(page, 'bcnf'), decomposition.shown);
    assert.equal(decomposition.shown.checks, 'not-preserving lossless BCNF');
    assert.equal(decomposition.shown.lost_lines.length, 1);
    await screenshot(page, 'proposal-bcnf');

    await page.click('#apply-proposal');
    assert.equal(await verdict_of(page), 'not preserving');
    assert.equal(await page.$eval('#input', (node) => node.value), decomposition.text);
    assert.equal(await lossless_of(page), 'lossless');
    assert.equal(await lowest_form_of(page), 'BCNF');
    // The lost dependency is the one the proposal listed.
    assert.deepEqual(
      (await shown_dependencies(page)).filter((d) => d.status === 'lost').map((d) => d.text),
      decomposition.shown.lost_lines.map((line) => line.replace(/^line [0-9]+ /, '')),
    );
    // The proposal belonged to the text it replaced.
    assert.equal(await page.$eval('#proposal', (node) => node.hidden), true);
    assert.equal(await page.$eval('#proposal', (node) => node.dataset.proposal), undefined);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('examples/preserving.txt: the 3NF synthesis adds a key, in Hungarian too, and turns the design lossless', async () => {
    const page = await open_page(session, { viewport: { width: 1100, height: 1240 } });
    const file = path.join(root, 'examples/preserving.txt');
    await open_and_wait(page, file);
    assert.equal(await lossless_of(page), 'lossy');
    const synthesis = native_proposal(file, '3nf');
    assert.deepEqual(await propose_on_page(page, '3nf'), synthesis.shown);
    assert.match(synthesis.shown.schemas.at(-1), /a key of all the attributes, added$/);
    await page.$eval('#proposal-section', (node) => node.scrollIntoView());
    await page.evaluate(() => window.scrollBy(0, -12));
    // The picture for doc/page.md: the buttons and the proposal with its checks.
    await screenshot(page, 'web-page-propose', { full_page: false });

    await page.select('#language', 'hu');
    assert.equal(await text_of(page, '#propose-3nf'), '3NF javaslat');
    assert.equal(await text_of(page, '#propose-bcnf'), 'BCNF javaslat');
    assert.equal(await text_of(page, '#apply-proposal'), 'Beírás a szövegbe');
    assert.equal(await text_of(page, '#proposal h4'), `3NF szintézis: ${synthesis.shown.schemas.length} részséma`);
    assert.equal(await text_of(page, '#proposal .key-added'), 'az összes attribútum egy kulcsa, hozzáadva');
    await screenshot(page, 'proposal-hungarian');

    await page.click('#apply-proposal');
    assert.equal(await verdict_of(page), 'preserving');
    assert.equal(await lossless_of(page), 'lossless');
    assert.equal(await lowest_form_of(page), synthesis.design.lowest_form);
    assert.equal(await page.$eval('#input', (node) => node.value), synthesis.text);
    assert.equal(await text_of(page, '#file-note'), '');
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('with no name in any sub-schema there is nothing to propose', async () => {
    const page = await open_page(session);
    await type_text(page, '');
    assert.equal(await verdict_of(page), 'preserving');
    await page.click('#propose-bcnf');
    await page.waitForSelector('#proposal[data-proposal="BCNF"]');
    assert.equal(await page.$eval('#proposal', (node) => node.dataset.checks), 'nothing');
    assert.equal(await text_of(page, '#proposal-content'), 'The sub-schemas name no attribute: there is nothing to propose.');
    assert.equal(await page.$eval('#apply-proposal', (node) => node.hidden), true);
    await page.close();
  });
});

describe('large inputs', () => {
  test('above 20,000 dependencies the steps of derived ones come on request; the list comes a page at a time', async () => {
    const file = path.join(session.scratch, 'large.txt');
    const summary = spawnSync(native_gen, ['lossy', '30000', '1200', '5', file]).stderr.toString();
    const schema_count = Number(/subschemas=([0-9]+)/.exec(summary)[1]);
    assert.ok(schema_count > 50, summary);
    const page = await open_page(session);
    await open_and_wait(page, file);
    assert.equal(await verdict_of(page), 'not preserving');
    const counts = await text_of(page, '#counts');
    assert.match(counts, /^30,000 in all: .* [1-9][0-9,]* derived, [1-9][0-9,]* lost\.$/);
    assert.match(await text_of(page, '#explain'), /^Work out the steps of the [0-9,]+ derived dependencies too/);
    assert.match(await text_of(page, '#first-lost'), /^First lost dependency \(line [0-9]+\): /);
    // No tableau for this many sub-schemas: a line says why (too large, or
    // the quick tests decided the join and the chase never ran).
    assert.ok(['lossless', 'lossy'].includes(await lossless_of(page)));
    assert.equal(await page.$('#lossless-details table'), null);
    assert.match(
      await text_of(page, '#lossless-details'),
      /at most 16 sub-schemas and 16 attributes|too large to show|no tableau or steps to show/,
    );
    // The first 50 sub-schemas, each with its form, then how many more there
    // are, then those below BCNF among them.
    const items = await page.$$eval('#schemas > li', (nodes) =>
      nodes.map((node) => ({ text: node.textContent, number: node.value, form: node.dataset.form ?? null })),
    );
    assert.deepEqual(
      items.slice(0, 50).map((item) => item.number),
      Array.from({ length: 50 }, (_, i) => i + 1),
    );
    assert.ok(items.slice(0, 50).every((item) => forms.includes(item.form)), JSON.stringify(items.slice(0, 50)));
    assert.equal(items[50].text, `… and ${(schema_count - 50).toLocaleString('en')} more`);
    // More than 200 sub-schemas: the number in each form, and every one below BCNF listed.
    const form_counts = Object.fromEntries(
      (await text_of(page, '#keys-of-r .form-counts'))
        .split(', ')
        .map((part) => part.split(': '))
        .map(([form, n]) => [form, Number(n.replaceAll(',', ''))]),
    );
    assert.equal(
      Object.values(form_counts).reduce((a, b) => a + b, 0),
      schema_count,
      JSON.stringify(form_counts),
    );
    const below = items.filter((item) => item.form !== null && item.form !== 'BCNF');
    assert.equal(below.length, schema_count - form_counts.BCNF);
    assert.ok(below.length > 0);
    assert.equal(await page.$eval('#design', (node) => node.dataset.lowestForm), below.map((item) => item.form).sort().at(0));
    const keys = await texts_of(page, '#keys-of-r .keys-of-r .key');
    assert.ok(keys.length > 0 && keys.length <= 8, JSON.stringify(keys));
    const derived = 'li[data-status="derived"]';
    assert.match(await text_of(page, `#dependencies > ${derived} details > p`), /steps of derived dependencies are left out/);
    await screenshot(page, 'large-input', { full_page: false });

    await page.click('#explain');
    await page.waitForSelector('#verdict[data-explanation-ms]', { timeout: 120000 });
    assert.equal(await verdict_of(page), 'not preserving');
    assert.equal(await text_of(page, '#counts'), counts);
    assert.equal(await page.$eval('#explain', (node) => node.hidden), true);
    assert.ok((await page.$$(`#dependencies > ${derived} .steps li`)).length > 0);
    assert.equal((await shown_dependencies(page)).length, 100);
    await page.click('#more');
    await page.waitForFunction(() => document.querySelectorAll('#dependencies > li').length === 300);
    const lines = await page.$$eval('#dependencies .line-number', (nodes) => nodes.map((node) => node.textContent));
    assert.equal(new Set(lines).size, 300);
    assert.deepEqual(page.problems, []);
    await page.close();
  });
});

describe('files', () => {
  test('a code page 1250 file shows its names decoded; CR LF and 0x1A read as the tool reads them', async () => {
    const page = await open_page(session);
    const name = Buffer.from([0xe1, 0x72, 0x76, 0xed, 0x7a, 0x74, 0xfb, 0x72, 0xf5]); // árvíztűrő
    const bytes = Buffer.concat([
      Buffer.from('A,'),
      name,
      Buffer.from('\r\nA,B\r\n\r\n'),
      name,
      Buffer.from('->A\r\nA->B\r\n'),
      name,
      Buffer.from('->B\r\n\x1ajunk\r\n'),
    ]);
    await open_and_wait(page, write_scratch('cp1250.txt', bytes));
    assert.equal(
      await page.$eval('#input', (node) => node.value),
      'A,árvíztűrő\nA,B\n\nárvíztűrő->A\nA->B\nárvíztűrő->B\n',
    );
    assert.match(await text_of(page, '#file-note'), /cp1250\.txt \(CP1250\)/);
    assert.deepEqual(await texts_of(page, '#schemas li .schema-head'), ['R1 = {A, árvíztűrő}', 'R2 = {A, B}']);
    assert.deepEqual(await shown_dependencies(page), [
      { text: 'árvíztűrő → A', status: 'local' },
      { text: 'A → B', status: 'local' },
      { text: 'árvíztűrő → B', status: 'derived' },
    ]);
    await screenshot(page, 'cp1250-file');

    const utf8 = Buffer.from('Név,Kód\n\nNév->Kód\n', 'utf8');
    await open_and_wait(page, write_scratch('utf8.txt', utf8));
    assert.match(await text_of(page, '#file-note'), /utf8\.txt \(UTF-8\)/);
    assert.deepEqual(await shown_dependencies(page), [{ text: 'Név → Kód', status: 'local' }]);
    await page.close();
  });
});

describe('languages and layout', () => {
  test('a Hungarian browser gets Hungarian texts, and the switch changes them', async () => {
    const page = await open_page(session, { languages: ['hu-HU', 'hu', 'en'] });
    assert.equal(await page.$eval('html', (node) => node.lang), 'hu');
    assert.equal(await page.$eval('#language', (node) => node.value), 'hu');
    assert.equal(await text_of(page, '#verdict'), 'nem függőségőrző');
    assert.equal(await text_of(page, '#lossless'), 'nem veszteségmentes');
    assert.deepEqual((await tableau_of(page))[0], ['sor', 'Iranyitoszam', 'Utca', 'Varos']);
    assert.equal(await text_of(page, '#input-heading'), 'Bemenet');
    assert.equal(await text_of(page, '#download'), 'Eredmény letöltése');
    assert.equal(await text_of(page, '#dependencies .badge'), 'elveszett');
    assert.equal(await page.$eval('label[for="input"]', (node) => node.textContent), 'Felbontás és függőségek');
    await screenshot(page, 'hungarian');

    await page.select('#language', 'en');
    assert.equal(await text_of(page, '#verdict'), 'Not dependency-preserving');
    assert.equal(await text_of(page, '#input-heading'), 'Input');
    assert.equal(await page.$eval('html', (node) => node.lang), 'en');
    await page.close();
  });

  test('on a phone-wide screen nothing runs off to the side', async () => {
    const page = await open_page(session, { viewport: { width: 360, height: 740, isMobile: true, hasTouch: true } });
    const widths = await page.evaluate(() => ({
      page: document.documentElement.scrollWidth,
      screen: window.innerWidth,
      input: document.getElementById('input').getBoundingClientRect().right,
      verdict: document.getElementById('verdict').getBoundingClientRect().right,
    }));
    assert.ok(widths.page <= widths.screen, JSON.stringify(widths));
    assert.ok(widths.input <= widths.screen && widths.verdict <= widths.screen, JSON.stringify(widths));
    // One column: the result comes below the editor.
    const editor = await page.$eval('.editor', (node) => node.getBoundingClientRect().bottom);
    const result = await page.$eval('.result', (node) => node.getBoundingClientRect().top);
    assert.ok(result >= editor);
    await screenshot(page, 'phone');
    // The proposal's panel fits too.
    await page.click('#propose-bcnf');
    await page.waitForSelector('#proposal[data-proposal="BCNF"]');
    const proposal_widths = await page.evaluate(() => ({
      page: document.documentElement.scrollWidth,
      screen: window.innerWidth,
      proposal: document.getElementById('proposal').getBoundingClientRect().right,
    }));
    assert.ok(
      proposal_widths.page <= proposal_widths.screen && proposal_widths.proposal <= proposal_widths.screen,
      JSON.stringify(proposal_widths),
    );
    await page.$eval('#proposal', (node) => node.scrollIntoView());
    await screenshot(page, 'phone-proposal', { full_page: false });
    await page.close();
  });

  test('opened as a file, where browsers run no module worker, the page says to serve it', async () => {
    const page = await session.browser.newPage();
    await page.goto(`file://${path.join(web_dir, 'index.html')}`, { waitUntil: 'load' });
    // app.js never runs here, so the notice that it would remove stays.
    const notice = await page.$eval('#startup-notice', (node) => node.textContent.replace(/\s+/g, ' '));
    assert.match(notice, /serve this folder from a web server \(for example python3 -m http\.server\)/);
    assert.match(notice, /webszerverről nyissa meg/);
    await page.close();
  });

  test('every control has a name, and the keyboard reaches and works them', async () => {
    const page = await open_page(session);
    const snapshot = await page.accessibility.snapshot();
    const controls = [];
    const walk = (node) => {
      if (['textbox', 'button', 'combobox', 'radio'].includes(node.role)) controls.push(node);
      for (const child of node.children ?? []) walk(child);
    };
    walk(snapshot);
    assert.ok(controls.length >= 8, JSON.stringify(controls));
    for (const control of controls) assert.ok(control.name?.trim(), JSON.stringify(control));

    // From the text area, Tab reaches "Open file" and then "Load the example".
    await type_text(page, 'A\n\nA->A\n');
    assert.equal(await verdict_of(page), 'preserving');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'open-file');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'load-example');
    await page.keyboard.press('Enter');
    assert.equal(await verdict_of(page), 'not preserving');
    await page.close();
  });
});

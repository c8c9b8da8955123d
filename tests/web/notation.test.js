// The page reading exercise sheets' notation: the choice, the hint that
// offers it, the answers against the native fdpreserve-explain --notation
// letters, errors with their line and column in both languages, and the
// repair taking a sheet over to the standard text.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { native_explain, open_page, screenshot, start_session, type_text, verdict_of } from './harness.js';

let session;
before(async () => {
  session = await start_session();
});
after(async () => {
  await session?.close();
});

// fdpreserve-explain --json on `sheet`, read in `notation`.
function native_document(sheet, notation) {
  const file = path.join(session.scratch, 'sheet.txt');
  fs.writeFileSync(file, sheet);
  try {
    return JSON.parse(execFileSync(native_explain, ['--notation', notation, '--json', file]).toString());
  } catch (error) {
    // Exit status 1: not preserving, the document is on standard output all the same.
    return JSON.parse(error.stdout.toString());
  }
}

async function choose_notation(page, value) {
  await page.select('#notation', value);
}

// Waits for the finished analysis or the notation error of the current text.
async function settled(page) {
  await page.waitForSelector('#verdict[data-verdict], #verdict[data-notation-error]', { timeout: 30000 });
  return page.$eval('#verdict', (node) => ({
    verdict: node.dataset.verdict,
    error: node.dataset.notationError,
    text: node.textContent,
  }));
}

const sheets = [
  'R(ABCDE)\nF = {A -> C, B -> C, C -> D, DE -> C, CE -> A}\nρ = {AD, AB, BE, CDE, AE}\n',
  'R1(AB)\nR2(BC)\nR3(CDE)\n\nA → B\nB → C\nC → A\nC -> D E\n',
  'ABC, CD\nAB -> D; D -> A\n',
];

describe('exercise sheets', () => {
  test('a sheet read as letters gives the answers of fdpreserve-explain --notation letters', async () => {
    const page = await open_page(session);
    await choose_notation(page, 'letters');
    for (const sheet of sheets) {
      await type_text(page, sheet);
      const shown = await settled(page);
      const expected = native_document(sheet, 'letters');
      assert.equal(shown.verdict, expected.verdict, sheet);
      assert.equal(await page.$eval('#lossless', (node) => node.dataset.lossless), expected.lossless.holds ? 'lossless' : 'lossy');
      assert.equal(await page.$eval('#design', (node) => node.dataset.lowestForm), expected.design.lowest_form);
      const shown_lines = await page.$$eval('#dependencies > li', (items) =>
        items.map((item) => item.textContent.match(/line (\d+)/)?.[1]),
      );
      assert.deepEqual(shown_lines.map(Number), expected.dependencies.map((dependency) => dependency.line), sheet);
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('standard notation: a text that looks like a sheet gets the hint, and its button switches', async () => {
    const page = await open_page(session);
    assert.equal(await page.$eval('#notation', (node) => node.value), 'standard');
    assert.equal(await page.$eval('#notation-hint', (node) => node.hidden), true, 'not for the shipped example');
    await type_text(page, 'ABC\nCDE\n\nAB -> C\nC -> DE\n');
    await verdict_of(page);
    assert.equal(await page.$eval('#notation-hint', (node) => node.hidden), false);
    // Read as standard, AB is one attribute outside every sub-schema: lost.
    assert.equal(await verdict_of(page), 'not preserving');
    await page.click('#notation-switch');
    assert.equal(await page.$eval('#notation', (node) => node.value), 'letters');
    assert.equal(await page.$eval('#notation-hint', (node) => node.hidden), true);
    assert.equal(await verdict_of(page), 'preserving');
    assert.match(await page.$eval('#input-hint', (node) => node.textContent), /Every letter is an attribute/);
    // Commas inside sides, or words, are the standard notation's: no hint.
    await choose_notation(page, 'standard');
    for (const plain of ['A,B\nB,C\n\nA, B -> C\n', 'Kurzus, Terem\n\nKurzus -> Terem\n', 'A,B\n\nA -> B\n']) {
      await type_text(page, plain);
      await verdict_of(page);
      assert.equal(await page.$eval('#notation-hint', (node) => node.hidden), true, plain);
    }
    await page.close();
  });

  test('a sheet that cannot be read names the line and column, in English and in Hungarian', async () => {
    const page = await open_page(session);
    await choose_notation(page, 'letters');
    await type_text(page, 'ρ = {AB, BC}\nA -> B, C, D -> E\n');
    const shown = await settled(page);
    assert.equal(shown.error, '2:10');
    assert.equal(shown.verdict, undefined);
    assert.match(shown.text, /line 2, column 10: several commas stand between two dependencies/);
    assert.equal(await page.$eval('#download', (node) => node.disabled), true);
    await page.select('#language', 'hu');
    assert.match(await page.$eval('#verdict', (node) => node.textContent), /2\. sor, 10\. oszlop: több vessző/);
    assert.equal(await page.$eval('#verdict', (node) => node.dataset.notationError), '2:10');
    await screenshot(page, 'notation-error-hu');
    // Mended, it is analysed.
    await type_text(page, 'ρ = {AB, BC}\nA -> B; C, D -> E\n');
    assert.equal(await verdict_of(page), 'not preserving');
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('the repair takes a sheet over to its standard text; "Load the example" loads a sheet', async () => {
    const page = await open_page(session);
    await choose_notation(page, 'letters');
    await type_text(page, 'R(ABC)\nF = {A -> B; B -> C}\nρ = {AB, AC}\n');
    assert.equal(await verdict_of(page), 'not preserving');
    await page.click('#apply-repair');
    assert.equal(await verdict_of(page), 'preserving');
    assert.equal(await page.$eval('#notation', (node) => node.value), 'standard');
    assert.equal(await page.$eval('#input', (node) => node.value), 'A,B\nA,C\nB, C\n\nA->B\nB->C\n');
    await choose_notation(page, 'letters');
    await page.click('#load-example');
    assert.equal(await verdict_of(page), 'not preserving');
    assert.match(await page.$eval('#input', (node) => node.value), /^R\(ABCDE\)\n/);
    assert.equal(await page.$eval('#lossless', (node) => node.dataset.lossless), 'lossless');
    await page.close();
  });
});

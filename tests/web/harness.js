// What the page's tests share: where the built page and the native tool are,
// a static server and headless Chromium driven by puppeteer-core, and the
// steps a user takes on the page.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

import { start_server } from './static_server.js';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const web_dir = process.env.FDPRESERVE_WEB_DIR ?? path.join(root, 'build/wasm/web');
export const native_tool = process.env.FDPRESERVE_EXE ?? path.join(root, 'build/release/fdpreserve');
export const native_explain =
  process.env.FDPRESERVE_EXPLAIN_EXE ?? path.join(path.dirname(native_tool), 'fdpreserve-explain');
export const native_exercise =
  process.env.FDPRESERVE_EXERCISE_EXE ?? path.join(path.dirname(native_tool), 'fdpreserve-exercise');
export const native_gen =
  process.env.FDPRESERVE_GEN ?? path.join(root, 'build/release/bench/fdpreserve_gen');
export const screenshot_dir =
  process.env.FDPRESERVE_SCREENSHOTS ?? path.join(path.dirname(web_dir), 'screenshots');
export const chromium = process.env.CHROMIUM ?? '/usr/bin/chromium';

// Flags that keep Chromium off the network: it is closed here, and
// Chromium otherwise keeps trying its own services.
const chromium_flags = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-default-apps',
  '--disable-extensions',
];

// Starts the server and the browser; close() stops both and removes the
// browser's profile and the download folder.
export async function start_session() {
  for (const needed of [path.join(web_dir, 'index.html'), path.join(web_dir, 'fdpreserve.wasm')]) {
    if (!fs.existsSync(needed)) throw new Error(`${needed} is missing: cmake --preset wasm && cmake --build --preset wasm`);
  }
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'fdpreserve-web-'));
  const server = await start_server(web_dir);
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: path.join(scratch, 'profile'),
    args: chromium_flags,
  });
  const downloads = path.join(scratch, 'downloads');
  fs.mkdirSync(downloads);
  return {
    url: server.url,
    browser,
    downloads,
    scratch,
    async close() {
      await browser.close();
      await server.close();
      fs.rmSync(scratch, { recursive: true, force: true });
    },
  };
}

// A new page of the session, loaded, with the first analysis done.
// `languages` stands in for the browser's language list.
export async function open_page(session, { languages = ['en-US', 'en'], viewport = { width: 1280, height: 900 } } = {}) {
  const page = await session.browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
  page.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith(session.url) && !url.startsWith('blob:') && !url.startsWith('data:')) {
      problems.push(`request outside the page's folder: ${url}`);
    }
  });
  page.problems = problems;
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument((list) => {
    Object.defineProperty(navigator, 'languages', { get: () => list });
    Object.defineProperty(navigator, 'language', { get: () => list[0] });
  }, languages);
  // Keeps what each click on a download link offers, read from its blob
  // as the click happens: the bytes and the file name the page gives.
  await page.evaluateOnNewDocument(() => {
    const offered = [];
    const blobs = new Map();
    window.offered_downloads = offered;
    const create = URL.createObjectURL;
    URL.createObjectURL = function (object) {
      const url = create.call(URL, object);
      if (object instanceof Blob) blobs.set(url, object);
      return url;
    };
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      const blob = this.hasAttribute('download') ? blobs.get(this.href) : undefined;
      if (blob !== undefined) {
        const name = this.download;
        offered.push(blob.arrayBuffer().then((buffer) => ({ name, bytes: Array.from(new Uint8Array(buffer)) })));
      }
      return click.call(this);
    };
  });
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', {
    behavior: 'allowAndName',
    downloadPath: session.downloads,
    eventsEnabled: true,
  });
  page.downloads = { cdp, folder: session.downloads };
  await page.goto(session.url, { waitUntil: 'load' });
  await verdict_of(page);
  return page;
}

// Waits until the page shows the analysis of its current text; returns the
// verdict.
export async function verdict_of(page, timeout = 30000) {
  const element = await page.waitForSelector('#verdict[data-verdict]', { timeout });
  return element.evaluate((node) => node.dataset.verdict);
}

// Replaces the text area's text by typing: select all, then type.
export async function type_text(page, text) {
  await page.focus('#input');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  await page.keyboard.type(text);
}

// Opens the file at `file` through the page's "Open file" control.
export async function open_file(page, file) {
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open-file')]);
  await chooser.accept([file]);
}

// Clicks "Download result" with the chosen line ends; resolves to the bytes
// the page offers for download. They are read from the blob that the page
// hands to its download link, as the link is clicked: what happens to them
// after that is the browser's download manager, which under a heavily loaded
// machine now and then lets a download of a headless browser never start.
export async function download_result(page, crlf = false) {
  await page.click(crlf ? 'input[name="line-end"][value="crlf"]' : 'input[name="line-end"][value="lf"]');
  const before = await page.evaluate(() => window.offered_downloads.length);
  await page.click('#download');
  await page.waitForFunction((count) => window.offered_downloads.length > count, { timeout: 30000 }, before);
  const offered = await page.evaluate((index) => window.offered_downloads[index], before);
  assert.ok(offered.name.length > 0, 'the download has a file name');
  return Buffer.from(offered.bytes);
}

// Saves a picture of the page as screenshot_dir/NAME.png: the whole page,
// or only the viewport.
export async function screenshot(page, name, { full_page = true } = {}) {
  fs.mkdirSync(screenshot_dir, { recursive: true });
  const file = path.join(screenshot_dir, `${name}.png`);
  await page.screenshot({ path: file, fullPage: full_page });
  return file;
}

// The texts shown for each dependency: [{line, text, status}].
export function shown_dependencies(page) {
  return page.$$eval('#dependencies > li', (items) =>
    items.map((item) => ({
      text: item.querySelector('.dependency-text').textContent,
      status: item.dataset.status,
    })),
  );
}

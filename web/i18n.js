// The page's texts in Hungarian and English. Elements carry
// data-i18n="key" for their text and data-i18n-label="key" for their
// aria-label; the rest is written by render.js through text().

// A number with one decimal, in the language's own way.
function tenths(language, number) {
  return number.toLocaleString(language, { minimumFractionDigits: 1, maximumFractionDigits: 1 });
}

// A whole number with the language's digit grouping.
function whole(language, number) {
  return number.toLocaleString(language);
}

const texts = {
  en: {
    title: 'Dependency preservation',
    tagline: 'Does the decomposition preserve the functional dependencies?',
    language: 'Language',
    input_heading: 'Input',
    input_hint:
      'One sub-schema per line (names separated by commas), an empty line, then one dependency per line: A, B -> C.',
    input_label: 'Decomposition and dependencies',
    open_file: 'Open file…',
    load_example: 'Load the example',
    opened_file: (name, encoding) =>
      `Opened ${name} (${encoding}); analysed as its bytes until you edit the text, then as UTF-8.`,
    opened_large_file: (name, encoding) =>
      `Opened ${name} (${encoding}), analysed whole; too large to edit here, so only its beginning is shown.`,
    result_heading: 'Result',
    verdict_preserving: 'Dependency-preserving',
    verdict_not_preserving: 'Not dependency-preserving',
    verdict_waiting: 'Analysing…',
    busy: (seconds) => `Analysing… ${tenths('en', seconds)} s (editing the text starts over)`,
    analysed_in: (verdict_ms, explanation_ms) =>
      explanation_ms === null
        ? `Verdict in ${verdict_ms} ms.`
        : `Verdict in ${verdict_ms} ms, explanation in ${explanation_ms} ms.`,
    out_of_memory: 'The input is too large: the browser ran out of memory.',
    failed: (message) => `The analysis failed: ${message}`,
    start_failed:
      'The analysis could not start. Serve this folder from a web server (for example python3 -m http.server) instead of opening it as a file.',
    download_heading: 'Result file',
    download: 'Download result',
    line_ends: 'Line ends',
    line_end_lf: 'LF (Linux, macOS)',
    line_end_crlf: 'CR LF (Windows)',
    download_note: 'The file fdpreserve writes: the verdict in code page 1250.',
    result_file_name: 'result.txt',
    schemas_heading: 'Sub-schemas',
    no_schemas: 'No sub-schemas.',
    more_schemas: (n) => `… and ${whole('en', n)} more`,
    dependencies_heading: 'Dependencies',
    no_dependencies: 'No dependencies.',
    explaining: (n) => `Explaining the ${whole('en', n)} dependencies…`,
    explain_steps: (n) => `Work out the steps of the ${whole('en', n)} derived dependencies too (slow)`,
    steps_left_out: 'For a file this large the steps of derived dependencies are left out; the button above works them out.',
    explain_out_of_memory: 'The explanation does not fit in the browser’s memory; the verdict and the result file do.',
    counts: (c) =>
      `${whole('en', c.total)} in all: ${whole('en', c.trivial)} trivial, ${whole('en', c.local)} within one sub-schema, ${whole('en', c.derived)} derived, ${whole('en', c.lost)} lost.`,
    show_more: (n) => `Show ${whole('en', n)} more`,
    line: (n) => `line ${n}`,
    status_trivial: 'trivial',
    status_local: (schema) => `holds in ${schema}`,
    status_derived: 'derived',
    status_lost: 'lost',
    explain_trivial: 'The right side lies within the left side.',
    explain_local: (schema) => `Every attribute of both sides lies in ${schema}.`,
    explain_derived: 'Follows from the dependencies of several sub-schemas:',
    explain_lost: 'Does not follow from the dependencies that hold within the sub-schemas.',
    missing: 'Missing',
    reached: 'Reached from the left side',
    steps: 'Steps',
    step: (schema, from, gained) => `${schema}: from {${from}} gains {${gained}}`,
    no_steps: 'No sub-schema adds anything to the left side.',
    counterexample: 'Counterexample',
    counterexample_note:
      'The two rows agree exactly on the reached attributes: they satisfy every dependency that holds within the sub-schemas, and break this one.',
    row: (n) => `row ${n}`,
    all_reached: (n) => `the ${n} reached attributes`,
    all_others: (n) => `the ${n} other attributes`,
    repair_heading: 'Repair',
    repair_intro: 'Adding these sub-schemas preserves every dependency:',
    repair_apply: 'Add them to the text',
    first_lost: 'First lost dependency',
    footer: 'Everything runs in this browser: nothing is sent anywhere.',
    empty_name: '(empty name)',
  },
  hu: {
    title: 'Függőségőrzés',
    tagline: 'Megőrzi-e a felbontás a funkcionális függőségeket?',
    language: 'Nyelv',
    input_heading: 'Bemenet',
    input_hint:
      'Soronként egy részséma (a neveket vessző választja el), egy üres sor, majd soronként egy függőség: A, B -> C.',
    input_label: 'Felbontás és függőségek',
    open_file: 'Fájl megnyitása…',
    load_example: 'A példa betöltése',
    opened_file: (name, encoding) =>
      `Megnyitva: ${name} (${encoding}); a bájtjait elemzi, amíg át nem írja a szöveget, utána UTF-8-ként.`,
    opened_large_file: (name, encoding) =>
      `Megnyitva: ${name} (${encoding}), egészében elemezve; itt szerkeszteni túl nagy, csak az eleje látszik.`,
    result_heading: 'Eredmény',
    verdict_preserving: 'függőségőrző',
    verdict_not_preserving: 'nem függőségőrző',
    verdict_waiting: 'Elemzés…',
    busy: (seconds) => `Elemzés… ${tenths('hu', seconds)} mp (a szöveg átírása újrakezdi)`,
    analysed_in: (verdict_ms, explanation_ms) =>
      explanation_ms === null
        ? `Döntés: ${verdict_ms} ms.`
        : `Döntés: ${verdict_ms} ms, magyarázat: ${explanation_ms} ms.`,
    out_of_memory: 'Túl nagy a bemenet: elfogyott a böngésző memóriája.',
    failed: (message) => `Az elemzés nem sikerült: ${message}`,
    start_failed:
      'Az elemzés nem indult el. Ezt a mappát webszerverről nyissa meg (például python3 -m http.server), ne fájlként.',
    download_heading: 'Eredményfájl',
    download: 'Eredmény letöltése',
    line_ends: 'Sorvégek',
    line_end_lf: 'LF (Linux, macOS)',
    line_end_crlf: 'CR LF (Windows)',
    download_note: 'Az fdpreserve által írt fájl: a döntés 1250-es kódlapon.',
    result_file_name: 'eredmeny.txt',
    schemas_heading: 'Részsémák',
    no_schemas: 'Nincs részséma.',
    more_schemas: (n) => `… és még ${whole('hu', n)}`,
    dependencies_heading: 'Függőségek',
    no_dependencies: 'Nincs függőség.',
    explaining: (n) => `A(z) ${whole('hu', n)} függőség magyarázata készül…`,
    explain_steps: (n) => `A(z) ${whole('hu', n)} származtatott függőség lépései is (lassú)`,
    steps_left_out: 'Ekkora fájlnál a származtatott függőségek lépései kimaradnak; a fenti gomb kiszámolja őket.',
    explain_out_of_memory: 'A magyarázat nem fér el a böngésző memóriájában; a döntés és az eredményfájl igen.',
    counts: (c) =>
      `Összesen ${whole('hu', c.total)}: ${whole('hu', c.trivial)} triviális, ${whole('hu', c.local)} egy részsémán belüli, ${whole('hu', c.derived)} származtatott, ${whole('hu', c.lost)} elveszett.`,
    show_more: (n) => `Még ${whole('hu', n)} megjelenítése`,
    line: (n) => `${n}. sor`,
    status_trivial: 'triviális',
    status_local: (schema) => `${schema}-ben teljesül`,
    status_derived: 'származtatott',
    status_lost: 'elveszett',
    explain_trivial: 'A jobb oldal a bal oldal része.',
    explain_local: (schema) => `Mindkét oldal minden attribútuma ${schema}-ben van.`,
    explain_derived: 'Több részséma függőségeiből következik:',
    explain_lost: 'Nem következik a részsémákon belül teljesülő függőségekből.',
    missing: 'Hiányzik',
    reached: 'A bal oldalból elérhető',
    steps: 'Lépések',
    step: (schema, from, gained) => `${schema}: {${from}} felől {${gained}} adódik`,
    no_steps: 'Egyik részséma sem ad semmit a bal oldalhoz.',
    counterexample: 'Ellenpélda',
    counterexample_note:
      'A két sor pontosan az elérhető attribútumokon egyezik: teljesül rájuk minden részsémán belüli függőség, ez az egy viszont nem.',
    row: (n) => `${n}. sor`,
    all_reached: (n) => `a ${n} elérhető attribútum`,
    all_others: (n) => `a többi ${n} attribútum`,
    repair_heading: 'Javítás',
    repair_intro: 'Ezekkel a részsémákkal minden függőség megmarad:',
    repair_apply: 'Hozzáadás a szöveghez',
    first_lost: 'Az első elveszett függőség',
    footer: 'Minden ebben a böngészőben fut: semmi nem megy el innen.',
    empty_name: '(üres név)',
  },
};

export const languages = Object.keys(texts);

let current = 'en';

// The language the browser prefers, if the page has it; English otherwise.
export function preferred_language(browser_languages) {
  for (const tag of browser_languages) {
    const base = String(tag).toLowerCase().split('-')[0];
    if (languages.includes(base)) return base;
  }
  return 'en';
}

export function set_language(language) {
  current = languages.includes(language) ? language : 'en';
  document.documentElement.lang = current;
  document.title = `fdpreserve: ${texts[current].title}`;
  for (const element of document.querySelectorAll('[data-i18n]')) {
    element.textContent = text(element.dataset.i18n);
  }
  for (const element of document.querySelectorAll('[data-i18n-label]')) {
    element.setAttribute('aria-label', text(element.dataset.i18nLabel));
  }
}

export function language() {
  return current;
}

// The text `key` in the current language; a function's result when the
// text takes arguments.
export function text(key, ...args) {
  const entry = texts[current][key];
  return typeof entry === 'function' ? entry(...args) : entry;
}

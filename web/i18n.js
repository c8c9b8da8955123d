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
    title: 'Decompositions of relation schemas',
    tagline:
      'Dependency preservation, the lossless join, keys and normal forms, worked out and explained; designs proposed; exercises to practise on.',
    language: 'Language',
    practice_jump: 'Practise on an exercise ↓',
    practice_heading: 'Practice',
    practice_intro:
      'A new exercise from the generator of fdpreserve-exercise. Answer the questions, then Check: each answer is marked, and a wrong one tells why on request. The same seed and level give every student the same exercise.',
    practice_level: 'Level',
    practice_easy: 'Easy',
    practice_medium: 'Medium',
    practice_hard: 'Hard',
    practice_seed: 'Seed',
    practice_new: 'New exercise',
    practice_check: 'Check',
    practice_show_solution: 'Show the solution',
    practice_solution_heading: 'Solution',
    practice_drawing: 'Drawing the exercise…',
    practice_checking: 'Checking…',
    practice_bad_seed: 'The seed is a whole number, such as 1234.',
    practice_unmet: (line) => `No exercise for this seed and level: ${line}`,
    practice_failed: (message) => `Practice failed: ${message}`,
    practice_same: 'The same exercise, as exercise-01.txt:',
    practice_text_label: 'The exercise',
    q_preserving: 'Is the decomposition dependency-preserving?',
    q_lost: 'Which dependencies are lost? (Tick none if none is.)',
    q_lossless: 'Is the join lossless?',
    q_keys: 'The keys of R (all of them)',
    q_keys_hint: 'Such as AB, CD or {A,B}, {C,D}.',
    q_form: (schema) => `The highest normal form of ${schema}`,
    q_choose: 'choose…',
    yes: 'Yes',
    no: 'No',
    mark_right: 'right',
    mark_wrong: 'wrong',
    why: 'Why?',
    score: (right, total) => `${right} of ${total} right.`,
    unanswered: 'No answer.',
    reason_not_preserving: (dependency) => `Not dependency-preserving: ${dependency} is lost.`,
    reason_preserving: 'Dependency-preserving: every dependency holds within a sub-schema or follows from them.',
    reason_lost: (dependency) => `${dependency} is lost:`,
    reason_not_lost: (dependency) => `${dependency} is not lost:`,
    reason_lossless: 'The join is lossless:',
    reason_lossy: 'The join is lossy:',
    reason_keys: (keys) => `The keys of R: ${keys}.`,
    reason_key_missing: (key) => `${key} is a key, and it is missing.`,
    reason_key_not_minimal: (given, key) => `${given} is a superkey but not a key: it holds the key ${key}.`,
    reason_key_not_superkey: (given, closure) => `${given} is not a key: its closure is ${closure}, not all of R.`,
    reason_key_unknown: (names) => `Not attributes of R: ${names}.`,
    reason_key_unreadable: (message) => `The answer cannot be read: ${message}.`,
    reason_form: (schema, form) => `${schema} is in ${form}.`,
    reason_form_bcnf: 'Every dependency that follows on it has a superkey on its left side.',
    reason_form_keys: (keys) => `Its keys: ${keys}.`,
    solution_answers: 'Answers',
    solution_lost_none: 'none',
    input_heading: 'Input',
    input_hint:
      'One sub-schema per line (names separated by commas), an empty line, then one dependency per line: A, B -> C.',
    input_label: 'Decomposition and dependencies',
    input_hint_letters:
      'Every letter is an attribute (A1 too): R(ABCDE), then ρ = {ABC, CDE} or one sub-schema per line, and F = {AB -> C, C -> DE} or one dependency per line.',
    notation: 'Notation',
    notation_standard: 'Standard (A, B -> C)',
    notation_letters: 'Exercise sheet (AB -> C)',
    notation_hint:
      'This looks like an exercise sheet, where AB -> C means A, B -> C; read as it is now, AB is one attribute.',
    notation_switch: 'Read it as a sheet',
    notation_error: (message) => `The text cannot be read as an exercise sheet: ${message}.`,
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
    schemas_heading: 'Sub-schemas, keys and normal forms',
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
    lossless_yes: 'Lossless join (veszteségmentes)',
    lossless_no: 'Lossy join (nem veszteségmentes)',
    lossless_none: 'No sub-schema: no join to test',
    lossless_undecided: 'Lossless join not decided within the work budget',
    lossless_waiting: 'Testing the lossless join…',
    lossless_heading: 'Lossless join',
    chase_whole: (row) =>
      `The chase makes row ${row} a on every attribute: the join of the projections gives back the relation.`,
    chase_none_whole: 'No row of the chase becomes a on every attribute.',
    quick_whole: (row) =>
      `Decided by the quick tests, not the chase: followed alone, row ${row} becomes a on every attribute, so the join of the projections gives back the relation.`,
    quick_none_whole:
      'Decided by the quick tests, not the chase: the closure of no sub-schema holds every attribute, so no row can become a on every attribute.',
    chase_no_schema: 'No sub-schema, so there is no join to test.',
    chase_undecided:
      'The quick tests and the chase did not decide within the work budget whether some row becomes a on every attribute.',
    chase_steps: 'Steps of the chase',
    chase_no_steps: 'The chase takes no step: no two rows agree on attributes that determine one on which they differ.',
    chase_no_steps_whole: 'The chase takes no step: the row is a everywhere from the start.',
    chase_step: (first, second, agree, equated) =>
      `rows ${first} and ${second} agree on {${agree}}, which determines {${equated}}`,
    chase_more_steps: '(the first steps only)',
    tableau: 'The tableau where the chase stopped',
    tableau_counterexample: 'Counterexample: the tableau where the chase stopped',
    tableau_legend: 'a: the distinguished value; bi: a value of row i. Row i belongs to sub-schema Ri.',
    tableau_row: 'row',
    lossless_counterexample_note:
      'Read as a relation, this tableau satisfies every dependency on the attributes of the sub-schemas, yet the join of its projections holds the row that is a everywhere, which it lacks.',
    tableau_quick: () => 'The chase did not run to its end, so there is no tableau or steps to show.',
    tableau_not_shown: (rows, columns) =>
      `The tableau and the steps are shown for at most 16 sub-schemas and 16 attributes; here there are ${whole('en', rows)} and ${whole('en', columns)}.`,
    counterexample_not_shown: (rows, columns) =>
      `The counterexample, the tableau where the chase stopped, is shown for at most 16 sub-schemas and 16 attributes; here there are ${whole('en', rows)} and ${whole('en', columns)}. fdpreserve-explain --json gives it.`,
    counterexample_too_large: (rows, columns) =>
      `The counterexample, the tableau where the chase stopped, is too large to show (${whole('en', rows)} rows, ${whole('en', columns)} columns).`,
    counterexample_cut: () =>
      'The join is lossy as no row can become a on every attribute; the chase that gives the counterexample did not finish within the work budget.',
    key: 'Key of all the attributes',
    repair_heading: 'Repair',
    repair_intro: 'Adding these sub-schemas preserves every dependency:',
    lossless_repair_also: 'And this one, a key of all the attributes, so that the join is lossless too:',
    lossless_repair_alone: 'Adding this sub-schema, a key of all the attributes, makes the join lossless too:',
    repair_both_hold: 'With them the decomposition is dependency-preserving with a lossless join (checked).',
    repair_both_hold_theorem:
      'With them the decomposition is dependency-preserving (checked) with a lossless join: the chase of it was not decided within the work budget, but a dependency-preserving decomposition with a sub-schema that holds a key of all the attributes has a lossless join.',
    repair_lossless_too: 'With them the join is lossless too (checked).',
    repair_fails: 'Even with them the decomposition is not both dependency-preserving and lossless.',
    repair_apply: 'Add them to the text',
    proposal_heading: 'Propose a design',
    proposal_hint:
      'A design of all the attributes from a minimal cover of the dependencies: a 3NF synthesis keeps every dependency among them, a BCNF decomposition may have to give some up. Both join losslessly. Each is checked as the text is: preservation, the lossless join, the normal forms.',
    propose_3nf: 'Propose 3NF',
    propose_bcnf: 'Propose BCNF',
    proposing: 'Working out the proposal…',
    proposal_3nf_title: (n) => `3NF synthesis: ${whole('en', n)} ${n === 1 ? 'sub-schema' : 'sub-schemas'}`,
    proposal_bcnf_title: (n) => `BCNF decomposition: ${whole('en', n)} ${n === 1 ? 'sub-schema' : 'sub-schemas'}`,
    proposal_schemas: 'Sub-schemas',
    proposal_key_added: 'a key of all the attributes, added',
    proposal_cover: (n) => `Minimal cover (${whole('en', n)})`,
    proposal_cover_cut:
      'The dependencies through attributes outside the sub-schemas were too many to follow within the work budget: the cover may miss some.',
    proposal_lost: (n, total) => `Lost dependencies (${whole('en', n)} of ${whole('en', total)})`,
    proposal_none: 'none',
    proposal_nothing: 'The sub-schemas name no attribute: there is nothing to propose.',
    propose_out_of_memory: 'The proposal does not fit in the browser’s memory.',
    proposal_apply: 'Put it into the text',
    proposal_apply_note:
      'The proposal replaces the text: its sub-schemas, an empty line, then the dependency lines as they are.',
    design: (d) =>
      [
        d.lossless === null
          ? d.lossless_decided
            ? 'No join to test'
            : 'Lossless join not decided'
          : d.lossless
            ? 'Lossless'
            : 'Lossy',
        d.preserving ? 'dependency-preserving' : 'not dependency-preserving',
        `lowest normal form ${d.lowest_form}${d.lowest_form_decided ? '' : ' or higher (not decided)'}`,
      ].join(', '),
    design_waiting: 'Finding the keys and normal forms…',
    keys_of_r: 'Keys of all the attributes',
    more_keys: (n) => `and ${whole('en', n)} more`,
    names_in_all: (n) => `(${whole('en', n)} in all)`,
    keys_cut: '(the search for more was cut by the work budget)',
    keys_none_found: 'none found (the search was cut by the work budget)',
    prime: 'Prime attributes',
    prime_none: 'none',
    prime_none_found: 'none found',
    prime_cut: '(others not decided within the work budget)',
    form_counts: 'Sub-schemas in each form',
    form_count: (form, n) => `${form}: ${whole('en', n)}`,
    schema_keys: (n) => (n === 1 ? 'key' : 'keys'),
    form_open: (form, next) => `${form} proven; whether it is in ${next} was not decided within the work budget.`,
    why_not: (form) => `why not ${form}`,
    why_intro: (form) => `This dependency follows on the sub-schema and breaks ${form}:`,
    why_bcnf: 'not a superkey',
    why_3nf: (rhs) => `not a superkey, and ${rhs} is not prime`,
    why_2nf: (key, rhs) => `a proper part of the key {${key}}, and ${rhs} is not prime`,
    below_bcnf_beyond: 'Below BCNF among them:',
    more_below_bcnf: (n) => `… and ${whole('en', n)} more below BCNF`,
    first_lost: 'First lost dependency',
    footer: 'Everything runs in this browser: nothing is sent anywhere.',
    empty_name: '(empty name)',
  },
  hu: {
    title: 'Relációs sémák felbontása',
    tagline:
      'Függőségőrzés, veszteségmentesség, kulcsok és normálformák kiszámolva és megmagyarázva; felbontási javaslatok; gyakorló feladatok.',
    language: 'Nyelv',
    practice_jump: 'Gyakorlás egy feladaton ↓',
    practice_heading: 'Gyakorlás',
    practice_intro:
      'Új feladat az fdpreserve-exercise generátorából. Válaszoljon a kérdésekre, aztán Ellenőrzés: minden válasz jelölést kap, a rosszaknál kérésre az indoklás is megjelenik. Ugyanaz a kezdőérték és szint minden hallgatónak ugyanazt a feladatot adja.',
    practice_level: 'Szint',
    practice_easy: 'Könnyű',
    practice_medium: 'Közepes',
    practice_hard: 'Nehéz',
    practice_seed: 'Kezdőérték',
    practice_new: 'Új feladat',
    practice_check: 'Ellenőrzés',
    practice_show_solution: 'A megoldás megmutatása',
    practice_solution_heading: 'Megoldás',
    practice_drawing: 'A feladat készül…',
    practice_checking: 'Ellenőrzés…',
    practice_bad_seed: 'A kezdőérték egész szám, például 1234.',
    practice_unmet: (line) => `Ehhez a kezdőértékhez és szinthez nincs feladat: ${line}`,
    practice_failed: (message) => `A gyakorlás nem sikerült: ${message}`,
    practice_same: 'Ugyanez a feladat exercise-01.txt-ként:',
    practice_text_label: 'A feladat',
    q_preserving: 'Függőségőrző-e a felbontás?',
    q_lost: 'Mely függőségek vesznek el? (Ha egyik sem, ne jelöljön semmit.)',
    q_lossless: 'Veszteségmentes-e a felbontás?',
    q_keys: 'R kulcsai (mindegyik)',
    q_keys_hint: 'Például AB, CD vagy {A,B}, {C,D}.',
    q_form: (schema) => `${schema} legmagasabb normálformája`,
    q_choose: 'válasszon…',
    yes: 'Igen',
    no: 'Nem',
    mark_right: 'jó',
    mark_wrong: 'rossz',
    why: 'Miért?',
    score: (right, total) => `${total} válaszból ${right} jó.`,
    unanswered: 'Nincs válasz.',
    reason_not_preserving: (dependency) => `Nem függőségőrző: ${dependency} elvész.`,
    reason_preserving:
      'Függőségőrző: minden függőség teljesül egy részsémán belül, vagy következik a részsémák függőségeiből.',
    reason_lost: (dependency) => `${dependency} elvész:`,
    reason_not_lost: (dependency) => `${dependency} nem vész el:`,
    reason_lossless: 'A felbontás veszteségmentes:',
    reason_lossy: 'A felbontás nem veszteségmentes:',
    reason_keys: (keys) => `R kulcsai: ${keys}.`,
    reason_key_missing: (key) => `${key} kulcs, és hiányzik.`,
    reason_key_not_minimal: (given, key) => `${given} szuperkulcs, de nem kulcs: tartalmazza a(z) ${key} kulcsot.`,
    reason_key_not_superkey: (given, closure) => `${given} nem kulcs: a lezártja ${closure}, nem az egész R.`,
    reason_key_unknown: (names) => `Nem attribútumai R-nek: ${names}.`,
    reason_key_unreadable: (message) => `A válasz nem olvasható: ${message}.`,
    reason_form: (schema, form) => `${schema} ${form}-ben van.`,
    reason_form_bcnf: 'Minden rajta teljesülő függőség bal oldala szuperkulcsa.',
    reason_form_keys: (keys) => `Kulcsai: ${keys}.`,
    solution_answers: 'Válaszok',
    solution_lost_none: 'egyik sem',
    input_heading: 'Bemenet',
    input_hint:
      'Soronként egy részséma (a neveket vessző választja el), egy üres sor, majd soronként egy függőség: A, B -> C.',
    input_label: 'Felbontás és függőségek',
    input_hint_letters:
      'Minden betű egy attribútum (az A1 is): R(ABCDE), aztán ρ = {ABC, CDE} vagy soronként egy részséma, és F = {AB -> C, C -> DE} vagy soronként egy függőség.',
    notation: 'Jelölés',
    notation_standard: 'Szokásos (A, B -> C)',
    notation_letters: 'Feladatlap (AB -> C)',
    notation_hint:
      'Ez feladatlapnak látszik, ahol AB -> C azt jelenti: A, B -> C; most viszont AB egyetlen attribútum.',
    notation_switch: 'Olvasás feladatlapként',
    notation_error: (message) => `A szöveg feladatlapként nem olvasható: ${message}.`,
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
    schemas_heading: 'Részsémák, kulcsok és normálformák',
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
    lossless_yes: 'veszteségmentes',
    lossless_no: 'nem veszteségmentes',
    lossless_none: 'Nincs részséma, nincs mit összekapcsolni',
    lossless_undecided: 'A veszteségmentesség a munkakereten belül nem dőlt el',
    lossless_waiting: 'A veszteségmentesség vizsgálata…',
    lossless_heading: 'Veszteségmentes felbontás',
    chase_whole: (row) =>
      `A táblázatos módszer (chase) a(z) ${row}. sort minden attribútumon a-ra változtatja: a vetületek összekapcsolása visszaadja a relációt.`,
    chase_none_whole: 'A táblázatos módszer (chase) végén egyik sor sem csupa a.',
    quick_whole: (row) =>
      `A gyors próbák döntöttek, nem a táblázatos módszer: önmagában követve a(z) ${row}. sor minden attribútumon a-ra változik, így a vetületek összekapcsolása visszaadja a relációt.`,
    quick_none_whole:
      'A gyors próbák döntöttek, nem a táblázatos módszer: egyik részséma lezártja sem tartalmazza az összes attribútumot, így egyik sor sem lehet csupa a.',
    chase_no_schema: 'Nincs részséma, nincs mit összekapcsolni.',
    chase_undecided:
      'A gyors próbák és a táblázatos módszer a munkakereten belül nem döntötték el, hogy valamelyik sor csupa a lesz-e.',
    chase_steps: 'A módszer lépései',
    chase_no_steps: 'A módszer egy lépést sem tesz: nincs két sor, amelynek közös értékeiből egy eltérő attribútumuk következne.',
    chase_no_steps_whole: 'A módszer egy lépést sem tesz: a sor kezdettől csupa a.',
    chase_step: (first, second, agree, equated) =>
      `a(z) ${first}. és a(z) ${second}. sor egyezik ezeken: {${agree}}, ebből következik: {${equated}}`,
    chase_more_steps: '(csak az első lépések)',
    tableau: 'A táblázat, ahol a módszer megállt',
    tableau_counterexample: 'Ellenpélda: a táblázat, ahol a módszer megállt',
    tableau_legend: 'a: a kitüntetett érték; bi: az i. sor saját értéke. Az i. sor az Ri részsémáé.',
    tableau_row: 'sor',
    lossless_counterexample_note:
      'Ez a táblázat relációként teljesíti a részsémák attribútumain érvényes összes függőséget, a vetületeinek összekapcsolása mégis tartalmazza a csupa a sort, ami belőle hiányzik.',
    tableau_quick: () => 'A táblázatos módszer nem futott végig, így nincs megmutatható táblázat és lépés.',
    tableau_not_shown: (rows, columns) =>
      `A táblázat és a lépések legfeljebb 16 részsémáig és 16 attribútumig látszanak; itt ${whole('hu', rows)} és ${whole('hu', columns)} van.`,
    counterexample_not_shown: (rows, columns) =>
      `Az ellenpélda, a táblázat, ahol a módszer megállt, legfeljebb 16 részsémáig és 16 attribútumig látszik; itt ${whole('hu', rows)} és ${whole('hu', columns)} van. Az fdpreserve-explain --json kiírja.`,
    counterexample_too_large: (rows, columns) =>
      `Az ellenpélda, a táblázat, ahol a módszer megállt, túl nagy ahhoz, hogy megjelenjen (${whole('hu', rows)} sor, ${whole('hu', columns)} oszlop).`,
    counterexample_cut: () =>
      'A felbontás nem veszteségmentes, mert egyik sor sem lehet csupa a; az ellenpéldát adó módszer a munkakereten belül nem ért véget.',
    key: 'Kulcs (az összes attribútumra)',
    repair_heading: 'Javítás',
    repair_intro: 'Ezekkel a részsémákkal minden függőség megmarad:',
    lossless_repair_also: 'És ezzel, az összes attribútum egy kulcsával, hogy a felbontás veszteségmentes is legyen:',
    lossless_repair_alone:
      'Ezzel a részsémával, az összes attribútum egy kulcsával, a felbontás veszteségmentes is lesz:',
    repair_both_hold: 'Velük a felbontás függőségőrző és veszteségmentes (ellenőrizve).',
    repair_both_hold_theorem:
      'Velük a felbontás függőségőrző (ellenőrizve) és veszteségmentes: a táblázatos módszer a munkakereten belül nem döntött, de az a függőségőrző felbontás, amelynek egyik részsémája az összes attribútum egy kulcsát tartalmazza, veszteségmentes.',
    repair_lossless_too: 'Velük a felbontás veszteségmentes is (ellenőrizve).',
    repair_fails: 'A felbontás velük kiegészítve sem egyszerre függőségőrző és veszteségmentes.',
    repair_apply: 'Hozzáadás a szöveghez',
    proposal_heading: 'Javasolt felbontás',
    proposal_hint:
      'Felbontás az összes attribútumra, a függőségek egy minimális fedéséből: a 3NF szintézis minden köztük lévő függőséget megőriz, a BCNF felbontásnak némelyiket fel kell adnia. Mindkettő veszteségmentes. Mindegyiket úgy ellenőrzi, mint a szöveget: függőségőrzés, veszteségmentesség, normálformák.',
    propose_3nf: '3NF javaslat',
    propose_bcnf: 'BCNF javaslat',
    proposing: 'A javaslat készül…',
    proposal_3nf_title: (n) => `3NF szintézis: ${whole('hu', n)} részséma`,
    proposal_bcnf_title: (n) => `BCNF felbontás: ${whole('hu', n)} részséma`,
    proposal_schemas: 'Részsémák',
    proposal_key_added: 'az összes attribútum egy kulcsa, hozzáadva',
    proposal_cover: (n) => `Minimális fedés (${whole('hu', n)})`,
    proposal_cover_cut:
      'A részsémákon kívüli attribútumokon átmenő függőségek túl sokan voltak a munkakerethez: a fedésből hiányozhatnak függőségek.',
    proposal_lost: (n, total) => `Elveszett függőségek (${whole('hu', n)} / ${whole('hu', total)})`,
    proposal_none: 'nincs',
    proposal_nothing: 'A részsémák egy attribútumot sem neveznek meg: nincs mit javasolni.',
    propose_out_of_memory: 'A javaslat nem fér el a böngésző memóriájában.',
    proposal_apply: 'Beírás a szövegbe',
    proposal_apply_note:
      'A javaslat a szöveg helyére kerül: a részsémái, egy üres sor, majd a függőségek sorai változatlanul.',
    design: (d) =>
      [
        d.lossless === null
          ? d.lossless_decided
            ? 'nincs összekapcsolás'
            : 'a veszteségmentesség nem dőlt el'
          : d.lossless
            ? 'veszteségmentes'
            : 'nem veszteségmentes',
        d.preserving ? 'függőségőrző' : 'nem függőségőrző',
        `a legalacsonyabb normálforma ${d.lowest_form}${d.lowest_form_decided ? '' : ' vagy magasabb (nem dőlt el)'}`,
      ].join(', '),
    design_waiting: 'A kulcsok és a normálformák keresése…',
    keys_of_r: 'Az összes attribútum kulcsai',
    more_keys: (n) => `és még ${whole('hu', n)}`,
    names_in_all: (n) => `(összesen ${whole('hu', n)})`,
    keys_cut: '(a további keresést a munkakeret elvágta)',
    keys_none_found: 'egy sem került elő (a keresést a munkakeret elvágta)',
    prime: 'Elsődleges attribútumok',
    prime_none: 'nincsenek',
    prime_none_found: 'egy sem került elő',
    prime_cut: '(a többiről a munkakereten belül nem dőlt el)',
    form_counts: 'Részsémák normálformánként',
    form_count: (form, n) => `${form}: ${whole('hu', n)}`,
    schema_keys: (n) => (n === 1 ? 'kulcs' : 'kulcsok'),
    form_open: (form, next) =>
      `${form} igazolt; az, hogy ${next}-ben van-e, a munkakereten belül nem dőlt el.`,
    why_not: (form) => `miért nem ${form}`,
    why_intro: (form) => `Ez a függőség teljesül a részsémán, és megsérti a(z) ${form} feltételét:`,
    why_bcnf: 'nem szuperkulcs',
    why_3nf: (rhs) => `nem szuperkulcs, és ${rhs} nem elsődleges attribútum`,
    why_2nf: (key, rhs) => `a(z) {${key}} kulcs valódi része, és ${rhs} nem elsődleges attribútum`,
    below_bcnf_beyond: 'Közülük BCNF alattiak:',
    more_below_bcnf: (n) => `… és még ${whole('hu', n)} BCNF alatti`,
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

// The quiz's question generators and quiz start, run on the real number engine
// with a substituted random source.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { seeded } from './load.mjs';
import { WHY } from './texts.mjs';
import * as PAGE from './page.mjs';

const NAMES = ['NUMS', 'pairs', 'shuf', 'rnd', 'QG'];
const TOP = 0.9999999999999999; // the largest double below 1

// A random source that replays `draws` in order (then `rest` forever, or fails when
// `rest` is undefined) and counts how often it was called.
function source(draws, rest) {
  const src = () => {
    const k = src.count++;
    if (k < draws.length) return draws[k];
    if (rest === undefined) throw new Error(`unexpected draw #${k + 1}`);
    return rest;
  };
  src.count = 0;
  return src;
}
const constant = (u) => source([], u);

// The quiz modules draw from Math.random when called: each load hands them the
// given source (the real one when none is given) until the next load.
const REAL_RANDOM = Math.random;
function load(random) {
  Math.random = random || REAL_RANDOM;
  const named = Object.fromEntries(NAMES.map((n) => [n, PAGE[n]]));
  // The facts q3 asks for, as the quiz works them out.
  named.T = PAGE.quizFacts();
  // The generators by their names, as the list QG holds them.
  [named.q1, named.q2, named.q3] = PAGE.QG;
  return named;
}

// The first draw that picks entry i of a table of `len` entries.
const pick = (i, len) => (i + 0.5) / len;

const { nonzero: NZ, leading: LZ, trailing: TZ, point: DP, captive: CZ, exp: SN } = WHY;

test('tables hold their entries in order', () => {
  const { NUMS, pairs, T, QG, q1, q2, q3 } = load();
  assert.deepEqual(NUMS, ['0.004050', '1200.', '1.200', '20.05', '0.000340', '5.0', '6.022e23', '100.0',
    '3.00e8', '0.10', '7', '45.600', '1.0080', '0.0102', '9.10e-31', '250.0']);
  assert.deepEqual(pairs, [['12.11', '+', '18.0'], ['5.67', '×', '1.2'], ['0.0450', '÷', '2.1'],
    ['100.0', '-', '0.15'], ['3.14159', '×', '2.5'], ['24.1', '+', '0.336']]);
  assert.deepEqual(T, [
    ['1 atm in kPa', '101.325 kPa'], ['1 atm in torr', '760 torr'], ['1 cal in J', '4.184 J'],
    ['1 L in cm³', '1000 cm³'], ['0 °C in K', '273.15 K'], ['1 Å in m', '10⁻¹⁰ m'],
    ['R in J/(mol·K)', '8.314 J/(mol·K)'], ['Avogadro constant', '6.022 × 10²³ mol⁻¹'],
    ['Faraday constant', '96 485 C/mol'], ['Molar volume at 0 °C, 1 atm', '22.4 L/mol']]);
  // The hyphen in row 4 is ASCII, the exponents and cube are characters, not markup.
  assert.equal(pairs[3][1].codePointAt(0), 0x2d);
  assert.deepEqual([...'10⁻¹⁰'].map((c) => c.codePointAt(0)), [0x31, 0x30, 0x207b, 0xb9, 0x2070]);
  assert.equal(T[8][1], '96\u0020485 C/mol');
  assert.equal(new Set(T.map((r) => r[1])).size, 10);
  assert.equal(QG.length, 3);
  assert.equal(QG[0], q1);
  assert.equal(QG[1], q2);
  assert.equal(QG[2], q3);
});

test('shuf and rnd with constant and edge sources', () => {
  const cases = [
    // source, shuf([1,2,3,4]), rnd([1,2,3,4])
    [0, [2, 3, 4, 1], 1],
    [TOP, [1, 2, 3, 4], 4],
  ];
  for (const [u, shuffled, picked] of cases) {
    const src = constant(u);
    const { shuf, rnd } = load(src);
    const list = [1, 2, 3, 4];
    assert.deepEqual(shuf(list), shuffled, `shuf with ${u}`);
    assert.deepEqual(list, [1, 2, 3, 4], 'the argument is left unchanged');
    assert.equal(src.count, 3, 'one draw for each k from 3 down to 1');
    assert.equal(rnd(list), picked, `rnd with ${u}`);
    assert.equal(src.count, 4);
  }
  // Empty and one-element lists: an equal fresh copy, no draw at all.
  const src = source([]); // fails on any draw
  const { shuf } = load(src);
  for (const list of [[], ['x']]) {
    const before = list.slice();
    const out = shuf(list);
    assert.deepEqual(out, before);
    assert.notEqual(out, list, 'a copy, not the argument');
    assert.deepEqual(list, before);
  }
  assert.equal(src.count, 0);
  // Scripted draws reach every index: j = floor(u × (k + 1)) for k = 3, 2, 1.
  const { shuf: s2, rnd: r2 } = load(source([0.5, 0.1, 0.6, 0.26]));
  // k=3: j=2 → [1,2,4,3]; k=2: j=0 → [4,2,1,3]; k=1: j=1 → unchanged.
  assert.deepEqual(s2([1, 2, 3, 4]), [4, 2, 1, 3]);
  assert.equal(r2(['a', 'b', 'c', 'd']), 'b');
});

test('shuf is uniform over all orders and rnd over all elements', () => {
  const { shuf, rnd } = load(seeded(7));
  const counts = new Map();
  const N = 24000;
  for (let i = 0; i < N; i++) {
    const key = shuf(['a', 'b', 'c', 'd']).join('');
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  assert.equal(counts.size, 24, 'every one of the 24 orders occurs');
  for (const [key, c] of counts) assert.ok(c > 800 && c < 1200, `${key} came ${c} times`);
  const picks = [0, 0, 0, 0, 0];
  for (let i = 0; i < 10000; i++) picks[rnd([0, 1, 2, 3, 4])]++;
  for (const c of picks) assert.ok(c > 1800 && c < 2200, `rnd counts ${picks}`);
});

// entry, shown as, count, options (sorted), explanation lines
const Q1_CASES = [
  ['0.004050', '0.004050', 4, [3, 4, 5, 6], [NZ, LZ('000'), TZ, CZ]],
  ['1200.', '1200.', 4, [3, 4, 5, 6], [NZ, DP]],
  ['1.200', '1.200', 4, [3, 4, 5, 6], [NZ, TZ]],
  ['20.05', '20.05', 4, [3, 4, 5, 6], [NZ, CZ]],
  ['0.000340', '0.000340', 3, [2, 3, 4, 5], [NZ, LZ('0000'), TZ]],
  ['5.0', '5.0', 2, [1, 2, 3, 4], [NZ, TZ]],
  ['6.022e23', '6.022 × 10<sup>23</sup>', 4, [3, 4, 5, 6], [NZ, CZ, SN]],
  ['100.0', '100.0', 4, [3, 4, 5, 6], [NZ, TZ]],
  ['3.00e8', '3.00 × 10<sup>8</sup>', 3, [2, 3, 4, 5], [NZ, TZ, SN]],
  ['0.10', '0.10', 2, [1, 2, 3, 4], [NZ, LZ('0'), TZ]],
  ['7', '7', 1, [1, 2, 3, 4], [NZ]],
  ['45.600', '45.600', 5, [4, 5, 6, 7], [NZ, TZ]],
  ['1.0080', '1.0080', 5, [4, 5, 6, 7], [NZ, TZ, CZ]],
  ['0.0102', '0.0102', 3, [2, 3, 4, 5], [NZ, LZ('00'), CZ]],
  ['9.10e-31', '9.10 × 10<sup>-31</sup>', 3, [2, 3, 4, 5], [NZ, TZ, SN]],
  ['250.0', '250.0', 4, [3, 4, 5, 6], [NZ, TZ]],
];

test('q1 for every number', () => {
  const { NUMS } = load();
  assert.deepEqual(Q1_CASES.map((c) => c[0]), NUMS);
  Q1_CASES.forEach(([entry, shown, count, opts, lines], i) => {
    // Identity shuffle: the options keep the order n, n+1, max(1, n−1), n+2 (repeats dropped).
    const src = source([pick(i, 16)], TOP);
    const it = load(src).q1();
    const msg = `q1 on ${entry}`;
    assert.equal(it.q, `How many significant figures are in <b>${shown}</b>?`, msg);
    assert.equal(it.a, String(count), msg);
    assert.deepEqual([...it.o].sort((x, y) => x - y), opts.map(String), msg);
    const order = count === 1 ? [1, 2, 3, 4] : [count, count + 1, count - 1, count + 2];
    assert.deepEqual(it.o, order.map(String), msg);
    assert.equal(it.why, lines.join(' '), msg);
    assert.deepEqual(Object.keys(it).sort(), ['a', 'o', 'q', 'why']);
    assert.equal(src.count, 4, 'one pick and three shuffle draws');
    // The answer is the smallest option for a count of 1, the second smallest otherwise.
    assert.equal(opts.indexOf(count), count === 1 ? 0 : 1);
  });
  const { q1 } = load(source([pick(9, 16)], TOP));
  assert.equal(q1().why, 'All non-zero digits are significant. Leading zeros (0) only locate the decimal point '
    + '— not significant. Trailing zeros after a decimal point are significant.');
});

test('q1 under random draws: four distinct integer options holding the answer', () => {
  const { q1 } = load(seeded(11));
  const seen = new Set();
  for (let i = 0; i < 500; i++) {
    const it = q1();
    seen.add(it.q);
    assert.equal(it.o.length, 4);
    assert.equal(new Set(it.o).size, 4);
    assert.ok(it.o.includes(it.a));
    for (const o of it.o) assert.match(o, /^[1-9]$/);
  }
  assert.equal(seen.size, 16, 'every number gets asked');
});

// row, answer, exact result (shortest form), candidates in order, distinct candidates
const Q2_CASES = [
  ['30.1', '30.11', ['30.1', '30.11', '30.11', '3 × 10<sup>1</sup>', '30.1', '30.110', '30.'],
    ['30.1', '30.11', '3 × 10<sup>1</sup>', '30.110', '30.']],
  ['6.8', '6.804', ['6.8', '6.804', '6.804', '7', '6.80', '6.8040', '6.8'],
    ['6.8', '6.804', '7', '6.80', '6.8040']],
  ['0.021', '0.0214285714286', ['0.021', '0.0214286', '0.02143', '0.02', '0.0214', '0.021429', '0.021'],
    ['0.021', '0.0214286', '0.02143', '0.02', '0.0214', '0.021429']],
  ['99.9', '99.85', ['99.9', '99.85', '99.85', '1 × 10<sup>2</sup>', '99.9', '99.850', '1.0 × 10<sup>2</sup>'],
    ['99.9', '99.85', '1 × 10<sup>2</sup>', '99.850', '1.0 × 10<sup>2</sup>']],
  ['7.9', '7.853975', ['7.9', '7.85398', '7.854', '8', '7.85', '7.8540', '7.9'],
    ['7.9', '7.85398', '7.854', '8', '7.85', '7.8540']],
  ['24.4', '24.436', ['24.4', '24.436', '24.44', '2 × 10<sup>1</sup>', '24.4', '24.436', '24'],
    ['24.4', '24.436', '24.44', '2 × 10<sup>1</sup>', '24']],
];
const Q2_WHY = {
  '+': 'Addition/subtraction: fewest decimal places.',
  '-': 'Addition/subtraction: fewest decimal places.',
  '×': 'Multiplication/division: fewest significant figures.',
  '÷': 'Multiplication/division: fewest significant figures.',
};

test('q2 answers and exact results for every row', () => {
  const { pairs } = load();
  // The row's calculation as the calculator works it: the reported answer and the
  // exact result (the wrong-answer candidates are checked through q2 below).
  const report = (row) => PAGE.pairCalc(PAGE.parseNum(row[0]), row[1], PAGE.parseNum(row[2]));
  Q2_CASES.forEach(([a, raw], i) => {
    const c = report(pairs[i]);
    const msg = `row ${i + 1}: ${pairs[i].join(' ')}`;
    assert.equal(c.ans, a, msg);
    assert.equal(PAGE.decRaw(c.r), raw, msg);
  });
  // Row 4 is an exact half at the kept place: 100.0 - 0.15 = 99.85 exactly, which
  // rounds up to "99.9" (the double nearest 99.85 lies below it).
  assert.equal(PAGE.decRaw(report(pairs[3]).r), '99.85');
  assert.equal(report(pairs[3]).ans, '99.9');
  // Row 5: 3.14159 × 2.5 = 7.853975 exactly; to six figures a half, so 7.85398.
  assert.equal(PAGE.decRaw(report(pairs[4]).r), '7.853975');
  assert.equal(PAGE.decShort(report(pairs[4]).r, 6), '7.85398');
});

test('q2 items for every row: question, options, draw order', () => {
  const { pairs } = load();
  Q2_CASES.forEach(([a, , , distinct], i) => {
    const row = pairs[i];
    const others = distinct.filter((x) => x !== a);
    const msg = `row ${i + 1}`;
    // Distractor shuffle left as it is (draws at TOP), option shuffle rotated (draws at 0):
    // the first three distinct wrong candidates, then the answer last.
    const draws = [pick(i, 6), ...others.slice(1).map(() => TOP), 0, 0, 0];
    const src = source(draws);
    const it = load(src).q2();
    assert.equal(src.count, draws.length, `${msg}: every scripted draw used, none more`);
    assert.equal(it.q, `Report ${row[0]} ${row[1]} ${row[2]} with the correct significant figures.`);
    assert.deepEqual(it.o, [...others.slice(0, 3), a], msg);
    assert.equal(it.a, a, msg);
    assert.equal(it.why, Q2_WHY[row[1]], msg);

    // Under random draws every distinct wrong candidate turns up, always four distinct options.
    const rand = seeded(100 + i);
    let first = true;
    const seen = new Set();
    const gen = load(() => {
      if (first) { first = false; return pick(i, 6); }
      return rand();
    });
    for (let n = 0; n < 300; n++) {
      first = true;
      const x = gen.q2();
      assert.equal(x.a, a, msg);
      assert.equal(x.o.length, 4, msg);
      assert.equal(new Set(x.o).size, 4, msg);
      assert.ok(x.o.includes(a), msg);
      x.o.forEach((o) => seen.add(o));
    }
    assert.deepEqual([...seen].sort(), [...distinct].sort(), `${msg}: options drawn from the distinct candidates`);
  });
  assert.equal(load(source([pick(3, 6)], TOP)).q2().q, 'Report 100.0 - 0.15 with the correct significant figures.');
});

test('q3 for every row', () => {
  const { T } = load();
  const answers = T.map((r) => r[1]);
  T.forEach(([prompt, ans], i) => {
    const others = answers.filter((x) => x !== ans);
    const draws = [pick(i, 10), ...Array(8).fill(TOP), 0, 0, 0];
    const src = source(draws);
    const it = load(src).q3();
    assert.equal(src.count, draws.length, `row ${i + 1}: draws`);
    assert.equal(it.q, `${prompt} = ?`);
    assert.equal(it.a, ans);
    assert.equal(it.why, `${prompt} = ${ans}.`);
    assert.deepEqual(it.o, [...others.slice(0, 3), ans]);
  });
  const it = load(source([pick(4, 10)], TOP)).q3();
  assert.equal(it.q, '0 °C in K = ?');
  assert.equal(it.why, '0 °C in K = 273.15 K.');
  // Random draws: the answer once, three other answers, all distinct; every answer
  // of the table shows up as a distractor of some question.
  const { q3 } = load(seeded(5));
  const wrongSeen = new Set();
  for (let n = 0; n < 500; n++) {
    const x = q3();
    assert.equal(x.o.length, 4);
    assert.equal(new Set(x.o).size, 4);
    assert.equal(x.o.filter((o) => o === x.a).length, 1);
    for (const o of x.o) assert.ok(answers.includes(o));
    x.o.filter((o) => o !== x.a).forEach((o) => wrongSeen.add(o));
  }
  assert.equal(wrongSeen.size, 10);
});

test('generators return fresh records and keep no state', () => {
  const { q1, q2, q3 } = load(constant(0));
  for (const g of [q1, q2, q3]) {
    const x = g();
    const y = g();
    assert.notEqual(x, y);
    assert.notEqual(x.o, y.o);
    assert.deepEqual(x, y, 'the same draws give the same item');
  }
});

// The quiz's start and its markup: a fresh state for each load, the round drawn by
// quizRound and the markup of the current question or the score by quizMarkup
// (the pane's view sets it as the quiz body and wires its buttons).
function loadQuiz(random) {
  Math.random = random;
  Object.assign(PAGE.QS, { QZ: [], qi: 0, sc: 0 });
  let html = '';
  return {
    newQuiz() {
      PAGE.quizRound();
      html = PAGE.quizMarkup();
    },
    showQ() {
      html = PAGE.quizMarkup();
    },
    state: () => ({ QZ: PAGE.QS.QZ, qi: PAGE.QS.qi, sc: PAGE.QS.sc, html }),
    set: (items, i, s) => Object.assign(PAGE.QS, { QZ: items, qi: i, sc: s }),
  };
}

test('newQuiz: four q1, three q2, three q3 in shuffled order, at question 1 with score 0', () => {
  const kind = (it) => (it.q.startsWith('How many significant figures are in') ? 1
    : it.q.startsWith('Report') ? 2 : it.q.endsWith(' = ?') ? 3 : 0);
  // All draws at TOP: every shuffle keeps its order, every pick takes the last entry.
  let quiz = loadQuiz(constant(TOP));
  assert.equal(quiz.state().QZ.length, 0, 'no quiz before newQuiz');
  quiz.newQuiz();
  let st = quiz.state();
  assert.deepEqual(st.QZ.map(kind), [1, 2, 3, 1, 2, 3, 1, 2, 3, 1]);
  assert.equal(st.QZ[0].q, 'How many significant figures are in <b>250.0</b>?');
  assert.equal(st.QZ[1].q, 'Report 24.1 + 0.336 with the correct significant figures.');
  assert.equal(st.QZ[2].q, 'Molar volume at 0 °C, 1 atm = ?');
  assert.equal(st.qi, 0);
  assert.equal(st.sc, 0);
  assert.ok(st.html.startsWith('<p class="muted">Question 1 of 10 · Score 0</p><h3 class="qq">'
    + 'How many significant figures are in <b>250.0</b>?</h3>'), st.html);
  // All draws at 0: the final shuffle rotates the ten items by one.
  quiz = loadQuiz(constant(0));
  quiz.newQuiz();
  assert.deepEqual(quiz.state().QZ.map(kind), [2, 3, 1, 2, 3, 1, 2, 3, 1, 1]);
  // Random draws: always the same mix; a new quiz resets the index and the score.
  quiz = loadQuiz(seeded(3));
  for (let n = 0; n < 50; n++) {
    quiz.set(quiz.state().QZ, 7, 5);
    quiz.newQuiz();
    st = quiz.state();
    assert.deepEqual(st.QZ.map(kind).sort(), [1, 1, 1, 1, 2, 2, 2, 3, 3, 3]);
    assert.equal(st.qi, 0);
    assert.equal(st.sc, 0);
  }
});

test('showQ drops repeated options, and draws the score view at the end', () => {
  const quiz = loadQuiz(seeded(1));
  const item = { q: 'Pick', o: ['x', 'y', 'x', '<i>z</i>', 'y'], a: 'y', why: 'Because.' };
  quiz.set([item, item], 0, 0);
  quiz.showQ();
  assert.deepEqual(item.o, ['x', 'y', '<i>z</i>']);
  assert.equal(quiz.state().html, '<p class="muted">Question 1 of 2 · Score 0</p><h3 class="qq">Pick</h3>'
    + '<div class="qopts"><button class="qo">x</button><button class="qo">y</button>'
    + '<button class="qo"><i>z</i></button></div><div class="qfb"></div>');
  quiz.set([item, item], 2, 1);
  quiz.showQ();
  assert.equal(quiz.state().html, '<h3>Score: 1 / 2</h3><button class="btn pri" id="qAgain">New quiz</button>');
});

// uses: shell, numbers
// Self-check quiz: three question generators over small built-in tables, and the
// ten-question play with feedback and score. All randomness goes through `shuf`
// and `rnd`, which draw from Math.random.

// Numbers whose significant figures q1 asks about, written as a student would.
const NUMS = ['0.004050', '1200.', '1.200', '20.05', '0.000340', '5.0', '6.022e23', '100.0',
  '3.00e8', '0.10', '7', '45.600', '1.0080', '0.0102', '9.10e-31', '250.0'];

// Calculations for q2: first operand, operator (the calculator's symbols), second operand.
const pairs = [
  ['12.11', '+', '18.0'],
  ['5.67', '\u00d7', '1.2'],
  ['0.0450', '\u00f7', '2.1'],
  ['100.0', '-', '0.15'],
  ['3.14159', '\u00d7', '2.5'],
  ['24.1', '+', '0.336'],
];

// Facts for q3: prompt and answer. Superscripts are characters, not markup.
const T = [
  ['1 atm in kPa', '101.325 kPa'],
  ['1 atm in torr', '760 torr'],
  ['1 cal in J', '4.184 J'],
  ['1 L in cm\u00b3', '1000 cm\u00b3'],
  ['0 \u00b0C in K', '273.15 K'],
  ['1 \u00c5 in m', '10\u207b\u00b9\u2070 m'],
  ['R in J/(mol\u00b7K)', '8.314 J/(mol\u00b7K)'],
  ['Avogadro constant', '6.022 \u00d7 10\u00b2\u00b3 mol\u207b\u00b9'],
  ['Faraday constant', '96 485 C/mol'],
  ['Molar volume at 0 \u00b0C, 1 atm', '22.4 L/mol'],
];

// A shuffled copy (Fisher–Yates from the back); the argument is left as it was.
// Lists of zero or one element draw nothing.
function shuf(list) {
  const out = list.slice();
  for (let k = out.length - 1; k >= 1; k--) {
    const j = Math.floor(Math.random() * (k + 1));
    const t = out[k];
    out[k] = out[j];
    out[j] = t;
  }
  return out;
}

// One element of a non-empty list, each with equal chance.
function rnd(list) {
  return list[Math.floor(Math.random() * list.length)];
}

// The list without the entries that already occurred earlier in it.
function quizUniq(list) {
  return list.filter((x, i) => list.indexOf(x) === i);
}

// How many significant figures a number has; the wrong counts sit around the right one.
function q1() {
  const s = rnd(NUMS);
  const p = parseNum(s);
  const r = sigfigs(p);
  const n = r.n;
  const opts = shuf(quizUniq([n, n + 1, Math.max(1, n - 1), n + 2, n + 3]).slice(0, 4));
  // A number written with an exponent is shown in scientific form.
  const shown = numHasExp(p) ? numSci(s.slice(0, s.indexOf('e')), numWrittenExp(p)) : s;
  return {
    q: 'How many significant figures are in <b>' + shown + '</b>?',
    o: opts.map(String),
    a: String(n),
    why: r.why.join(' '),
  };
}

// The reported answer of one calculation row, its raw double and the wrong-answer
// candidates in their fixed order (repeats not yet removed; the first is the answer).
function quizCalc(row) {
  const px = parseNum(row[0]);
  const py = parseNum(row[2]);
  const op = row[1];
  const A = val(px);
  const B = val(py);
  let raw;
  if (op === '+') raw = A + B;
  else if (op === '-') raw = A - B;
  else if (op === '\u00d7') raw = A * B;
  else raw = A / B;
  const a = op === '+' || op === '-'
    ? addRound(raw, Math.min(dplace(px), dplace(py)))
    : roundSig(raw, Math.min(sigfigs(px).n, sigfigs(py).n));
  const cands = [a, String(Number(raw.toPrecision(6))), roundSig(raw, 4), roundSig(raw, 1),
    roundSig(raw, 3), roundSig(raw, 5), roundSig(raw, 2)];
  return { a: a, raw: raw, cands: cands };
}

// Report a calculated result with the significant figures the rules allow.
function q2() {
  const row = rnd(pairs);
  const c = quizCalc(row);
  const wrong = shuf(quizUniq(c.cands).filter((x) => x !== c.a)).slice(0, 3);
  const add = row[1] === '+' || row[1] === '-';
  return {
    q: 'Report ' + row[0] + ' ' + row[1] + ' ' + row[2] + ' with the correct significant figures.',
    o: shuf([c.a].concat(wrong)),
    a: c.a,
    why: add ? 'Addition/subtraction: fewest decimal places.'
      : 'Multiplication/division: fewest significant figures.',
  };
}

// Recall a constant or a conversion factor; the wrong options are other facts' answers.
function q3() {
  const row = rnd(T);
  const wrong = shuf(T.map((r) => r[1]).filter((x) => x !== row[1])).slice(0, 3);
  return {
    q: row[0] + ' = ?',
    o: shuf([row[1]].concat(wrong)),
    a: row[1],
    why: row[0] + ' = ' + row[1] + '.',
  };
}

const QG = [q1, q2, q3];

// Quiz state: the ten items, the current question's index, the score so far.
let QZ = [];
let qi = 0;
let sc = 0;

// A fresh quiz of four q1, three q2 and three q3 items in random order, at question 1.
function newQuiz() {
  const items = [];
  for (let k = 0; k < 10; k++) items.push(QG[k % 3]());
  QZ = shuf(items);
  qi = 0;
  sc = 0;
  showQ();
}

// Draws the current question, or the score once every question is behind. Its
// heading can take the focus (quizFocus), and the feedback is read out by
// screen readers when it appears.
function showQ() {
  const body = $('#quizBody');
  if (qi >= QZ.length) {
    body.innerHTML = '<h3>Score: ' + sc + ' / ' + QZ.length + '</h3>'
      + '<button class="btn pri" id="qAgain">New quiz</button>';
    $('h3', body).tabIndex = -1;
    $('#qAgain', body).addEventListener('click', () => {
      newQuiz();
      quizFocus();
    });
    return;
  }
  const it = QZ[qi];
  it.o = quizUniq(it.o);
  body.innerHTML = '<p class="muted">Question ' + (qi + 1) + ' of ' + QZ.length + ' \u00b7 Score ' + sc + '</p>'
    + '<h3 class="qq">' + it.q + '</h3>'
    + '<div class="qopts">' + it.o.map((o) => '<button class="qo">' + o + '</button>').join('') + '</div>'
    + '<div class="qfb"></div>';
  $('h3', body).tabIndex = -1;
  $('.qfb', body).setAttribute('aria-live', 'polite');
  const btns = $$('.qo', body);
  // One answer per question: disabled buttons take no clicks, and the flag also
  // guards against clicks dispatched by script.
  let answered = false;
  btns.forEach((b, i) => b.addEventListener('click', () => {
    if (answered) return;
    answered = true;
    const good = it.o[i] === it.a;
    if (good) sc++;
    btns.forEach((x, k) => {
      x.disabled = true;
      if (it.o[k] === it.a) x.classList.add('ok');
    });
    if (!good) b.classList.add('bad');
    const fb = $('.qfb', body);
    fb.innerHTML = '<p class="' + (good ? 'okt' : 'badt') + '"><b>' + (good ? 'Correct.' : 'Not quite.') + '</b> '
      + it.why + '</p>'
      + '<button class="btn pri">' + (qi + 1 < QZ.length ? 'Next question \u2192' : 'See score') + '</button>';
    const next = $('button', fb);
    next.addEventListener('click', () => {
      qi++;
      showQ();
      quizFocus();
    });
    next.focus();
  }));
}

// After the user moved the quiz on, the focus goes to the new question's (or the
// score's) heading, so that keyboard users carry on from there and screen readers
// read it.
function quizFocus() {
  $('#quizBody h3').focus();
}

// The quiz pane opened: the first time, a quiz starts; later it is as it was left.
function quizOpened() {
  if (QZ.length === 0) newQuiz();
}

// Wires the "New quiz" button; the first quiz starts when the pane first opens.
function initQuiz() {
  $('#quizNew').addEventListener('click', () => {
    newQuiz();
    quizFocus();
  });
}

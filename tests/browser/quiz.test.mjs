// The Quiz pane in the assembled page: first opening, answering, feedback, score,
// "New quiz" and reopening the pane.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser, WHY } from './harness.mjs';

const session = useBrowser();

// The answer key of every question the quiz can ask: question markup → answer and explanation.
const { nonzero: NZ, leading: LZ, trailing: TZ, point: DP, captive: CZ, exp: SN } = WHY;
const ADD = 'Addition/subtraction: fewest decimal places.';
const MUL = 'Multiplication/division: fewest significant figures.';
const KEY = new Map([
  ...[
    ['0.004050', 4, [NZ, LZ('000'), TZ, CZ]], ['1200.', 4, [NZ, DP]], ['1.200', 4, [NZ, TZ]],
    ['20.05', 4, [NZ, CZ]], ['0.000340', 3, [NZ, LZ('0000'), TZ]], ['5.0', 2, [NZ, TZ]],
    ['6.022 × 10<sup>23</sup>', 4, [NZ, CZ, SN]], ['100.0', 4, [NZ, TZ]],
    ['3.00 × 10<sup>8</sup>', 3, [NZ, TZ, SN]], ['0.10', 2, [NZ, LZ('0'), TZ]], ['7', 1, [NZ]],
    ['45.600', 5, [NZ, TZ]], ['1.0080', 5, [NZ, TZ, CZ]], ['0.0102', 3, [NZ, LZ('00'), CZ]],
    ['9.10 × 10<sup>-31</sup>', 3, [NZ, TZ, SN]], ['250.0', 4, [NZ, TZ]],
  ].map(([shown, n, why]) => [`How many significant figures are in <b>${shown}</b>?`,
    { kind: 1, a: String(n), why: why.join(' ') }]),
  ...[
    ['12.11 + 18.0', '30.1', ADD], ['5.67 × 1.2', '6.8', MUL], ['0.0450 ÷ 2.1', '0.021', MUL],
    ['100.0 - 0.15', '99.9', ADD], ['3.14159 × 2.5', '7.9', MUL], ['24.1 + 0.336', '24.4', ADD],
  ].map(([calc, a, why]) => [`Report ${calc} with the correct significant figures.`, { kind: 2, a, why }]),
  ...[
    ['1 atm in kPa', '101.325 kPa'], ['1 atm in torr', '760 torr'], ['1 cal in J', '4.184 J'],
    ['1 L in cm³', '1000 cm³'], ['0 °C in K', '273.15 K'], ['1 Å in m', '10⁻¹⁰ m'],
    ['R in J/(mol·K)', '8.314 J/(mol·K)'], ['Avogadro constant', '6.022 × 10²³ mol⁻¹'],
    ['Faraday constant', '96 485 C/mol'], ['Molar volume at 0 °C, 1 atm', '22.4 L/mol'],
  ].map(([p, a]) => [`${p} = ?`, { kind: 3, a, why: `${p} = ${a}.` }]),
]);

// Everything the quiz body shows, read in one round trip.
function read(page) {
  return page.evaluate(() => {
    const body = document.querySelector('#quizBody');
    const prog = body.querySelector('p.muted');
    const q = body.querySelector('h3.qq');
    const fb = body.querySelector('.qfb');
    return {
      html: body.innerHTML,
      progress: prog ? prog.textContent : null,
      progressMarked: prog ? prog.dataset.mark === 'seen' : false,
      q: q ? q.innerHTML : null,
      opts: [...body.querySelectorAll('.qopts > button')].map((b) => ({
        html: b.innerHTML, cls: b.className, disabled: b.disabled })),
      fb: fb ? fb.innerHTML : null,
      paneHidden: document.querySelector('#pane-quiz').hidden,
      quizTabOn: document.querySelector('.tab[data-tab="quiz"]').classList.contains('on'),
    };
  });
}

const markProgress = (page) => page.evaluate(() => {
  document.querySelector('#quizBody p.muted').dataset.mark = 'seen';
});

function assertQuestionOne(st, msg) {
  assert.equal(st.progress, 'Question 1 of 10 · Score 0', msg);
  assert.equal(st.fb, '', msg);
  assert.equal(st.opts.length, 4, msg);
  assert.ok(KEY.has(st.q), `${msg}: unknown question ${st.q}`);
  assert.equal(st.paneHidden, false, msg);
}

// Plays one whole quiz; `right(k)` says whether question k (1 to 10) gets the right
// answer. Checks every view on the way and returns the questions asked.
async function play(page, right, { clickAgain = false } = {}) {
  const asked = [];
  let score = 0;
  for (let k = 1; k <= 10; k++) {
    const st = await read(page);
    const msg = `question ${k}`;
    assert.equal(st.progress, `Question ${k} of 10 · Score ${score}`, msg);
    const entry = KEY.get(st.q);
    assert.ok(entry, `${msg}: unknown question ${st.q}`);
    asked.push(entry.kind);
    const htmls = st.opts.map((o) => o.html);
    assert.equal(new Set(htmls).size, 4, `${msg}: four distinct options ${htmls}`);
    assert.equal(htmls.filter((h) => h === entry.a).length, 1, `${msg}: the answer among ${htmls}`);
    assert.ok(st.opts.every((o) => o.cls === 'qo' && !o.disabled), msg);
    assert.equal(st.fb, '', msg);

    const good = right(k);
    const pickIdx = good ? htmls.indexOf(entry.a) : htmls.findIndex((h) => h !== entry.a);
    await markProgress(page);
    await page.locator('#quizBody .qo').nth(pickIdx).click();
    if (good) score++;

    const an = await read(page);
    assert.ok(an.progressMarked, `${msg}: the progress line is not redrawn`);
    assert.equal(an.progress, `Question ${k} of 10 · Score ${good ? score - 1 : score}`, msg);
    assert.deepEqual(an.opts.map((o) => o.html), htmls, `${msg}: options stay in place`);
    an.opts.forEach((o, i) => {
      const want = i === htmls.indexOf(entry.a) ? 'qo ok' : i === pickIdx ? 'qo bad' : 'qo';
      assert.equal(o.cls, want, `${msg}: option ${i}`);
      assert.equal(o.disabled, true, `${msg}: option ${i} disabled`);
    });
    const label = k < 10 ? 'Next question →' : 'See score';
    assert.equal(an.fb, `<p class="${good ? 'okt' : 'badt'}"><b>${good ? 'Correct.' : 'Not quite.'}</b> `
      + `${entry.why}</p><button class="btn pri">${label}</button>`, msg);

    if (clickAgain) {
      // A second answer, by mouse on every option and by script, changes nothing.
      for (let i = 0; i < 4; i++) await page.locator('#quizBody .qo').nth(i).click({ force: true });
      await page.evaluate(() => document.querySelectorAll('#quizBody .qo').forEach((b) => {
        b.click();
        b.dispatchEvent(new MouseEvent('click', { bubbles: true }));
      }));
      assert.equal((await read(page)).html, an.html, `${msg}: second answer ignored`);
    }
    await page.locator('#quizBody .qfb button').click();
  }
  const end = await read(page);
  // The score heading takes the focus (tabindex -1, set after drawing).
  assert.equal(end.html, `<h3 tabindex="-1">Score: ${score} / 10</h3><button class="btn pri" id="qAgain">New quiz</button>`);
  return { asked, score };
}

const mix = (asked) => [...asked].sort().join('');

test('quiz by tab: empty until opened, play, score, again, reopen, New quiz', async () => {
  const p = await session.open();
  const { page } = p;
  let st = await read(page);
  assert.equal(st.html, '', 'no quiz at load');
  assert.equal(st.paneHidden, true);
  for (const key of ['sf', 'calc', 'const']) {
    await page.click(`.tab[data-tab="${key}"]`);
    assert.equal((await read(page)).html, '', `still no quiz after opening ${key}`);
  }
  await page.click('.tab[data-tab="quiz"]');
  st = await read(page);
  assertQuestionOne(st, 'first opening by tab');
  assert.equal(st.quizTabOn, true);

  // All right, with second clicks tried on every question.
  let run = await play(page, () => true, { clickAgain: true });
  assert.equal(run.score, 10);
  assert.equal(mix(run.asked), '1111222333', 'four count, three report and three recall questions');

  // The score view survives leaving and reopening the pane, by tab and through the hook.
  const scoreView = (await read(page)).html;
  await page.click('.tab[data-tab="units"]');
  assert.equal((await read(page)).paneHidden, true);
  await page.click('.tab[data-tab="quiz"]');
  assert.equal((await read(page)).html, scoreView);
  await page.evaluate(() => { window.CU.open('sci'); window.CU.open('quiz'); });
  assert.equal((await read(page)).html, scoreView);

  await page.click('#qAgain');
  assertQuestionOne(await read(page), 'after qAgain');
  run = await play(page, () => false);
  assert.equal(run.score, 0);
  assert.equal(mix(run.asked), '1111222333');

  await page.click('#qAgain');
  run = await play(page, (k) => k % 2 === 0);
  assert.equal(run.score, 5);
  assert.equal(mix(run.asked), '1111222333');

  // Mid-quiz: reopening keeps the question, before and after an answer.
  await page.click('#qAgain');
  await page.locator('#quizBody .qo').nth(0).click();
  await page.locator('#quizBody .qfb button').click();
  const asking = await read(page);
  assert.match(asking.progress, /^Question 2 of 10 · Score [01]$/);
  await page.click('.tab[data-tab="sf"]');
  await page.click('.tab[data-tab="quiz"]');
  assert.equal((await read(page)).html, asking.html, 'the unanswered question is kept');
  await page.locator('#quizBody .qo').nth(1).click();
  const answered = await read(page);
  await page.evaluate(() => { window.CU.open('const'); window.CU.open('quiz'); });
  assert.equal((await read(page)).html, answered.html, 'the answered question is kept');

  // "New quiz" right after an answer, and again before answering.
  await page.click('#quizNew');
  assertQuestionOne(await read(page), 'New quiz after an answer');
  await page.locator('#quizBody .qo').nth(2).click();
  await page.locator('#quizBody .qfb button').click();
  await page.click('#quizNew');
  assertQuestionOne(await read(page), 'New quiz on an unanswered question');
  // and on the score view
  run = await play(page, () => true);
  await page.click('#quizNew');
  assertQuestionOne(await read(page), 'New quiz on the score view');
  await p.close();
});

test('the first quiz starts on "#quiz" at load, a later fragment change and CU.open', async () => {
  const cases = [
    ['#quiz at load', '#quiz', null],
    /* eslint-disable vql/page-side -- run in the page by page.evaluate(act) below */
    ['fragment change', '', () => { location.hash = '#quiz'; }],
    ['CU.open', '', () => { window.CU.open('quiz'); }],
    /* eslint-enable vql/page-side */
  ];
  for (const [name, hash, act] of cases) {
    const p = await session.open({ hash });
    const { page } = p;
    if (act) {
      assert.equal((await read(page)).html, '', `${name}: no quiz before`);
      await page.evaluate(act);
      await page.waitForFunction(() => document.querySelector('#quizBody').innerHTML !== '');
    }
    const st = await read(page);
    assertQuestionOne(st, name);
    assert.equal(st.quizTabOn, true, name);
    // Opening it again starts no new quiz.
    await page.locator('#quizBody .qo').nth(0).click();
    const answered = await read(page);
    await page.evaluate(() => { window.CU.open('units'); window.CU.open('quiz'); });
    assert.equal((await read(page)).html, answered.html, `${name}: reopening keeps the quiz`);
    await p.close();
  }
});

test('worked examples: "7" answered right, "12.11 + 18.0" answered wrong', async () => {
  const p = await session.open({ hash: '#quiz' });
  const { page } = p;
  // Draw new quizzes until the first question is the wanted one; the page's
  // generator is seeded so the search is repeatable.
  await p.context.addInitScript(() => {
    let a = 12345;
    Math.random = () => {
      a = (a + 0x6d2b79f5) >>> 0;
      let t = a;
      t = Math.imul(t ^ (t >>> 15), t | 1);
      t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
      return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
  });
  await page.reload();
  const cases = [
    ['How many significant figures are in <b>7</b>?', '1', '<p class="okt"><b>Correct.</b> All non-zero digits are significant.</p>', 1],
    ['Report 12.11 + 18.0 with the correct significant figures.', '3 × 10<sup>1</sup>',
      '<p class="badt"><b>Not quite.</b> Addition/subtraction: fewest decimal places.</p>', 0],
  ];
  for (const [question, choice, feedback, gain] of cases) {
    const tries = await page.evaluate((want) => {
      for (let n = 1; n <= 2000; n++) {
        if (document.querySelector('#quizBody h3.qq').innerHTML === want) return n;
        document.querySelector('#quizNew').click();
      }
      return 0;
    }, question);
    assert.ok(tries > 0, `${question} never came first`);
    const st = await read(page);
    assert.equal(st.progress, 'Question 1 of 10 · Score 0');
    const htmls = st.opts.map((o) => o.html);
    const idx = htmls.indexOf(choice);
    assert.ok(idx >= 0, `${choice} among ${htmls}`);
    await page.locator('#quizBody .qo').nth(idx).click();
    const an = await read(page);
    const answer = KEY.get(question).a;
    an.opts.forEach((o, i) => {
      const want = htmls[i] === answer ? 'qo ok' : i === idx ? 'qo bad' : 'qo';
      assert.equal(o.cls, want, `${question}: option ${htmls[i]}`);
    });
    assert.equal(an.fb, `${feedback}<button class="btn pri">Next question →</button>`);
    await page.locator('#quizBody .qfb button').click();
    assert.equal((await read(page)).progress, `Question 2 of 10 · Score ${gain}`);
  }
  // The hook exposes the live generator list.
  const hook = await page.evaluate(() => {
    const g = window.CU._t.QG;
    return { len: g.length, kinds: g.map((f) => f().q) };
  });
  assert.equal(hook.len, 3);
  assert.match(hook.kinds[0], /^How many significant figures are in <b>/);
  assert.match(hook.kinds[1], /^Report /);
  assert.match(hook.kinds[2], / = \?$/);
  await p.close();
});

// Practice and worksheets in the assembled page: a whole round by keyboard alone
// with what a screen reader is told, the review and "Practise the ones I missed";
// the worksheet printed from a seed (the same sheet again, the questions and the
// key on pages of their own); the script hook; and the self-check quiz's right
// option named and marked.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { axeViolations, heard, listenAsScreenReader, SEEDED_SCRIPT, useBrowser } from './harness.mjs';
import * as PAGE from '../node/page.mjs';

const session = useBrowser();

const active = (page) => page.evaluate(() => document.activeElement.id);

// The counting question on screen and its answer by the page's counter.
const askedCount = (page) => page.evaluate(() => {
  const q = document.querySelector('#prQ').textContent;
  const value = /^How many significant figures does (.*) have\?$/.exec(q)[1];
  return { q, n: window.CU._t.sigfigs(window.CU._t.parseNum(value.replace(/× 10(-?\d+)$/, '× 10^$1'))).n };
});

test('practice by keyboard: typed answers judged, heard, the focus carried on; review; the missed ones again', async () => {
  const view = await session.open({ hash: '#quiz' });
  const { page } = view;
  // One topic, counting, so that the test knows each answer from the counter.
  for (const box of await page.locator('#prTopics input').all()) {
    if (await box.getAttribute('value') !== 'count') await box.uncheck();
  }
  await listenAsScreenReader(page);
  await page.focus('#prStart');
  await page.keyboard.press('Enter');
  assert.equal(await active(page), 'prIn', 'the answer field takes the focus');
  assert.equal(await page.getAttribute('#prIn', 'aria-describedby'), 'prProg prQ');
  assert.equal(await page.textContent('label[for="prIn"]'), 'Your answer');
  // Enter on an empty field says so and judges nothing.
  await page.keyboard.press('Enter');
  assert.deepEqual(await heard(page), [['prSay', 'Type an answer first.']]);
  assert.equal(await page.textContent('#prFb'), '');

  const asked = [];
  for (let k = 1; k <= 10; k++) {
    assert.equal(await page.textContent('#prProg'), `Question ${k} of 10 · ${Math.ceil((k - 1) / 2)} right`);
    const { q, n } = await askedCount(page);
    asked.push(q);
    const right = k % 2 === 1;
    await page.keyboard.type(String(right ? n : n + 1));
    await page.keyboard.press('Enter');
    // The verdict in words and a sign, the answer and the reason; the same heard.
    const fb = await page.evaluate(() => [...document.querySelectorAll('#prFb p')].map((p) => p.textContent));
    assert.match(fb[0], right ? /^✓ Right\. .* has \d+ significant figures?\.$/ : /^✗ Not right\. .* has \d+ significant figures?, not \d+\.$/);
    assert.equal(fb[1], `Answer: ${n}`);
    assert.match(fb[2], /^Why: All non-zero digits are significant\./);
    const said = await heard(page);
    assert.equal(said.length, 1);
    assert.equal(said[0][0], 'prSay');
    assert.ok(said[0][1].startsWith(right ? 'Right. ' : 'Not right. ') && said[0][1].includes(fb[2]), said[0][1]);
    assert.equal(await active(page), 'prNext');
    assert.equal(await page.evaluate(() => document.querySelector('#prIn').readOnly && document.querySelector('#prCheck').disabled), true);
    await page.keyboard.press('Enter');
    assert.equal(await active(page), k < 10 ? 'prIn' : 'prRev', `after question ${k}`);
  }
  assert.equal(new Set(asked).size, 10, 'no question twice');

  // The review: every question, the answer given, the right one and why.
  const review = await page.evaluate(() => ({
    head: document.querySelector('#prRev').textContent,
    items: [...document.querySelectorAll('.prrev li')].map((li) => [li.className, ...[...li.querySelectorAll(':scope > p')].map((p) => p.textContent)]),
  }));
  assert.equal(review.head, 'Review: 5 of 10 right');
  assert.deepEqual(review.items.map((i) => i[1]), asked);
  review.items.forEach((item, k) => {
    assert.equal(item[0], k % 2 === 0 ? 'ok' : 'bad');
    assert.match(item[2], k % 2 === 0 ? /^Your answer: \d+ — ✓ right\.$/ : /^Your answer: \d+ — ✗ not right\. .*, not \d+\.$/);
    assert.match(item[3], /^Answer: \d+$/);
    assert.match(item[4], /^Why: /);
  });
  assert.deepEqual(await heard(page), [['prSay', 'Review: 5 of 10 right.']]);

  // Tab reaches "Practise the ones I missed": the five missed, in their order.
  await page.keyboard.press('Tab');
  assert.equal(await active(page), 'prMissed');
  await page.keyboard.press('Enter');
  assert.equal(await active(page), 'prIn');
  assert.equal(await page.textContent('#prProg'), 'Question 1 of 5 · 0 right');
  assert.equal(await page.textContent('#prQ'), asked[1]);
  // No topic ticked: nothing starts, and the status says why.
  for (const box of await page.locator('#prTopics input').all()) await box.uncheck();
  await page.click('#prStart');
  assert.equal(await page.textContent('#prSay'), 'Tick at least one topic.');
  assert.equal(await page.textContent('#prQ'), asked[1]);
  assert.deepEqual(await axeViolations(page), []);
  await view.close();
});

test('practice over every topic: an unreadable answer judged and answered, axe clean when answered and at the review', async () => {
  const view = await session.open({ hash: '#quiz' });
  const { page } = view;
  await page.click('#prStart');
  for (let k = 1; k <= 10; k++) {
    await page.fill('#prIn', 'x');
    await page.click('#prCheck');
    const fb = await page.evaluate(() => [...document.querySelectorAll('#prFb p')].map((p) => p.textContent));
    assert.match(fb[0], /^✗ Not right\. "x" (does not read as a number|is not a whole number)\. The answer is /);
    assert.ok(fb[0].endsWith(fb[1].replace(/^Answer: /, '') + '.'), fb.join(' | '));
    if (k === 1) assert.deepEqual(await axeViolations(page), [], 'answered');
    await page.click('#prNext');
  }
  assert.equal(await page.textContent('#prRev'), 'Review: 0 of 10 right');
  assert.deepEqual(await axeViolations(page), [], 'review');
  await view.close();
});

// The sheet for a seed, drawn by "Print worksheet" with window.print replaced: what
// was on the body and in the sheet while printing.
async function printSheet(page, seed, count) {
  await page.fill('#wsSeed', String(seed));
  await page.fill('#wsCount', String(count));
  await page.evaluate(() => {
    window.printed = [];
    window.print = () => window.printed.push({
      body: document.body.className, sheet: document.querySelector('#wsSheet').innerHTML,
    });
  });
  await page.click('#wsPrint');
  return page.evaluate(() => ({ printed: window.printed, after: document.body.className, say: document.querySelector('#wsSay').textContent }));
}

test('worksheet: printed from its seed, the same again, the seed on it, the key on a page of its own', async () => {
  const view = await session.open({ hash: '#quiz' });
  const { page } = view;
  assert.match(await page.inputValue('#wsSeed'), /^[1-9]\d{0,5}$/, 'a seed is offered');
  const a = await printSheet(page, 4242, 12);
  assert.equal(a.printed.length, 1);
  assert.equal(a.printed[0].body, 'wsprint', 'the print style shows the sheet alone while printing');
  assert.equal(a.after, '');
  const b = await printSheet(page, 4242, 12);
  assert.equal(b.printed[0].sheet, a.printed[0].sheet, 'the same seed and choices, the same sheet');
  assert.notEqual((await printSheet(page, 4243, 12)).printed[0].sheet, a.printed[0].sheet);
  await printSheet(page, 4242, 12);

  // The sheet: the questions of practiceQuestions for those choices, with space to
  // answer, then the key with the answers and reasons; the seed on both.
  const qs = PAGE.practiceQuestions({ types: PAGE.PRACTICE_TYPES.map((t) => t.id), count: 12, seed: 4242 });
  const sheet = await page.evaluate(() => ({
    heads: [...document.querySelectorAll('#wsSheet h2')].map((h) => h.textContent),
    about: [...document.querySelectorAll('#wsSheet h2 + p')].map((p) => p.textContent),
    questions: [...document.querySelectorAll('.wsq li')].map((li) => [...li.children].map((p) => p.textContent)),
    key: [...document.querySelectorAll('.wskey li')].map((li) => [...li.children].map((p) => p.textContent)),
    controls: document.querySelectorAll('#wsSheet button, #wsSheet input').length,
  }));
  // Powers of ten shown raised (a sup element): "10^-4", "10^−pH", "10^x".
  const plain = (t) => t.replace(/10\^([-−]?[0-9A-Za-z]+)/g, '10$1');
  assert.deepEqual(sheet.heads, ['Worksheet', 'Answer key']);
  for (const about of sheet.about) assert.match(about, /^Seed 4242 · 12 questions · Count significant figures, Round to n figures, /);
  assert.deepEqual(sheet.questions, qs.map((q) => [plain(q.prompt), 'Answer:']));
  assert.deepEqual(sheet.key, qs.map((q) => [plain(q.prompt), `Answer: ${plain(q.answer)}`, `Why: ${plain(q.reason)}`]));
  assert.equal(sheet.controls, 0);

  // On screen the sheet is not shown; printing a worksheet, it alone is, black on
  // white, the key starting a new page and no question split over two.
  const styles = () => page.evaluate(() => {
    const cs = (sel) => getComputedStyle(document.querySelector(sel));
    return {
      sheet: cs('#wsSheet').display,
      others: [...document.querySelectorAll('#pane-quiz > :not(.wsheet)')].map((e) => getComputedStyle(e).display),
      key: cs('.wskey').breakBefore,
      item: cs('.wsq li').breakInside,
      colour: cs('.wsq li').color,
      header: cs('header.top').display,
    };
  });
  assert.equal((await styles()).sheet, 'none');
  await page.emulateMedia({ media: 'print' });
  assert.equal((await styles()).sheet, 'none', 'printing the pane itself leaves the sheet out');
  await page.evaluate(() => document.body.classList.add('wsprint'));
  const print = await styles();
  assert.deepEqual(print, { sheet: 'block', others: ['none', 'none', 'none'], key: 'page', item: 'avoid', colour: 'rgb(0, 0, 0)', header: 'none' });
  // The printed document: the key's heading is the first line of a page.
  const pdf = (await page.pdf({ format: 'A4' })).toString('latin1');
  assert.ok((pdf.match(/\/Type\s*\/Page\b/g) || []).length >= 2, 'two pages at least');
  await page.emulateMedia({ media: 'screen' });
  await page.evaluate(() => document.body.classList.remove('wsprint'));

  // Wrong choices are named and nothing prints.
  for (const [seed, count, message] of [['x1', 12, /^The seed is a whole number/], [7, 41, /^The number of questions is a whole number from 5 to 40\.$/],
    [7, 4, /from 5 to 40/]]) {
    const r = await printSheet(page, seed, count);
    assert.equal(r.printed.length, 0);
    assert.match(r.say, message);
  }
  await view.close();
});

test('CU.practice and CU.judge: the same records as the modules give, type ids listed', async () => {
  const view = await session.open();
  const { page } = view;
  const got = await page.evaluate(() => {
    const qs = window.CU.practice({ types: ['convert', 'constant', 'calc'], count: 9, seed: 77 });
    return {
      types: window.CU.practice.types,
      qs,
      verdicts: qs.map((q) => window.CU.judge(q, q.answer)),
      wrong: window.CU.judge(qs[0], '0'),
      refused: (() => {
        try {
          window.CU.practice({ count: 100 });
        } catch (e) {
          return e.name + ': ' + e.message;
        }
        return '';
      })(),
      members: Object.keys(window.CU),
    };
  });
  assert.deepEqual(got.types, ['count', 'round', 'pair', 'calc', 'log', 'notation', 'convert', 'constant']);
  assert.deepEqual(got.qs, PAGE.practiceQuestions({ types: ['convert', 'constant', 'calc'], count: 9, seed: 77 }));
  assert.ok(got.verdicts.every((v, k) => v.right && v.answer === got.qs[k].answer));
  assert.equal(got.wrong.right, false);
  assert.equal(got.refused, 'RangeError: count: a whole number from 1 to 40');
  assert.deepEqual(got.members, ['_t', 'open', 'expr', 'readings', 'practice', 'judge']);
  await view.close();
});

test('self-check quiz: the right option named to screen readers and marked by a sign, the markup as it was', async () => {
  // The page's draws seeded, so that the cases below come up on every run.
  const view = await session.open({ hash: '#quiz', scripts: [SEEDED_SCRIPT, 'Math.random = window.seeded(5);'] });
  const { page } = view;
  const cases = new Set();
  for (let n = 0; n < 20; n++) {
    await page.click('#quizNew');
    const before = await page.evaluate(() => [...document.querySelectorAll('#quizBody .qo')].map((b) => b.outerHTML));
    await page.locator('#quizBody .qo').first().click();
    const seen = await page.evaluate(() => [...document.querySelectorAll('#quizBody .qo')].map((b) => ({
      cls: b.className, html: b.innerHTML, mark: getComputedStyle(b, '::after').content, name: b.getAttribute('aria-label'),
      // What a screen reader adds to the option's own text: its description.
      label: b.hasAttribute('aria-describedby')
        ? b.getAttribute('aria-describedby').split(' ').map((id) => document.getElementById(id).textContent).join(', ') : null,
    })));
    assert.deepEqual(seen.map((s) => s.html), before.map((h) => h.replace(/^<button class="qo">|<\/button>$/g, '')));
    const ok = seen.findIndex((s) => s.cls === 'qo ok');
    cases.add(ok === 0 ? 'picked right' : 'picked wrong');
    seen.forEach((s, i) => {
      if (i === ok) {
        assert.equal(s.label, 'right answer' + (ok === 0 ? ', your answer' : ''));
        assert.equal(s.name, null, 'the option keeps its own text as its name');
        assert.equal(s.mark, '"  ✓ right answer" / ""');
      } else if (i === 0) {
        assert.equal(s.cls, 'qo bad');
        assert.equal(s.label, 'your answer, not right');
        assert.equal(s.mark, '"  ✗ your answer" / ""');
      } else {
        assert.deepEqual([s.cls, s.label, s.mark], ['qo', null, 'none']);
      }
    });
  }
  assert.deepEqual([...cases].sort(), ['picked right', 'picked wrong']);
  await view.close();
});

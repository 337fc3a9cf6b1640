// The Quiz pane's practice and worksheets, beside the self-check quiz. Practice:
// the student picks topics and answers ten questions by typing, each judged at
// once with the right answer and its reason (also spoken by the status line), then
// a review of the round, from which the missed questions can be practised again.
// Worksheets: topics, a number of questions and a seed give a sheet to print, its
// questions with space to answer, then the answer key on a page of its own.
// Nothing is kept beyond the page's life.
import { judge } from '../quiz/judge.js';
import { PRACTICE_TYPES, practiceQuestions } from '../quiz/practice.js';
import { $, $$, toolsEl, toolsEsc } from './dom.js';

const PR_ROUND = 10; // questions in a practice round

// The round under way: its questions, the one asked, and the answers given so far
// ({ typed, verdict }).
const PR = { qs: [], i: 0, done: [] };

// A text into an element, a power of ten "10^-4" shown raised (read out "10 to the
// power -4" by the page's style).
function prRich(el, text) {
  const parts = text.split(/10\^([-\u2212]?[0-9A-Za-z]+)/);
  el.replaceChildren();
  parts.forEach((part, k) => {
    if (k % 2 === 0) {
      if (part) el.append(document.createTextNode(part));
      return;
    }
    el.append(document.createTextNode('10'), toolsEl('sup', '', part));
  });
  return el;
}

// An element holding a label in bold, then a text.
function prLine(tag, cls, label, text) {
  const e = toolsEl(tag, cls, '');
  e.append(toolsEl('b', '', label + ' '), prRich(toolsEl('span', '', ''), text));
  return e;
}

// The ticked topics of a topic list.
function prTopics(sel) {
  return $$(sel + ' input:checked').map((c) => c.value);
}

// Fills a topic list with a ticked box per question type.
function prTopicBoxes(box) {
  box.innerHTML += PRACTICE_TYPES.map((t) => '<label><input type="checkbox" value="' + t.id + '" checked> '
    + toolsEsc(t.label) + '</label>').join('');
}

// What the status line says (read out by screen readers).
function prSay(text) {
  $('#prSay').textContent = text.replace(/10\^/g, '10 to the power ');
}

// Starts a round of the given questions, at the first.
function prStart(qs) {
  PR.qs = qs;
  PR.i = 0;
  PR.done = [];
  prAsk();
}

// Shows the current question with an empty answer field, which takes the focus.
function prAsk() {
  const body = $('#prBody');
  const q = PR.qs[PR.i];
  const prog = toolsEl('p', 'muted', 'Question ' + (PR.i + 1) + ' of ' + PR.qs.length + ' \u00b7 '
    + PR.done.filter((d) => d.verdict.right).length + ' right');
  prog.id = 'prProg';
  const head = prRich(toolsEl('h3', 'prq', ''), q.prompt);
  head.id = 'prQ';
  head.tabIndex = -1;
  const row = toolsEl('div', 'ctl', '');
  const label = toolsEl('label', '', 'Your answer' + (q.unit ? ' (with its unit)' : ''));
  label.htmlFor = 'prIn';
  const input = document.createElement('input');
  input.id = 'prIn';
  input.type = 'text';
  input.autocomplete = 'off';
  input.spellcheck = false;
  input.setAttribute('aria-describedby', 'prProg prQ');
  const check = toolsEl('button', 'btn pri', 'Check');
  check.id = 'prCheck';
  row.append(label, input, check);
  const fb = toolsEl('div', 'prfb', '');
  fb.id = 'prFb';
  body.replaceChildren(prog, head, row, fb);
  check.addEventListener('click', prCheck);
  input.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') {
      e.preventDefault();
      prCheck();
    }
  });
  prSay('');
  input.focus();
}

// Judges the typed answer (once): the verdict in words and a mark, the right
// answer and its reason, and the button on, which takes the focus.
function prCheck() {
  const input = $('#prIn');
  if (input.readOnly) return;
  const typed = input.value;
  if (typed.trim() === '') {
    prSay('Type an answer first.');
    input.focus();
    return;
  }
  const q = PR.qs[PR.i];
  const verdict = judge(q, typed);
  PR.done.push({ typed, verdict });
  input.readOnly = true;
  $('#prCheck').disabled = true;
  const head = toolsEl('p', verdict.right ? 'okt' : 'badt', '');
  head.append(toolsEl('b', '', verdict.right ? '\u2713 Right.' : '\u2717 Not right.'), document.createTextNode(' '),
    prRich(toolsEl('span', '', ''), verdict.message));
  const last = PR.i + 1 >= PR.qs.length;
  const next = toolsEl('button', 'btn pri', last ? 'See the review' : 'Next question \u2192');
  next.id = 'prNext';
  $('#prFb').replaceChildren(head, prLine('p', '', 'Answer:', q.answer), prLine('p', 'muted', 'Why:', q.reason), next);
  next.addEventListener('click', () => {
    PR.i++;
    if (PR.i < PR.qs.length) prAsk();
    else prReview();
  });
  prSay((verdict.right ? 'Right. ' : 'Not right. ') + verdict.message + ' Why: ' + q.reason);
  next.focus();
}

// The round's review: every question with the answer given, the right one and
// the reason; the missed ones can be practised again.
function prReview() {
  const body = $('#prBody');
  const right = PR.done.filter((d) => d.verdict.right).length;
  const head = toolsEl('h3', '', 'Review: ' + right + ' of ' + PR.qs.length + ' right');
  head.id = 'prRev';
  head.tabIndex = -1;
  const list = toolsEl('ol', 'prrev', '');
  PR.qs.forEach((q, k) => {
    const d = PR.done[k];
    const li = toolsEl('li', d.verdict.right ? 'ok' : 'bad', '');
    const given = toolsEl('p', '', '');
    given.append(toolsEl('b', '', 'Your answer: '), toolsEl('span', 'mono', d.typed),
      document.createTextNode(' \u2014 ' + (d.verdict.right ? '\u2713 right.' : '\u2717 not right. ')),
      prRich(toolsEl('span', '', ''), d.verdict.right ? '' : d.verdict.message));
    li.append(prRich(toolsEl('p', 'prq', ''), q.prompt), given, prLine('p', '', 'Answer:', q.answer),
      prLine('p', 'muted', 'Why:', q.reason));
    list.append(li);
  });
  const missed = PR.qs.filter((q, k) => !PR.done[k].verdict.right);
  const row = toolsEl('div', 'ctl', '');
  if (missed.length) {
    const again = toolsEl('button', 'btn pri', 'Practise the ones I missed');
    again.id = 'prMissed';
    again.addEventListener('click', () => prStart(missed));
    row.append(again);
  }
  const fresh = toolsEl('button', 'btn' + (missed.length ? '' : ' pri'), 'New round');
  fresh.id = 'prAgain';
  fresh.addEventListener('click', prBegin);
  row.append(fresh);
  body.replaceChildren(head, list, row);
  prSay(head.textContent + '.');
  head.focus();
}

// A fresh round of the ticked topics.
function prBegin() {
  const types = prTopics('#prTopics');
  if (types.length === 0) {
    prSay('Tick at least one topic.');
    $('#prTopics input').focus();
    return;
  }
  prStart(practiceQuestions({ types, count: PR_ROUND }));
}

// A seed to offer: a whole number of up to six digits.
function wsNewSeed() {
  $('#wsSeed').value = String(1 + Math.floor(Math.random() * 999999));
}

// The worksheet's choices, or the message of what is wrong with them.
function wsChoices() {
  const types = prTopics('#wsTopics');
  const count = Number($('#wsCount').value);
  const seed = $('#wsSeed').value.trim();
  if (types.length === 0) return { error: 'Tick at least one topic.' };
  if (!Number.isInteger(count) || count < 5 || count > 40) return { error: 'The number of questions is a whole number from 5 to 40.' };
  if (!/^\d{1,9}$/.test(seed)) return { error: 'The seed is a whole number of up to nine digits.' };
  return { types, count, seed: Number(seed) };
}

// The sheet for the choices: the questions with space to answer, then the key.
function wsSheet(c, qs) {
  const names = PRACTICE_TYPES.filter((t) => c.types.includes(t.id)).map((t) => t.label).join(', ');
  const about = 'Seed ' + c.seed + ' \u00b7 ' + qs.length + ' questions \u00b7 ' + names;
  const page = toolsEl('div', 'wspage', '');
  const qlist = toolsEl('ol', 'wsq', '');
  for (const q of qs) {
    const li = toolsEl('li', '', '');
    li.append(prRich(toolsEl('p', '', ''), q.prompt), toolsEl('p', 'wsans', 'Answer:'));
    qlist.append(li);
  }
  page.append(toolsEl('h2', '', 'Worksheet'), toolsEl('p', '', about),
    toolsEl('p', 'wsname', 'Name: ______________________________   Date: ______________'), qlist);
  const key = toolsEl('div', 'wskey', '');
  const klist = toolsEl('ol', '', '');
  for (const q of qs) {
    const li = toolsEl('li', '', '');
    li.append(prRich(toolsEl('p', '', ''), q.prompt), prLine('p', '', 'Answer:', q.answer), prLine('p', '', 'Why:', q.reason));
    klist.append(li);
  }
  key.append(toolsEl('h2', '', 'Answer key'), toolsEl('p', '', about), klist);
  $('#wsSheet').replaceChildren(page, key);
}

// Prints the worksheet: the sheet is drawn, and the page's print style shows it
// alone while the body has the class "wsprint".
function wsPrint() {
  const c = wsChoices();
  if (c.error) {
    $('#wsSay').textContent = c.error;
    return;
  }
  const qs = practiceQuestions(c);
  wsSheet(c, qs);
  $('#wsSay').textContent = qs.length < c.count
    ? 'These topics give only ' + qs.length + ' different questions; the sheet has them all.' : '';
  document.body.classList.add('wsprint');
  window.print();
  document.body.classList.remove('wsprint');
}

// Wires practice and worksheets: the topic lists, the buttons, a seed offered.
export function initPractice() {
  prTopicBoxes($('#prTopics'));
  prTopicBoxes($('#wsTopics'));
  $('#prStart').addEventListener('click', prBegin);
  $('#wsNewSeed').addEventListener('click', wsNewSeed);
  $('#wsPrint').addEventListener('click', wsPrint);
  wsNewSeed();
}

// The self-check quiz answered: its right option is described to screen readers as
// the right answer (and the option picked as the student's answer, not right when
// so), beside the marks its classes show. The words stand in hidden elements of the
// pane and the option's own text stays its name, as it is seen.
export function quizNameAnswer(btns, right, picked) {
  btns[right].setAttribute('aria-describedby', picked === right ? 'qOkSay qMineSay' : 'qOkSay');
  if (picked !== right) btns[picked].setAttribute('aria-describedby', 'qMineSay qBadSay');
}

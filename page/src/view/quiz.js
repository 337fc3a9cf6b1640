// The quiz pane: ten questions in turn with feedback and a score.
import { QS, quizMarkup, quizRound } from '../quiz/round.js';
import { $, $$ } from './dom.js';
import { quizNameAnswer } from './practice.js';
import { onPaneOpen } from './shell.js';

// A fresh quiz, drawn at question 1.
function newQuiz() {
  quizRound();
  showQ();
}

// Draws the current question, or the score once every question is behind. Its
// heading can take the focus (quizFocus), and the feedback is read out by
// screen readers when it appears.
function showQ() {
  const body = $('#quizBody');
  body.innerHTML = quizMarkup();
  $('h3', body).tabIndex = -1;
  if (QS.qi >= QS.QZ.length) {
    $('#qAgain', body).addEventListener('click', () => {
      newQuiz();
      quizFocus();
    });
    return;
  }
  const it = QS.QZ[QS.qi];
  $('.qfb', body).setAttribute('aria-live', 'polite');
  const btns = $$('.qo', body);
  // One answer per question: disabled buttons take no clicks, and the flag also
  // guards against clicks dispatched by script.
  let answered = false;
  btns.forEach((b, i) => b.addEventListener('click', () => {
    if (answered) return;
    answered = true;
    const good = it.o[i] === it.a;
    if (good) QS.sc++;
    btns.forEach((x, k) => {
      x.disabled = true;
      if (it.o[k] === it.a) x.classList.add('ok');
    });
    quizNameAnswer(btns, it.o.indexOf(it.a), i);
    if (!good) b.classList.add('bad');
    const fb = $('.qfb', body);
    fb.innerHTML = '<p class="' + (good ? 'okt' : 'badt') + '"><b>' + (good ? 'Correct.' : 'Not quite.') + '</b> '
      + it.why + '</p>'
      + '<button class="btn pri">' + (QS.qi + 1 < QS.QZ.length ? 'Next question \u2192' : 'See score') + '</button>';
    const next = $('button', fb);
    next.addEventListener('click', () => {
      QS.qi++;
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
  if (QS.QZ.length === 0) newQuiz();
}

// Wires the "New quiz" button; the first quiz starts when the pane first opens.
export function initQuiz() {
  onPaneOpen('quiz', quizOpened);
  $('#quizNew').addEventListener('click', () => {
    newQuiz();
    quizFocus();
  });
}

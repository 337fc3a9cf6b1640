// The self-check quiz's state and its start: the ten items, the current
// question's index and the score so far.
import { QG, quizUniq } from './questions.js';
import { shuf } from './random.js';

export const QS = { QZ: [], qi: 0, sc: 0 };

// A fresh quiz of four q1, three q2 and three q3 items in random order, at question 1
// with a score of 0.
export function quizRound() {
  const items = [];
  for (let k = 0; k < 10; k++) items.push(QG[k % 3]());
  QS.QZ = shuf(items);
  QS.qi = 0;
  QS.sc = 0;
}

// The markup of the current question (its repeated options dropped from the item
// first), or of the score once every question is behind.
export function quizMarkup() {
  if (QS.qi >= QS.QZ.length) {
    return '<h3>Score: ' + QS.sc + ' / ' + QS.QZ.length + '</h3><button class="btn pri" id="qAgain">New quiz</button>';
  }
  const it = QS.QZ[QS.qi];
  it.o = quizUniq(it.o);
  return '<p class="muted">Question ' + (QS.qi + 1) + ' of ' + QS.QZ.length + ' \u00b7 Score ' + QS.sc + '</p>'
    + '<h3 class="qq">' + it.q + '</h3>'
    + '<div class="qopts">' + it.o.map((o) => '<button class="qo">' + o + '</button>').join('') + '</div>'
    + '<div class="qfb"></div>';
}

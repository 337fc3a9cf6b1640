// Start-up, each step complete before the next: the reference tables, the counter
// and rounding tool, the calculator, the converter, the quiz button, then the
// tabs, the fragment, the Download menu, and last the script hook. Practice and
// worksheets are wired with the quiz, after it.
import { tconv } from './calc/convert.js';
import { exprEval } from './calc/expr.js';
import { readingsOf } from './calc/readings.js';
import { roundSig } from './core/doubles.js';
import { parseNum, val } from './core/notation.js';
import { decimals, sigfigs } from './core/sigfigs.js';
import { judge } from './quiz/judge.js';
import { PRACTICE_TYPES, practiceQuestions } from './quiz/practice.js';
import { QG } from './quiz/questions.js';
import { initCalc } from './view/calc.js';
import { initConv } from './view/converter.js';
import { initPractice } from './view/practice.js';
import { initQuiz } from './view/quiz.js';
import { initSF } from './view/sf.js';
import { initShell, openTab } from './view/shell.js';
import { initTables } from './view/tables.js';

initTables();
initSF();
initCalc();
initConv();
initQuiz();
initPractice();
initShell();

window.CU = {
  _t: { parseNum: parseNum, sigfigs: sigfigs, roundSig: roundSig, decimals: decimals, val: val, QG: QG, tconv: tconv },
  open: openTab,
  expr: exprEval,
  // Repeated readings: { n, mean, s, u, unit, text, expr, error }.
  readings: (text) => readingsOf(text),
};

// Practice for scripts: CU.practice({ types, count, seed }) gives the question
// records, CU.practice.types the type ids, CU.judge(question, typed) the verdict.
window.CU.practice = (options) => practiceQuestions(options);
window.CU.practice.types = PRACTICE_TYPES.map((t) => t.id);
window.CU.judge = judge;

// Every module of the page's UI code that the tests call, in one import. The data
// script runs first (load.mjs), as in the page.
import './load.mjs';

export * from '../../page/src/core/notation.js';
export * from '../../page/src/core/sigfigs.js';
export * from '../../page/src/core/digits.js';
export * from '../../page/src/core/doubles.js';
export * from '../../page/src/core/decimal.js';
export * from '../../page/src/calc/expr.js';
export * from '../../page/src/calc/convert.js';
export * from '../../page/src/quiz/questions.js';
export * from '../../page/src/quiz/round.js';
export * from '../../page/src/quiz/random.js';
export * from '../../page/src/data/quiz.js';
export * from '../../page/src/calc/pair.js';
export * from '../../page/src/core/precision.js';
export * from '../../page/src/core/rules.js';
export * from '../../page/src/calc/ops.js';
export * from '../../page/src/calc/units.js';
export * from '../../page/src/data/constants.js';
export * from '../../page/src/data/units.js';
export * from '../../page/src/quiz/facts.js';
export * from '../../page/src/quiz/seeded.js';
export * from '../../page/src/quiz/practice.js';
export * from '../../page/src/quiz/judge.js';
export * from '../../page/src/calc/uncertainty.js';
export * from '../../page/src/calc/readings.js';

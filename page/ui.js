window.__SRC__ = document.documentElement.outerHTML;
/* VQL Constants, Units & Significant Figures — UI */
(function () {
'use strict';
@@include ui/shell.js@@
@@include ui/numbers.js@@
@@include ui/decimal.js@@
@@include ui/expr.js@@
@@include ui/tools.js@@
@@include ui/converter.js@@
@@include ui/quiz.js@@
@@include ui/start.js@@
})();

window.__SRC__ = document.documentElement.outerHTML;
/* VQL Constants, Units & Significant Figures — UI */
(function () {
'use strict';
@@bundle src/main.js@@
})();

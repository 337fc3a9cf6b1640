// uses: quiz
// Element lookups: the first match, and every match as a true array.
function $(sel, root) { return (root || document).querySelector(sel); }
function $$(sel, root) { return Array.from((root || document).querySelectorAll(sel)); }

// Shows the pane of `key` and marks its tab; a key naming no pane hides them all.
// The quiz is told when its pane opens (its first opening starts a quiz).
function openTab(key) {
  $$('.tab').forEach(function (t) { t.classList.toggle('on', t.dataset.tab === key); });
  $$('.pane').forEach(function (p) { p.hidden = p.id !== 'pane-' + key; });
  if (key === 'quiz') quizOpened();
}

// Opens the pane the address's fragment names. Anything else (empty, a broken
// percent escape, a foreign word) is left alone; the text is only ever compared
// with the panes' ids, never used as a selector.
function fromHash() {
  let key;
  try {
    key = decodeURIComponent(location.hash.slice(1));
  } catch (e) {
    return;
  }
  if (!key) return;
  if (!$$('.pane').some(function (p) { return p.id === 'pane-' + key; })) return;
  openTab(key);
}

// The offline copy: the page as captured at load, saved under a fixed name.
function saveOffline() {
  const blob = new Blob(['<!DOCTYPE html>\n' + window.__SRC__], { type: 'text/html' });
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = 'VQL_Constants_Units_SigFigs_Offline.html';
  document.body.appendChild(link);
  link.click();
  link.remove();
}

// Tabs write the fragment without a new history entry and scroll to the top;
// the fragment is followed at start-up and on every change; the Download menu
// opens and closes on its button and closes on any other click.
function initShell() {
  $$('.tab').forEach(function (t) {
    t.addEventListener('click', function () {
      const key = t.dataset.tab;
      openTab(key);
      history.replaceState(null, '', '#' + key);
      window.scrollTo(window.scrollX, 0);
    });
  });
  window.addEventListener('hashchange', fromHash);
  fromHash();
  $('#dlOffline').addEventListener('click', saveOffline);
  const menu = $('#dlMenu');
  $('#dlBtn').addEventListener('click', function (e) {
    e.stopPropagation();
    menu.hidden = !menu.hidden;
  });
  document.addEventListener('click', function () { menu.hidden = true; });
}

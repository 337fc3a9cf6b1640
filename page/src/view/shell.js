// The page shell: tabs and panes, the address's fragment, the Download menu and
// the offline copy, and copying of selections.
import { $, $$ } from './dom.js';

// Shows the pane of `key` and marks its tab, for the eye (class `on`) and for
// screen readers (aria-selected); only the marked tab is reached by Tab, the
// others by the arrow keys. A key naming no pane hides them all and marks none,
// and then the first tab is the one Tab reaches. The marked tab is scrolled into
// the tab row's view. A pane that asked to be told (onPaneOpen) is told each
// time it opens.
export function openTab(key) {
  const tabs = $$('.tab');
  const known = tabs.some(function (t) { return t.dataset.tab === key; });
  tabs.forEach(function (t, i) {
    const on = t.dataset.tab === key;
    t.classList.toggle('on', on);
    t.setAttribute('aria-selected', String(on));
    t.tabIndex = on || (!known && i === 0) ? 0 : -1;
  });
  $$('.pane').forEach(function (p) { p.hidden = p.id !== 'pane-' + key; });
  shellReveal();
  if (Object.prototype.hasOwnProperty.call(SHELL_OPENED, key)) SHELL_OPENED[key]();
}

// What each pane does when it opens, by pane key.
const SHELL_OPENED = {};

// Has fn run whenever the pane of `key` opens.
export function onPaneOpen(key, fn) {
  SHELL_OPENED[key] = fn;
}

// How far the tab row's faded edges reach into it.
const SHELL_FADE = 28;

// Where the tab row scrolls, brings the marked tab whole into view, clear of the
// faded edges, by scrolling the row alone (never the page).
function shellReveal() {
  const nav = $('nav.tabs');
  const t = $('.tab.on', nav);
  if (t && nav.scrollWidth > nav.clientWidth) {
    const n = nav.getBoundingClientRect();
    const r = t.getBoundingClientRect();
    if (r.left < n.left + SHELL_FADE) nav.scrollLeft -= n.left + SHELL_FADE - r.left;
    else if (r.right > n.right - SHELL_FADE) nav.scrollLeft += r.right - n.right + SHELL_FADE;
  }
  shellCue();
}

// Marks the ends of the tab row that hide tabs: `fl` when there is more to the
// left, `fr` when there is more to the right (the style sheet fades those edges).
function shellCue() {
  const nav = $('nav.tabs');
  nav.classList.toggle('fl', nav.scrollLeft > 1);
  nav.classList.toggle('fr', nav.scrollLeft < nav.scrollWidth - nav.clientWidth - 1);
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

// A tab's action, by click or by key: its pane opens, the fragment names it
// without a new history entry, and the window goes back to the top.
function shellPick(t) {
  const key = t.dataset.tab;
  openTab(key);
  history.replaceState(null, '', '#' + key);
  window.scrollTo(window.scrollX, 0);
}

// Left and Right (round from one end to the other), Home and End move the focus
// to a tab and open its pane.
function shellTabKey(e) {
  const tabs = $$('.tab');
  const i = tabs.indexOf(e.target);
  const n = tabs.length;
  let to = -1;
  if (e.key === 'ArrowLeft') to = (i + n - 1) % n;
  else if (e.key === 'ArrowRight') to = (i + 1) % n;
  else if (e.key === 'Home') to = 0;
  else if (e.key === 'End') to = n - 1;
  if (i < 0 || to < 0 || e.altKey || e.ctrlKey || e.metaKey) return;
  e.preventDefault();
  tabs[to].focus({ preventScroll: true });
  shellPick(tabs[to]);
}

// Opens or closes the Download menu, its button telling screen readers which;
// closing it with the focus inside gives the focus back to the button.
function shellMenu(open) {
  const menu = $('#dlMenu');
  const btn = $('#dlBtn');
  if (!open && menu.contains(document.activeElement)) btn.focus();
  menu.hidden = !open;
  btn.setAttribute('aria-expanded', String(open));
}

// Superscript characters and the plain characters they stand for.
const SHELL_SUP = '\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079\u207b\u207a\u207f';

const SHELL_PLAIN = '0123456789-+n';

// A copied selection keeps its powers and indices in its plain text: a
// superscript becomes "^" and its text, a subscript "_" and its text, a run of
// superscript characters "^" and the plain characters (the minus sign as "-"),
// so "6.022 140 76 × 10<sup>23</sup>" pastes as "6.022 140 76 × 10^23", which
// the number fields read back. Copy buttons and the constants' name buttons are
// left out; the copied markup is
// the selection's own. Copies out of text fields are the browser's.
function shellCopy(e) {
  const sel = document.getSelection();
  if (!e.clipboardData || !sel || sel.isCollapsed || /^(INPUT|TEXTAREA)$/.test(e.target.nodeName)) return;
  const box = document.createElement('div');
  for (let i = 0; i < sel.rangeCount; i++) box.appendChild(sel.getRangeAt(i).cloneContents());
  $$('.cp, .nm', box).forEach(function (b) { b.remove(); });
  const html = box.innerHTML;
  $$('sup, sub', box).forEach(function (s) {
    s.replaceWith((s.nodeName === 'SUP' ? '^' : '_') + s.textContent.replace(/\u2212/g, '-'));
  });
  // Laid out (out of sight) for a moment, so that its text keeps the line breaks
  // and cell tabs of the page's own copy.
  box.className = 'sr';
  document.body.appendChild(box);
  const text = box.innerText.replace(new RegExp('[' + SHELL_SUP + ']+', 'g'), function (run) {
    return '^' + Array.from(run, function (c) { return SHELL_PLAIN[SHELL_SUP.indexOf(c)]; }).join('');
  });
  box.remove();
  e.clipboardData.setData('text/plain', text);
  e.clipboardData.setData('text/html', html);
  e.preventDefault();
}

// Puts `text` on the clipboard: through the browser's clipboard where the page
// may use it, else by copying it out of a hidden text field (for pages opened
// from a file where that is refused). Resolves to whether it was copied.
export function shellClip(text) {
  function byField() {
    const back = document.activeElement;
    const area = document.createElement('textarea');
    area.value = text;
    area.className = 'sr';
    area.setAttribute('readonly', '');
    document.body.appendChild(area);
    area.select();
    let done = false;
    try {
      done = document.execCommand('copy');
    } catch (err) {
      done = false;
    }
    area.remove();
    if (back) back.focus();
    return done;
  }
  if (navigator.clipboard && navigator.clipboard.writeText) {
    return navigator.clipboard.writeText(text).then(function () { return true; }, byField);
  }
  return Promise.resolve(byField());
}

// Tabs open their pane on a click and on the arrow, Home and End keys; the
// fragment is followed at start-up and on every change. The Download menu opens
// and closes on its button and closes on any other click, on Escape (the focus
// going back to the button) and when the focus moves on past it. Copied
// selections keep their powers readable.
export function initShell() {
  const nav = $('nav.tabs');
  $$('.tab').forEach(function (t) {
    t.addEventListener('click', function () { shellPick(t); });
  });
  nav.addEventListener('keydown', shellTabKey);
  nav.addEventListener('scroll', shellCue, { passive: true });
  window.addEventListener('resize', shellCue);
  window.addEventListener('hashchange', fromHash);
  fromHash();
  // The first cue waits for the first layout, which start-up does not force.
  requestAnimationFrame(shellCue);
  $('#dlOffline').addEventListener('click', saveOffline);
  const menu = $('#dlMenu');
  const dl = $('.dl');
  $('#dlBtn').addEventListener('click', function (e) {
    e.stopPropagation();
    shellMenu(menu.hidden);
  });
  document.addEventListener('click', function () { shellMenu(false); });
  document.addEventListener('keydown', function (e) {
    if (e.key !== 'Escape' || menu.hidden) return;
    shellMenu(false);
    $('#dlBtn').focus();
  });
  dl.addEventListener('focusout', function (e) {
    if (e.relatedTarget && !dl.contains(e.relatedTarget)) shellMenu(false);
  });
  document.addEventListener('copy', shellCopy);
}

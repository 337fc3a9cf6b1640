// The page's content security policy: it admits the page's own scripts, style sheet
// and style attributes by the hashes of their text as shipped, and nothing else. The
// harness fails every test here (and everywhere) on a violation it did not expect.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { useBrowser, useScratch, PAGE_PATH, PAGE_URL } from './harness.mjs';
import { ROOT, PAGE_DIR } from '../node/load.mjs';

const POLICY_META = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/;
const OFFLINE_NAME = 'VQL_Constants_Units_SigFigs_Offline.html';
const source = (text) => `'sha256-${crypto.createHash('sha256').update(text, 'utf8').digest('base64')}'`;

const session = useBrowser();
const scratch = useScratch('vql-policy-');

// Saves the offline copy through the Download menu and returns its path.
async function saveOffline(page, dir) {
  await page.click('#dlBtn');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#dlOffline')]);
  const file = path.join(scratch.dir, dir, OFFLINE_NAME);
  await download.saveAs(file);
  return file;
}

test('the policy holds the SHA-256 of the scripts, the style sheet and the style attributes as shipped', async () => {
  const html = fs.readFileSync(PAGE_PATH, 'utf8');
  const view = await session.open();
  try {
    // The shipped file taken apart by the browser's parser, without running it.
    const parts = await view.page.evaluate((text) => {
      const doc = new DOMParser().parseFromString(text, 'text/html');
      return {
        scripts: [...doc.scripts].map((s) => s.textContent),
        sheets: [...doc.querySelectorAll('style')].map((s) => s.textContent),
        attributes: [...doc.querySelectorAll('[style]')].map((e) => e.getAttribute('style')),
        second: doc.head.children[1].outerHTML,
      };
    }, html);
    assert.equal(parts.scripts.length, 2);
    assert.equal(parts.sheets.length, 1);
    assert.deepEqual(parts.attributes, ['overflow-x:auto', 'width:70px']);
    const policy = POLICY_META.exec(html)[1];
    assert.equal(policy, [
      "default-src 'none'",
      `script-src ${parts.scripts.map(source).join(' ')}`,
      `style-src ${source(parts.sheets[0])} 'unsafe-hashes' ${parts.attributes.map(source).join(' ')}`,
      "base-uri 'none'",
      "form-action 'none'",
    ].join('; '));
    // Right after the charset, the first thing the parser meets after it.
    assert.equal(parts.second, `<meta http-equiv="Content-Security-Policy" content="${policy}">`);
    assert.ok(html.includes(`<meta charset="utf-8">\n${parts.second}\n`));
  } finally {
    await view.close();
  }
});

test('the scripts build no markup with a style or event attribute, which the policy would refuse', () => {
  const html = fs.readFileSync(PAGE_PATH, 'utf8');
  const scripts = [...html.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((m) => m[1]);
  assert.equal(scripts.length, 2);
  for (const text of scripts) {
    assert.deepEqual([...text.matchAll(/<[a-z][^<>]*\s(?:style|on[a-z]+)\s*=/gi)].map((m) => m[0]), []);
  }
});

test('every pane, tool, the quiz and the Download menu run without a single violation', async () => {
  const view = await session.open();
  const { page } = view;
  try {
    // The two style attributes of the markup apply.
    assert.deepEqual(await page.evaluate(() => [
      getComputedStyle(document.getElementById('cT').parentElement).overflowX,
      getComputedStyle(document.getElementById('rN')).width,
    ]), ['auto', '70px']);
    assert.ok(await page.locator('#cT tr').count() > 10, 'constants table filled');

    await page.click('.tab[data-tab="units"]');
    await page.selectOption('#uc', 'temperature');
    await page.fill('#uv', '25');
    await page.selectOption('#uf', '°C');
    await page.selectOption('#ut', 'K');
    assert.match(await page.textContent('#uOut'), /298\.15/);

    await page.click('.tab[data-tab="sf"]');
    await page.fill('#sfIn', '1.20e3');
    assert.equal(await page.textContent('#sfOut .res'), '3 significant figures');
    await page.click('.ex button[data-n="0.000340"]');
    assert.equal(await page.textContent('#sfOut .res'), '3 significant figures');
    await page.fill('#rIn', '2.4567');
    await page.fill('#rN', '2');
    assert.equal(await page.textContent('#rOut .res'), '2.5');

    await page.click('.tab[data-tab="calc"]');
    await page.fill('#aIn', '4.56');
    await page.selectOption('#op', '×');
    await page.fill('#bIn', '1.4');
    assert.match(await page.innerHTML('#calcOut'), /<b>6\.4<\/b>/);

    await page.click('.tab[data-tab="sci"]');
    assert.equal(await page.isVisible('#pane-sci'), true);

    await page.click('.tab[data-tab="quiz"]');
    for (let k = 0; k < 10; k++) {
      await page.locator('#quizBody .qo').first().click();
      await page.click('#quizBody .btn.pri');
    }
    assert.match(await page.textContent('#quizBody h3'), /^Score: \d+ \/ 10$/);
    await page.click('#qAgain');
    await page.click('#quizNew');

    await page.evaluate(() => { location.hash = '#units'; });
    await page.waitForFunction(() => !document.getElementById('pane-units').hidden);
    await page.click('#dlBtn');
    await page.click('footer');
    assert.equal(await page.isHidden('#dlMenu'), true);
    await saveOffline(page, 'panes');
  } finally {
    await view.close();
  }
});

// Injected markup, as a slip in a view's markup would put it in the page. `hit` names
// what the markup records when its script runs without the policy (null: the HTML
// parser itself never runs it); `directives` are the violations the policy reports.
const INJECTIONS = [
  { name: 'img onerror', sink: 'html', markup: '<img src=x onerror="window.policyHits.push(\'img\')">',
    hit: 'img', directives: ['img-src', 'script-src-attr'] },
  // A script inserted as markup is inert by the HTML rules, policy or not...
  { name: 'script as markup', sink: 'html', markup: '<script>window.policyHits.push(\'markup\')</script>',
    hit: null, directives: [] },
  // ...so it is forced through a fragment parsed for the document, whose scripts do run.
  { name: 'script forced', sink: 'fragment', markup: '<script>window.policyHits.push(\'script\')</script>',
    hit: 'script', directives: ['script-src-elem'] },
  { name: 'javascript: link', sink: 'html', click: '#policyLink',
    markup: '<a id="policyLink" href="javascript:window.policyHits.push(\'link\')">go</a>',
    hit: 'link', directives: ['script-src-elem'] },
  { name: 'form', sink: 'html', click: '#policyForm button',
    markup: '<form id="policyForm" action="https://example.com/" method="get"><button>send</button></form>',
    hit: null, directives: ['form-action'] },
  { name: 'base', sink: 'html', markup: '<base href="https://example.com/">', hit: null, directives: ['base-uri'] },
  { name: 'style element', sink: 'html', markup: '<style>#pane-const h2 { color: rgb(255, 0, 0) }</style>',
    hit: null, directives: ['style-src-elem'] },
  { name: 'style attribute', sink: 'html', markup: '<p id="policyRed" style="color: rgb(255, 0, 0)">red</p>',
    hit: null, directives: ['style-src-attr'] },
];

function inject({ sink, markup }) {
  const main = document.querySelector('main');
  if (sink === 'html') main.insertAdjacentHTML('beforeend', markup);
  else main.append(document.createRange().createContextualFragment(markup));
}

// A click in the page itself (the driver's own click would wait for the refused
// navigation of the form).
function click(sel) {
  document.querySelector(sel).click();
}

// Whether any injected look took effect.
const RED = () => [document.querySelector('#pane-const h2'), document.getElementById('policyRed')]
  .some((e) => e && getComputedStyle(e).color === 'rgb(255, 0, 0)');

test('injected markup runs nothing, and each attempt is reported', async () => {
  const view = await session.open({ scripts: ['window.policyHits = [];'] });
  const { page } = view;
  try {
    for (const kase of INJECTIONS) {
      await page.evaluate(inject, kase);
      if (kase.click) await page.evaluate(click, kase.click);
      const got = await view.expectViolations(kase.directives.length);
      assert.deepEqual(got.map((v) => v.directive).sort(), kase.directives, kase.name);
      assert.deepEqual(await page.evaluate(() => window.policyHits), [], kase.name);
    }
    assert.equal(await page.evaluate(RED), false);
    // The page is still its own and still works. (Driven from inside: the driver
    // would wait for the form's navigation, which never comes.)
    assert.equal(await page.evaluate(() => {
      document.querySelector('.tab[data-tab="sf"]').click();
      const input = document.getElementById('sfIn');
      input.value = '100.0';
      input.dispatchEvent(new Event('input', { bubbles: true }));
      return location.href + ' ' + document.querySelector('#sfOut .res').textContent;
    }), `${PAGE_URL}#sf 4 significant figures`);
  } finally {
    await view.close();
  }

  // The same injections with the policy set aside do run: the probes are live.
  const context = await session.browser.newContext({ bypassCSP: true });
  try {
    const bypassed = await context.newPage();
    await bypassed.addInitScript('window.policyHits = [];');
    await bypassed.goto(PAGE_URL);
    for (const kase of INJECTIONS.filter((k) => k.hit)) {
      await bypassed.evaluate(inject, kase);
      if (kase.click) await bypassed.evaluate(click, kase.click);
      await bypassed.waitForFunction((hit) => window.policyHits.includes(hit), kase.hit);
    }
    await bypassed.evaluate(inject, INJECTIONS.find((k) => k.name === 'style attribute'));
    assert.equal(await bypassed.evaluate(RED), true);
  } finally {
    await context.close();
  }
});

test('fetches and image loads are refused, whatever the address', async () => {
  const view = await session.open();
  const { page } = view;
  try {
    const addresses = ['https://example.com/', 'http://127.0.0.1:9/x', PAGE_URL,
      pathToFileURL(path.join(ROOT, 'page/style.css')).href,
      'data:image/gif;base64,R0lGODlhAQABAAAAACw=', 'blob:'];
    for (const url of addresses) {
      const r = await page.evaluate(async (u) => {
        const address = u === 'blob:' ? URL.createObjectURL(new Blob(['x'])) : u;
        let fetched;
        try {
          await fetch(address);
          fetched = 'loaded';
        } catch (e) {
          fetched = e.name;
        }
        const image = await new Promise((resolve) => {
          const img = new Image();
          img.onload = () => resolve('loaded');
          img.onerror = () => resolve('refused');
          img.src = address;
        });
        return { fetched, image };
      }, url);
      assert.deepEqual(r, { fetched: 'TypeError', image: 'refused' }, url);
      const got = await view.expectViolations(2);
      assert.deepEqual(got.map((v) => v.directive).sort(), ['connect-src', 'img-src'], url);
    }
  } finally {
    // No request reached the network layer either (the harness fails on any).
    await view.close();
  }
});

test('the offline copy, opened from its file, runs its scripts under the same policy', async () => {
  const view = await session.open();
  let file;
  try {
    file = await saveOffline(view.page, 'copy');
  } finally {
    await view.close();
  }
  const text = fs.readFileSync(file, 'utf8');
  assert.equal(POLICY_META.exec(text)[1], POLICY_META.exec(fs.readFileSync(PAGE_PATH, 'utf8'))[1]);
  const copy = await session.open({ url: pathToFileURL(file).href });
  try {
    assert.equal(await copy.page.textContent('#sfOut .res'), '4 significant figures');
    await copy.page.click('.tab[data-tab="sf"]');
    await copy.page.fill('#sfIn', '1.20e3');
    assert.equal(await copy.page.textContent('#sfOut .res'), '3 significant figures');
  } finally {
    await copy.close();
  }
});

test('an edited script is admitted by the next assembly, and refused by the old policy', async () => {
  // A scratch copy of the sources with one statement added to the UI script.
  const dir = path.join(scratch.dir, 'edited');
  fs.cpSync(PAGE_DIR, path.join(dir, 'page'), { recursive: true });
  fs.appendFileSync(path.join(dir, 'page/src/main.js'), "\ndocument.documentElement.dataset.edited = 'yes';\n");
  const out = path.join(dir, 'page.html');
  execFileSync('cmake', [`-DPAGE_DIR=${path.join(dir, 'page')}`, `-DOUT_HTML=${out}`,
    `-DOUT_CPP=${path.join(dir, 'page.cpp')}`, '-P', path.join(ROOT, 'cmake/assemble_page.cmake')]);
  const edited = fs.readFileSync(out, 'utf8');
  const shipped = POLICY_META.exec(fs.readFileSync(PAGE_PATH, 'utf8'))[0];
  assert.notEqual(POLICY_META.exec(edited)[0], shipped);

  const state = () => ({ edited: document.documentElement.dataset.edited, cu: typeof window.CU });
  const view = await session.open({ url: pathToFileURL(out).href });
  try {
    assert.deepEqual(await view.page.evaluate(state), { edited: 'yes', cu: 'object' });
  } finally {
    await view.close();
  }

  // The edited page under the policy built for the shipped scripts: the UI script
  // no longer matches its hash and does not run.
  const stale = path.join(dir, 'stale.html');
  fs.writeFileSync(stale, edited.replace(POLICY_META, shipped));
  const old = await session.open({ url: pathToFileURL(stale).href });
  try {
    assert.deepEqual(await old.page.evaluate(state), { edited: undefined, cu: 'undefined' });
    const got = await old.expectViolations(1);
    assert.deepEqual(got.map((v) => [v.directive, v.target]), [['script-src-elem', 'SCRIPT']]);
  } finally {
    await old.close();
  }
});

// The browser version played in Chromium, its loading: the page plays
// offline after one visit, which downloads each file once, and takes a
// new build on the visit after the one that found it; an install of the
// offline copy that fails leaves no cache; an error of another script
// leaves the game playing, the game's own failure says it stopped.
//
//   node offline_test.mjs WEB_DIR E2E_CHECK PIC
import { createHash } from 'node:crypto';
import { readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';
import {
  contentTypes as types, fail, pagePolicy, startPlayTest, until,
} from './shared.mjs';

// ---- A static file server on 127.0.0.1 ----
// As common servers do, it gives each file's time and answers a request
// for a file not changed since with 304; the page under a strict
// Content-Security-Policy.

const sha256 = (b) => createHash('sha256').update(b).digest('hex');
// A new build on the server: the page and its service worker changed,
// made now.
let newBuild = null;
// Paths the server fails (500), and how many times it sent each whole.
const failing = new Set();
const served = new Map();
function serveWithTimes(webDir) {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    if (path.includes('..')) { res.writeHead(403).end(); return; }
    if (failing.has(path)) { res.writeHead(500).end(); return; }
    // A script of another address that fails, for the page's error handling.
    if (path === '/other-script.js') {
      const body = "throw new Error('an error of another script');";
      res.writeHead(200, { 'Content-Type': 'text/javascript', 'Content-Length': body.length }).end(body);
      return;
    }
    try {
      const file = join(webDir, path);
      let body = readFileSync(file);
      let time = statSync(file).mtime;
      if (newBuild && path === '/vorendal.html') {
        body = Buffer.from(body.toString().replace('</head>', '<meta name="build" content="new"></head>'));
        time = newBuild;
      }
      if (newBuild && path === '/vorendal-sw.js') {
        const page = readFileSync(join(webDir, 'vorendal.html'));
        const newPage = Buffer.from(page.toString().replace('</head>', '<meta name="build" content="new"></head>'));
        body = Buffer.from(body.toString().replace(/(cacheName = 'vorendal-[^']*)'/, "$1-new'")
          .replace(sha256(page), sha256(newPage)));
        time = newBuild;
      }
      const modified = new Date(Math.floor(time.getTime() / 1000) * 1000);
      const since = Date.parse(req.headers['if-modified-since'] || '');
      const head = { 'Content-Type': types[extname(path)] || 'application/octet-stream',
        'Last-Modified': modified.toUTCString(), 'Content-Security-Policy': pagePolicy };
      if (since >= modified.getTime()) { res.writeHead(304, head).end(); return; }
      served.set(path, (served.get(path) || 0) + 1);
      res.writeHead(200, { ...head, 'Content-Length': body.length });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () =>
    resolve({ url: `http://127.0.0.1:${server.address().port}/vorendal.html`, server })));
}

const { browser, url, openScreen, expectedErrors, steps } = await startPlayTest('offline_test.mjs', 'web offline', serveWithTimes);

// After one visit the page loads and plays with the network gone; a new
// build on the server is found on the next visit and shown on the one
// after.
async function offlineAndUpdate() {
  const context = await browser.newContext({ viewport: { width: 1300, height: 1040 } });
  // Every value the loading progress shows.
  await context.addInitScript(() => {
    window.progressSeen = [];
    new MutationObserver((changes) => {
      for (const c of changes) if (c.target.id === 'progress') window.progressSeen.push(Number(c.target.value));
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['value'] });
  });
  const s = await openScreen(context);
  served.clear();
  await s.load();
  // One progress for all the files, rising to its end.
  const seen = await s.page.evaluate(() => window.progressSeen);
  if (!seen.length || seen[seen.length - 1] !== 1 || seen.some((v, i) => i > 0 && v < seen[i - 1]) ||
      !seen.some((v) => v > 0 && v < 1))
    fail(`the loading progress went ${seen.join(', ')}`);
  const manifest = await s.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const link = document.querySelector('link[rel=manifest]');
    return (await fetch(link.href)).json();
  });
  if (!manifest.icons || !manifest.icons.some((i) => i.sizes === '512x512')) fail('the manifest has no large icon');
  // The first visit downloaded each file once, the offline copy included.
  const kept = await s.page.evaluate(async () => {
    const names = (await caches.keys()).filter((n) => n.startsWith('vorendal-'));
    return names.length === 1 ? (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname) : names;
  });
  if (kept.length < 7 || !kept.includes('/vorendal.wasm')) fail(`the offline copy holds ${kept}`);
  const twice = [...served].filter(([, n]) => n > 1).map(([p, n]) => `${p} ${n} times`);
  if (twice.length) fail(`a first visit downloaded ${twice.join(', ')}`);
  // The browser's look for a new service worker fails while offline.
  s.offline = true;
  await context.setOffline(true);
  await s.page.reload();
  await s.throughTitle();
  await s.clickFrame(50, 30);  // board 1
  await s.waitText(8, 67, ' 104 ');
  await context.setOffline(false);
  s.offline = false;

  newBuild = new Date();
  const isNew = () => s.page.evaluate(() => !!document.querySelector('meta[name=build]'));
  await s.page.reload();
  await s.waitText(30, 33, 'Click to continue.');
  if (await isNew()) fail('the new build was shown before the visit after it was found');
  let names = [];
  await until(async () => {
    names = await s.page.evaluate(() => caches.keys());
    return names.length === 1 && names[0].endsWith('-new');
  }, () => `the new build was not taken in: caches ${names}`);
  await s.page.reload();
  await s.waitText(30, 33, 'Click to continue.');
  if (!await isNew()) fail('the new build was not shown on the next visit');
  newBuild = null;
  await context.close();
}

// A first visit while the server fails a file the offline copy needs:
// the page plays, the service worker's install fails and leaves no cache.
async function failedInstall() {
  const context = await browser.newContext({ viewport: { width: 1300, height: 1040 } });
  await context.addInitScript(() => {
    window.workerStates = [];
    const register = ServiceWorkerContainer.prototype.register;
    ServiceWorkerContainer.prototype.register = function (...args) {
      return register.apply(this, args).then((r) => {
        const w = r.installing;
        if (w) {
          window.workerStates.push(w.state);
          w.addEventListener('statechange', () => window.workerStates.push(w.state));
        } else if (!r.waiting && !r.active) {
          window.workerStates.push('redundant');  // gone before it was seen
        }
        return r;
      });
    };
  });
  failing.add('/vorendal.webmanifest');
  try {
    const s = await openScreen(context);
    s.quiet = /vorendal\.webmanifest|status of 500/;
    await s.load();
    let states = [];
    await until(async () => (states = await s.page.evaluate(() => window.workerStates)).includes('redundant'),
      () => `the service worker went ${states}, not to redundant`);
    const names = await s.page.evaluate(() => caches.keys());
    if (names.length) fail(`a failed install left the caches ${names}`);
    await s.throughTitle();
  } finally {
    failing.delete('/vorendal.webmanifest');
    await context.close();
  }
}

// An error of another page's script leaves the game playing, without a
// word; the game's own failure says it stopped.
async function onlyTheGamesOwnFailure() {
  // An extension's script is not bound by the page's policy.
  const context = await browser.newContext({ viewport: { width: 1300, height: 1040 }, bypassCSP: true });
  const s = await openScreen(context);
  const page = s.page;
  await s.load();
  const failureShown = () => page.evaluate(() => !document.getElementById('loading').hidden &&
    document.getElementById('status').textContent === 'Vorendal stopped with an error (see the console).');
  // A script of another address (an extension's, say) that fails.
  expectedErrors.add('an error of another script');
  await page.evaluate(() => { window.errorsSeen = 0; window.addEventListener('error', () => ++window.errorsSeen); });
  const other = url.replace('127.0.0.1', 'localhost').replace('vorendal.html', 'other-script.js');
  await page.addScriptTag({ url: other }).catch(() => {});
  await page.waitForFunction(() => window.errorsSeen > 0, null, { timeout: 10000 })
    .catch(() => fail('the other script\'s error never came'));
  if (await failureShown()) fail("another script's error said the game stopped");
  await s.throughTitle();
  // The game's own: an exception out of its code.
  expectedErrors.add('');
  await page.evaluate(() => { window.errorsSeen = 0; setTimeout(() => Module._webFileIn(0, 0, -1)); });
  await page.waitForFunction(() => window.errorsSeen > 0, null, { timeout: 10000 })
    .catch(() => fail("the game's failure never came"));
  if (!await failureShown()) fail("the game's own failure did not say so");
  await context.close();
}

await steps([offlineAndUpdate, failedInstall, onlyTheGamesOwnFailure]);

// What the browser tests share: their arguments, the file types and the
// policy their servers send, a plain server of the page, the game's frame
// as the page's canvas holds it, a game controller the test presses; the
// game's pages as a player plays them, the waits for what a step causes,
// the files in the page's storage, and a test run step by step.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { chromium } from 'playwright-core';

// The text of a frame dump at row, col (as the game counts), len cells
// long, as e2e_check reads it: 'text' ASCII, '?' for other glyphs;
// 'letters' every glyph of the code page.
export const frameText = (check, file, row, col, len, how = 'text') =>
  execFileSync(check, [how, file, String(row), String(col), String(len)]).toString().replace(/\n$/, '');

// A click, or with touch a tap, on frame pixel x, y.
export async function clickFrame(page, x, y, touch) {
  const box = await page.locator('#screen').boundingBox();
  const px = box.x + (x + 0.5) * box.width / 640, py = box.y + (y + 0.5) * box.height / 480;
  if (touch) await page.touchscreen.tap(px, py);
  else await page.mouse.click(px, py);
}

// Writes the canvas's 640 x 480 pixels as raw RGB into file.
export async function dumpFrame(page, file) {
  const rgb = await page.evaluate(() => {
    const d = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    const out = new Uint8Array(640 * 480 * 3);
    for (let i = 0, j = 0; i < d.length; i += 4) {
      out[j++] = d[i]; out[j++] = d[i + 1]; out[j++] = d[i + 2];
    }
    let t = '';
    for (let i = 0; i < out.length; i += 0x8000) t += String.fromCharCode(...out.subarray(i, i + 0x8000));
    return btoa(t);
  });
  writeFileSync(file, Buffer.from(rgb, 'base64'));
  return file;
}

// WEB_DIR E2E_CHECK PIC from the command line, or the usage and exit.
export function testArguments(name) {
  const args = process.argv.slice(2, 5);
  if (args.length < 3 || args.some((a) => !a)) {
    console.error(`usage: node ${name} WEB_DIR E2E_CHECK PIC`);
    process.exit(2);
  }
  return args;
}

export const contentTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

// The policy the page is made to run under.
export const pagePolicy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'";

// Chromium headless, found on PATH (or CHROMIUM), kept off the network.
export function launchChromium() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
    headless: true,
    args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

// The files of webDir on 127.0.0.1, under the page's policy: the page's
// address, and the server to close.
export async function servePage(webDir) {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    if (path.includes('..')) { res.writeHead(403).end(); return; }
    try {
      const body = readFileSync(join(webDir, path));
      res.writeHead(200, { 'Content-Type': contentTypes[extname(path)] || 'application/octet-stream',
        'Content-Length': body.length, 'Content-Security-Policy': pagePolicy });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/vorendal.html`, server };
}

// A standard controller in place of the machine's, before the page's
// script runs: its buttons are set by the test (padPress), the page reads
// them as it reads a real one.
export function fakeGamepad(page) {
  return page.addInitScript(() => {
    const pad = {
      index: 0, id: 'test controller', connected: true, mapping: 'standard', timestamp: 0,
      buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
      axes: [0, 0, 0, 0],
    };
    window.testPad = pad;
    Object.defineProperty(navigator, 'getGamepads', { value: () => [pad] });
  });
}

// The standard layout's buttons.
export const Pad = { A: 0, B: 1, X: 2, Y: 3, LB: 4, RB: 5, START: 9, UP: 12, DOWN: 13, LEFT: 14, RIGHT: 15 };

// A button of the controller pressed, and let go once the page has read
// it (two display frames later).
export async function padPress(page, button) {
  const frames = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await page.evaluate((b) => { window.testPad.buttons[b].pressed = true; }, button);
  await frames();
  await page.evaluate((b) => { window.testPad.buttons[b].pressed = false; }, button);
  await frames();
}

// ---- The game's pages, as a player plays them ----

export function fail(message) {
  throw new Error(message);
}

// How long a wait waits for what its step causes: long enough for a
// machine with every core busy.
export const patience = 60000;

// Waits until `test` gives a true value and returns it; fails with
// `what()` once the patience is over.
export async function until(test, what) {
  const end = Date.now() + patience;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > end) fail(await what());
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// The text of the page's live region, once it is `want` (a string or a
// pattern).
export async function waitSaid(page, want) {
  let said = '';
  return until(async () => {
    said = await page.evaluate(() => document.getElementById('said').textContent);
    return (typeof want === 'string' ? said === want : want.test(said)) && said;
  }, () => `the live region says '${said}', not ${want}`);
}

// The bytes of a file in the page's storage, once the file is there.
export async function storedFile(page, name) {
  for (const end = Date.now() + patience; Date.now() < end;) {
    const bytes = await storedNow(page, name);
    if (bytes) return bytes;
    await page.waitForTimeout(100);
  }
  const names = await page.evaluate(() => FS.readdir('/game').join(' '));
  fail(`${name} is not in the page's storage (the game's folder: ${names})`);
}

// The same as it is now: null for none.
export async function storedNow(page, name) {
  const bytes = await page.evaluate((key) => new Promise((resolve) => {
    const r = indexedDB.open('vorendal');
    // No storage is made here: a look that would make it gives up.
    r.onupgradeneeded = () => r.transaction.abort();
    r.onerror = () => resolve(null);
    r.onsuccess = () => {
      const db = r.result;
      if (!db.objectStoreNames.contains('files')) { db.close(); resolve(null); return; }
      const q = db.transaction(['files']).objectStore('files').get(key);
      q.onsuccess = () => { db.close(); resolve(q.result ? Array.from(q.result) : null); };
      q.onerror = () => { db.close(); resolve(null); };
    };
  }), name);
  return bytes ? Buffer.from(bytes) : null;
}

// A saved game cut down to two tiles side by side in the first row with
// an empty cell beyond.
export function lastTwo(saved) {
  const lines = saved.toString('latin1').split('\r\n');
  const at = (r, c) => Number(lines[r * 21 + c]);
  const put = (r, c, v) => { lines[r * 21 + c] = ` ${v} `; };
  for (let r = 0; r < 11; ++r) for (let c = 0; c < 18; ++c) if (at(r, c) !== 8) put(r, c, 0);
  let c0 = 0;
  while (at(0, c0) === 8 || at(0, c0 + 1) === 8 || at(0, c0 + 2) === 8) ++c0;
  put(0, c0, 1);
  put(0, c0 + 1, 1);
  for (const [row, v] of [[2, 2], [3, 0], [4, 0], [5, 0]]) put(row, 18, v);  // tiles, moves, history, redo
  return Buffer.from(lines.slice(0, 231).join('\r\n') + '\r\n', 'latin1');
}

// The board's part of the frame: the panel left of the status panel.
export function boardPixels(file) {
  const rgb = readFileSync(file);
  const rows = [];
  for (let y = 90; y < 420; ++y) rows.push(rgb.subarray((y * 640 + 40) * 3, (y * 640 + 505) * 3));
  return Buffer.concat(rows);
}

// A phone's window: CSS size, device pixels per CSS pixel, touch, and
// whether the frame fits it by a whole factor.
export const phone = { name: 'phone', width: 390, height: 844, dpr: 3, touch: true, whole: false };

// A browser context of window v (as `phone`).
export function newContext(browser, v) {
  return browser.newContext({
    viewport: { width: v.width, height: v.height }, deviceScaleFactor: v.dpr,
    hasTouch: !!v.touch, isMobile: !!v.touch,
  });
}

// A browser test of the page played as a player plays it, `name` its
// file: its arguments, a folder for the frames it reads, the page served
// (by `serve`, or plainly) and Chromium. What it gives: the browser, the
// page's address, the arguments, openScreen(context, touch) for a page of
// the game, textAt(file, row, col, len) of a frame dump, the errors a
// step causes on purpose (expectedErrors: their messages, '' for an
// exception thrown out of the game's code, a number) and steps(list),
// which runs the test's steps in turn and reports. The test passes only
// once its last step has run, with no error from its pages: a script
// that stops early fails.
export async function startPlayTest(name, label, serve = servePage) {
  const [webDir, check, pic] = testArguments(name);
  const tmp = mkdtempSync(join(tmpdir(), 'vorendal-web.'));
  const { url, server } = await serve(webDir);
  const problems = [];
  const expectedErrors = new Set();
  const textAt = (file, row, col, len) => frameText(check, file, row, col, len);
  let finished = false;
  process.on('exit', () => { if (!finished) process.exitCode = 1; });
  let shots = 0;
  const browser = await launchChromium();

  // One page of the game and what a player does on it.
  async function openScreen(context, touch = false) {
    const page = await context.newPage();
    page.on('pageerror', (e) => {
      if (![...expectedErrors].some((m) => m ? e.message.includes(m) : /^[0-9]+$/.test(e.message)))
        problems.push(`page error: ${e.message}`);
    });
    page.on('console', (m) => {
      if (s.offline && /net::ERR_FAILED/.test(m.text())) return;
      if (s.quiet && s.quiet.test(m.text())) return;
      if (m.type() === 'error' || /Vorendal:/.test(m.text())) problems.push(`console: ${m.text()}`);
    });
    const s = { page };

    // The frame as the canvas holds it, 640 x 480 raw RGB, into a file.
    s.dump = () => dumpFrame(page, join(tmp, `shot${shots++}.rgb`));
    // Where a wait was waited for, for its message.
    const caller = () => new Error().stack.split('\n').slice(3, 6).join(' ').replace(/file:[^ ]*\//g, '');
    s.waitText = async (row, col, text) => {
      let seen = '';
      const where = caller();
      await until(async () => (seen = textAt(await s.dump(), row, col, text.length)) === text,
        () => `expected '${text}' at row ${row} column ${col}, saw '${seen}' (${where})`);
    };
    // Until the text there is gone: a dialog or message closed.
    s.waitGone = async (row, col, text) => {
      const where = caller();
      await until(async () => textAt(await s.dump(), row, col, text.length) !== text,
        () => `'${text}' stayed at row ${row} column ${col} (${where})`);
    };
    // Until the board differs from the one of the screenshot `before`
    // (the clock beside it turns on its own).
    s.waitChanged = async (before) => {
      const old = boardPixels(before);
      await until(async () => !boardPixels(await s.dump()).equals(old), () => 'the board did not change');
    };
    // Until the board is the one of the screenshot `want`; the screenshot
    // that shows it.
    s.waitBoard = async (want, message) => {
      const board = boardPixels(want);
      return until(async () => {
        const shot = await s.dump();
        return boardPixels(shot).equals(board) && shot;
      }, () => message);
    };
    s.clickFrame = (x, y) => clickFrame(page, x, y, touch);
    s.load = async () => {
      await page.goto(url);
      await s.waitText(30, 33, 'Click to continue.');
    };
    // Answer ('yes', 'no') to the question of the game kept, when asked.
    s.throughTitle = async (answer) => {
      await s.waitText(30, 33, 'Click to continue.');
      await s.clickFrame(600, 20);
      if (answer) {
        await s.waitText(14, 24, 'Go on with the game you left?');
        if (answer === 'yes') await s.clickFrame(415, 262);
        else await s.clickFrame(223, 262);
        await s.waitGone(14, 24, 'Go on with the game you left?');
        if (answer === 'yes') return;
      }
      await s.waitText(28, 67, 'Open Game');
    };
    // From the game screen, "New Board..." to the main menu.
    s.toMainMenu = async () => {
      await page.keyboard.press('b');
      await s.waitText(28, 67, 'Open Game');
    };
    // Board 1 from the main menu and a legal jump seen on the canvas: its
    // tile, then once chosen its target. The board as it stands after it.
    s.playOneJump = async (answer) => {
      await s.throughTitle(answer);
      return s.jumpOnBoard1();
    };
    s.jumpOnBoard1 = async () => {
      await s.clickFrame(50, 30);  // board 1
      await s.waitText(8, 67, ' 104 ');
      await s.waitText(12, 67, '   0 ');
      const fresh = await s.dump();
      await s.jumpSeenOn(fresh);
      await s.waitText(12, 67, '   1 ');
      const tiles = textAt(await s.dump(), 8, 67, 5);
      if (tiles !== ' 103 ' && tiles !== ' 102 ') fail(`tiles after the jump: '${tiles}'`);
      // Once the count of movable tiles is done.
      await waitSaid(page, new RegExp(`^Tile ${tiles.trim()}, Move 1, Possible [0-9]+$`));
      const shot = await s.dump();
      if (boardPixels(shot).equals(boardPixels(fresh))) fail('the jump left the board as it was');
      return { shot, tiles };
    };
    // The legal jump seen on the frame dump `shot`: its tile, then once
    // chosen its target.
    s.jumpSeenOn = async (shot) => {
      const seen = execFileSync(check, ['move', shot, pic, '1']).toString().trim().split(/\s+/).map(Number);
      if (seen.length !== 4 || seen.some(Number.isNaN)) fail(`no legal move seen: ${seen}`);
      await s.clickFrame(seen[0], seen[1]);
      await s.waitChanged(shot);
      await s.clickFrame(seen[2], seen[3]);
    };
    // One more legal jump on the board shown; the move count it makes.
    s.jumpHere = async (count) => {
      await s.jumpSeenOn(await s.dump());
      await s.waitText(12, 67, count);
    };
    // The title clicked away: the question of a kept game, left unanswered.
    s.offered = async () => {
      await s.waitText(30, 33, 'Click to continue.');
      await s.clickFrame(600, 20);
      await s.waitText(14, 24, 'Go on with the game you left?');
    };
    // The message box's one line, centred as the game centres it.
    s.waitMessage = (text) => s.waitText(14, 26 + Math.max(0, Math.floor((28 - text.length) / 2)), text);
    // Files dropped onto the frame, each { name, bytes }.
    s.drop = async (files) => {
      const data = await page.evaluateHandle((files) => {
        const d = new DataTransfer();
        for (const f of files) d.items.add(new File([new Uint8Array(f.bytes)], f.name));
        return d;
      }, files.map((f) => ({ name: f.name, bytes: Array.from(f.bytes) })));
      await page.dispatchEvent('#screen', 'drop', { dataTransfer: data });
    };
    // Key `key`, the name typed into the dialog that asks `prompt`, Enter,
    // until the dialog is gone.
    s.named = async (key, prompt, name) => {
      await page.keyboard.press(key);
      await s.waitText(13, 25, prompt);
      await page.keyboard.type(name);
      await s.waitText(15, 25, `${name}_`);
      await page.keyboard.press('Enter');
      await s.waitGone(13, 25, prompt);
    };
    // Key "s", the name typed, Enter; the board stays as it was.
    s.save = async (name) => {
      const before = await s.dump();
      await s.named('s', 'Save game as:', name);
      if (!boardPixels(await s.dump()).equals(boardPixels(before))) fail('saving changed the board');
    };
    // Key "o" on the main menu or the game screen, the name typed, Enter.
    s.open = (name) => s.named('o', 'Open game:', name);
    return s;
  }

  async function steps(list) {
    const started = Date.now();
    let ran = 0;
    try {
      for (const step of list) {
        await step();
        ++ran;
      }
      if (problems.length) fail(problems.join('\n'));
      finished = ran === list.length;
      console.log(`${label}: passed, ${ran} of ${list.length} steps, 0 failed (${((Date.now() - started) / 1000).toFixed(1)} s in the browser)`);
    } catch (e) {
      console.error(`${label}: FAIL in ${list[ran] ? list[ran].name : 'the end'}: ${e.message}`);
      for (const p of problems) console.error(`  | ${p}`);
    } finally {
      await browser.close();
      server.close();
      if (!process.env.WEB_KEEP) rmSync(tmp, { recursive: true, force: true });
    }
    process.exitCode = finished ? 0 : 1;
  }

  return { browser, url, webDir, check, pic, tmp, textAt, openScreen, expectedErrors, steps };
}

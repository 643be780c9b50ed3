// The browser version played in Chromium: through the title and the main
// menu into a game, a legal jump found on the canvas, the game saved under
// a typed name, the page reloaded, the game opened again and its board
// compared with the one saved. A second page of the game, open all along,
// saves a game of its own meanwhile; both games are there after reloads.
// On a phone with touch and in windows of laptop shapes the frame fills
// what it can, uncropped; on the phone a move is tapped and a name typed
// through the page's editable element, as its on-screen keyboard does.
// A game in progress is kept across reloads and Exit and offered back;
// the page plays offline after one visit and takes a new build on the
// visit after the one that found it; saved games go out and come in;
// messages and the counts after a move reach the live region.
//
//   node play_test.mjs WEB_DIR E2E_CHECK PIC
//
// WEB_DIR holds vorendal.html; E2E_CHECK reads text and moves off a frame
// dump (640 x 480 raw RGB); PIC is the tile pictures the page carries.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { chromium } from 'playwright-core';

const [webDir, check, pic] = process.argv.slice(2);
if (!webDir || !check || !pic) {
  console.error('usage: node play_test.mjs WEB_DIR E2E_CHECK PIC');
  process.exit(2);
}
const tmp = mkdtempSync(join(tmpdir(), 'vorendal-web.'));

// ---- A static file server on 127.0.0.1 ----

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};
// A new build on the server: the page and its service worker changed.
let newBuild = false;
const server = createServer((req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
  if (path.includes('..')) { res.writeHead(403).end(); return; }
  try {
    let body = readFileSync(join(webDir, path));
    if (newBuild && path === '/vorendal.html') body = Buffer.from(body.toString().replace('</head>', '<meta name="build" content="new"></head>'));
    if (newBuild && path === '/vorendal-sw.js') body = Buffer.from(body.toString().replace(/(cacheName = 'vorendal-[^']*)'/, "$1-new'"));
    res.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream', 'Content-Length': body.length });
    res.end(body);
  } catch {
    res.writeHead(404).end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/vorendal.html`;

let browser;
const problems = [];
function fail(message) {
  throw new Error(message);
}

async function main() {
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
    headless: true,
    args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  // Two device pixels per frame pixel: the page scales by whole factors.
  const context = await browser.newContext({ viewport: { width: 1300, height: 1000 } });
  const screen = await openScreen(context);
  const other = await openScreen(context);

  const started = Date.now();
  await screen.load();
  await other.load();
  // Sharp whole-factor scaling.
  const look = await screen.page.evaluate(() => {
    const c = document.getElementById('screen');
    const r = c.getBoundingClientRect();
    return { w: r.width, h: r.height, rendering: getComputedStyle(c).imageRendering };
  });
  if (look.w !== 1280 || look.h !== 960) fail(`canvas shown at ${look.w} x ${look.h}, not 1280 x 960`);
  if (look.rendering !== 'pixelated') fail(`canvas drawn '${look.rendering}'`);

  const played = await screen.playOneJump();
  await screen.save('webgame');
  const savedBytes = await filesOutAndIn(screen, played);
  await solveLastJump(screen, savedBytes);
  await wayBack(screen, savedBytes);
  // The other page saves too: the first page's save has to survive it.
  // The first page, hidden behind it, kept its game, which is offered.
  await other.playOneJump();
  await other.save('othergame');

  // Each page opens the game the other one saved, without a reload.
  await other.open('webgame');
  await other.waitText(12, 67, '   1 ');
  await other.waitText(8, 67, played.tiles);
  if (!boardPixels(await other.dump()).equals(boardPixels(played.shot))) fail('the other page opened another board');
  await screen.open('othergame');
  await screen.waitText(12, 67, '   1 ');
  // Tab moves the page's focus as on any page.
  await screen.page.keyboard.press('Tab');
  const focused = await screen.page.evaluate(() => document.activeElement.id);
  if (focused !== 'files-button') fail(`Tab went to '${focused}', not the page's first control`);
  await screen.page.evaluate(() => document.activeElement.blur());

  // A new visit: the saved game comes back from the browser's storage.
  // The game on the screen was kept when the page went, and is offered.
  await screen.page.reload();
  await screen.throughTitle('no');
  await screen.open('webgame');
  await screen.waitText(12, 67, '   1 ');
  await screen.waitText(8, 67, played.tiles);
  const opened = await screen.dump();
  if (!boardPixels(opened).equals(boardPixels(played.shot))) fail('the opened board differs from the saved one');

  // "Exit" goes back to the title; the page goes on, the game kept.
  await screen.page.keyboard.press('Escape');
  await screen.waitText(30, 33, 'Click to continue.');
  if (await screen.page.evaluate(() => !document.getElementById('ended').hidden)) fail('Exit ended the page');
  await screen.throughTitle();
  await screen.page.reload();
  await screen.throughTitle('no');
  // Dropped: the next visit asks no more.
  await screen.page.reload();
  await screen.throughTitle();

  // "Exit" in the editor goes back to the title too; the next game's bar
  // shows the game's menus, not the editor's.
  await screen.page.keyboard.press('e');  // "Edit Board"
  await screen.waitText(5, 12, '  Edit');
  await screen.page.keyboard.press('Escape');
  await screen.throughTitle();
  await screen.clickFrame(50, 30);  // board 1
  await screen.waitText(8, 67, ' 104 ');
  await screen.waitText(5, 12, 'Vorendal');
  await screen.waitText(5, 24, '  Move');
  await screen.page.keyboard.press('b');  // "New Board...": the main menu
  await screen.waitText(28, 67, 'Open Game');

  // A game in progress, the page reloaded straight away: Yes brings it
  // back as it was, clock included.
  const kept = await screen.jumpOnBoard1();
  await screen.waitText(24, 68, '00:02');
  await screen.page.reload();
  await screen.throughTitle('yes');
  await screen.waitText(12, 67, '   1 ');
  await screen.waitText(8, 67, kept.tiles);
  const back = await screen.dump();
  if (!boardPixels(back).equals(boardPixels(kept.shot))) fail('the game offered back differs from the one kept');
  const clock = textAt(back, 24, 68, 5);
  if (!/^00:0[2-9]$/.test(clock)) fail(`the clock came back at ${clock}`);

  await offlineAndUpdate();
  for (const v of viewports) await fitsWindow(v);
  await playOnPhone();

  if (problems.length) fail(problems.join('\n'));
  console.log(`web play: 1 passed, 0 failed (${((Date.now() - started) / 1000).toFixed(1)} s in the browser)`);
}

// Windows the frame has to fit: CSS size, device pixels per CSS pixel,
// and whether the fit is by a whole factor.
const phone = { name: 'phone', width: 390, height: 844, dpr: 3, touch: true, whole: false };
const viewports = [
  phone,
  { name: 'laptop', width: 1366, height: 657, dpr: 1, whole: false },
  { name: '1080p at 125 %', width: 1536, height: 730, dpr: 1.25, whole: false },
  { name: 'short window', width: 900, height: 400, dpr: 1, whole: false },
  { name: 'large window', width: 1920, height: 1440, dpr: 1, whole: true },
];

function newContext(v) {
  return browser.newContext({
    viewport: { width: v.width, height: v.height }, deviceScaleFactor: v.dpr,
    hasTouch: !!v.touch, isMobile: !!v.touch,
  });
}

// The frame as large as the window allows, all of it inside, in whole
// device pixels, and a click on a frame pixel lands on that pixel.
async function fitsWindow(v) {
  const context = await newContext(v);
  const s = await openScreen(context, v.touch);
  await s.load();
  const r = await s.page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return { x: b.x, y: b.y, w: b.width, h: b.height, iw: innerWidth, ih: innerHeight };
  });
  const where = `${v.name}: frame at ${r.x},${r.y} ${r.w} x ${r.h} in ${r.iw} x ${r.ih}`;
  if (r.iw !== v.width || r.ih !== v.height) fail(`${where}: not the window asked for`);
  if (r.x < 0 || r.y < 0 || r.x + r.w > r.iw + 0.01 || r.y + r.h > r.ih + 0.01) fail(`${where}: cropped`);
  const devW = r.w * v.dpr, devH = r.h * v.dpr;
  if (Math.abs(devW - Math.round(devW)) > 0.02 || Math.abs(devH - Math.round(devH)) > 0.02)
    fail(`${where}: not whole device pixels`);
  const most = Math.min(v.width * v.dpr / 640, v.height * v.dpr / 480);
  const scale = devW / 640;
  if (Math.abs(devH / 480 - scale) > 0.01) fail(`${where}: out of shape`);
  if (v.whole) {
    if (scale !== Math.floor(most)) fail(`${where}: not by the whole factor ${Math.floor(most)}`);
  } else if (scale < most - 2 / 640) {
    fail(`${where}: smaller than the window allows (${scale} of ${most})`);
  }
  await s.throughTitle();
  // The last menu line and the status panel's far corner answer clicks:
  // "Open Game" opens its dialog.
  await s.clickFrame(605, 450);
  await s.waitText(13, 25, 'Open game:');
  await context.close();
}

// A jump tapped and the game saved under a name typed as a phone's
// keyboard types: into the focused editable element, with a Backspace.
async function playOnPhone() {
  const context = await newContext(phone);
  const s = await openScreen(context, true);
  await s.load();
  await s.playOneJump();
  await s.page.keyboard.press('s');
  await s.waitText(13, 25, 'Save game as:');
  const focused = () => s.page.evaluate(() => document.activeElement && document.activeElement.id);
  if (await focused() !== 'typing') fail(`the editable element has no focus when asked for a name (${await focused()})`);
  await s.page.keyboard.insertText('phonegamx');
  await s.waitText(15, 25, 'phonegamx_');
  await s.page.evaluate(() => {
    const t = document.getElementById('typing');
    t.dispatchEvent(new InputEvent('input', { inputType: 'deleteContentBackward' }));
  });
  await s.waitText(15, 25, 'phonegam_ ');
  await s.page.keyboard.insertText('e');
  await s.waitText(15, 25, 'phonegame_');
  await s.page.keyboard.press('Enter');
  for (let i = 0; i < 50 && textAt(await s.dump(), 13, 25, 13) === 'Save game as:'; ++i)
    await s.page.waitForTimeout(100);
  if (await focused() === 'typing') fail('the editable element kept the focus after the name');
  await s.page.reload();
  await s.throughTitle('no');
  await s.open('phonegame');
  await s.waitText(12, 67, '   1 ');
  if (process.env.WEB_KEEP) await s.page.screenshot({ path: join(tmp, 'phone.png') });
  await context.close();
}

// The saved game downloaded as it is stored, brought in again under
// another name and opened; a broken one refused with the game's message.
async function filesOutAndIn(s, played) {
  const page = s.page;
  await page.click('#files-button');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#files a[download="webgame.TGM"]')]);
  const bytes = readFileSync(await download.path());
  const stored = await page.evaluate(() => new Promise((resolve, reject) => {
    const r = indexedDB.open('vorendal');
    r.onerror = () => reject(r.error);
    r.onsuccess = () => {
      const q = r.result.transaction(['files']).objectStore('files').get('webgame.TGM');
      q.onsuccess = () => resolve(Array.from(q.result || []));
    };
  }));
  if (!bytes.length || !Buffer.from(stored).equals(bytes)) fail('the download differs from the stored game');
  await page.click('#files-close');
  await page.setInputFiles('#file-in', [{ name: 'brought.tgm', mimeType: 'application/octet-stream', buffer: bytes }]);
  await s.open('brought');
  await s.waitText(12, 67, '   1 ');
  if (!boardPixels(await s.dump()).equals(boardPixels(played.shot))) fail('the game brought in differs');
  await page.setInputFiles('#file-in', [{ name: 'bad.TGM', mimeType: 'text/plain', buffer: Buffer.from(' 1 \r\nno game\r\n') }]);
  await s.waitText(14, 32, "Can't load file.");
  await s.clickFrame(320, 262);
  await s.waitText(12, 67, '   1 ');
  for (let i = 0; i < 50 && textAt(await s.dump(), 14, 32, 16) === "Can't load file."; ++i) await page.waitForTimeout(100);
  if (textAt(await s.dump(), 14, 32, 16) === "Can't load file.") fail('the message stayed');
  return bytes;
}

// The text of the page's live region, once it is `want` (a string or a
// pattern).
async function waitSaid(page, want) {
  let said = '';
  for (let i = 0; i < 50; ++i) {
    said = await page.evaluate(() => document.getElementById('said').textContent);
    if (typeof want === 'string' ? said === want : want.test(said)) return said;
    await page.waitForTimeout(100);
  }
  fail(`the live region says '${said}', not ${want}`);
}

// A saved game cut down to two tiles side by side in the first row with
// an empty cell beyond, brought in, opened and solved: "You did it!" goes
// to the live region too.
async function solveLastJump(s, saved) {
  const lines = saved.toString('latin1').split('\r\n');
  const at = (r, c) => Number(lines[r * 21 + c]);
  const put = (r, c, v) => { lines[r * 21 + c] = ` ${v} `; };
  for (let r = 0; r < 11; ++r) for (let c = 0; c < 18; ++c) if (at(r, c) !== 8) put(r, c, 0);
  let c0 = 0;
  while (at(0, c0) === 8 || at(0, c0 + 1) === 8 || at(0, c0 + 2) === 8) ++c0;
  put(0, c0, 1);
  put(0, c0 + 1, 1);
  for (const [row, v] of [[2, 2], [3, 0], [4, 0], [5, 0]]) put(row, 18, v);  // tiles, moves, history, redo
  const text = lines.slice(0, 231).join('\r\n') + '\r\n';
  await s.page.setInputFiles('#file-in', [{ name: 'lasttwo.tgm', mimeType: 'text/plain', buffer: Buffer.from(text, 'latin1') }]);
  await s.open('lasttwo');
  await s.waitText(8, 67, '   2 ');
  await waitSaid(s.page, /^Tile 2, Move 0, Possible 1$/);
  const shot = await s.dump();
  const seen = execFileSync(check, ['move', shot, pic, '1']).toString().trim().split(/\s+/).map(Number);
  if (seen.length !== 4 || seen.some(Number.isNaN)) fail(`no last jump seen: ${seen}`);
  await s.clickFrame(seen[0], seen[1]);
  await s.waitChanged(shot);
  await s.clickFrame(seen[2], seen[3]);
  await s.waitText(14, 34, 'You did it!');
  await waitSaid(s.page, 'You did it!');
  await s.clickFrame(320, 262);
  // The best result on board 1 asks for the player's name.
  await s.waitText(13, 25, "You're the best player. Name:");
  await waitSaid(s.page, "You're the best player. Name:");
  await s.page.keyboard.type('Ann');
  await s.page.keyboard.press('Enter');
}

// A saved game cut down to a row of three tiles, then a jump that left two
// stuck: T asks whether to go back, and Enter goes back to the deal.
async function wayBack(s, saved) {
  const lines = saved.toString('latin1').split('\r\n').slice(0, 231);
  const at = (r, c) => Number(lines[r * 21 + c]);
  const put = (r, c, v) => { lines[r * 21 + c] = ` ${v} `; };
  for (let r = 0; r < 11; ++r) for (let c = 0; c < 18; ++c) if (at(r, c) !== 8) put(r, c, 0);
  // Six cells side by side: 0 1 1 0 1 0 before the jump, 1 0 0 0 1 0 after.
  let row = 1, c0 = 1;
  const six = (r, c) => [0, 1, 2, 3, 4, 5].every((k) => c + k < 18 && at(r, c + k) !== 8);
  while (row < 10 && !six(row, c0)) if (++c0 > 12) { c0 = 1; ++row; }
  if (row >= 10) fail('no six cells side by side');
  put(row, c0, 1);
  put(row, c0 + 4, 1);
  for (const [r, v] of [[2, 2], [3, 1], [4, 1], [5, 0]]) put(r, 18, v);  // tiles, moves, history, redo
  const jump = [c0 + 2, c0 + 1, c0, row, row, row, 1, 1, 0];
  const text = [...lines, ...Array(9).fill(' 0 '), ...jump.map((v) => ` ${v} `)].join('\r\n') + '\r\n';
  await s.page.setInputFiles('#file-in', [{ name: 'wayback.tgm', mimeType: 'text/plain', buffer: Buffer.from(text, 'latin1') }]);
  // The file is in once the page has read it.
  await s.page.waitForFunction(() => FS.readdir('/game').some((n) => /^wayback\.tgm$/i.test(n)));
  await s.open('wayback');
  await s.waitText(14, 33, 'No more move.');
  await s.page.keyboard.press('Space');
  for (let i = 0; i < 50 && textAt(await s.dump(), 14, 33, 13) === 'No more move.'; ++i) await s.page.waitForTimeout(100);
  await s.page.keyboard.press('t');
  await s.waitText(14, 24, '1 move back it can be solved.');
  await s.page.keyboard.press('Enter');
  await s.waitText(12, 67, '   0 ');
  await s.waitText(8, 67, '   3 ');
}

// After one visit the page loads and plays with the network gone; a new
// build on the server is found on the next visit and shown on the one
// after.
async function offlineAndUpdate() {
  const context = await browser.newContext({ viewport: { width: 1300, height: 1000 } });
  // Every value the loading progress shows.
  await context.addInitScript(() => {
    window.progressSeen = [];
    new MutationObserver((changes) => {
      for (const c of changes) if (c.target.id === 'progress') window.progressSeen.push(Number(c.target.value));
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['value'] });
  });
  const s = await openScreen(context);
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
  // The browser's look for a new service worker fails while offline.
  s.offline = true;
  await context.setOffline(true);
  await s.page.reload();
  await s.throughTitle();
  await s.clickFrame(50, 30);  // board 1
  await s.waitText(8, 67, ' 104 ');
  await context.setOffline(false);
  s.offline = false;

  newBuild = true;
  const isNew = () => s.page.evaluate(() => !!document.querySelector('meta[name=build]'));
  await s.page.reload();
  await s.waitText(30, 33, 'Click to continue.');
  if (await isNew()) fail('the new build was shown before the visit after it was found');
  for (let i = 0; i < 100; ++i) {
    const names = await s.page.evaluate(() => caches.keys());
    if (names.length === 1 && names[0].endsWith('-new')) break;
    if (i === 99) fail(`the new build was not taken in: caches ${names}`);
    await s.page.waitForTimeout(100);
  }
  await s.page.reload();
  await s.waitText(30, 33, 'Click to continue.');
  if (!await isNew()) fail('the new build was not shown on the next visit');
  newBuild = false;
  await context.close();
}

// The board's part of the frame: the panel left of the status panel.
function boardPixels(file) {
  const rgb = readFileSync(file);
  const rows = [];
  for (let y = 90; y < 420; ++y) rows.push(rgb.subarray((y * 640 + 40) * 3, (y * 640 + 505) * 3));
  return Buffer.concat(rows);
}

const textAt = (file, row, col, len) =>
  execFileSync(check, ['text', file, String(row), String(col), String(len)]).toString().replace(/\n$/, '');

let shots = 0;

// One page of the game and what a player does on it.
async function openScreen(context, touch = false) {
  const page = await context.newPage();
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (s.offline && /net::ERR_FAILED/.test(m.text())) return;
    if (m.type() === 'error' || /Vorendal:/.test(m.text())) problems.push(`console: ${m.text()}`);
  });
  const s = { page };

  // The frame as the canvas holds it, 640 x 480 raw RGB, into a file.
  s.dump = async () => {
    const rgb = await page.evaluate(() => {
      const c = document.getElementById('screen');
      const d = c.getContext('2d').getImageData(0, 0, 640, 480).data;
      const out = new Uint8Array(640 * 480 * 3);
      for (let i = 0, j = 0; i < d.length; i += 4) {
        out[j++] = d[i]; out[j++] = d[i + 1]; out[j++] = d[i + 2];
      }
      let t = '';
      for (let i = 0; i < out.length; i += 0x8000) t += String.fromCharCode(...out.subarray(i, i + 0x8000));
      return btoa(t);
    });
    const file = join(tmp, `shot${shots++}.rgb`);
    writeFileSync(file, Buffer.from(rgb, 'base64'));
    return file;
  };
  s.waitText = async (row, col, text) => {
    let seen = '';
    for (let i = 0; i < 100; ++i) {
      seen = textAt(await s.dump(), row, col, text.length);
      if (seen === text) return;
      await page.waitForTimeout(100);
    }
    const where = new Error().stack.split('\n').slice(2, 5).join(' ').replace(/file:[^ ]*\//g, '');
    fail(`expected '${text}' at row ${row} column ${col}, saw '${seen}' (${where})`);
  };
  s.waitChanged = async (before) => {
    const old = readFileSync(before);
    for (let i = 0; i < 50; ++i) {
      if (!readFileSync(await s.dump()).equals(old)) return;
      await page.waitForTimeout(100);
    }
    fail('the screen did not change');
  };
  // Frame pixel x, y as a point of the page.
  s.clickFrame = async (x, y) => {
    const box = await page.locator('#screen').boundingBox();
    const px = box.x + (x + 0.5) * box.width / 640, py = box.y + (y + 0.5) * box.height / 480;
    if (touch) await page.touchscreen.tap(px, py);
    else await page.mouse.click(px, py);
  };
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
      if (answer === 'yes') return;
    }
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
    const seen = execFileSync(check, ['move', fresh, pic, '1']).toString().trim().split(/\s+/).map(Number);
    if (seen.length !== 4 || seen.some(Number.isNaN)) fail(`no legal move seen: ${seen}`);
    const [x1, y1, x2, y2] = seen;
    await s.clickFrame(x1, y1);
    await s.waitChanged(fresh);
    await s.clickFrame(x2, y2);
    await s.waitText(12, 67, '   1 ');
    const tiles = textAt(await s.dump(), 8, 67, 5);
    if (tiles !== ' 103 ' && tiles !== ' 102 ') fail(`tiles after the jump: '${tiles}'`);
    // Let the count of movable tiles finish.
    for (let i = 0; i < 50 && !/^ +[0-9]+ +$/.test(textAt(await s.dump(), 16, 67, 6)); ++i)
      await page.waitForTimeout(100);
    const shot = await s.dump();
    if (boardPixels(shot).equals(boardPixels(fresh))) fail('the jump left the board as it was');
    await waitSaid(page, new RegExp(`^Tile ${tiles.trim()}, Move 1, Possible [0-9]+$`));
    return { shot, tiles };
  };
  // Key "s", the name typed, Enter; the board stays as it was.
  s.save = async (name) => {
    const before = await s.dump();
    await page.keyboard.press('s');
    await s.waitText(13, 25, 'Save game as:');
    await page.keyboard.type(name);
    await s.waitText(15, 25, `${name}_`);
    await page.keyboard.press('Enter');
    for (let i = 0; i < 50 && textAt(await s.dump(), 13, 25, 13) === 'Save game as:'; ++i)
      await page.waitForTimeout(100);
    const after = await s.dump();
    if (textAt(after, 13, 25, 13) === 'Save game as:') fail('the save dialog stayed');
    if (!boardPixels(after).equals(boardPixels(before))) fail('saving changed the board');
  };
  // Key "o" on the main menu, the name typed, Enter.
  s.open = async (name) => {
    await page.keyboard.press('o');
    await s.waitText(13, 25, 'Open game:');
    await page.keyboard.type(name);
    await page.keyboard.press('Enter');
  };
  return s;
}

let status = 0;
try {
  await main();
} catch (e) {
  console.error(`web: FAIL: ${e.message}`);
  for (const p of problems) console.error(`  | ${p}`);
  status = 1;
} finally {
  if (browser) await browser.close();
  server.close();
  if (!process.env.WEB_KEEP) rmSync(tmp, { recursive: true, force: true });
}
process.exit(status);

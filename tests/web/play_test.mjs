// The browser version played in Chromium: through the title and the main
// menu into a game, a legal jump found on the canvas, the game saved under
// a typed name, the page reloaded, the game opened again and its board
// compared with the one saved. A second page of the game, open all along,
// saves a game of its own meanwhile; both games are there after reloads.
// On a phone with touch and in windows of laptop shapes the frame fills
// what it can, uncropped; on the phone a move is tapped and a name typed
// through the page's editable element, as its on-screen keyboard does.
// A game in progress is kept across reloads, on Exit and as the page is
// hidden, and offered back; the page plays offline after one visit, which
// downloads each file once, and takes a new build on the visit after the
// one that found it; an install of the offline copy that fails leaves no
// cache; saved games and boards go out and come in, dropped or chosen,
// and open; messages and the counts after a move reach the live region.
// The page is served under a strict Content-Security-Policy; its "Files"
// button never covers the frame and stands out from the black; a file the
// installed page is launched with comes in as if dropped on it and opens
// after the title.
//
//   node play_test.mjs WEB_DIR E2E_CHECK PIC
//
// WEB_DIR holds vorendal.html; E2E_CHECK reads text and moves off a frame
// dump (640 x 480 raw RGB); PIC is the tile pictures the page carries.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { inflateSync } from 'node:zlib';
import { extname, join, normalize } from 'node:path';
import {
  clickFrame, contentTypes as types, dumpFrame, frameText, launchChromium, pagePolicy, testArguments,
} from './shared.mjs';

const [webDir, check, pic] = testArguments('play_test.mjs');
const tmp = mkdtempSync(join(tmpdir(), 'vorendal-web.'));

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
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/vorendal.html`;

let browser;
const problems = [];
function fail(message) {
  throw new Error(message);
}

async function main() {
  browser = await launchChromium();
  // Two device pixels per frame pixel, the "Files" button above: the page
  // scales by whole factors.
  const context = await browser.newContext({ viewport: { width: 1300, height: 1040 } });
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
  const otherPlayed = await other.playOneJump();
  await other.save('othergame');

  // Each page opens the game the other one saved, without a reload. The
  // other page's own game may show the same counts: it goes to the main menu
  // first, so that the opened game is seen coming.
  await other.toMainMenu();
  await other.open('webgame');
  await other.waitText(8, 67, played.tiles);
  await other.waitText(12, 67, '   1 ');
  await other.waitBoard(played.shot, 'the other page opened another board');
  // From the solved game of one tile.
  await screen.open('othergame');
  await screen.waitText(8, 67, otherPlayed.tiles);
  await screen.waitText(12, 67, '   1 ');
  await screen.waitBoard(otherPlayed.shot, 'the page opened another board than the other one saved');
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
  await screen.waitText(8, 67, played.tiles);
  await screen.waitText(12, 67, '   1 ');
  await screen.waitBoard(played.shot, 'the opened board differs from the saved one');

  // "Exit" goes back to the title; the page goes on, the game kept and
  // offered back.
  await screen.page.keyboard.press('Escape');
  await screen.waitText(30, 33, 'Click to continue.');
  if (await screen.page.evaluate(() => !document.getElementById('ended').hidden)) fail('Exit ended the page');
  await screen.throughTitle('yes');
  await screen.waitText(12, 67, '   1 ');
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
  const back = await screen.waitBoard(kept.shot, 'the game offered back differs from the one kept');
  const clock = textAt(back, 24, 68, 5);
  if (!/^00:0[2-9]$/.test(clock)) fail(`the clock came back at ${clock}`);

  await offlineAndUpdate();
  await failedInstall();
  for (const v of viewports) await fitsWindow(v);
  await playOnPhone(savedBytes);
  await launchedWithFiles({ bytes: savedBytes, shot: played.shot });
  await broughtInAtOnce(savedBytes);
  await boardBroughtIn();
  await tabsKeepTheirOwn();
  await exitThenNewGame();
  await hiddenThenEnded();
  await namesAndPanel();
  await onlyTheGamesOwnFailure();

  if (problems.length) fail(problems.join('\n'));
  console.log(`web play: 1 passed, 0 failed (${((Date.now() - started) / 1000).toFixed(1)} s in the browser)`);
}

// The installed page opened with a file (the manifest's file handlers):
// Chromium launches an installed app with files only from the system's
// file manager, which a test cannot drive, so the page's launch queue is
// given them here as Chromium gives them, before the page's script runs.
// A saved game launched with opens after the title, in place of the main
// menu; a damaged board gets the message a file dropped on the page gets.
async function launchedWithFiles(saved) {
  const manifest = JSON.parse(readFileSync(join(webDir, 'vorendal.webmanifest'), 'utf8'));
  const handled = (manifest.file_handlers || []).map((h) => `${h.action} ${JSON.stringify(h.accept)}`).sort();
  if (handled.join('\n') !== 'vorendal.html {"application/x-vorendal-board":[".brd"]}\n' +
      'vorendal.html {"application/x-vorendal-game":[".tgm"]}') fail(`the manifest's file handlers: ${handled}`);
  const launch = async (name, bytes) => {
    const context = await browser.newContext({ viewport: { width: 1300, height: 1000 } });
    await context.addInitScript(({ name, bytes }) => {
      const files = [{ kind: 'file', name, getFile: async () => new File([new Uint8Array(bytes)], name) }];
      Object.defineProperty(window, 'launchQueue', {
        configurable: true,
        value: { setConsumer(consume) { consume({ files }); } },
      });
      // Everything the live region says.
      window.saidSeen = [];
      new MutationObserver(() => {
        const said = document.getElementById('said');
        if (said && said.textContent) window.saidSeen.push(said.textContent);
      }).observe(document, { subtree: true, childList: true, characterData: true });
    }, { name, bytes: Array.from(bytes) });
    const s = await openScreen(context);
    await s.load();
    return { context, s };
  };
  const game = await launch('LAUNCHED.TGM', saved.bytes);
  await game.s.clickFrame(600, 20);
  await game.s.waitText(12, 67, '   1 ');
  await game.s.waitBoard(saved.shot, 'the game launched with differs');
  const said = await game.s.page.evaluate(() => window.saidSeen);
  if (said.some((t) => t.startsWith('Main menu'))) fail(`the main menu came before the game launched with: ${said}`);
  await game.context.close();
  // Brought in while the title shows, the file is taken once it is left.
  const bad = await launch('broken.brd', Buffer.from(' 1 \r\nno board\r\n'));
  await bad.s.clickFrame(600, 20);
  await bad.s.waitText(14, 32, "Can't load file.");
  await bad.s.clickFrame(320, 262);
  await bad.s.waitText(28, 67, 'Open Game');
  await bad.s.page.keyboard.press('d');
  await bad.s.waitText(13, 25, 'Open board:');
  await bad.context.close();
}

// Files dropped onto the page at once: each refused one is named, in
// the live region too, and the good one opens. A game brought in under a
// stored one's name in other letters replaces it only once the player
// says Yes; No leaves it as it was and opens nothing.
async function broughtInAtOnce(saved) {
  const context = await browser.newContext({ viewport: { width: 1300, height: 1000 } });
  const s = await openScreen(context);
  await s.load();
  await s.throughTitle();
  await s.drop([{ name: 'Dropped.tgm', bytes: saved }, { name: 'broken.TGM', bytes: Buffer.from(' 1 \r\nno game\r\n') },
    { name: 'notes.txt', bytes: saved }]);
  for (const message of ["Can't load broken.TGM.", "Can't load notes.txt."]) {
    await s.waitMessage(message);
    await waitSaid(s.page, message);
    await s.clickFrame(320, 262);  // OK
  }
  await s.waitText(12, 67, '   1 ');
  if (!(await waitStored(s.page, 'Dropped.TGM')).equals(saved)) fail('the game dropped was stored otherwise');

  await s.toMainMenu();
  const other = lastTwo(saved);
  const question = 'Replace the stored Dropped.TGM?';
  const bringIn = () => s.page.setInputFiles('#file-in', [{ name: 'DROPPED.TGM', mimeType: 'application/octet-stream', buffer: other }]);
  await bringIn();
  await s.waitText(14, 24, question);
  await waitSaid(s.page, question);
  await s.clickFrame(223, 262);  // No
  await s.waitGone(14, 24, question);
  await s.waitText(28, 67, 'Open Game');
  if (!(await storedFile(s.page, 'Dropped.TGM')).equals(saved)) fail('No replaced the stored game');
  await bringIn();
  await s.waitText(14, 24, question);
  await s.clickFrame(415, 262);  // Yes
  await s.waitText(8, 67, '   2 ');
  await until(async () => (await storedNow(s.page, 'Dropped.TGM') || Buffer.alloc(0)).equals(other),
    () => 'Yes left the stored game as it was');
  const names = await s.page.evaluate(() => FS.readdir('/game').filter((n) => /^dropped\.tgm$/i.test(n)));
  if (names.join() !== 'Dropped.TGM') fail(`the game's folder holds ${names}`);
  await context.close();
}

// A good board brought in, from the editor that saved it: a new game on
// it, the board listed in the Files panel as the board it is, opened
// again with "Open Board" and played.
async function boardBroughtIn() {
  const context = await browser.newContext({ viewport: { width: 1300, height: 1000 } });
  const s = await openScreen(context);
  await s.load();
  await s.throughTitle();
  await s.clickFrame(50, 30);  // board 1
  await s.waitText(8, 67, ' 104 ');
  await s.page.keyboard.press('e');  // "Editor"
  await s.waitText(5, 12, '  Edit');
  await s.page.keyboard.press('v');  // "Save As..."
  await s.waitText(13, 25, 'Save board as:');
  await s.page.keyboard.type('board1');
  await s.waitText(15, 25, 'board1_');
  await s.page.keyboard.press('Enter');
  await s.waitGone(13, 25, 'Save board as:');
  const board = await storedFile(s.page, 'board1.BRD');
  await s.page.setInputFiles('#file-in', [{ name: 'Mine.brd', mimeType: 'application/octet-stream', buffer: board }]);
  await s.waitText(5, 24, '  Move');
  await s.waitText(8, 67, ' 104 ');
  await s.waitText(12, 67, '   0 ');
  if (!(await waitStored(s.page, 'Mine.BRD')).equals(board)) fail('the board brought in was stored otherwise');
  await s.page.click('#files-button');
  const listed = await s.page.evaluate(() => Array.from(document.querySelectorAll('#files-list a'), (a) => a.textContent));
  if (!listed.includes('Mine.BRD') || listed.some((n) => /^mine\.tgm$/i.test(n))) fail(`the Files panel lists ${listed}`);
  await s.page.click('#files-close');
  await s.toMainMenu();
  await s.page.keyboard.press('d');  // "Open Board"
  await s.waitText(13, 25, 'Open board:');
  await s.page.keyboard.type('mine');
  await s.waitText(15, 25, 'mine_');
  await s.page.keyboard.press('Enter');
  await s.waitGone(13, 25, 'Open board:');
  await s.waitText(8, 67, ' 104 ');
  await s.waitText(12, 67, '   0 ');
  await s.jumpHere('   1 ');
  await context.close();
}

// Windows the frame has to fit: CSS size, device pixels per CSS pixel,
// and whether the fit is by a whole factor.
const phone = { name: 'phone', width: 390, height: 844, dpr: 3, touch: true, whole: false };
const viewports = [
  phone,
  { name: 'laptop', width: 1366, height: 657, dpr: 1, whole: false },
  { name: '1080p at 125 %', width: 1536, height: 730, dpr: 1.25, whole: false },
  { name: 'short window', width: 900, height: 400, dpr: 1, whole: false },
  // The frame's shape: without the button's room it would fill it all.
  { name: '800 x 600', width: 800, height: 600, dpr: 1, whole: false },
  { name: '700 x 450', width: 700, height: 450, dpr: 1, whole: false },
  // As tall as the window, beside the button (and the touch controls).
  { name: '480 x 320', width: 480, height: 320, dpr: 1, whole: false },
  { name: 'a small phone turned', width: 568, height: 320, dpr: 2, touch: true, whole: false },
  { name: 'large window', width: 1920, height: 1520, dpr: 1, whole: true },
];

// WCAG's contrast of an "rgb(...)" or "rgba(...)" colour, seen with
// `opacity` over black, against black.
function contrastOnBlack(colour, opacity) {
  const [r, g, b, a = 1] = colour.match(/[0-9.]+/g).map(Number);
  const lin = (c) => {
    const v = (c / 255) * a * opacity;
    return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  };
  const l = 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
  return (l + 0.05) / 0.05;
}

function newContext(v) {
  return browser.newContext({
    viewport: { width: v.width, height: v.height }, deviceScaleFactor: v.dpr,
    hasTouch: !!v.touch, isMobile: !!v.touch,
  });
}

// The frame as large as the window allows, all of it inside, in whole
// device pixels, and a click on a frame pixel lands on that pixel. The
// page's own controls are 24 CSS px each way at least, the touch
// controls clear of the Files button.
async function fitsWindow(v) {
  const context = await newContext(v);
  const s = await openScreen(context, v.touch);
  await s.load();
  const r = await s.page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    const f = document.getElementById('files-button');
    const fb = f.getBoundingClientRect();
    const style = getComputedStyle(f);
    const bar = document.getElementById('controls');
    const cb = bar && bar.getBoundingClientRect();
    return { x: b.x, y: b.y, w: b.width, h: b.height, iw: innerWidth, ih: innerHeight,
      button: { x: fb.x, y: fb.y, w: fb.width, h: fb.height }, border: style.borderTopColor,
      opacity: Number(style.opacity), controls: cb && { x: cb.x, y: cb.y, w: cb.width, h: cb.height } };
  });
  const where = `${v.name}: frame at ${r.x},${r.y} ${r.w} x ${r.h} in ${r.iw} x ${r.ih}`;
  if (r.iw !== v.width || r.ih !== v.height) fail(`${where}: not the window asked for`);
  if (r.x < 0 || r.y < 0 || r.x + r.w > r.iw + 0.01 || r.y + r.h > r.ih + 0.01) fail(`${where}: cropped`);
  // The "Files" button beside the frame, never on it, and seen on black.
  const b = r.button;
  if (b.x < r.x + r.w && r.x < b.x + b.w && b.y < r.y + r.h && r.y < b.y + b.h)
    fail(`${where}: the Files button at ${b.x},${b.y} ${b.w} x ${b.h} covers it`);
  const contrast = contrastOnBlack(r.border, r.opacity);
  if (contrast < 3) fail(`${where}: the Files button's border ${r.border} has ${contrast.toFixed(2)} : 1 on black`);
  const c = r.controls;
  if (c && b.x < c.x + c.w && c.x < b.x + b.w && b.y < c.y + c.h && c.y < b.y + b.h)
    fail(`${where}: the touch controls at ${c.x},${c.y} ${c.w} x ${c.h} meet the Files button`);
  // The Files button, the panel's Close and its file chooser.
  const small = (what, box) => {
    if (box.w < 24 || box.h < 24) fail(`${where}: ${what} is ${box.w} x ${box.h} CSS px`);
  };
  small('the Files button', b);
  await s.page.click('#files-button');
  for (const id of ['files-close', 'file-in']) {
    const box = await s.page.locator(`#${id}`).boundingBox();
    small(id, { w: box.width, h: box.height });
  }
  await s.page.keyboard.press('Escape');
  await s.page.locator('#files').waitFor({ state: 'hidden', timeout: patience });
  const devW = r.w * v.dpr, devH = r.h * v.dpr;
  if (Math.abs(devW - Math.round(devW)) > 0.02 || Math.abs(devH - Math.round(devH)) > 0.02)
    fail(`${where}: not whole device pixels`);
  // The largest fit that leaves the button's corner free, on the right
  // or on the top (the frame moved off it where centred it would not).
  const fitIn = (w, h) => Math.min(w / 640, h / 480);
  const W = v.width * v.dpr, H = v.height * v.dpr;
  const bw = (v.width - b.x + 4) * v.dpr, bh = (b.y + b.h + 4) * v.dpr;
  const most = Math.max(fitIn(W - bw, H), fitIn(W, H - bh));
  const scale = devW / 640;
  if (Math.abs(devH / 480 - scale) > 0.01) fail(`${where}: out of shape`);
  if (v.whole) {
    if (scale !== Math.floor(most)) fail(`${where}: not by the whole factor ${Math.floor(most)}`);
  } else if (scale < most - 2 / 640) {
    fail(`${where}: smaller than the window allows (${scale} of ${most})`);
  }
  // Sharp from one device pixel a frame pixel up; below, smoothed, so that
  // no row of a letter drops out: colours between the frame's own show.
  const rendering = await s.page.evaluate(() => getComputedStyle(document.getElementById('screen')).imageRendering);
  if (rendering !== (scale < 1 ? 'auto' : 'pixelated')) fail(`${where}: drawn '${rendering}' at ${scale}`);
  if (scale < 1) {
    const shot = pngPixels(await s.page.locator('#screen').screenshot());
    const palette = framePalette(readFileSync(await s.dump()));
    const seen = new Set();
    for (let i = 0; i < shot.data.length; i += 4) seen.add((shot.data[i] << 16) | (shot.data[i + 1] << 8) | shot.data[i + 2]);
    // Sharp pixels show the frame's colours, give or take a few at edges.
    if (seen.size < 4 * palette.size) fail(`${where}: shrunk without smoothing (${seen.size} colours)`);
  }
  await s.throughTitle();
  // The last menu line and the status panel's far corner answer clicks:
  // "Open Game" opens its dialog.
  await s.clickFrame(605, 450);
  await s.waitText(13, 25, 'Open game:');
  await context.close();
}

// A jump tapped and the game saved under a name typed as a phone's
// keyboard types: into the focused editable element, with a Backspace;
// a game of the same name brought in, the question answered by touch.
async function playOnPhone(saved) {
  const context = await newContext(phone);
  const s = await openScreen(context, true);
  await s.load();
  await s.playOneJump();
  await s.page.keyboard.press('s');
  await s.waitText(13, 25, 'Save game as:');
  const focused = () => s.page.evaluate(() => document.activeElement && document.activeElement.id);
  await until(async () => await focused() === 'typing',
    async () => `the editable element has no focus when asked for a name (${await focused()})`);
  await s.page.keyboard.insertText('phonegamx');
  await s.waitText(15, 25, 'phonegamx_');
  await s.page.evaluate(() => {
    const t = document.getElementById('typing');
    t.dispatchEvent(new InputEvent('input', { inputType: 'deleteContentBackward' }));
  });
  await s.waitText(15, 25, 'phonegam_ ');
  await s.page.keyboard.insertText('e');
  await s.waitText(15, 25, 'phonegame_');
  // Pasted from the phone's menu: its characters, a line break no Enter.
  await s.page.evaluate(() => {
    const t = document.getElementById('typing');
    t.value += 'x\ny';
    t.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste' }));
  });
  await s.waitText(15, 25, 'phonegamexy_');
  for (const left of ['phonegamex_ ', 'phonegame_ ']) {
    await s.page.evaluate(() => {
      document.getElementById('typing').dispatchEvent(new InputEvent('input', { inputType: 'deleteContentBackward' }));
    });
    await s.waitText(15, 25, left);
  }
  await s.page.keyboard.press('Enter');
  await s.waitGone(13, 25, 'Save game as:');
  await until(async () => await focused() !== 'typing', () => 'the editable element kept the focus after the name');
  await s.page.reload();
  await s.throughTitle('no');
  await s.open('phonegame');
  await s.waitText(12, 67, '   1 ');
  if (process.env.WEB_KEEP) await s.page.screenshot({ path: join(tmp, 'phone.png') });

  // Another game of that name brought in on the main menu: the question
  // answered with the page's own Escape (No), then a tap on Yes.
  await s.toMainMenu();
  const question = 'Replace the stored phonegam.TGM?';
  const other = lastTwo(saved);
  const bringIn = () => s.page.setInputFiles('#file-in', [{ name: 'PHONEGAM.tgm', mimeType: 'application/octet-stream', buffer: other }]);
  await bringIn();
  await s.waitText(14, 24, question);
  const escape = s.page.locator('#controls button:not(.idle)', { hasText: 'Escape' });
  await escape.waitFor();
  await escape.tap();
  await s.waitGone(14, 24, question);
  await s.waitText(28, 67, 'Open Game');
  if ((await storedFile(s.page, 'phonegam.TGM')).equals(other)) fail('No on the phone replaced the stored game');
  await bringIn();
  await s.waitText(14, 24, question);
  await s.clickFrame(415, 262);  // Yes
  await s.waitText(8, 67, '   2 ');
  await until(async () => (await storedNow(s.page, 'phonegam.TGM') || Buffer.alloc(0)).equals(other),
    () => 'Yes on the phone left the stored game as it was');
  await context.close();
}

// Every page keeps its own game. Page A plays two jumps, page B one;
// both closed, each new page offers one of them, the most recent that no
// open page holds, an offer not yet answered included; a game declined
// is gone, and a game no longer under way takes its page's kept game
// with it.
async function tabsKeepTheirOwn() {
  const context = await browser.newContext({ viewport: { width: 1300, height: 1000 } });
  const a = await openScreen(context);
  await a.load();
  await a.playOneJump();
  await a.jumpHere('   2 ');
  const b = await openScreen(context);
  await b.load();
  await b.playOneJump();
  await b.page.close();
  await a.page.close();

  // C is asked of A's game, closed last; D meanwhile of B's.
  const c = await openScreen(context);
  await c.load();
  await c.offered();
  const d = await openScreen(context);
  await d.load();
  await d.offered();
  await d.clickFrame(415, 262);  // Yes
  await d.waitText(12, 67, '   1 ');
  await c.clickFrame(415, 262);
  await c.waitText(12, 67, '   2 ');
  // Both are held by the pages that play them.
  const e = await openScreen(context);
  await e.load();
  await e.throughTitle();

  // D's page gone, its game is offered, and declined; then none is.
  await d.page.close();
  const f = await openScreen(context);
  await f.load();
  await f.offered();
  await f.clickFrame(223, 262);  // No
  await f.waitText(28, 67, 'Open Game');
  await f.page.reload();
  await f.throughTitle();

  // A game kept on "Exit" and taken back, then left for a new one not
  // yet begun on the screen: the page keeps nothing, so the next visit
  // asks nothing.
  await f.jumpOnBoard1();
  await f.page.keyboard.press('Escape');
  await f.waitText(30, 33, 'Click to continue.');
  await f.throughTitle('yes');
  await f.waitText(12, 67, '   1 ');
  await f.toMainMenu();
  await f.clickFrame(50, 30);  // board 1
  await f.waitText(12, 67, '   0 ');
  await f.page.reload();
  await f.throughTitle();

  // The one kept game of an older build, under no page's id, is offered
  // too, and goes once answered.
  await f.jumpOnBoard1();
  await f.page.keyboard.press('Escape');
  await f.waitText(30, 33, 'Click to continue.');
  const moved = await f.page.evaluate(() => {
    // This page's: the one kept last.
    const at = (k) => Number(localStorage.getItem(k).split('\n')[0]);
    const key = Object.keys(localStorage).filter((k) => k.startsWith('vorendal.kept.')).sort((x, y) => at(y) - at(x))[0];
    if (!key) return false;
    localStorage.setItem('vorendal.kept', localStorage.getItem(key).replace(/^[0-9]+\n/, ''));
    localStorage.removeItem(key);
    return true;
  });
  if (!moved) fail('"Exit" kept no game');
  await f.page.reload();
  await f.throughTitle('yes');
  await f.waitText(12, 67, '   1 ');
  await f.page.waitForFunction(() => localStorage.getItem('vorendal.kept') === null, null, { timeout: 10000 })
    .catch(() => fail("the older build's kept game stayed"));
  await context.close();
}

// A game of two jumps left by "Exit": the page's own title offers it as
// a new page would, Yes plays on with it as it was; left again and
// declined, it is gone: the next visit asks nothing.
async function exitThenNewGame() {
  const context = await browser.newContext({ viewport: { width: 1300, height: 1000 } });
  const s = await openScreen(context);
  await s.load();
  await s.playOneJump();
  await s.jumpHere('   2 ');
  const left = await s.dump();
  await s.page.keyboard.press('Escape');
  await s.waitText(30, 33, 'Click to continue.');
  await s.offered();
  await waitSaid(s.page, 'Go on with the game you left?');
  await s.clickFrame(415, 262);  // Yes
  await s.waitText(12, 67, '   2 ');
  await s.waitBoard(left, 'the game offered after Exit differs from the one left');
  // Kept still, should the page end now without a word.
  if (!await s.page.evaluate(() => Object.keys(localStorage).some((k) => k.startsWith('vorendal.kept'))))
    fail('the game taken back after Exit is kept no more');
  await s.page.keyboard.press('Escape');
  await s.throughTitle('no');
  await s.page.reload();
  await s.throughTitle();
  await context.close();
}

// A phone switched to another app hides the page and may end it later
// without a word (no pagehide): the game is kept as the page is hidden,
// and the next page offers it. Chromium headless shows every page, so the
// page is told it is hidden as a browser tells it; a crash of its
// renderer ends it. Another page of the game's address watches the
// storage.
async function hiddenThenEnded() {
  const context = await browser.newContext({ viewport: { width: 1300, height: 1000 } });
  const s = await openScreen(context);
  await s.load();
  await s.throughTitle();
  const played = await s.jumpOnBoard1();
  const watcher = await context.newPage();
  await watcher.goto(url.replace('vorendal.html', 'vorendal.webmanifest'));
  const kept = () => watcher.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('vorendal.kept')).length);
  if (await kept()) fail('a game was kept before the page was hidden');
  await s.page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await until(kept, () => 'hiding the page kept no game');
  const cdp = await context.newCDPSession(s.page);
  const crashed = s.page.waitForEvent('crash');
  cdp.send('Page.crash').catch(() => {});
  await crashed;
  await s.page.close();
  const next = await openScreen(context);
  await next.load();
  await next.throughTitle('yes');
  await next.waitText(12, 67, '   1 ');
  await next.waitBoard(played.shot, 'the game kept as the page was hidden differs');
  await context.close();
}

// In a name box Tab does nothing, Ctrl+V pastes, Ctrl+C is Enter, the
// browser keeps its other shortcuts and Alt+Enter switches the full
// screen. The Files panel keeps Tab inside and closes on Escape, back to
// its button, the keys back to the game one Tab later. Saving works after the browser cleared the
// storage of the open page.
async function namesAndPanel() {
  const context = await browser.newContext({ viewport: { width: 1300, height: 1000 } });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(url).origin });
  const s = await openScreen(context);
  const page = s.page;
  await s.load();
  await s.playOneJump();
  await page.keyboard.press('s');
  await s.waitText(13, 25, 'Save game as:');
  await page.keyboard.type('ab');
  await s.waitText(15, 25, 'ab_');
  await page.keyboard.press('Tab');
  await page.keyboard.type('c');
  await s.waitText(15, 25, 'abc_');
  const focused = await page.evaluate(() => document.activeElement.id);
  if (focused !== 'typing') fail(`Tab in a name moved the focus to '${focused}'`);
  await page.evaluate(() => navigator.clipboard.writeText('de'));
  // As a keyboard sends them: the letter in lower case.
  await page.keyboard.press('Control+v');
  await s.waitText(15, 25, 'abcde_');
  // Alt+Enter is no Enter: the name stays asked for.
  const fullScreen = (on) => page.waitForFunction((want) => !!document.fullscreenElement === want, on, { timeout: 10000 })
    .catch(() => fail(`Alt+Enter did not switch the full screen ${on ? 'on' : 'off'}`));
  await page.keyboard.press('Alt+Enter');
  await fullScreen(true);
  await page.keyboard.press('Alt+Enter');
  await fullScreen(false);
  // The keys come in order: the name is still being typed.
  await page.keyboard.type('f');
  await s.waitText(15, 25, 'abcdef_');
  // Ctrl+F is the browser's; the page leaves it alone.
  const leftAlone = page.evaluate(() => new Promise((resolve) => {
    window.addEventListener('keydown', (e) => setTimeout(() => resolve(!e.defaultPrevented)), { once: true });
  }));
  await page.keyboard.press('Control+f');
  if (!await leftAlone) fail('the page took Ctrl+F from the browser');
  await page.keyboard.press('Control+c');
  await storedFile(page, 'abcdef.TGM');

  // The Files panel.
  await page.click('#files-button');
  const where = () => page.evaluate(() => {
    const f = document.activeElement;
    return f && document.getElementById('files').contains(f) ? 'panel' : (f && f.id) || 'page';
  });
  const controls = await page.evaluate(() => document.querySelectorAll('#files a[href], #files input, #files button').length);
  for (const key of ['Tab', 'Shift+Tab']) {
    for (let i = 0; i <= controls; ++i) {
      await page.keyboard.press(key);
      if (await where() !== 'panel') fail(`${key} left the open Files panel for '${await where()}'`);
    }
  }
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => document.getElementById('files').hidden, null, { timeout: 10000 })
    .catch(() => fail('Escape left the Files panel open'));
  if (await where() !== 'files-button') fail(`Escape out of the Files panel went to '${await where()}'`);
  // One Tab, and the keys are the game's again.
  await page.keyboard.press('Tab');
  if (await where() !== 'screen') fail(`Tab from the Files button went to '${await where()}'`);
  await page.keyboard.press('o');
  await s.waitText(13, 25, 'Open game:');
  await page.keyboard.press('Escape');
  await s.waitGone(13, 25, 'Open game:');

  // The site's storage cleared while the page is open: the next save
  // ("s", under the name the game has) stores the game all the same.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Storage.clearDataForOrigin', { origin: new URL(url).origin, storageTypes: 'indexeddb' });
  if (await storedNow(page, 'abcdef.TGM')) fail('the storage was not cleared');
  await page.keyboard.press('s');
  await storedFile(page, 'abcdef.TGM');
  await context.close();
}

// The bytes of a file in the page's storage, once the file is there.
async function storedFile(page, name) {
  for (const end = Date.now() + patience; Date.now() < end;) {
    const bytes = await storedNow(page, name);
    if (bytes) return bytes;
    await page.waitForTimeout(100);
  }
  const names = await page.evaluate(() => FS.readdir('/game').join(' '));
  fail(`${name} is not in the page's storage (the game's folder: ${names})`);
}

// The same as it is now: null for none.
async function storedNow(page, name) {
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

// The saved game downloaded as it is stored, brought in again under
// another name on the main menu: it opens, as "Open Game" would open it;
// a broken one refused with the game's message.
async function filesOutAndIn(s, played) {
  const page = s.page;
  await page.click('#files-button');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#files a[download="webgame.TGM"]')]);
  const bytes = readFileSync(await download.path());
  const stored = await waitStored(page, 'webgame.TGM');
  if (!bytes.length || !stored.equals(bytes)) fail('the download differs from the stored game');
  await page.click('#files-close');
  await s.toMainMenu();
  await page.setInputFiles('#file-in', [{ name: 'brought.tgm', mimeType: 'application/octet-stream', buffer: bytes }]);
  if (!(await waitStored(page, 'brought.TGM')).equals(bytes)) fail('the game brought in was stored otherwise');
  // The game on the screen shows the same board.
  await s.waitText(8, 67, played.tiles);
  await s.waitText(12, 67, '   1 ');
  await s.waitBoard(played.shot, 'the game brought in differs');
  await page.setInputFiles('#file-in', [{ name: 'bad.TGM', mimeType: 'text/plain', buffer: Buffer.from(' 1 \r\nno game\r\n') }]);
  await s.waitText(14, 32, "Can't load file.");
  await s.clickFrame(320, 262);
  await s.waitGone(14, 32, "Can't load file.");
  await s.waitText(12, 67, '   1 ');
  return bytes;
}

// How long a wait waits for what its step causes: long enough for a
// machine with every core busy.
const patience = 60000;

// Waits until `test` gives a true value and returns it; fails with
// `what()` once the patience is over.
async function until(test, what) {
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
async function waitSaid(page, want) {
  let said = '';
  return until(async () => {
    said = await page.evaluate(() => document.getElementById('said').textContent);
    return (typeof want === 'string' ? said === want : want.test(said)) && said;
  }, () => `the live region says '${said}', not ${want}`);
}

// The bytes of a file in the page's storage, once it is stored there.
async function waitStored(page, name) {
  const stored = await until(() => page.evaluate((key) => new Promise((resolve, reject) => {
    const r = indexedDB.open('vorendal');
    r.onerror = () => reject(r.error);
    r.onsuccess = () => {
      const q = r.result.transaction(['files']).objectStore('files').get(key);
      q.onsuccess = () => resolve(q.result ? Array.from(q.result) : null);
      q.onerror = () => reject(q.error);
    };
  }), name), () => `${name} was not stored`);
  return Buffer.from(stored);
}

// A saved game cut down to two tiles side by side in the first row with
// an empty cell beyond.
function lastTwo(saved) {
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

// That game brought in opens, and is solved: "You did it!" goes to the
// live region too.
async function solveLastJump(s, saved) {
  await s.page.setInputFiles('#file-in', [{ name: 'lasttwo.tgm', mimeType: 'text/plain', buffer: lastTwo(saved) }]);
  await waitStored(s.page, 'lasttwo.TGM');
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
  await s.waitText(15, 25, 'Ann_');
  await s.page.keyboard.press('Enter');
  await s.waitGone(13, 25, "You're the best player. Name:");
}

// A saved game cut down to a row of three tiles, then a jump that left two
// stuck, brought in: T asks whether to go back, and Enter goes back to the
// deal.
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
  // It opens as it comes in.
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

// The colours of a frame dump (raw RGB), as 0xRRGGBB.
function framePalette(rgb) {
  const colours = new Set();
  for (let i = 0; i < rgb.length; i += 3) colours.add((rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2]);
  return colours;
}

// A screenshot's pixels, RGBA: a PNG of 8-bit RGB or RGBA, not interlaced.
function pngPixels(png) {
  let at = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at), name = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (name === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || (type !== 2 && type !== 6) || body[12] !== 0) fail('a screenshot of a kind not read here');
    } else if (name === 'IDAT') {
      idat.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const n = type === 6 ? 4 : 3, stride = width * n;
  const rows = Buffer.alloc(stride * height), data = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= n ? rows[y * stride + x - n] : 0, b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= n && y > 0 ? rows[(y - 1) * stride + x - n] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      rows[y * stride + x] = (v + predicted) & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) data[(y * width + x) * 4 + k] = rows[y * stride + x * n + k];
      data[(y * width + x) * 4 + 3] = 255;
    }
  }
  return { width, height, data };
}

// The board's part of the frame: the panel left of the status panel.
function boardPixels(file) {
  const rgb = readFileSync(file);
  const rows = [];
  for (let y = 90; y < 420; ++y) rows.push(rgb.subarray((y * 640 + 40) * 3, (y * 640 + 505) * 3));
  return Buffer.concat(rows);
}

const textAt = (file, row, col, len) => frameText(check, file, row, col, len);

let shots = 0;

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
    const seen = execFileSync(check, ['move', fresh, pic, '1']).toString().trim().split(/\s+/).map(Number);
    if (seen.length !== 4 || seen.some(Number.isNaN)) fail(`no legal move seen: ${seen}`);
    const [x1, y1, x2, y2] = seen;
    await s.clickFrame(x1, y1);
    await s.waitChanged(fresh);
    await s.clickFrame(x2, y2);
    await s.waitText(12, 67, '   1 ');
    const tiles = textAt(await s.dump(), 8, 67, 5);
    if (tiles !== ' 103 ' && tiles !== ' 102 ') fail(`tiles after the jump: '${tiles}'`);
    // Once the count of movable tiles is done.
    await waitSaid(page, new RegExp(`^Tile ${tiles.trim()}, Move 1, Possible [0-9]+$`));
    const shot = await s.dump();
    if (boardPixels(shot).equals(boardPixels(fresh))) fail('the jump left the board as it was');
    return { shot, tiles };
  };
  // Until `text` no longer shows at row, col.
  s.waitGone = async (row, col, text) => {
    for (let i = 0; i < 100; ++i) {
      if (textAt(await s.dump(), row, col, text.length) !== text) return;
      await page.waitForTimeout(100);
    }
    fail(`'${text}' stayed at row ${row} column ${col}`);
  };
  // One more legal jump on the board shown; the move count it makes.
  s.jumpHere = async (count) => {
    const before = await s.dump();
    const seen = execFileSync(check, ['move', before, pic, '1']).toString().trim().split(/\s+/).map(Number);
    if (seen.length !== 4 || seen.some(Number.isNaN)) fail(`no legal move seen: ${seen}`);
    await s.clickFrame(seen[0], seen[1]);
    await s.waitChanged(before);
    await s.clickFrame(seen[2], seen[3]);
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
  // Key "s", the name typed, Enter; the board stays as it was.
  s.save = async (name) => {
    const before = await s.dump();
    await page.keyboard.press('s');
    await s.waitText(13, 25, 'Save game as:');
    await page.keyboard.type(name);
    await s.waitText(15, 25, `${name}_`);
    await page.keyboard.press('Enter');
    await s.waitGone(13, 25, 'Save game as:');
    if (!boardPixels(await s.dump()).equals(boardPixels(before))) fail('saving changed the board');
  };
  // Key "o" on the main menu or the game screen, the name typed, Enter,
  // until the dialog is gone.
  s.open = async (name) => {
    await page.keyboard.press('o');
    await s.waitText(13, 25, 'Open game:');
    await page.keyboard.type(name);
    await s.waitText(15, 25, `${name}_`);
    await page.keyboard.press('Enter');
    await s.waitGone(13, 25, 'Open game:');
  };
  return s;
}

let status = 0;
// Errors a step causes on purpose: their messages ('' for an exception
// thrown out of the game's code, a number).
const expectedErrors = new Set();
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

// The browser version played in Chromium: through the title and the main
// menu into a game, a legal jump found on the canvas, the game saved under
// a typed name, the page reloaded, the game opened again and its board
// compared with the one saved.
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
  '.data': 'application/octet-stream',
};
const server = createServer((req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
  if (path.includes('..')) { res.writeHead(403).end(); return; }
  try {
    const body = readFileSync(join(webDir, path));
    res.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream' });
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
  const page = await context.newPage();
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error' || /Vorendal:/.test(m.text())) problems.push(`console: ${m.text()}`);
  });

  // The frame as the canvas holds it, 640 x 480 raw RGB, into a file.
  let shots = 0;
  async function dump() {
    const rgb = await page.evaluate(() => {
      const c = document.getElementById('screen');
      const d = c.getContext('2d').getImageData(0, 0, 640, 480).data;
      const out = new Uint8Array(640 * 480 * 3);
      for (let i = 0, j = 0; i < d.length; i += 4) {
        out[j++] = d[i]; out[j++] = d[i + 1]; out[j++] = d[i + 2];
      }
      let s = '';
      for (let i = 0; i < out.length; i += 0x8000) s += String.fromCharCode(...out.subarray(i, i + 0x8000));
      return btoa(s);
    });
    const file = join(tmp, `shot${shots++}.rgb`);
    writeFileSync(file, Buffer.from(rgb, 'base64'));
    return file;
  }
  const textAt = (file, row, col, len) =>
    execFileSync(check, ['text', file, String(row), String(col), String(len)]).toString().replace(/\n$/, '');
  async function waitText(row, col, text) {
    let seen = '';
    for (let i = 0; i < 100; ++i) {
      seen = textAt(await dump(), row, col, text.length);
      if (seen === text) return;
      await page.waitForTimeout(100);
    }
    fail(`expected '${text}' at row ${row} column ${col}, saw '${seen}'`);
  }
  async function waitChanged(before) {
    const old = readFileSync(before);
    for (let i = 0; i < 50; ++i) {
      if (!readFileSync(await dump()).equals(old)) return;
      await page.waitForTimeout(100);
    }
    fail('the screen did not change');
  }
  // Frame pixel x, y as a point of the page.
  async function clickFrame(x, y) {
    const box = await page.locator('#screen').boundingBox();
    await page.mouse.click(box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 480);
  }
  // The board's part of the frame: the panel left of the status panel.
  function boardPixels(file) {
    const rgb = readFileSync(file);
    const rows = [];
    for (let y = 90; y < 420; ++y) rows.push(rgb.subarray((y * 640 + 40) * 3, (y * 640 + 505) * 3));
    return Buffer.concat(rows);
  }
  async function throughTitle() {
    await waitText(30, 33, 'Click to continue.');
    await clickFrame(600, 20);
    await waitText(28, 67, 'Open Game');
  }

  const started = Date.now();
  await page.goto(url);
  await waitText(30, 33, 'Click to continue.');
  // Sharp whole-factor scaling.
  const look = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const r = c.getBoundingClientRect();
    return { w: r.width, h: r.height, rendering: getComputedStyle(c).imageRendering };
  });
  if (look.w !== 1280 || look.h !== 960) fail(`canvas shown at ${look.w} x ${look.h}, not 1280 x 960`);
  if (look.rendering !== 'pixelated') fail(`canvas drawn '${look.rendering}'`);

  await throughTitle();
  await clickFrame(50, 30);  // board 1
  await waitText(8, 67, ' 104 ');
  await waitText(12, 67, '   0 ');
  const fresh = await dump();

  // A legal jump seen on the canvas: its tile, then once chosen its target.
  const seen = execFileSync(check, ['move', fresh, pic, '1']).toString().trim().split(/\s+/).map(Number);
  if (seen.length !== 4 || seen.some(Number.isNaN)) fail(`no legal move seen: ${seen}`);
  const [x1, y1, x2, y2] = seen;
  await clickFrame(x1, y1);
  await waitChanged(fresh);
  await clickFrame(x2, y2);
  await waitText(12, 67, '   1 ');
  const tiles = textAt(await dump(), 8, 67, 5);
  if (tiles !== ' 103 ' && tiles !== ' 102 ') fail(`tiles after the jump: '${tiles}'`);
  // Let the count of movable tiles finish, then take the board as saved.
  for (let i = 0; i < 50 && !/^ +[0-9]+ +$/.test(textAt(await dump(), 16, 67, 6)); ++i)
    await page.waitForTimeout(100);
  const played = await dump();
  if (boardPixels(played).equals(boardPixels(fresh))) fail('the jump left the board as it was');

  // Saved under a typed name.
  await page.keyboard.press('s');
  await waitText(13, 25, 'Save game as:');
  await page.keyboard.type('webgame');
  await waitText(15, 25, 'webgame_');
  await page.keyboard.press('Enter');
  await waitText(12, 67, '   1 ');
  for (let i = 0; i < 50 && textAt(await dump(), 13, 25, 13) === 'Save game as:'; ++i)
    await page.waitForTimeout(100);
  if (textAt(await dump(), 13, 25, 13) === 'Save game as:') fail('the save dialog stayed');
  if (!boardPixels(await dump()).equals(boardPixels(played))) fail('saving changed the board');

  // A new visit: the saved game comes back from the browser's storage.
  await page.reload();
  await throughTitle();
  await page.keyboard.press('o');
  await waitText(13, 25, 'Open game:');
  await page.keyboard.type('webgame');
  await page.keyboard.press('Enter');
  await waitText(12, 67, '   1 ');
  await waitText(8, 67, tiles);
  const opened = await dump();
  if (!boardPixels(opened).equals(boardPixels(played))) fail('the opened board differs from the saved one');

  if (problems.length) fail(problems.join('\n'));
  console.log(`web play: 1 passed, 0 failed (${((Date.now() - started) / 1000).toFixed(1)} s in the browser)`);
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

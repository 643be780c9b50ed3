// What the browser tests share: their arguments, the file types and the
// policy their servers send, a plain server of the page, the game's frame
// as the page's canvas holds it, a game controller the test presses.
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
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

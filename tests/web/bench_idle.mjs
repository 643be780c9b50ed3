// Idle cost of the browser version beside a static page: CPU used by all
// the browser's processes while a page sits without input, on the title,
// the main menu and the game screen (once its hint search in the
// background has ended). Prints one line per page.
//
//   node bench_idle.mjs WEB_DIR E2E_CHECK [SETTLE_SECONDS] [MEASURE_SECONDS]
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, writeFileSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { cpus, tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { chromium } from 'playwright-core';

const [webDir, check, settleArg, measureArg] = process.argv.slice(2);
if (!webDir || !check) {
  console.error('usage: node bench_idle.mjs WEB_DIR E2E_CHECK [SETTLE_SECONDS] [MEASURE_SECONDS]');
  process.exit(2);
}
const settle = Number(settleArg || 3), measure = Number(measureArg || 10);
const tmp = mkdtempSync(join(tmpdir(), 'vorendal-bench.'));

const staticPage = `<!doctype html><html><head><meta charset="utf-8"><title>Static</title>
<style>body{background:#000;color:#aaa;font:16px monospace}</style></head>
<body><p>A page that does nothing.</p></body></html>`;
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css' };
const server = createServer((req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
  if (path === '/static.html') { res.writeHead(200, { 'Content-Type': 'text/html' }).end(staticPage); return; }
  try {
    const body = readFileSync(join(webDir, path));
    res.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream' }).end(body);
  } catch {
    res.writeHead(404).end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}`;

// utime + stime of every process below this one, in clock ticks.
function treeTicks() {
  const parent = new Map(), ticks = new Map();
  for (const d of readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = readFileSync(`/proc/${d}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(d), Number(f[1]));
      ticks.set(Number(d), Number(f[11]) + Number(f[12]));
    } catch { /* gone */ }
  }
  let sum = 0;
  for (const [pid, t] of ticks) {
    for (let p = parent.get(pid); p; p = parent.get(p)) {
      if (p === process.pid) { sum += t; break; }
    }
  }
  return sum;
}
const hz = Number(execFileSync('getconf', ['CLK_TCK']).toString());

const textAt = async (page, row, col, len) => {
  const rgb = await page.evaluate(() => {
    const d = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    const out = new Uint8Array(640 * 480 * 3);
    for (let i = 0, j = 0; i < d.length; i += 4) { out[j++] = d[i]; out[j++] = d[i + 1]; out[j++] = d[i + 2]; }
    let t = '';
    for (let i = 0; i < out.length; i += 0x8000) t += String.fromCharCode(...out.subarray(i, i + 0x8000));
    return btoa(t);
  });
  const file = join(tmp, 'shot.rgb');
  writeFileSync(file, Buffer.from(rgb, 'base64'));
  return execFileSync(check, ['text', file, String(row), String(col), String(len)]).toString().replace(/\n$/, '');
};
async function waitText(page, row, col, text) {
  for (let i = 0; i < 100; ++i) {
    if (await textAt(page, row, col, text.length) === text) return;
    await page.waitForTimeout(100);
  }
  throw new Error(`no '${text}' at row ${row} column ${col}`);
}
async function clickFrame(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  await page.mouse.click(box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 480);
}

// Each page in a browser of its own, the pointer moved off the game.
const cases = [
  ['static page', async (page) => page.goto(`${base}/static.html`)],
  ['title', async (page) => {
    await page.goto(`${base}/vorendal.html`);
    await waitText(page, 30, 33, 'Click to continue.');
  }],
  ['main menu', async (page) => {
    await page.goto(`${base}/vorendal.html`);
    await waitText(page, 30, 33, 'Click to continue.');
    await clickFrame(page, 600, 20);
    await waitText(page, 28, 67, 'Open Game');
  }],
  ['game screen', async (page) => {
    await page.goto(`${base}/vorendal.html`);
    await waitText(page, 30, 33, 'Click to continue.');
    await clickFrame(page, 600, 20);
    await waitText(page, 28, 67, 'Open Game');
    await clickFrame(page, 50, 30);
    await waitText(page, 8, 67, ' 104 ');
  }],
];

console.log(`cores: ${cpus().length}; CPU of one core over all the browser's processes, ${measure} s after ${settle} s`);
let status = 0;
try {
  for (const [name, reach] of cases) {
    const browser = await chromium.launch({
      executablePath: process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
      headless: true,
      args: ['--headless', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync'],
    });
    try {
      const page = await browser.newPage({ viewport: { width: 1300, height: 1000 } });
      await reach(page);
      await page.mouse.move(1290, 990);
      // The game screen searches for a hint in the background, up to 20 s
      // of work: measured once it is done.
      await page.waitForTimeout((name === 'game screen' ? settle + 40 : settle) * 1000);
      const t0 = treeTicks(), s0 = process.hrtime.bigint();
      await new Promise((r) => setTimeout(r, measure * 1000));
      const t1 = treeTicks(), s1 = process.hrtime.bigint();
      const seconds = Number(s1 - s0) / 1e9;
      console.log(`${name.padEnd(12)} ${(100 * (t1 - t0) / hz / seconds).toFixed(2)} %`);
    } finally {
      await browser.close();
    }
  }
} catch (e) {
  console.error(`bench: ${e.message}`);
  status = 1;
} finally {
  server.close();
  rmSync(tmp, { recursive: true, force: true });
}
process.exit(status);

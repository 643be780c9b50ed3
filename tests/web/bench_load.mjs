// What a first visit of the browser version costs: the files it fetches,
// each as sent and as gzip -9 would send it, and the time from the start
// of the page's navigation to the frame that first shows the whole title
// ("Click to continue."), each visit in a new browser, on loopback, under
// the page's policy; then as many visits traced, for the CPU time the
// page's process spent up to that frame. Prints the files, then one line
// per visit and the medians.
//
//   node bench_load.mjs WEB_DIR E2E_CHECK [VISITS]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { cpus, loadavg, tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { gzipSync } from 'node:zlib';
import { contentTypes as types, dumpFrame, launchChromium, pagePolicy } from './shared.mjs';

const [webDir, check, visitsArg] = process.argv.slice(2);
if (!webDir || !check) {
  console.error('usage: node bench_load.mjs WEB_DIR E2E_CHECK [VISITS]');
  process.exit(2);
}
const visits = Number(visitsArg || 7);
const tmp = mkdtempSync(join(tmpdir(), 'vorendal-load.'));

// A static server as common ones are: each file's type and time, 304 for
// a file not changed since; what it sent, file by file.
let sent = new Map();
const server = createServer((req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
  if (path.includes('..')) { res.writeHead(403).end(); return; }
  try {
    const file = join(webDir, path);
    const body = readFileSync(file);
    const modified = new Date(Math.floor(statSync(file).mtime.getTime() / 1000) * 1000);
    const head = { 'Content-Type': types[extname(path)] || 'application/octet-stream',
      'Last-Modified': modified.toUTCString(), 'Content-Security-Policy': pagePolicy };
    if (Date.parse(req.headers['if-modified-since'] || '') >= modified.getTime()) {
      res.writeHead(304, head).end();
      return;
    }
    const s = sent.get(path) || { times: 0, bytes: 0, gzip: 0 };
    s.times += 1;
    s.bytes += body.length;
    s.gzip += gzipSync(body, { level: 9 }).length;
    sent.set(path, s);
    res.writeHead(200, { ...head, 'Content-Length': body.length }).end(body);
  } catch {
    res.writeHead(404).end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/vorendal.html`;

// The title's last line, row 30 from column 33: each time the page puts
// pixels on its canvas, the time and what that line then holds.
function watchTitleLine() {
  window.framesPut = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    put.apply(this, args);
    const d = this.getImageData(256, 464, 144, 16).data;
    let h = 0;
    for (let i = 0; i < d.length; i += 4) h = (Math.imul(h, 31) + d[i] * 65536 + d[i + 1] * 256 + d[i + 2]) | 0;
    window.framesPut.push([performance.now(), h]);
    performance.mark(`frame ${window.framesPut.length - 1}`);
  };
}
const lineNow = () => {
  const d = document.getElementById('screen').getContext('2d').getImageData(256, 464, 144, 16).data;
  let h = 0;
  for (let i = 0; i < d.length; i += 4) h = (Math.imul(h, 31) + d[i] * 65536 + d[i + 1] * 256 + d[i + 2]) | 0;
  return h;
};

const textAt = (file, row, col, len) =>
  execFileSync(check, ['text', file, String(row), String(col), String(len)]).toString().replace(/\n$/, '');

// Peak resident memory of the browser: each of its processes' own peak
// (VmHWM), added up, and the largest, in MB.
function browserPeaks() {
  const parent = new Map(), peak = new Map();
  for (const d of readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const status = readFileSync(`/proc/${d}/status`, 'utf8');
      parent.set(Number(d), Number(/^PPid:\s*(\d+)/m.exec(status)[1]));
      const hwm = /^VmHWM:\s*(\d+) kB/m.exec(status);
      if (hwm) peak.set(Number(d), Number(hwm[1]));
    } catch { /* gone */ }
  }
  let sum = 0, largest = 0;
  for (const [pid, kb] of peak) {
    for (let p = parent.get(pid); p; p = parent.get(p)) {
      if (p === process.pid) { sum += kb; largest = Math.max(largest, kb); break; }
    }
  }
  return { sum: sum / 1024, largest: largest / 1024 };
}

// The CPU time the page's process spent from the start of its navigation
// to the frame `index`, in ms, from a trace of the browser: its main
// thread, and its other threads compiling the code.
function cpuToFrame(events, index) {
  const nav = events.find((e) => e.name === 'navigationStart' && e.args?.data?.isLoadingMainFrame &&
    e.args.data.documentLoaderURL === url);
  const frame = events.find((e) => e.name === `frame ${index}`);
  if (!nav || !frame) throw new Error('the trace holds no navigation or no title frame');
  const tasks = new Map();
  for (const e of events) {
    if (e.pid !== frame.pid || e.ph !== 'X' || e.ts < nav.ts || e.ts > frame.ts || !e.tdur) continue;
    if (e.tid !== frame.tid && !/^wasm\./.test(e.name)) continue;
    if (!tasks.has(e.tid)) tasks.set(e.tid, []);
    tasks.get(e.tid).push(e);
  }
  let main = 0, compiling = 0;
  for (const [tid, list] of tasks) {
    // Only the outermost events: the inner ones' time is in theirs.
    list.sort((a, b) => a.ts - b.ts);
    for (let i = 0, end = 0; i < list.length; ++i) {
      if (list[i].ts < end) continue;
      end = list[i].ts + list[i].dur;
      if (tid === frame.tid) main += list[i].tdur;
      else compiling += list[i].tdur;
    }
  }
  return { main: main / 1000, compiling: compiling / 1000 };
}

// One first visit: a new browser, the page until its title shows and its
// offline copy is kept. Traced, it gives the CPU time to the title too.
async function visit(traced) {
  const browser = await launchChromium();
  try {
    const page = await browser.newPage({ viewport: { width: 1300, height: 1040 } });
    const problems = [];
    page.on('pageerror', (e) => problems.push(e.message));
    await page.addInitScript(watchTitleLine);
    const events = [];
    let cdp, traceDone;
    if (traced) {
      cdp = await page.context().newCDPSession(page);
      cdp.on('Tracing.dataCollected', (d) => events.push(...d.value));
      traceDone = new Promise((resolve) => cdp.on('Tracing.tracingComplete', resolve));
      await cdp.send('Tracing.start', { categories: 'devtools.timeline,blink.user_timing,loading,v8.wasm',
        transferMode: 'ReportEvents' });
    }
    await page.goto(url);
    // The frame is read only once the page has put none for a while, so
    // that reading it does not slow the start it measures.
    let shown = '';
    for (let i = 0, count = -1, still = 0; i < 200 && shown !== 'Click to continue.'; ++i) {
      await page.waitForTimeout(50);
      const now = await page.evaluate(() => window.framesPut.length);
      still = now === count ? still + 1 : 0;
      count = now;
      if (now > 0 && still === 10) shown = textAt(await dumpFrame(page, join(tmp, 'frame.rgb')), 30, 33, 18);
    }
    if (shown !== 'Click to continue.') throw new Error(`the title shows '${shown}'`);
    const line = await page.evaluate(lineNow);
    const frames = await page.evaluate(() => window.framesPut);
    const first = frames.findIndex(([, h]) => h === line);
    if (first < 0) throw new Error('no frame put on the canvas showed the title');
    const kept = await page.evaluate(() => Promise.race([navigator.serviceWorker.ready.then(() => true),
      new Promise((resolve) => setTimeout(() => resolve(false), 10000))]));
    if (!kept) throw new Error('no service worker took over within 10 s');
    await page.waitForTimeout(500);
    if (problems.length) throw new Error(problems.join('; '));
    const memory = browserPeaks();
    if (!traced) return { title: frames[first][0], memory };
    await cdp.send('Tracing.end');
    await traceDone;
    return { title: frames[first][0], memory, cpu: cpuToFrame(events, first) };
  } finally {
    await browser.close();
  }
}

const chromiumVersion = execFileSync('sh', ['-c', `"\${CHROMIUM:-chromium}" --version`],
  { stdio: ['ignore', 'pipe', 'ignore'] }).toString().trim();
const load = () => loadavg().map((l) => l.toFixed(1)).join(' ');
console.log(`cores: ${cpus().length} (${cpus()[0].model}), load average ${load()}; ${chromiumVersion}, headless, on loopback`);
let status = 0;
try {
  const runs = [];
  for (let i = 0; i < visits; ++i) {
    sent = new Map();
    runs.push(await visit());
    if (i === 0) {
      console.log('first visit: file, bytes sent, gzip -9');
      let bytes = 0, gzip = 0;
      for (const [path, s] of [...sent].sort((a, b) => b[1].bytes - a[1].bytes)) {
        console.log(`  ${path.slice(1).padEnd(22)} ${String(s.bytes).padStart(8)} ${String(s.gzip).padStart(8)}` +
          (s.times > 1 ? `  (${s.times} times)` : ''));
        bytes += s.bytes;
        gzip += s.gzip;
      }
      console.log(`  ${'all'.padEnd(22)} ${String(bytes).padStart(8)} ${String(gzip).padStart(8)}` +
        `  (${(bytes / 1000).toFixed(0)} KB, ${(gzip / 1000).toFixed(0)} KB gzipped)`);
    }
    const r = runs[i];
    console.log(`visit ${i + 1}: title at ${r.title.toFixed(0)} ms; browser's peak resident memory ` +
      `${r.memory.sum.toFixed(0)} MB over its processes, ${r.memory.largest.toFixed(0)} MB the largest`);
  }
  const spread = (values) => {
    const v = [...values].sort((a, b) => a - b);
    return `median ${v[v.length >> 1].toFixed(0)} ms, ${v[0].toFixed(0)}–${v[v.length - 1].toFixed(0)} ms`;
  };
  console.log(`title: ${spread(runs.map((r) => r.title))} over ${visits} first visits; load average ${load()}`);
  // The same visits traced, for the CPU they cost, which the machine's
  // load changes less than their time.
  const traced = [];
  for (let i = 0; i < visits; ++i) traced.push(await visit(true));
  console.log(`CPU to the title, traced: the page's main thread ${spread(traced.map((r) => r.cpu.main))}; ` +
    `compiling its code on other threads ${spread(traced.map((r) => r.cpu.compiling))}`);
} catch (e) {
  console.error(`bench: ${e.message}`);
  status = 1;
} finally {
  server.close();
  rmSync(tmp, { recursive: true, force: true });
}
process.exit(status);

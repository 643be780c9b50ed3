// The browser version played in Chromium, the frame and the page around
// it: in a phone's window and in windows of laptop shapes the frame fills
// what it can, uncropped, sharp from one device pixel a frame pixel up,
// and a click lands on the pixel clicked; the "Files" button never covers
// the frame and stands out from the black. In a name box Tab does nothing
// and the browser keeps its shortcuts; the Files panel keeps Tab inside.
//
//   node frame_test.mjs WEB_DIR E2E_CHECK PIC
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';
import {
  fail, newContext, patience, phone, startPlayTest, storedFile, storedNow,
} from './shared.mjs';

const { browser, url, openScreen, steps } = await startPlayTest('frame_test.mjs', 'web frame');

// Windows the frame has to fit: CSS size, device pixels per CSS pixel,
// and whether the fit is by a whole factor.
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

// The frame as large as the window allows, all of it inside, in whole
// device pixels, and a click on a frame pixel lands on that pixel. The
// page's own controls are 24 CSS px each way at least, the touch
// controls clear of the Files button.
async function fitsWindow(v) {
  const context = await newContext(browser, v);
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

const windows = viewports.map((v) => Object.defineProperty(() => fitsWindow(v), 'name', { value: `fitsWindow ${v.name}` }));
await steps([...windows, namesAndPanel]);

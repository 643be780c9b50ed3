// What the browser tests share: their arguments, the file types and the
// policy their servers send, the game's frame as the page's canvas holds it.
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { chromium } from 'playwright-core';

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

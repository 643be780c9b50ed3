// The browser version played in Chromium, saving and opening: through the
// title and the main menu into a game, a legal jump found on the canvas,
// the game saved under a typed name, downloaded from the Files panel and
// brought in again, the page reloaded, the game opened again and its board
// compared with the one saved. A second page of the game, open all along,
// saves a game of its own meanwhile; each page opens the other's, and both
// games are there after a reload. A game brought in is solved ("You did
// it!" in the live region too) and a stuck one goes back to its deal.
//
//   node save_test.mjs WEB_DIR E2E_CHECK PIC
//
// WEB_DIR holds vorendal.html; E2E_CHECK reads text and moves off a frame
// dump (640 x 480 raw RGB); PIC is the tile pictures the page carries.
import { readFileSync } from 'node:fs';
import {
  fail, lastTwo, startPlayTest, storedFile, waitSaid,
} from './shared.mjs';

const { browser, openScreen, steps } = await startPlayTest('save_test.mjs', 'web save');

// Two pages of the game, the frame sharp at a whole factor; one saves,
// brings in and opens, then the other; each opens the other's game, and
// the first one's after a reload.
async function twoPagesSaveAndOpen() {
  // Two device pixels per frame pixel, the "Files" button above: the page
  // scales by whole factors.
  const context = await browser.newContext({ viewport: { width: 1300, height: 1040 } });
  const screen = await openScreen(context);
  const other = await openScreen(context);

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
  const stored = await storedFile(page, 'webgame.TGM');
  if (!bytes.length || !stored.equals(bytes)) fail('the download differs from the stored game');
  await page.click('#files-close');
  await s.toMainMenu();
  await page.setInputFiles('#file-in', [{ name: 'brought.tgm', mimeType: 'application/octet-stream', buffer: bytes }]);
  if (!(await storedFile(page, 'brought.TGM')).equals(bytes)) fail('the game brought in was stored otherwise');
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

// That game brought in opens, and is solved: "You did it!" goes to the
// live region too.
async function solveLastJump(s, saved) {
  await s.page.setInputFiles('#file-in', [{ name: 'lasttwo.tgm', mimeType: 'text/plain', buffer: lastTwo(saved) }]);
  await storedFile(s.page, 'lasttwo.TGM');
  await s.waitText(8, 67, '   2 ');
  await waitSaid(s.page, /^Tile 2, Move 0, Possible 1$/);
  await s.jumpSeenOn(await s.dump());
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
  await s.waitGone(14, 33, 'No more move.');
  await s.page.keyboard.press('t');
  await s.waitText(14, 24, '1 move back it can be solved.');
  await s.page.keyboard.press('Enter');
  await s.waitText(12, 67, '   0 ');
  await s.waitText(8, 67, '   3 ');
}

await steps([twoPagesSaveAndOpen]);

// The browser version played in Chromium, files brought in: a file the
// installed page is launched with comes in as if dropped on it and opens
// after the title; files dropped at once, each refused one named, the
// good one opened; a game brought in under a stored one's name replaces
// it only once the player says so; a board brought in starts a game, is
// listed in the Files panel and opens again.
//
//   node files_in_test.mjs WEB_DIR E2E_CHECK PIC
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  fail, lastTwo, startPlayTest, storedFile, storedNow, until, waitSaid,
} from './shared.mjs';

const { browser, webDir, openScreen, steps } = await startPlayTest('files_in_test.mjs', 'web files brought in');

// A game saved on a page of its own, to bring in: its bytes as stored, and
// its board.
let saved;
async function aSavedGame() {
  const context = await browser.newContext({ viewport: { width: 1300, height: 1000 } });
  const s = await openScreen(context);
  await s.load();
  const played = await s.playOneJump();
  await s.save('webgame');
  saved = { bytes: await storedFile(s.page, 'webgame.TGM'), shot: played.shot };
  await context.close();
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
  if (!(await storedFile(s.page, 'Dropped.TGM')).equals(saved)) fail('the game dropped was stored otherwise');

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
  await s.named('v', 'Save board as:', 'board1');  // "Save As..."
  const board = await storedFile(s.page, 'board1.BRD');
  await s.page.setInputFiles('#file-in', [{ name: 'Mine.brd', mimeType: 'application/octet-stream', buffer: board }]);
  await s.waitText(5, 24, '  Move');
  await s.waitText(8, 67, ' 104 ');
  await s.waitText(12, 67, '   0 ');
  if (!(await storedFile(s.page, 'Mine.BRD')).equals(board)) fail('the board brought in was stored otherwise');
  await s.page.click('#files-button');
  const listed = await s.page.evaluate(() => Array.from(document.querySelectorAll('#files-list a'), (a) => a.textContent));
  if (!listed.includes('Mine.BRD') || listed.some((n) => /^mine\.tgm$/i.test(n))) fail(`the Files panel lists ${listed}`);
  await s.page.click('#files-close');
  await s.toMainMenu();
  await s.named('d', 'Open board:', 'mine');  // "Open Board"
  await s.waitText(8, 67, ' 104 ');
  await s.waitText(12, 67, '   0 ');
  await s.jumpHere('   1 ');
  await context.close();
}

const launched = () => launchedWithFiles(saved);
const droppedAtOnce = () => broughtInAtOnce(saved.bytes);
await steps([aSavedGame, launched, droppedAtOnce, boardBroughtIn]);

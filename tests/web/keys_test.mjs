// The browser version for a player without a pointer, or who cannot see
// the screen, in Chromium: from the title to a finished game on board 7
// with the keys alone, then with a game controller alone, each played by
// what the page's live region says: the main menu's frame, the
// preferences dialog's frame to "Single", the editor's cursor and its menu
// by F10 (Start) to "Play", the frame to board 7, then the hint's move and
// the board cursor to its cells. Tab walks the frame and the "Files"
// button, and one Tab, Shift+Tab or click gives the game its keys back.
// What a phone's keyboard types into a name: a word it composes, letters
// beyond ASCII and pastes, read back from the editable element as the
// frame shows them.
//
//   node keys_test.mjs WEB_DIR E2E_CHECK PIC
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  clickFrame, dumpFrame, fakeGamepad, frameText, launchChromium, Pad, padPress, patience, servePage, testArguments,
  until,
} from './shared.mjs';

const [webDir, check] = testArguments('keys_test.mjs');
const tmp = mkdtempSync(join(tmpdir(), 'vorendal-keys.'));
const { url, server } = await servePage(webDir);

const problems = [];
function fail(message) {
  throw new Error(message);
}
// The text there, every letter of the font read.
const textAt = (file, row, col, len) => frameText(check, file, row, col, len, 'letters');

let shots = 0;
async function openScreen(context, touch = false) {
  const page = await context.newPage();
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  await fakeGamepad(page);
  // Everything the live region says, in order, and when.
  await page.addInitScript(() => {
    window.saidSeen = [];
    window.saidAt = [];
    new MutationObserver(() => {
      const said = document.getElementById('said');
      if (!said || !said.textContent) return;
      window.saidSeen.push(said.textContent);
      window.saidAt.push(performance.now());
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
  const s = { page };
  // Until the text there is `text`, or with `gone` is no longer.
  s.waitText = async (row, col, text, gone = false) => {
    let seen = '';
    for (const end = Date.now() + patience; Date.now() < end; await page.waitForTimeout(100)) {
      seen = textAt(await dumpFrame(page, join(tmp, `shot${shots++}.rgb`)), row, col, text.length);
      if ((seen === text) !== gone) return;
    }
    fail(gone ? `'${text}' stayed at row ${row} column ${col}` : `expected '${text}' at row ${row} column ${col}, saw '${seen}'`);
  };
  s.clickFrame = (x, y) => clickFrame(page, x, y, touch);
  s.load = async () => {
    await page.goto(url);
    await s.waitText(30, 33, 'Click to continue.');
  };
  // What the live region said after its first n words: the first that
  // `want` matches (a pattern, or the words themselves).
  s.saidAfter = async (n, want) => {
    const where = new Error().stack.split('\n').slice(2, 4).join(' ').replace(/file:[^ ]*\//g, '');
    const [source, flags] = typeof want === 'string'
      ? [`^${want.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`, ''] : [want.source, want.flags];
    const handle = await page.waitForFunction(([n, source, flags]) => {
      const re = new RegExp(source, flags);
      return window.saidSeen.slice(n).find((t) => re.test(t));
    }, [n, source, flags], { polling: 20, timeout: patience })
      .catch(async () => fail(`the live region did not say ${want} (${where}); it said: ${(await s.saidSince(n)).join(' | ')}`));
    return handle.jsonValue();
  };
  s.saidSince = (n) => page.evaluate((n) => window.saidSeen.slice(n), n);
  s.saidCount = () => page.evaluate(() => window.saidSeen.length);
  // Does `act`, then waits for what it makes the live region say.
  s.says = async (act, want) => {
    const n = await s.saidCount();
    await act();
    return s.saidAfter(n, want);
  };
  s.focused = () => page.evaluate(() => document.activeElement && document.activeElement.id);
  return s;
}

// The keys of a player: what each does, as the keyboard or as the
// controller presses it, where the player is.
const keyboard = (page) => {
  const k = (name) => () => page.keyboard.press(name);
  return {
    title: k('Space'), menuUp: k('i'), menuDown: k('k'), menuLeft: k('j'), menuRight: k('l'), choose: k('Space'),
    // The preferences' frame, OK at the end.
    dialogLeft: k('j'), dialogUp: k('i'), dialogDown: k('k'), dialogRight: k('l'), mark: k('Space'),
    ok: k('Enter'),
    editorRight: k('l'), toggle: k('Space'), menu: k('F10'), itemDown: k('k'), item: k('Enter'),
    up: k('i'), down: k('k'), left: k('j'), right: k('l'), space: k('Space'), hint: k('t'), okMessage: k('Space'),
  };
};
const controller = (page) => {
  const b = (button) => () => padPress(page, button);
  return {
    title: b(Pad.A), menuUp: b(Pad.UP), menuDown: b(Pad.DOWN), menuLeft: b(Pad.LEFT), menuRight: b(Pad.RIGHT),
    choose: b(Pad.A),
    dialogLeft: b(Pad.LEFT), dialogUp: b(Pad.UP), dialogDown: b(Pad.DOWN), dialogRight: b(Pad.RIGHT), mark: b(Pad.A),
    ok: null,  // the frame to OK, A
    editorRight: b(Pad.RIGHT), toggle: b(Pad.A), menu: b(Pad.START), itemDown: b(Pad.DOWN), item: b(Pad.A),
    up: b(Pad.UP), down: b(Pad.DOWN), left: b(Pad.LEFT), right: b(Pad.RIGHT), space: b(Pad.A), hint: b(Pad.X),
    okMessage: b(Pad.A),
  };
};

// The cell the cursor's words or the hint's name: "row R, column C".
const cellOf = (words, at = 0) => {
  const m = [...words.matchAll(/row (\d+), column (\d+)/g)][at];
  return m && { row: Number(m[1]), col: Number(m[2]) };
};
const cursorWords = /^row \d+, column \d+, /;

// A player who cannot see the screen, from the title to the end of a game
// on board 7 by what the live region says, with the keys `k` of one kind.
async function titleToFinishedGame(s, k, how) {
  const steps = async (act, times, want) => {
    let said = '';
    for (let i = 0; i < times; ++i) said = await s.says(act, i === times - 1 ? want : /./);
    return said;
  };
  await s.says(k.title, /^Main menu: /);
  // The main menu's frame, shown on board 1, down to the buttons and right
  // to "Preference".
  await s.says(k.menuDown, 'board 1, hexagonal, 104 tiles');
  await steps(k.menuDown, 5, 'Exit button');
  await steps(k.menuRight, 2, 'Preference button');
  await s.says(k.choose, /^Preference: Tile /);
  // Its frame, shown on OK, then to "Single", marked.
  await s.says(k.dialogLeft, 'OK button');
  await steps(k.dialogLeft, 3, 'Default button');
  await steps(k.dialogUp, 4, 'Single, not chosen');
  await s.says(k.mark, 'Single, chosen');
  if (k.ok) {
    await k.ok();
  } else {
    await steps(k.dialogDown, 4, 'Default button');
    await steps(k.dialogRight, 3, 'OK button');
    await k.mark();
  }
  await s.waitText(28, 67, 'Open Game');
  // The editor: a tile put on its first cell by its cursor; its menu to
  // "Play", which with one tile goes back to the main menu.
  await s.says(k.menuRight, 'Edit Board button');
  await k.choose();
  await s.waitText(5, 12, '  Edit');
  await s.says(k.editorRight, 'row 1, column 1, empty cell');
  await s.says(k.toggle, 'row 1, column 1, tile, 1 tile');
  await s.says(k.menu, /^Edit menu: New; /);
  await steps(k.itemDown, 5, 'Play');
  await s.says(k.item, /^Main menu: /);
  // The frame to board 7: "Single" asked for one colour.
  await s.says(k.menuRight, 'board 1, hexagonal, 104 tiles');
  await s.says(k.menuRight, 'board 6, hexagonal, 61 tiles');
  await s.says(k.menuDown, 'board 7, hexagonal, 60 tiles');
  await s.says(k.choose, /^Tile 60, Move 0, Possible \d+$/);
  await s.waitText(8, 67, '  60 ');

  // The board: the cursor shown, then for each move the hint, the cursor
  // to the cell it names, Space. The first move's tile is chosen anew first.
  let cursor = cellOf(await s.says(k.left, cursorWords));
  const started = Date.now();
  let moves = 0, tiles = 60;
  for (;;) {
    if (moves >= 60) fail(`${how}: 60 moves and no end`);
    const hint = await s.says(k.hint, /^move the (\w+ )?tile at row \d+, column \d+ to row \d+, column \d+$/);
    const from = cellOf(hint, 0), to = cellOf(hint, 1);
    const go = async (cell) => {
      for (let n = 0; cursor.row !== cell.row || cursor.col !== cell.col; ++n) {
        if (n > 40) fail(`${how}: the cursor never reached row ${cell.row}, column ${cell.col}`);
        const key = cursor.row !== cell.row ? (cursor.row < cell.row ? k.down : k.up)
          : (cursor.col < cell.col ? k.right : k.left);
        cursor = cellOf(await s.says(key, cursorWords));
      }
    };
    if (moves === 0) {
      // The hint's tile is chosen with its marks: once more by Space.
      await go(from);
      await s.says(k.space, / deselected$/);
      const chosen = await s.says(k.space, /selected, \d+ landing cells?$/);
      if (!chosen.includes(` at row ${from.row}, column ${from.col} selected, `)) fail(`${how}: chosen: ${chosen}`);
    }
    await go(to);
    const n = await s.saidCount();
    await k.space();
    const moved = await s.saidAfter(n, /^moved to row \d+, column \d+, now a /);
    const there = cellOf(moved);
    if (there.row !== to.row || there.col !== to.col) fail(`${how}: the hint named row ${to.row}, column ${to.col}: ${moved}`);
    ++moves;
    const counts = await s.saidAfter(n, /^(Tile \d+, Move \d+, Possible \d+|You did it!)$/);
    if (counts === 'You did it!') break;
    const [, left, count] = counts.match(/^Tile (\d+), Move (\d+)/).map(Number);
    if (left >= tiles || count !== moves) fail(`${how}: after move ${moves} from ${tiles} tiles: ${counts}`);
    tiles = left;
  }
  await s.waitText(8, 67, '   1 ');
  await s.says(k.okMessage, "You're the best player. Name:");
  // Each word stood a moment before the next, for a screen reader to hear:
  // those said at once too ("moved to", then the counts or "You did it!").
  const [said, at] = await s.page.evaluate(() => [window.saidSeen, window.saidAt]);
  for (let i = 1; i < at.length; ++i)
    if (at[i] - at[i - 1] < 45) fail(`${how}: '${said[i - 1]}' was said for ${(at[i] - at[i - 1]).toFixed(0)} ms only`);
  return { moves, seconds: (Date.now() - started) / 1000 };
}

// The frame and the "Files" button, Tab's two stops.
async function tabStops(browser) {
  const context = await browser.newContext({ viewport: { width: 1300, height: 1000 } });
  const s = await openScreen(context);
  const page = s.page;
  await s.load();
  if (await s.focused() !== 'screen') fail(`the page starts with the focus on '${await s.focused()}'`);
  const tab = async (key, want) => {
    await page.keyboard.press(key);
    if (await s.focused() !== want) fail(`${key} went to '${await s.focused()}', not '${want}'`);
  };
  await tab('Tab', 'files-button');
  await tab('Tab', 'screen');
  await s.says(() => page.keyboard.press('Space'), /^Main menu: /);
  await tab('Shift+Tab', 'files-button');
  await tab('Shift+Tab', 'screen');
  await s.says(() => page.keyboard.press('k'), 'board 1, hexagonal, 104 tiles');
  // A click on the frame gives it the keys too.
  await tab('Tab', 'files-button');
  await s.says(() => s.clickFrame(50, 30), /^Tile 104, Move 0, /);  // board 1
  if (await s.focused() !== 'screen') fail(`a click on the frame left the focus on '${await s.focused()}'`);
  await page.keyboard.press('b');  // "New Board..."
  await s.waitText(28, 67, 'Open Game');
  // Escape out of the Files panel, back to its button; one Tab, and the
  // keys are the game's.
  await tab('Tab', 'files-button');
  await page.keyboard.press('Enter');
  await page.locator('#files').waitFor({ state: 'visible', timeout: patience });
  await page.keyboard.press('Escape');
  await page.locator('#files').waitFor({ state: 'hidden', timeout: patience });
  if (await s.focused() !== 'files-button') fail(`Escape out of the Files panel went to '${await s.focused()}'`);
  await tab('Tab', 'screen');
  // The frame shown again where it was, as after any pointer.
  await s.says(() => page.keyboard.press('k'), 'board 1, hexagonal, 104 tiles');
  await context.close();
}

// A name typed as phones type, into the focused editable element: a word
// a keyboard composes letter by letter (Chromium's input protocol, as an
// input method gives it), letters beyond ASCII, pastes with their spaces.
// The element reads what the frame shows.
async function phoneTyping(browser) {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  const s = await openScreen(context, true);
  const page = s.page;
  await s.load();
  await s.clickFrame(600, 20);
  await s.waitText(28, 67, 'Open Game');
  await s.clickFrame(605, 450);
  await s.waitText(13, 25, 'Open game:');
  await until(async () => await s.focused() === 'typing', async () => `the focus is on '${await s.focused()}', not the typing`);
  const field = page.getByRole('textbox', { name: 'Open game:' });
  const typed = async (text) => {
    await s.waitText(15, 25, `${text}_`);
    await until(async () => await field.inputValue() === text,
      async () => `the field reads '${await field.inputValue()}', the frame '${text}'`);
  };
  await page.keyboard.insertText('Ab');
  await typed('Ab');
  const cdp = await context.newCDPSession(page);
  const compose = (text) => cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
  for (const t of ['c', 'cd', 'cde']) await compose(t);
  await s.waitText(15, 25, 'Abcde_');
  await cdp.send('Input.insertText', { text: 'cde' });
  await typed('Abcde');
  // A word the keyboard changes as it goes: a letter rubbed out, another
  // put in its place; and one given up.
  for (const t of ['x', 'xy', 'x']) await compose(t);
  await cdp.send('Input.insertText', { text: 'xz' });
  await typed('Abcdexz');
  await compose('q');
  await s.waitText(15, 25, 'Abcdexzq_');
  await compose('');
  await typed('Abcdexz');
  await page.keyboard.insertText(' Zo\u00eb');
  await typed('Abcdexz Zo\u00eb');
  // Pasted from the phone's menu.
  await page.evaluate(() => {
    const t = document.getElementById('typing');
    t.value += ' Pasted \u00dcn\u00ef';
    t.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste' }));
  });
  await typed('Abcdexz Zo\u00eb Pasted \u00dcn\u00ef');
  await context.close();

  // A laptop: the letters typed on its keyboard, a paste by Ctrl+V.
  const laptop = await browser.newContext({ viewport: { width: 1300, height: 1000 } });
  await laptop.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(url).origin });
  const l = await openScreen(laptop);
  await l.load();
  await l.page.keyboard.press('Space');
  await l.waitText(28, 67, 'Open Game');
  await l.page.keyboard.press('o');
  await l.waitText(13, 25, 'Open game:');
  await l.page.keyboard.type('Zo\u00eb');
  await l.waitText(15, 25, 'Zo\u00eb_');
  await l.page.evaluate(() => navigator.clipboard.writeText('  Pasted \u00dcn\u00ef'));
  await l.page.keyboard.press('Control+v');
  await l.waitText(15, 25, 'Zo\u00eb  Pasted \u00dcn\u00ef_');
  const value = await l.page.getByRole('textbox', { name: 'Open game:' }).inputValue();
  if (value !== 'Zo\u00eb  Pasted \u00dcn\u00ef') fail(`the laptop's field reads '${value}'`);
  await laptop.close();
}

let browser;
async function main() {
  browser = await launchChromium();
  await tabStops(browser);
  await phoneTyping(browser);
  const keys = await openScreen(await browser.newContext({ viewport: { width: 1300, height: 1000 } }));
  await keys.load();
  const byKeys = await titleToFinishedGame(keys, keyboard(keys.page), 'the keys');
  // The best player's name, typed, kept in the browser's storage.
  await keys.page.keyboard.type('KEYS');
  await keys.waitText(15, 25, 'KEYS_');
  await keys.page.keyboard.press('Enter');
  await keys.page.waitForFunction(() => {
    try {
      return new TextDecoder('latin1').decode(FS.readFile('/game/VORENDAL.HIS')).includes('KEYS');
    } catch {
      return false;
    }
  }, null, { timeout: patience }).catch(() => fail('the best player\'s name is not in VORENDAL.HIS'));

  // The controller on a phone, with its touch controls beside the frame.
  const pad = await openScreen(await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  }), true);
  await pad.load();
  const byPad = await titleToFinishedGame(pad, controller(pad.page), 'the controller');
  // No name without a keyboard: B leaves the question, the game as it ended.
  await padPress(pad.page, Pad.B);
  await pad.waitText(13, 25, "You're the best player. Name:", true);
  await pad.waitText(8, 67, '   1 ');
  if (problems.length) fail(problems.join('\n'));
  console.log(`browser keys: 1 passed, 0 failed (${byKeys.moves} moves by the keys in ${byKeys.seconds.toFixed(0)} s, ` +
    `${byPad.moves} by the controller in ${byPad.seconds.toFixed(0)} s)`);
}

try {
  await main();
} catch (e) {
  console.error(`browser keys: FAIL: ${e.message}`);
  for (const p of problems) console.error(`  | ${p}`);
  process.exitCode = 1;
} finally {
  if (browser) await browser.close();
  server.close();
  rmSync(tmp, { recursive: true, force: true });
}

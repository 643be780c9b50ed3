// The browser version played without a mouse, in Chromium: the board
// cursor by the keys, and a game controller as the Gamepad API gives it
// (a standard controller the page is handed in place of a real one): the
// D-pad moves the cursor and, in a menu opened by Start, its highlight;
// Start opens the first menu, B closes it. On a
// phone with touch a tap takes the cursor away, and the page's own
// buttons (Hint, Undo, Redo, Escape) beside the frame act as their keys,
// each shown only where its key acts.
//
//   node pad_test.mjs WEB_DIR E2E_CHECK PIC
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  clickFrame, dumpFrame, fakeGamepad, frameText, launchChromium, Pad, padPress, patience, servePage, testArguments,
  until,
} from './shared.mjs';

const [webDir, check, pic] = testArguments('pad_test.mjs');
const tmp = mkdtempSync(join(tmpdir(), 'vorendal-pad.'));

const { url, server } = await servePage(webDir);

const problems = [];
function fail(message) {
  throw new Error(message);
}
const textAt = (file, row, col, len) => frameText(check, file, row, col, len);

// The left edge of the first three cells of board 1's top row, halfway
// down: white where the cursor's frame is.
const cells = [[74, 113], [110, 113], [146, 113]];

let shots = 0;
async function openScreen(context, touch) {
  const page = await context.newPage();
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  await fakeGamepad(page);
  const s = { page };
  s.dump = () => dumpFrame(page, join(tmp, `shot${shots++}.rgb`));
  s.waitText = async (row, col, text) => {
    let seen = '';
    await until(async () => (seen = textAt(await s.dump(), row, col, text.length)) === text,
      () => `expected '${text}' at row ${row} column ${col}, saw '${seen}'`);
  };
  s.white = (x, y) => page.evaluate(([x, y]) => {
    const d = document.getElementById('screen').getContext('2d').getImageData(x, y, 1, 1).data;
    return d[0] === 255 && d[1] === 255 && d[2] === 255;
  }, [x, y]);
  // Until the cursor's frame is on cell i alone (or on none: -1).
  s.waitCursor = async (i, what) => {
    await until(async () => {
      const seen = [];
      for (const [x, y] of cells) seen.push(await s.white(x, y));
      return seen.every((w, k) => w === (k === i));
    }, () => `${what}: the cursor is not where it should be`);
  };
  s.clickFrame = (x, y) => clickFrame(page, x, y, touch);
  s.pad = (button) => padPress(page, button);
  s.toBoard1 = async () => {
    await page.goto(url);
    await s.waitText(30, 33, 'Click to continue.');
    await s.clickFrame(600, 20);
    await s.waitText(28, 67, 'Open Game');
    await s.clickFrame(50, 30);
    await s.waitText(8, 67, ' 104 ');
  };
  return s;
}

const { A, B, LB, RB, START, RIGHT } = Pad;

let browser;
async function main() {
  browser = await launchChromium();

  // A laptop: the keys, then the controller.
  const laptop = await openScreen(await browser.newContext({ viewport: { width: 1300, height: 1000 } }), false);
  await laptop.toBoard1();
  // The mouse off the board, so that it takes nothing away.
  await laptop.page.mouse.move(5, 5);
  await laptop.page.keyboard.press('l');  // shows it
  await laptop.waitCursor(0, 'the first key');
  await laptop.page.keyboard.press('l');
  await laptop.waitCursor(1, 'L');
  await laptop.page.keyboard.press('j');
  await laptop.waitCursor(0, 'J');
  await laptop.pad(RIGHT);
  await laptop.waitCursor(1, 'the D-pad');
  await laptop.pad(RIGHT);
  await laptop.waitCursor(2, 'the D-pad again');
  // A jump by the cursor: Space on each cell of the first legal jump seen
  // is beyond this test; the shoulders are tried on a move by the mouse.
  await laptop.pad(START);
  await laptop.waitText(7, 12, 'New');
  await laptop.pad(B);
  await until(async () => textAt(await laptop.dump(), 7, 12, 3) !== 'New', () => 'B did not close the menu');
  await laptop.waitText(8, 67, ' 104 ');  // still the game
  await laptop.waitCursor(2, 'after the menu');
  // Start, down onto "New", A: a new game (its cursor not shown yet).
  await laptop.pad(START);
  await laptop.waitText(7, 12, 'New');
  await laptop.pad(13);
  // The D-pad steps the menu's highlight: "New" lit, its row white.
  await until(async () => await laptop.white(70, 96) && await laptop.white(206, 111), () => '"New" not lit');
  await laptop.pad(A);
  await laptop.waitCursor(-1, 'a new game');
  await laptop.waitText(8, 67, ' 104 ');
  await laptop.pad(LB);  // nothing to undo
  await laptop.pad(RIGHT);
  await laptop.waitCursor(0, 'the new game\'s first press');

  // Asked for a name, the editable element has the game's prompt as its
  // label and what is typed so far as its value; seen only while asked.
  await laptop.page.keyboard.press('v');  // "Save As..."
  await laptop.waitText(13, 25, 'Save game as:');
  const field = laptop.page.getByRole('textbox', { name: 'Save game as:' });
  await field.waitFor({ state: 'attached', timeout: patience });
  await laptop.page.keyboard.type('AB');
  await laptop.waitText(15, 25, 'AB_');
  await until(async () => (await field.inputValue()) === 'AB', async () => `the field's value is '${await field.inputValue()}'`);
  await laptop.page.keyboard.press('Backspace');
  await laptop.waitText(15, 25, 'A_ ');
  await until(async () => (await field.inputValue()) === 'A',
    async () => `after Backspace the field's value is '${await field.inputValue()}'`);
  await laptop.page.keyboard.press('Escape');
  await until(async () => (await laptop.page.getByRole('textbox').count()) === 0,
    () => 'the field stays seen after the question');

  // A phone held upright, by touch: a tap on the board takes the cursor away.
  const phone = await openScreen(await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  }), true);
  const control = (name) => phone.page.getByRole('button', { name, exact: true });
  await phone.toBoard1();
  await phone.pad(RIGHT);
  await phone.waitCursor(0, 'the phone\'s D-pad');
  await phone.pad(RIGHT);
  await phone.waitCursor(1, 'the phone\'s D-pad again');
  await phone.clickFrame(580, 300);  // the panel beside the board
  await phone.waitCursor(-1, 'a tap');
  await phone.pad(RB);  // nothing to redo
  await phone.pad(RIGHT);
  await phone.waitCursor(1, 'back where it was');

  // The page's buttons: on the board Hint, and Undo and Redo while Left
  // would undo and Right redo, big enough for a finger and clear of the
  // frame; Escape only where a dialog or a menu is. The page is told what
  // acts all at once, so what is seen beside the button waited for holds.
  const frame = await phone.page.locator('#screen').boundingBox();
  const shown = async (name, others) => {
    await control(name).waitFor({ state: 'visible', timeout: patience });
    const b = await control(name).boundingBox();
    if (b.width < 44 || b.height < 44) fail(`${name} is ${b.width} x ${b.height}`);
    if (b.y < frame.y + frame.height && b.y + b.height > frame.y && b.x < frame.x + frame.width && b.x + b.width > frame.x)
      fail(`${name} covers the frame`);
    for (const [other, seen] of Object.entries(others))
      if ((await control(other).count() !== 0) !== seen) fail(`beside ${name}, ${other} ${seen ? 'not ' : ''}shown`);
  };
  await shown('Hint', { Undo: false, Redo: false, Escape: false });
  // A jump by touch, then Undo and Redo by their buttons. A tap beside
  // the board takes the cursor away first.
  await phone.clickFrame(580, 300);
  await phone.waitCursor(-1, 'another tap');
  const before = await phone.dump();
  const move = execFileSync(check, ['move', before, pic, '1']).toString().trim().split(/\s+/).map(Number);
  if (move.length !== 4 || move.some(Number.isNaN)) fail(`no legal move seen: ${move}`);
  await phone.clickFrame(move[0], move[1]);
  await until(async () => !readFileSync(await phone.dump()).equals(readFileSync(before)), () => 'the tap chose no tile');
  await phone.clickFrame(move[2], move[3]);
  await phone.waitText(12, 67, '   1 ');
  await shown('Undo', { Hint: true, Redo: false });
  await control('Undo').tap();
  await phone.waitText(12, 67, '   0 ');
  await shown('Redo', { Hint: true, Undo: false });
  await control('Redo').tap();
  await phone.waitText(12, 67, '   1 ');
  await shown('Undo', { Hint: true, Redo: false });
  // In the first menu, opened by the controller: Escape, and no Hint.
  await phone.pad(START);
  await phone.waitText(7, 12, 'New');
  await control('Escape').waitFor({ state: 'visible', timeout: patience });
  if (await control('Hint').count() !== 0) fail('Hint shown in a menu');
  await control('Escape').tap();
  await control('Hint').waitFor({ state: 'visible', timeout: patience });
  if (textAt(await phone.dump(), 7, 12, 3) === 'New') fail('Escape did not close the menu');
  await phone.waitText(12, 67, '   1 ');
  // Hint as T: the marks of a move, or what the hint says, change the screen.
  const unhinted = await phone.dump();
  await control('Hint').tap();
  await until(async () => !readFileSync(await phone.dump()).equals(readFileSync(unhinted)), () => 'Hint changed nothing');

  // Upright on a first visit, the page says once that turning the phone
  // gives bigger tiles, below the frame.
  const note = phone.page.getByRole('note');
  if ((await note.textContent()) !== 'Turn the phone for bigger tiles.') fail('no note to turn the phone');
  const noteBox = await note.boundingBox();
  if (noteBox.y < frame.y + frame.height) fail('the note covers the frame');

  // Turned, the frame is 520 x 390 beside the buttons, and the note is gone.
  await phone.page.setViewportSize({ width: 844, height: 390 });
  let turned;
  await until(async () => {
    turned = await phone.page.locator('#screen').boundingBox();
    return Math.abs(turned.width - 520) < 1 && Math.abs(turned.height - 390) < 1;
  }, () => `turned, the frame is ${turned.width} x ${turned.height}`);
  const side = await phone.page.getByRole('toolbar').boundingBox();
  if (side.x < turned.x + turned.width) fail('turned, the buttons are not beside the frame');
  if (await phone.page.getByRole('note').count() !== 0) fail('turned, the note stays');
  // Upright again, and on the next visit: the note is not said again.
  await phone.page.setViewportSize({ width: 390, height: 844 });
  await phone.page.goto(url);
  await phone.waitText(30, 33, 'Click to continue.');
  await phone.page.getByRole('toolbar').waitFor({ state: 'attached' });
  if (await phone.page.getByRole('note').count() !== 0) fail('the note came back');

  // The page's Escape is there only where Escape acts: not on the title,
  // where any key goes on, but on the main menu and in the editor, whose
  // Escape is "Exit", back to the title.
  const escapeHidden = (where) => control('Escape').waitFor({ state: 'hidden', timeout: patience })
    .catch(() => fail(`Escape shown ${where}`));
  await escapeHidden('on the title');
  await phone.clickFrame(600, 20);
  await phone.waitText(14, 24, 'Go on with the game you left?');
  await phone.clickFrame(223, 262);  // No
  await phone.waitText(28, 67, 'Open Game');
  await control('Escape').waitFor({ state: 'visible', timeout: patience }).catch(() => fail('no Escape on the main menu'));
  await phone.clickFrame(362, 444);  // "Edit Board"
  await phone.waitText(5, 12, '  Edit');
  if (await control('Escape').count() !== 1) fail('no Escape in the editor');
  await control('Escape').tap();
  await phone.waitText(30, 33, 'Click to continue.');
  await escapeHidden('on the title after the editor');
  if (problems.length) fail(problems.join('\n'));
}

try {
  await main();
  console.log('browser controller: 1 passed, 0 failed');
} catch (e) {
  console.error(`browser controller: FAIL: ${e.message}`);
  process.exitCode = 1;
} finally {
  if (browser) await browser.close();
  server.close();
  rmSync(tmp, { recursive: true, force: true });
}

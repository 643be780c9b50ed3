// The browser version played in Chromium on a phone with touch: a move
// tapped, a name typed as the phone's on-screen keyboard types it, into
// the page's editable element, and the page's own touch controls.
//
//   node phone_test.mjs WEB_DIR E2E_CHECK PIC
import { join } from 'node:path';
import {
  fail, lastTwo, newContext, phone, startPlayTest, storedFile, storedNow, until,
} from './shared.mjs';

const { browser, tmp, openScreen, steps } = await startPlayTest('phone_test.mjs', 'web phone');

// A jump tapped and the game saved under a name typed as a phone's
// keyboard types: into the focused editable element, with a Backspace;
// another game of that name brought in, the question answered by touch.
async function playOnPhone() {
  const context = await newContext(browser, phone);
  const s = await openScreen(context, true);
  await s.load();
  await s.playOneJump();
  await s.page.keyboard.press('s');
  await s.waitText(13, 25, 'Save game as:');
  const focused = () => s.page.evaluate(() => document.activeElement && document.activeElement.id);
  await until(async () => await focused() === 'typing',
    async () => `the editable element has no focus when asked for a name (${await focused()})`);
  await s.page.keyboard.insertText('phonegamx');
  await s.waitText(15, 25, 'phonegamx_');
  await s.page.evaluate(() => {
    const t = document.getElementById('typing');
    t.dispatchEvent(new InputEvent('input', { inputType: 'deleteContentBackward' }));
  });
  await s.waitText(15, 25, 'phonegam_ ');
  await s.page.keyboard.insertText('e');
  await s.waitText(15, 25, 'phonegame_');
  // Pasted from the phone's menu: its characters, once each.
  await s.page.evaluate(() => {
    const t = document.getElementById('typing');
    t.value += 'xy';
    t.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste' }));
  });
  await s.waitText(15, 25, 'phonegamexy_');
  for (const left of ['phonegamex_ ', 'phonegame_ ']) {
    await s.page.evaluate(() => {
      document.getElementById('typing').dispatchEvent(new InputEvent('input', { inputType: 'deleteContentBackward' }));
    });
    await s.waitText(15, 25, left);
  }
  // The keyboard's Enter as an input event, a line break, with no key
  // event: it ends the name as Enter does.
  await s.page.evaluate(() => {
    document.getElementById('typing').dispatchEvent(new InputEvent('input', { inputType: 'insertLineBreak' }));
  });
  await s.waitGone(13, 25, 'Save game as:');
  await until(async () => await focused() !== 'typing', () => 'the editable element kept the focus after the name');
  await s.page.reload();
  await s.throughTitle('no');
  await s.open('phonegame');
  await s.waitText(12, 67, '   1 ');
  if (process.env.WEB_KEEP) await s.page.screenshot({ path: join(tmp, 'phone.png') });

  // Another game of that name brought in on the main menu: the question
  // answered with the page's own Escape (No), then a tap on Yes.
  await s.toMainMenu();
  const question = 'Replace the stored phonegam.TGM?';
  const other = lastTwo(await storedFile(s.page, 'phonegam.TGM'));
  const bringIn = () => s.page.setInputFiles('#file-in', [{ name: 'PHONEGAM.tgm', mimeType: 'application/octet-stream', buffer: other }]);
  await bringIn();
  await s.waitText(14, 24, question);
  const escape = s.page.locator('#controls button:not(.idle)', { hasText: 'Escape' });
  await escape.waitFor();
  await escape.tap();
  await s.waitGone(14, 24, question);
  await s.waitText(28, 67, 'Open Game');
  if ((await storedFile(s.page, 'phonegam.TGM')).equals(other)) fail('No on the phone replaced the stored game');
  await bringIn();
  await s.waitText(14, 24, question);
  await s.clickFrame(415, 262);  // Yes
  await s.waitText(8, 67, '   2 ');
  await until(async () => (await storedNow(s.page, 'phonegam.TGM') || Buffer.alloc(0)).equals(other),
    () => 'Yes on the phone left the stored game as it was');
  await context.close();
}

await steps([playOnPhone]);

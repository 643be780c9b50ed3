// The browser version played in Chromium, the game kept: a game in
// progress is kept across reloads, on "Exit" and as the page is hidden,
// and offered back, clock included; every page keeps its own game, a game
// offered by one page is offered by no other, one declined is gone, and
// an older build's kept game is offered too.
//
//   node kept_test.mjs WEB_DIR E2E_CHECK PIC
import {
  fail, startPlayTest, until, waitSaid,
} from './shared.mjs';

const { browser, url, textAt, openScreen, steps } = await startPlayTest('kept_test.mjs', 'web kept games');

// "Exit" goes back to the title, the game kept; the editor's "Exit" too;
// a game reloaded straight away comes back with its clock.
async function exitAndReload() {
  const context = await browser.newContext({ viewport: { width: 1300, height: 1000 } });
  const screen = await openScreen(context);
  await screen.load();
  await screen.playOneJump();
  // "Exit" goes back to the title; the page goes on, the game kept and
  // offered back.
  await screen.page.keyboard.press('Escape');
  await screen.waitText(30, 33, 'Click to continue.');
  if (await screen.page.evaluate(() => !document.getElementById('ended').hidden)) fail('Exit ended the page');
  await screen.throughTitle('yes');
  await screen.waitText(12, 67, '   1 ');
  await screen.page.reload();
  await screen.throughTitle('no');
  // Dropped: the next visit asks no more.
  await screen.page.reload();
  await screen.throughTitle();

  // "Exit" in the editor goes back to the title too; the next game's bar
  // shows the game's menus, not the editor's.
  await screen.page.keyboard.press('e');  // "Edit Board"
  await screen.waitText(5, 12, '  Edit');
  await screen.page.keyboard.press('Escape');
  await screen.throughTitle();
  await screen.clickFrame(50, 30);  // board 1
  await screen.waitText(8, 67, ' 104 ');
  await screen.waitText(5, 12, 'Vorendal');
  await screen.waitText(5, 24, '  Move');
  await screen.page.keyboard.press('b');  // "New Board...": the main menu
  await screen.waitText(28, 67, 'Open Game');

  // A game in progress, the page reloaded straight away: Yes brings it
  // back as it was, clock included.
  const kept = await screen.jumpOnBoard1();
  await screen.waitText(24, 68, '00:02');
  await screen.page.reload();
  await screen.throughTitle('yes');
  await screen.waitText(12, 67, '   1 ');
  await screen.waitText(8, 67, kept.tiles);
  const back = await screen.waitBoard(kept.shot, 'the game offered back differs from the one kept');
  const clock = textAt(back, 24, 68, 5);
  if (!/^00:0[2-9]$/.test(clock)) fail(`the clock came back at ${clock}`);

  await context.close();
}

// Every page keeps its own game. Page A plays two jumps, page B one;
// both closed, each new page offers one of them, the most recent that no
// open page holds, an offer not yet answered included; a game declined
// is gone, and a game no longer under way takes its page's kept game
// with it.
async function tabsKeepTheirOwn() {
  const context = await browser.newContext({ viewport: { width: 1300, height: 1000 } });
  const a = await openScreen(context);
  await a.load();
  await a.playOneJump();
  await a.jumpHere('   2 ');
  const b = await openScreen(context);
  await b.load();
  await b.playOneJump();
  await b.page.close();
  await a.page.close();

  // C is asked of A's game, closed last; D meanwhile of B's.
  const c = await openScreen(context);
  await c.load();
  await c.offered();
  const d = await openScreen(context);
  await d.load();
  await d.offered();
  await d.clickFrame(415, 262);  // Yes
  await d.waitText(12, 67, '   1 ');
  await c.clickFrame(415, 262);
  await c.waitText(12, 67, '   2 ');
  // Both are held by the pages that play them.
  const e = await openScreen(context);
  await e.load();
  await e.throughTitle();

  // D's page gone, its game is offered, and declined; then none is.
  await d.page.close();
  const f = await openScreen(context);
  await f.load();
  await f.offered();
  await f.clickFrame(223, 262);  // No
  await f.waitText(28, 67, 'Open Game');
  await f.page.reload();
  await f.throughTitle();

  // A game kept on "Exit" and taken back, then left for a new one not
  // yet begun on the screen: the page keeps nothing, so the next visit
  // asks nothing.
  await f.jumpOnBoard1();
  await f.page.keyboard.press('Escape');
  await f.waitText(30, 33, 'Click to continue.');
  await f.throughTitle('yes');
  await f.waitText(12, 67, '   1 ');
  await f.toMainMenu();
  await f.clickFrame(50, 30);  // board 1
  await f.waitText(12, 67, '   0 ');
  await f.page.reload();
  await f.throughTitle();

  // The one kept game of an older build, under no page's id, is offered
  // too, and goes once answered.
  await f.jumpOnBoard1();
  await f.page.keyboard.press('Escape');
  await f.waitText(30, 33, 'Click to continue.');
  const moved = await f.page.evaluate(() => {
    // This page's: the one kept last.
    const at = (k) => Number(localStorage.getItem(k).split('\n')[0]);
    const key = Object.keys(localStorage).filter((k) => k.startsWith('vorendal.kept.')).sort((x, y) => at(y) - at(x))[0];
    if (!key) return false;
    localStorage.setItem('vorendal.kept', localStorage.getItem(key).replace(/^[0-9]+\n/, ''));
    localStorage.removeItem(key);
    return true;
  });
  if (!moved) fail('"Exit" kept no game');
  await f.page.reload();
  await f.throughTitle('yes');
  await f.waitText(12, 67, '   1 ');
  await f.page.waitForFunction(() => localStorage.getItem('vorendal.kept') === null, null, { timeout: 10000 })
    .catch(() => fail("the older build's kept game stayed"));
  await context.close();
}

// A game of two jumps left by "Exit": the page's own title offers it as
// a new page would, Yes plays on with it as it was; left again and
// declined, it is gone: the next visit asks nothing.
async function exitThenNewGame() {
  const context = await browser.newContext({ viewport: { width: 1300, height: 1000 } });
  const s = await openScreen(context);
  await s.load();
  await s.playOneJump();
  await s.jumpHere('   2 ');
  const left = await s.dump();
  await s.page.keyboard.press('Escape');
  await s.waitText(30, 33, 'Click to continue.');
  await s.offered();
  await waitSaid(s.page, 'Go on with the game you left?');
  await s.clickFrame(415, 262);  // Yes
  await s.waitText(12, 67, '   2 ');
  await s.waitBoard(left, 'the game offered after Exit differs from the one left');
  // Kept still, should the page end now without a word.
  if (!await s.page.evaluate(() => Object.keys(localStorage).some((k) => k.startsWith('vorendal.kept'))))
    fail('the game taken back after Exit is kept no more');
  await s.page.keyboard.press('Escape');
  await s.throughTitle('no');
  await s.page.reload();
  await s.throughTitle();
  await context.close();
}

// A phone switched to another app hides the page and may end it later
// without a word (no pagehide): the game is kept as the page is hidden,
// and the next page offers it. Chromium headless shows every page, so the
// page is told it is hidden as a browser tells it; a crash of its
// renderer ends it. Another page of the game's address watches the
// storage.
async function hiddenThenEnded() {
  const context = await browser.newContext({ viewport: { width: 1300, height: 1000 } });
  const s = await openScreen(context);
  await s.load();
  await s.throughTitle();
  const played = await s.jumpOnBoard1();
  const watcher = await context.newPage();
  await watcher.goto(url.replace('vorendal.html', 'vorendal.webmanifest'));
  const kept = () => watcher.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('vorendal.kept')).length);
  if (await kept()) fail('a game was kept before the page was hidden');
  await s.page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await until(kept, () => 'hiding the page kept no game');
  const cdp = await context.newCDPSession(s.page);
  const crashed = s.page.waitForEvent('crash');
  cdp.send('Page.crash').catch(() => {});
  await crashed;
  await s.page.close();
  const next = await openScreen(context);
  await next.load();
  await next.throughTitle('yes');
  await next.waitText(12, 67, '   1 ');
  await next.waitBoard(played.shot, 'the game kept as the page was hidden differs');
  await context.close();
}

await steps([exitAndReload, tabsKeepTheirOwn, exitThenNewGame, hiddenThenEnded]);

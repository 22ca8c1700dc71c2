// A link opened on a slow phone: Chromium with the network of a slow 3G line (2 s a round trip,
// 400 kbit/s) and a processor six times slower, on a first visit (nothing cached). From the first
// frame the page paints, before its script and the core have come, to the first frame after,
// the view the link names is the one on screen: an overview link never shows the calendar, nor
// the diary's link, nor a plant's link anything but the calendar.
//   node first_frame.mjs SITE_FOLDER
import { check, equal, launch, runTest, serveForTest, siteFolder } from './lib.js';

const site = siteFolder();

// Before the page's own script, at every frame from the first: which of the three views show.
const watchFrames = () => {
  globalThis.framesSeen = [];
  const views = ['window', 'overview', 'diary'];
  const look = () => {
    if (document.body) {
      const shown = views.filter((id) => {
        const e = document.getElementById(id);
        return e && getComputedStyle(e).display !== 'none' && e.getClientRects().length > 0;
      });
      const ready = document.documentElement.classList.contains('ready');
      globalThis.framesSeen.push({ shown: shown.join(' '), ready });
      if (ready) return;
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
};

runTest('web first frame', 280, async () => {
  const server = await serveForTest(site);
  const browser = await launch('chromium');
  const cases = [
    ['#overview=ambrozia,brezovi,zhitni', 'overview'],
    ['#overview', 'overview'],
    ['#overview=brezovi%2Czhitni%3Bonly', 'overview'],
    ['#diary', 'diary'],
    [`#${encodeURIComponent('Дъб')}`, 'window'],
    ['', 'window'],
  ];
  for (const [fragment, view] of cases) {
    const label = `chromium, slow 3G, ${fragment || 'no address'}`;
    // A context of its own: a first visit, with no cache and no service worker.
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 2000, downloadThroughput: (400 * 1024) / 8, uploadThroughput: (400 * 1024) / 8,
    });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 6 });
    await page.evaluateOnNewDocument(watchFrames);
    await page.goto(server.url + fragment, { waitUntil: 'domcontentloaded', timeout: 120000 });
    await page.waitForFunction(() => globalThis.framesSeen?.some((f) => f.ready), { timeout: 120000, polling: 200 });
    const frames = await page.evaluate(() => globalThis.framesSeen);
    // Until the view's element is parsed a frame may show none; none may show another view.
    const before = frames.filter((f) => !f.ready && f.shown !== '');
    // The script and the core come rounds of the line after the page: frames stand before them.
    check(before.length > 0, `${label}: no frame showed a view before the page's script came`);
    equal([...new Set(frames.map((f) => f.shown).filter(Boolean))], [view],
      `${label}: the views on screen, frame by frame (${before.length} before the script)`);
    console.log(`ok: ${label}: ${before.length} frames before the script came, each showing only #${view}`);
    await context.close();
  }
});

// The web build in headless Chromium (scripts/web --check): served from 127.0.0.1 with gzip
// as a static server sends it; the notice, the title and a conversation compared with the
// Linux build's screenshots of the same moments; clicks, keys and a touch reaching the
// menus; a new game saved to a slot and found again after a reload; the sound running
// after the first click; and what was fetched before the notice showed.
//
//   node browser_check.mjs SITE_FOLDER LINUX_SHOTS_FOLDER OUT_FOLDER
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';

// From the folder NODE_PATH names (scripts/web installs it there).
const { chromium } = createRequire(import.meta.url)('playwright-core');

const [site, linuxShots, outFolder] = process.argv.slice(2);
const failures = [];
function check(ok, what) {
  console.log(`  ${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

// --- A static server, gzip for what compresses ---------------------------------------------
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
  '.wasm': 'application/wasm', '.json': 'application/json', '.png': 'image/png',
  '.ttf': 'font/ttf', '.txt': 'text/plain', '.ini': 'text/plain', '.arc': 'application/zip',
  '.ogg': 'audio/ogg', '.wav': 'audio/wav', '.mp3': 'audio/mpeg' };
const compressed = new Set(['.html', '.js', '.wasm', '.json', '.ttf', '.txt', '.ini', '.wav',
  '.map', '.dat']);
let sent = []; // {url, bytes} in the order served
const server = http.createServer((request, response) => {
  const url = new URL(request.url, 'http://127.0.0.1');
  const root = path.resolve(site);
  let file = path.join(root, decodeURIComponent(url.pathname));
  if (!file.startsWith(root)) return response.writeHead(403).end();
  if (file.endsWith('/')) file += 'index.html';
  fs.readFile(file, (error, bytes) => {
    if (error) return response.writeHead(404).end();
    const extension = path.extname(file).toLowerCase();
    const headers = { 'Content-Type': types[extension] || 'application/octet-stream',
      'Cache-Control': 'no-cache', 'Accept-Ranges': 'bytes' };
    const range = /^bytes=(\d+)-(\d+)$/.exec(request.headers.range || '');
    if (range) {
      const first = Number(range[1]);
      const last = Math.min(Number(range[2]), bytes.length - 1);
      const part = bytes.subarray(first, last + 1);
      headers['Content-Range'] = `bytes ${first}-${last}/${bytes.length}`;
      sent.push({ url: url.pathname + ` (bytes ${first}-${last})`, bytes: part.length });
      return response.writeHead(206, headers).end(part);
    }
    if (compressed.has(extension) && /gzip/.test(request.headers['accept-encoding'] || '')) {
      bytes = zlib.gzipSync(bytes, { level: 9 });
      headers['Content-Encoding'] = 'gzip';
    }
    sent.push({ url: url.pathname, bytes: bytes.length });
    response.writeHead(200, headers).end(bytes);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const address = `http://127.0.0.1:${server.address().port}/`;

// --- PNG pixels, for comparing screenshots ----------------------------------------------------
function decodePng(bytes) {
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
    } else if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? line[x - channels] : 0;
      const b = previous[x];
      const c = x >= channels ? previous[x - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = (line[x] + p) & 0xff;
    }
    for (let x = 0; x < width; ++x) line.copy(pixels, (y * width + x) * 3, x * channels, x * channels + 3);
    previous = line;
  }
  return { width, height, pixels };
}
// The share of pixels that differ by more than tolerance in any channel, leaving out the
// rectangle ignored ({ x, y, width, height }) when one is given.
function differingShare(a, b, tolerance = 0, ignored = null) {
  if (a.width !== b.width || a.height !== b.height) return 1;
  let differing = 0;
  for (let i = 0; i < a.pixels.length; i += 3) {
    const x = (i / 3) % a.width;
    const y = Math.floor(i / 3 / a.width);
    if (ignored && x >= ignored.x && x < ignored.x + ignored.width && y >= ignored.y &&
        y < ignored.y + ignored.height) continue;
    if (Math.abs(a.pixels[i] - b.pixels[i]) > tolerance ||
        Math.abs(a.pixels[i + 1] - b.pixels[i + 1]) > tolerance ||
        Math.abs(a.pixels[i + 2] - b.pixels[i + 2]) > tolerance) ++differing;
  }
  return differing / (a.width * a.height);
}
const linux = (name) => decodePng(fs.readFileSync(path.join(linuxShots, name)));

// --- The browser --------------------------------------------------------------------------------
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
    '--autoplay-policy=user-gesture-required', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
const context = await browser.newContext({ viewport: { width: 800, height: 600 }, hasTouch: true });
let page = await context.newPage();
const consoleLines = [];
context.on('console', (message) => consoleLines.push(message.text()));
context.on('weberror', (error) => consoleLines.push('page error: ' + error.error().message));

async function shot(name) {
  const bytes = await page.locator('#canvas').screenshot({ path: path.join(outFolder, name) });
  return decodePng(bytes);
}
// Waits until the canvas shows the Linux build's picture (at most the share of pixels
// given differing); returns the last share seen.
async function waitForPicture(name, share, seconds, ignored = null) {
  const want = linux(name);
  let seen = 1;
  for (const end = Date.now() + seconds * 1000; Date.now() < end;) {
    seen = differingShare(await shot('browser-' + name), want, 8, ignored);
    if (seen <= share) break;
    await page.waitForTimeout(100);
  }
  return seen;
}
const audioState = () => page.evaluate(() => {
  const context = globalThis.Module && Module.SDL2 && Module.SDL2.audioContext;
  return context ? context.state : 'none';
});

// The full-screen button sits over the picture; it is hidden while pictures are compared.
const hideButton = () => page.addStyleTag({ content: '#fullscreen { visibility: hidden; }' });

console.log('The page from ' + address);
await page.goto(address);
await hideButton();
let share = await waitForPicture('notice.png', 0, 30);
const beforeNotice = sent.reduce((sum, s) => sum + s.bytes, 0);
check(share === 0, `the notice drawn as on Linux (${(share * 100).toFixed(2)}% of pixels differ)`);
console.log(`    fetched before the notice: ${(beforeNotice / 1e6).toFixed(2)} MB in ` +
  `${sent.length} files (gzip where it helps)`);
check(beforeNotice <= 10e6, 'at most 10 MB fetched before the notice');
// Headless Chromium may let a page's sound start without a click; a browser for people does not.
console.log(`    the sound before the first click: ${await audioState()}`);

// The notice goes at a click, taken once it has been shown whole for 17 ticks (a click
// sooner is not taken, and the next one, meant for the title, would dismiss the notice);
// the sound starts with it.
const menuDelay = () => page.waitForTimeout(600);
await menuDelay();
await page.mouse.click(400, 300);
await page.waitForTimeout(300);
check((await audioState()) === 'running', `the sound running after the first click (${await audioState()})`);
share = await waitForPicture('title.png', 0, 30);
check(share === 0, `the title drawn as on Linux (${(share * 100).toFixed(2)}% of pixels differ)`);

// The keyboard walks the title menu: the first arrow marks an item, the next moves the mark.
await page.mouse.move(10, 10);
await page.waitForTimeout(200);
const unmarked = await shot('browser-title-unmarked.png');
await page.keyboard.press('ArrowDown');
await page.waitForTimeout(200);
const first = await shot('browser-title-key.png');
await page.keyboard.press('ArrowDown');
await page.waitForTimeout(200);
const second = await shot('browser-title-key-down.png');
check(differingShare(unmarked, first) > 0 && differingShare(first, second) > 0,
  'the arrows mark and move through the title menu');

// A click on はじめる opens the bookmark list, a right click closes it, a tap opens it again.
await page.mouse.click(400, 352);
share = await waitForPicture('slots.png', 0, 10);
check(share === 0, `a click on はじめる shows the bookmark list (${(share * 100).toFixed(2)}% differ)`);
await menuDelay();
await page.mouse.click(400, 300, { button: 'right' });
share = await waitForPicture('title.png', 0, 10);
check(share === 0, 'a right click goes back to the title');
await menuDelay();
await page.touchscreen.tap(400, 352);
share = await waitForPicture('slots.png', 0, 10);
check(share === 0, 'a tap on はじめる shows the bookmark list');

// Slot I, from the beginning, the four questions: a new game saved to slot I.
for (const [x, y] of [[400, 120], [400, 300], [400, 240], [400, 300], [400, 240]]) {
  await page.waitForTimeout(2000);
  await page.mouse.click(x, y);
}
// The prologue's first conversation: clicked on until a page of it is drawn as on Linux.
let best = 1;
for (let i = 0; i < 40 && best > 0; ++i) {
  await page.waitForTimeout(250);
  const seen = await shot('browser-conversation.png');
  best = Math.min(best, differingShare(seen, linux('conversation.png'), 8));
}
check(best <= 0.001, `a conversation drawn as on Linux (${(best * 100).toFixed(3)}% of pixels differ by more than 8)`);
await page.evaluate(() => new Promise((done) => Module.whenSaved(done)));

// From a freshly loaded page through the notice and the title to the bookmark list, which
// then shows slot I taken; gives the share of its pixels that differ from Linux's.
async function toSavedBookmarks() {
  await hideButton();
  await waitForPicture('notice.png', 0, 30);
  await menuDelay();
  await page.mouse.click(400, 300);
  await waitForPicture('title.png', 0, 30);
  await page.mouse.click(400, 352);
  // Slot I's date is the minute it was saved, which the Linux picture cannot know.
  return waitForPicture('slots-saved.png', 0, 10, { x: 510, y: 100, width: 170, height: 40 });
}

// After a reload the bookmark list shows slot I taken.
await page.reload();
share = await toSavedBookmarks();
check(share === 0, `after a reload the bookmark list shows the new game in slot I (${(share * 100).toFixed(2)}% differ)`);
// The browser's storage refusing the saves (as when it is full): a new game in slot II
// shows the failed-save notice, and after a reload with the storage working again slot I
// still holds its game and slot II nothing.
const refusing = await context.newPage();
await refusing.addInitScript(() => {
  IDBObjectStore.prototype.put = function () {
    throw new DOMException('the storage is full', 'QuotaExceededError');
  };
});
const shown = page;
page = refusing;
await page.goto(address);
await toSavedBookmarks();
for (const [x, y] of [[400, 180], [400, 300], [400, 240], [400, 300], [400, 240]]) {
  await page.waitForTimeout(2000);
  await page.mouse.click(x, y);
}
let band = false;
for (let i = 0; i < 40 && !band; ++i) {
  await page.waitForTimeout(250);
  const seen = await shot('browser-refused.png');
  const at = (55 * seen.width + 20) * 3; // in the notice's red band, below any menu's
  band = seen.pixels[at] === 213 && seen.pixels[at + 1] === 51 && seen.pixels[at + 2] === 52;
}
check(band, 'a save the storage refuses shows the failed-save notice');
await page.close();
page = shown;
await page.reload();
share = await toSavedBookmarks();
check(share === 0, 'the refused save lost nothing: slot I as it was, slot II empty');

// Escape ends the game: the dimmed last frame with its line, and a click starts it again.
await page.keyboard.press('Escape');
await page.waitForTimeout(500);
await page.screenshot({ path: path.join(outFolder, 'browser-ended.png') });
check(await page.locator('#ended').isVisible(), 'Escape ends the game, its last frame kept dimmed');
await page.locator('#ended').click();
await page.waitForEvent('load');
await hideButton();
share = await waitForPicture('notice.png', 0, 30);
check(share === 0, 'a click on the ended game starts it again');
// The button takes the page to full screen.
await page.evaluate(() => { document.getElementById('fullscreen').style.visibility = 'visible'; });
await page.locator('#fullscreen').click();
await page.waitForTimeout(300);
check(await page.evaluate(() => document.fullscreenElement !== null), 'the button goes full screen');
const total = sent.reduce((sum, s) => sum + s.bytes, 0);
console.log(`    fetched in all: ${(total / 1e6).toFixed(2)} MB in ${sent.length} requests`);
fs.writeFileSync(path.join(outFolder, 'console.txt'), consoleLines.join('\n') + '\n');
fs.writeFileSync(path.join(outFolder, 'fetched.txt'), sent.map((s) => `${s.bytes} ${s.url}`).join('\n') + '\n');
await browser.close();
server.close();
if (failures.length > 0) {
  console.log(`${failures.length} checks failed; the browser's console is in ${outFolder}/console.txt`);
  process.exit(1);
}

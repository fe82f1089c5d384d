// The browser build's page in Debian's Chromium, headless, driven by puppeteer-core: it loads
// without a console error; at phone, tablet and desktop sizes the whole game shows, as large as
// the page allows and centred; problem 1 plays to its end by taps; the answers show and hide; the
// number box's menu is Japanese; and once loaded the game starts again with the server gone.
//   node page_test.mjs SITE BOXES_JSON SCREENSHOT_DIR
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import puppeteer from 'puppeteer-core';

const [site, boxesFile, shots] = process.argv.slice(2);
const layout = JSON.parse(readFileSync(boxesFile, 'utf8'));
const [clientWidth, clientHeight] = layout.client.map(t => t / layout.twipsPerPixel);
mkdirSync(shots, { recursive: true });

let passed = 0, failed = 0;
const check = (what, ok, seen = '') => {
    if (ok) {
        passed++;
        console.log(`ok   ${what}`);
    } else {
        failed++;
        console.log(`FAIL ${what}${seen === '' ? '' : `: ${seen}`}`);
    }
};

// A static server as a host would be: each file with its type, the brotli or gzip copy where
// the browser takes it. It can be stopped and the page asked to go on without it.
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
    '.wasm': 'application/wasm', '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png' };
const server = createServer((request, response) => {
    let path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (path.endsWith('/'))
        path += 'index.html';
    const file = join(site, normalize(path).replace(/^(\.\.[/\\])+/, ''));
    const accepted = request.headers['accept-encoding'] || '';
    for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz'], [null, '']]) {
        if (encoding && !accepted.includes(encoding))
            continue;
        try {
            const body = readFileSync(file + suffix);
            response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream',
                ...(encoding ? { 'Content-Encoding': encoding } : {}), 'Cache-Control': 'no-cache' });
            response.end(body);
            return;
        } catch { /* the next form */ }
    }
    response.writeHead(404);
    response.end();
});
await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
const url = `http://localhost:${server.address().port}/`;

const profile = mkdtempSync(join(tmpdir(), 'irodori-page-test-'));
const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync',
        // Chromium will not start as root with its sandbox; players' browsers keep theirs.
        ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
    protocolTimeout: 120000,
});

// Counts the tones the page starts and whether its audio was allowed to run.
const countTones = () => {
    window.irodoriTones = [];
    const start = AudioScheduledSourceNode.prototype.start;
    AudioScheduledSourceNode.prototype.start = function (...args) {
        window.irodoriTones.push(this.context.state);
        return start.apply(this, args);
    };
};

// The game's window: its canvas in Qt's screen and where it lies on the page.
const windowOf = page => page.evaluate(() => {
    const screen = document.querySelector('#screen div')?.shadowRoot;
    const canvases = screen ? [...screen.querySelectorAll('canvas.qt-window-content')] : [];
    const canvas = canvases.sort((a, b) => b.width * b.height - a.width * a.height)[0];
    if (!canvas)
        return null;
    const r = canvas.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height, pixels: canvas.width };
});

// The colour at a point of a control's box (fx, fy from 0 to 1), as [r, g, b].
async function colourAt(page, control, fx = 0.5, fy = 0.5) {
    const [left, top, width, height] = layout.controls[control];
    const at = { x: (left + width * fx) / layout.twipsPerPixel / clientWidth,
        y: (top + height * fy) / layout.twipsPerPixel / clientHeight };
    return page.evaluate(({ x, y }) => {
        const screen = document.querySelector('#screen div').shadowRoot;
        const canvas = [...screen.querySelectorAll('canvas.qt-window-content')]
            .sort((a, b) => b.width * b.height - a.width * a.height)[0];
        const d = canvas.getContext('2d').getImageData(Math.floor(x * canvas.width),
            Math.floor(y * canvas.height), 1, 1).data;
        return [d[0], d[1], d[2]];
    }, at);
}
// The page's point at the middle of a control, in CSS pixels.
async function pointOf(page, control, fx = 0.5, fy = 0.5) {
    const w = await windowOf(page);
    const [left, top, width, height] = layout.controls[control];
    const scale = w.width / clientWidth;
    return { x: w.x + (left + width * fx) / layout.twipsPerPixel * scale,
        y: w.y + (top + height * fy) / layout.twipsPerPixel * scale };
}

// 0x00BBGGRR as the canvas has it.
const rgb = colour => [colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff];
const same = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 2);
const show = c => `rgb(${c.join(', ')})`;
const Red = rgb(0x0000ff), Blue = rgb(0xff0000), Yellow = rgb(0x00ffff), Green = rgb(0x00c000);
const Empty = rgb(0xc0c0c0), Pink = rgb(0xffc0ff);
const swatchColours = [Red, Blue, Yellow, Green];

// Waits on a condition in the page or the test, up to a generous bound.
async function until(what, condition, seconds = 60) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
        const value = await condition();
        if (value)
            return value;
        if (Date.now() > end)
            throw new Error(`waited ${seconds} s for ${what}`);
        await new Promise(resolve => setTimeout(resolve, 50));
    }
}

// Opens the page and waits for the game's first frame: the title's pink. Returns the time from
// navigation to that frame, as the page measured it.
async function openGame(page) {
    await page.goto(url, { waitUntil: 'load' });
    return until('the first frame', () => page.evaluate(() => new Promise(resolve => {
        requestAnimationFrame(() => {
            const screen = document.querySelector('#screen div')?.shadowRoot;
            const canvas = screen && [...screen.querySelectorAll('canvas.qt-window-content')]
                .sort((a, b) => b.width * b.height - a.width * a.height)[0];
            if (!canvas || canvas.width < 10)
                return resolve(null);
            const [l, t, w, h] = window.irodoriTitleBox; // its pink left of the centred text
            const d = canvas.getContext('2d').getImageData(Math.floor((l + w * 0.02) * canvas.width),
                Math.floor((t + h / 2) * canvas.height), 1, 1).data;
            resolve(d[0] === 255 && d[1] === 192 && d[2] === 255 ? performance.now() : null);
        });
    })));
}
const titleBox = (() => {
    const [l, t, w, h] = layout.controls.Label9;
    const p = layout.twipsPerPixel;
    return [l / p / clientWidth, t / p / clientHeight, w / p / clientWidth, h / p / clientHeight];
})();

async function newPage(context, viewport) {
    const page = await context.newPage();
    const errors = [];
    page.on('console', message => {
        if (message.type() === 'error')
            errors.push(message.text());
    });
    page.on('pageerror', error => errors.push(String(error)));
    page.on('requestfailed', request => errors.push(`${request.url()} failed`));
    await page.evaluateOnNewDocument(countTones);
    await page.evaluateOnNewDocument(box => { window.irodoriTitleBox = box; }, titleBox);
    await page.setViewport(viewport);
    return { page, errors };
}

// The game's canvas as a picture, for a look by eye.
const screenshot = (page, name) => page.screenshot({ path: join(shots, `${name}.png`) });

const viewports = {
    'phone-portrait': { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    'phone-landscape': { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    'tablet': { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    'desktop': { width: 1280, height: 800, deviceScaleFactor: 1, isMobile: false, hasTouch: false },
};

try {
    // Each size in a context of its own, so that no page starts from another's kept files.
    for (const [name, viewport] of Object.entries(viewports)) {
        const context = await browser.createBrowserContext();
        const { page, errors } = await newPage(context, viewport);
        const firstFrame = await openGame(page);
        console.log(`     ${name}: first frame ${Math.round(firstFrame)} ms after navigation`);
        await checkFit(page, name, viewport);
        if (name === 'phone-portrait') {
            // Turned on its side, the page is fitted again.
            const turned = viewports['phone-landscape'];
            await page.setViewport(turned);
            await until('the game fitted to the turned page', async () => {
                const w = await windowOf(page);
                return Math.abs(w.height - turned.height) <= 0.02 * turned.height;
            }, 10).catch(() => {});
            await checkFit(page, 'phone turned to landscape', turned);
            await screenshot(page, 'phone-turned');
            await page.setViewport(viewport);
        }
        await screenshot(page, name);
        check(`${name}: no console error on load`, errors.length === 0, errors.join(' | '));
        await context.close();
    }

    // Problem 1 by taps on a phone, as a player plays it.
    {
        const context = await browser.createBrowserContext();
        const { page, errors } = await newPage(context, viewports['phone-portrait']);
        await openGame(page);
        const tap = async control => {
            const p = await pointOf(page, control);
            await page.touchscreen.tap(p.x, p.y);
        };
        const settled = (control, colour) => until(`${control} to show ${show(colour)}`,
            async () => same(await colourAt(page, control, 0.5, 0.5), colour), 10);

        await tap('Command1'); // 問題セット
        await until('the board laid out', async () => {
            for (let i = 0; i < 16; i++)
                if (same(await colourAt(page, `Picture1(${i})`, 0.05, 0.5), Empty))
                    return true;
            return false;
        }, 10);
        // The answers, from the reveal: each answer cell in the middle of its board cell.
        const answerColours = async () => {
            const seen = [];
            for (let i = 0; i < 16; i++)
                seen.push(await colourAt(page, `Picture3(${i})`));
            return seen;
        };
        await tap('Command2'); // 解答を見る
        const answers = await until('the answers shown', async () => {
            const seen = await answerColours();
            return seen.every(a => swatchColours.some(c => same(a, c))) ? seen : null;
        }, 10).catch(() => null);
        check('answer reveal: every answer cell shows one of the four colours', answers !== null,
            answers === null ? (await answerColours()).map(show).join(' ') : '');
        await screenshot(page, 'phone-answers');
        await tap('Command2');
        // Hidden, each board cell shows its own colour in the middle as at its margin.
        const hidden = await until('the answers hidden', async () => {
            for (let i = 0; i < 16; i++)
                if (!same(await colourAt(page, `Picture1(${i})`, 0.5, 0.5),
                    await colourAt(page, `Picture1(${i})`, 0.05, 0.5)))
                    return false;
            return true;
        }, 10).catch(() => false);
        check('answer reveal: a second press hides them', hidden);

        const empty = [];
        for (let i = 0; i < 16; i++)
            if (same(await colourAt(page, `Picture1(${i})`, 0.05, 0.5), Empty))
                empty.push(i);
        const swatchFor = cell => swatchColours.findIndex(c => same(c, answers[cell]));

        // A right move paints the cell.
        const first = empty.shift();
        await tap(`Picture2(${swatchFor(first)})`);
        await settled('Picture2(4)', answers[first]);
        await tap(`Picture1(${first})`);
        check('a right move paints the cell',
            await settled(`Picture1(${first})`, answers[first]).catch(() => false));

        // A press that slips off a swatch chooses nothing that shows.
        const other = (swatchFor(first) + 1) % 4;
        const from = await pointOf(page, `Picture2(${other})`);
        const to = await pointOf(page, 'Label14');
        await page.touchscreen.touchStart(from.x, from.y);
        await page.touchscreen.touchMove(to.x, to.y);
        await page.touchscreen.touchEnd();
        // Events are handled in turn: once ▲ and ▼ have shown in the number box, the slipped
        // press has been handled too.
        const number = async () => page.screenshot({ clip: await boxOf(page, 'Text1') });
        const one = await number();
        await tap('Command3');
        await until('▲ to show', async () => !(await number()).equals(one), 10);
        await tap('Command4');
        await until('▼ to show', async () => (await number()).equals(one), 10);
        check('a press that slips off a swatch leaves the indicator',
            same(await colourAt(page, 'Picture2(4)'), answers[first]),
            show(await colourAt(page, 'Picture2(4)')));

        // A wrong move counts and beeps: the indicator's colour on a cell that wants another.
        const mistakesBefore = await page.screenshot({ clip: await boxOf(page, 'Text2') });
        const wrongCell = empty.find(i => !same(answers[i], answers[first]));
        await tap(`Picture1(${wrongCell})`);
        await until('the beep', () => page.evaluate(() => window.irodoriTones.length === 1), 10);
        check('a wrong move beeps, with the page\'s audio running',
            await page.evaluate(() => window.irodoriTones[0] === 'running'),
            await page.evaluate(() => window.irodoriTones.join(',')));
        check('a wrong move counts in the mistake box', await until('the mistake counted', async () =>
            !(await page.screenshot({ clip: await boxOf(page, 'Text2') })).equals(mistakesBefore),
        10).catch(() => false));
        check('a wrong move leaves the cell empty',
            same(await colourAt(page, `Picture1(${wrongCell})`), Empty));

        // The rest right, to the success text.
        for (const cell of empty) {
            await tap(`Picture2(${swatchFor(cell)})`);
            await settled('Picture2(4)', answers[cell]);
            await tap(`Picture1(${cell})`);
            await settled(`Picture1(${cell})`, answers[cell]);
        }
        await until('the success beep', () => page.evaluate(() => window.irodoriTones.length === 2), 10);
        const message = await successText(page);
        check('problem 1 solved: the success text', /^正解です。時間は [0-9 :]+でした。$/.test(message), message);
        await screenshot(page, 'phone-solved');
        check('phone play: no console error', errors.length === 0, errors.join(' | '));
        await context.close();
    }

    // The number box's menu, by a right click on a desktop, in Japanese.
    {
        const context = await browser.createBrowserContext();
        const { page, errors } = await newPage(context, viewports.desktop);
        await openGame(page);
        await enableScreenReader(page);
        const p = await pointOf(page, 'Text1');
        await page.mouse.click(p.x, p.y, { button: 'right' });
        const items = await until('the menu', () => page.evaluate(() => {
            const screen = document.querySelector('#screen div').shadowRoot;
            const found = [...screen.querySelectorAll('[role="menuitem"]')].map(e => e.title);
            return found.length ? found : null;
        }), 10);
        check('the number box\'s menu is Japanese',
            items.some(t => t.includes('コピー')) && items.some(t => t.includes('貼り付け')) &&
            !items.some(t => /Copy|Paste|Undo/.test(t)), items.join(' / '));
        await screenshot(page, 'desktop-menu');
        await page.keyboard.press('Escape');
        check('the menu: no console error', errors.length === 0, errors.join(' | '));
        await context.close();
    }

    // Once opened, the game starts again with no server at all.
    {
        const context = await browser.createBrowserContext();
        const { page, errors } = await newPage(context, viewports.tablet);
        await openGame(page);
        await until('the service worker in charge', () =>
            page.evaluate(() => navigator.serviceWorker.ready.then(() =>
                navigator.serviceWorker.controller !== null)), 60);
        await new Promise(resolve => server.close(resolve));
        server.closeAllConnections?.();
        check('with the server stopped, a reload starts the game',
            await openGame(page).then(() => true, () => false));
        await screenshot(page, 'tablet-offline');
        check('offline: no console error', errors.length === 0, errors.join(' | '));
        await context.close();
    }
} catch (error) {
    check('the test ran to its end', false, error.stack);
} finally {
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
}

// The whole game on the page, as large as the page's limiting side allows, centred, at the
// device's pixels, with controls from each corner of the layout where it puts them.
async function checkFit(page, name, viewport) {
    const w = await windowOf(page);
    const scale = Math.min(viewport.width / clientWidth, viewport.height / clientHeight);
    const wanted = { width: clientWidth * scale, height: clientHeight * scale };
    const within = (seen, want, of) => Math.abs(seen - want) <= 0.02 * of;
    check(`${name}: the game fills the limiting side (scale ${scale.toFixed(3)})`,
        within(w.width, wanted.width, wanted.width) && within(w.height, wanted.height, wanted.height),
        `${w.width} × ${w.height} for ${wanted.width.toFixed(0)} × ${wanted.height.toFixed(0)}`);
    check(`${name}: centred and whole on the page`,
        within(w.x, (viewport.width - w.width) / 2, viewport.width) &&
        within(w.y, (viewport.height - w.height) / 2, viewport.height) &&
        w.x >= -1 && w.y >= -1 && w.x + w.width <= viewport.width + 1 &&
        w.y + w.height <= viewport.height + 1,
        `at ${w.x}, ${w.y}`);
    check(`${name}: drawn at the device's pixels`,
        Math.abs(w.pixels - w.width * viewport.deviceScaleFactor) <= 2,
        `${w.pixels} pixels across for ${w.width} at ${viewport.deviceScaleFactor}`);
    // Controls from each corner of the layout, in their colours where the layout puts them,
    // at points clear of their texts.
    const corners = [['Label9', Pink, 0.02, 0.5], ['Label8', rgb(0xc0ffff), 0.02, 0.5],
        ['Picture2(0)', Red, 0.5, 0.5], ['Picture2(3)', Green, 0.5, 0.5],
        ['Label6', rgb(0xc0ffc0), 0.995, 0.9], ['Text3', rgb(0xffffff), 0.05, 0.5]];
    for (const [control, colour, fx, fy] of corners) {
        const seen = await colourAt(page, control, fx, fy);
        check(`${name}: ${control} where the layout puts it`, same(seen, colour), show(seen));
    }
}

// The page's rectangle of a control, for a screenshot of just that.
async function boxOf(page, control) {
    const a = await pointOf(page, control, 0.15, 0.15);
    const b = await pointOf(page, control, 0.85, 0.85);
    return { x: a.x, y: a.y, width: b.x - a.x, height: b.y - a.y };
}

// Qt's screen-reader tree of the page, which holds the labels' texts.
async function enableScreenReader(page) {
    await page.evaluate(() => {
        const screen = document.querySelector('#screen div').shadowRoot;
        screen.querySelector('button.hidden-visually-read-by-screen-reader')?.click();
    });
}

// The message line's text once the problem is solved, as the screen-reader tree has it.
async function successText(page) {
    await enableScreenReader(page);
    return until('the success text', () => page.evaluate(() => {
        const screen = document.querySelector('#screen div').shadowRoot;
        const texts = [...screen.querySelectorAll('textarea')].map(t => t.innerHTML);
        return texts.find(t => t.startsWith('正解')) ?? null;
    }), 10);
}

console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);

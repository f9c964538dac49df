// The real program in a real window: the page on the embedded scheme, a command through
// invoke into the database, the grants, notifications, hiding on close and the tray (on
// the tests' own tray host, so closing hides as on a desktop with a tray).
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { sleep, startApp, startTrayHost, waitFor } from '../harness.mjs';

describe('the window on the embedded page', () => {
  let tray;
  let app;

  // The system's program for outside addresses is this stand-in, first on the program's
  // path, which writes down each address it is handed, one a line.
  let programs;
  const handedToSystem = async () =>
    (await fs.readFile(path.join(programs, 'handed'), 'utf8').catch(() => '')).split('\n').filter(Boolean);

  before(async () => {
    programs = await fs.mkdtemp(path.join(os.tmpdir(), 'quelmora-programs-'));
    await fs.writeFile(path.join(programs, 'xdg-open'), `#!/bin/sh\nprintf '%s\\n' "$1" >> '${programs}/handed'\n`, { mode: 0o755 });
    tray = await startTrayHost();
    app = await startApp({ env: { PATH: `${programs}:${process.env.PATH}` } });
    await tray.icon();
  });

  after(async () => {
    await app?.dispose();
    await tray?.stop();
    if (programs) await fs.rm(programs, { recursive: true, force: true });
  });

  it('opens the window "main" titled Quelmora at 1200 × 800, no smaller than 900 × 600', async () => {
    const state = await app.windowState();
    assert.equal(state.title, 'Quelmora');
    assert.equal(state.visible, true);
    assert.deepEqual([state.width, state.height], [1200, 800]);
    assert.deepEqual([state.minWidth, state.minHeight], [900, 600]);
    const inner = await app.page.evaluate(() => [window.innerWidth, window.innerHeight, document.title]);
    assert.deepEqual(inner, [1200, 800, 'Quelmora']);
  });

  it('serves the page, its stylesheet and its script from the program\'s own scheme', async () => {
    // The page's policy allows it no requests of its own; these reads are the test's.
    await app.page.setBypassCSP(true);
    await app.page.reload();
    await app.waitForInterface();
    const served = await app.page.evaluate(async () => {
      // Qt 6.4 gives custom schemes no fetch(); the page's own loads use XHR semantics.
      const get = (url) =>
        new Promise((resolve, reject) => {
          const xhr = new XMLHttpRequest();
          xhr.open('GET', url);
          xhr.onload = () => resolve({ type: xhr.getResponseHeader('content-type'), text: xhr.responseText });
          xhr.onerror = () => reject(new Error(`GET ${url} failed`));
          xhr.send();
        });
      const script = document.querySelector('script[type="module"]').src;
      const style = document.querySelector('link[rel="stylesheet"]').href;
      const page = await get('/index.html');
      const elsewhere = await get('/no/such/path');
      const css = await get(style);
      return {
        href: location.href,
        script,
        style,
        sameAsPage: page.text === elsewhere.text && page.text.includes('<div id="root"></div>'),
        cssType: css.type,
        cssLength: css.text.length,
      };
    });
    assert.equal(served.href, 'quelmora://localhost/index.html');
    assert.match(served.script, /^quelmora:\/\/localhost\/assets\/index-[\w-]{8}\.js$/);
    assert.match(served.style, /^quelmora:\/\/localhost\/assets\/index-[\w-]{8}\.css$/);
    assert.equal(served.sameAsPage, true, 'any other path is answered with the page');
    assert.match(served.cssType, /^text\/css/);
    assert.ok(served.cssLength > 1000);
    await app.page.setBypassCSP(false);
    await app.page.reload();
    await app.waitForInterface();
  });

  it('shows the interface (screenshot kept with the artifacts)', async () => {
    const file = await app.screenshot('main-window');
    const stat = await fs.stat(file);
    assert.ok(stat.size > 10000, 'a screenshot of a drawn window');
  });

  it('round-trips a command through invoke into data/quelmora.db', async () => {
    const priorities = [
      { id: 'e2e-1', text: '보고서 쓰기', done: false, sort_order: 0 },
      { id: 'e2e-2', text: 'Review', done: true, sort_order: 1 },
    ];
    const saved = await app.invoke('save_priorities', { date: '2031-05-06', priorities });
    assert.deepEqual(saved, { ok: true, value: null });

    const read = await app.invoke('get_priorities', { date: '2031-05-06' });
    assert.deepEqual(read, { ok: true, value: priorities });

    await fs.access(path.join(app.dataDir, 'quelmora.db'));
    await fs.access(path.join(app.dataDir, 'attachments'));
    const outside = await app.readDatabase('get_priorities', { date: '2031-05-06' });
    assert.deepEqual(outside, { ok: true, value: priorities });
  });

  it('answers a command\'s error text as the rejection', async () => {
    const missing = await app.invoke('get_priorities', {});
    assert.equal(missing.ok, false);
    assert.equal(typeof missing.error, 'string');
    assert.match(missing.error, /date/);
    assert.deepEqual(await app.invoke('no_such_command'), { ok: false, error: 'Command no_such_command not found' });
  });

  it('refuses shell commands outside the grants and answers granted ones it does not implement', async () => {
    assert.deepEqual(await app.invoke('plugin:window|close'), {
      ok: false,
      error: 'plugin:window|close not allowed: no capability grants it to this page',
    });
    assert.deepEqual(await app.invoke('plugin:process|exit', { code: 3 }), {
      ok: false,
      error: 'plugin:process|exit not allowed: no capability grants it to this page',
    });
    assert.deepEqual(await app.invoke('plugin:menu|new'), {
      ok: false,
      error: 'plugin:menu|new is not supported by this shell',
    });
    assert.equal(app.running, true);
  });

  it('shows notifications from the web Notification interface and the plugin command', async () => {
    assert.equal(await app.page.evaluate(() => Notification.permission), 'granted');
    assert.deepEqual(await app.invoke('plugin:notification|is_permission_granted'), { ok: true, value: true });

    const fromPage = app.nextEvent((e) => e.event === 'notification' && e.title === '다음 일정: 회의');
    await app.page.evaluate(() => {
      new Notification('다음 일정: 회의', { body: '09:30 시작' });
    });
    assert.equal((await fromPage).body, '09:30 시작');

    const fromPlugin = app.nextEvent((e) => e.event === 'notification' && e.title === 'plugin');
    const shown = await app.invoke('plugin:notification|notify', { options: { title: 'plugin', body: 'body' } });
    assert.deepEqual(shown, { ok: true, value: null });
    assert.equal((await fromPlugin).body, 'body');
  });

  it('never leaves the embedded page: links clicked in a description go to the system, other pages are refused', async () => {
    // Only a link of a rendered description counts as one the user followed.
    const reply = await app.invoke('add_kanban_item', {
      text: '메일 카드',
      column: 'done',
      description: '[mail](mailto:someone@example.invalid)',
    });
    assert.equal(reply.ok, true, reply.error);
    await app.page.reload();
    await app.waitForInterface();
    await app.page.click('.kanban-col[data-column="done"] .kanban-item');
    await app.page.waitForSelector('.block-modal .markdown-body a');
    const opened = app.nextEvent((e) => e.event === 'open-external');
    await app.page.click('.block-modal .markdown-body a');
    assert.equal((await opened).url, 'mailto:someone@example.invalid');
    await app.page.focus('.block-modal [data-item-title]');
    await app.page.keyboard.press('Escape');
    await app.page.waitForFunction(() => !document.querySelector('.block-modal'));

    // An address assigned by a script is no link the user followed: it opens nothing.
    const before = app.events.filter((e) => e.event === 'open-external').length;
    await app.page.mouse.move(5, 5);
    await app.page.evaluate(() => {
      location.href = 'http://127.0.0.1:9/';
    });
    await sleep(500);
    assert.equal(app.events.filter((e) => e.event === 'open-external').length, before);
    assert.equal(await app.page.evaluate(() => location.href), 'quelmora://localhost/index.html');
    assert.deepEqual(await app.invoke('get_priorities', { date: '2031-05-06' }).then((r) => r.ok), true);
  });

  // What the system's program gets, as the stand-in for xdg-open on the program's path
  // wrote it down.
  it('hands a followed mail link to the system with its recipients, subject and body only', async () => {
    const links = [
      {
        link: 'mailto:someone@example.invalid,other@example.invalid?subject=%ED%9A%8C%EC%9D%98&attach=/etc/passwd&cc=cc@example.invalid&bcc=hidden@example.invalid&body=a+b%0Ac&Attachment=~/.ssh/id_rsa',
        handed: 'mailto:someone@example.invalid,other@example.invalid?subject=%ED%9A%8C%EC%9D%98&body=a%2Bb%0Ac',
      },
      // A line break in a recipient or the subject would start a header of the link's own.
      {
        link: 'mailto:a@b.example%0ABcc:evil@x.example,someone@example.invalid?subject=hi%0D%0ABcc:evil@x.example&body=line%0Anext',
        handed: 'mailto:someone@example.invalid?body=line%0Anext',
      },
      { link: 'mailto:someone@example.invalid?subject=a%00b', handed: 'mailto:someone@example.invalid' },
    ];
    const reply = await app.invoke('add_kanban_item', {
      text: '첨부 메일 카드',
      column: 'done',
      description: links.map(({ link }) => `[메일](${link})`).join('\n\n'),
    });
    assert.equal(reply.ok, true, reply.error);
    await app.page.reload();
    await app.waitForInterface();
    await app.page.$$eval('.kanban-col[data-column="done"] .kanban-item', (cards) => cards.find((c) => c.textContent.includes('첨부 메일 카드')).click());
    await app.page.waitForFunction((count) => document.querySelectorAll('.block-modal .markdown-body a').length === count, {}, links.length);
    for (let i = 0; i < links.length; i++) {
      const before = (await handedToSystem()).length;
      await app.page.click(`.block-modal .markdown-body p:nth-of-type(${i + 1}) a`);
      await waitFor(async () => (await handedToSystem()).length > before, { what: `the system's program to get ${links[i].link}` });
      assert.deepEqual((await handedToSystem()).slice(before), [links[i].handed], links[i].link);
    }
    await app.page.focus('.block-modal [data-item-title]');
    await app.page.keyboard.press('Escape');
    await app.page.waitForFunction(() => !document.querySelector('.block-modal'));
  });

  it('hides the window on close while the process lives, and the tray brings back the same page', async () => {
    await app.page.evaluate(() => {
      window.e2eMarker = 'still here';
    });
    const closed = await app.closeWindow();
    assert.equal(closed.visible, false);
    await sleep(300);
    assert.equal(app.running, true);
    assert.equal((await app.windowState()).visible, false);

    const again = await app.closeWindow();
    assert.equal(again.visible, false, 'a second close behaves the same');

    const shown = await app.trayDoubleClick();
    assert.equal(shown.visible, true);
    assert.equal(await app.page.evaluate(() => window.e2eMarker), 'still here', 'no reload');

    await app.closeWindow();
    const fromMenu = await app.control('tray-menu show');
    assert.equal(fromMenu.visible, true, '"Quelmora 열기" shows it like a double-click');
  });

  it('ends with exit code 0 from the tray menu\'s quit, also while hidden', async () => {
    await app.closeWindow();
    assert.equal(await app.quit(), 0);
    assert.equal(app.stderr.includes('failed'), false);
  });
});

// The page's safety in the real window: links that point back into the program (emptied
// for safety, relative, javascript:) leave the page and its state as they were, its
// Content-Security-Policy keeps scripts from reaching out, and addresses a script assigns
// open nothing without the user's click; every view draws under the policy. A script that
// plants handlers or links, leaves for about:blank or starts WebRTC (in the page or in a
// frame of its own) gets nowhere. Links to addresses the engine refuses are
// refused-links.test.mjs.
import assert from 'node:assert/strict';
import dgram from 'node:dgram';
import { once } from 'node:events';
import http from 'node:http';
import net from 'node:net';
import { after, before, describe, it } from 'node:test';
import { asPageScript, expectOk, launchApp, sleep, startApp, todayKey, waitFor } from '../harness.mjs';

describe('the page\'s safety', () => {
  let app;
  let page;

  before(async () => {
    app = await launchApp();
    page = app.page;
    // Violations are gathered from the start of every document, the first load's too.
    await page.evaluateOnNewDocument(() => {
      window.e2eViolations = [];
      document.addEventListener('securitypolicyviolation', (e) => {
        window.e2eViolations.push(`${e.effectiveDirective} ${e.blockedURI}`);
      });
    });
    await page.reload();
    await app.waitForInterface();
  });

  after(async () => {
    await app?.dispose();
  });

  const openedUrls = () => app.events.filter((e) => e.event === 'open-external').map((e) => e.url);

  it('keeps the open dialog, its typed title and the page after clicks on links back into the program', async () => {
    await page.evaluate(() => {
      window.e2eMarker = 'still here';
    });
    const add = await page.$$('[data-brain-dump-drop] button');
    for (const button of add) {
      if ((await button.evaluate((b) => b.textContent)) === '추가') {
        await button.click();
        break;
      }
    }
    await page.waitForSelector('.block-modal [data-item-title]');
    await page.type('.block-modal [data-item-title]', '쓰던 제목');

    // The addresses as a preview draws them: emptied (help:topic), relative, and one of
    // a scheme that runs script.
    for (const href of ['', './foo', 'javascript:window.e2eRan=1']) {
      await page.evaluate((address) => {
        const link = document.createElement('a');
        link.id = 'e2e-link';
        link.setAttribute('href', address);
        link.textContent = 'link';
        link.style.cssText = 'position: fixed; top: 40px; left: 400px; z-index: 10000; font-size: 24px';
        document.querySelector('.block-modal').appendChild(link);
      }, href);
      await page.click('#e2e-link');
      await sleep(500);
      const state = await page.evaluate(() => ({
        marker: window.e2eMarker,
        ran: window.e2eRan ?? null,
        href: location.href,
        title: document.querySelector('.block-modal [data-item-title]')?.value ?? null,
      }));
      assert.deepEqual(
        state,
        { marker: 'still here', ran: null, href: 'quelmora://localhost/index.html', title: '쓰던 제목' },
        `after a click on "${href}"`,
      );
      await page.evaluate(() => document.getElementById('e2e-link').remove());
    }
    assert.deepEqual(openedUrls(), []);
    await page.keyboard.press('Escape');
    await page.focus('.block-modal [data-item-title]');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.querySelector('.block-modal'));
  });

  it('lets no script reach the network or the system\'s programs', async () => {
    const requests = [];
    const server = http.createServer((request, response) => {
      requests.push(request.url);
      response.end('reached');
    });
    server.listen(0, '127.0.0.1');
    await once(server, 'listening');
    const base = `http://127.0.0.1:${server.address().port}`;
    try {
      const client = await page.createCDPSession();
      // As a script of the page would run: with no user gesture behind it.
      const run = async (expression) =>
        (await client.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true, userGesture: false })).result.value;
      await waitFor(async () => (await run('navigator.userActivation.isActive')) === false, {
        what: 'the last gesture of the test to lapse',
      });

      const outcome = await run(`(async () => {
        const out = {};
        try { await fetch('${base}/fetch'); out.fetch = 'sent'; } catch { out.fetch = 'refused'; }
        out.xhr = await new Promise((resolve) => {
          const xhr = new XMLHttpRequest();
          xhr.open('GET', '${base}/xhr');
          xhr.onload = () => resolve('sent');
          xhr.onerror = () => resolve('refused');
          xhr.send();
        });
        try { navigator.sendBeacon('${base}/beacon', 'data'); } catch {}
        const inline = document.createElement('script');
        inline.textContent = 'window.e2eInline = 1';
        document.head.appendChild(inline);
        out.inline = window.e2eInline ?? null;
        return out;
      })()`);
      assert.deepEqual(outcome, { fetch: 'refused', xhr: 'refused', inline: null });

      await page.mouse.move(5, 5);
      await run(`window.open('${base}/window-open')`);
      await run(`location.href = '${base}/location'`);
      await sleep(800);
      assert.deepEqual(requests, [], 'nothing reached the server');
      assert.deepEqual(openedUrls(), [], 'nothing was handed to the system');
      assert.equal(await run('location.href'), 'quelmora://localhost/index.html');

      const violations = await run('window.e2eViolations');
      for (const directive of ['connect-src', 'script-src-elem']) {
        assert.ok(violations.some((v) => v.startsWith(directive)), `${directive} in ${violations.join(', ')}`);
      }
      await run('window.e2eViolations.length = 0');
      await client.detach();
    } finally {
      server.close();
    }
  });

  // Every construct the item dialogs' preview draws, on the window's own thread (short) and
  // from the worker (long): nothing may be refused, and the tables' alignment must show.
  it('draws every construct of a description in the preview with nothing refused by the policy', async () => {
    const stderrBefore = app.stderr.length;
    const refusedOnConsole = [];
    page.on('console', (message) => {
      if (/Refused to/.test(message.text())) refusedOnConsole.push(message.text());
    });
    const constructs = [
      '# 제목 하나', '## 제목 둘', '### 제목 셋',
      '*기울임* **굵게** ~~취소선~~ ~~~세 개~~~ `코드` <b>태그</b>',
      '- 항목\n  - 하위 항목\n- [x] 끝난 일\n- [ ] 남은 일',
      '1. 첫째\n2. 둘째',
      '| 왼쪽 | 가운데 | 오른쪽 | 기본 |\n|:--|:-:|--:|---|\n| 1 | 2 | 3 | 4 |',
      '```ts\nconst a = 1;\n```',
      '> 인용\n> > 안쪽 인용',
      '[링크](https://example.com/a) [메일](mailto:me@example.com) [죽은 링크](javascript:alert(1)) [상대](./foo)',
      '![그림](img/a.png) ![웹 그림](https://example.com/a.png) ![나쁜 그림](javascript:x)',
      '각주[^1] www.example.com https://example.com/auto me@example.com',
      '---',
      `${'> '.repeat(150)}가장 안쪽`,
      '[^1]: 각주 내용',
    ].join('\n\n');
    const filler = Array.from({ length: 2000 }, (_, i) => `문단 ${i}: 평범한 내용의 줄이다.`).join('\n\n');
    for (const [title, description] of [
      ['짧은 설명', constructs],
      ['긴 설명', `${constructs}\n\n${filler}\n\n${constructs.replace('[^1]: 각주 내용', '')}`],
    ]) {
      const reply = await app.invoke('add_kanban_item', { text: title, column: 'done', description });
      assert.equal(reply.ok, true, reply.error);
    }
    await page.reload();
    await app.waitForInterface();
    for (const title of ['짧은 설명', '긴 설명']) {
      await page.$$eval('.kanban-col[data-column="done"] .kanban-item', (cards, wanted) => cards.find((c) => c.textContent.includes(wanted)).click(), title);
      await page.waitForSelector('.block-modal .markdown-body table');
      await page.waitForFunction(() => {
        const body = document.querySelector('.block-modal .markdown-body');
        return body && !body.hasAttribute('data-rendering') && !body.hasAttribute('data-rest');
      });
      // Violations are reported in tasks of their own: a frame and a task later they are in.
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
      const drawn = await page.$eval('.block-modal .markdown-body', (body) => ({
        align: [...body.querySelector('table').querySelectorAll('th')].map((cell) => getComputedStyle(cell).textAlign),
        innermost: body.textContent.includes('가장 안쪽'),
        tildes: body.textContent.includes('~~~세 개~~~'),
        struck: body.querySelector('del')?.textContent,
        boxes: body.querySelectorAll('input[type="checkbox"][disabled]').length,
        styled: body.querySelectorAll('[style]:not(.markdown-chunk)').length,
      }));
      assert.deepEqual(drawn, { align: ['left', 'center', 'right', 'left'], innermost: true, tildes: true, struck: '취소선', boxes: title === '짧은 설명' ? 2 : 4, styled: 0 }, title);
      assert.deepEqual(await page.evaluate(() => window.e2eViolations), [], title);
      await page.focus('.block-modal [data-item-title]');
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => !document.querySelector('.block-modal'));
    }
    assert.deepEqual(refusedOnConsole, []);
    assert.doesNotMatch(app.stderr.slice(stderrBefore), /Refused to/);
  });

  it('draws every view with nothing refused by the policy', async () => {
    const labels = await page.$$eval('.sidebar-nav .sidebar-btn', (buttons) =>
      buttons.map((b) => b.getAttribute('aria-label')),
    );
    assert.ok(labels.length >= 4, labels.join(', '));
    for (const label of [...labels, labels[0]]) {
      await page.click(`.sidebar-nav button[aria-label="${label}"]`);
      await sleep(400);
      assert.deepEqual(await page.evaluate(() => window.e2eViolations), [], `the view "${label}"`);
    }
    await page.click('button[aria-label="테마 전환"]');
    await sleep(200);
    assert.deepEqual(await page.evaluate(() => window.e2eViolations), []);
  });
});

describe('what a script of the page could try', () => {
  let app;
  let page;
  const opened = () => app.events.filter((e) => e.event === 'open-external').map((e) => e.url);

  before(async () => {
    app = await startApp();
    page = app.page;
  });

  after(async () => {
    await app?.dispose();
  });

  const asScript = (expression) => asPageScript(page, expression);

  it('opens an outside address only for the user\'s click on a link of a rendered description', async () => {
    const followed = 'https://example.org/followed';
    const reply = await app.invoke('add_kanban_item', { text: '링크 카드', column: 'done', description: `[따라갈 링크](${followed})` });
    assert.equal(reply.ok, true, reply.error);
    await page.reload();
    await app.waitForInterface();

    // A handler planted for the next click anywhere, and a link laid over the whole
    // window outside any description: the user's next click meets both.
    await asScript(`(() => {
      document.addEventListener('click', () => { window.open('https://example.org/planted-open'); }, { once: true });
      const cover = document.createElement('a');
      cover.id = 'e2e-cover';
      cover.href = 'https://example.org/cover';
      cover.style.cssText = 'position: fixed; inset: 0; z-index: 100000; opacity: 0';
      document.body.appendChild(cover);
      return true;
    })()`);
    await page.mouse.click(600, 400);
    await asScript(`document.getElementById('e2e-cover').remove(), true`);
    // A description's link clicked by a script, not by the user.
    await page.click('.kanban-col[data-column="done"] .kanban-item');
    await page.waitForSelector('.block-modal .markdown-body a');
    await asScript(`document.querySelector('.block-modal .markdown-body a').click(), true`);
    await asScript(`window.open('https://example.org/no-gesture'), true`);

    // The user's own click on the link: the one address handed to the system. The shell
    // judges every request in the order it came, so the ones before were refused by now.
    const handed = app.nextEvent((e) => e.event === 'open-external');
    await page.click('.block-modal .markdown-body a');
    assert.equal((await handed).url, followed);
    assert.deepEqual(opened(), [followed]);
    assert.equal(page.url(), 'quelmora://localhost/index.html');
    await page.focus('.block-modal [data-item-title]');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.querySelector('.block-modal'));
  });

  it('stays on its page when a script goes to about:blank, and stores the priority typed just before', async () => {
    const key = todayKey();
    await page.evaluate(() => {
      window.e2eMarker = 'still here';
    });
    await page.type('textarea[placeholder="우선순위 2"]', '떠나기 직전에 쓴 일');
    for (const leave of [
      "location.assign('about:blank')",
      "location.href = 'about:blank#x'",
      "window.open('about:blank', '_self')",
      "location.replace('data:text/html,gone')",
    ]) {
      await asScript(`(() => { try { ${leave}; } catch (e) {} return true; })()`);
    }
    // The save goes out after the page's pause, from the page that is still there.
    await waitFor(
      async () => (await expectOk(app.readDatabase('get_priorities', { date: key }))).some((p) => p.text === '떠나기 직전에 쓴 일'),
      { what: 'the typed priority in the database' },
    );
    assert.equal(await asScript('location.href'), 'quelmora://localhost/index.html');
    assert.equal(await asScript('window.e2eMarker'), 'still here');
    assert.deepEqual(opened().filter((url) => !url.startsWith('https://example.org/followed')), []);
  });

  it('gives WebRTC no way to the network, through the page or a frame of its own', async () => {
    // STUN over UDP, and a TURN relay over TCP, both on this machine.
    const socket = dgram.createSocket('udp4');
    const packets = [];
    socket.on('message', () => packets.push(1));
    socket.bind(0, '127.0.0.1');
    await once(socket, 'listening');
    let connections = 0;
    const relay = net.createServer((connection) => {
      connections += 1;
      connection.destroy();
    });
    relay.listen(0, '127.0.0.1');
    await once(relay, 'listening');
    try {
      const outcome = await asScript(`(async () => {
        const gather = async (Connection) => {
          if (typeof Connection !== 'function') return 'unavailable';
          const connection = new Connection({ iceServers: [
            { urls: 'stun:127.0.0.1:${socket.address().port}' },
            { urls: 'turn:127.0.0.1:${relay.address().port}?transport=tcp', username: 'u', credential: 'p' },
          ] });
          connection.createDataChannel('x');
          await connection.setLocalDescription(await connection.createOffer());
          await new Promise((resolve) => {
            if (connection.iceGatheringState === 'complete') resolve();
            connection.addEventListener('icegatheringstatechange', () => {
              if (connection.iceGatheringState === 'complete') resolve();
            });
          });
          const candidates = connection.localDescription.sdp.split('\\n').filter((line) => line.startsWith('a=candidate')).length;
          connection.close();
          return candidates;
        };
        // A frame reached through its element, one reached by its index, and one inside
        // the first, each in the empty document it starts with.
        const frame = document.createElement('iframe');
        document.body.appendChild(frame);
        const holder = document.createElement('div');
        document.body.appendChild(holder);
        holder.innerHTML = '<iframe></iframe>';
        const byIndex = window[window.length - 1];
        const inner = frame.contentDocument.createElement('iframe');
        frame.contentDocument.body.appendChild(inner);
        const out = {
          page: await gather(window.RTCPeerConnection),
          frame: await gather(frame.contentWindow.RTCPeerConnection),
          'frame by its index': await gather(byIndex.RTCPeerConnection),
          'frame in a frame': await gather(frame.contentWindow[0].RTCPeerConnection),
        };
        frame.remove();
        holder.remove();
        return out;
      })()`);
      assert.equal(packets.length, 0, 'a STUN request reached the server');
      assert.equal(connections, 0, 'a TURN connection reached the relay');
      assert.deepEqual(outcome, { page: 'unavailable', frame: 'unavailable', 'frame by its index': 'unavailable', 'frame in a frame': 'unavailable' });
    } finally {
      socket.close();
      relay.close();
    }
  });
});

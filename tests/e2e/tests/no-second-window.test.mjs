// No page but the planner: window.open answers null with or without the user's click, in
// the page and in a frame of its own (clicked inside, too), no second page appears among
// the engine's targets, the page keeps answering, and the user's click on a link of a
// rendered description still opens it outside.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { expectOk, startApp, waitFor, withTimeout } from '../harness.mjs';

describe('a second window', () => {
  let app;
  let page;

  before(async () => {
    app = await startApp();
    page = app.page;
  });

  after(async () => {
    await app?.dispose();
  });

  const pageTargets = async () => {
    const targets = await (await fetch(`http://127.0.0.1:${app.port}/json/list`)).json();
    return targets.filter((t) => t.type === 'page').map((t) => t.url);
  };

  // Installs window.e2eAsk: every way the page's script could ask for a window, each
  // answer null or a description of the window it got.
  const installAsk = () =>
    page.evaluate(() => {
      window.e2eAsk = () => {
        const frame = document.createElement('iframe');
        document.body.appendChild(frame);
        const answers = {
          'window.open': window.open('about:blank'),
          'window.open to the web': window.open('https://example.org/popup'),
          'document.open with an address': document.open('about:blank', 'second', ''),
          "a frame's window.open": frame.contentWindow.open('about:blank'),
        };
        frame.remove();
        for (const key of Object.keys(answers)) {
          if (answers[key] !== null) answers[key] = `a window (closed: ${answers[key].closed})`;
        }
        return answers;
      };
    });
  const NONE = {
    'window.open': null,
    'window.open to the web': null,
    'document.open with an address': null,
    "a frame's window.open": null,
  };

  // First, while no click of the user's has given the page leave to open a window.
  it('is never given to window.open without the user\'s click', async () => {
    await installAsk();
    const client = await page.createCDPSession();
    const reply = await client.send('Runtime.evaluate', {
      expression: 'window.e2eAsk()',
      returnByValue: true,
      userGesture: false,
    });
    await client.detach();
    assert.deepEqual(reply.result.value, NONE);
    assert.deepEqual(await pageTargets(), ['quelmora://localhost/index.html']);
  });

  it('is never given to window.open after one', async () => {
    await installAsk();
    await page.evaluate(() => {
      const button = document.createElement('button');
      button.id = 'e2e-ask';
      button.textContent = '창';
      button.style.cssText = 'position: fixed; top: 10px; left: 10px; width: 80px; height: 40px; z-index: 100000';
      button.addEventListener('click', () => { window.e2eAnswers = window.e2eAsk(); }, { once: true });
      document.body.appendChild(button);
    });
    await page.click('#e2e-ask');
    await page.waitForFunction(() => window.e2eAnswers !== undefined);
    assert.deepEqual(await page.evaluate(() => window.e2eAnswers), NONE);
    await page.evaluate(() => document.getElementById('e2e-ask').remove());
    assert.deepEqual(await pageTargets(), ['quelmora://localhost/index.html']);
  });

  // A frame of the page's own making, clicked where it shows: its own window.open, and a
  // link of its own with a target, each after the user's click inside the frame. Each
  // round takes a new frame, whose first click is the one the engine may let through.
  it('is never given to a frame after a click inside it, and the page keeps answering', async () => {
    const rounds = 6;
    for (let round = 1; round <= rounds; round++) {
      await page.evaluate(() => {
        document.getElementById('e2e-frame')?.remove();
        const frame = document.createElement('iframe');
        frame.id = 'e2e-frame';
        frame.style.cssText = 'position: fixed; top: 100px; left: 100px; width: 400px; height: 200px; z-index: 100000; border: 0';
        document.body.appendChild(frame);
        const inside = frame.contentWindow;
        const button = inside.document.createElement('button');
        button.textContent = '창';
        button.style.cssText = 'position: fixed; top: 0; left: 0; width: 200px; height: 200px';
        const link = inside.document.createElement('a');
        link.textContent = '새 창 링크';
        link.href = 'https://example.org/from-a-frame';
        link.target = '_blank';
        link.style.cssText = 'position: fixed; top: 0; left: 200px; width: 200px; height: 200px; display: block';
        inside.document.body.append(button, link);
        window.e2eFrameAnswers ??= [];
        button.addEventListener('click', () => {
          const answer = inside.open('about:blank');
          window.e2eFrameAnswers.push(answer === null ? null : `a window (closed: ${answer.closed})`);
        });
      });
      const box = await (await page.$('#e2e-frame')).boundingBox();
      // A page frozen by the request never acknowledges the click.
      await withTimeout(page.mouse.click(box.x + 100, box.y + 100), 30000, 'the page to take the click inside the frame');
      await page.waitForFunction((count) => window.e2eFrameAnswers.length === count, {}, round);
      await page.mouse.click(box.x + 300, box.y + 100);
    }
    assert.deepEqual(await page.evaluate(() => window.e2eFrameAnswers), Array(rounds).fill(null));
    await waitFor(async () => (await pageTargets()).length === 1, { what: 'no page but the planner among the targets' });
    assert.deepEqual(await pageTargets(), ['quelmora://localhost/index.html']);
    assert.equal(await page.evaluate(() => document.getElementById('e2e-frame').remove() ?? 'answering'), 'answering');
    assert.deepEqual(app.events.filter((e) => e.event === 'open-external'), []);
  });

  it('leaves the user\'s click on a link of a rendered description opening it outside', async () => {
    const followed = 'https://example.org/description-link';
    await expectOk(app.invoke('add_kanban_item', { text: '링크 카드', column: 'done', description: `[링크](${followed})` }));
    await page.reload();
    await app.waitForInterface();
    await page.click('.kanban-col[data-column="done"] .kanban-item');
    await page.waitForSelector('.block-modal .markdown-body a');
    const handed = app.nextEvent((e) => e.event === 'open-external');
    await page.click('.block-modal .markdown-body a');
    assert.equal((await handed).url, followed);
    assert.equal(page.url(), 'quelmora://localhost/index.html');
    assert.deepEqual(await pageTargets(), ['quelmora://localhost/index.html']);
  });
});

// Links to addresses the engine refuses, in the real window: ones that do not parse, and
// ones longer than it takes, which it would show as about:blank#blocked in place of the
// planner. Whoever follows one (a click, a middle click, Enter, a script), the page stays
// as it was, with a priority typed just before stored, and nothing is handed to the
// system.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { asPageScript, expectOk, startApp, todayKey, waitFor } from '../harness.mjs';

describe('links to addresses the engine refuses', () => {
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

  // The long one is about 720 KB of Hangul, over 2 MB written out.
  it('stays on its page when a link\'s address is one the engine refuses, and stores the priority typed just before', async () => {
    const tooLong = `https://example.org/${'한'.repeat(240000)}`;
    const links = ['http://%zz.example/', 'http://999.999.999.999.9/', 'https:/\\evil.example', tooLong];
    const shown = (link) => (link.length > 100 ? `the link of ${link.length} characters` : link);
    await expectOk(app.invoke('add_kanban_item', {
      text: '틀린 링크 카드',
      column: 'ready',
      description: links.map((link) => `[자료](${link})`).join('\n\n'),
    }));
    await page.reload();
    await app.waitForInterface();
    await page.evaluate(() => {
      window.e2eMarker = 'still here';
    });
    const before = opened().length;
    await page.type('textarea[placeholder="우선순위 3"]', '링크 누르기 직전에 쓴 일');
    // A script that clicks a link of its own to a 2.1 MB address, at once.
    const scriptsLong = `https://example.org/?q=${'a'.repeat(2100000)}`;
    await asScript(`(() => {
      const link = document.createElement('a');
      link.href = ${JSON.stringify(scriptsLong)};
      document.body.appendChild(link);
      link.click();
      link.remove();
      return true;
    })()`);
    assert.equal(await asScript('location.href'), 'quelmora://localhost/index.html', "a script's click on a 2.1 MB address");
    await page.$$eval('.kanban-col[data-column="ready"] .kanban-item', (cards) => cards.find((c) => c.textContent.includes('틀린 링크 카드')).click());
    await page.waitForFunction((count) => document.querySelectorAll('.block-modal .markdown-body a').length === count, {}, links.length);
    const linkSelector = '.block-modal .markdown-body a';
    assert.ok(
      await page.$$eval(linkSelector, (all) => all[3].href.length > 2 * 1024 * 1024),
      'the long link is drawn with all of its address',
    );

    const link = async (i) => (await page.$$(linkSelector))[i];
    const ways = {
      'a click': async (i) => (await link(i)).click(),
      'a middle click': async (i) => (await link(i)).click({ button: 'middle' }),
      'Enter on the focused link': async (i) => {
        await (await link(i)).focus();
        await page.keyboard.press('Enter');
      },
      "a script's click": (i) => asScript(`document.querySelectorAll(${JSON.stringify(linkSelector)})[${i}].click(), true`),
    };
    for (const [way, follow] of Object.entries(ways)) {
      for (let i = 0; i < links.length; i++) {
        await follow(i);
        assert.equal(await asScript('location.href'), 'quelmora://localhost/index.html', `${way} on ${shown(links[i])}`);
      }
    }
    // A script that assigns one of these addresses gets nowhere either.
    for (const link of [...links, scriptsLong]) {
      await asScript(`(() => { try { location.href = ${JSON.stringify(link)}; } catch (e) {} return true; })()`);
      assert.equal(await asScript('location.href'), 'quelmora://localhost/index.html', `a script assigning ${shown(link)}`);
    }

    await waitFor(
      async () => (await expectOk(app.readDatabase('get_priorities', { date: todayKey() }))).some((p) => p.text === '링크 누르기 직전에 쓴 일'),
      { what: 'the typed priority in the database' },
    );
    assert.deepEqual(
      await asScript(`({
        href: location.href,
        marker: window.e2eMarker,
        dialog: document.querySelectorAll('.block-modal .markdown-body a').length,
        priority: document.querySelector('textarea[placeholder="우선순위 3"]').value,
      })`),
      { href: 'quelmora://localhost/index.html', marker: 'still here', dialog: links.length, priority: '링크 누르기 직전에 쓴 일' },
    );
    assert.deepEqual(opened().slice(before), []);
    await page.focus('.block-modal [data-item-title]');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.querySelector('.block-modal'));
  });
});

// The ten-years decade ends today, so every start on it offers yesterday's unfinished
// priorities ("어제 미완료 항목") in a dialog over the whole window, which takes the keys
// and clicks; each measured window skips it first, as a user would.
export async function skipCarryOver(page) {
  await page.waitForFunction(
    () => [...document.querySelectorAll('.block-modal')].some((dialog) => dialog.textContent.includes('어제 미완료 항목')),
    { timeout: 60000 },
  );
  await page.evaluate(() => {
    const skip = [...document.querySelectorAll('.block-modal button')].find((button) => button.textContent.trim() === '건너뛰기');
    skip.click();
  });
  await page.waitForFunction(() => !document.querySelector('.block-modal'), { timeout: 60000 });
}

export function themeButtonText(theme: string): string {
  const name = theme === 'light' ? '라이트' : theme === 'dark' ? '다크' : '시스템';
  return `${name} 모드 (클릭하여 전환)`;
}

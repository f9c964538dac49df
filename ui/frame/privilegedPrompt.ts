import { useSettingsStore } from '../shared/useSettingsStore';

// Leaving the mode asks nothing; entering it asks for the access word through the
// web view's own prompt, and a cancelled prompt is silently dropped.
export function switchPrivilegedMode(): void {
  const { privilegedMode, togglePrivilegedMode } = useSettingsStore.getState();
  if (privilegedMode) {
    togglePrivilegedMode('');
    return;
  }
  const word = window.prompt('관리자 비밀번호를 입력하세요');
  if (word === null) return;
  if (!togglePrivilegedMode(word)) {
    window.alert('비밀번호가 올바르지 않습니다');
  }
}

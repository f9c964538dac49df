export function LoadingScreen() {
  return (
    <div
      style={{
        padding: 'var(--space-10)',
        textAlign: 'center',
        color: 'var(--text-secondary)',
        fontFamily: 'var(--font-sans)',
      }}
    >
      <div style={{ fontSize: 'var(--text-2xl)', fontWeight: 'var(--weight-semibold)', marginBottom: 'var(--space-2)' }}>
        Quelmora
      </div>
      <div>로딩 중...</div>
    </div>
  );
}

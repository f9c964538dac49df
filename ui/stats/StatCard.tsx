import type { ReactNode } from 'react';

export interface StatCardProps {
  value: string;
  label: string;
  color?: string;
  icon?: ReactNode;
}

export function StatCard({ value, label, color, icon }: StatCardProps) {
  return (
    <div className="section-card stat-card" style={{ textAlign: 'center', padding: 'var(--space-5)' }}>
      {icon && (
        <div style={{ color: color ?? 'var(--text-tertiary)', opacity: 0.6, marginBottom: 'var(--space-2)' }}>{icon}</div>
      )}
      <div
        data-stat-value=""
        style={{ fontSize: 'var(--text-clock)', fontWeight: 'var(--weight-semibold)', color: color ?? 'var(--text-primary)' }}
      >
        {value}
      </div>
      <div style={{ fontSize: 'var(--text-sm)', color: 'var(--text-secondary)', marginTop: 'var(--space-1)', wordBreak: 'keep-all' }}>
        {label}
      </div>
    </div>
  );
}

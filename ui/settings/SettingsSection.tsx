import type { ReactNode } from 'react';

export interface SettingsSectionProps {
  title: string;
  icon?: ReactNode;
  children: ReactNode;
}

export function SettingsSection({ title, icon, children }: SettingsSectionProps) {
  return (
    <section style={{ marginBottom: 'var(--space-6)' }}>
      <div className="section-title">
        {icon && <span style={{ position: 'relative', top: 2, marginRight: 4 }}>{icon}</span>}
        {title}
      </div>
      <div className="section-card">{children}</div>
    </section>
  );
}

import { CATEGORIES } from '../day/categories';
import { useSettingsStore } from '../shared/useSettingsStore';

export function DefaultCategoryPicker() {
  const chosen = useSettingsStore((s) => s.defaultCategory);
  const setChosen = useSettingsStore((s) => s.setDefaultCategory);
  return (
    <>
      <div style={{ display: 'flex', flexWrap: 'wrap', gap: 'var(--space-2)' }}>
        {CATEGORIES.map((category) => {
          const selected = category.id === chosen;
          return (
            <button
              key={category.id}
              type="button"
              className="planner-btn"
              data-category={category.id}
              aria-pressed={selected}
              onClick={() => setChosen(category.id)}
              style={{
                display: 'flex',
                alignItems: 'center',
                gap: 'var(--space-1)',
                background: selected ? `${category.color}33` : 'transparent',
                border: selected ? `1px solid ${category.color}` : '1px solid transparent',
              }}
            >
              <span style={{ width: 8, height: 8, borderRadius: 'var(--radius-sm)', background: category.color }} />
              {category.label}
            </button>
          );
        })}
      </div>
      <div style={{ fontSize: 'var(--text-xs)', color: 'var(--text-tertiary)', marginTop: 'var(--space-2)' }}>
        새 타임블록 생성 시 기본 카테고리
      </div>
    </>
  );
}

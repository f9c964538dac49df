import { Component, type ErrorInfo, type ReactNode } from 'react';
import { reportError } from '../shared/reportError';
import { reloadPage } from './reloadPage';

interface Props {
  children: ReactNode;
}

interface State {
  hasError: boolean;
  message: string;
}

function messageOf(error: unknown): string {
  if (error instanceof Error) return error.message;
  return String(error);
}

// Catches only failures while drawing; the whole interface gives way to the error
// screen, whose one way back is a page reload.
export class ErrorBoundary extends Component<Props, State> {
  state: State = { hasError: false, message: '' };

  static getDerivedStateFromError(error: unknown): State {
    return { hasError: true, message: messageOf(error) };
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    reportError('Interface error:', error, info.componentStack);
  }

  private reload = () => {
    this.setState({ hasError: false, message: '' });
    reloadPage();
  };

  render() {
    if (!this.state.hasError) return this.props.children;
    return (
      <div
        role="alert"
        style={{
          padding: 'var(--space-10)',
          textAlign: 'center',
          fontFamily: 'var(--font-sans)',
          color: 'var(--text-secondary)',
        }}
      >
        <div style={{ fontSize: 'var(--text-2xl)', fontWeight: 'var(--weight-medium)', marginBottom: 'var(--space-2)' }}>
          Quelmora
        </div>
        <div style={{ marginBottom: 'var(--space-4)' }}>오류가 발생했습니다</div>
        <div style={{ fontSize: 'var(--text-sm)', color: 'var(--text-tertiary)', marginBottom: 'var(--space-6)' }}>
          {this.state.message}
        </div>
        <button type="button" className="planner-btn primary" onClick={this.reload}>
          앱 새로고침
        </button>
      </div>
    );
  }
}

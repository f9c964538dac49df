import { createRoot } from 'react-dom/client';
import '../styles/index.css';
import { App } from './App';
import { ErrorBoundary } from './ErrorBoundary';
import { QuitWait } from './QuitWait';

createRoot(document.getElementById('root')!).render(
  // Outside the boundary: the wait at the end must show even when the view has failed.
  <>
    <ErrorBoundary>
      <App />
    </ErrorBoundary>
    <QuitWait />
  </>,
);

import { answerInSteps, type WorkerAnswer } from '@/boards/markdownAnswer';

// Stands in for the rendering worker: it answers exactly as the real one does, but each
// message only when the test lets it, so a test sees every step in order.
export class HeldMarkdownWorker {
  static held: { answer: WorkerAnswer; deliver: () => void }[] = [];
  onmessage: ((event: { data: WorkerAnswer }) => void) | null = null;

  postMessage({ id, text }: { id: number; text: string }) {
    answerInSteps(id, text, (answer) => HeldMarkdownWorker.held.push({ answer, deliver: () => this.onmessage?.({ data: answer }) }));
  }

  terminate() {}

  // Delivers the oldest message held and tells which step it was.
  static answerNext(): WorkerAnswer['step'] {
    const next = HeldMarkdownWorker.held.shift();
    if (!next) throw new Error('the worker holds no message');
    next.deliver();
    return next.answer.step;
  }

  static answerAll(): void {
    while (HeldMarkdownWorker.held.length > 0) HeldMarkdownWorker.answerNext();
  }
}

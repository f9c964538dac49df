#pragma once
// The thread the program's commands run on, so that a command that waits (a slow disk,
// a file that never ends) never stops the window, the tray or quitting. One thread, one
// queue: commands run one at a time in the order they were posted, as the page sent them.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class QObject;

namespace quelmora::shell {

class CommandWorker {
 public:
  using Job = std::function<void()>;

  // `home` is an object of the thread that posts and hears back (the window's thread);
  // what is handed back there is dropped if it is gone by then.
  explicit CommandWorker(QObject* home);
  ~CommandWorker();  // runs what is queued, then joins
  CommandWorker(const CommandWorker&) = delete;
  CommandWorker& operator=(const CommandWorker&) = delete;

  // Queues `job`; false once the worker has been closed.
  bool post(Job job);
  // Runs `then` on the home object's thread, in order with any earlier hand-back.
  void hand_back(Job then);

  // Takes no more jobs; `drained` runs on the home thread once every queued job has run
  // (at once when nothing is queued or running).
  void close(Job drained);
  // Drops the jobs not yet started (their callers are never answered); the one running
  // goes on to its end.
  void drop_queued();
  bool closed() const;

 private:
  void loop();

  QObject* home_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  bool running_job_ = false;
  int handed_back_ = 0;  // hand-backs not yet run on the home thread
  bool closed_ = false;
  bool stopping_ = false;
  Job drained_;
  std::thread thread_;
};

}  // namespace quelmora::shell

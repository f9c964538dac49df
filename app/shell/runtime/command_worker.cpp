#include "shell/runtime/command_worker.h"

#include <pthread.h>

#include <QMetaObject>
#include <QObject>
#include <utility>

namespace quelmora::shell {

namespace {

constexpr char kThreadName[] = "commands";

}  // namespace

CommandWorker::CommandWorker(QObject* home)
    : home_(home), thread_([this] {
        // Named from inside, so the name is in place before the first job runs.
        pthread_setname_np(pthread_self(), kThreadName);
        loop();
      }) {}

CommandWorker::~CommandWorker() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    stopping_ = true;
    drained_ = nullptr;
  }
  wake_.notify_one();
  thread_.join();
}

bool CommandWorker::post(Job job) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
  return true;
}

void CommandWorker::hand_back(Job then) {
  {
    std::lock_guard lock(mutex_);
    ++handed_back_;
  }
  QMetaObject::invokeMethod(
      home_,
      [this, then = std::move(then)] {
        {
          std::lock_guard lock(mutex_);
          --handed_back_;
        }
        if (then) then();
      },
      Qt::QueuedConnection);
}

void CommandWorker::close(Job drained) {
  std::unique_lock lock(mutex_);
  closed_ = true;
  if (queue_.empty() && !running_job_) {
    const bool replies_on_their_way = handed_back_ > 0;
    lock.unlock();
    // Replies still on their way to the home thread go first.
    if (replies_on_their_way) {
      hand_back(std::move(drained));
    } else if (drained) {
      drained();
    }
    return;
  }
  drained_ = std::move(drained);
}

void CommandWorker::drop_queued() {
  std::deque<Job> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(queue_);
  }
  // Destroyed outside the lock: a job's captures may take time to let go.
}

bool CommandWorker::closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

void CommandWorker::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    running_job_ = true;
    lock.unlock();
    job();
    job = nullptr;
    lock.lock();
    running_job_ = false;
    if (queue_.empty() && closed_ && drained_) {
      // Behind every reply the jobs handed back, so the page has its answers first.
      Job drained = std::exchange(drained_, nullptr);
      lock.unlock();
      hand_back(std::move(drained));
      lock.lock();
    }
  }
}

}  // namespace quelmora::shell

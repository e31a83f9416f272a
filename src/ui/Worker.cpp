/*
 * Runs posted tasks one at a time, in order, on a single background thread. The first post starts
 * that thread; the queue and the stop flag it shares with posters are touched only under the
 * mutex.
 */
#include "ui/Worker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace trv {

namespace {

class Worker {
 public:
  static Worker& Get() {
    static Worker worker;
    return worker;
  }
  ~Worker() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    // Waits for the task in progress; tasks still queued are dropped, since Loop tests stop_
    // before taking another.
    if (thread_.joinable()) thread_.join();
  }
  bool Post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!thread_.joinable()) {
      try {
        thread_ = std::thread([this] { Loop(); });
      } catch (const std::system_error&) {
        // The task is not queued; a later Post tries to start the thread again.
        return false;
      }
    }
    queue_.push_back(std::move(task));
    wake_.notify_one();
    return true;
  }

 private:
  void Loop() {
    for (;;) {
      // Declared inside the loop so that whatever a finished task captured is released before the
      // next wait.
      std::function<void()> next;
      {
        // The thread sleeps until a task comes: looking for one on the clock instead would cost
        // more CPU time than waking it saves.
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        next = std::move(queue_.front());
        queue_.pop_front();
      }
      // Runs without the lock, so a task may itself post another.
      next();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace

bool RunInBackground(std::function<void()> task) { return Worker::Get().Post(std::move(task)); }

}  // namespace trv

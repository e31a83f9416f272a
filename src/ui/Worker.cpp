#include "ui/Worker.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace trv {

namespace {

constexpr auto kLookBeforeSleeping = std::chrono::milliseconds(2);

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
    if (thread_.joinable()) thread_.join();
  }
  bool Post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!thread_.joinable()) {
      try {
        thread_ = std::thread([this] { Loop(); });
      } catch (const std::system_error&) {
        return false;
      }
    }
    queue_.push_back(std::move(task));
    queued_.fetch_add(1, std::memory_order_release);
    wake_.notify_one();
    return true;
  }

 private:
  void Loop() {
    for (;;) {
      std::function<void()> next;
      {
        // The next picture often follows soon (a task's picture, then its scaled copy): the
        // thread looks for it a while before it sleeps, since waking it costs tens of
        // microseconds.
        const auto until = std::chrono::steady_clock::now() + kLookBeforeSleeping;
        while (queued_.load(std::memory_order_acquire) == taken_ &&
               std::chrono::steady_clock::now() < until) {
        }
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        next = std::move(queue_.front());
        queue_.pop_front();
        ++taken_;
      }
      next();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stop_ = false;
  std::atomic<long> queued_{0};  // tasks queued so far
  long taken_ = 0;               // tasks taken so far (the worker's own count)
  std::thread thread_;
};

}  // namespace

bool RunInBackground(std::function<void()> task) { return Worker::Get().Post(std::move(task)); }

}  // namespace trv

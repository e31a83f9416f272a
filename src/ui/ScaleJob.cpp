#include "ui/ScaleJob.h"

#include <deque>
#include <system_error>
#include <thread>

#include "ui/Canvas.h"

namespace trv {

namespace {

// The one worker thread, started with the first job and stopped when the module goes.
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
  // Queues the job; false when no worker thread could be started.
  bool Post(const std::shared_ptr<ScaleJob>& job) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!thread_.joinable()) {
      try {
        thread_ = std::thread([this] { Loop(); });
      } catch (const std::system_error&) {
        return false;
      }
    }
    queue_.push_back(job);
    wake_.notify_one();
    return true;
  }

 private:
  void Loop() {
    for (;;) {
      std::weak_ptr<ScaleJob> next;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        next = queue_.front();
        queue_.pop_front();
      }
      if (std::shared_ptr<ScaleJob> job = next.lock()) job->Run();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::weak_ptr<ScaleJob>> queue_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace

std::shared_ptr<ScaleJob> ScaleJob::Start(const QImage& image, int width, int height) {
  auto job = std::make_shared<ScaleJob>(image, width, height);
  Worker::Get().Post(job);  // with no worker, Take() makes the copy
  return job;
}

ScaleJob::ScaleJob(const QImage& image, int width, int height)
    : source_(image), width_(width), height_(height) {}

bool ScaleJob::Scales(const QImage& image, int width, int height) const {
  return width == width_ && height == height_ && image.cacheKey() == source_.cacheKey();
}

void ScaleJob::Run() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (begun_) return;
    begun_ = true;
  }
  QImage result = TCanvas::Stretched(source_, width_, height_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    result_ = std::move(result);
    done_ = true;
  }
  finished_.notify_all();
}

QImage ScaleJob::Take() {
  Run();
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [this] { return done_; });
  return result_;
}

}  // namespace trv

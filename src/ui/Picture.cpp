/*
 * Holds either an image or a job still producing one, and swaps the job for its result the first
 * time Image() is called. Replacing the content drops any pending job before OnChange runs, and
 * both loaders decode into a local image first and finish through SetImage.
 */
#include "ui/Picture.h"

#include <utility>

#include "ui/PictureJob.h"
#include "ui/QtText.h"

const QImage& TPicture::Image() const {
  if (pending_) {
    // The job leaves pending_ before the wait and before OnFailed, so a handler that calls Image()
    // again gets the stored image instead of starting over.
    std::shared_ptr<trv::PictureJob> job = std::move(pending_);
    pending_.reset();
    image_ = job->Take();
    if (std::string why = job->TakeFailure(); !why.empty() && OnFailed) OnFailed(why);
  }
  return image_;
}

int TPicture::Width() const { return pending_ ? pending_->Width() : image_.width(); }

int TPicture::Height() const { return pending_ ? pending_->Height() : image_.height(); }

void TPicture::SetImage(const QImage& image) {
  pending_.reset();
  image_ = image;
  if (OnChange) OnChange();
}

void TPicture::SetPending(std::shared_ptr<trv::PictureJob> job) {
  if (!job) {
    Clear();
    return;
  }
  pending_ = std::move(job);
  image_ = QImage();
  if (OnChange) OnChange();
}

bool TPicture::LoadFromFile(const std::string& path) {
  QImage loaded;
  if (!loaded.load(trv::ToQString(path))) return false;
  SetImage(loaded);
  return true;
}

bool TPicture::LoadFromMemory(const void* data, std::size_t size, const char* format) {
  if (!data || size == 0) return false;
  QImage loaded;
  if (!loaded.loadFromData(static_cast<const uchar*>(data), static_cast<int>(size), format)) return false;
  SetImage(loaded);
  return true;
}

void TPicture::Clear() {
  // Clearing an empty picture raises no OnChange.
  if (Empty()) return;
  pending_.reset();
  image_ = QImage();
  if (OnChange) OnChange();
}

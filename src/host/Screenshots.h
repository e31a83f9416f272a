// Screenshots: numbered PNG files of what a window shows, in one folder.
//
// Take(control, what) grabs the control's pixels and writes them as NNNN-what.png (NNNN counting
// from 0001 in the order taken) unless they equal the last picture taken, so that a picture is
// written for every change of what is shown; Always(control, what) writes one even when nothing
// changed (after a robot's key press). A failed write is reported once on standard error.
#pragma once

#include <QImage>
#include <string>

class TControl;

namespace trv {

class Screenshots {
 public:
  // dir is created (with its parents) when missing; Ok() says whether it could be.
  explicit Screenshots(std::string dir);
  bool Ok() const { return ok_; }
  const std::string& Dir() const { return dir_; }

  void Take(TControl* control, const std::string& what);
  void Always(TControl* control, const std::string& what);
  int Count() const { return count_; }

 private:
  void Write(const QImage& image, const std::string& what);

  std::string dir_;
  bool ok_ = false;
  bool reported_ = false;
  int count_ = 0;
  QImage last_;
};

}  // namespace trv

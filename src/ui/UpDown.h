// TUpDown: a pair of arrow buttons that raise and lower a 16-bit signed Position between Min and
// Max (0 to 100 and 0 at first) by Increment (1), without wrapping.
//
// Associate binds an edit (any windowed control with a text) to the up-down: binding places the
// up-down at the edit's right edge, as high as the edit, and writes the position into the edit;
// every later position change writes it again. The position is read back from the edit's text
// whenever the up-down is clicked or its Position is read: a whole decimal number (leading
// blanks and a sign allowed, nothing after it) within Min..Max becomes the position; any other
// text leaves the position as it was. So a number typed into the edit is the position.
//
// A click on the upper half raises, on the lower half lowers the position; the associated edit
// gets the focus first (so its exit checks run before the change). A button held down steps
// again after kRepeatDelayMs and then every kRepeatIntervalMs until it is released (or the
// up-down is disabled, hidden or another modal window opens), on the application's clock. While
// the associated edit has the focus, the Up and Down keys that its handlers leave step the
// position up and down in the same way. OnClick(sender, btNext or btPrev) runs after each step
// that changed the position, and only then (not at a limit). The edit need not outlive the
// up-down; the binding goes with it. A new up-down is 17 x 33.
#pragma once

#include "ui/WinControl.h"

class QWidget;
class TTimer;

class TUpDown : public TWinControl {
 public:
  explicit TUpDown(TComponent* owner);
  ~TUpDown() override;

  const char* ClassName() const override { return "TUpDown"; }

  int Min() const { return min_; }
  void SetMin(int v);
  int Max() const { return max_; }
  void SetMax(int v);
  int Increment() const { return increment_; }
  void SetIncrement(int v) { increment_ = v; }
  // Read through the associated edit's text (see above).
  int Position();
  void SetPosition(int v);
  TWinControl* Associate() const { return associate_; }
  void SetAssociate(TWinControl* edit);

  static constexpr int kRepeatDelayMs = 400;
  static constexpr int kRepeatIntervalMs = 100;

  // One click on an arrow, as the mouse gives it.
  void ClickButton(TUDBtnType button);
  // One step without moving the focus (the keys of the associated edit).
  void Step(TUDBtnType button);

  TUDClickEvent OnClick;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void EnabledChanged() override;
  void VisibleChanged() override;
  bool ClicksOnRelease() const override { return false; }
  void Notification(TComponent* destroyed) override;

 private:
  void ReadAssociate();
  void WriteAssociate();
  void StartRepeat(TUDBtnType button);
  void StopRepeat();
  void RepeatDue();

  int min_ = 0, max_ = 100, position_ = 0, increment_ = 1;
  TWinControl* associate_ = nullptr;
  TTimer* repeat_ = nullptr;  // made at the first press, on the clock of the application then
  TUDBtnType held_ = btNext;
  QWidget* modalAtPress_ = nullptr;
};

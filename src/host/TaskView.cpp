/*
 * Copies the state of the window's controls into a plain TaskView, so that its users never touch
 * the controls. ReadControls does the copying for both readers and differs only in the finder it
 * gets: ReadTaskView searches each time, TaskViewReader goes through its cache. Frame colours are
 * reduced to kinds, from which the view tells highlight and judgement. ShownPicture and PanelLevel
 * make their own lookups.
 */
#include "host/TaskView.h"

#include <cstring>
#include <map>

#include "host/FindControl.h"
#include "platform/NumberText.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Shape.h"

namespace trv {

namespace {

// Guards the static_casts below: the class name must match exactly, and null matches nothing.
bool Is(TControl* control, const char* className) {
  return control && std::strcmp(control->ClassName(), className) == 0;
}

bool Shown(TControl* control) { return control && control->Visible(); }

// The highlight yellow (241, 248, 7), the feedback green (23, 198, 19) and red (255, 0, 0), told
// apart with some room, since only the kind of colour matters.
TaskView::Colour ColourOf(TColor c) {
  // The three ranges do not overlap, so the order of the tests is free. White (255, 255, 255)
  // fails all of them on blue and gives kOther.
  if (c.r > 200 && c.g > 200 && c.b < 100) return TaskView::kYellow;
  if (c.g > 150 && c.r < 100 && c.b < 100) return TaskView::kGreen;
  if (c.r > 200 && c.g < 80 && c.b < 80) return TaskView::kRed;
  return TaskView::kOther;
}

TaskView::Colour FrameColour(TControl* frame) {
  if (!Shown(frame) || !Is(frame, "TShape")) return TaskView::kNone;
  return ColourOf(static_cast<TShape*>(frame)->Pen().Color());
}

}  // namespace

int TaskView::ShownTiles() const {
  int n = 0;
  for (bool shown : tileShown) n += shown;
  return n;
}

int TaskView::Highlighted() const {
  // The slot is asked first, so it wins should a tile be yellow too.
  if (slotFrame == kYellow) return 0;
  for (int i = 0; i < 4; ++i)
    if (tileFrame[i] == kYellow) return i + 1;
  return -1;
}

namespace {

// Fills v from the controls that find gives by name.
template <typename Find>
void ReadControls(TaskView& v, Find find) {
  v.taskArea = Shown(find("PCenter"));
  v.ready = Shown(find("PGotowe"));
  v.summary = Shown(find("summaryPanel"));
  if (TControl* info = find("infoLabel")) v.message = info->Caption();
  if (TControl* slot = find("answerSlot")) v.slot = slot->Caption();
  v.slotFrame = FrameColour(find("slotFrame"));
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    TControl* tile = find("wordTile" + n);
    v.tileShown[i] = Shown(tile);
    // Read for a hidden tile as well: the robot still needs the word after its tile has gone into
    // the slot.
    if (tile) v.tiles[i] = tile->Caption();
    v.tileFrame[i] = FrameColour(find("tileFrame" + n));
  }
}

}  // namespace

TaskView ReadTaskView(TCustomForm* window) {
  TaskView v;
  if (!window || !window->Visible()) return v;
  ReadControls(v, [window](const std::string& name) { return FindControlByName(window, name); });
  return v;
}

TControl* TaskViewReader::Get(const std::string& name) {
  Found& f = found_[name];
  // The token is checked before the pointer is used, so a destroyed control is looked up anew and
  // its old address never followed. A failed lookup stores null and is repeated on the next read.
  if (f.control == nullptr || f.life.expired()) {
    f.control = FindControlByName(window_, name);
    f.life = f.control ? f.control->LifeToken() : std::weak_ptr<int>();
  }
  return f.control;
}

void TaskViewReader::Forget() {
  window_ = nullptr;
  windowLife_.reset();
  found_.clear();
}

TaskView TaskViewReader::Read(TCustomForm* window) {
  TaskView v;
  if (!window || !window->Visible()) return v;
  // Comparing addresses is not enough, as a new window may be created where a destroyed one stood;
  // the expired token tells them apart.
  if (window != window_ || windowLife_.expired()) {
    Forget();
    window_ = window;
    windowLife_ = window->LifeToken();
  }
  ReadControls(v, [this](const std::string& name) { return Get(name); });
  return v;
}

// The control named "picture" is a container: the result is the image of its first visible TImage
// child, or an empty one.
QImage ShownPicture(TCustomForm* window) {
  TControl* picture = window ? FindControlByName(window, "picture") : nullptr;
  TWinControl* box = picture && picture->Visible() ? picture->AsWinControl() : nullptr;
  if (!box) return {};
  for (int i = 0; i < box->ControlCount(); ++i) {
    TControl* child = box->Controls(i);
    if (Is(child, "TImage") && child->Visible()) return static_cast<TImage*>(child)->Picture().Image();
  }
  return {};
}

// With levels ticked, an edit whose text is no number gives 0 and the category is not consulted.
// Otherwise index 2 gives level 3, and -1, nothing selected, gives 0.
int PanelLevel(TWinControl* panel) {
  if (!panel) return 0;
  TControl* byLevels = FindControlByName(panel, "ZirwantelosCkPoziom");
  if (Is(byLevels, "TCheckBox") && static_cast<TCheckBox*>(byLevels)->Checked()) {
    int level = 0;
    TControl* edit = FindControlByName(panel, "ZirwantelosEPoziom");
    return edit && TryStrToInt(edit->Caption(), level) ? level : 0;
  }
  TControl* category = FindControlByName(panel, "ZirwantelosCBKategoria");
  return Is(category, "TComboBox") ? static_cast<TComboBox*>(category)->ItemIndex() + 1 : 0;
}

}  // namespace trv

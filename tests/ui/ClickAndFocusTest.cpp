// The order of mouse events on single and double clicks, and keyboard focus moving in tab order.
#include <memory>
#include <string>
#include <vector>

#include "UiTest.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Simulate.h"
#include "ui/SpeedButton.h"
#include "ui/VirtualKeys.h"

namespace {

using ClickAndFocusTest = UiTest;

// Records every mouse event of control as a word.
void Record(TControl* control, std::vector<std::string>& log) {
  control->OnClick = [&log](TObject*) { log.push_back("click"); };
  control->OnDblClick = [&log](TObject*) { log.push_back("dblclick"); };
  control->OnMouseDown = [&log](TObject*, TMouseButton, TShiftState s, int, int) {
    log.push_back(s.Contains(ssDouble) ? "down2" : "down");
  };
  control->OnMouseUp = [&log](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("up"); };
}

TEST_F(ClickAndFocusTest, DoubleClickIsOneClickAndOneDblClickOnOrdinaryControls) {
  TForm form(nullptr);
  form.SetBorderStyle(bsNone);
  form.SetBounds(0, 0, 300, 200);
  auto* label = new TLabel(&form);
  label->SetParent(&form);
  label->SetAutoSize(false);
  label->SetBounds(10, 10, 80, 30);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(100, 10, 80, 30);
  for (TControl* c : std::vector<TControl*>{label, panel}) {
    SCOPED_TRACE(c->ClassName());
    std::vector<std::string> log;
    Record(c, log);
    trv::ClickAt(&form, c->Left() + 5, c->Top() + 5);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "click", "up"}));
    log.clear();
    trv::DoubleClickAt(&form, c->Left() + 5, c->Top() + 5);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "click", "up", "dblclick", "down2", "up"}));
  }
}

TEST_F(ClickAndFocusTest, SpeedButtonRaisesMouseUpBeforeClick) {
  TForm form(nullptr);
  form.SetBorderStyle(bsNone);
  form.SetBounds(0, 0, 300, 200);
  auto* button = new TSpeedButton(&form);
  button->SetParent(&form);
  button->SetBounds(10, 10, 80, 40);
  std::vector<std::string> log;
  Record(button, log);
  trv::ClickControl(button);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click"}));
  log.clear();
  trv::DoubleClickAt(&form, 20, 20);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click", "dblclick", "down2", "up", "click"}));
  // A click handler may destroy the button.
  log.clear();
  button->OnClick = [&](TObject*) { delete button; };
  trv::ClickAt(&form, 20, 20);
  EXPECT_EQ(form.ControlCount(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
}

TEST_F(ClickAndFocusTest, TabMovesTheFocusInTabOrder) {
  TForm form(nullptr);
  form.SetBorderStyle(bsNone);
  form.SetBounds(0, 0, 400, 300);
  auto edit = [&](TWinControl* parent, const char* name, int top) {
    auto* e = new TEdit(&form);
    e->SetName(name);
    e->SetParent(parent);
    e->SetBounds(10, top, 80, 24);
    return e;
  };
  TEdit* a = edit(&form, "a", 10);
  auto* group = new TGroupBox(&form);
  group->SetParent(&form);
  group->SetBounds(100, 10, 200, 200);
  TEdit* b = edit(&form, "b", 40);
  TEdit* inner1 = edit(group, "inner1", 20);
  TEdit* inner2 = edit(group, "inner2", 50);
  auto* off = new TEdit(&form);
  off->SetName("off");
  off->SetParent(&form);
  off->SetEnabled(false);
  auto* ok = new TButton(&form);
  ok->SetName("ok");
  ok->SetParent(&form);
  ok->SetBounds(10, 100, 80, 24);
  ok->SetTabStop(false);

  // Placement order a, group, b, off, ok; inner1, inner2 inside the group. Reorder:
  b->SetTabOrder(0);  // b, a, group, off, ok
  inner2->SetTabOrder(0);
  EXPECT_EQ(b->TabOrder(), 0);
  EXPECT_EQ(a->TabOrder(), 1);
  EXPECT_EQ(group->TabOrder(), 2);
  EXPECT_EQ(ok->TabOrder(), 4);
  off->SetTabOrder(99);  // past the end: last
  EXPECT_EQ(off->TabOrder(), 4);
  EXPECT_EQ(ok->TabOrder(), 3);

  form.Show();
  b->SetFocus();
  std::vector<std::string> order;
  for (int i = 0; i < 5; ++i) {
    trv::PressKey(&form, VK_TAB);
    TWinControl* now = form.ActiveControl();
    order.push_back(now ? now->Name() : "none");
  }
  // The group box, the disabled edit and the button that is no tab stop are passed over; the
  // group's edits come in its own tab order; the last one wraps to the first.
  EXPECT_EQ(order, (std::vector<std::string>{"a", "inner2", "inner1", "b", "a"}));
  trv::PressKey(&form, VK_TAB, TShiftState() << ssShift);
  EXPECT_EQ(form.ActiveControl(), b);
  trv::PressKey(&form, VK_TAB, TShiftState() << ssShift);
  EXPECT_EQ(form.ActiveControl(), inner1);
}

}  // namespace

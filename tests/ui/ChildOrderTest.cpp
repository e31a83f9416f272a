/*
 * Checks the order of a form's child controls as the control list holds it, as Qt stacks the
 * widgets, and as clicks and pixels show it. The fixture gives each test a borderless form; the
 * tests put named controls on it with Make and compare names or colours. The rule under test is
 * that labels and shapes come before panels and edits whatever the order of placement, and that
 * the later of two overlapping controls lies on top.
 */
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "UiTest.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Shape.h"
#include "ui/Simulate.h"

namespace {

// The controls' names in the order Qt stacks their widgets, bottom first; "-" for a child widget
// that is no control.
std::vector<std::string> Stacked(TWinControl* parent) {
  std::vector<std::string> names;
  // Qt keeps the widgets among children() in stacking order, and raise() moves one to the end, so
  // this walk reads the stack from the bottom up.
  for (QObject* o : parent->Widget()->children()) {
    if (!o->isWidgetType()) continue;
    std::string name = "-";
    for (int i = 0; i < parent->ControlCount(); ++i)
      if (parent->Controls(i)->Widget() == o) name = parent->Controls(i)->Name();
    names.push_back(name);
  }
  return names;
}

// A label that counts its paints.
class TCountingLabel : public TLabel {
 public:
  using TLabel::TLabel;
  int paints = 0;

 protected:
  void Paint() override {
    ++paints;
    TLabel::Paint();
  }
};

std::vector<std::string> Order(TWinControl* parent) {
  std::vector<std::string> names;
  for (int i = 0; i < parent->ControlCount(); ++i) names.push_back(parent->Controls(i)->Name());
  return names;
}

template <class T>
T* Make(TForm& form, TWinControl* parent, const char* name) {
  // The form owns the control whichever parent it gets, so callers need not delete the pointer.
  T* c = new T(&form);
  c->SetName(name);
  c->SetParent(parent);
  return c;
}

class ChildOrderTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 200);
    form->SetBorderStyle(bsNone);
  }
  void TearDown() override {
    // The form goes before the base fixture is torn down, the reverse of the order in SetUp.
    form.reset();
    UiTest::TearDown();
  }
  std::unique_ptr<TForm> form;
};

TEST_F(ChildOrderTest, NonWindowedFirstThenWindowedEachInPlacementOrder) {
  Make<TPanel>(*form, form.get(), "P1");
  Make<TLabel>(*form, form.get(), "L1");
  Make<TEdit>(*form, form.get(), "E1");
  Make<TShape>(*form, form.get(), "S1");
  Make<TLabel>(*form, form.get(), "L2");
  EXPECT_EQ(Order(form.get()), (std::vector<std::string>{"L1", "S1", "L2", "P1", "E1"}));
}

TEST_F(ChildOrderTest, BringToFrontAndSendToBackStayWithinTheirKind) {
  auto* l1 = Make<TLabel>(*form, form.get(), "L1");
  Make<TLabel>(*form, form.get(), "L2");
  auto* p1 = Make<TPanel>(*form, form.get(), "P1");
  auto* p2 = Make<TPanel>(*form, form.get(), "P2");
  l1->BringToFront();
  p1->BringToFront();
  EXPECT_EQ(Order(form.get()), (std::vector<std::string>{"L2", "L1", "P2", "P1"}));
  l1->SendToBack();
  // The back for a panel is the first place after the labels, so P1 goes to index 2 and not to 0.
  p1->SendToBack();
  EXPECT_EQ(Order(form.get()), (std::vector<std::string>{"L1", "L2", "P1", "P2"}));
  p2->SetParent(nullptr);
  EXPECT_EQ(Order(form.get()), (std::vector<std::string>{"L1", "L2", "P1"}));
  p2->SetParent(form.get());
  EXPECT_EQ(Order(form.get()), (std::vector<std::string>{"L1", "L2", "P1", "P2"}));
  // Deleting a control that the form owns also takes it off the form, so TearDown does not destroy
  // it twice.
  delete p2;
}

// Qt stacks the widgets as the controls are ordered, above any other child widget, after every
// change of order; a change that leaves the order as it is repaints nobody.
TEST_F(ChildOrderTest, WidgetsStackInTheControlsOrder) {
  // Plain widgets that the control list does not hold; they show up as "-" and Qt deletes them
  // along with their parent.
  auto* foreign = new QWidget(form->Widget());
  auto* foreign2 = new QWidget(form->Widget());
  auto* l1 = Make<TCountingLabel>(*form, form.get(), "L1");
  auto* l2 = Make<TCountingLabel>(*form, form.get(), "L2");
  auto* p1 = Make<TPanel>(*form, form.get(), "P1");
  Make<TPanel>(*form, form.get(), "P2");
  for (auto* l : {l1, l2}) {
    l->SetAutoSize(false);
    l->SetBounds(200, 150, 50, 20);  // clear of the panels
  }
  // Calls Order anew each time, so the stack is compared with the control list as it stands at
  // that moment; the literal lists below fix the order itself.
  auto stackedAsOrdered = [&] {
    std::vector<std::string> expected = {"-", "-"};
    for (const std::string& n : Order(form.get())) expected.push_back(n);
    return expected;
  };
  EXPECT_EQ(Stacked(form.get()), stackedAsOrdered());
  EXPECT_EQ(Stacked(form.get()), (std::vector<std::string>{"-", "-", "L1", "L2", "P1", "P2"}));
  // Foreign widgets raised above the controls go below them again at the next change.
  foreign->raise();
  foreign2->raise();
  l1->BringToFront();
  EXPECT_EQ(Stacked(form.get()), (std::vector<std::string>{"-", "-", "L2", "L1", "P1", "P2"}));
  p1->BringToFront();
  EXPECT_EQ(Stacked(form.get()), stackedAsOrdered());
  l1->SendToBack();
  EXPECT_EQ(Stacked(form.get()), (std::vector<std::string>{"-", "-", "L1", "L2", "P2", "P1"}));
  auto* l3 = Make<TLabel>(*form, form.get(), "L3");
  EXPECT_EQ(Stacked(form.get()), (std::vector<std::string>{"-", "-", "L1", "L2", "L3", "P2", "P1"}));
  l3->SetParent(nullptr);
  delete l3;

  form->Show();
  // Delivers the paints caused by showing the form, so that they are not counted below.
  Application->ProcessMessages();
  l1->paints = l2->paints = 0;
  l2->BringToFront();  // already the topmost label
  Application->ProcessMessages();
  EXPECT_EQ(l1->paints + l2->paints, 0);
  // The labels go from L1, L2 to L2, L1; both fill the same rectangle, so L1 comes into view and
  // is expected to paint once.
  l1->BringToFront();
  Application->ProcessMessages();
  EXPECT_EQ(l1->paints, 1);
  EXPECT_EQ(Stacked(form.get()), (std::vector<std::string>{"-", "-", "L2", "L1", "P2", "P1"}));
}

TEST_F(ChildOrderTest, ClickLandsOnTheTopmostVisibleControl) {
  // A tile label over an invisible click target, as the exercise window lays them out.
  auto* target = Make<TShape>(*form, form.get(), "Target");
  target->SetBounds(20, 20, 100, 40);
  auto* tile = Make<TLabel>(*form, form.get(), "Tile");
  tile->SetAutoSize(false);
  tile->SetBounds(20, 20, 100, 40);
  // A panel placed before a label still lies above it.
  auto* panel = Make<TPanel>(*form, form.get(), "Panel");
  panel->SetBounds(150, 20, 60, 60);
  auto* under = Make<TLabel>(*form, form.get(), "Under");
  under->SetAutoSize(false);
  under->SetBounds(150, 20, 60, 60);
  // The handlers refer to this vector, while the form lives on until TearDown, so clicks may be
  // sent only within the test body.
  std::vector<std::string> clicks;
  for (TControl* c : std::initializer_list<TControl*>{target, tile, panel, under})
    c->OnClick = [&clicks](TObject* s) { clicks.push_back(static_cast<TComponent*>(s)->Name()); };
  form->Show();

  trv::ClickAt(form.get(), 50, 30);
  tile->Hide();
  trv::ClickAt(form.get(), 50, 30);
  trv::ClickAt(form.get(), 160, 30);
  // Hits the bare form, which is given no handler here, so four clicks leave three names.
  trv::ClickAt(form.get(), 250, 150);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Tile", "Target", "Panel"}));
}

TEST_F(ChildOrderTest, NonWindowedControlsPaintBelowWindowedSiblings) {
  form->SetColor(clWhite);
  auto* panel = Make<TPanel>(*form, form.get(), "Panel");
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clRed);
  panel->SetBounds(10, 10, 50, 50);
  auto* label = Make<TLabel>(*form, form.get(), "Label");
  label->SetAutoSize(false);
  label->SetColor(clBlue);
  // Panel and label share the square from 40 to 59 on both axes; (45, 45) lies in it, (75, 75) in
  // the label alone.
  label->SetBounds(40, 40, 50, 50);
  auto* frame = Make<TShape>(*form, form.get(), "Frame");
  // Covers 100 to 177, so a pen of 7 drawn wholly inside takes 100 to 106 and 171 to 177 and
  // leaves 107 to 170 to the brush. Row 139 is at mid-height, clear of the top and bottom edges.
  frame->SetBounds(100, 100, 78, 78);
  frame->Pen().SetWidth(7);
  frame->Pen().SetColor(clYellow);
  frame->Brush().SetColor(clLime);
  form->Show();
  QImage img = trv::Grab(form.get());
  EXPECT_EQ(img.pixelColor(45, 45), QColor(255, 0, 0));      // the panel covers the label
  EXPECT_EQ(img.pixelColor(75, 75), QColor(0, 0, 255));      // the label outside the panel
  EXPECT_EQ(img.pixelColor(100, 139), QColor(255, 255, 0));  // pen 7 covers the outer 7 pixels
  EXPECT_EQ(img.pixelColor(106, 139), QColor(255, 255, 0));
  EXPECT_EQ(img.pixelColor(107, 139), QColor(0, 255, 0));
  EXPECT_EQ(img.pixelColor(177, 139), QColor(255, 255, 0));
  EXPECT_EQ(img.pixelColor(171, 139), QColor(255, 255, 0));
  EXPECT_EQ(img.pixelColor(170, 139), QColor(0, 255, 0));
  EXPECT_EQ(img.pixelColor(178, 139), QColor(255, 255, 255));
}

}  // namespace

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

std::vector<std::string> Order(TWinControl* parent) {
  std::vector<std::string> names;
  for (int i = 0; i < parent->ControlCount(); ++i) names.push_back(parent->Controls(i)->Name());
  return names;
}

template <class T>
T* Make(TForm& form, TWinControl* parent, const char* name) {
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
  p1->SendToBack();
  EXPECT_EQ(Order(form.get()), (std::vector<std::string>{"L1", "L2", "P1", "P2"}));
  p2->SetParent(nullptr);
  EXPECT_EQ(Order(form.get()), (std::vector<std::string>{"L1", "L2", "P1"}));
  p2->SetParent(form.get());
  EXPECT_EQ(Order(form.get()), (std::vector<std::string>{"L1", "L2", "P1", "P2"}));
  delete p2;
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
  std::vector<std::string> clicks;
  for (TControl* c : std::initializer_list<TControl*>{target, tile, panel, under})
    c->OnClick = [&clicks](TObject* s) { clicks.push_back(static_cast<TComponent*>(s)->Name()); };
  form->Show();

  trv::ClickAt(form.get(), 50, 30);
  tile->Hide();
  trv::ClickAt(form.get(), 50, 30);
  trv::ClickAt(form.get(), 160, 30);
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
  label->SetBounds(40, 40, 50, 50);
  auto* frame = Make<TShape>(*form, form.get(), "Frame");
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

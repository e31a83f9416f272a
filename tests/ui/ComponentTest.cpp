/*
 * Checks who destroys whom among components: owners their owned ones, windowed parents their
 * children. It also checks that a component destroyed early is forgotten by its owner, by what it
 * listened to and by an up-down tied to it. Probe logs an id on destruction so that the order can
 * be compared, and Listener keeps the address it was told of.
 */
#include <memory>
#include <vector>

#include "UiTest.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/UpDown.h"

namespace {

// Records its own destruction.
class Probe : public TComponent {
 public:
  Probe(TComponent* owner, std::vector<int>& log, int id) : TComponent(owner), log_(log), id_(id) {}
  ~Probe() override { log_.push_back(id_); }

 private:
  // Must outlive the probe, since the destructor writes to it; the tests declare the log before
  // the owner.
  std::vector<int>& log_;
  int id_;
};

class Listener : public TComponent {
 public:
  Listener() : TComponent(nullptr) {}
  TComponent* gone = nullptr;

 protected:
  void Notification(TComponent* destroyed) override { gone = destroyed; }
};

using ComponentTest = UiTest;

TEST_F(ComponentTest, OwnerDestroysOwnedComponentsLastFirst) {
  std::vector<int> log;
  auto* owner = new TComponent(nullptr);
  new Probe(owner, log, 1);
  auto* second = new Probe(owner, log, 2);
  // Owned by second, so it is not in the owner's count of 3, and it goes after 2 and before 1.
  new Probe(second, log, 21);
  new Probe(owner, log, 3);
  ASSERT_EQ(owner->ComponentCount(), 3);
  delete owner;
  // Each destructor's own body runs before its owned components go.
  EXPECT_EQ(log, (std::vector<int>{3, 2, 21, 1}));
}

TEST_F(ComponentTest, ComponentDestroyedFirstLeavesItsOwner) {
  std::vector<int> log;
  TComponent owner(nullptr);
  auto* a = new Probe(&owner, log, 1);
  new Probe(&owner, log, 2);
  delete a;
  ASSERT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(log, (std::vector<int>{1}));
  a = nullptr;
  // The remaining probe is now at index 0; FindComponent then finds it whatever the case of the
  // letters.
  owner.Components(0)->SetName("Second");
  EXPECT_EQ(owner.FindComponent("second"), owner.Components(0));
  EXPECT_EQ(owner.FindComponent("First"), nullptr);
  EXPECT_EQ(owner.FindComponent(""), nullptr);
}

TEST_F(ComponentTest, FreeNotificationTellsTheListenerAndEndsWithEitherSide) {
  Listener listener;
  auto* watched = new TComponent(nullptr);
  watched->FreeNotification(&listener);
  delete watched;
  EXPECT_EQ(listener.gone, watched);

  // A listener destroyed first takes itself off the watched one's list. To see it, a fresh
  // listener is made in the same storage: a link left behind would reach it when other goes.
  alignas(Listener) unsigned char storage[sizeof(Listener)];
  auto* other = new TComponent(nullptr);
  auto* early = new (storage) Listener;
  other->FreeNotification(early);
  early->~Listener();
  auto* fresh = new (storage) Listener;
  delete other;
  EXPECT_EQ(fresh->gone, nullptr);
  fresh->~Listener();
}

TEST_F(ComponentTest, KindQueriesTellControlsAndWindowedControls) {
  TForm form(nullptr);
  // Declared after the form, so it is destroyed first and leaves its owner; a form destroyed first
  // would delete this stack object.
  TComponent plain(&form);
  auto* label = new TLabel(&form);
  auto* panel = new TPanel(&form);
  struct Row {
    TComponent* component;
    TControl* control;
    TWinControl* windowed;
  } rows[] = {
      {&plain, nullptr, nullptr}, {label, label, nullptr}, {panel, panel, panel}, {&form, &form, &form}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.component->ClassName());
    EXPECT_EQ(r.component->AsControl(), r.control);
    EXPECT_EQ(r.component->AsWinControl(), r.windowed);
    EXPECT_EQ(r.component->IsWindowedControl(), r.windowed != nullptr);
  }
  // The way an owned control takes a windowed owner as its parent.
  auto* child = new TLabel(panel);
  // AsWinControl gives null for an owner that is not windowed, and the child then stays without a
  // parent.
  if (TWinControl* parent = child->Owner()->AsWinControl()) child->SetParent(parent);
  EXPECT_EQ(child->Parent(), panel);
}

TEST_F(ComponentTest, WindowedParentDestroysChildrenWhoeverOwnsThem) {
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  auto* inner = new TPanel(&form);
  inner->SetParent(panel);
  auto* label = new TLabel(&form);
  label->SetParent(inner);
  ASSERT_EQ(form.ComponentCount(), 3);
  // Destruction runs down the parents, from panel to inner to label, and each one leaves the form
  // that owns it, so the count falls from 3 to 0.
  delete panel;
  EXPECT_EQ(form.ComponentCount(), 0);
  EXPECT_EQ(form.ControlCount(), 0);
}

TEST_F(ComponentTest, UpDownForgetsAnEditDestroyedBeforeIt) {
  TForm form(nullptr);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  auto* ud = new TUpDown(&form);
  ud->SetParent(&form);
  ud->SetAssociate(edit);
  ud->SetPosition(7);
  // The position outlasts the edit, while the link must turn null and not point to the deleted
  // control.
  delete edit;
  EXPECT_EQ(ud->Associate(), nullptr);
  EXPECT_EQ(ud->Position(), 7);
}

}  // namespace

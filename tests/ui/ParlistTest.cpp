/*
 * Checks how the values of a form's controls become a list of name and value pairs and then text.
 * The first tests build real control trees, which CollectParams reads through
 * trv::ControlParamSource into an LPAR, and ParamsToText writes out as "name=value; ". The last
 * two feed MergeParams and ParamsToText with plain lists. Collection order and text order differ,
 * so tests of the former read the list itself.
 */
#include <memory>

#include "UiTest.h"
#include "platform/Cp1250.h"
#include "support/Parlist.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/ControlParams.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/RadioButton.h"
#include "ui/RadioGroup.h"
#include "ui/Shape.h"
#include "ui/SpeedButton.h"
#include "ui/UpDown.h"

namespace {

// An edit of the module's own: not an edit to the snapshot.
class TNumberEdit : public TEdit {
 public:
  using TEdit::TEdit;
  const char* ClassName() const override { return "TNumberEdit"; }
};

class ParlistTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    form = std::make_unique<TForm>(nullptr);
    root = Add<TPanel>(form.get(), "Root");
  }
  void TearDown() override {
    // The reverse of SetUp: the form goes before the base fixture is torn down, and root must not
    // be used after this.
    form.reset();
    UiTest::TearDown();
  }
  template <class T>
  T* Add(TWinControl* parent, const char* name) {
    // The form is passed as owner even when the parent is a nested panel, so nothing here deletes
    // a control.
    T* c = new T(form.get());
    c->SetName(name);
    c->SetParent(parent);
    return c;
  }
  // ParamsToText sorts, so this text says nothing about the order in which the controls were
  // collected.
  std::string Snapshot(TWinControl* container) {
    LPAR list;
    CollectParams(trv::ControlParamSource(*container), list);
    return ParamsToText(list);
  }

  std::unique_ptr<TForm> form;
  TPanel* root = nullptr;
};

TEST_F(ParlistTest, SnapshotOfNestedPanelsTakesEveryValueControlByExactClass) {
  Add<TLabel>(root, "LPoziom")->SetCaption("Poziom");
  Add<TShape>(root, "Frame");
  auto* edit = Add<TEdit>(root, "EPoziom");
  auto* ud = Add<TUpDown>(root, "UDPoziom");
  ud->SetAssociate(edit);
  ud->SetPosition(3);
  auto* hidden = Add<TCheckBox>(root, "CkHidden");
  hidden->SetChecked(true);
  // Being hidden does not matter: CkHidden=1 is still expected.
  hidden->Hide();
  auto* inner = Add<TPanel>(root, "Inner");
  Add<TEdit>(inner, "EInner")->SetText("x");
  auto* combo = Add<TComboBox>(inner, "CBKategoria");
  combo->SetStyle(csDropDownList);
  combo->Items().Assign({"Ludzie", "Dom"});
  // Counts from 0, so 1 picks "Dom", and the snapshot holds that text rather than the index.
  combo->SetItemIndex(1);
  auto* deep = Add<TPanel>(inner, "Deep");
  Add<TCheckBox>(deep, "Ck");
  Add<TRadioButton>(deep, "RB")->SetChecked(true);
  auto* group = Add<TGroupBox>(inner, "Group");
  Add<TEdit>(group, "a")->SetText("ą"_cp);
  auto* labelsOnly = Add<TPanel>(root, "Labels");
  Add<TLabel>(labelsOnly, "L2");
  Add<TShape>(labelsOnly, "S2");
  auto* rg = Add<TRadioGroup>(root, "RG");
  // No item is chosen, which the snapshot writes as RG=-1.
  rg->Items().Assign({"one", "two"});
  Add<TButton>(root, "PTak");
  Add<TSpeedButton>(root, "PNie");
  // Has a text but is missing from the expected snapshot: a class derived from TEdit is not taken
  // for one.
  Add<TNumberEdit>(root, "EDerived")->SetText("9");

  edit->SetText("7");  // typed into the edit: the up-down's position follows
  // Controls of nested panels stand beside the root's own, without the panel's name. Lower-case
  // "a" sorts after the upper-case names.
  EXPECT_EQ(
      Snapshot(root),
      "CBKategoria=Dom; Ck=0; CkHidden=1; EInner=x; EPoziom=7; RB=1; RG=-1; UDPoziom=7; a=" + "ą"_cp + "; ");
  EXPECT_EQ(Snapshot(labelsOnly), "");
}

TEST_F(ParlistTest, CollectionFollowsChildOrderAndMergesNestedLists) {
  Add<TEdit>(root, "E2");
  auto* inner = Add<TPanel>(root, "Inner");
  Add<TEdit>(inner, "E3");
  Add<TEdit>(inner, "E1");
  Add<TEdit>(root, "E0");
  LPAR list;
  // Must be gone afterwards: collecting replaces what the list held.
  list.push_back({"stale", "x"});
  CollectParams(trv::ControlParamSource(*root), list);
  std::vector<std::string> names;
  for (const PARAM& p : list) names.push_back(p.name);
  // Merging [E3, E1] into [E2]: E3 is not less than E2, so the walk of [E2] ends and the rest
  // follows in its own order; E0 comes after, as the root's last child.
  EXPECT_EQ(names, (std::vector<std::string>{"E2", "E3", "E1", "E0"}));
}

TEST_F(ParlistTest, UpDownPositionsAndEmptyContainer) {
  auto* ud = Add<TUpDown>(root, "UD");
  ud->SetMax(200);
  ud->SetPosition(100);
  EXPECT_EQ(Snapshot(root), "UD=100; ");
  // Zero is a value like any other and is written, not left out.
  ud->SetPosition(0);
  EXPECT_EQ(Snapshot(root), "UD=0; ");
  auto* empty = Add<TPanel>(form.get(), "Empty");
  LPAR list;
  CollectParams(trv::ControlParamSource(*empty), list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(ParamsToText(list), "");
}

TEST(ParlistMerge, MergesByNameThenValueAsUnsignedBytes) {
  struct Case {
    LPAR a, b;
    std::vector<std::string> merged;  // name=value in the resulting order
  };
  // In the first row "c" passes "b" and goes in before "d"; "a" then meets "d" and goes in too,
  // behind "c", as the second list is not sorted first. The byte 0x8c is 140 and follows "z"
  // (122); compared as signed it would be negative and come first.
  const Case cases[] = {
      {{{"b", "1"}, {"d", "1"}}, {{"c", "1"}, {"a", "1"}}, {"b=1", "c=1", "a=1", "d=1"}},
      {{{"x", "2"}}, {{"x", "1"}}, {"x=1", "x=2"}},
      {{{"Ck", "1"}}, {{"C", "1"}, {"CkA", "0"}}, {"C=1", "Ck=1", "CkA=0"}},
      {{{"\x8c", "1"}}, {{"z", "1"}}, {"z=1", "\x8c=1"}},
      {{}, {{"a", "1"}}, {"a=1"}},
  };
  for (const Case& c : cases) {
    // Copies, because merging changes both lists: the first grows and the second is left empty.
    LPAR a = c.a, b = c.b;
    MergeParams(a, b);
    std::vector<std::string> got;
    for (const PARAM& p : a) got.push_back(p.name + "=" + p.value);
    EXPECT_EQ(got, c.merged);
    EXPECT_TRUE(b.empty());
  }
}

TEST(ParlistText, SortsByNameUpperCaseFirstAndLeavesTheListSorted) {
  LPAR list = {{"ck", "2"}, {"Ck", "1"}, {"CB", "3"}, {"\x8c", "4"}, {"a", "5"}};
  EXPECT_EQ(ParamsToText(list), "CB=3; Ck=1; a=5; ck=2; \x8c=4; ");
  // The caller's own list is sorted in place, so its order now matches the text.
  std::vector<std::string> names;
  for (const PARAM& p : list) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"CB", "Ck", "a", "ck", "\x8c"}));
}

}  // namespace

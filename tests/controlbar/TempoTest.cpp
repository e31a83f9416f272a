/*
 * Drives the modal tempo dialog of AskTempo as a user would and checks the number it returns.
 * AskTempo blocks until the dialog closes, so Ask first installs an idle hook, which finds the
 * open dialog from inside the modal loop and runs an Action on it once. Actions are built from
 * small pieces: Choose clicks an option and then hands over to a closing action such as kOk or
 * kEsc. The tables of cases pair a starting tempo and an Action with the expected result.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controlbar/AskTempo.h"
#include "platform/Cp1250.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/RadioButton.h"
#include "ui/Screen.h"
#include "ui/Simulate.h"
#include "ui/UiTest.h"
#include "ui/VirtualKeys.h"

namespace {

// What the therapist does in the open dialog.
using Action = std::function<void(TCustomForm* dialog)>;

class TempoTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    owner = std::make_unique<TForm>(nullptr);
  }
  void TearDown() override {
    owner.reset();
    UiTest::TearDown();
  }

  // AskTempo hands out no pointer to its dialog, so it is looked up on the screen by caption. Null
  // means not showing, which Ask uses both to wait for the dialog and to check that it has gone.
  static TCustomForm* OpenDialog() {
    for (int i = 0; i < Screen->FormCount(); ++i) {
      TCustomForm* f = Screen->Forms(i);
      if (f->Visible() && f->Caption() == "Przyspieszenie") return f;
    }
    return nullptr;
  }
  // The class name is compared before the cast, since the dialog's components include other kinds.
  // Returns null when no option has the caption; the caption must be in the same encoding as the
  // dialog's, hence _cp where it has Polish letters.
  static TRadioButton* Option(TCustomForm* dialog, const std::string& caption) {
    for (int i = 0; i < dialog->ComponentCount(); ++i)
      if (auto* c = dialog->Components(i); std::string(c->ClassName()) == "TRadioButton")
        if (auto* r = static_cast<TRadioButton*>(c); r->Caption() == caption) return r;
    return nullptr;
  }

  // Opens the dialog with tempo, runs act once it is showing, and returns its result.
  int Ask(int tempo, Action act) {
    bool acted = false;
    const int stalls = Application->ModalStalls();
    Application->SetIdleHook([&] {
      // Once the action has run, the hook reports nothing more to do. An action that leaves the
      // dialog open is therefore not repeated, and the stall count below reveals it.
      if (acted) return false;
      TCustomForm* dialog = OpenDialog();
      if (!dialog) return false;
      // Set before act runs, so that a hook call made during the action cannot start it a second
      // time.
      acted = true;
      act(dialog);
      return true;
    });
    const int result = AskTempo(owner.get(), tempo);
    // The hook holds references to locals of this call, so it must be removed before returning.
    Application->SetIdleHook({});
    EXPECT_TRUE(acted);
    EXPECT_EQ(Application->ModalStalls(), stalls);  // closed by the action, not by a stalled loop
    EXPECT_EQ(OpenDialog(), nullptr);
    return result;
  }

  std::unique_ptr<TForm> owner;
};

const Action kCloseBox = [](TCustomForm* d) { trv::PressCloseBox(d); };
const Action kEnter = [](TCustomForm* d) { trv::PressKey(d, VK_RETURN); };
const Action kEsc = [](TCustomForm* d) { trv::PressKey(d, VK_ESCAPE); };
// Clicks whatever TButton the dialog holds, without looking at captions; a second button added to
// the dialog would be clicked too.
const Action kOk = [](TCustomForm* d) {
  for (int i = 0; i < d->ComponentCount(); ++i)
    if (std::string(d->Components(i)->ClassName()) == "TButton")
      trv::ClickControl(static_cast<TButton*>(d->Components(i)));
};

Action Choose(const std::string& caption, Action close) {
  return [caption, close](TCustomForm* d) {
    TRadioButton* option = nullptr;
    for (int i = 0; i < d->ComponentCount(); ++i)
      if (auto* c = d->Components(i); std::string(c->ClassName()) == "TRadioButton")
        if (auto* r = static_cast<TRadioButton*>(c); r->Caption() == caption) option = r;
    // A failed assertion leaves this lambda before close is called, so the dialog stays open and
    // Ask reports the stall as well.
    ASSERT_NE(option, nullptr) << caption;
    trv::ClickControl(option);
    ASSERT_TRUE(option->Checked()) << caption;
    close(d);
  };
}

TEST_F(TempoTest, TheDialogIsAFixedCentredFormWithThreeTempos) {
  Ask(2, [](TCustomForm* d) {
    EXPECT_NE(d->Owner(), nullptr);
    EXPECT_EQ(d->BorderStyle(), bsDialog);
    EXPECT_EQ(d->Width(), 200);
    EXPECT_EQ(d->Height(), 185);
    // The expected place is the middle of a 1024 x 768 screen: 412 across and 291 down, the latter
    // cut from 291.5.
    EXPECT_EQ(d->Left(), (1024 - 200) / 2);
    EXPECT_EQ(d->Top(), (768 - 185) / 2);
    TRadioButton* slow = Option(d, "wolne (domyślne)"_cp);
    TRadioButton* normal = Option(d, "normalne");
    TRadioButton* fast = Option(d, "szybkie");
    ASSERT_TRUE(slow && normal && fast);
    EXPECT_FALSE(slow->Checked());
    EXPECT_TRUE(normal->Checked());
    EXPECT_FALSE(fast->Checked());
    EXPECT_EQ(slow->BoundsRect().Left, 28);
    EXPECT_EQ(fast->BoundsRect().Top, 58);
    TWinControl* group = slow->Parent();
    EXPECT_EQ(group->Caption(), "Tempo");
    EXPECT_EQ(group->BoundsRect(), Bounds(8, 28, 176, 85));
    kOk(d);
  });
}

TEST_F(TempoTest, TheResultIsTheOptionSelectedWhenTheDialogCloses) {
  struct Case {
    const char* what;
    int tempo;
    Action act;
    int expected;
  } cases[] = {
      {"1, szybkie and Enter", 1, Choose("szybkie", kEnter), 3},
      {"3, OK at once", 3, kOk, 3},
      {"3, Enter at once", 3, kEnter, 3},
      {"2, wolne and Esc", 2, Choose("wolne (domyślne)"_cp, kEsc), 1},
      {"0, Esc without choosing", 0, kEsc, 0},
      {"-1, normalne and OK", -1, Choose("normalne", kOk), 2},
  };
  // Tempos 1, 2 and 3 stand for wolne, normalne and szybkie. Esc is no cancel: after choosing
  // wolne it gives 1, not the 2 passed in. With 0 or -1 no option starts checked, and the result
  // is 0 unless one is chosen.
  for (const Case& c : cases) EXPECT_EQ(Ask(c.tempo, c.act), c.expected) << c.what;
}

TEST_F(TempoTest, TheCloseBoxReadsTheSelectionToo) {
  struct Case {
    const char* what;
    int tempo;
    Action act;
    int expected;
  } cases[] = {
      {"2, untouched", 2, kCloseBox, 2},
      {"1, normalne", 1, Choose("normalne", kCloseBox), 2},
      {"7, nothing chosen", 7, kCloseBox, 0},
  };
  // The starting value is not handed back as such: 7 matches no option, so closing without a
  // choice gives 0.
  for (const Case& c : cases) EXPECT_EQ(Ask(c.tempo, c.act), c.expected) << c.what;
}

// Keys as a therapist presses them, sent to whatever has the focus: the chosen option has it
// when the dialog opens, the arrows move the choice within the group (wrapping round), Enter
// takes it.
TEST_F(TempoTest, TheArrowKeysMoveTheChoiceAndEnterTakesIt) {
  auto keys = [](std::vector<unsigned short> pressed) {
    return [pressed](TCustomForm* d) {
      for (unsigned short k : pressed) trv::PressKey(d, k);
      trv::PressKey(d, VK_RETURN);
    };
  };
  struct Case {
    const char* what;
    int tempo;
    Action act;
    int expected;
  } cases[] = {
      {"1, Down, Down", 1, keys({VK_DOWN, VK_DOWN}), 3},
      {"1, Down", 1, keys({VK_DOWN}), 2},
      {"3, Up", 3, keys({VK_UP}), 2},
      {"3, Down wraps to wolne", 3, keys({VK_DOWN}), 1},
      {"1, Up wraps to szybkie", 1, keys({VK_UP}), 3},
      {"2, Right, Left, Left", 2, keys({VK_RIGHT, VK_LEFT, VK_LEFT}), 1},
      {"0, Down from the unchecked first", 0, keys({VK_DOWN}), 2},
  };
  // Traced for 2 with Right, Left, Left: 2 to 3, back to 2, then 1. With 0 nothing is checked but
  // the first option has the focus, so Down goes on to the second and gives 2.
  for (const Case& c : cases) EXPECT_EQ(Ask(c.tempo, c.act), c.expected) << c.what;

  Ask(3, [](TCustomForm* d) {
    TRadioButton* fast = Option(d, "szybkie");
    EXPECT_TRUE(fast->Focused()) << "the checked option has the focus";
    EXPECT_TRUE(fast->TabStop());
    EXPECT_FALSE(Option(d, "normalne")->TabStop()) << "Tab enters the group at its choice only";
    trv::PressKey(d, VK_UP);
    EXPECT_TRUE(Option(d, "normalne")->Focused());
    EXPECT_TRUE(Option(d, "normalne")->Checked());
    EXPECT_FALSE(fast->Checked());
    kOk(d);
  });
}

TEST_F(TempoTest, TheDialogIsGoneAfterwards) {
  const int forms = Screen->FormCount();
  Ask(1, kOk);
  EXPECT_EQ(Screen->FormCount(), forms);
  // The dialog must be freed as well as hidden; a leftover would stay among its owner's components
  // and pile up with each call.
  EXPECT_EQ(owner->ComponentCount(), 0);
}

}  // namespace

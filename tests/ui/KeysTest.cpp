/*
 * Checks the way of a key from Qt to a handler: first the table between Qt keys and virtual key
 * codes, then key events sent to a form, where the form, the focused control and the default and
 * cancel buttons take their turns. The fixture's form logs the keys it sees and can consume one
 * chosen code. Tests add their own entries to the same log, so one list shows who saw what and in
 * which order.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "UiTest.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Simulate.h"
#include "ui/VirtualKeys.h"

namespace {

TEST(VirtualKeyTable, MapsQtKeysToVirtualKeyCodes) {
  struct Row {
    int qt;
    bool keypad;
    unsigned short vk;
  };
  // The keypad flag decides between codes: 0 is 96 on the keypad and 48 off it, plus is 107 or
  // 0xBB. Period and comma on the keypad share 110. An asterisk off the keypad counts as the 8
  // key, and an unknown key gives 0.
  const Row rows[] = {
      {Qt::Key_0, true, 96},         {Qt::Key_5, true, 101},         {Qt::Key_9, true, 105},
      {Qt::Key_Asterisk, true, 106}, {Qt::Key_Plus, true, 107},      {Qt::Key_Minus, true, 109},
      {Qt::Key_Period, true, 110},   {Qt::Key_Comma, true, 110},     {Qt::Key_Slash, true, 111},
      {Qt::Key_Enter, true, 13},     {Qt::Key_Return, false, 13},    {Qt::Key_Escape, false, 27},
      {Qt::Key_Space, false, 32},    {Qt::Key_Tab, false, 9},        {Qt::Key_Backtab, false, 9},
      {Qt::Key_Backspace, false, 8}, {Qt::Key_Insert, false, 45},    {Qt::Key_Insert, true, 45},
      {Qt::Key_Delete, false, 46},   {Qt::Key_Left, false, 37},      {Qt::Key_Up, false, 38},
      {Qt::Key_Right, false, 39},    {Qt::Key_Down, false, 40},      {Qt::Key_Pause, false, 19},
      {Qt::Key_F1, false, 112},      {Qt::Key_F11, false, 122},      {Qt::Key_F12, false, 123},
      {Qt::Key_A, false, 65},        {Qt::Key_N, false, 78},         {Qt::Key_Z, false, 90},
      {Qt::Key_0, false, 48},        {Qt::Key_9, false, 57},         {Qt::Key_Control, false, 17},
      {Qt::Key_Shift, false, 16},    {Qt::Key_Alt, false, 18},       {Qt::Key_Plus, false, 0xBB},
      {Qt::Key_Minus, false, 0xBD},  {Qt::Key_Asterisk, false, '8'}, {Qt::Key_unknown, false, 0},
  };
  for (const Row& r : rows)
    EXPECT_EQ(trv::VirtualKeyFromQt(r.qt, r.keypad), r.vk)
        << "Qt key 0x" << std::hex << r.qt << " keypad " << r.keypad;
}

TEST(VirtualKeyTable, EveryCodeTheModuleUsesHasAKeyThatMapsBack) {
  const unsigned short codes[] = {8,  9,  13, 19,  27,  32,  37,  38,  39,  40,  45,  46,  48, 57, 65,
                                  78, 90, 96, 105, 106, 107, 109, 110, 111, 112, 122, 123, 16, 17, 18};
  for (unsigned short vk : codes) {
    int key;
    bool keypad;
    // A failure must stop the test here, as key and keypad have no value of their own before the
    // call.
    ASSERT_TRUE(trv::QtKeyFromVirtualKey(vk, key, keypad)) << vk;
    EXPECT_EQ(trv::VirtualKeyFromQt(key, keypad), vk);
  }
}

struct KeySeen {
  std::string who;
  unsigned short key;
  TShiftState shift;
  // Lets EXPECT_EQ compare whole lists of records.
  bool operator==(const KeySeen&) const = default;
};

// GoogleTest finds this function through the namespace of its argument, so it must stay in the one
// that holds KeySeen.
void PrintTo(const KeySeen& k, std::ostream* os) {
  *os << k.who << " " << k.key << " shift " << k.shift.Bits();
}

class KeysTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 200);
    form->OnKeyDown = [this](TObject*, unsigned short& key, TShiftState shift) {
      seen.push_back({"form", key, shift});
      // The key is logged before it is consumed, so a consumed key still shows in the list.
      // Setting it to 0 keeps it from going on to the focused control.
      if (key == consume) key = 0;
    };
    form->OnKeyUp = [this](TObject*, unsigned short& key, TShiftState shift) {
      seen.push_back({"form up", key, shift});
    };
  }
  void TearDown() override {
    form.reset();
    UiTest::TearDown();
  }
  std::unique_ptr<TForm> form;
  std::vector<KeySeen> seen;
  unsigned short consume = 0;
};

TEST_F(KeysTest, RealQtKeyEventsReachTheFormAsVirtualKeys) {
  form->Show();
  // The form has no child to take the focus, so it gets the keys itself without KeyPreview. The
  // keypad modifier is what selects 106 and 107.
  QKeyEvent star(QEvent::KeyPress, Qt::Key_Asterisk, Qt::KeypadModifier, "*");
  QApplication::sendEvent(form->Widget(), &star);
  QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier, "+");
  QApplication::sendEvent(form->Widget(), &plus);
  QKeyEvent f11(QEvent::KeyPress, Qt::Key_F11, Qt::ControlModifier);
  QApplication::sendEvent(form->Widget(), &f11);
  QKeyEvent tabUp(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
  QApplication::sendEvent(form->Widget(), &tabUp);
  EXPECT_EQ(
      seen,
      (std::vector<KeySeen>{
          {"form", 106, {}}, {"form", 107, {}}, {"form", 122, TShiftState() << ssCtrl}, {"form up", 9, {}}}));
}

TEST_F(KeysTest, KeyPreviewLetsTheFormSeeAndConsumeKeysFirst) {
  auto* edit = new TEdit(form.get());
  edit->SetParent(form.get());
  edit->OnKeyDown = [this](TObject*, unsigned short& key, TShiftState shift) {
    seen.push_back({"edit", key, shift});
  };
  form->Show();
  edit->SetFocus();
  ASSERT_TRUE(edit->Focused());

  trv::PressKey(form.get(), 'X');
  EXPECT_EQ(seen, (std::vector<KeySeen>{{"edit", 'X', {}}}));
  EXPECT_EQ(edit->Text(), "x");

  seen.clear();
  // With KeyPreview on, the form would log the releases too; clearing the handler keeps the list
  // to key presses.
  form->OnKeyUp = {};
  form->SetKeyPreview(true);
  consume = 'N';
  trv::PressKey(form.get(), 'Y');
  // The form zeroes this key, so neither the edit's handler nor its text receives it: "xy", not
  // "xyn".
  trv::PressKey(form.get(), 'N');
  EXPECT_EQ(seen, (std::vector<KeySeen>{{"form", 'Y', {}}, {"edit", 'Y', {}}, {"form", 'N', {}}}));
  EXPECT_EQ(edit->Text(), "xy");
}

TEST_F(KeysTest, EnterAndEscPressTheDefaultAndCancelButtons) {
  auto* edit = new TEdit(form.get());
  edit->SetParent(form.get());
  auto* ok = new TButton(form.get());
  ok->SetParent(form.get());
  ok->SetDefault(true);
  auto* cancel = new TButton(form.get());
  cancel->SetParent(form.get());
  cancel->SetCancel(true);
  std::vector<std::string> clicks;
  ok->OnClick = [&](TObject*) { clicks.push_back("ok"); };
  cancel->OnClick = [&](TObject*) { clicks.push_back("cancel"); };
  form->Show();
  edit->SetFocus();
  // The edit has the focus but leaves Enter and Esc to the buttons marked as default and cancel.
  trv::PressKey(form.get(), VK_RETURN);
  trv::PressKey(form.get(), VK_ESCAPE);
  cancel->SetFocus();
  trv::PressKey(form.get(), VK_RETURN);  // a focused button takes Enter itself
  consume = VK_RETURN;
  form->SetKeyPreview(true);
  trv::PressKey(form.get(), VK_RETURN);  // consumed by the form: no button
  EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "cancel", "cancel"}));
}

}  // namespace

/*
 * Drives edits, up-downs, check boxes, radio buttons, lists, labels and images on a form, and
 * checks the state they end in and the handlers they call on the way. Changes arrive through
 * setters, through simulated clicks and key presses, and as raw Qt mouse events. Handlers are
 * lambdas that record into locals of the test, so the order and number of calls are checked along
 * with the result. The font tests need no form and run without the fixture.
 */
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "UiTest.h"
#include "platform/Cp1250.h"
#include "ui/Canvas.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/RadioButton.h"
#include "ui/RadioGroup.h"
#include "ui/Screen.h"
#include "ui/Simulate.h"
#include "ui/UpDown.h"
#include "ui/VirtualKeys.h"

namespace {

class ControlsTest : public UiTest {
 protected:
  void SetUp() override {
    // The base set-up comes first and TearDown runs in reverse, so the form lives inside the
    // environment UiTest prepares.
    UiTest::SetUp();
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 400, 300);
  }
  void TearDown() override {
    form.reset();
    UiTest::TearDown();
  }
  template <class T>
  T* Add() {
    T* c = new T(form.get());
    c->SetParent(form.get());
    return c;
  }
  // An edit at (10, 10), 40 x 24, bound to an up-down from 0 to max at position.
  TUpDown* AddBoundUpDown(TEdit*& edit, int max, int position) {
    edit = Add<TEdit>();
    edit->SetBounds(10, 10, 40, 24);
    auto* ud = Add<TUpDown>();
    // The range goes in first, because SetPosition does not take a value past the maximum in
    // force.
    ud->SetMin(0);
    ud->SetMax(max);
    ud->SetAssociate(edit);
    ud->SetPosition(position);
    return ud;
  }
  std::unique_ptr<TForm> form;
};

TEST_F(ControlsTest, UpDownAndEditHoldOneValue) {
  auto* edit = Add<TEdit>();
  edit->SetBounds(153, 29, 25, 21);
  auto* ud = Add<TUpDown>();
  ud->SetMin(15);
  ud->SetMax(100);
  ud->SetPosition(80);
  ud->SetAssociate(edit);
  // Binding moves the up-down to the right edge of the edit, 153 + 25 = 178, and writes the
  // position set earlier into the edit.
  EXPECT_EQ(ud->Left(), 178);
  EXPECT_EQ(ud->Top(), 29);
  EXPECT_EQ(edit->Text(), "80");
  std::vector<TUDBtnType> clicks;
  ud->OnClick = [&](TObject*, TUDBtnType b) { clicks.push_back(b); };

  ud->ClickButton(btNext);
  EXPECT_EQ(edit->Text(), "81");
  // The binding works both ways: new text becomes the position without raising OnClick, so the
  // next step down starts from 65 and gives 64.
  edit->SetText("65");  // typed
  EXPECT_EQ(ud->Position(), 65);
  ud->ClickButton(btPrev);
  EXPECT_EQ(edit->Text(), "64");

  edit->SetText("100");
  ud->ClickButton(btNext);  // at the limit: no change, no click
  EXPECT_EQ(edit->Text(), "100");
  EXPECT_EQ(clicks, (std::vector<TUDBtnType>{btNext, btPrev}));
}

TEST_F(ControlsTest, UpDownTakesOnlyAWholeNumberInRangeFromItsEdit) {
  auto* edit = Add<TEdit>();
  auto* ud = Add<TUpDown>();
  ud->SetMin(1);
  ud->SetMax(12);
  ud->SetAssociate(edit);
  ud->SetPosition(1);
  struct Typed {
    const char* text;
    int position;
  };
  // Each row starts from the position the row before it left, so their order matters. Leading
  // zeros, a leading space and a plus sign are read. A letter, a trailing space, an empty text or
  // a number outside 1 to 12 is refused and keeps the last position: after " 5" the next three
  // rows stay at 5.
  const Typed typed[] = {{"007", 7}, {" 5", 5}, {"4a", 5}, {"", 5},   {"13", 5},
                         {"+3", 3},  {"5 ", 3}, {"-1", 3}, {"12", 12}};
  for (const Typed& t : typed) {
    edit->SetText(t.text);
    EXPECT_EQ(ud->Position(), t.position) << '"' << t.text << '"';
  }
  EXPECT_EQ(edit->Text(), "12");  // reading never rewrites the edit
  ud->SetPosition(40);
  EXPECT_EQ(edit->Text(), "12");
}

TEST_F(ControlsTest, MouseOnTheUpDownsHalvesStepsIt) {
  auto* edit = Add<TEdit>();
  edit->SetBounds(10, 10, 40, 24);
  auto* ud = Add<TUpDown>();
  ud->SetAssociate(edit);
  // Left comes from the binding and is kept. A height of 24 from y = 10 puts the middle at 22, so
  // the click at 12 steps up and the two at 31 step down: 5, 6, 5, 4.
  ud->SetBounds(ud->Left(), 10, 17, 24);
  ud->SetPosition(5);
  form->Show();
  trv::ClickAt(form.get(), ud->Left() + 8, 12);
  EXPECT_EQ(edit->Text(), "6");
  EXPECT_TRUE(edit->Focused());
  trv::ClickAt(form.get(), ud->Left() + 8, 31);
  trv::ClickAt(form.get(), ud->Left() + 8, 31);
  EXPECT_EQ(edit->Text(), "4");
}

// The keys reach the edit as Qt key events through the form, as a keyboard's do.
TEST_F(ControlsTest, UpAndDownInTheBoundEditStepTheUpDown) {
  TEdit* edit = nullptr;
  auto* ud = AddBoundUpDown(edit, 10, 5);
  auto* other = Add<TEdit>();
  other->SetBounds(10, 50, 40, 24);
  other->SetText("5");
  std::vector<TUDBtnType> clicks;
  ud->OnClick = [&](TObject*, TUDBtnType b) { clicks.push_back(b); };
  form->Show();
  edit->SetFocus();
  ASSERT_TRUE(edit->Focused());

  // The steps run on from one another, starting at 5. Up at 10 and Down at 0 change nothing and
  // raise no click, so seven keys give five clicks. The "x" cannot be read, so that step counts
  // from position 0 and gives 1.
  const struct {
    unsigned short key;
    const char* typed;  // the edit's text before the key, or null to keep it
    const char* after;
  } steps[] = {
      {VK_UP, nullptr, "6"}, {VK_DOWN, nullptr, "5"}, {VK_DOWN, nullptr, "4"},
      {VK_UP, "9", "10"},    {VK_UP, nullptr, "10"},  // typed, then at the limit
      {VK_DOWN, "0", "0"},   {VK_UP, "x", "1"},       // unreadable text: the last position
  };
  for (const auto& step : steps) {
    if (step.typed) edit->SetText(step.typed);
    ASSERT_TRUE(trv::PressKey(form.get(), step.key));
    EXPECT_EQ(edit->Text(), step.after) << (step.typed ? step.typed : "") << " key " << step.key;
  }
  EXPECT_EQ(clicks, (std::vector<TUDBtnType>{btNext, btPrev, btPrev, btNext, btNext}));

  // A handler that takes the key leaves the up-down alone; so does an edit without one.
  edit->OnKeyDown = [](TObject*, unsigned short& key, TShiftState) {
    if (key == VK_UP) key = 0;
  };
  trv::PressKey(form.get(), VK_UP);
  EXPECT_EQ(edit->Text(), "1");
  other->SetFocus();
  trv::PressKey(form.get(), VK_DOWN);
  EXPECT_EQ(edit->Text(), "1");
  EXPECT_EQ(other->Text(), "5");
}

// A press on an arrow, held while the virtual clock runs, then released: real mouse events.
TEST_F(ControlsTest, AHeldArrowOfTheUpDownRepeats) {
  TEdit* edit = nullptr;
  auto* ud = AddBoundUpDown(edit, 100, 50);
  int clicks = 0;
  ud->OnClick = [&](TObject*, TUDBtnType) { ++clicks; };
  form->Show();
  // Sends press and release apart, so that the clock can run while the button is down. A Qt mouse
  // event carries both the button that caused it and the buttons still down, so the release names
  // the left button but holds none.
  auto send = [&](QEvent::Type type, int y) {
    const QPointF at(8, y);
    const Qt::MouseButton held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, at, ud->Widget()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(ud->Widget(), &event);
  };

  send(QEvent::MouseButtonPress, 4);  // the upper arrow
  EXPECT_EQ(edit->Text(), "51") << "a press steps at once";
  // Nothing may happen one millisecond before the delay ends; the next one brings the first
  // repeat, and five intervals add five steps. With the press, that makes the seven clicks counted
  // below.
  clock->AdvanceBy(TUpDown::kRepeatDelayMs - 1);
  EXPECT_EQ(edit->Text(), "51");
  clock->AdvanceBy(1);
  EXPECT_EQ(edit->Text(), "52") << "the first repeat";
  clock->AdvanceBy(5 * TUpDown::kRepeatIntervalMs);
  EXPECT_EQ(edit->Text(), "57");
  send(QEvent::MouseButtonRelease, 4);
  clock->AdvanceBy(2000);
  EXPECT_EQ(edit->Text(), "57") << "released";
  EXPECT_EQ(clicks, 7);

  send(QEvent::MouseButtonPress, 20);  // the lower arrow, held until the up-down is disabled
  clock->AdvanceBy(TUpDown::kRepeatDelayMs + 2 * TUpDown::kRepeatIntervalMs);
  EXPECT_EQ(edit->Text(), "53");
  ud->SetEnabled(false);
  clock->AdvanceBy(2000);
  EXPECT_EQ(edit->Text(), "53");
  send(QEvent::MouseButtonRelease, 20);
  // Enabling the up-down again must not revive the old repeat.
  ud->SetEnabled(true);
  clock->AdvanceBy(2000);
  EXPECT_EQ(edit->Text(), "53");

  // A modal window coming up while the arrow is held (a box of an exit check) takes the release:
  // the repeat stops there.
  send(QEvent::MouseButtonPress, 4);
  EXPECT_EQ(edit->Text(), "54");
  QWidget box;
  box.setWindowModality(Qt::ApplicationModal);
  box.show();
  // If Qt did not treat the box as modal, the checks below would prove nothing, so the test stops
  // here.
  ASSERT_EQ(QApplication::activeModalWidget(), &box);
  clock->AdvanceBy(2000);
  EXPECT_EQ(edit->Text(), "54");
  box.hide();
  clock->AdvanceBy(2000);
  EXPECT_EQ(edit->Text(), "54") << "still stopped once the box is gone";
  send(QEvent::MouseButtonRelease, 4);
}

TEST_F(ControlsTest, EditsReportFocusAndTheUpDownHandsItToItsEdit) {
  // An exit check as the settings panel does it: a bad entry is answered and restored.
  auto* lower = Add<TEdit>();
  lower->SetBounds(10, 10, 40, 24);
  auto* higher = Add<TEdit>();
  higher->SetBounds(10, 50, 40, 24);
  auto* ud = Add<TUpDown>();
  ud->SetMax(100);
  ud->SetAssociate(higher);
  ud->SetPosition(80);
  std::vector<std::string> events;
  std::string saved;
  lower->OnEnter = [&](TObject*) {
    events.push_back("enter lower");
    // Saved on entry, so that the exit check can put back the last good text, here 60.
    saved = lower->Text();
  };
  lower->OnExit = [&](TObject*) {
    events.push_back("exit lower");
    // Looks for a character that is not a digit; an empty text has none and passes.
    if (lower->Text().find_first_not_of("0123456789") != std::string::npos) {
      MessageDlg("Nieprawidłowa wartość: "_cp + lower->Text() + ".", mtError, mbCancel);
      lower->SetText(saved);
    }
  };
  higher->OnEnter = [&](TObject*) { events.push_back("enter higher"); };
  ud->OnClick = [&](TObject*, TUDBtnType) {
    events.push_back("step " + lower->Text() + " " + higher->Text());
  };
  lower->SetText("60");
  form->Show();
  lower->SetFocus();
  lower->SetText("6a");
  // One press on the upper arrow starts the whole chain: focus leaves lower, whose exit check
  // reports 6a and restores 60, then higher gains it, and only then does the step run. Its handler
  // therefore sees the restored 60 next to 81.
  trv::ClickAt(form.get(), ud->Left() + 8, ud->Top() + 2);
  EXPECT_EQ(events, (std::vector<std::string>{"enter lower", "exit lower", "enter higher", "step 60 81"}));
  ASSERT_EQ(Application->RecordedMessages().size(), 1u);
  EXPECT_EQ(Application->RecordedMessages()[0].text, "Nieprawidłowa wartość: 6a."_cp);
  EXPECT_TRUE(higher->Focused());
}

TEST_F(ControlsTest, CheckBoxRaisesClickOnlyWhenItsStateChanges) {
  auto* box = Add<TCheckBox>();
  int clicks = 0;
  bool seen = false;
  box->OnClick = [&](TObject*) {
    ++clicks;
    seen = box->Checked();
  };
  box->SetChecked(false);
  EXPECT_EQ(clicks, 0);
  box->SetChecked(true);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(seen);
  box->SetChecked(true);
  EXPECT_EQ(clicks, 1);
  form->Show();
  trv::ClickControl(box);  // the user's click
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(box->Checked());
  box->Hide();
  box->SetChecked(true);  // hidden boxes keep working
  EXPECT_EQ(clicks, 3);
}

TEST_F(ControlsTest, CheckBoxHandlerThatSetsAnotherBoxRunsOnceEach) {
  // Two boxes kept opposite, as the settings panel couples its material choice.
  auto* a = Add<TCheckBox>();
  auto* b = Add<TCheckBox>();
  int ca = 0, cb = 0;
  // The coupling ends because setting a box to the state it already has raises nothing. Checking a
  // runs its handler once, as b is already clear. Checking b runs b's handler, which clears a,
  // whose handler then finds b already set: two calls for a, one for b.
  a->OnClick = [&](TObject*) {
    ++ca;
    b->SetChecked(!a->Checked());
  };
  b->OnClick = [&](TObject*) {
    ++cb;
    a->SetChecked(!b->Checked());
  };
  a->SetChecked(true);
  EXPECT_TRUE(a->Checked());
  EXPECT_FALSE(b->Checked());
  b->SetChecked(true);
  EXPECT_FALSE(a->Checked());
  EXPECT_EQ(ca, 2);
  EXPECT_EQ(cb, 1);
}

TEST_F(ControlsTest, RadioButtonsOfOneParentExcludeEachOther) {
  TRadioButton* r[3];
  std::vector<int> clicks;
  for (int i = 0; i < 3; ++i) {
    r[i] = Add<TRadioButton>();
    r[i]->OnClick = [&clicks, i](TObject*) { clicks.push_back(i); };
  }
  r[1]->SetChecked(true);
  r[2]->SetChecked(true);
  EXPECT_FALSE(r[1]->Checked());
  // Code may clear the checked button and leave none checked. Neither this nor being cleared by a
  // neighbour raises OnClick, so 1 and 2 appear once each in the list below.
  r[2]->SetChecked(false);
  EXPECT_FALSE(r[0]->Checked() || r[1]->Checked() || r[2]->Checked());
  form->Show();
  r[0]->SetTop(40);
  trv::ClickControl(r[0]);
  trv::ClickControl(r[0]);  // already checked: nothing
  EXPECT_TRUE(r[0]->Checked());
  EXPECT_EQ(clicks, (std::vector<int>{1, 2, 0}));
}

TEST_F(ControlsTest, RadioGroupAndComboBoxIndexes) {
  auto* rg = Add<TRadioGroup>();
  rg->Items().Assign({"a", "b"});
  EXPECT_EQ(rg->ItemIndex(), -1);
  rg->SetItemIndex(1);
  // An index past the end clears the selection instead of choosing the last item.
  rg->SetItemIndex(5);
  EXPECT_EQ(rg->ItemIndex(), -1);
  EXPECT_EQ(rg->ControlCount(), 0);

  auto* cb = Add<TComboBox>();
  cb->SetStyle(csDropDownList);
  cb->Items().Assign({"brak", "poziom", "wszystko"});
  EXPECT_EQ(cb->ItemIndex(), -1);
  EXPECT_EQ(cb->Text(), "");
  int changes = 0;
  cb->OnChange = [&](TObject*) { ++changes; };
  cb->SetItemIndex(1);
  EXPECT_EQ(cb->Text(), "poziom");
  // The text is matched to an item without regard to case, and the index follows.
  cb->SetText("WSZYSTKO");
  EXPECT_EQ(cb->ItemIndex(), 2);
  cb->Items().Add("inne");
  EXPECT_EQ(cb->ItemIndex(), 2);
  cb->Items().Clear();
  EXPECT_EQ(cb->ItemIndex(), -1);
  // Choosing by index or by text, or changing the list from code, raises no OnChange.
  EXPECT_EQ(changes, 0);
}

// Real key presses on the focused item of a radio group move its check, wrapping round.
TEST_F(ControlsTest, ArrowKeysMoveTheCheckOfARadioGroup) {
  auto* rg = Add<TRadioGroup>();
  rg->SetBounds(10, 10, 150, 90);
  rg->Items().Assign({"wolne", "normalne", "szybkie"});
  rg->SetItemIndex(0);
  int clicks = 0;
  rg->OnClick = [&](TObject*) { ++clicks; };
  form->Show();
  // The first item is already checked, so this click moves the focus without adding to the count:
  // five keys, five clicks.
  trv::ClickAt(rg, 30, 30);  // on the first item: the focus
  // From 0, Down gives 1, Right 2, Down wraps to 0, Up wraps back to 2, Left gives 1.
  struct Step {
    unsigned short key;
    int index;
  } steps[] = {{VK_DOWN, 1}, {VK_RIGHT, 2}, {VK_DOWN, 0}, {VK_UP, 2}, {VK_LEFT, 1}};
  for (const Step& s : steps) {
    trv::PressKey(form.get(), s.key);
    EXPECT_EQ(rg->ItemIndex(), s.index) << s.key;
  }
  EXPECT_EQ(clicks, 5);
}

TEST_F(ControlsTest, LabelSizesItselfToItsCaption) {
  auto* label = Add<TLabel>();
  label->Font().SetName("Arial");
  label->Font().SetSize(20);
  label->SetCaption("GOTOWE");
  // Arial at 27 pixels: G 21 + O 21 + T 17 + O 21 + W 25 + E 18, the hinted whole-pixel advances;
  // a cell of 24 + 6 pixels.
  EXPECT_EQ(label->Width(), 123);
  EXPECT_EQ(label->Height(), 30);
  label->SetCaption("A\nB");
  EXPECT_EQ(label->Height(), 2 * 30);
  label->SetCaption("");
  EXPECT_EQ(label->Width(), 8);  // an empty caption is as wide as a space

  label->SetAlignment(taRightJustify);
  label->SetCaption("GOTOWE");
  // A right-justified label that sizes itself grows to the left, so its right edge stays put.
  int right = label->Left() + label->Width();
  label->SetCaption("GOTOWE GOTOWE");
  EXPECT_EQ(label->Left() + label->Width(), right);

  label->SetAutoSize(false);
  label->SetBounds(0, 0, 10, 10);
  label->SetCaption("much longer than ten pixels");
  EXPECT_EQ(label->Width(), 10);
}

TEST_F(ControlsTest, ChildrenFollowTheParentFontUntilTheyChangeTheirOwn) {
  auto* a = Add<TLabel>();
  auto* b = Add<TLabel>();
  form->Font().SetName("Arial");
  form->Font().SetHeight(-13);
  EXPECT_EQ(a->Font().Name(), "Arial");
  // Changing its own font cuts b loose from the form, so the bold set on the form afterwards
  // reaches a but not b.
  b->Font().SetSize(20);
  form->Font().SetStyle(TFontStyles() << fsBold);
  EXPECT_TRUE(a->Font().Style().Contains(fsBold));
  EXPECT_FALSE(b->Font().Style().Contains(fsBold));
  EXPECT_FALSE(b->ParentFont());
}

TEST(FontTest, PointsAndPixelsConvertAtTheScreensPixelsPerInch) {
  ASSERT_EQ(Screen->PixelsPerInch(), 96);
  struct Case {
    int points, height;
  };
  // The height is the negated size times 96 / 72, rounded: 8 points give 10.67, so -11, and 11
  // pixels lead back to 8.25, so 8. Each case must survive the way there and back.
  const Case cases[] = {{8, -11}, {9, -12}, {10, -13}, {20, -27}, {28, -37}, {1, -1}};
  for (const Case& c : cases) {
    TFont f;
    f.SetSize(c.points);
    EXPECT_EQ(f.Height(), c.height) << c.points;
    EXPECT_EQ(f.Size(), c.points);
  }
  TFont f;
  f.SetHeight(-13);
  EXPECT_EQ(f.Size(), 10);
  // MulDiv rounds to the nearest integer, halves away from zero: -9.75 gives -10, 2.5 gives 3 and
  // -2.5 gives -3.
  EXPECT_EQ(MulDiv(-13, 72, 96), -10);
  EXPECT_EQ(MulDiv(5, 1, 2), 3);
  EXPECT_EQ(MulDiv(-5, 1, 2), -3);
}

TEST(FontTest, ArialResolvesToLiberationSansAndMeasuresWithoutPainting) {
  TFont f;
  f.SetName("Arial");
  f.SetHeight(-13);
  EXPECT_EQ(QFontInfo(f.ToQFont()).family(), "Liberation Sans");
  TCanvas c;
  c.Font().Assign(f);
  int regular = c.TextWidth("Proszę"_cp);
  EXPECT_GT(regular, 0);
  EXPECT_GT(c.TextWidth("Proszę wybrać"_cp), regular);
  c.Font().SetStyle(TFontStyles() << fsBold);
  EXPECT_GT(c.TextWidth("Proszę"_cp), regular);
  EXPECT_EQ(c.TextWidth(""), 0);

  // Detached from its painter, the canvas draws nothing on what it drew on before; the pen
  // still moves past the text.
  QImage image(120, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    c.Attach(&painter);
    c.TextOut(0, 0, "ink");
    c.Detach();
  }
  ASSERT_NE(image, QImage(image.size(), image.format()).copy());
  const QImage before = image.copy();
  {
    // This painter is open on the image but not attached to the canvas, so the three calls must
    // leave the pixels alone.
    QPainter painter(&image);
    c.TextOut(0, 0, "nothing to draw on");
    c.FillRect(Rect(0, 0, 120, 20));
    c.Rectangle(0, 0, 120, 20);
  }
  EXPECT_EQ(image, before);
  EXPECT_EQ(c.PenPos(), Point(c.TextWidth("nothing to draw on"), 0));
}

TEST_F(ControlsTest, ImagePlacesItsPictureByStretchProportionalAndCenter) {
  auto* image = Add<TImage>();
  image->SetBounds(0, 0, 100, 50);
  struct Case {
    int w, h;
    bool stretch, proportional, center;
    TRect dest;
  };
  // With no flag set the picture keeps its size, and Stretch alone fills the 100 x 50 control.
  // Proportional without Stretch only shrinks: 40 x 20 stays, 200 x 50 is halved to 100 x 25. Both
  // together scale to fit, so 30 x 60 becomes 25 x 50. Center halves the space left over and drops
  // the fraction: (50 - 25) / 2 gives top 12. A picture wider than the control starts outside it,
  // at (100 - 300) / 2 = -100.
  const Case cases[] = {
      {40, 20, false, false, false, Rect(0, 0, 40, 20)},
      {40, 20, true, false, false, Rect(0, 0, 100, 50)},
      {40, 20, false, true, true, Rect(30, 15, 70, 35)},
      {40, 20, true, true, false, Rect(0, 0, 100, 50)},
      {200, 50, false, true, true, Rect(0, 12, 100, 37)},
      {30, 60, true, true, true, Rect(37, 0, 62, 50)},
      {300, 30, false, false, true, Rect(-100, 10, 200, 40)},
  };
  for (const Case& c : cases) {
    QImage pic(c.w, c.h, QImage::Format_RGB32);
    pic.fill(Qt::red);
    image->Picture().SetImage(pic);
    image->SetStretch(c.stretch);
    image->SetProportional(c.proportional);
    image->SetCenter(c.center);
    EXPECT_EQ(image->DestRect(), c.dest)
        << c.w << "x" << c.h << " " << c.stretch << c.proportional << c.center;
  }
  image->SetAutoSize(true);
  EXPECT_EQ(image->Width(), 300);
  EXPECT_EQ(image->Height(), 30);
  // A failed load returns false and keeps the picture that was there.
  EXPECT_FALSE(image->Picture().LoadFromMemory("not a picture", 13, "BMP"));
  EXPECT_EQ(image->Picture().Width(), 300);
}

}  // namespace

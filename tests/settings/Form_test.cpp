// The settings form as a dialog and as an embedded panel, its layout, and how it looks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <QWidget>
#include <cstdlib>
#include <functional>

#include "SettingsTest.h"
#include "ui/Screen.h"
#include "ui/Simulate.h"
#include "ui/VirtualKeys.h"

namespace {

using FormTest = SettingsTest;

// Runs the same form through one modal session per row, so each way of leaving also shows that the
// dialog can be opened again after the one before. Enter and Zastosuj must give mrOk; Esc, Anuluj,
// Close() and the close box must all give mrCancel.
TEST_F(FormTest, DialogResults) {
  const struct {
    const char* what;
    std::function<void(TZirwantelosPanelForm&)> act;
    TModalResult result;
  } cases[] = {
      {"Zastosuj clicked", [](TZirwantelosPanelForm& f) { trv::ClickControl(f.ApplyButton); }, mrOk},
      {"Anuluj clicked", [](TZirwantelosPanelForm& f) { trv::ClickControl(f.CancelButton); }, mrCancel},
      {"Enter", [](TZirwantelosPanelForm& f) { trv::PressKey(&f, VK_RETURN); }, mrOk},
      {"Esc", [](TZirwantelosPanelForm& f) { trv::PressKey(&f, VK_ESCAPE); }, mrCancel},
      {"closed", [](TZirwantelosPanelForm& f) { f.Close(); }, mrCancel},
      {"close box", [](TZirwantelosPanelForm& f) { trv::PressCloseBox(&f); }, mrCancel},
  };
  for (const auto& c : cases) {
    bool acted = false;
    // The hook has to be set before ShowModal, which returns only when the dialog has closed; the
    // action therefore runs from inside the modal loop. The acted flag keeps it to one action per
    // session: a later idle call returns false, meaning nothing was done.
    Application->SetIdleHook([&] {
      if (acted) return false;
      acted = true;
      c.act(*form);
      return true;
    });
    EXPECT_EQ(form->ShowModal(), c.result) << c.what;
    EXPECT_FALSE(form->Visible()) << c.what;
  }
  // The choices made in the dialog stay on the panel for the next session.
  Application->SetIdleHook([&] {
    // The box is ticked while the dialog is open, and the click on Zastosuj then ends it. The
    // check after ShowModal reads the same control again, so it fails if closing the dialog resets
    // the panel.
    Get<TCheckBox>("CkZestawy")->SetChecked(true);
    trv::ClickControl(form->ApplyButton);
    return true;
  });
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_TRUE(Get<TCheckBox>("CkZestawy")->Checked());
}

// With the host's ShowHint on, a pointer resting on a control shows its hint as a tooltip; with
// it off, none shows.
TEST_F(FormTest, HintsShowAsTooltipsWhenTheHostTurnsThemOn) {
  // The combo box and its label carry the same hint, so the pointer may rest on either. The line
  // breaks inside the longer hints are part of the expected text.
  struct Case {
    const char* control;
    const char* hint;
  } cases[] = {
      {"CBSzybkosc", "Opóźnienia pomiędzy zdarzeniami podczas zadania."},
      {"LSzybkosc", "Opóźnienia pomiędzy zdarzeniami podczas zadania."},
      {"EPoziomWyzszy", "Procent poprawnych odpowiedzi koniecznych\ndo klasyfikacji na poziom wyższy."},
      {"CBInfoPanel", "Informacja wyswietlana na pasku\nkontrolnym cwiczenia."},
  };
  // Sends the tooltip event straight to the control's widget, so the test needs neither a real
  // pointer nor the hover delay. The event takes the same middle point twice, in the widget's own
  // coordinates and in the screen's.
  auto rest = [](TControl* c) {
    QWidget* w = c->Widget();
    const QPoint middle(w->width() / 2, w->height() / 2);
    QHelpEvent event(QEvent::ToolTip, middle, w->mapToGlobal(middle));
    QApplication::sendEvent(w, &event);
  };
  form->Show();
  // Off comes first, so no tooltip from a round with hints on can be showing when the test expects
  // none. The text is compared only with hints on.
  for (bool on : {false, true}) {
    form->SetShowHint(on);
    for (const Case& c : cases) {
      QToolTip::hideText();
      rest(Get<TControl>(c.control));
      EXPECT_EQ(QToolTip::isVisible(), on) << c.control;
      if (on) {
        EXPECT_EQ(QToolTip::text(), QString::fromUtf8(c.hint)) << c.control;
      }
    }
  }
  QToolTip::hideText();
}

// The combo boxes' field has the info background the edits have, not the style's button face.
TEST_F(FormTest, ComboBoxesHaveTheInfoBackgroundOfTheEdits) {
  form->Show();
  for (const char* name : {"CBSzybkosc", "CBInfoPanel"}) {
    TControl* box = Get<TControl>(name);
    const QImage image = trv::Grab(box);
    // The field's left part, below and above the text, less the frame.
    int info = 0, all = 0;
    // Samples two rows, from column 3 up to the middle, which keeps clear of the drop-down arrow
    // at the right. An 80 by 24 image gives 37 columns, so 74 samples, and 74 * 9 / 10 = 66: at
    // least 67 must have the background colour. The tenth left over allows for stray text pixels.
    for (int x = 3; x < image.width() / 2; ++x)
      for (int y : {3, image.height() - 4}) {
        ++all;
        if (image.pixelColor(x, y) == QColor(255, 255, 225)) ++info;
      }
    EXPECT_GT(info, all * 9 / 10) << name;
  }
}

// Moves the panel out of its form into a plain host window and works it there. The form stays
// alive throughout, and its settings link must go on reading the panel's controls in their new
// place.
TEST_F(FormTest, EmbeddedPanelWorksInAnotherWindow) {
  TForm host(nullptr);
  host.SetBounds(0, 0, 700, 400);
  TPanel* panel = form->Panel_Zirwantelos;
  panel->SetParent(&host);
  host.Show();
  Application->ProcessMessages();
  EXPECT_TRUE(panel->Showing());
  auto* upDown = Get<TUpDown>("UDPoziomWyzszy");
  upDown->ClickButton(btNext);
  // The up-down raises the upper threshold to 81, and the current level's range ends one below it,
  // at 80.
  EXPECT_EQ(Get<TEdit>("EPoziomAktualny")->Text(), "61-80");
  // The value checks run inside the host's window too.
  TypeInto(Get<TEdit>("ECzasTreningu"), "4", Get<TEdit>("EPoziom"));
  // Leaving the field with 4 in it must record exactly one message and put 30 in its place.
  ASSERT_EQ(Application->RecordedMessages().size(), 1u);
  EXPECT_EQ(Get<TEdit>("ECzasTreningu")->Text(), "30");
  EXPECT_EQ(form->SettingsLink().EditText(trv::CSettingsLink::Edit::PoziomWyzszy), "81");
  // The panel goes back to its form before host is destroyed at the end of the test; a panel still
  // inside the host would be destroyed with it, as the next test shows.
  panel->SetParent(form.get());
  EXPECT_EQ(panel->Parent(), form.get());
}

// The host's window takes the panel with it while the form lives on. The form's pointer must then
// be null, and the settings link must still answer with fixed values: unchecked, combo index 1 and
// an empty snapshot.
TEST_F(FormTest, APanelDestroyedWithTheHostsWindowIsForgotten) {
  auto host = std::make_unique<TForm>(nullptr);
  form->Panel_Zirwantelos->SetParent(host.get());
  host.reset();
  EXPECT_EQ(form->Panel_Zirwantelos, nullptr);
  EXPECT_FALSE(form->SettingsLink().IsChecked(trv::CSettingsLink::Check::Poziom));
  EXPECT_EQ(form->SettingsLink().ComboIndex(trv::CSettingsLink::Combo::Szybkosc),
            1);  // "normalne", never none
  EXPECT_EQ(form->SettingsLink().SnapshotText(), "");
}

struct Box {
  int left, top, width, height;  // -1: not checked
};

// Position is compared in the parent's coordinates. A null control ends only this helper, since
// ASSERT_NE returns from the function it stands in; the calling test carries on with its other
// checks.
void ExpectBounds(const TControl* c, Box b, const std::string& what) {
  ASSERT_NE(c, nullptr) << what;
  EXPECT_EQ(c->Left(), b.left) << what;
  EXPECT_EQ(c->Top(), b.top) << what;
  if (b.width >= 0) {
    EXPECT_EQ(c->Width(), b.width) << what;
  }
  if (b.height >= 0) {
    EXPECT_EQ(c->Height(), b.height) << what;
  }
}

// The Top that puts c's middle level with x's, both in the same parent. The division drops the
// fraction towards zero: for x at 29 and 17 high and c 24 high, (17 - 24) / 2 is -3, so c belongs
// at 26.
int CentredOn(const TControl* x, const TControl* c) { return x->Top() + (x->Height() - c->Height()) / 2; }

TEST_F(FormTest, GroupsAndButtonsStandWhereTheLayoutPutsThem) {
  ExpectBounds(form->Panel_Zirwantelos, {0, 0, 608, 309}, "panel");
  // The columns are 10 apart: 15 + 200 + 10 = 225 and 225 + 185 + 10 = 420. The lower groups end
  // at 174 + 120 = 294, 15 above the panel's bottom edge.
  ExpectBounds(form->BasicGroup, {15, 15, 200, 177}, "basic group");
  ExpectBounds(form->MaterialGroup, {225, 15, 185, 90}, "material group");
  ExpectBounds(form->PRegulacjaPoziomuTrudnosci, {225, 174, 185, 120}, "thresholds group");
  ExpectBounds(form->FeedbackGroup, {420, 15, 175, 86}, "feedback group");
  ExpectBounds(form->DevicesGroup, {420, 174, 175, 120}, "devices group");
  // Zastosuj ends flush with the panel, 528 + 80 = 608, and stands 8 below it, 309 + 8 = 317.
  // Anuluj ends at 520, 8 to its left.
  ExpectBounds(form->ApplyButton, {528, 317, 80, -1}, "Zastosuj");
  ExpectBounds(form->CancelButton, {440, 317, 80, form->ApplyButton->Height()}, "Anuluj");
  // The basic group's frame: the filling shape and the three shapes that hide the inner outlines.
  ExpectBounds(form->BasicShapes[0], {0, 0, 200, 177}, "frame 0");
  ExpectBounds(form->BasicShapes[1], {0, 0, 200, 70}, "frame 1");
  ExpectBounds(form->BasicShapes[2], {0, 107, 200, 70}, "frame 2");
  ExpectBounds(form->BasicShapes[3], {1, 35, 198, 132}, "frame 3");
  // Titles centred at the top of their groups.
  for (TLabel* title : {form->BasicTitle, form->MaterialTitle, form->ThresholdsTitle, form->FeedbackTitle,
                        form->DevicesTitle}) {
    EXPECT_EQ(title->Top(), 2);
    EXPECT_EQ(title->Left(), (title->Parent()->Width() - title->Width()) / 2) << title->Caption();
    EXPECT_TRUE(title->Font().Style().Contains(fsUnderline));
  }

  // The four arrays run in parallel: index k picks the controls of one row, so an entry moved in
  // one must move in all.
  TCheckBox* checks[] = {form->CkPoziom, form->CkCzasTreningu, form->CkCzasReakcji, form->CkLiczbaPoprawek};
  TLabel* labels[] = {form->LPoziom, form->LCzasTreningu, form->LCzasReakcji, form->LLiczbaPoprawek};
  TEdit* edits[] = {form->EPoziom, form->ECzasTreningu, form->ECzasReakcji, form->ELiczbaPoprawek};
  TUpDown* upDowns[] = {form->UDPoziom, form->UDCzasTreningu, form->UDCzasReakcji, form->UDLiczbaPoprawek};
  for (int k = 0; k < 4; ++k) {
    // Rows are 24 apart, at 29, 53, 77 and 101. In each, the edit ends at 153 + 25 = 178, exactly
    // where its up-down starts.
    const int top = 24 * (k + 1) + 5;
    const std::string row = "row " + std::to_string(k + 1);
    ExpectBounds(checks[k], {16, top, 133, -1}, row + " check box");
    ExpectBounds(labels[k], {16, top, -1, -1}, row + " label");
    ExpectBounds(edits[k], {153, CentredOn(checks[k], edits[k]), 25, -1}, row + " edit");
    ExpectBounds(upDowns[k], {178, CentredOn(checks[k], upDowns[k]), 17, 24}, row + " up-down");
  }
  ExpectBounds(form->LInformacja, {16, 126, 160, -1}, "Informacja");
  ExpectBounds(form->CBInfoPanel, {116, CentredOn(form->LInformacja, form->CBInfoPanel), 80, 24},
               "CBInfoPanel");
  ExpectBounds(form->LSzybkosc, {16, 150, -1, -1}, "Tempo zadania");
  ExpectBounds(form->CBSzybkosc, {116, 148, 80, 24}, "CBSzybkosc");
  ExpectBounds(form->CkZestawy, {18, 30, 123, -1}, "Zestawy");
  ExpectBounds(form->CBKategoria, {35, 52, 140, 24}, "CBKategoria");

  TLabel* captions[] = {form->LWyzszy, form->LNizszy, form->LAktualny};
  TEdit* thresholdEdits[] = {form->EPoziomWyzszy, form->EPoziomNizszy, form->EPoziomAktualny};
  TUpDown* thresholdUpDowns[] = {form->UDPoziomWyzszy, form->UDPoziomNizszy};
  const int rowTops[] = {35, 60, 86};
  for (int r = 0; r < 3; ++r) {
    const std::string row = "threshold row " + std::to_string(r + 1);
    ExpectBounds(captions[r], {37, rowTops[r], -1, -1}, row);
    // The third row shows the derived range and has no up-down, so its edit is 42 wide: the 25 of
    // an edit and the 17 of an up-down together.
    ExpectBounds(thresholdEdits[r], {111, CentredOn(captions[r], thresholdEdits[r]), r == 2 ? 42 : 25, -1},
                 row);
    if (r < 2)
      ExpectBounds(thresholdUpDowns[r], {136, CentredOn(captions[r], thresholdUpDowns[r]), 17, 24}, row);
    ExpectBounds(form->LPercent[r], {158, rowTops[r], -1, -1}, row + " %");
  }
  const int feedbackTops[] = {25, 43, 60};
  TCheckBox* feedback[] = {form->CkInformacjaWzrokowa, form->CkInformacjaSluchowa,
                           form->CkInformacjaZmianyPoziomu};
  for (int i = 0; i < 3; ++i)
    ExpectBounds(feedback[i], {21, feedbackTops[i], 140, -1}, feedback[i]->Caption());
  TCheckBox* devices[] = {form->CkKlawiatura, form->CkPanel, form->CkMysz, form->CkEkran};
  for (int i = 0; i < 4; ++i) ExpectBounds(devices[i], {21, 30 + 20 * i, 140, -1}, devices[i]->Caption());

  // Every control lies inside its group, and the form's client area holds the panel and the buttons.
  for (TPanel* group : {form->BasicGroup, form->MaterialGroup, form->PRegulacjaPoziomuTrudnosci,
                        form->FeedbackGroup, form->DevicesGroup}) {
    for (int i = 0; i < group->ControlCount(); ++i) {
      const TControl* c = group->Controls(i);
      EXPECT_LE(c->Left() + c->Width(), group->Width()) << c->Name();
      EXPECT_LE(c->Top() + c->Height(), group->Height()) << c->Name();
    }
  }
  // The form sizes itself to the panel and the buttons, whatever outer size it asked for.
  EXPECT_EQ(form->ClientWidth(), 608);
  EXPECT_EQ(form->ClientHeight(), form->ApplyButton->Top() + form->ApplyButton->Height());
  EXPECT_EQ(form->BorderWidth(), 8);
  EXPECT_EQ(form->BorderStyle(), bsDialog);
  EXPECT_EQ(form->Position(), poScreenCenter);
  // Default answers Enter and Cancel answers Esc, the two keys that DialogResults presses.
  EXPECT_TRUE(form->ApplyButton->Default());
  EXPECT_TRUE(form->CancelButton->Cancel());
  EXPECT_EQ(form->ApplyButton->Font().Name(), "MS Sans Serif");
  EXPECT_EQ(form->ApplyButton->Font().Size(), 8);
  EXPECT_EQ(form->Panel_Zirwantelos->BevelInner(), bvLowered);
  EXPECT_EQ(form->Panel_Zirwantelos->BevelOuter(), bvNone);
  EXPECT_EQ(form->Panel_Zirwantelos->Font().Name(), "Arial");
  EXPECT_EQ(form->Panel_Zirwantelos->Font().Size(), 9);
  EXPECT_EQ(form->Font().Height(), -13);
}

// The point size shrinks as the density grows, so the text keeps about the same height in pixels:
// 9 * 96 / 120 = 7.2, taken as 7.
TEST_F(FormTest, FontSizeFollowsThePixelsPerInch) {
  EXPECT_EQ(form->ChooseFontSize(), 9);
  Screen->SetPixelsPerInch(120);
  EXPECT_EQ(form->ChooseFontSize(), 7);
  // Screen is shared with the other tests, so the density is put back. The EXPECT checks above do
  // not return on failure, so this line is still reached.
  Screen->SetPixelsPerInch(96);
}

// Reads the pixel at x, y of a control from a picture of the whole form. It climbs the parents,
// adding each control's position and its parent's client origin, and stops at the form, whose own
// place on the screen is not part of the picture.
QColor At(const QImage& image, const TControl* c, int x, int y) {
  int left = x, top = y;
  for (const TControl* p = c; p && p->Parent(); p = p->Parent()) {
    left += p->Left() + p->Parent()->ClientOrigin().X;
    top += p->Top() + p->Parent()->ClientOrigin().Y;
  }
  return image.pixelColor(left, top);
}

TEST_F(FormTest, ScreenshotShowsTheGroupsInTheirColours) {
  ShowForm();
  const QImage image = trv::Grab(form.get());
  // The picture is written out for people to look at; the checks below read the image in memory
  // and do not depend on the file.
  const char* dir = std::getenv("TRV_BUILD_DIR");
  image.save(QString(dir ? dir : ".") + "/settings_form.png");
  const QColor sky(166, 202, 240), panel(140, 169, 217), black(0, 0, 0);
  EXPECT_EQ(At(image, form->BasicGroup, 8, 90), sky);    // inside the basic group
  EXPECT_EQ(At(image, form->CkPoziom, 128, 8), sky);     // a check box on the group colour
  EXPECT_EQ(At(image, form->BasicGroup, 0, 90), black);  // its outline
  // Frame 1 is 70 high, so its bottom outline falls on row 69, and frame 2 starts with its top
  // outline on row 107. Frame 3 covers rows 35 to 166 from column 1 on and must hide both. Column
  // 0 lies outside it, which is why the outline there stays black.
  EXPECT_EQ(At(image, form->BasicGroup, 5, 69), sky);    // an inner outline, hidden
  EXPECT_EQ(At(image, form->BasicGroup, 5, 107), sky);
  EXPECT_EQ(At(image, form->BasicGroup, 10, 35), sky);  // the covering shape's own outline
  EXPECT_EQ(At(image, form->BasicGroup, 1, 100), sky);
  EXPECT_EQ(At(image, form->DevicesGroup, 0, 60), black);
  EXPECT_EQ(At(image, form->Panel_Zirwantelos, 220, 150), panel);  // between two groups
  // Each title is painted above the frame shapes: dark text pixels inside its bounds.
  for (TLabel* title : {form->BasicTitle, form->ThresholdsTitle}) {
    // Counts pixels with a lightness below 80. The group colour's lightness is (240 + 166) / 2 =
    // 203, so the background never counts, and a title hidden behind a frame shape would leave the
    // count near zero.
    int dark = 0;
    for (int y = 0; y < title->Height(); ++y)
      for (int x = 0; x < title->Width(); ++x) dark += At(image, title, x, y).lightness() < 80;
    EXPECT_GT(dark, 20) << title->Caption();
  }
}

}  // namespace

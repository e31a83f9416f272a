/*
 * Builds a modal dialog in code, runs it and reads the selected radio button back as a number. The
 * form is held by a unique_ptr and owns its controls, so the raw pointers stay valid until the
 * function returns. The modal result is not looked at: every way of closing the dialog leads to
 * the same reading of the buttons.
 */
#include "controlbar/AskTempo.h"

#include <memory>
#include <string>

#include "platform/Cp1250.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/RadioButton.h"
#include "ui/VirtualKeys.h"

int AskTempo(TComponent* owner, int tempo) {
  auto dialog = std::make_unique<TForm>(owner);
  dialog->SetBorderStyle(bsDialog);
  dialog->SetPosition(poScreenCenter);
  dialog->SetBounds(0, 0, 200, 185);
  dialog->SetCaption("Przyspieszenie");
  // Lets the form see Esc before the focused radio button does.
  dialog->SetKeyPreview(true);
  TForm* form = dialog.get();
  dialog->OnKeyDown = [form](TObject*, unsigned short& key, TShiftState) {
    if (key != VK_ESCAPE) return;
    key = 0;
    form->SetModalResult(mrCancel);
  };

  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetAutoSize(false);
  label->SetBounds(8, 8, 177, 20);
  label->SetCaption("Określ tempo zadania:"_cp);

  auto* group = new TGroupBox(form);
  group->SetParent(form);
  group->SetBounds(8, 28, form->Width() - 3 * 8, 85);
  group->SetCaption("Tempo");

  const std::string names[] = {"wolne (domyślne)"_cp, "normalne", "szybkie"};
  TRadioButton* options[3];
  for (int i = 0; i < 3; ++i) {
    options[i] = new TRadioButton(form);
    // The shared parent makes the three options exclude one another.
    options[i]->SetParent(group);
    options[i]->SetLeft(28);
    options[i]->SetTop(18 + 20 * i);
    options[i]->SetCaption(names[i]);
  }

  auto* ok = new TButton(form);
  ok->SetParent(form);
  ok->SetBounds(100, 120, 82, 30);
  ok->SetCaption("OK");
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);

  if (tempo >= 1 && tempo <= 3) options[tempo - 1]->SetChecked(true);
  // The chosen option has the focus, so the arrows move the choice and Enter takes it.
  form->SetActiveControl(options[tempo >= 1 && tempo <= 3 ? tempo - 1 : 0]);
  form->ShowModal();

  // Stays 0 when nothing is checked; index 2 gives 3.
  int chosen = 0;
  for (int i = 0; i < 3; ++i)
    if (options[i]->Checked()) chosen = i + 1;
  return chosen;
}

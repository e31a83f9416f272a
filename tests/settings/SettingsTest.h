// The fixture of the settings tests: a fresh virtual clock, no recorded message boxes, and a
// settings form built as the module builds it (its controls owned by the application object),
// destroyed when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/DateTime.h"
#include "settings/Panelcont.h"
#include "ui/Application.h"
#include "ui/VirtualClock.h"

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->UseVirtualClock(trv::EncodeDate(2024, 3, 4) + trv::EncodeTime(10, 0, 0, 0));
    Application->ClearRecordedMessages();
    Application->SetIdleHook({});
    form = std::make_unique<TZirwantelosPanelForm>(Application);
  }
  void TearDown() override {
    form.reset();
    Application->SetIdleHook({});
    Application->ProcessMessages();
  }

 public:
  // The control named "Zirwantelos" + name anywhere on the panel; throws (failing the test) when
  // there is none.
  template <class T>
  T* Get(const std::string& name) {
    TControl* found = form->Panel_Zirwantelos ? Find(form->Panel_Zirwantelos, "Zirwantelos" + name) : nullptr;
    if (!found) throw std::runtime_error("no control Zirwantelos" + name + " on the panel");
    return static_cast<T*>(found);
  }
  static TControl* Find(TWinControl* container, const std::string& name) {
    for (int i = 0; i < container->ControlCount(); ++i) {
      TControl* child = container->Controls(i);
      if (child->Name() == name) return child;
      if (TWinControl* inner = child->AsWinControl())
        if (TControl* found = Find(inner, name)) return found;
    }
    return nullptr;
  }
  // Shows the form (not modally) so that its controls can take the focus.
  void ShowForm() {
    form->Show();
    Application->ProcessMessages();
  }
  // Focuses edit, replaces its text by typed, and moves the focus on to next (the cancel button
  // when null): what a user does by typing and pressing Tab.
  void TypeInto(TEdit* edit, const std::string& typed, TWinControl* next = nullptr) {
    edit->SetFocus();
    edit->SetText(typed);
    (next ? next : form->CancelButton)->SetFocus();
  }

  std::unique_ptr<TZirwantelosPanelForm> form;
};

#include "boundary/EntryPoints.h"

#include <exception>

#include "boundary/ScriptInfo.h"
#include "platform/Cp1250.h"
#include "settings/Panelcont.h"
#include "ui/Application.h"
#include "ui/Exception.h"
#include "ui/MessageBoxes.h"
#include "ui/Screen.h"
#include "window/Mainform.h"

TZirwantelosPanelForm* ZirwantelosPanelForm = nullptr;
TZirwantelosMainForm* ZirwantelosMainForm = nullptr;

namespace {

// The module's own application and screen objects, taken out of service while the host's are
// installed; null until InitializeScriptForms has run.
TApplication* savedApplication = nullptr;
TScreen* savedScreen = nullptr;

void ShowError(const std::exception& error) { Application->ShowException(error); }

}  // namespace

int InitializeScriptForms(TApplication* application, TScreen* screen) {
  TScreen* ownScreen = InstallScreen(screen);
  TApplication* ownApplication = InstallApplication(application);
  // A second initialisation must not take the host's objects for the module's own.
  if (!savedScreen) savedScreen = ownScreen;
  if (!savedApplication) savedApplication = ownApplication;

  ZirwantelosPanelForm = nullptr;
  ZirwantelosMainForm = nullptr;
  try {
    ZirwantelosPanelForm = new TZirwantelosPanelForm(application);
    ZirwantelosMainForm = new TZirwantelosMainForm(savedApplication);
  } catch (const std::exception& error) {
    ShowError(error);
    return -1;
  } catch (...) {
    ShowError(Exception(""));
    return -1;
  }
  if (ZirwantelosMainForm->Scenario().Archive().status != 0 || ZirwantelosMainForm->MaterialUnusable())
    return -1;
  return 0;
}

int ShowExerForm(int first, int second) {
  if (!ZirwantelosMainForm) return -1;
  try {
    TRN_RESULTS& results = ZirwantelosMainForm->Scenario().sessionResults;
    results.HostArg1 = first;
    results.HostArg2 = second;
    ZirwantelosMainForm->SetSettingsLink(ZirwantelosPanelForm ? &ZirwantelosPanelForm->SettingsLink()
                                                              : nullptr);
    if (ZirwantelosMainForm->TextDataMissing()) {
      MessageDlg("Ombrelina - Czytanie:\nBłąd ładowania danych tekstowych."_cp, mtError, mbOK);
      return -1;
    }
    ZirwantelosMainForm->ShowModal();
    // An error that ended the session closed the window, and the host got the figures so far.
    const std::string error = ZirwantelosMainForm->SessionError();
    if (error.empty()) return 0;
    ShowMessage(error);
    return -1;
  } catch (const std::exception& error) {
    ShowMessage(error.what());
  } catch (...) {
    ShowMessage("");
  }
  ZirwantelosMainForm->Close();
  return -1;
}

TZirwantelosMainForm* GetExerFormAddress() { return ZirwantelosMainForm; }

TZirwantelosPanelForm* GetPropFormAddress() { return ZirwantelosPanelForm; }

TPanel* GetPanelAddress() { return ZirwantelosPanelForm ? ZirwantelosPanelForm->Panel_Zirwantelos : nullptr; }

void FinalizeScriptForms() {
  if (ZirwantelosPanelForm) {
    if (ZirwantelosMainForm) ZirwantelosMainForm->SetSettingsLink(nullptr);
    delete ZirwantelosPanelForm;
    ZirwantelosPanelForm = nullptr;
  }
  if (ZirwantelosMainForm) {
    delete ZirwantelosMainForm;
    ZirwantelosMainForm = nullptr;
  }
}

void GetScriptInfo(SCRIPT_INIT* info) {
  if (info) *info = trv::ModuleScriptInfo();
}

int SetCallbackFunction(void (*callback)(TRN_RESULTS&)) {
  if (ZirwantelosMainForm) ZirwantelosMainForm->SetResultsCallback(callback);
  return 0;
}

// Unloading the library puts the module's own application and screen objects back, but only
// those that InitializeScriptForms took out of service.
__attribute__((destructor)) static void RestoreModuleObjects() {
  if (savedScreen) {
    InstallScreen(savedScreen);
    savedScreen = nullptr;
  }
  if (savedApplication) {
    InstallApplication(savedApplication);
    savedApplication = nullptr;
  }
}

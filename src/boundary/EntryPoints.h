// The module's boundary: what a host includes to load trv_Zirwantelos.so.
//
// Order of use: load the library (GetScriptInfo works from then on); InitializeScriptForms once
// (0 success, -1 failure: no session can run, the settings panel is still there);
// GetPanelAddress to embed the settings panel; SetCallbackFunction; ShowExerForm for each session
// (it returns when the session's window closes, after the callback got the results);
// FinalizeScriptForms once; unload. Everything runs on the host's user-interface thread.
//
// The entry points have ordinary C++ linkage, so their exported names encode the argument types;
// a host looks them up by those names (trv::symbols below).
#pragma once

#include "records/ScriptRecords.h"

class TApplication;
class TScreen;
class TPanel;
class TZirwantelosMainForm;
class TZirwantelosPanelForm;

#define TRV_EXPORT __attribute__((visibility("default")))

// Installs the host's application and screen objects, creates the settings form and then the
// exercise window (which opens the archive and loads the material). 0, or -1 when the archive or
// the material could not be loaded or a form could not be created.
TRV_EXPORT int InitializeScriptForms(TApplication* application, TScreen* screen);
// Runs one training session modally. first and second come back unchanged in HostArg1 and
// HostArg2 of every results record. 0 after a session, -1 when none could run.
TRV_EXPORT int ShowExerForm(int first, int second);
TRV_EXPORT TZirwantelosMainForm* GetExerFormAddress();
TRV_EXPORT TZirwantelosPanelForm* GetPropFormAddress();
// The settings panel the host embeds, or null when there is no settings form.
TRV_EXPORT TPanel* GetPanelAddress();
// Destroys the settings form, then the exercise window; a second call does nothing.
TRV_EXPORT void FinalizeScriptForms();
// Copies the 160-byte module description; does nothing for a null pointer.
TRV_EXPORT void GetScriptInfo(SCRIPT_INIT* info);
// Registers the results callback in the exercise window; always 0.
TRV_EXPORT int SetCallbackFunction(void (*callback)(TRN_RESULTS&));

extern TRV_EXPORT TZirwantelosPanelForm* ZirwantelosPanelForm;
extern TRV_EXPORT TZirwantelosMainForm* ZirwantelosMainForm;

// Exported names of the entry points and the two variables, as a host's loader asks for them.
namespace trv::symbols {
inline constexpr const char* kInitializeScriptForms = "_Z21InitializeScriptFormsP12TApplicationP7TScreen";
inline constexpr const char* kShowExerForm = "_Z12ShowExerFormii";
inline constexpr const char* kGetExerFormAddress = "_Z18GetExerFormAddressv";
inline constexpr const char* kGetPropFormAddress = "_Z18GetPropFormAddressv";
inline constexpr const char* kGetPanelAddress = "_Z15GetPanelAddressv";
inline constexpr const char* kFinalizeScriptForms = "_Z19FinalizeScriptFormsv";
inline constexpr const char* kGetScriptInfo = "_Z13GetScriptInfoP11SCRIPT_INIT";
inline constexpr const char* kSetCallbackFunction = "_Z19SetCallbackFunctionPFvR11TRN_RESULTSE";
inline constexpr const char* kZirwantelosPanelForm = "ZirwantelosPanelForm";
inline constexpr const char* kZirwantelosMainForm = "ZirwantelosMainForm";
}  // namespace trv::symbols

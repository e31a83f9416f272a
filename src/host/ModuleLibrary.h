// ModuleLibrary: a training module loaded with dlopen, its entry points found by their exported
// names (trv::symbols), as the real host's loader finds them. trv-host and the tests that drive
// the built module load it through this one class.
//
// Load() says whether the library loaded and every entry point was found; otherwise Error() says
// why, and no entry point may be called. The entry points stay valid until Unload() (or the
// destructor), which unloads the library: call FinalizeScriptForms first.
#pragma once

#include <string>

#include "boundary/EntryPoints.h"

namespace trv {

class ModuleLibrary {
 public:
  ModuleLibrary() = default;
  ~ModuleLibrary() { Unload(); }
  ModuleLibrary(const ModuleLibrary&) = delete;
  ModuleLibrary& operator=(const ModuleLibrary&) = delete;

  bool Load(const std::string& path);
  // True from a successful Load() until Unload().
  bool Loaded() const { return handle_ != nullptr; }
  // Unloads the library, so that its static objects are destroyed now. Returns dlclose's result:
  // 0 when it succeeded or nothing was loaded.
  int Unload();
  const std::string& Error() const { return error_; }
  // Whether the last Load found a library that lacks the entry points of a training module.
  bool NotAModule() const { return notAModule_; }

  decltype(&InitializeScriptForms) Initialize = nullptr;
  decltype(&ShowExerForm) Show = nullptr;
  decltype(&GetExerFormAddress) ExerForm = nullptr;
  decltype(&GetPropFormAddress) PropForm = nullptr;
  decltype(&GetPanelAddress) Panel = nullptr;
  decltype(&FinalizeScriptForms) Finalize = nullptr;
  decltype(&GetScriptInfo) ScriptInfo = nullptr;
  decltype(&SetCallbackFunction) SetCallback = nullptr;

  // The module's two form variables (ZirwantelosPanelForm, ZirwantelosMainForm), where it
  // exports them; null otherwise. A host needs neither, so Load() does not ask for them.
  TZirwantelosPanelForm** PanelFormVariable = nullptr;
  TZirwantelosMainForm** MainFormVariable = nullptr;

 private:
  template <typename T>
  void Resolve(T& target, const char* name);

  void* handle_ = nullptr;
  std::string missing_;
  std::string error_;
  bool notAModule_ = false;
};

}  // namespace trv

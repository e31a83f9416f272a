// ModuleLibrary: a training module loaded with dlopen, its entry points found by their exported
// names (trv::symbols), as the real host's loader finds them.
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
  void Unload();
  const std::string& Error() const { return error_; }

  decltype(&InitializeScriptForms) Initialize = nullptr;
  decltype(&ShowExerForm) Show = nullptr;
  decltype(&GetExerFormAddress) ExerForm = nullptr;
  decltype(&GetPropFormAddress) PropForm = nullptr;
  decltype(&GetPanelAddress) Panel = nullptr;
  decltype(&FinalizeScriptForms) Finalize = nullptr;
  decltype(&GetScriptInfo) ScriptInfo = nullptr;
  decltype(&SetCallbackFunction) SetCallback = nullptr;

 private:
  template <typename T>
  void Resolve(T& target, const char* name);

  void* handle_ = nullptr;
  std::string missing_;
  std::string error_;
};

}  // namespace trv

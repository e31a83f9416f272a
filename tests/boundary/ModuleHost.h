// A test host for trv_Zirwantelos.so: loads the built module with dlopen and finds its entry
// points by their exported names, as the real host's loader does.
#pragma once

#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include "boundary/EntryPoints.h"

class ModuleHost {
 public:
  ModuleHost() {
    const char* dir = std::getenv("TRV_BUILD_DIR");
    path_ = std::string(dir ? dir : ".") + "/trv_Zirwantelos.so";
    handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
      error_ = dlerror();
      return;
    }
    Resolve(Initialize, trv::symbols::kInitializeScriptForms);
    Resolve(Show, trv::symbols::kShowExerForm);
    Resolve(ExerForm, trv::symbols::kGetExerFormAddress);
    Resolve(PropForm, trv::symbols::kGetPropFormAddress);
    Resolve(Panel, trv::symbols::kGetPanelAddress);
    Resolve(Finalize, trv::symbols::kFinalizeScriptForms);
    Resolve(ScriptInfo, trv::symbols::kGetScriptInfo);
    Resolve(SetCallback, trv::symbols::kSetCallbackFunction);
    Resolve(panelFormVariable_, trv::symbols::kZirwantelosPanelForm);
    Resolve(mainFormVariable_, trv::symbols::kZirwantelosMainForm);
  }
  ~ModuleHost() { Unload(); }
  ModuleHost(const ModuleHost&) = delete;
  ModuleHost& operator=(const ModuleHost&) = delete;

  // True when the library loaded and every symbol was found; otherwise Error() says why.
  bool Ok() const { return handle_ && error_.empty(); }
  const std::string& Error() const { return error_; }

  // Unloads the library (its destructors run now); the entry points must not be used afterwards.
  int Unload() {
    int result = 0;
    if (handle_) result = dlclose(handle_);
    handle_ = nullptr;
    return result;
  }

  TZirwantelosPanelForm* PanelFormVariable() const { return *panelFormVariable_; }
  TZirwantelosMainForm* MainFormVariable() const { return *mainFormVariable_; }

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
  void Resolve(T& target, const char* name) {
    void* symbol = dlsym(handle_, name);
    if (!symbol) {
      error_ += std::string("missing ") + name + "; ";
      return;
    }
    target = reinterpret_cast<T>(symbol);
  }

  std::string path_;
  void* handle_ = nullptr;
  std::string error_;
  TZirwantelosPanelForm** panelFormVariable_ = nullptr;
  TZirwantelosMainForm** mainFormVariable_ = nullptr;
};

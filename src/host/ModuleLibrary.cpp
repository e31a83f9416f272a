/*
 * Opens a module and fills the entry-point members by looking their names up. Load first drops
 * whatever was loaded before, then gathers the names of missing functions so that one message
 * lists them all. The two form variables are looked up after that test and may stay null. Unload
 * sets every pointer back to null, so a failed Load leaves none to call.
 */
#include "host/ModuleLibrary.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Files.h"
#include "platform/SystemError.h"

namespace trv {

// Leaves target untouched when the name is missing; it is null then, since Load begins with
// Unload.
template <typename T>
void ModuleLibrary::Resolve(T& target, const char* name) {
  void* symbol = dlsym(handle_, name);
  if (!symbol) {
    missing_ += missing_.empty() ? name : std::string(", ") + name;
    return;
  }
  target = reinterpret_cast<T>(symbol);
}

bool ModuleLibrary::Load(const std::string& path) {
  Unload();
  notAModule_ = false;
  // dlopen waits for ever on a FIFO and reads whatever a device gives: look first.
  const int fd = OpenRegularFile(path, O_RDONLY);
  auto cannotLoad = [&](const std::string& why) {
    error_ = "nie można wczytać modułu " + path + ": " + why;
    return false;
  };
  if (fd < 0) return cannotLoad(FileErrorText(errno));
  ::close(fd);
  // RTLD_NOW makes an unresolved function fail here and not at a later call. RTLD_LOCAL keeps the
  // module's symbols from serving libraries loaded afterwards.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    return cannotLoad(why ? why : "nieznany błąd");
  }
  Resolve(Initialize, symbols::kInitializeScriptForms);
  Resolve(Show, symbols::kShowExerForm);
  Resolve(ExerForm, symbols::kGetExerFormAddress);
  Resolve(PropForm, symbols::kGetPropFormAddress);
  Resolve(Panel, symbols::kGetPanelAddress);
  Resolve(Finalize, symbols::kFinalizeScriptForms);
  Resolve(ScriptInfo, symbols::kGetScriptInfo);
  Resolve(SetCallback, symbols::kSetCallbackFunction);
  if (!missing_.empty()) {
    // The message has to be built before Unload, which clears missing_.
    notAModule_ = true;
    error_ = path + " nie jest modułem ćwiczenia: brak w nim punktów wejścia " + missing_;
    Unload();
    return false;
  }
  PanelFormVariable = static_cast<TZirwantelosPanelForm**>(dlsym(handle_, symbols::kZirwantelosPanelForm));
  MainFormVariable = static_cast<TZirwantelosMainForm**>(dlsym(handle_, symbols::kZirwantelosMainForm));
  return true;
}

int ModuleLibrary::Unload() {
  const int result = handle_ ? dlclose(handle_) : 0;
  handle_ = nullptr;
  missing_.clear();
  Initialize = nullptr;
  Show = nullptr;
  ExerForm = nullptr;
  PropForm = nullptr;
  Panel = nullptr;
  Finalize = nullptr;
  ScriptInfo = nullptr;
  SetCallback = nullptr;
  PanelFormVariable = nullptr;
  MainFormVariable = nullptr;
  return result;
}

}  // namespace trv

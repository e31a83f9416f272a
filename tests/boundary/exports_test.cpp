// The module's dynamic symbol table holds the ten boundary symbols and no other C++ symbol.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "BuiltModule.h"
#include "boundary/EntryPoints.h"

namespace {

// Names of the defined dynamic symbols, as nm prints them.
std::set<std::string> DefinedDynamicSymbols(const std::string& library) {
  // Stays empty when nm cannot be started or prints nothing usable; the caller has to check for
  // that.
  std::set<std::string> names;
  std::string command = "nm -D --defined-only '" + library + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return names;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe)) {
    std::istringstream fields(line);
    std::string address, kind, name;
    // A defined symbol's line has an address, a kind and a name; a line with fewer fields is
    // skipped.
    if (fields >> address >> kind >> name) names.insert(name);
  }
  pclose(pipe);
  return names;
}

TEST(ModuleExports, OnlyTheBoundaryIsVisible) {
  const std::set<std::string> names = DefinedDynamicSymbols(BuiltModulePath());
  // Stops here with one clear message, where an empty set would otherwise be reported as ten
  // missing symbols.
  ASSERT_FALSE(names.empty()) << "nm found nothing in " << BuiltModulePath();

  const std::set<std::string> boundary = {
      trv::symbols::kInitializeScriptForms, trv::symbols::kShowExerForm,
      trv::symbols::kGetExerFormAddress,    trv::symbols::kGetPropFormAddress,
      trv::symbols::kGetPanelAddress,       trv::symbols::kFinalizeScriptForms,
      trv::symbols::kGetScriptInfo,         trv::symbols::kSetCallbackFunction,
      trv::symbols::kZirwantelosPanelForm,  trv::symbols::kZirwantelosMainForm,
  };
  for (const std::string& name : boundary) EXPECT_EQ(names.count(name), 1u) << "missing " << name;

  // The reverse direction: no name is filtered out beforehand, so a single extra defined symbol
  // fails the test, be it C or C++.
  for (const std::string& name : names) EXPECT_EQ(boundary.count(name), 1u) << "exported: " << name;
}

}  // namespace

// README.md's key section names the keys of the window's key table: the patient's keys in its
// first part, the therapist's after "Therapist's keys:", and no key the table lacks.
#include "support/KeyTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// Returns the section from its heading up to the next one of the same level, or to the end of the
// file. Subheadings with "###" stay inside. A file that cannot be opened reads as empty text, so
// like an absent heading it gives an empty result, which the test reports.
std::string ReadmeKeySection() {
  std::ifstream in(std::string(TRV_SOURCE_DIR) + "/README.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string readme = text.str();
  const std::string heading = "## For therapists: how a patient answers\n";
  const std::size_t from = readme.find(heading);
  if (from == std::string::npos) return {};
  const std::size_t to = readme.find("\n## ", from + heading.size());
  return readme.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// The names in backticks in text.
std::set<std::string> Quoted(const std::string& text) {
  std::set<std::string> names;
  // Backticks are taken in pairs: "`a` or `b`" gives a and b. An opening one without a partner
  // ends the search.
  for (std::size_t open = text.find('`'); open != std::string::npos; open = text.find('`', open)) {
    const std::size_t close = text.find('`', open + 1);
    if (close == std::string::npos) break;
    names.insert(text.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return names;
}

TEST(KeyTableTest, TheReadmeNamesTheKeysOfTheTableEachForItsUser) {
  const std::string section = ReadmeKeySection();
  ASSERT_FALSE(section.empty()) << "README.md has no section \"For therapists: how a patient answers\"";
  const std::size_t split = section.find("Therapist's keys:");
  ASSERT_NE(split, std::string::npos);
  const std::set<std::string> patient = Quoted(section.substr(0, split));
  const std::set<std::string> therapist = Quoted(section.substr(split));
  std::set<std::string> named;
  for (const trv::KeyBinding& b : trv::KeyTable()) {
    // An empty name marks a key the README need not mention.
    if (*b.readme == '\0') continue;
    named.insert(b.readme);
    const std::set<std::string>& part = b.user == trv::KeyUser::kPatient ? patient : therapist;
    EXPECT_EQ(part.count(b.readme), 1u)
        << b.readme << " in the " << (b.user == trv::KeyUser::kPatient ? "patient's" : "therapist's")
        << " part";
  }
  // The reverse direction: whatever stands in backticks in this section must be a key, so
  // backticks cannot be used there for anything else.
  for (const std::set<std::string>* part : {&patient, &therapist})
    for (const std::string& name : *part)
      EXPECT_EQ(named.count(name), 1u) << name << " is no key of the table";
}

}  // namespace

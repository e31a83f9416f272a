// The module's lifecycle through its exported entry points, as a host drives it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BuiltModule.h"
#include "archive/ArchiveWriter.h"
#include "common/TestFiles.h"
#include "host/ModuleLibrary.h"
#include "platform/Cp1250.h"
#include "ui/Application.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Form.h"
#include "ui/MessageBoxes.h"
#include "ui/Panel.h"
#include "ui/Screen.h"

namespace fs = std::filesystem;

namespace {

// TZirwantelosMainForm is a form of the module's copy of the layer; the host sees it as a form.
TCustomForm* AsForm(TZirwantelosMainForm* window) { return reinterpret_cast<TCustomForm*>(window); }

// Each test gets a module that is loaded but not yet initialised, so a test can look at the entry
// points before Initialize and must make that call itself when it needs the forms.
class BoundaryTest : public testing::Test {
 protected:
  void SetUp() override {
    // Application is one object for the whole test process, so a box left by an earlier test would
    // upset the checks that expect exactly one message or none.
    Application->ClearRecordedMessages();
    ASSERT_TRUE(host_.Load(BuiltModulePath())) << host_.Error();
  }
  trv::ModuleLibrary host_;
};

TEST_F(BoundaryTest, ScriptInfoIsTheFixedDescription) {
  host_.ScriptInfo(nullptr);  // writes nothing, and does not crash

  // The fill makes both kinds of error visible: a gap inside the description that was not zeroed,
  // and a write past its end.
  std::array<unsigned char, 200> buffer;
  buffer.fill(0xAA);
  host_.ScriptInfo(reinterpret_cast<SCRIPT_INIT*>(buffer.data()));

  // Starts as zeros, so the bytes between the texts are checked too: the first text takes bytes 0
  // to 7 and bytes 8 to 49 must be zero, the second takes 50 to 69, the third 130 to 140.
  std::array<unsigned char, 160> expected{};
  std::memcpy(&expected[0], "Czytanie", 8);
  std::memcpy(&expected[50], "Ombrelina - Czytanie", 20);
  std::memcpy(&expected[130], "Zirwantelos", 11);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(buffer[i], expected[i]) << "byte " << i;
  // The last 40 bytes must still hold the fill, which limits the description to 160 bytes.
  for (std::size_t i = expected.size(); i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xAA) << "byte " << i;
}

TEST_F(BoundaryTest, AccessorsAreNullOutsideInitialisation) {
  EXPECT_EQ(host_.ExerForm(), nullptr);
  EXPECT_EQ(host_.PropForm(), nullptr);
  EXPECT_EQ(host_.Panel(), nullptr);
  EXPECT_EQ(host_.Show(1, 2), -1);
  EXPECT_EQ(host_.SetCallback(nullptr), 0);

  // These are the addresses of variables inside the module, so they are asserted before being
  // dereferenced below; what they point at changes with Initialize and Finalize.
  ASSERT_NE(host_.PanelFormVariable, nullptr) << "the module exports ZirwantelosPanelForm";
  ASSERT_NE(host_.MainFormVariable, nullptr) << "the module exports ZirwantelosMainForm";
  // The result is left unchecked because only the forms matter here, and they exist even when the
  // material cannot be loaded.
  host_.Initialize(Application, Screen);
  EXPECT_NE(host_.ExerForm(), nullptr);
  EXPECT_EQ(*host_.PanelFormVariable, host_.PropForm());
  EXPECT_EQ(*host_.MainFormVariable, host_.ExerForm());

  host_.Finalize();
  EXPECT_EQ(host_.ExerForm(), nullptr);
  EXPECT_EQ(host_.PropForm(), nullptr);
  EXPECT_EQ(host_.Panel(), nullptr);
  // The module is still loaded, so its variables can be read; they must be null again, or a host
  // that kept their addresses would follow pointers to forms that are gone.
  EXPECT_EQ(*host_.PanelFormVariable, nullptr);
  EXPECT_EQ(*host_.MainFormVariable, nullptr);

  host_.Finalize();  // a second call does nothing
  EXPECT_EQ(host_.ExerForm(), nullptr);
  // Unlike Show after a failed Initialize, which reports an error box, this refusal is silent.
  EXPECT_EQ(host_.Show(1, 2), -1);
  EXPECT_TRUE(Application->RecordedMessages().empty()) << "nothing is shown after finalising";
}

TEST_F(BoundaryTest, MissingArchiveFailsButKeepsTheSettingsPanel) {
  // The test program's folder holds no archive.
  ASSERT_FALSE(fs::exists(fs::read_symlink("/proc/self/exe").parent_path() / "trv_Zirwantelos.dat"));
  // Initialize reports the failure by -1 but still leaves its forms behind, so the host can go on
  // showing the settings; Finalize is therefore still due at the end.
  EXPECT_EQ(host_.Initialize(Application, Screen), -1);
  EXPECT_NE(host_.Panel(), nullptr);
  EXPECT_NE(host_.PropForm(), nullptr);
  EXPECT_NE(host_.ExerForm(), nullptr);
  EXPECT_EQ(host_.SetCallback([](TRN_RESULTS&) {}), 0);
  // The settings form has no owner; the exercise window belongs to the module's own application.
  EXPECT_EQ(reinterpret_cast<TComponent*>(host_.PropForm())->Owner(), nullptr);
  // Host and module each have their own copy of the layer and so their own application object; the
  // owner must be neither null nor the host's one.
  TComponent* windowOwner = AsForm(host_.ExerForm())->Owner();
  EXPECT_NE(windowOwner, nullptr);
  EXPECT_NE(windowOwner, Application);

  EXPECT_EQ(host_.Show(1, 2), -1);
  // Nothing cleared the record since SetUp, so Initialize and Show together may raise only one
  // box. It lands in the host's Application because that object was handed to Initialize.
  ASSERT_EQ(Application->RecordedMessages().size(), 1u);
  const TMessageRecord& box = Application->RecordedMessages()[0];
  EXPECT_EQ(box.text, "Ombrelina - Czytanie:\nBłąd ładowania danych tekstowych."_cp);
  EXPECT_EQ(box.type, mtError);
  EXPECT_EQ(box.buttons, TMsgDlgButtons(mbOK));
  EXPECT_EQ(box.caption, "Błąd"_cp);
  host_.Finalize();
}

// The control named name anywhere below container, as a host finds it.
TControl* FindByName(TWinControl* container, const std::string& name) {
  // Searches depth first and tests a child before going into it, so the first match in that order
  // wins. The container's own name is not tested, and a name found nowhere gives null.
  for (int i = 0; i < container->ControlCount(); ++i) {
    TControl* child = container->Controls(i);
    if (child->Name() == name) return child;
    // Only windowed controls can hold children; for the others this is null and the search moves
    // on to the next sibling.
    if (TWinControl* inner = child->AsWinControl())
      if (TControl* found = FindByName(inner, name)) return found;
  }
  return nullptr;
}

TEST_F(BoundaryTest, HostEmbedsThePanelAndSetsItsControlsByName) {
  host_.Initialize(Application, Screen);
  TPanel* panel = host_.Panel();
  ASSERT_NE(panel, nullptr);
  TForm dialog(nullptr);
  panel->SetParent(&dialog);
  dialog.Show();
  // The casts are unchecked, but a null from the search stays null and is caught by the assertion
  // below.
  auto* sets = static_cast<TCheckBox*>(FindByName(panel, "ZirwantelosCkZestawy"));
  auto* levels = static_cast<TCheckBox*>(FindByName(panel, "ZirwantelosCkPoziom"));
  auto* tempo = static_cast<TComboBox*>(FindByName(panel, "ZirwantelosCBSzybkosc"));
  ASSERT_TRUE(sets && levels && tempo);
  EXPECT_STREQ(sets->ClassName(), "TCheckBox");
  EXPECT_TRUE(levels->Checked());
  sets->SetChecked(true);  // the module's handler makes the two ways exclusive
  EXPECT_FALSE(levels->Checked());
  EXPECT_EQ(tempo->ItemIndex(), 1);
  // Hands the panel back to the module's settings form before Finalize, so that the host's dialog,
  // which lives until the end of the test, no longer holds a control of the module.
  panel->SetParent(reinterpret_cast<TWinControl*>(host_.PropForm()));
  dialog.Hide();
  host_.Finalize();
  EXPECT_TRUE(Application->RecordedMessages().empty());
}

TEST_F(BoundaryTest, UnloadingLeavesTheHostsObjectsInService) {
  SCRIPT_INIT info;
  host_.ScriptInfo(&info);
  EXPECT_EQ(host_.Unload(), 0);  // never initialised: nothing to put back

  // A second library object takes the full path of load, initialise, finalise and unload, after
  // the fixture's own one was unloaded without ever being initialised.
  trv::ModuleLibrary second;
  ASSERT_TRUE(second.Load(BuiltModulePath())) << second.Error();
  second.Initialize(Application, Screen);
  second.Finalize();
  EXPECT_EQ(second.Unload(), 0);

  // The host's application still works after the module has gone.
  EXPECT_EQ(MessageDlg("po", mtError, mbCancel), mrCancel);
  EXPECT_EQ(Application->RecordedMessages().back().text, "po");
}

// Cases that need an archive next to the host executable run in a copy of this program placed
// in a folder of its own beside a fixture archive.
class BoundaryWithArchiveTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folders;
    // the removal that follows clears what an earlier process with the same id may have left.
    dir_ = fs::temp_directory_path() / ("trv-boundary-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "appdata" / "Kestu" / "Teloruvan");
    // The copy follows the link and so yields a real executable. In the child, /proc/self/exe then
    // names this copy, and its folder is the one that holds the fixture archive.
    fs::copy_file("/proc/self/exe", dir_ / "boundary_tests");
    fs::permissions(dir_ / "boundary_tests", fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A failed assertion here ends only this helper; the calling test still goes on to run the
  // child.
  void WriteArchive(const std::vector<trv::ArchiveItem>& items) {
    std::string error;
    ASSERT_TRUE(trv::WriteArchiveFile((dir_ / "trv_Zirwantelos.dat").string(), items, &error)) << error;
  }

  // Runs one child test by name and returns its exit code, or -1 when the shell did not exit
  // normally. The DISABLED_ prefix keeps the child halves out of an ordinary run, hence the flag
  // that allows them.
  int RunChild(const std::string& test) {
    const std::string command = "cd '" + dir_.string() + "' && TRV_BOUNDARY_CHILD=1 APPDATA='" +
                                (dir_ / "appdata").string() +
                                "' ./boundary_tests --gtest_also_run_disabled_tests" +
                                " --gtest_filter=BoundaryChild.DISABLED_" + test + " > child.log 2>&1";
    const int status = std::system(command.c_str());
    childOutput_ = test_support::ReadWholeFile((dir_ / "child.log").string());
    // A filter that matched nothing would pass vacuously.
    EXPECT_NE(childOutput_.find("[  PASSED  ] 1 test."), std::string::npos) << childOutput_;
    // The system call gives a wait status, not an exit code: an exit with 1 arrives as 256 and has
    // to be unpacked.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
  // Kept from the last run so that a failing test can print what the child reported.
  std::string childOutput_;
};

// Enough material for Initialize to return 0; with the levels file left out it returns -1.
std::vector<trv::ArchiveItem> SmallMaterial() {
  return {
      {"trv_ZirwantelosPoziomy.txt", "POZIOM 1\n1 # kot pies koń mysz\n2 # dom las rzeka góra\n"_cp, 1},
      {"trv_ZirwantelosZestawy.txt", "ZESTAWY\n1 # mama tata brat siostra\n"_cp, 1},
  };
}

TEST_F(BoundaryWithArchiveTest, InitialisesAndRunsASessionThatIsClosedAtOnce) {
  WriteArchive(SmallMaterial());
  EXPECT_EQ(RunChild("SessionClosedBeforeAnyTask"), 0) << childOutput_;
}

TEST_F(BoundaryWithArchiveTest, ArchiveWithoutTheLevelsFileFails) {
  WriteArchive({{"trv_ZirwantelosZestawy.txt", "ZESTAWY\n1 # mama tata brat siostra\n", 1}});
  EXPECT_EQ(RunChild("MaterialMissing"), 0) << childOutput_;
}

// The child halves: run only inside the copy made above.
std::vector<TRN_RESULTS> received;
// The callback is a plain function without captures, so the results go to a global, copied because
// the module passes them by reference.
void Collect(TRN_RESULTS& results) { received.push_back(results); }

// Runs two sessions in one initialised module, then reads the log. It relies on the APPDATA folder
// that RunChild sets up.
TEST(BoundaryChild, DISABLED_SessionClosedBeforeAnyTask) {
  trv::ModuleLibrary host;
  ASSERT_TRUE(host.Load(BuiltModulePath())) << host.Error();
  ASSERT_EQ(host.Initialize(Application, Screen), 0);
  ASSERT_EQ(host.SetCallback(&Collect), 0);
  Application->ClearRecordedMessages();

  int idleCalls = 0;
  // Show returns only once the window is closed, so the hook does the closing from inside it: the
  // first call closes the window, later calls leave it alone.
  Application->SetIdleHook([&] {
    if (idleCalls++ > 0) return false;
    AsForm(host.ExerForm())->Close();
    return true;
  });
  EXPECT_EQ(host.Show(7, -3), 0);
  // The hook refers to locals of this test, so it is taken out as soon as the session is over.
  Application->SetIdleHook(nullptr);
  // The session read the settings panel without a complaint.
  for (const TMessageRecord& box : Application->RecordedMessages())
    ADD_FAILURE() << "message box: " << box.text;

  ASSERT_EQ(received.size(), 1u);
  const TRN_RESULTS& r = received[0];
  EXPECT_EQ(r.HostArg1, 7);
  EXPECT_EQ(r.HostArg2, -3);
  EXPECT_EQ(r.Total, 0);
  EXPECT_EQ(r.LevelStart, 100);
  EXPECT_EQ(r.LevelStop, 0);
  // With no task done Total is 0, and the percentage must still be a plain 0; a NaN from 0 / 0
  // would fail this comparison.
  EXPECT_EQ(r.Percent, 0.0);
  // Closing the window before any task is not reported as a break by the user.
  EXPECT_FALSE(r.UsrBreak);

  // A second session hands the same numbers back only when given them again.
  Application->SetIdleHook([&] {
    AsForm(host.ExerForm())->Close();
    return false;
  });
  // Other numbers than the first time, so values kept over from the first session would show.
  EXPECT_EQ(host.Show(100, 200), 0);
  Application->SetIdleHook(nullptr);
  EXPECT_TRUE(Application->RecordedMessages().empty());
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1].HostArg1, 100);
  EXPECT_EQ(received[1].HostArg2, 200);
  host.Finalize();

  // Each session closed with its two log entries (the test clock's day is 2026-03-15).
  const std::string log = test_support::ReadWholeFile(std::string(std::getenv("APPDATA")) +
                                                      "/Kestu/Teloruvan/Log/trv_Zirwantelos/2026-03-15.log");
  const std::string closing = " > "_cp + "Zamknięcie: Ekranow=0;CzasPracy=0:00:00;Percent=0;UsrBreak=0;"_cp;
  const std::string results =
      " > Ustawienia: LevelStart=100;LevelStop=0;Correct=0;Incorrect=0;Total=0;TimeExp=0;\r\n";
  std::size_t first = log.find(closing);
  ASSERT_NE(first, std::string::npos) << log;
  // The search starts one past the first hit, so only a second entry, from the second session, can
  // satisfy it.
  EXPECT_NE(log.find(closing, first + 1), std::string::npos) << log;
  EXPECT_NE(log.find(results), std::string::npos) << log;
}

TEST(BoundaryChild, DISABLED_MaterialMissing) {
  trv::ModuleLibrary host;
  ASSERT_TRUE(host.Load(BuiltModulePath())) << host.Error();
  EXPECT_EQ(host.Initialize(Application, Screen), -1);
  EXPECT_NE(host.Panel(), nullptr);
  // Drops whatever Initialize recorded, so the single box counted below comes from Show.
  Application->ClearRecordedMessages();
  EXPECT_EQ(host.Show(1, 2), -1);
  ASSERT_EQ(Application->RecordedMessages().size(), 1u);
  EXPECT_EQ(Application->RecordedMessages()[0].text,
            "Ombrelina - Czytanie:\nBłąd ładowania danych tekstowych."_cp);
  host.Finalize();
}

}  // namespace

#include <memory>
#include <string>

#include "UiTest.h"
#include "platform/Cp1250.h"
#include "ui/Button.h"
#include "ui/Exception.h"
#include "ui/Form.h"
#include "ui/Simulate.h"

namespace {

class MessageBoxTest : public UiTest {
 protected:
  const TMessageRecord& Last() { return Application->RecordedMessages().back(); }
};

TEST_F(MessageBoxTest, BoxesAreRecordedAndAnsweredWithoutAPerson) {
  Application->SetTitle("Teloruvan");
  ShowMessage("Błąd alokacji pamięci!"_cp);
  EXPECT_EQ(Last().text, "Błąd alokacji pamięci!"_cp);
  EXPECT_EQ(Last().caption, "Teloruvan");
  EXPECT_EQ(Last().type, mtCustom);
  EXPECT_EQ(Last().buttons, TMsgDlgButtons(mbOK));
  EXPECT_EQ(Last().answer, mrOk);

  EXPECT_EQ(MessageDlg("Wartość poza zakresem: 0."_cp, mtError, mbCancel), mrCancel);
  EXPECT_EQ(Last().caption, "Error");
  EXPECT_EQ(Last().type, mtError);
  EXPECT_EQ(Last().buttons, TMsgDlgButtons(mbCancel));

  Application->QueueMessageAnswer(mrNo);
  EXPECT_EQ(Application->MessageBox("Dalej?", "Pytanie", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(Last().type, mtConfirmation);
  EXPECT_EQ(Last().buttons, TMsgDlgButtons(mbYes) << mbNo);
  EXPECT_EQ(Application->MessageBox("Dalej?", "Pytanie", MB_YESNO), IDYES);
  EXPECT_EQ(Application->RecordedMessages().size(), 4u);
}

TEST_F(MessageBoxTest, ErrorDisplayEndsTheMessageWithAFullStop) {
  Application->SetTitle("Teloruvan");
  struct Case {
    std::string message, shown;
  };
  const Case cases[] = {
      {"Błąd"_cp, "Błąd."_cp}, {"Koniec.", "Koniec."}, {"", ""}, {"Co?", "Co?."}, {"Stop!", "Stop!"}};
  for (const Case& c : cases) {
    Application->ShowException(Exception(c.message));
    EXPECT_EQ(Last().text, c.shown);
    EXPECT_EQ(Last().caption, "Teloruvan");
    EXPECT_EQ(Last().type, mtError);
  }
}

TEST_F(MessageBoxTest, AnErrorEscapingAHandlerIsShownAndGoesNoFurther) {
  TForm form(nullptr);
  auto* button = new TButton(&form);
  button->SetParent(&form);
  bool second = false;
  button->OnClick = [&](TObject*) {
    if (!second) throw Exception("Zła wartość"_cp);
    throw 5;
  };
  form.Show();
  trv::ClickControl(button);
  second = true;
  trv::ClickControl(button);
  ASSERT_EQ(Application->RecordedMessages().size(), 2u);
  EXPECT_EQ(Application->RecordedMessages()[0].text, "Zła wartość."_cp);
  EXPECT_EQ(Application->RecordedMessages()[1].text, "");
}

}  // namespace

/*
 * Checks message boxes at two levels. Calls through Application and the free functions are
 * answered without a person and leave a record, which the tests read back for text, caption, type,
 * buttons and answer. The dialog itself is checked apart from that: trv::MakeMessageBox builds a
 * QMessageBox that is inspected but not shown, and trv::AnswerOf turns a Qt result into the
 * program's answer. The last test looks at texts Qt supplies by itself.
 */
#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <memory>
#include <string>

#include "UiTest.h"
#include "platform/Cp1250.h"
#include "ui/Button.h"
#include "ui/Exception.h"
#include "ui/Form.h"
#include "ui/QtMessageBox.h"
#include "ui/Simulate.h"

namespace {

class MessageBoxTest : public UiTest {
 protected:
  // Needs at least one recorded box, since back() on an empty container is undefined. Each check
  // calls it afresh and so sees the newest box.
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

  // MessageDlg takes its caption from the type, not from the title set above: mtError gives
  // "Błąd".
  EXPECT_EQ(MessageDlg("Wartość poza zakresem: 0."_cp, mtError, mbOK), mrOk);
  EXPECT_EQ(Last().caption, "Błąd"_cp);
  EXPECT_EQ(Last().type, mtError);
  EXPECT_EQ(Last().buttons, TMsgDlgButtons(mbOK));
  MessageDlg("Uwaga.", mtWarning, mbOK);
  EXPECT_EQ(Last().caption, "Uwaga");
  MessageDlg("Informacja.", mtInformation, mbOK);
  EXPECT_EQ(Last().caption, "Informacja");

  // A queued answer serves one box. The first question returns IDNO, the same question asked again
  // falls back to its first button, IDYES.
  Application->QueueMessageAnswer(mrNo);
  EXPECT_EQ(Application->MessageBox("Dalej?", "Pytanie", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(Last().type, mtConfirmation);
  EXPECT_EQ(Last().buttons, TMsgDlgButtons(mbYes) << mbNo);
  EXPECT_EQ(Application->MessageBox("Dalej?", "Pytanie", MB_YESNO), IDYES);
  // One ShowMessage, three MessageDlg and two MessageBox calls make six, so the record must start
  // empty for each test.
  EXPECT_EQ(Application->RecordedMessages().size(), 6u);
}

TEST_F(MessageBoxTest, ErrorDisplayEndsTheMessageWithAFullStop) {
  Application->SetTitle("Teloruvan");
  struct Case {
    std::string message, shown;
  };
  // An empty text stays empty, and a final "." or "!" is kept as it is. A question mark does not
  // count as an ending, so "Co?" becomes "Co?.".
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
    // An int carries no message, so its box is recorded with an empty text.
    throw 5;
  };
  form.Show();
  trv::ClickControl(button);
  second = true;
  trv::ClickControl(button);
  // Stops the test here on a wrong count, because the lines below index both records.
  ASSERT_EQ(Application->RecordedMessages().size(), 2u);
  EXPECT_EQ(Application->RecordedMessages()[0].text, "Zła wartość."_cp);
  EXPECT_EQ(Application->RecordedMessages()[1].text, "");
}

// The dialog a person sees: Polish title and buttons, and the answer of the button pressed.
TEST_F(MessageBoxTest, TheQtDialogSpeaksPolish) {
  struct Case {
    TMsgDlgBtn button;
    QMessageBox::StandardButton qt;
    const char* caption;
    int answer;
  };
  const Case cases[] = {
      {mbOK, QMessageBox::Ok, "OK", mrOk},
      {mbCancel, QMessageBox::Cancel, "Anuluj", mrCancel},
      {mbYes, QMessageBox::Yes, "Tak", mrYes},
      {mbNo, QMessageBox::No, "Nie", mrNo},
      {mbAbort, QMessageBox::Abort, "Przerwij", mrAbort},
      {mbRetry, QMessageBox::Retry, "Ponów", mrRetry},
      {mbIgnore, QMessageBox::Ignore, "Ignoruj", mrIgnore},
  };
  TMsgDlgButtons all;
  // One box with every button of the table lets the loop below check each row against it.
  for (const Case& c : cases) all << c.button;
  std::unique_ptr<QMessageBox> box =
      trv::MakeMessageBox({"Nie można otworzyć pliku."_cp, MessageDlgCaption(mtError), mtError, all});
  EXPECT_EQ(box->windowTitle(), QString::fromUtf8("Błąd"));
  EXPECT_EQ(box->text(), QString::fromUtf8("Nie można otworzyć pliku."));
  EXPECT_EQ(box->icon(), QMessageBox::Critical);
  for (const Case& c : cases) {
    ASSERT_NE(box->button(c.qt), nullptr) << c.caption;
    EXPECT_EQ(box->button(c.qt)->text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(trv::AnswerOf(c.qt, all), c.answer) << c.caption;
  }
  // Closed by Esc or the close box: Cancel when the box has it, else its first button.
  EXPECT_EQ(trv::AnswerOf(-1, TMsgDlgButtons(mbOK) << mbCancel), mrCancel);
  EXPECT_EQ(trv::AnswerOf(-1, TMsgDlgButtons(mbYes) << mbNo), mrYes);

  // An empty button set still yields a box that can be closed, with a single OK.
  std::unique_ptr<QMessageBox> plain = trv::MakeMessageBox({"Gotowe.", "Teloruvan", mtCustom, {}});
  ASSERT_EQ(plain->buttons().size(), 1);
  EXPECT_EQ(plain->buttons()[0]->text(), "OK");
  EXPECT_EQ(plain->icon(), QMessageBox::NoIcon);
}

// Where Qt draws its own texts, they come from its Polish translations.
TEST_F(MessageBoxTest, QtsOwnTextsArePolish) {
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Cancel | QMessageBox::Close | QMessageBox::Save);
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove('&'), "Anuluj");
  EXPECT_EQ(box.button(QMessageBox::Close)->text().remove('&'), "Zamknij");
  // The key must keep its "&" to be found in the translations; only the result is stripped of the
  // mnemonic mark.
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo").remove('&'), "Cofnij");
}

}  // namespace

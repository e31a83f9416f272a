// CThisPanelCont: this module's layer of the settings form. It adds the group "Materiał
// ćwiczeniowy", in which the therapist trains either by levels of difficulty (CkPoziom with the
// starting level) or on one category of material (CkZestawy with CBKategoria), and assembles the
// whole settings panel in its fixed order (BuildPanel).
//
// The two ways of choosing material are exclusive: checking one unchecks the other, and only
// the controls of the checked one are enabled. materialTree holds the module's limits; its
// fourth child is the highest starting level (12).
//
// Ownership as in CBasePanelCont: the controls belong to the owner handed to the builders and go
// with the panel that holds them.
#pragma once

#include <string>
#include <vector>

#include "scenario/Cwezel.h"
#include "settings/Cbasepanelcont.h"

class CThisPanelCont : public CBasePanelCont {
 public:
  // The level row can be switched off (it is the levels mode), the reaction time too; the
  // training time and the corrections are always on.
  explicit CThisPanelCont(TComponent* owner);
  ~CThisPanelCont() override;

  const char* ClassName() const override { return "CThisPanelCont"; }

  // The highest starting level the panel offers (materialTree's fourth child).
  static constexpr int kHighestStartLevel = 12;
  // The categories of CBKategoria in their order (Windows-1250); category k trains on the k-th
  // group of the sets file.
  static const std::vector<std::string>& Categories();

  // Builds the whole panel into target with owner as the controls' owner and makes form a dialog
  // around it. Unless keepColour, target gets the panel colour 140 169 217; groupColor fills the
  // groups.
  void BuildPanel(TPanel* target, TComponent* owner, TForm* form, bool keepColour, TColor groupColor);
  void BuildMaterialGroup(TPanel* target, TComponent* owner, TColor groupColor);
  // The group "Podpowiedzi i trudność" below the basic settings: which cues the patient may ask
  // for and in which order, how many words a task offers, and whether a right answer after a cue
  // counts as right. Its defaults (no cue, four words, counted right) give the plain exercise.
  void BuildCueGroup(TPanel* target, TComponent* owner, TColor groupColor);
  // The orders of CBPodpowiedzKolejnosc, each as the cue letters (h hear, l letter, f fewer) and
  // its caption (Windows-1250).
  struct CueOrder {
    const char* letters;
    const char* caption;
  };
  static const std::vector<CueOrder>& CueOrders();
  // The cues switched on, in the order of CueOrders()[orderIndex] (the first for an index out of
  // range), as their letters.
  static std::string CueLetters(int orderIndex, bool hear, bool letter, bool fewer);
  // The names (without the module prefix) of the group's controls whose values the settings
  // snapshot gives only after the others, and only when one of them is off its default.
  static const std::vector<std::string>& CueControlNames();
  // Makes the highest starting level materialTree's limit, lowering EPoziom's number to it when
  // it is above.
  void UpdateLevelRange();

  void CkPoziomClick(TObject* sender);
  void CkZestawyClick(TObject* sender);

  TPanel* MaterialGroup = nullptr;
  TShape* MaterialShape = nullptr;
  TLabel* MaterialTitle = nullptr;
  TCheckBox* CkZestawy = nullptr;
  TComboBox* CBKategoria = nullptr;
  CWezel<int> materialTree;

  TPanel* CueGroup = nullptr;
  TShape* CueShape = nullptr;
  TLabel* CueTitle = nullptr;
  TCheckBox* CkPodpowiedzGlos = nullptr;
  TCheckBox* CkPodpowiedzLitera = nullptr;
  TCheckBox* CkPodpowiedzMniej = nullptr;
  TComboBox* CBPodpowiedzKolejnosc = nullptr;
  TLabel* LLiczbaSlow = nullptr;
  TComboBox* CBLiczbaSlow = nullptr;
  TCheckBox* CkPodpowiedzDobrze = nullptr;

 private:
  // Makes the ways of choosing material exclusive after clicked changed.
  void MaterialClick(TCheckBox* clicked);
};

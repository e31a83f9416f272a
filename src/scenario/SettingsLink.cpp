/*
 * Maps each control enumerator to a fixed name through three overloads chosen by the enumeration's
 * type. The same enumerator name can therefore stand for different controls: CzasTreningu gives
 * "CkCzasTreningu" as a check box and "ECzasTreningu" as an edit. The results point to string
 * literals, so callers must not free them.
 */
#include "scenario/SettingsLink.h"

namespace trv {

const char* ControlName(CSettingsLink::Check box) {
  using C = CSettingsLink::Check;
  switch (box) {
    case C::Poziom:
      return "CkPoziom";
    case C::Zestawy:
      return "CkZestawy";
    case C::CzasTreningu:
      return "CkCzasTreningu";
    case C::CzasReakcji:
      return "CkCzasReakcji";
    case C::LiczbaPoprawek:
      return "CkLiczbaPoprawek";
    case C::Klawiatura:
      return "CkKlawiatura";
    case C::Panel:
      return "CkPanel";
    case C::Mysz:
      return "CkMysz";
    case C::Ekran:
      return "CkEkran";
    case C::InformacjaWzrokowa:
      return "CkInformacjaWzrokowa";
    case C::InformacjaSluchowa:
      return "CkInformacjaSluchowa";
    case C::InformacjaZmianyPoziomu:
      return "CkInformacjaZmianyPoziomu";
  }
  // Reached only for a value outside the enumeration; as the switch has no default, a compiler can
  // warn when a new enumerator lacks its case.
  return "";
}

const char* ControlName(CSettingsLink::Edit edit) {
  using E = CSettingsLink::Edit;
  switch (edit) {
    case E::CzasTreningu:
      return "ECzasTreningu";
    case E::CzasReakcji:
      return "ECzasReakcji";
    case E::LiczbaPoprawek:
      return "ELiczbaPoprawek";
    case E::PoziomNizszy:
      return "EPoziomNizszy";
    case E::PoziomWyzszy:
      return "EPoziomWyzszy";
  }
  return "";
}

const char* ControlName(CSettingsLink::Combo combo) {
  using B = CSettingsLink::Combo;
  switch (combo) {
    case B::Kategoria:
      return "CBKategoria";
    case B::InfoPanel:
      return "CBInfoPanel";
    case B::Szybkosc:
      return "CBSzybkosc";
  }
  return "";
}

}  // namespace trv

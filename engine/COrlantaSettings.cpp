// Taking the training's settings from the settings panel, and the log line that records them.
#include "COrlanta.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "Log.h"
#include "MessageBox.h"
#include "StrToInt.h"

namespace {

// Copies the settings panel's controls into the engine's properties and logs the result. A table
// drives the number edits, then come the switches, which may overwrite numbers just read, the
// material level, and last the devices and feedback. A text that does not convert ends the copy
// with an error message; fields stored before that point keep their new values, and no log line is
// written.
constexpr const char* kSetPropertiesFailed = "Orlanta - B\xb3\xb9" "d w funkcji SetPropertiesFromForm().";

struct NumberStep {
  const char* edit;
  int CProperties::*field;
  // Added to the typed number: with -1 a typed level "3" is stored as the 0-based 2.
  int offset;
  bool onlyWhenPresent;
};

// The guarded block: one failing conversion stops it, leaving the later fields as they were.
constexpr NumberStep kNumberSteps[] = {
    {"EPoziom", &CProperties::Poziom, -1, false},
    {"ECzasTreningu", &CProperties::CzasTreningu, 0, false},
    {"ECzasReakcji", &CProperties::CzasReakcji, 0, false},
    {"ELiczbaPoprawek", &CProperties::LiczbaPoprawek, 0, false},
    {"EMinLiczbaZadan", &CProperties::MinLiczbaZadan, 0, true},
    {"EPoziomWyzszy", &CProperties::PoziomWyzszy, 0, false},
    {"EPoziomNizszy", &CProperties::PoziomNizszy, 0, false},
};

constexpr int kNoLimit = 1380;

std::optional<int> ReadNumber(const ISettingsPanel& panel, const char* edit, int offset) {
  const auto value = TryStrToInt(panel.Text(edit));
  if (!value) return std::nullopt;
  // Widened first, so the lowest int with offset -1 becomes -2147483649 instead of overflowing.
  const std::int64_t shifted = std::int64_t{*value} + offset;
  // The lower bound is enough because the offsets passed here are 0 or -1; a positive offset would
  // need an upper test as well.
  if (shifted < std::numeric_limits<int>::min()) return std::nullopt;
  return static_cast<int>(shifted);
}

std::string PlusOne(int value) { return std::to_string(static_cast<long long>(value) + 1); }

std::string PropertiesLine(const CProperties& p) {
  // The literals are split because a hex escape swallows every hex digit that follows it, and the
  // letters a and c are such digits.
  return "W\xb3" "a\x9c" "ciwo\x9c" "ci: Poziom=" + PlusOne(p.Poziom) + ";PozMaterial=" + PlusOne(p.PozMaterial) +
         ";CzasTreningu=" + std::to_string(p.CzasTreningu) + ";MaterialCw=" + (p.MaterialCw ? "1" : "0") +
         ";Kategoria=" + std::to_string(p.Kategoria) + ";Analiza=" + (p.Analiza ? "1" : "0") + ";";
}

bool ReadNumberSteps(const ISettingsPanel& panel, CProperties& p) {
  for (const NumberStep& step : kNumberSteps) {
    if (step.onlyWhenPresent && !panel.HasControl(step.edit)) continue;
    const auto value = ReadNumber(panel, step.edit, step.offset);
    if (!value) return false;
    p.*step.field = *value;
  }
  // Reached only when no step failed. The first item gives 1, and no selection (-1) gives 0.
  p.Szybkosc = panel.ItemIndex("CBSzybkosc") + 1;
  return true;
}

void ReadSwitches(const ISettingsPanel& panel, CProperties& p) {
  // Must run after the number steps, since an unchecked limit replaces the number just read from
  // its edit.
  if (!panel.Checked("CkCzasTreningu")) p.CzasTreningu = kNoLimit;
  if (!panel.Checked("CkCzasReakcji")) p.CzasReakcji = kNoLimit;
  if (!panel.Checked("CkLiczbaPoprawek")) p.LiczbaPoprawek = 0;
  p.MaterialCw = panel.Checked("CkPoziomMaterial");
  // With neither button checked, Kategoria keeps its earlier value.
  if (panel.Checked("RBKategorie")) {
    p.Kategoria = 0;
  } else if (panel.Checked("RBDodatkowy")) {
    p.Kategoria = 1;
  }
}

void ReadDevicesAndFeedback(const ISettingsPanel& panel, CProperties& p) {
  p.FrazaPomocnicza = true;
  p.Analiza = false;
  p.Detekcja = true;
  p.Klawiatura = panel.Checked("CkKlawiatura");
  p.Panel = panel.Checked("CkPanel");
  p.Mysz = panel.Checked("CkMysz");
  p.Ekran = panel.Checked("CkEkran");
  // Has to come after Mysz is read, or the mouse box would undo it.
  if (p.Ekran) p.Mysz = true;
  p.InformacjaWzrokowa = panel.Checked("CkInformacjaWzrokowa");
  p.InformacjaSluchowa = panel.Checked("CkInformacjaSluchowa");
  p.InformacjaZmianyPoziomu = panel.Checked("CkInformacjaZmianyPoziomu");
  p.Informacja = panel.ItemIndex("CBInfoPanel");
}

}  // namespace

void COrlanta::SetPropertiesFromForm() {
  if (!panel_) return;
  CProperties& p = properties_;
  if (!ReadNumberSteps(*panel_, p)) {
    ShowMessageBox(MsgKind::Error, kSetPropertiesFailed);
    return;
  }
  ReadSwitches(*panel_, p);
  // The material level is read outside the guarded block; a text that is not a number gets the same message
  // instead of an unhandled failure, and stops the copy before the log line as the guarded block does.
  const auto materialLevel = ReadNumber(*panel_, "EPoziomMaterial", -1);
  if (!materialLevel) {
    ShowMessageBox(MsgKind::Error, kSetPropertiesFailed);
    return;
  }
  p.PozMaterial = *materialLevel;
  ReadDevicesAndFeedback(*panel_, p);
  WriteLog(kLogSource, PropertiesLine(p));
}

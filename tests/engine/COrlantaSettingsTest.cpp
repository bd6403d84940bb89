// Tests of taking the settings from the panel: conversions, check boxes, the guarded block and the log line.
#include "EngineTestSupport.h"

namespace enginetest {
namespace {

// Sets texts and check boxes on a fake panel, lets SetPropertiesFromForm() convert them and checks
// the resulting CProperties fields, the log line and the error message. SetUp() attaches the panel
// in its initial state, so a test changes just the controls it is about. The six numeric fields
// from Poziom to PoziomNizszy are read in order; a text that is not a number stops the copy at
// that point, keeps what was already taken, raises one message and leaves out the log line.
class SettingsTest : public EngineEnvironment {
 protected:
  void SetUp() override {
    EngineEnvironment::SetUp();
    engine = std::make_unique<COrlanta>((folder_ / "none.dat").string());
    engine->SetSettingsPanel(&panel);
    panel.SetInitialState();
  }
  // Keeps the lines that begin with the properties prefix, which W() brings into the encoding of
  // the log; rfind() with position 0 tests the start alone.
  std::vector<std::string> PropertiesLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : LogMessages())
      if (line.rfind(W("Właściwości: "), 0) == 0) lines.push_back(line);
    return lines;
  }
  FakeSettingsPanel panel;
  std::unique_ptr<COrlanta> engine;
};

TEST_F(SettingsTest, InitialPanel) {
  engine->SetPropertiesFromForm();
  const CProperties& p = engine->Properties();
  EXPECT_EQ(p.Poziom, 0);
  EXPECT_EQ(p.CzasTreningu, 30);
  EXPECT_EQ(p.CzasReakcji, 1380);  // its check box starts unchecked
  EXPECT_EQ(p.LiczbaPoprawek, 2);
  EXPECT_EQ(p.MinLiczbaZadan, 3);  // the panel has no such edit
  EXPECT_EQ(p.PoziomWyzszy, 80);
  EXPECT_EQ(p.PoziomNizszy, 60);
  EXPECT_EQ(p.Szybkosc, 2);
  EXPECT_FALSE(p.MaterialCw);
  EXPECT_EQ(p.Kategoria, 0);
  EXPECT_EQ(p.PozMaterial, 0);
  EXPECT_TRUE(p.Klawiatura);
  EXPECT_FALSE(p.Panel);
  EXPECT_TRUE(p.Mysz);
  EXPECT_FALSE(p.Ekran);
  EXPECT_TRUE(p.InformacjaWzrokowa);
  EXPECT_FALSE(p.InformacjaSluchowa);
  EXPECT_FALSE(p.InformacjaZmianyPoziomu);
  EXPECT_EQ(p.Informacja, 1);
  EXPECT_TRUE(p.FrazaPomocnicza);
  EXPECT_FALSE(p.Analiza);
  EXPECT_TRUE(p.Detekcja);
  // Both levels are stored from zero but logged from one, as the panel shows them: Poziom 0 prints
  // as 1.
  EXPECT_EQ(PropertiesLines(), (std::vector<std::string>{W(
                                   "Właściwości: Poziom=1;PozMaterial=1;CzasTreningu=30;MaterialCw=0;Kategoria=0;Analiza=0;")}));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(SettingsTest, LevelThreeMaterialLevelTwoFifteenMinutes) {
  panel.texts["EPoziom"] = "3";
  // The material level is read although MaterialCw is off, so the log shows PozMaterial=2 next to
  // MaterialCw=0.
  panel.texts["EPoziomMaterial"] = "2";
  panel.texts["ECzasTreningu"] = "15";
  engine->SetPropertiesFromForm();
  EXPECT_EQ(PropertiesLines(), (std::vector<std::string>{W(
                                   "Właściwości: Poziom=3;PozMaterial=2;CzasTreningu=15;MaterialCw=0;Kategoria=0;Analiza=0;")}));
}

TEST_F(SettingsTest, UncheckedLimitsMeanNoLimit) {
  panel.checked.erase("CkCzasTreningu");
  panel.checked.erase("CkCzasReakcji");
  panel.checked.erase("CkLiczbaPoprawek");
  engine->SetPropertiesFromForm();
  // The edits still hold their texts, but an unchecked box makes the engine ignore them: both
  // times take 1380 and the corrections take 0.
  EXPECT_EQ(engine->Properties().CzasTreningu, 1380);
  EXPECT_EQ(engine->Properties().CzasReakcji, 1380);
  EXPECT_EQ(engine->Properties().LiczbaPoprawek, 0);
  ASSERT_EQ(PropertiesLines().size(), 1u);
  EXPECT_NE(PropertiesLines()[0].find(";CzasTreningu=1380;"), std::string::npos);
}

TEST_F(SettingsTest, TouchScreenForcesTheMouse) {
  panel.checked.erase("CkMysz");
  panel.checked.insert("CkEkran");
  engine->SetPropertiesFromForm();
  // Ekran switches Mysz on whatever the mouse box says.
  EXPECT_TRUE(engine->Properties().Mysz);
  EXPECT_TRUE(engine->Properties().Ekran);
}

TEST_F(SettingsTest, MaterialPartAndCategoryButtons) {
  panel.checked.insert("CkPoziomMaterial");
  panel.checked.erase("RBKategorie");
  panel.checked.insert("RBDodatkowy");
  engine->SetPropertiesFromForm();
  EXPECT_TRUE(engine->Properties().MaterialCw);
  EXPECT_EQ(engine->Properties().Kategoria, 1);

  panel.checked.erase("RBDodatkowy");  // neither button checked: the part stays
  engine->SetPropertiesFromForm();
  EXPECT_EQ(engine->Properties().Kategoria, 1);
  EXPECT_NE(PropertiesLines().back().find(";MaterialCw=1;Kategoria=1;"), std::string::npos);
}

TEST_F(SettingsTest, MinimumTaskCountIsReadWhenThePanelHasIt) {
  panel.texts["EMinLiczbaZadan"] = "5";
  engine->SetPropertiesFromForm();
  EXPECT_EQ(engine->Properties().MinLiczbaZadan, 5);
}

TEST_F(SettingsTest, HexadecimalAndSignedTextsConvert) {
  // The dollar sign marks a hexadecimal number, as in Delphi: $10 is 16, stored as 15 because
  // levels are held from zero.
  panel.texts["EPoziom"] = "$10";
  panel.texts["ECzasTreningu"] = "+45";
  engine->SetPropertiesFromForm();
  EXPECT_EQ(engine->Properties().Poziom, 15);
  EXPECT_EQ(engine->Properties().CzasTreningu, 45);
}

struct FailureCase {
  const char* edit;
  int readBefore;  // how many of the six numeric fields below take their new value
};

class SettingsFailureTest : public SettingsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SettingsFailureTest, NonNumericTextStopsTheCopy) {
  panel.texts = {{"EPoziom", "4"},        {"ECzasTreningu", "15"}, {"ECzasReakcji", "7"},  {"ELiczbaPoprawek", "1"},
                 {"EPoziomWyzszy", "90"}, {"EPoziomNizszy", "50"}, {"EPoziomMaterial", "3"}};
  panel.texts[GetParam().edit] = "abc";
  // CkCzasReakcji starts unchecked and would give 1380 instead of 7; CkPoziomMaterial lets
  // MaterialCw show whether the copy got past the six fields.
  panel.checked.insert({"CkPoziomMaterial", "CkCzasReakcji"});
  engine->SetPropertiesFromForm();

  const CProperties& p = engine->Properties();
  const CProperties defaults;
  // The first value is 3 because the text 4 counts from one.
  const int fresh[] = {3, 15, 7, 1, 90, 50};
  const int previous[] = {defaults.Poziom,         defaults.CzasTreningu,  defaults.CzasReakcji,
                          defaults.LiczbaPoprawek, defaults.PoziomWyzszy, defaults.PoziomNizszy};
  const int actual[] = {p.Poziom, p.CzasTreningu, p.CzasReakcji, p.LiczbaPoprawek, p.PoziomWyzszy, p.PoziomNizszy};
  // For ECzasReakcji, with readBefore 2, Poziom 3 and CzasTreningu 15 are new and the other four
  // keep their defaults.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(actual[i], i < GetParam().readBefore ? fresh[i] : previous[i]) << i;
  // A bad EPoziomMaterial fails after all six fields: MaterialCw is already taken by then,
  // PozMaterial is not.
  const bool inGuardedBlock = GetParam().readBefore < 6;
  EXPECT_EQ(p.MaterialCw, !inGuardedBlock);
  EXPECT_EQ(p.PozMaterial, defaults.PozMaterial);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].kind, MsgKind::Error);
  EXPECT_EQ(messages_[0].text, W("Orlanta - Błąd w funkcji SetPropertiesFromForm()."));
  // The log line belongs to a complete copy, so a partly updated set of properties is not logged.
  EXPECT_TRUE(PropertiesLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsFailureTest,
                         ::testing::Values(FailureCase{"EPoziom", 0}, FailureCase{"ECzasTreningu", 1},
                                           FailureCase{"ECzasReakcji", 2}, FailureCase{"ELiczbaPoprawek", 3},
                                           FailureCase{"EPoziomWyzszy", 4}, FailureCase{"EPoziomNizszy", 5},
                                           FailureCase{"EPoziomMaterial", 6}),
                         [](const auto& info) { return std::string(info.param.edit); });

TEST_F(SettingsTest, WithoutAPanelNothingIsRead) {
  engine->SetSettingsPanel(nullptr);
  // With a null panel the fields keep their defaults and no properties line is logged.
  engine->SetPropertiesFromForm();
  EXPECT_EQ(engine->Properties().Poziom, CProperties{}.Poziom);
  EXPECT_TRUE(PropertiesLines().empty());
}

}  // namespace
}  // namespace enginetest

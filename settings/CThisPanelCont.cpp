// CThisPanelCont: the build sequence of the panel, its two own groups and the level-source rules.
#include "CThisPanelCont.h"

#include <charconv>

// Polish literals are Windows-1250 bytes written as escapes.
namespace {

constexpr TColor kContainerColor = 14264716;
constexpr TColor kInfoBackground = 0x80000018;

// The number in an edit, or nothing when its text is not a plain decimal number.
std::optional<int> NumberIn(const TEdit* edit) {
  // Stricter than the reader of the base panel: the whole text has to be the number, so "12x", an
  // empty text and an overflow give nothing. A leading minus is accepted.
  int value = 0;
  const std::string text = edit->Text();
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// A change of a check box made in code raises its click; the level source changes its pair without that.
void SetCheckedQuietly(TCheckBox* box, bool checked) {
  // Without this, clearing CkPoziom from SelectLevelSource would call SelectLevelSource again with
  // CkPoziom as the sender, which would select it back. The explicit null is needed because a
  // std::function that has been moved from may still hold something.
  TNotifyEvent handler = std::move(box->OnClick);
  box->OnClick = nullptr;
  box->SetChecked(checked);
  box->OnClick = std::move(handler);
}

TEdit* PlaceEdit(TEdit* edit, int left, int top, int width) {
  edit->SetBounds(left, top, width, 21);
  edit->SetCtl3D(false);
  edit->SetColor(kInfoBackground);
  return edit;
}

}  // namespace

// Leaves out the two optional rows for the number of presentations and of tasks. The level and the
// reaction time show a check box, the training time and the corrections a plain label; the last
// flag has no effect, as its row is not built.
CThisPanelCont::CThisPanelCont(QWidget* owner) : CBasePanelCont(owner, false, false, true, false, true, false, true) {}

void CThisPanelCont::SetLevelLimit(int index, int value) {
  // Index 0 limits the whole material, 1 the part of RBKategorie and 2 that of RBDodatkowy; other
  // indexes are ignored. The value is just stored, and reaches the up-downs when one of the
  // methods below next sets their maxima.
  if (index >= 0 && index < 3) levelLimits_[index] = value;
}

void CThisPanelCont::BuildPanel(TPanel* container, TForm* form, bool retainContainerColor, TColor groupColor) {
  if (!retainContainerColor) container->SetColor(kContainerColor);
  container->SetBevelOuter(bvNone);
  container->SetFontName("Arial");
  // Has to come before BuildBasicGroup, which copies the size into its combo boxes.
  SetPanelFontSize(ChooseFontSize());
  container->SetFontSize(PanelFontSize());

  BuildBasicGroup(container, groupColor, -1, -1);
  SyncPoziomEnabled();
  // Replaces the handler set by the base, because the level now has a partner in CkPoziomMaterial.
  // SelectLevelSource starts with SyncPoziomEnabled, so the work of the old handler is still done.
  CkPoziom->OnClick = [this](QObject* sender) { SelectLevelSource(sender); };
  UDCzasReakcji->SetMin(1);
  UDCzasReakcji->SetMax(5);
  UDCzasReakcji->SetIncrement(1);

  BuildTaskOptionsGroup(container, groupColor);
  BuildMaterialGroup(container, groupColor);
  BuildThresholdsGroup(container, groupColor);
  BuildFeedbackGroup(container, groupColor);
  BuildDevicesGroup(container, groupColor);
  // Runs once the groups are complete, so that their controls all get the prefix; ControlByName
  // goes on using the plain names.
  PrefixControlNames(container, "Orlanta");
  // Widens the base range of 1 to 3, so 0 corrections can be chosen. Typed entries follow, as the
  // entry check reads the limits on exit.
  UDLiczbaPoprawek->SetMin(0);
  AddDialogButtons(container, form);
  form->SetClientSize(630, 390);
  ApplyLevelSourceEnabling();
}

void CThisPanelCont::BuildTaskOptionsGroup(TPanel* container, TColor color) {
  const int width = 185;
  POpcje = MakeGroup(container, "Opcje zadania", QRect(225, 15, width, 60), color);
  // Taken right after MakeGroup, while the background and the title are the first of their kind in
  // the group.
  SOpcje = POpcje->findChild<TShape*>();
  LOpcje = POpcje->findChild<TLabel*>();
  CkFrazaPomocnicza = Make<TCheckBox>(POpcje.data(), "CkFrazaPomocnicza");
  CkFrazaPomocnicza->SetCaption("fraza pomocnicza");
  CkFrazaPomocnicza->SetAccessKey('f');
  CkFrazaPomocnicza->SetBounds(width / 8, 25, width * 4 / 6, 17);
  // Checked and disabled: the option is shown as chosen, and the user cannot change it.
  CkFrazaPomocnicza->SetChecked(true);
  CkFrazaPomocnicza->SetEnabled(false);
}

// The user never sees this group, but its controls keep their values for the engine and the snapshot.
void CThisPanelCont::BuildMaterialGroup(TPanel* container, TColor color) {
  const int width = 185;
  PMaterial = MakeGroup(container, "Materia\xb3 \xe6wiczeniowy", QRect(225, 15, width, 140), color);
  PMaterial->SetEnabled(false);
  PMaterial->SetVisible(false);
  SMaterial = PMaterial->findChild<TShape*>();
  LMaterial = PMaterial->findChild<TLabel*>();

  // Builds a radio button and a hidden, read-only edit that serves as the memory for the level of
  // that part. RememberMaterialLevel writes it and RestoreMaterialLevel reads it back, so each
  // part keeps its own level, starting at 1.
  auto partRow = [&](const char* radio, const char* caption, const char* edit, int top) {
    auto* button = Make<TRadioButton>(PMaterial.data(), radio);
    button->SetCaption(caption);
    button->SetBounds(width / 8, top, width * 4 / 5, 17);
    auto* level = PlaceEdit(Make<TEdit>(PMaterial.data(), edit), button->Width() + width / 8, top, 25);
    level->SetReadOnly(true);
    level->SetVisible(false);
    level->SetText("1");
    return std::pair(button, level);
  };
  std::tie(RBKategorie, EKategorie) = partRow("RBKategorie", "kategorie", "EKategorie", 35);
  std::tie(RBDodatkowy, EDodatkowy) = partRow("RBDodatkowy", "dodatkowy", "EDodatkowy", 55);
  RBKategorie->SetChecked(true);  // before the handlers: the build does not run the part rules
  for (TRadioButton* button : {RBKategorie.data(), RBDodatkowy.data()})
    button->OnClick = [this](QObject* sender) { OnMaterialPartClick(sender); };

  CkPoziomMaterial = Make<TCheckBox>(PMaterial.data(), "CkPoziomMaterial");
  CkPoziomMaterial->SetCaption(
      "Poziom trudno\x9c"
      "ci");
  CkPoziomMaterial->SetBounds(width / 8 / 2, 95, width * 4 / 6, 17);
  CkPoziomMaterial->OnClick = [this](QObject* sender) { SelectLevelSource(sender); };
  EPoziomMaterial =
      PlaceEdit(Make<TEdit>(PMaterial.data(), "EPoziomMaterial"),
                CkPoziomMaterial->Left() + CkPoziomMaterial->Width() + 1, CkPoziomMaterial->Top() - 2, 25);
  UDPoziomMaterial = Make<TUpDown>(PMaterial.data(), "UDPoziomMaterial");
  UDPoziomMaterial->SetBounds(EPoziomMaterial->Left() + EPoziomMaterial->Width(), EPoziomMaterial->Top(), 17, 24);
  UDPoziomMaterial->SetMin(1);
  UDPoziomMaterial->SetMax(100);
  UDPoziomMaterial->SetIncrement(1);
  UDPoziomMaterial->SetAssociate(EPoziomMaterial);
  UDPoziomMaterial->SetPosition(1);
  // Uses a saved text of its own, since the one in the base class is private.
  AttachEntryCheck(EPoziomMaterial, UDPoziomMaterial, savedMaterialEntryText_,
                   [this](int level) { RememberMaterialLevel(level); });
  // The press and the click both read the limit again, so a value given to SetLevelLimit in the
  // meantime applies at the next use of the arrows.
  UDPoziomMaterial->OnMouseDown = [this](QObject*, TMouseButton, Qt::KeyboardModifiers, int, int) {
    RefreshMaterialMaximum();
  };
  UDPoziomMaterial->OnClick = [this](QObject*, TUDBtnType) { RefreshMaterialMaximum(); };
}

// Anything but a checked RBKategorie counts as the additional part.
int CThisPanelCont::SelectedPartLimit() const { return RBKategorie->Checked() ? levelLimits_[1] : levelLimits_[2]; }

// The whole-material level or the level within a part: one pair of controls is usable, the other not.
void CThisPanelCont::UseWholeMaterialLevel(bool whole) {
  UDPoziomMaterial->SetEnabled(!whole);
  EPoziomMaterial->SetEnabled(!whole);
  UDPoziom->SetEnabled(whole);
  EPoziom->SetEnabled(whole);
  RBKategorie->SetEnabled(!whole);
  RBDodatkowy->SetEnabled(!whole);
}

// For the end of the build: it follows the state of CkPoziom without changing either check box.
void CThisPanelCont::ApplyLevelSourceEnabling() { UseWholeMaterialLevel(CkPoziom->Checked()); }

// The two check boxes behave as a pair of which exactly one is checked; a click selects its own source.
void CThisPanelCont::SelectLevelSource(QObject* sender) {
  SyncPoziomEnabled();
  // A click on CkPoziom while it is checked clears it first, and being the sender it is checked
  // again here. So a source is left by choosing the other one, not by clearing its own box.
  if (sender == CkPoziom || CkPoziom->Checked()) {
    UseWholeMaterialLevel(true);
    SetCheckedQuietly(CkPoziom, true);
    SetCheckedQuietly(CkPoziomMaterial, false);
  }
  // Has to stay second. When CkPoziomMaterial is clicked while CkPoziom is still checked, the
  // block above runs too and clears the clicked box; this one then settles the pair in its favour.
  // After a click on CkPoziom the box tested here is already clear, so the block is skipped.
  if (sender == CkPoziomMaterial || CkPoziomMaterial->Checked()) {
    UseWholeMaterialLevel(false);
    SetCheckedQuietly(CkPoziomMaterial, true);
    SetCheckedQuietly(CkPoziom, false);
  }
  UDPoziom->SetMax(levelLimits_[0]);
  UDPoziomMaterial->SetMax(SelectedPartLimit());
}

void CThisPanelCont::OnMaterialPartClick(QObject*) {
  // The limit of the newly chosen part is put in force first, then its remembered level replaces
  // the number left by the other part.
  RefreshLevelMaxima();
  RestoreMaterialLevel();
}

void CThisPanelCont::RefreshLevelMaxima() {
  UDPoziom->SetMax(levelLimits_[0]);
  // Text that is not a number is left for the entry check. With a limit of 40, a level of 55
  // becomes 40 and one of 30 stays.
  if (const auto level = NumberIn(EPoziom); level && *level > levelLimits_[0])
    EPoziom->SetText(std::to_string(levelLimits_[0]));
  const int partLimit = SelectedPartLimit();
  UDPoziomMaterial->SetMax(partLimit);
  if (const auto level = NumberIn(EPoziomMaterial); level && *level > partLimit) {
    EPoziomMaterial->SetText(std::to_string(partLimit));
    UDPoziomMaterial->SetPosition(partLimit);
  }
}

void CThisPanelCont::RestoreMaterialLevel() {
  if (RBDodatkowy->Checked()) {
    EPoziomMaterial->SetText(EDodatkowy->Text());
  } else if (RBKategorie->Checked()) {
    EPoziomMaterial->SetText(EKategorie->Text());
  }
}

void CThisPanelCont::RememberMaterialLevel(int level) {
  // Capped once more, because the entry was checked against the maximum of the up-down, which may
  // be older than the stored limit: 70 with a limit of 50 is remembered as 50.
  level = std::min(level, SelectedPartLimit());
  if (RBDodatkowy->Checked()) {
    EDodatkowy->SetText(std::to_string(level));
  } else if (RBKategorie->Checked()) {
    EKategorie->SetText(std::to_string(level));
  }
}

void CThisPanelCont::RefreshMaterialMaximum() {
  // The maxima are set before the position is read, so the level remembered is the one that holds
  // under the current limit.
  UDPoziom->SetMax(levelLimits_[0]);
  UDPoziomMaterial->SetMax(SelectedPartLimit());
  RememberMaterialLevel(UDPoziomMaterial->Position());
}

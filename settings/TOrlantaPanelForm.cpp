// TOrlantaPanelForm: the form's own values, the build, and the engine's access to the controls.
#include "TOrlantaPanelForm.h"

#include "LPAR.h"
#include "TRadioButton.h"

namespace {

// Builds the settings form around one container panel and gives the engine access to the controls
// on it by plain name. The constructor creates the container before handing it to BuildPanel, and
// the typed accessors then go through Find, which checks a control's class before casting. A
// missing name or a control of the wrong class therefore gives a neutral value on reading and does
// nothing on writing.
constexpr TColor kContainerColor = 14264716;
constexpr TColor kGroupColor = 15780518;

}  // namespace

TOrlantaPanelForm::TOrlantaPanelForm(QWidget* owner) : CThisPanelCont(owner) {
  SetCaption("Orlanta - czytanie: Ustawienia");
  SetBorderStyle(bsNone);
  SetClientSize(608, 312);
  SetColor(clBtnFace);
  SetFontName("MS Sans Serif");
  SetFontSize(8);
  move(531, 228);

  panelOrlanta_ = new TPanel(this);
  panelOrlanta_->setObjectName(QStringLiteral("Panel_Orlanta"));
  panelOrlanta_->SetBounds(0, 0, 608, 312);
  panelOrlanta_->SetBevelInner(bvLowered);
  panelOrlanta_->SetBevelOuter(bvLowered);
  panelOrlanta_->SetColor(kContainerColor);
  panelOrlanta_->SetFontName("MS Sans Serif");
  panelOrlanta_->SetFontSize(8);
  SetAutoSize(true);

  BuildPanel(panelOrlanta_, this, false, kGroupColor);
}

// The QPointer turns null if the panel was already destroyed with another parent, and deleting
// null does nothing, so the panel is never freed twice.
TOrlantaPanelForm::~TOrlantaPanelForm() { delete panelOrlanta_.data(); }

bool TOrlantaPanelForm::HasControl(const std::string& name) const { return ControlByName(name) != nullptr; }

std::string TOrlantaPanelForm::Text(const std::string& editName) const {
  const TEdit* edit = Find<TEdit>(editName);
  return edit ? edit->Text() : std::string();
}

// Tries the name as a check box, then as a radio button. False also covers a missing control;
// HasControl tells the two apart.
bool TOrlantaPanelForm::Checked(const std::string& buttonName) const {
  if (const TCheckBox* box = Find<TCheckBox>(buttonName)) return box->Checked();
  if (const TRadioButton* button = Find<TRadioButton>(buttonName)) return button->Checked();
  return false;
}

int TOrlantaPanelForm::ItemIndex(const std::string& comboName) const {
  const TComboBox* combo = Find<TComboBox>(comboName);
  return combo ? combo->ItemIndex() : -1;
}

void TOrlantaPanelForm::SetText(const std::string& editName, const std::string& text) {
  if (TEdit* edit = Find<TEdit>(editName)) edit->SetText(text);
}

void TOrlantaPanelForm::SetItemIndex(const std::string& comboName, int index) {
  if (TComboBox* combo = Find<TComboBox>(comboName)) combo->SetItemIndex(index);
}

void TOrlantaPanelForm::SetPosition(const std::string& upDownName, int position) {
  if (TUpDown* upDown = Find<TUpDown>(upDownName)) upDown->SetPosition(position);
}

void TOrlantaPanelForm::SetMaximum(const std::string& upDownName, int maximum) {
  if (TUpDown* upDown = Find<TUpDown>(upDownName)) upDown->SetMax(maximum);
}

int TOrlantaPanelForm::Maximum(const std::string& upDownName) const {
  const TUpDown* upDown = Find<TUpDown>(upDownName);
  return upDown ? upDown->Max() : 0;
}

// Passes the limits on under the indices 0, 1 and 2 to the two-argument overload of the base
// class. The using declaration in the header keeps that overload visible; without it this function
// would hide it.
void TOrlantaPanelForm::SetLevelLimit(int total, int kategorie, int dodatkowe) {
  SetLevelLimit(0, total);
  SetLevelLimit(1, kategorie);
  SetLevelLimit(2, dodatkowe);
}

std::string TOrlantaPanelForm::SettingsSnapshot() const {
  LPAR list;
  CollectControlValues(panelOrlanta_, list);
  std::string text;
  FormatParams(list, text);
  return text;
}

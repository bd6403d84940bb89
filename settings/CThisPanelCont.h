// CThisPanelCont: this module's settings panel: the shared groups, "Opcje zadania", the hidden material group,
// the level source and the level limits of the loaded material.
#pragma once

#include "CBasePanelCont.h"
#include "TRadioButton.h"

class CThisPanelCont : public CBasePanelCont {
  Q_OBJECT

 public:
  explicit CThisPanelCont(QWidget* owner);

  void BuildPanel(TPanel* container, TForm* form, bool retainContainerColor, TColor groupColor);

  // Index 0: levels of the whole material; 1: of the part "kategorie"; 2: of the part "dodatkowy".
  void SetLevelLimit(int index, int value);
  int LevelLimit(int index) const { return index >= 0 && index < 3 ? levelLimits_[index] : 0; }

  void ApplyLevelSourceEnabling();
  void SelectLevelSource(QObject* sender);
  void OnMaterialPartClick(QObject* sender);
  void RefreshLevelMaxima();
  void RestoreMaterialLevel();
  void RememberMaterialLevel(int level);
  void RefreshMaterialMaximum();

  QPointer<TLabel> LOpcje;
  QPointer<TPanel> POpcje;
  QPointer<TShape> SOpcje;
  QPointer<TPanel> PMaterial;
  QPointer<TShape> SMaterial;
  QPointer<TLabel> LMaterial;
  QPointer<TRadioButton> RBKategorie, RBDodatkowy;
  QPointer<TCheckBox> CkPoziomMaterial;
  QPointer<TEdit> EPoziomMaterial;
  QPointer<TUpDown> UDPoziomMaterial;
  QPointer<TEdit> EKategorie, EDodatkowy;
  QPointer<TCheckBox> CkFrazaPomocnicza;

 private:
  void BuildTaskOptionsGroup(TPanel* container, TColor color);
  void BuildMaterialGroup(TPanel* container, TColor color);
  int SelectedPartLimit() const;
  void UseWholeMaterialLevel(bool whole);

  std::string savedMaterialEntryText_;
  int levelLimits_[3] = {0, 0, 0};
};

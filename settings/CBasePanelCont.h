// CBasePanelCont: the settings every exercise module of the family shares, built in code as groups of a container.
#pragma once

#include <QPointer>
#include <map>
#include <string>

#include "TButton.h"
#include "TCheckBox.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TForm.h"
#include "TLabel.h"
#include "TPanel.h"
#include "TShape.h"
#include "TUpDown.h"

class CBasePanelCont : public TForm {
  Q_OBJECT

 public:
  // Builds nothing; the flags choose the optional rows and whether a row shows its check box or a label.
  CBasePanelCont(QWidget* owner, bool rowLiczbaPowtPrez, bool rowMinLiczbaZadan, bool showCkPoziom,
                 bool showCkCzasTreningu, bool showCkCzasReakcji, bool showCkLiczbaPoprawek, bool showCkLiczbaPowtPrez);
  // The handlers of the built controls point into this object: a container that outlives it keeps
  // its controls, but without them.
  ~CBasePanelCont() override;

  int ChooseFontSize() const;  // 7 points above 96 dots per inch, else 9
  int PanelFontSize() const { return panelFontSize_; }
  void SetPanelFontSize(int points) { panelFontSize_ = points; }

  // The group builders place a new group panel in the container; a negative height or pitch is computed.
  void BuildBasicGroup(TPanel* container, TColor color, int height, int pitch);
  void BuildThresholdsGroup(TPanel* container, TColor color);
  void BuildFeedbackGroup(TPanel* container, TColor color);
  void BuildDevicesGroup(TPanel* container, TColor color);
  // Puts prefix in front of every component name below the container (unnamed ones get a number first).
  void PrefixControlNames(QWidget* container, const std::string& prefix);
  void AddDialogButtons(TPanel* container, TForm* form);

  void SyncPoziomEnabled();
  void ReportInvalidValue(const std::string& text);
  void ReportOutOfRange(const std::string& text, int min, int max);

  // A control by its plain (unprefixed) name; null when the panel has none of that name.
  QWidget* ControlByName(const std::string& name) const;

  // The controls, null while not built. The owning parent is their group panel.
  QPointer<TPanel> PBasic;
  QPointer<TCheckBox> CkPoziom, CkCzasTreningu, CkCzasReakcji, CkLiczbaPoprawek, CkLiczbaPowtPrez;
  QPointer<TLabel> LPoziom, LCzasTreningu, LCzasReakcji, LLiczbaPoprawek, LLiczbaPowtPrez, LMinLiczbaZadan, LInformacja,
      LSzybkosc;
  QPointer<TEdit> EPoziom, ECzasTreningu, ECzasReakcji, ELiczbaPoprawek, EMinLiczbaZadan, ELiczbaPowtPrez;
  QPointer<TUpDown> UDPoziom, UDCzasTreningu, UDCzasReakcji, UDLiczbaPoprawek, UDMinLiczbaZadan, UDLiczbaPowtPrez;
  QPointer<TComboBox> CBInfoPanel, CBSzybkosc;
  QPointer<TPanel> PRegulacjaPoziomuTrudnosci;
  QPointer<TEdit> EPoziomWyzszy, EPoziomNizszy, EPoziomAktualny;
  QPointer<TUpDown> UDPoziomWyzszy, UDPoziomNizszy;
  QPointer<TPanel> PDevices;
  QPointer<TCheckBox> CkKlawiatura, CkPanel, CkMysz, CkEkran;
  QPointer<TPanel> PFeedback;
  QPointer<TCheckBox> CkInformacjaWzrokowa, CkInformacjaSluchowa, CkInformacjaZmianyPoziomu;
  QPointer<TButton> ButtonApply, ButtonCancel;

 protected:
  // A group panel without bevels, its background rectangle and its underlined, centred title.
  TPanel* MakeGroup(TPanel* container, const std::string& title, QRect bounds, TColor color);
  template <class Kind>
  Kind* Make(QWidget* parent, const char* name = nullptr) {
    auto* control = new Kind(parent);
    if (name) Register(control, name);
    return control;
  }
  void Register(QWidget* control, const std::string& name);

  // The numeric entry check: on entry the trimmed text is saved, on exit it is checked against the range
  // of upDown and restored after a message; onAccepted receives the value that stands.
  void AttachEntryCheck(TEdit* edit, TUpDown* upDown, std::string& savedText,
                        std::function<void(int value)> onAccepted = {});

 private:
  struct Row {
    TCheckBox* check;
    TLabel* label;
    TEdit* edit;
    TUpDown* upDown;
  };
  Row BuildValueRow(TPanel* group, int row, int pitch, const char* suffix, const std::string& caption,
                    const std::string& hint, bool showCheck, int min, int max, int position);
  void AttachRowSwitch(const Row& row);
  void GiveAccessKey(const Row& row, char key);
  void ApplyUpperThreshold();
  void ApplyLowerThreshold();
  void WriteThresholds(int lower, int upper);
  void KeepOneDeviceChecked(QObject* sender);

  bool rowLiczbaPowtPrez_;
  bool rowMinLiczbaZadan_;
  bool rowInformacja_ = true;
  bool showCkPoziom_;
  bool showCkCzasTreningu_;
  bool showCkCzasReakcji_;
  bool showCkLiczbaPoprawek_;
  bool showCkLiczbaPowtPrez_;
  std::string savedEntryText_;
  int panelFontSize_ = 9;
  int nameCounter_ = 0;
  std::map<std::string, QPointer<QWidget>> controlsByName_;
};

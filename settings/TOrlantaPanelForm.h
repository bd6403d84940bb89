// TOrlantaPanelForm: the module's settings form; its container Panel_Orlanta is what the host embeds.
#pragma once

#include "CThisPanelCont.h"
#include "ISettingsPanel.h"
#include "LPAR.h"

class TOrlantaPanelForm : public CThisPanelCont, public ISettingsPanel {
  Q_OBJECT

 public:
  explicit TOrlantaPanelForm(QWidget* owner);  // builds the whole panel
  ~TOrlantaPanelForm() override;               // frees Panel_Orlanta too, wherever the host has put it

  TPanel* Panel_Orlanta() const { return panelOrlanta_; }

  // What the engine reads and writes, by the controls' plain names.
  bool HasControl(const std::string& name) const override;
  std::string Text(const std::string& editName) const override;
  bool Checked(const std::string& buttonName) const override;
  int ItemIndex(const std::string& comboName) const override;
  void SetText(const std::string& editName, const std::string& text) override;
  void SetItemIndex(const std::string& comboName, int index) override;
  void SetPosition(const std::string& upDownName, int position) override;
  void SetMaximum(const std::string& upDownName, int maximum) override;
  int Maximum(const std::string& upDownName) const override;
  using CThisPanelCont::SetLevelLimit;
  void SetLevelLimit(int total, int kategorie, int dodatkowe) override;
  std::string SettingsSnapshot() const override;

 private:
  template <class Kind>
  Kind* Find(const std::string& name) const {
    return IsClass(ControlByName(name), Kind::staticMetaObject.className()) ? static_cast<Kind*>(ControlByName(name))
                                                                            : nullptr;
  }

  QPointer<TPanel> panelOrlanta_;
};

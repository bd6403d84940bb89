// What the engine reads from and writes to the settings panel, by the controls' plain (unprefixed) names.
#pragma once

#include <string>

class ISettingsPanel {
 public:
  virtual ~ISettingsPanel() = default;

  virtual bool HasControl(const std::string& name) const = 0;       // "EMinLiczbaZadan" is absent in this module
  virtual std::string Text(const std::string& editName) const = 0;  // Windows-1250
  virtual bool Checked(const std::string& buttonName) const = 0;    // check box or radio button
  virtual int ItemIndex(const std::string& comboName) const = 0;    // selected index, -1 when none

  virtual void SetText(const std::string& editName, const std::string& text) = 0;
  virtual void SetItemIndex(const std::string& comboName, int index) = 0;
  virtual void SetPosition(const std::string& upDownName, int position) = 0;
  virtual void SetMaximum(const std::string& upDownName, int maximum) = 0;
  virtual int Maximum(const std::string& upDownName) const = 0;

  // The level counts of the loaded material: total, part "kategorie", part "dodatkowe".
  virtual void SetLevelLimit(int total, int kategorie, int dodatkowe) = 0;
  // The sorted name/value snapshot of every setting control, "Name=Value; " per pair (Windows-1250).
  virtual std::string SettingsSnapshot() const = 0;
};

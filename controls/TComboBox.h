// TComboBox: a drop-down list of texts with a selected index.
#pragma once

#include <QComboBox>

#include "TControl.h"

enum TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public TControl<QComboBox> {
  Q_OBJECT

 public:
  explicit TComboBox(QWidget* parent = nullptr);  // 145 x 21, non-editable list, window colour

  TComboBoxStyle Style() const { return isEditable() ? csDropDown : csDropDownList; }
  void SetStyle(TComboBoxStyle style) { setEditable(style == csDropDown); }
  void AddItem(const std::string& item) { addItem(FromCp1250(item)); }  // Windows-1250
  void ClearItems() { clear(); }
  int ItemCount() const { return count(); }
  std::string Item(int index) const { return ToCp1250(itemText(index)); }
  int ItemIndex() const { return currentIndex(); }  // -1 when nothing is selected
  void SetItemIndex(int index) { setCurrentIndex(index < count() ? index : -1); }
  std::string Text() const { return ToCp1250(currentText()); }  // for a list: the selected item's text

  TNotifyEvent OnChange;  // the user chose an item; setting the index from code raises nothing

 protected:
  bool FillsOwnBackground() const override { return false; }
};

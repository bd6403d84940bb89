// Collecting, merging, sorting and formatting the settings snapshot.
#include "LPAR.h"

#include <QMetaObject>

#include "TCheckBox.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TRadioButton.h"
#include "TUpDown.h"

namespace {

bool IsGraphicControl(const QObject* control) {
  // inherits also accepts derived classes, unlike the exact match of IsClass, so a subclass of
  // TLabel still counts as non-windowed.
  for (const char* kind : {"TLabel", "TShape", "TImage", "TSpeedButton"})
    if (control->inherits(kind)) return true;
  return false;
}

bool ValueOf(const QWidget* control, std::string& value) {
  if (IsClass(control, "TEdit")) {
    value = static_cast<const TEdit*>(control)->Text();
  } else if (IsClass(control, "TUpDown")) {
    value = std::to_string(static_cast<const TUpDown*>(control)->Position());
  } else if (IsClass(control, "TComboBox")) {
    value = static_cast<const TComboBox*>(control)->Text();
  } else if (IsClass(control, "TCheckBox")) {
    value = static_cast<const TCheckBox*>(control)->Checked() ? "1" : "0";
  } else if (IsClass(control, "TRadioButton")) {
    value = static_cast<const TRadioButton*>(control)->Checked() ? "1" : "0";
  } else {
    // Other classes yield no pair, and value stays untouched. Enabled and visible states are not
    // consulted, so hidden controls are reported too.
    return false;
  }
  return true;
}

// Equal names are ordered by value, which decides between controls sharing a name during a merge.
bool ComesBefore(const PARAM& a, const PARAM& b) { return a.Name != b.Name ? a.Name < b.Name : a.Value < b.Value; }

// An ordered merge that takes the smaller head each time; neither list needs to be sorted.
void MergeInto(LPAR& list, LPAR& other) {
  LPAR merged;
  while (!list.empty() && !other.empty()) {
    // On a tie the head of list goes first. Heads D, B merged with C give C, D, B: the unsorted
    // order within a list survives. Splicing moves the nodes, so other ends up empty.
    LPAR& from = ComesBefore(other.front(), list.front()) ? other : list;
    merged.splice(merged.end(), from, from.begin());
  }
  merged.splice(merged.end(), list);
  merged.splice(merged.end(), other);
  list.swap(merged);
}

}  // namespace

bool IsClass(const QObject* control, const char* className) {
  return control && qstricmp(control->metaObject()->className(), className) == 0;
}

std::vector<QWidget*> ChildControls(const QWidget* container) {
  std::vector<QWidget*> graphic;
  std::vector<QWidget*> windowed;
  for (QObject* child : container->children()) {
    auto* control = qobject_cast<QWidget*>(child);
    // Children that are not widgets are skipped, as are separate windows that merely have the
    // container as parent.
    if (!control || control->isWindow()) continue;
    (IsGraphicControl(control) ? graphic : windowed).push_back(control);
  }
  graphic.insert(graphic.end(), windowed.begin(), windowed.end());
  return graphic;
}

void CollectControlValues(const QWidget* container, LPAR& list) {
  list.clear();
  for (const QWidget* control : ChildControls(container)) {
    if (IsClass(control, "TGroupBox") || IsClass(control, "TPanel")) {
      // The recursive call empties the list it is given, so each nested container needs its own;
      // passing list would lose the pairs gathered so far.
      LPAR nested;
      CollectControlValues(control, nested);
      MergeInto(list, nested);
      continue;
    }
    std::string value;
    if (ValueOf(control, value)) list.push_back({control->objectName().toStdString(), value});
  }
}

// std::string compares its bytes as unsigned values, so capitals come before small letters and a
// prefix before the longer name.
void FormatParams(LPAR& list, std::string& text) {
  // The sort is stable, so pairs with the same name keep the order in which collecting left them.
  list.sort([](const PARAM& a, const PARAM& b) { return a.Name < b.Name; });
  text.clear();
  // The last pair is followed by "; " as well, and an empty list gives an empty text.
  for (const PARAM& pair : list) text += pair.Name + "=" + pair.Value + "; ";
}

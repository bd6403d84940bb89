// The values of a module's settings panel, read and written by component name through Qt alone.
#include "CPanelValues.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>
#include <cstring>

namespace {

// Turns the named controls below a panel into a map of texts, and puts such a map back into the
// controls. Both directions ask KindOf what a widget is, and that kind selects the read or write
// branch, so they agree on which controls take part. Qt's own classes are handled through
// qobject_cast, and widgets recognised only by class name go through their Qt properties. Nothing
// is kept between calls; the panel's widgets hold the state.
enum class CKind { None, Text, Switch, Choice };

// A module's own control kinds are matched by class name too (without any namespace), so a kind that does not
// derive from the Qt class still takes part through its Qt properties.
const char* UnqualifiedName(const char* className) {
  // The result points into the string passed in: for "ns::TEdit" it is the part after the last
  // colon, "TEdit".
  const char* colon = std::strrchr(className, ':');
  return colon ? colon + 1 : className;
}

CKind KindOfClassName(const char* qualifiedName) {
  const char* className = UnqualifiedName(qualifiedName);
  if (std::strcmp(className, "TEdit") == 0) return CKind::Text;
  if (std::strcmp(className, "TCheckBox") == 0 || std::strcmp(className, "TRadioButton") == 0) return CKind::Switch;
  if (std::strcmp(className, "TComboBox") == 0) return CKind::Choice;
  return CKind::None;
}

CKind KindOf(const QWidget* widget) {
  if (qobject_cast<const QLineEdit*>(widget)) return CKind::Text;
  // A button that cannot be checked, such as a plain push button, ends here as None and is not
  // matched by class name.
  if (auto* button = qobject_cast<const QAbstractButton*>(widget))
    return button->isCheckable() ? CKind::Switch : CKind::None;
  if (qobject_cast<const QComboBox*>(widget)) return CKind::Choice;
  return KindOfClassName(widget->metaObject()->className());
}

// Qt's own inner widgets (the line edit inside an editable combo box) carry names starting with "qt_".
bool IsNamedControl(const QWidget* widget) {
  const QString name = widget->objectName();
  return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

QString ReadValue(const QWidget* widget, CKind kind) {
  switch (kind) {
    case CKind::Text:
      if (auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
      return widget->property("text").toString();
    case CKind::Switch: {
      auto* button = qobject_cast<const QAbstractButton*>(widget);
      // A property the widget lacks comes back as an invalid QVariant, which converts to false and
      // so reads as "0".
      const bool checked = button ? button->isChecked() : widget->property("checked").toBool();
      return checked ? "1" : "0";
    }
    case CKind::Choice:
      if (auto* combo = qobject_cast<const QComboBox*>(widget)) return QString::number(combo->currentIndex());
      return QString::number(widget->property("currentIndex").toInt());
    case CKind::None:
      break;
  }
  return QString();
}

bool WriteText(QWidget* widget, const QString& value) {
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setText(value);
    return true;
  }
  // setProperty returns false when the class declares no such property, so that control is not
  // counted as set.
  return widget->setProperty("text", value);
}

bool WriteSwitch(QWidget* widget, const QString& value) {
  // Anything but exactly "1" or "0" leaves the control as it was; "true" or an empty text is
  // refused.
  if (value != u"1" && value != u"0") return false;
  const bool checked = value == u"1";
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setChecked(checked);
    return true;
  }
  return widget->setProperty("checked", checked);
}

bool WriteChoice(QWidget* widget, const QString& value) {
  bool isNumber = false;
  const int index = value.toInt(&isNumber);
  if (!isNumber) return false;
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    // With 3 entries, -1 to 2 are accepted, -1 being Qt's "nothing selected"; a 3 saved from a
    // longer list is refused and the current entry stays.
    if (index < -1 || index >= combo->count()) return false;
    combo->setCurrentIndex(index);
    return true;
  }
  return widget->setProperty("currentIndex", index);
}

bool WriteValue(QWidget* widget, CKind kind, const QString& value) {
  switch (kind) {
    case CKind::Text:
      return WriteText(widget, value);
    case CKind::Switch:
      return WriteSwitch(widget, value);
    case CKind::Choice:
      return WriteChoice(widget, value);
    case CKind::None:
      break;
  }
  return false;
}

// Radio buttons of one group uncheck each other: the checked one is set last so it wins.
int ApplyOrder(const QWidget* widget, const QString& value) {
  if (!qobject_cast<const QRadioButton*>(widget) &&
      std::strcmp(UnqualifiedName(widget->metaObject()->className()), "TRadioButton") != 0)
    return 0;
  // The number is the pass in which ApplyPanelValues writes the control. Say A is checked and the
  // values are A=0, B=1: in an exclusive group, unchecking A in pass 1 has no effect, then
  // checking B in pass 2 also unchecks A.
  return value == u"1" ? 2 : 1;
}

}  // namespace

CPanelValues ReadPanelValues(const QWidget* panel) {
  CPanelValues values;
  if (!panel) return values;
  for (const QWidget* widget : panel->findChildren<QWidget*>()) {
    const CKind kind = KindOf(widget);
    // When two controls share a name the first one found supplies the value, while
    // ApplyPanelValues writes that value to both.
    if (kind != CKind::None && IsNamedControl(widget) && !values.contains(widget->objectName()))
      values.insert(widget->objectName(), ReadValue(widget, kind));
  }
  return values;
}

int ApplyPanelValues(QWidget* panel, const CPanelValues& values) {
  if (!panel) return 0;
  int applied = 0;
  // The passes must cover every number ApplyOrder returns, 0 to 2. A control's number depends only
  // on its class and its value in the map, so it is written in one pass and counted at most once.
  for (int pass = 0; pass < 3; ++pass) {
    for (QWidget* widget : panel->findChildren<QWidget*>()) {
      const CKind kind = KindOf(widget);
      if (kind == CKind::None || !IsNamedControl(widget)) continue;
      const auto found = values.constFind(widget->objectName());
      if (found == values.constEnd() || ApplyOrder(widget, *found) != pass) continue;
      if (WriteValue(widget, kind, *found)) ++applied;
    }
  }
  return applied;
}

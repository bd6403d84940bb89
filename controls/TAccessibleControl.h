// TAccessibleControl: what screen readers learn of the kinds that paint their own text (name, role, state, actions).
#pragma once

#include <QAccessibleWidget>
#include <functional>

// The kinds Qt knows (check boxes, edits, buttons, group boxes...) keep Qt's own interfaces; forms, labels, panels,
// speed buttons, up-downs and images get this one, and so do the classes derived from them.
class TAccessibleControl : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  TAccessibleControl(QWidget* control, QAccessible::Role role);

  QString text(QAccessible::Text t) const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match = QAccessible::AllRelations) const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;

  // An up-down's position and range.
  QVariant currentValue() const override;
  void setCurrentValue(const QVariant& value) override;
  QVariant maximumValue() const override;
  QVariant minimumValue() const override;
  QVariant minimumStepSize() const override;
};

// Makes Qt's accessibility ask us for the kinds above; the first control of such a kind calls it. The factory is
// removed again when the library holding it is unloaded.
void InstallAccessibleKinds();

namespace controls_detail {
// The caption as it reads on screen: a label's "&x" shows x, "&&" shows "&"; panels and buttons show it as it is; a
// form's is its title.
QString ShownText(const QWidget* control);
// Tells a listening screen reader that the shown text changed; nothing while the control is hidden.
void AnnounceTextChange(QWidget* control);
// A figure read with its caption: the caption labels the control, as a screen reader's labelled-by relation.
void SetLabelledBy(QWidget* control, QWidget* caption);
// Has a listening screen reader speak the control's text at once, as a message that needs no focus.
void AnnounceAlert(QWidget* control);
// Where the events of the kinds go: empty, Qt's accessibility while a screen reader listens; a test records them.
using CAccessibleEventSink = std::function<void(QAccessibleEvent& event)>;
void SetAccessibleEventSink(CAccessibleEventSink sink);
}  // namespace controls_detail

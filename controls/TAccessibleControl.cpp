// TAccessibleControl and its factory: shown captions, roles, the cursor's selection and the kinds' actions.
#include "TAccessibleControl.h"

#include <QVariant>

#include "TEdit.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TPanel.h"
#include "TSpeedButton.h"
#include "TUpDown.h"

namespace {

// Makes the program's own widget kinds readable by screen readers. A factory wraps such a widget
// in a TAccessibleControl, which works out name, role, state, relations and actions from the
// widget whenever it is asked. Selection and caption links live as dynamic properties on the
// widgets, so the functions of controls_detail write them and the wrapper reads them back with no
// other shared state. Changes go out as events through one sender, after the property or text they
// report has been set.
constexpr const char* kSelectedProperty = "orlantaSelected";
constexpr const char* kLabelledByProperty = "orlantaLabelledBy";
// The reverse of the link above, kept as a list because one caption may name several controls: in
// the summary panel, text label 15 names both value 25 and value 28. The entries are plain
// pointers, so linked widgets must live as long as the links are read.
constexpr const char* kLabelsProperty = "orlantaLabels";

QWidget* LabelledBy(const QWidget* control) {
  return qobject_cast<QWidget*>(control->property(kLabelledByProperty).value<QObject*>());
}

QList<QWidget*> LabelsOf(const QWidget* caption) {
  QList<QWidget*> labelled;
  for (const QVariant& item : caption->property(kLabelsProperty).toList())
    if (auto* widget = qobject_cast<QWidget*>(item.value<QObject*>())) labelled.append(widget);
  return labelled;
}

constexpr struct {
  const char* className;
  QAccessible::Role role;
} kKinds[] = {{"TLabel", QAccessible::StaticText},   {"TPanel", QAccessible::Pane},
              {"TSpeedButton", QAccessible::Button}, {"TUpDown", QAccessible::SpinBox},
              {"TImage", QAccessible::Graphic},      {"TForm", QAccessible::Window}};

// Qt asks once per class of the object's chain, most derived first, so a derived kind meets its base kind here.
QAccessibleInterface* AccessibleKindFactory(const QString& className, QObject* object) {
  // Null tells Qt that this factory has no answer, so it goes on to the next factory or class
  // name.
  if (!object || !object->isWidgetType()) return nullptr;
  for (const auto& kind : kKinds)
    if (className == QLatin1StringView(kind.className))
      return new TAccessibleControl(static_cast<QWidget*>(object), kind.role);
  return nullptr;
}

// Drops each ampersand that marks a shortcut and keeps the character after it: "&Dalej" gives
// "Dalej" and "A&&B" gives "A&B". An ampersand at the very end has nothing to mark and stays.
QString WithoutMnemonics(const QString& text) {
  QString shown;
  shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    shown.append(text[i]);
  }
  return shown;
}

}  // namespace

// The local static registers the factory on the first call; later calls do nothing.
void InstallAccessibleKinds() {
  // A static of the library: when a host unloads the module, its destructor takes the factory out of Qt's list
  // before the code it points at goes away.
  static const struct Registration {
    Registration() { QAccessible::installFactory(AccessibleKindFactory); }
    ~Registration() { QAccessible::removeFactory(AccessibleKindFactory); }
  } registration;
}

namespace controls_detail {

// Only label captions lose their ampersands here. A kind not listed gives an empty text, which
// role() takes to mean "no caption".
QString ShownText(const QWidget* control) {
  if (const auto* label = qobject_cast<const TLabel*>(control)) return WithoutMnemonics(FromCp1250(label->Caption()));
  if (const auto* panel = qobject_cast<const TPanel*>(control)) return FromCp1250(panel->Caption());
  if (const auto* button = qobject_cast<const TSpeedButton*>(control)) return FromCp1250(button->Caption());
  if (const auto* form = qobject_cast<const TForm*>(control)) return form->windowTitle();
  return {};
}

namespace {

CAccessibleEventSink& Sink() {
  static CAccessibleEventSink sink;
  return sink;
}

// Events cost an interface per control; they are made only while a screen reader (or a test) listens.
bool Listening() { return Sink() || QAccessible::isActive(); }

void Send(QAccessibleEvent& event) {
  // An installed sink replaces Qt's delivery rather than adding to it. The event lives on the
  // caller's stack, so a receiver must finish with it before returning.
  if (Sink())
    Sink()(event);
  else
    QAccessible::updateAccessibility(&event);
}

}  // namespace

void SetAccessibleEventSink(CAccessibleEventSink sink) { Sink() = std::move(sink); }

// Writes both directions of the link. The list on the caption is only ever appended to, so link a
// control once: a second call would list it again.
void SetLabelledBy(QWidget* control, QWidget* caption) {
  control->setProperty(kLabelledByProperty, QVariant::fromValue<QObject*>(caption));
  QVariantList labelled = caption->property(kLabelsProperty).toList();
  labelled.append(QVariant::fromValue<QObject*>(control));
  caption->setProperty(kLabelsProperty, labelled);
}

// The event carries no text; the listener asks the interface for the name, so set the new caption
// before calling this.
void AnnounceTextChange(QWidget* control) {
  // A hidden label's text (the status labels refreshed every second) is nothing a listener should hear.
  if (!Listening() || !control->isVisible()) return;
  QAccessibleEvent event(control, QAccessible::NameChanged);
  Send(event);
}

void AnnounceAlert(QWidget* control) {
  if (!Listening() || !control->isVisible()) return;
  QAccessibleEvent event(control, QAccessible::Alert);
  Send(event);
}

void SetSelectedOf(QWidget* control, bool selected) {
  // Setting the same state again stays silent, so a cursor redrawn in place is not announced
  // twice.
  if (SelectedOf(control) == selected) return;
  // Stored even when nobody listens, so a reader started later still finds the right selection.
  control->setProperty(kSelectedProperty, selected);
  if (!Listening()) return;
  // These flags say which states changed, not their new values; the values come from state(),
  // which reads the property set above.
  QAccessible::State changed;
  changed.selected = true;
  changed.focused = true;
  QAccessibleStateChangeEvent stateEvent(control, changed);
  Send(stateEvent);
  if (!selected) return;
  // Screen readers follow the focus, so the item the cursor moved to is announced as focused.
  QAccessibleEvent focusEvent(control, QAccessible::Focus);
  Send(focusEvent);
}

bool SelectedOf(const QWidget* control) { return control->property(kSelectedProperty).toBool(); }

}  // namespace controls_detail

TAccessibleControl::TAccessibleControl(QWidget* control, QAccessible::Role role) : QAccessibleWidget(control, role) {}

QString TAccessibleControl::text(QAccessible::Text t) const {
  // An accessible name set explicitly on the widget wins over its caption.
  if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return controls_detail::ShownText(widget());
  if (t == QAccessible::Value) {
    if (const auto* upDown = qobject_cast<const TUpDown*>(widget())) return QString::number(upDown->Position());
  }
  return QAccessibleWidget::text(t);
}

// A panel that shows a caption groups what it holds under that caption; one without is a plain pane.
QAccessible::Role TAccessibleControl::role() const {
  const QAccessible::Role given = QAccessibleWidget::role();
  if (given == QAccessible::Pane && !controls_detail::ShownText(widget()).isEmpty()) return QAccessible::Grouping;
  return given;
}

QAccessible::State TAccessibleControl::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  // The selected item also reports focus, wherever the keyboard focus is, to agree with the Focus
  // event sent on selection.
  if (controls_detail::SelectedOf(widget())) {
    state.selectable = true;
    state.selected = true;
    state.focusable = true;
    state.focused = true;
  }
  if (const auto* button = qobject_cast<const TSpeedButton*>(widget())) state.pressed = button->IsDown();
  return state;
}

QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> TAccessibleControl::relations(
    QAccessible::Relation match) const {
  QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> found = QAccessibleWidget::relations(match);
  // The match argument is a set of flags, so one call may return both directions: the caption that
  // names this widget, and the widgets it names itself.
  if (match & QAccessible::Label)
    if (QWidget* caption = LabelledBy(widget()))
      if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(caption))
        found.append({accessible, QAccessible::Label});
  if (match & QAccessible::Labelled)
    for (QWidget* labelled : LabelsOf(widget()))
      if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(labelled))
        found.append({accessible, QAccessible::Labelled});
  return found;
}

void* TAccessibleControl::interface_cast(QAccessible::InterfaceType type) {
  // The cast comes before the conversion to void* because the value interface is a separate base
  // and may sit at another address in the object. Other kinds do not offer a value of their own
  // here.
  if (type == QAccessible::ValueInterface && qobject_cast<TUpDown*>(widget()))
    return static_cast<QAccessibleValueInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QStringList TAccessibleControl::actionNames() const {
  QStringList names = QAccessibleWidget::actionNames();
  if (!widget()->isEnabled()) return names;
  // Press goes first in the list, ahead of the actions every widget has.
  if (qobject_cast<const TSpeedButton*>(widget())) names.prepend(pressAction());
  if (qobject_cast<const TUpDown*>(widget())) names << increaseAction() << decreaseAction();
  return names;
}

void TAccessibleControl::doAction(const QString& actionName) {
  // Checked again here, since a client can request an action without reading the list of names
  // first.
  if (!widget()->isEnabled()) return;
  if (auto* button = qobject_cast<TSpeedButton*>(widget()); button && actionName == pressAction())
    return button->Click();
  if (auto* upDown = qobject_cast<TUpDown*>(widget())) {
    if (actionName == increaseAction()) return upDown->ClickArrow(btNext);
    if (actionName == decreaseAction()) return upDown->ClickArrow(btPrev);
  }
  QAccessibleWidget::doAction(actionName);
}

QVariant TAccessibleControl::currentValue() const {
  const auto* upDown = qobject_cast<const TUpDown*>(widget());
  // An invalid QVariant means the widget has no value; the limits and the step below answer the
  // same way.
  return upDown ? QVariant(upDown->Position()) : QVariant();
}

void TAccessibleControl::setCurrentValue(const QVariant& value) {
  if (auto* upDown = qobject_cast<TUpDown*>(widget()); upDown && upDown->isEnabled())
    upDown->SetPosition(value.toInt());
}

QVariant TAccessibleControl::maximumValue() const {
  const auto* upDown = qobject_cast<const TUpDown*>(widget());
  return upDown ? QVariant(upDown->Max()) : QVariant();
}

QVariant TAccessibleControl::minimumValue() const {
  const auto* upDown = qobject_cast<const TUpDown*>(widget());
  return upDown ? QVariant(upDown->Min()) : QVariant();
}

QVariant TAccessibleControl::minimumStepSize() const {
  const auto* upDown = qobject_cast<const TUpDown*>(widget());
  return upDown ? QVariant(upDown->Increment()) : QVariant();
}

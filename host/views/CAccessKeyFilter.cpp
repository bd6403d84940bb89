// Swallows Alt with a letter or digit aimed at a text field once no shortcut has taken it.
#include "CAccessKeyFilter.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool TakesText(const QObject* watched) {
  return qobject_cast<const QLineEdit*>(watched) || qobject_cast<const QPlainTextEdit*>(watched) ||
         qobject_cast<const QTextEdit*>(watched) || qobject_cast<const QAbstractSpinBox*>(watched);
}

}  // namespace

bool CAccessKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !TakesText(watched)) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  const Qt::KeyboardModifiers held = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  if (held != Qt::AltModifier || key->text().size() != 1) return false;
  const char16_t letter = key->text().at(0).unicode();
  // Only what an access key can be; anything else with Alt keeps its meaning.
  return (letter >= u'a' && letter <= u'z') || (letter >= u'A' && letter <= u'Z') || (letter >= u'0' && letter <= u'9');
}

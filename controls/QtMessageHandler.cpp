// QMessageBox behind the one message door: kinds become icons, button sets become standard buttons.
#include "QtMessageHandler.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "MessageBox.h"
#include "WinText.h"

namespace {

QMessageBox::Icon IconOf(MsgKind kind) {
  switch (kind) {
    case MsgKind::Information:
      return QMessageBox::Information;
    case MsgKind::Warning:
      return QMessageBox::Warning;
    case MsgKind::Error:
      return QMessageBox::Critical;
    case MsgKind::Confirmation:
      return QMessageBox::Question;
    default:
      return QMessageBox::NoIcon;
  }
}

constexpr struct {
  MsgButton ours;
  QMessageBox::StandardButton qt;
} kButtons[] = {
    {mbOK, QMessageBox::Ok}, {mbCancel, QMessageBox::Cancel}, {mbYes, QMessageBox::Yes}, {mbNo, QMessageBox::No}};

// A message without a caption is titled by its kind, as the standard message dialogs are.
QString TitleOf(MsgKind kind, const std::string& caption) {
  if (!caption.empty()) return FromCp1250(caption);
  switch (kind) {
    case MsgKind::Information:
      return QStringLiteral("Informacja");
    case MsgKind::Warning:
      return QStringLiteral("Ostrze\u017cenie");
    case MsgKind::Error:
      return QStringLiteral("B\u0142\u0105d");
    case MsgKind::Confirmation:
      return QStringLiteral("Potwierdzenie");
    default:
      return QApplication::applicationDisplayName();
  }
}

// A box that a mouse press opened (by moving the focus out of an edit) runs before that press reaches the control
// under the mouse, and the release goes to the box: the control would take the press and stay pressed. So the press
// still on its way when the box closes is dropped; the filter goes at the next turn of the event loop either way.
class InterruptedPressFilter : public QObject {
 public:
  InterruptedPressFilter() {
    qApp->installEventFilter(this);
    QTimer::singleShot(0, this, [this] { delete this; });
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
    qApp->removeEventFilter(this);
    return true;
  }
};

int ShowQtMessageBox(MsgKind kind, const std::string& text, const std::string& caption, int buttons) {
  QMessageBox box(IconOf(kind), TitleOf(kind, caption), FromCp1250(text), QMessageBox::NoButton,
                  QApplication::activeWindow());
  for (const auto& button : kButtons)
    if (buttons & button.ours) box.addButton(button.qt);
  if (box.buttons().isEmpty()) box.addButton(QMessageBox::Ok);
  const Qt::MouseButtons heldBefore = QGuiApplication::mouseButtons();
  const int pressed = box.exec();
  if (heldBefore != Qt::NoButton && (QGuiApplication::mouseButtons() & heldBefore) == Qt::NoButton)
    new InterruptedPressFilter;
  for (const auto& button : kButtons)
    if (pressed == button.qt) return button.ours;
  // Closed by the window's close box: the Escape button, else the first one offered.
  if (buttons & mbCancel) return mbCancel;
  for (const auto& button : kButtons)
    if (buttons & button.ours) return button.ours;
  return mbOK;
}

}  // namespace

void InstallQtMessageHandler() { SetMessageHandler(ShowQtMessageBox); }

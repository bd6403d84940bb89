// TForm: window flags, auto-size, the form-wide keys (preview, Enter, Escape) and modal showing.
#include "TForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QScreen>

#include "TAccessibleControl.h"
#include "TButton.h"

// Runs a top-level window and routes its keys, closing and modal showing through a few shared
// fields. A filter on the application sees keys before the focused control does and passes them to
// HandleFormKey, which tries the preview handler and then the Enter or Escape button. ShowModal
// keeps its local event loop in loop_ while it runs; SetModalResult closes the form during that
// time, and closeEvent lets OnClose refuse, settles modalResult_ and quits the loop. With
// auto-size on, AdjustToChildren has the last word on the size whenever a size or border setter
// runs.
TForm::TForm(QWidget* owner) : TControl<QWidget>(owner, Qt::Window) {
  InstallAccessibleKinds();
  SetColor(clBtnFace);
  resize(320, 240);
  qApp->installEventFilter(this);
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  borderStyle_ = style;
  ApplyWindowFlags();
}

void TForm::ApplyWindowFlags() {
  Qt::WindowFlags flags = Qt::Window;
  switch (borderStyle_) {
    case bsNone:
      flags |= Qt::FramelessWindowHint;
      break;
    case bsDialog:
      flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
      break;
    case bsToolWindow:
      flags = Qt::Tool;
      break;
    default:
      break;
  }
  // setWindowFlags hides the widget, so the visibility is read first and a form that was showing
  // is shown again.
  const bool wasVisible = isVisible();
  setWindowFlags(flags);
  if (wasVisible) show();
}

void TForm::SetWindowState(TWindowState state) {
  windowState_ = state;
  const Qt::WindowStates states = state == wsMaximized   ? Qt::WindowMaximized
                                  : state == wsMinimized ? Qt::WindowMinimized
                                                         : Qt::WindowNoState;
  setWindowState(states);
}

void TForm::SetClientSize(int width, int height) {
  resize(std::max(0, width), std::max(0, height));
  if (autoSize_) AdjustToChildren();
}

int TForm::PixelsPerInch() const {
  // Zero or less means no resolution was set, and the screen's own is used.
  if (pixelsPerInch_ > 0) return pixelsPerInch_;
  const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
  return shown ? qRound(shown->logicalDotsPerInch()) : 96;
}

void TForm::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  if (autoSize) AdjustToChildren();
}

void TForm::SetBorderWidth(int width) {
  borderWidth_ = std::max(0, width);
  if (autoSize_) AdjustToChildren();
}

// Moves the children so that their bounding box starts at the border, then sizes the form around
// it. With a border of 8 and a box of 100 x 50 at (20, 30), the children shift by (-12, -22) and
// the form becomes 116 x 66. Hidden children do not count towards the box but move along, which
// keeps their place relative to the others.
void TForm::AdjustToChildren() {
  QRect box;
  const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (const QWidget* child : children)
    if (!child->isWindow() && !child->isHidden()) box |= child->geometry();
  // With no visible child there is nothing to fit, and the size stays as it is.
  if (box.isNull()) return;
  const QPoint shift(borderWidth_ - box.left(), borderWidth_ - box.top());
  if (!shift.isNull())
    for (QWidget* child : children)
      if (!child->isWindow()) child->move(child->pos() + shift);
  resize(box.width() + 2 * borderWidth_, box.height() + 2 * borderWidth_);
}

void TForm::Show() {
  if (windowState_ == wsMaximized) return showMaximized();
  show();
}

// Placed before it maps, so it appears on the right screen; placed again once shown, when its frame is known (a
// maximised form fills its screen and is left alone).
void TForm::setVisible(bool visible) {
  // Read before the base call changes the visibility; a form already on screen is not centred
  // again.
  const bool centre = visible && !isVisible() && position_ == poScreenCenter;
  if (centre) CentreOnScreen();
  TControl<QWidget>::setVisible(visible);
  if (centre && isVisible() && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) CentreOnScreen();
}

// The screen of the owner's window when there is one, since a form not yet shown has no screen of its own.
void TForm::CentreOnScreen() {
  const QWidget* anchor = parentWidget() ? parentWidget()->window() : this;
  const QScreen* shown = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
  if (!shown) return;
  // The whole screen counts, including any part a taskbar covers.
  const QRect area = shown->geometry();
  const QSize frame = frameGeometry().size();
  move(area.left() + (area.width() - frame.width()) / 2, area.top() + (area.height() - frame.height()) / 2);
}

int TForm::ShowModal() {
  modalResult_ = mrNone;
  // Modality has to be set while the form is hidden, since Qt applies a change only at the next
  // show.
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  loop_ = &loop;
  Show();
  // OnShow runs inside Show and may already set a result or close the form. The quit from that
  // close comes before exec and would be lost, so the loop must not start then.
  if (modalResult_ == mrNone && isVisible()) loop.exec();
  loop_ = nullptr;
  hide();
  setWindowModality(Qt::NonModal);
  return modalResult_;
}

void TForm::SetModalResult(int result) {
  modalResult_ = result;
  if (result != mrNone && loop_) close();
}

void TForm::showEvent(QShowEvent* event) {
  TControl<QWidget>::showEvent(event);
  // Spontaneous show events come from the window system, for example on restoring a minimised
  // window, and do not count as a showing.
  if (!event->spontaneous() && OnShow) OnShow(this);
}

void TForm::closeEvent(QCloseEvent* event) {
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) {
    // A refused close drops the pending result, so a later close without a result reports mrCancel
    // and not the old value.
    if (loop_) modalResult_ = mrNone;
    return event->ignore();
  }
  event->accept();
  if (loop_) {
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    loop_->quit();
  }
}

// Keys reach the form once per key press: from the focused control, or from the form itself when none has focus.
bool TForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this) return false;
  const QWidget* target = focusWidget() ? focusWidget() : this;
  // A key that a control ignores is delivered again to its parents, and the filter sees each
  // delivery. Accepting only the one to the focus target keeps the handlers from running twice.
  if (widget != target) return false;
  return HandleFormKey(static_cast<QKeyEvent*>(event));
}

// With key preview the handlers already ran in the filter; a key the focused control passes on is not repeated.
void TForm::keyPressEvent(QKeyEvent* event) {
  if (keyPreview_) return QWidget::keyPressEvent(event);
  TControl<QWidget>::keyPressEvent(event);
}

void TForm::keyReleaseEvent(QKeyEvent* event) {
  if (keyPreview_) return QWidget::keyReleaseEvent(event);
  TControl<QWidget>::keyReleaseEvent(event);
}

// Returns true when the key is used up, which makes the filter stop it before the focused control
// gets it.
bool TForm::HandleFormKey(QKeyEvent* event) {
  const bool press = event->type() == QEvent::KeyPress;
  const TKeyEvent& handler = press ? OnKeyDown : OnKeyUp;
  if (keyPreview_ && handler) {
    int key = event->key();
    handler(this, key, event->modifiers());
    if (key == 0) return true;
  }
  // Releases serve the preview handler only; buttons are clicked on the press.
  if (!press) return false;
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter && event->key() != Qt::Key_Escape) return false;
  if (enter) {
    // A focused button takes Enter ahead of the default button.
    if (auto* focused = qobject_cast<TButton*>(focusWidget())) {
      focused->click();
      return true;
    }
  }
  TButton* button = FindButton(enter);
  if (!button) return false;
  button->click();
  return true;
}

// The search reaches buttons nested in panels, and the window check leaves out those of forms
// owned by this one. The first match in child order wins.
TButton* TForm::FindButton(bool wantDefault) const {
  for (TButton* button : findChildren<TButton*>()) {
    if (button->window() != this || !button->isVisible() || !button->isEnabled()) continue;
    if (wantDefault ? button->Default() : button->Cancel()) return button;
  }
  return nullptr;
}

// TControl: the surface every widget kind shares (geometry, colour, font, Tag, alignment, hint, events).
#pragma once

#include <QAbstractButton>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>

#include "TColor.h"
#include "WinText.h"

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };

using TNotifyEvent = std::function<void(QObject* sender)>;
using TMouseEvent =
    std::function<void(QObject* sender, TMouseButton button, Qt::KeyboardModifiers shift, int x, int y)>;
// Setting key to 0 swallows the key.
using TKeyEvent = std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)>;

namespace controls_detail {
void SetAlignOf(QWidget* control, TAlign align);
TAlign AlignOf(const QWidget* control);
void RealignChildren(QWidget* parent);  // every aligned child of parent, in child order
TMouseButton ButtonOf(Qt::MouseButton button);
void SetSelectedOf(QWidget* control, bool selected);
bool SelectedOf(const QWidget* control);
// The text with "&" put before the first letter key of it (either case), so Qt underlines it and takes Alt and that
// letter as its access key; the text itself when key is 0 or not in it.
QString MarkAccessKey(const QString& text, char key);
}  // namespace controls_detail

// The kinds derive from TControl<QtWidget> and add Q_OBJECT, so className() is the kind's own name.
template <class QtBase>
class TControl : public QtBase {
 public:
  using QtBase::QtBase;

  int Left() const { return this->x(); }
  int Top() const { return this->y(); }
  int Width() const { return this->width(); }
  int Height() const { return this->height(); }
  int ClientWidth() const { return this->width(); }
  int ClientHeight() const { return this->height(); }
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  void SetBounds(int left, int top, int width, int height) {
    this->setGeometry(left, top, std::max(0, width), std::max(0, height));
    controls_detail::RealignChildren(this);  // a hidden control gets no resize event
    if (Align() != alNone && this->parentWidget()) controls_detail::RealignChildren(this->parentWidget());
  }

  // The control's own flags, not the effective state that a hidden or disabled parent gives.
  bool Visible() const { return !this->isHidden(); }
  void SetVisible(bool visible) { this->setVisible(visible); }
  bool Enabled() const { return !this->testAttribute(Qt::WA_ForceDisabled); }
  void SetEnabled(bool enabled) { this->setEnabled(enabled); }

  std::string Name() const { return this->objectName().toStdString(); }
  void SetName(const std::string& name) { this->setObjectName(QString::fromStdString(name)); }
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }
  std::string Hint() const { return ToCp1250(this->toolTip()); }
  void SetHint(const std::string& hint) { this->setToolTip(FromCp1250(hint)); }

  TColor Color() const { return color_; }
  void SetColor(TColor color) {
    color_ = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    palette.setColor(QPalette::Base, ToQColor(color));
    palette.setColor(QPalette::Button, ToQColor(color));
    // Disabled text in the class library's grey, which stays readable on light backgrounds.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      palette.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
    this->setPalette(palette);
    this->setAutoFillBackground(FillsOwnBackground());
    this->update();
  }

  // Font by family and points; what is not set is inherited from the parent, as the class library does.
  std::string FontName() const { return this->font().family().toStdString(); }
  void SetFontName(const std::string& family) {
    ChangeFont([&](QFont& f) { f.setFamily(QString::fromStdString(family)); });
  }
  int FontSize() const { return this->font().pointSize(); }
  void SetFontSize(int points) {
    ChangeFont([&](QFont& f) { f.setPointSize(std::max(1, points)); });
  }
  bool FontBold() const { return this->font().bold(); }
  void SetFontBold(bool bold) {
    ChangeFont([&](QFont& f) { f.setBold(bold); });
  }
  bool FontUnderline() const { return this->font().underline(); }
  void SetFontUnderline(bool underline) {
    ChangeFont([&](QFont& f) { f.setUnderline(underline); });
  }
  TColor FontColor() const { return FromQColor(this->palette().color(QPalette::WindowText)); }
  void SetFontColor(TColor color) {
    QPalette palette = this->palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      palette.setColor(role, ToQColor(color));
    this->setPalette(palette);
    this->update();
  }

  // The item a screen's own cursor points at; screen readers hear it as the focused, selected item.
  bool Selected() const { return controls_detail::SelectedOf(this); }
  void SetSelected(bool selected) { controls_detail::SetSelectedOf(this, selected); }

  // Client alignment: the control fills a side (or the rest) of its parent, again at every parent resize.
  TAlign Align() const { return controls_detail::AlignOf(this); }
  void SetAlign(TAlign align) { controls_detail::SetAlignOf(this, align); }

  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TNotifyEvent OnEnter;  // focus received
  TNotifyEvent OnExit;   // focus lost
  TNotifyEvent OnResize;

  // As a click of the mouse: the click handler, when one is attached.
  void Click() {
    if constexpr (std::is_base_of_v<QAbstractButton, QtBase>) {
      this->click();
    } else if (OnClick) {
      OnClick(this);
    }
  }

 protected:
  virtual bool FillsOwnBackground() const { return true; }

  void mousePressEvent(QMouseEvent* event) override {
    QtBase::mousePressEvent(event);
    pressed_ = event->button() == Qt::LeftButton;
    if (OnMouseDown)
      OnMouseDown(this, controls_detail::ButtonOf(event->button()), event->modifiers(), event->position().toPoint().x(),
                  event->position().toPoint().y());
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    QtBase::mouseReleaseEvent(event);
    if (OnMouseUp)
      OnMouseUp(this, controls_detail::ButtonOf(event->button()), event->modifiers(), event->position().toPoint().x(),
                event->position().toPoint().y());
    // Buttons report their clicks through clicked(); the other kinds click on a release over themselves.
    if constexpr (!std::is_base_of_v<QAbstractButton, QtBase>) {
      const bool clicked =
          pressed_ && event->button() == Qt::LeftButton && this->rect().contains(event->position().toPoint());
      pressed_ = false;
      if (clicked && OnClick) OnClick(this);
    }
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (OnKeyDown) {
      int key = event->key();
      OnKeyDown(this, key, event->modifiers());
      if (key == 0) return event->accept();
    }
    QtBase::keyPressEvent(event);
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    if (OnKeyUp) {
      int key = event->key();
      OnKeyUp(this, key, event->modifiers());
      if (key == 0) return event->accept();
    }
    QtBase::keyReleaseEvent(event);
  }
  // Focus moves inside the window only: switching windows or opening a menu neither enters nor leaves a control.
  static bool MovesInsideWindow(const QFocusEvent* event) {
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
  }
  void focusInEvent(QFocusEvent* event) override {
    QtBase::focusInEvent(event);
    if (OnEnter && MovesInsideWindow(event)) OnEnter(this);
  }
  void focusOutEvent(QFocusEvent* event) override {
    QtBase::focusOutEvent(event);
    if (OnExit && MovesInsideWindow(event)) OnExit(this);
  }
  void resizeEvent(QResizeEvent* event) override {
    QtBase::resizeEvent(event);
    controls_detail::RealignChildren(this);
    if (OnResize) OnResize(this);
  }

 private:
  template <class Change>
  void ChangeFont(Change change) {
    QFont font = this->font();
    change(font);
    this->setFont(font);
    FontChanged();
  }

 protected:
  virtual void FontChanged() {}

 private:
  TColor color_ = clBtnFace;
  int tag_ = 0;
  bool pressed_ = false;
};

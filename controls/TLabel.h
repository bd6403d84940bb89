// TLabel: static text with alignment, vertical layout, word wrap, auto-size and transparency.
#pragma once

#include <QPointer>
#include <QWidget>

#include "TControl.h"

class TLabel : public TControl<QWidget> {
  Q_OBJECT

 public:
  explicit TLabel(QWidget* parent = nullptr);  // auto-size on, not transparent, left-aligned, top layout

  std::string Caption() const { return caption_; }  // Windows-1250; "&x" underlines x, "&&" shows "&"
  void SetCaption(const std::string& caption);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout layout);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wordWrap);
  // With auto-size the label takes the size of its text (the width stays when words wrap).
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);
  // A transparent label draws only its text; otherwise it fills itself with its colour once one is set.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);
  void SetColor(TColor color);
  void Refresh() { update(); }
  // The control that Alt and the access key focus; as the class library's focus control of a label.
  QWidget* FocusControl() const { return focusControl_; }
  void SetFocusControl(QWidget* control);
  // Underlines the first letter key of the caption and makes Alt and it focus the focus control; the caption stays
  // as it is.
  void SetAccessKey(char key);

 protected:
  bool FillsOwnBackground() const override { return false; }
  void FontChanged() override { AdjustSize(); }
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  int TextFlags() const;
  void AdjustSize();
  QString ShownMarkup() const;  // the caption with the access key's mark
  void UpdateShortcut();

  std::string caption_;
  char accessKey_ = 0;
  QPointer<QWidget> focusControl_;
  int shortcutId_ = 0;
  TAlignment alignment_ = taLeftJustify;
  TTextLayout layout_ = tlTop;
  bool wordWrap_ = false;
  bool autoSize_ = true;
  bool transparent_ = false;
  bool colorSet_ = false;
};

// TLabel painting and auto-sizing.
#include "TLabel.h"

#include <QPainter>
#include <QShortcutEvent>

#include "TAccessibleControl.h"

TLabel::TLabel(QWidget* parent) : TControl<QWidget>(parent) {
  InstallAccessibleKinds();
  resize(65, 17);
  AdjustSize();
}

// The caption must be stored first, because the shortcut and the size are both worked out from it
// through ShownMarkup.
void TLabel::SetCaption(const std::string& caption) {
  caption_ = caption;
  UpdateShortcut();
  AdjustSize();
  update();
  controls_detail::AnnounceTextChange(this);
}

void TLabel::SetFocusControl(QWidget* control) {
  focusControl_ = control;
  UpdateShortcut();
}

void TLabel::SetAccessKey(char key) {
  accessKey_ = key;
  UpdateShortcut();
  update();
}

// Measuring, painting and the shortcut share this string, so the underlined letter is also the key
// that works: "Save" with key 'v' gives "Sa&ve".
QString TLabel::ShownMarkup() const { return controls_detail::MarkAccessKey(FromCp1250(caption_), accessKey_); }

// As Qt's labels do for their buddies: the key belongs to the label, which hands the focus on.
void TLabel::UpdateShortcut() {
  // The old key is given up before a new one is taken, or it would keep working after a change of
  // caption, key or focus control.
  if (shortcutId_ != 0) releaseShortcut(shortcutId_);
  shortcutId_ = 0;
  // Without a marked letter the key sequence is empty and grabShortcut returns 0, the value that
  // stands for no shortcut.
  if (focusControl_) shortcutId_ = grabShortcut(QKeySequence::mnemonic(ShownMarkup()));
}

bool TLabel::event(QEvent* event) {
  if (event->type() == QEvent::Shortcut && shortcutId_ != 0 &&
      static_cast<QShortcutEvent*>(event)->shortcutId() == shortcutId_) {
    // A disabled or hidden control gets no focus, but the key still counts as handled.
    if (focusControl_ && focusControl_->isEnabled() && focusControl_->isVisible())
      focusControl_->setFocus(Qt::ShortcutFocusReason);
    return true;
  }
  return TControl<QWidget>::event(event);
}

void TLabel::SetAlignment(TAlignment alignment) {
  alignment_ = alignment;
  update();
}

void TLabel::SetLayout(TTextLayout layout) {
  layout_ = layout;
  update();
}

void TLabel::SetWordWrap(bool wordWrap) {
  wordWrap_ = wordWrap;
  AdjustSize();
  update();
}

void TLabel::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  AdjustSize();
}

void TLabel::SetTransparent(bool transparent) {
  transparent_ = transparent;
  update();
}

void TLabel::SetColor(TColor color) {
  // Until a colour is set here, paintEvent fills no background, even when the label is not
  // transparent.
  colorSet_ = true;
  TControl<QWidget>::SetColor(color);
}

int TLabel::TextFlags() const {
  int flags = Qt::TextShowMnemonic | Qt::TextExpandTabs;
  if (wordWrap_) flags |= Qt::TextWordWrap;
  switch (alignment_) {
    case taRightJustify:
      flags |= Qt::AlignRight;
      break;
    case taCenter:
      flags |= Qt::AlignHCenter;
      break;
    default:
      flags |= Qt::AlignLeft;
      break;
  }
  switch (layout_) {
    case tlCenter:
      flags |= Qt::AlignVCenter;
      break;
    case tlBottom:
      flags |= Qt::AlignBottom;
      break;
    default:
      flags |= Qt::AlignTop;
      break;
  }
  return flags;
}

// Text height without the leading below the last line; an empty caption measures as one blank, so an empty auto-sized
// label keeps the height of a line.
void TLabel::AdjustSize() {
  if (!autoSize_) return;
  const QString text = caption_.empty() ? QStringLiteral(" ") : ShownMarkup();
  const QFontMetrics metrics(font());
  if (wordWrap_) {
    // The width stays and only the height follows the text; 1 << 20 leaves the height practically
    // unbounded. With bounds 36 high, leading 3 and a font height of 15, the label becomes 33
    // high.
    const QRect bounds = metrics.boundingRect(QRect(0, 0, std::max(1, width()), 1 << 20), TextFlags(), text);
    SetBounds(Left(), Top(), Width(), std::max(metrics.height(), bounds.height() - metrics.leading()));
  } else {
    const QRect bounds = metrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), TextFlags() & ~Qt::TextWordWrap, text);
    // The left edge stays put whatever the alignment. For a top-aligned label, SetBounds realigns
    // the parent, which stretches the width again but keeps this height.
    SetBounds(Left(), Top(), bounds.width(), std::max(metrics.height(), bounds.height() - metrics.leading()));
  }
}

void TLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!transparent_ && colorSet_) painter.fillRect(rect(), ToQColor(Color()));
  painter.setFont(font());
  // The Active group is used even in an inactive window, so the text keeps its colour when the
  // window loses focus.
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(rect(), TextFlags(), ShownMarkup());
}

// TPanel painting: background, the two bevels and the caption.
#include "TPanel.h"

#include <QPainter>

#include "TAccessibleControl.h"

namespace {

// Draws one bevel of the given width inside rect and returns the rect inside it.
QRect DrawBevel(QPainter& painter, QRect rect, TBevelCut cut, int width, const QPalette& palette) {
  // bvNone takes no room, while bvSpace draws nothing but still shrinks the rect by the width.
  if (cut == bvNone) return rect;
  if (cut != bvSpace) {
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor topLeft = cut == bvRaised ? light : dark;
    const QColor bottomRight = cut == bvRaised ? dark : light;
    // Each pass draws a ring one pixel wide, i pixels in. The bottom and right lines come last, so
    // the two corners shared with the top and left lines take their colour.
    for (int i = 0; i < width; ++i) {
      const QRect r = rect.adjusted(i, i, -i, -i);
      painter.setPen(topLeft);
      painter.drawLine(r.topLeft(), r.topRight());
      painter.drawLine(r.topLeft(), r.bottomLeft());
      painter.setPen(bottomRight);
      painter.drawLine(r.bottomLeft(), r.bottomRight());
      painter.drawLine(r.topRight(), r.bottomRight());
    }
  }
  // A rect of 185 x 41 with a width of 2 leaves 181 x 37.
  return rect.adjusted(width, width, -width, -width);
}

int AlignmentFlags(TAlignment alignment) {
  switch (alignment) {
    case taLeftJustify:
      return Qt::AlignLeft | Qt::AlignVCenter;
    case taRightJustify:
      return Qt::AlignRight | Qt::AlignVCenter;
    default:
      return Qt::AlignCenter;
  }
}

}  // namespace

TPanel::TPanel(QWidget* parent) : TControl<QWidget>(parent) {
  InstallAccessibleKinds();
  resize(185, 41);
  SetColor(clBtnFace);
  // Sets the margins for the initial bevels, before any setter has run.
  BevelsChanged();
}

void TPanel::SetCaption(const std::string& caption) {
  caption_ = caption;
  update();
  controls_detail::AnnounceTextChange(this);
}

void TPanel::SetBevelOuter(TBevelCut bevel) {
  bevelOuter_ = bevel;
  BevelsChanged();
}

void TPanel::SetBevelInner(TBevelCut bevel) {
  bevelInner_ = bevel;
  BevelsChanged();
}

void TPanel::SetBevelWidth(int width) {
  // A negative width would make DrawBevel grow the rect instead of shrinking it.
  bevelWidth_ = std::max(0, width);
  BevelsChanged();
}

void TPanel::SetAlignment(TAlignment alignment) {
  alignment_ = alignment;
  update();
}

// Aligned children stay inside the bevels.
void TPanel::BevelsChanged() {
  // Must match the room DrawBevel takes, where bvSpace counts too: two bevels of width 2 give a
  // margin of 4.
  const int margin = (bevelOuter_ != bvNone ? bevelWidth_ : 0) + (bevelInner_ != bvNone ? bevelWidth_ : 0);
  setContentsMargins(margin, margin, margin, margin);
  // Comes after the margins are set, because RealignChildren reads the contents rect that they
  // define.
  controls_detail::RealignChildren(this);
  update();
}

void TPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(Color()));
  // The outer bevel returns the rect that the inner one is drawn in, and the caption gets what is
  // left after both.
  QRect inner = DrawBevel(painter, rect(), bevelOuter_, bevelWidth_, palette());
  inner = DrawBevel(painter, inner, bevelInner_, bevelWidth_, palette());
  if (caption_.empty()) return;
  // The bevels leave their own colour in the pen, so the text colour is set after them.
  painter.setPen(palette().color(QPalette::WindowText));
  painter.setFont(font());
  painter.drawText(inner, AlignmentFlags(alignment_), FromCp1250(caption_));
}

// Client alignment and mouse-button mapping shared by the widget kinds.
#include "TControl.h"

#include <QVariant>

namespace controls_detail {

namespace {

constexpr const char* kAlignProperty = "orlantaAlign";

// The part of a parent that aligned children share: a panel's bevels are not part of it.
QRect ClientAreaOf(const QWidget* parent) { return parent->contentsRect(); }

}  // namespace

TAlign AlignOf(const QWidget* control) {
  const QVariant value = control->property(kAlignProperty);
  return value.isValid() ? static_cast<TAlign>(value.toInt()) : alNone;
}

void SetAlignOf(QWidget* control, TAlign align) {
  control->setProperty(kAlignProperty, static_cast<int>(align));
  if (align != alNone && control->parentWidget()) RealignChildren(control->parentWidget());
}

// Top and bottom children take full-width strips first, then left and right ones take the height that is
// left, and client-aligned children fill what remains.
void RealignChildren(QWidget* parent) {
  QRect area = ClientAreaOf(parent);
  const QList<QWidget*> children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  auto place = [](QWidget* child, const QRect& rect) {
    if (child->geometry() != rect) child->setGeometry(rect);
  };
  for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (QWidget* child : children) {
      if (child->isWindow() || AlignOf(child) != pass) continue;
      const int w = child->width();
      const int h = child->height();
      switch (pass) {
        case alTop:
          place(child, QRect(area.left(), area.top(), area.width(), h));
          area.setTop(area.top() + h);
          break;
        case alBottom:
          place(child, QRect(area.left(), area.bottom() + 1 - h, area.width(), h));
          area.setBottom(area.bottom() - h);
          break;
        case alLeft:
          place(child, QRect(area.left(), area.top(), w, area.height()));
          area.setLeft(area.left() + w);
          break;
        case alRight:
          place(child, QRect(area.right() + 1 - w, area.top(), w, area.height()));
          area.setRight(area.right() - w);
          break;
        default:
          place(child, QRect(area.left(), area.top(), std::max(0, area.width()), std::max(0, area.height())));
          break;
      }
    }
  }
}

TMouseButton ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton:
      return mbRight;
    case Qt::MiddleButton:
      return mbMiddle;
    default:
      return mbLeft;
  }
}

QString MarkAccessKey(const QString& text, char key) {
  if (key == 0) return text;
  const qsizetype at = text.indexOf(QLatin1Char(key), 0, Qt::CaseInsensitive);
  if (at < 0) return text;
  return text.left(at) + u'&' + text.mid(at);
}

}  // namespace controls_detail

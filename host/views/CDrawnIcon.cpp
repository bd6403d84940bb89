// An icon the program draws itself, drawn when it is first shown.
#include "CDrawnIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <memory>

namespace {

// Turns a drawing function into an icon engine that runs the function at the first request for a
// pixmap. The picture is then kept at its full size, and later requests scale it down or restyle
// it from there. The drawing sits behind a shared pointer, so whichever copy is shown first draws
// for the others too. Painting goes through the same pixmap path and only adds the centring.
class CDrawnIconEngine : public QIconEngine {
 public:
  CDrawnIconEngine(QSize size, std::function<void(QPainter&)> draw)
      : drawing_(std::make_shared<CDrawing>(CDrawing{size, std::move(draw), {}})) {}

  // The copy takes the shared pointer, not the picture, so a clone made before the first drawing
  // still profits from it.
  QIconEngine* clone() const override { return new CDrawnIconEngine(*this); }
  QString key() const override { return QStringLiteral("CDrawnIconEngine"); }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return drawing_->size.boundedTo(size); }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const QPixmap picture = pixmap(rect.size(), mode, state);
    const QSize shown = picture.size();
    // Centred by the picture's real size: a 16×16 icon in a 24×12 rectangle is bounded to 16×12,
    // scaled to 12×12 to keep its shape, and drawn 6 pixels from the left.
    painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - shown.width()) / 2,
                                                      (rect.height() - shown.height()) / 2),
                              shown),
                        picture);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    CDrawing& d = *drawing_;
    if (d.drawn.isNull()) {
      d.drawn = QPixmap(d.size);
      d.drawn.fill(Qt::transparent);
      QPainter painter(&d.drawn);
      d.draw(painter);
    }
    // Bounding means a larger request gets the picture at its own size, never enlarged.
    const QSize wanted = d.size.boundedTo(size);
    QPixmap result = wanted == d.size ? d.drawn : d.drawn.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (mode == QIcon::Normal || mode == QIcon::Active) return result;
    QStyleOption option;
    option.palette = QApplication::palette();
    return QApplication::style()->generatedIconPixmap(mode, result, &option);
  }

 private:
  // Shared by the icon's copies, so the picture is drawn once.
  struct CDrawing {
    QSize size;
    std::function<void(QPainter&)> draw;
    QPixmap drawn;
  };
  std::shared_ptr<CDrawing> drawing_;
};

}  // namespace

QIcon DrawnIcon(QSize size, std::function<void(QPainter&)> draw) {
  return QIcon(new CDrawnIconEngine(size, std::move(draw)));
}

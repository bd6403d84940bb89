// TImage: the picture, its decoding from bitmap bytes and its drawing.
#include "TImage.h"

#include "TAccessibleControl.h"

#include <QPainter>
#include <climits>

TImage::TImage(QWidget* parent) : TControl<QWidget>(parent) {
  InstallAccessibleKinds();
  resize(105, 105);
}

void TImage::SetEmptyPicture() {
  picture_ = QImage();
  PictureChanged();
}

bool TImage::LoadBitmapFile(const unsigned char* bytes, std::size_t size) {
  const bool fits = size <= static_cast<std::size_t>(INT_MAX);
  picture_ = fits ? QImage::fromData(bytes, static_cast<int>(size), "BMP") : QImage();
  PictureChanged();
  return !picture_.isNull();
}

void TImage::SetStretch(bool stretch) {
  stretch_ = stretch;
  update();
}

void TImage::SetCenter(bool center) {
  center_ = center;
  update();
}

void TImage::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  PictureChanged();
}

void TImage::PictureChanged() {
  if (autoSize_ && !picture_.isNull()) SetBounds(Left(), Top(), picture_.width(), picture_.height());
  update();
}

// Stretching fills the whole control; otherwise the picture keeps its size, centred or at the top left.
QRect TImage::PictureRect() const {
  if (stretch_) return rect();
  if (!center_) return QRect(QPoint(0, 0), picture_.size());
  return QRect(QPoint((width() - picture_.width()) / 2, (height() - picture_.height()) / 2), picture_.size());
}

void TImage::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(PictureRect(), picture_);
}

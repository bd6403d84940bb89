// TImage: the picture, its decoding from bitmap bytes and its drawing.
#include "TImage.h"

#include "TAccessibleControl.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <climits>

namespace {

// Qt's own BMP reader, asked alone: with the format merely named, every image plugin would be loaded and asked
// first (GIF, ICO, JPEG and libjpeg), which the first clock picture would pay for.
QImage ReadBitmap(const unsigned char* bytes, int size) {
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), size);
  QBuffer buffer(&data);
  QImageReader reader(&buffer, "bmp");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

}  // namespace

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
  picture_ = fits ? ReadBitmap(bytes, static_cast<int>(size)) : QImage();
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

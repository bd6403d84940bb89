// TImage: an image control showing one bitmap picture, stretched and/or centred in its bounds.
#pragma once

#include <QImage>
#include <cstddef>

#include "IPictureTarget.h"
#include "TControl.h"

class TImage : public TControl<QWidget>, public IPictureTarget {
  Q_OBJECT

 public:
  explicit TImage(QWidget* parent = nullptr);  // 105 x 105, empty picture

  void SetEmptyPicture() override;
  bool LoadBitmapFile(const unsigned char* bytes, std::size_t size) override;
  const QImage& Picture() const { return picture_; }

  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch);
  bool Center() const { return center_; }
  void SetCenter(bool center);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);  // the control takes the picture's size whenever the picture changes

 protected:
  bool FillsOwnBackground() const override { return false; }  // what lies behind shows around the picture
  void paintEvent(QPaintEvent* event) override;

 private:
  void PictureChanged();
  QRect PictureRect() const;

  QImage picture_;
  bool stretch_ = false;
  bool center_ = false;
  bool autoSize_ = false;
};

// The reaction clock's pictures: drawing the face, cutting the layers, the speaker icon.
#include "ClockFace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

#include "ClockFrames.h"

namespace clockface {
namespace {

// The face: the quarters meet at (96, 96), so the sector's straight edges at the quarter hours run along the
// seams between the layers.
const QPointF kCentre(96, 96);
constexpr double kRingRadius = 86;
constexpr double kDialRadius = 80;
constexpr double kTickOuter = 77;
constexpr double kTickInner = 68;
constexpr double kSectorRadius = 62;  // keeps the sector, antialiased edge included, inside the quarters
constexpr double kHubRadius = 7;

const QColor kFrameLight(62, 92, 132);
const QColor kFrameDark(34, 52, 80);
const QColor kFrameEdge(118, 150, 192);
const QColor kDial(250, 250, 246);
const QColor kTrack(226, 230, 235);
const QColor kInk(66, 76, 92);
const QColor kMarkerIdle(150, 160, 174);
const QColor kMarkerLit(40, 200, 80);
const QColor kBarColour(133, 170, 211);  // the control bar behind the speaker icon

QPointF OnCircle(double radius, double degreesClockwiseFromTwelve) {
  const double radians = qDegreesToRadians(degreesClockwiseFromTwelve);
  return kCentre + QPointF(radius * std::sin(radians), -radius * std::cos(radians));
}

QRectF Circle(double radius) { return {kCentre.x() - radius, kCentre.y() - radius, 2 * radius, 2 * radius}; }

void DrawFrame(QPainter& p) {
  QLinearGradient shade(0, 0, 0, kDesignSide);
  shade.setColorAt(0, kFrameLight);
  shade.setColorAt(1, kFrameDark);
  p.fillRect(QRect(0, 0, kDesignSide, kDesignSide), shade);
  p.setPen(QPen(kFrameEdge, 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(3, 3, kDesignSide - 6, kDesignSide - 6));
}

void DrawDial(QPainter& p) {
  QLinearGradient metal(0, kCentre.y() - kRingRadius, 0, kCentre.y() + kRingRadius);
  metal.setColorAt(0, QColor(238, 242, 246));
  metal.setColorAt(1, QColor(160, 172, 186));
  p.setPen(QPen(kFrameDark, 1.5));
  p.setBrush(metal);
  p.drawEllipse(Circle(kRingRadius));
  p.setPen(QPen(QColor(140, 150, 164), 1));
  p.setBrush(kDial);
  p.drawEllipse(Circle(kDialRadius));
  p.setPen(Qt::NoPen);
  p.setBrush(kTrack);
  p.drawEllipse(Circle(kSectorRadius));
}

void DrawTicks(QPainter& p, bool full) {
  for (int hour = 0; hour < 12; ++hour) {
    const bool quarter = hour % 3 == 0;
    const QColor colour = hour == 0 && full ? kMarkerLit : kInk;
    p.setPen(QPen(colour, quarter ? 4 : 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(OnCircle(quarter ? kTickInner - 2 : kTickInner, hour * 30.0), OnCircle(kTickOuter, hour * 30.0));
  }
}

// The marker at twelve, in the ring: lit while the whole time is still left.
void DrawTopMarker(QPainter& p, bool full) {
  const QPolygonF triangle({QPointF(89, 8.5), QPointF(103, 8.5), QPointF(96, 17.5)});
  p.setPen(QPen(kFrameDark, 1));
  p.setBrush(full ? kMarkerLit : kMarkerIdle);
  p.drawPolygon(triangle);
}

// The sector's colour belongs to its place on the face: the part that empties first is green, the bottom yellow,
// the last part red, so the edge of the time left turns from green through yellow to red as the time runs out.
QBrush TimeLeftBrush() {
  QConicalGradient hue(kCentre, 90);  // runs counter-clockwise from twelve
  hue.setColorAt(0.00, QColor(214, 38, 38));
  hue.setColorAt(0.25, QColor(238, 120, 30));
  hue.setColorAt(0.50, QColor(244, 204, 36));
  hue.setColorAt(0.75, QColor(150, 200, 48));
  hue.setColorAt(1.00, QColor(38, 168, 72));
  return hue;
}

// Each quarter is drawn clipped to its own layer: a quarter that is wholly full or wholly empty is then the
// same picture in every state, which the frame table relies on.
void DrawTimeLeft(QPainter& p, int state) {
  static const std::array<int, 4> kQuarterLayers = {4, 6, 7, 5};  // counter-clockwise from twelve
  const int degreesLeft = state * 6;
  p.setPen(Qt::NoPen);
  p.setBrush(TimeLeftBrush());
  for (int quarter = 0; quarter < 4; ++quarter) {
    const int inQuarter = std::clamp(degreesLeft - 90 * quarter, 0, 90);
    if (inQuarter == 0) continue;
    p.save();
    p.setClipRect(LayerRect(kQuarterLayers[quarter], kDesignSide));
    if (inQuarter == 90)
      p.drawEllipse(Circle(kSectorRadius));
    else
      p.drawPie(Circle(kSectorRadius), 90 * 16, degreesLeft * 16);
    p.restore();
  }
  p.setPen(QPen(QColor(150, 160, 172), 1));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(Circle(kSectorRadius + 0.5));
}

void DrawHub(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawEllipse(Circle(kHubRadius));
  p.setBrush(kDial);
  p.drawEllipse(Circle(2.5));
}

}  // namespace

QRect LayerRect(int layer, int side) {
  const ClockFrames::LayerRect r = ClockFrames::LayerRectOnFace(layer, side);
  return QRect(r.left, r.top, r.width, r.height);
}

int FrameNumber(int layer, int state) { return ClockFrames::FrameNumber(layer, state); }

std::vector<int> FrameNumbers(int layer) {
  std::vector<int> numbers;
  for (int state = 0; state <= kFullState; ++state) numbers.push_back(FrameNumber(layer, state));
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

std::string FrameFileName(int layer, int number) {
  char name[32];
  std::snprintf(name, sizeof name, "clock_%d_%02X.bmp", layer, number);
  return name;
}

QImage DrawClock(int state) {
  QImage image(kDesignSide, kDesignSide, QImage::Format_RGB32);
  const bool full = state == kFullState;
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  DrawFrame(p);
  DrawDial(p);
  DrawTopMarker(p, full);
  DrawTicks(p, full);
  DrawTimeLeft(p, state);
  DrawHub(p);
  p.end();
  return image.convertToFormat(QImage::Format_RGB888);
}

QImage FramePicture(int layer, int number) { return DrawClock(number).copy(LayerRect(layer, kDesignSide)); }

QImage DrawSpeaker(int side) {
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(kBarColour);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(side / 96.0, side / 96.0);  // drawn on a 96-pixel grid
  p.setPen(QPen(kFrameDark, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(kFrameDark);
  p.drawRoundedRect(QRectF(14, 36, 16, 24), 2, 2);
  p.drawPolygon(QPolygonF({QPointF(30, 36), QPointF(50, 18), QPointF(50, 78), QPointF(30, 60)}));
  p.setBrush(Qt::NoBrush);
  for (int wave = 0; wave < 3; ++wave) {
    const double radius = 12 + 11 * wave;
    p.setPen(QPen(kFrameDark, 5.5, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(50 - radius, 48 - radius, 2 * radius, 2 * radius), -45 * 16, 90 * 16);
  }
  p.end();
  return image.convertToFormat(QImage::Format_RGB888);
}

std::string FindSeamFault() {
  std::vector<QImage> clocks;
  for (int state = 0; state <= kFullState; ++state) clocks.push_back(DrawClock(state));
  for (int state = 0; state <= kFullState; ++state) {
    for (int layer = 0; layer < kLayers; ++layer) {
      const QRect rect = LayerRect(layer, kDesignSide);
      if (clocks[state].copy(rect) != clocks[FrameNumber(layer, state)].copy(rect))
        return "layer " + std::to_string(layer) + " in state " + std::to_string(state) + " shows " +
               FrameFileName(layer, FrameNumber(layer, state)) + ", which is not that state's picture";
    }
  }
  return {};
}

}  // namespace clockface

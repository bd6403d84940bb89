// The reaction clock's pictures: drawing the face, the frame table, cutting the layers, the speaker icon.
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

namespace clockface {
namespace {

// Fractions of the clock's side, in single precision as the clock keeps them.
const float kA = 31.0f / 192.0f;
const float kB = 161.0f / 192.0f;
const float kT = 1.0f / 6.0f;
const float kU = 161.0f / 192.0f;
const float kMx = static_cast<float>((static_cast<double>(kA) + kB) / 2);
const float kMy = static_cast<float>((static_cast<double>(kT) + kU) / 2);

struct LayerFractions {
  float left, top, right, bottom;
};

const std::array<LayerFractions, kLayers> kLayerFractions = {{
    {0, 0, 1, kT},       // top strip
    {0, kU, 1, 1},       // bottom strip
    {0, kT, kA, kU},     // left strip
    {kB, kT, 1, kU},     // right strip
    {kA, kT, kMx, kMy},  // upper-left quarter
    {kMx, kT, kB, kMy},  // upper-right quarter
    {kA, kMy, kMx, kU},  // lower-left quarter
    {kMx, kMy, kB, kU},  // lower-right quarter
}};

constexpr int kStateItself = -1;

struct FrameRange {
  int first, last;  // states
  int number;       // the frame shown, or kStateItself
};

// Which frame each layer shows: the strips change only at 60; the quarters follow the sector round the face.
const std::array<std::vector<FrameRange>, kLayers> kFrameTable = {{
    {{0, 59, 0x00}, {60, 60, 0x3C}},
    {{0, 60, 0x00}},
    {{0, 60, 0x00}},
    {{0, 60, 0x00}},
    {{0, 15, kStateItself}, {16, 59, 0x10}, {60, 60, 0x3C}},
    {{0, 45, 0x00}, {46, 60, kStateItself}},
    {{0, 15, 0x00}, {16, 31, kStateItself}, {32, 59, 0x1F}, {60, 60, 0x3C}},
    {{0, 30, 0x00}, {31, 49, kStateItself}, {50, 50, 0x31}, {51, 55, 0x33}, {56, 59, 0x38}, {60, 60, 0x3C}},
}};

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

int Scaled(int side, float fraction) { return static_cast<int>(side * static_cast<double>(fraction)); }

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
  const LayerFractions& f = kLayerFractions.at(layer);
  const int left = Scaled(side, f.left);
  const int top = Scaled(side, f.top);
  return QRect(left, top, Scaled(side, f.right) - left, Scaled(side, f.bottom) - top);
}

int FrameNumber(int layer, int state) {
  for (const FrameRange& range : kFrameTable.at(layer))
    if (state >= range.first && state <= range.last) return range.number == kStateItself ? state : range.number;
  return 0;
}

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

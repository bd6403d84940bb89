// A patient's progress over the trainings: score and share of correct answers, the level reached as steps.
#include "TProgressChart.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "CProgressModel.h"
#include "CRecordFormat.h"

namespace {

// Draws the trainings at equal distances along one horizontal axis, with score and percentage on
// the left scale and levels on the right. paintEvent derives a CFrame from the widget's size and
// the data, and the drawing functions place everything through it, later ones over earlier ones.
// PaintInto takes the same path by rendering a temporary widget into another painter.
const QColor kScoreColour(0x1f, 0x5f, 0xbf);
const QColor kShareColour(0x2e, 0x8b, 0x3a);
const QColor kLevelColour(0xc0, 0x6a, 0x00);
const QColor kGridColour(0xd8, 0xd8, 0xd8);

// Maps training indexes and values to pixels. It divides by count, high - low and topLevel, so
// none of them may be zero.
struct CFrame {
  QRectF plot;
  double low, high;  // the left axis, percent and score points
  int topLevel;      // the right axis
  int count;

  // Each training owns an equal slot; its point sits in the middle, its level step spans the slot.
  double Slot() const { return plot.width() / count; }
  // With the plot starting at 48 and five trainings over 500 pixels, a slot is 100 wide and the
  // points lie at 98, 198 and so on up to 498.
  double X(int index) const { return plot.left() + Slot() * (index + 0.5); }
  // Pixels grow downwards, hence the subtraction from the bottom. With low -25, high 100 and a
  // height of 250, zero lies 250 * 25 / 125 = 50 pixels above the bottom.
  double Y(double value) const { return plot.bottom() - plot.height() * (value - low) / (high - low); }
  double LevelY(double level) const { return plot.bottom() - plot.height() * level / topLevel; }
};

// Scores fall below zero when fewer than half the answers were right; the axis then reaches down to them.
double LowestValue(const QList<CTrainingRecord>& trainings) {
  double low = 0;
  for (const CTrainingRecord& t : trainings)
    if (const auto score = t.ShownScore()) low = std::min(low, *score);
  return std::floor(low / 25.0) * 25.0;
}

int TopLevel(const QList<CTrainingRecord>& trainings) {
  // Starting at 1 and adding 1 at the end makes the result at least 2, which keeps LevelY's
  // divisor positive, and leaves room above the highest step.
  int top = 1;
  for (const CTrainingRecord& t : trainings) top = std::max(top, t.LevelTo().value_or(0));
  return top + 1;
}

void DrawGrid(QPainter& p, const CFrame& f) {
  // This font stays set for DrawDates, which measures its labels with it.
  p.setFont(QFont(p.font().family(), 8));
  for (double v = f.low; v <= f.high + 0.5; v += 25) {
    p.setPen(v == 0 ? Qt::gray : kGridColour);
    p.drawLine(QPointF(f.plot.left(), f.Y(v)), QPointF(f.plot.right(), f.Y(v)));
    p.setPen(Qt::black);
    p.drawText(QRectF(0, f.Y(v) - 8, f.plot.left() - 6, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
  }
  // Thins the labels of a tall axis: up to 15 levels each one is written, at 20 every second. The
  // topmost level may then go without a label, as 17 does with steps of 2.
  const int step = std::max(1, f.topLevel / 8);
  p.setPen(kLevelColour);
  for (int level = 0; level <= f.topLevel; level += step)
    p.drawText(QRectF(f.plot.right() + 6, f.LevelY(level) - 8, 40, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QString::number(level));
}

void DrawDates(QPainter& p, const CFrame& f, const QStringList& labels, double widest) {
  p.setPen(Qt::black);
  const double room = widest + 12;
  const int every = TProgressChart::DateLabelEvery(room, f.Slot());
  for (int i = 0; i < labels.size(); i += every)
    p.drawText(QRectF(f.X(i) - room / 2, f.plot.bottom() + 4, room, 16), Qt::AlignHCenter | Qt::AlignTop, labels[i]);
}

void DrawLevelSteps(QPainter& p, const CFrame& f, const QList<CTrainingRecord>& trainings) {
  // Separate segments, as for the series; the square caps close the corners.
  QList<QLineF> steps;
  std::optional<QPointF> previous;
  const double half = f.Slot() / 2;
  for (int i = 0; i < trainings.size(); ++i) {
    const auto level = trainings[i].LevelTo();
    // A training without a level adds no step and leaves previous alone, so the next step is
    // joined to the last one across the gap.
    if (!level) continue;
    const double y = f.LevelY(*level);
    const QPointF start(f.X(i) - half, y);
    // Neighbours on the same level already touch, so only a change of level or a gap needs a
    // joining line.
    if (previous && *previous != start) steps.append(QLineF(*previous, start));
    steps.append(QLineF(start, QPointF(f.X(i) + half, y)));
    previous = steps.last().p2();
  }
  p.setPen(QPen(kLevelColour, 2.5, Qt::SolidLine, Qt::SquareCap));
  p.setBrush(Qt::NoBrush);
  p.drawLines(steps);
}

enum class CMarker { Circle, Square };

void DrawMarker(QPainter& p, CMarker marker, const QPointF& centre) {
  if (marker == CMarker::Circle)
    p.drawEllipse(centre, 4, 4);
  else
    p.drawRect(QRectF(centre.x() - 5, centre.y() - 5, 10, 10));
}

// One marker drawn once and copied to each point: a thousand antialiased outlines cost the raster engine a frame
// or two. Only on the screen; a printed page gets the outlines themselves.
QPixmap MarkerPixmap(CMarker marker, const QColor& colour, bool hollow, qreal pixelRatio) {
  constexpr int kSide = 14;
  QPixmap pixmap(QSize(kSide, kSide) * pixelRatio);
  pixmap.setDevicePixelRatio(pixelRatio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour, 2));
  p.setBrush(hollow ? QBrush(Qt::white) : QBrush(colour));
  DrawMarker(p, marker, QPointF(kSide / 2.0, kSide / 2.0));
  return pixmap;
}

// Broken-off trainings get hollow markers, so they read as less telling; the two series differ in shape too,
// so they stay apart where they meet.
void DrawSeries(QPainter& p, const CFrame& f, const QList<CTrainingRecord>& trainings, const QColor& colour,
                CMarker marker, const std::function<std::optional<double>(const CTrainingRecord&)>& valueOf,
                bool onScreen) {
  // Separate segments: one long stroked path costs the raster engine far more with a thousand trainings.
  QList<QLineF> segments;
  std::optional<QPointF> previous;
  for (int i = 0; i < trainings.size(); ++i) {
    const auto value = valueOf(trainings[i]);
    if (!value) continue;
    const QPointF point(f.X(i), f.Y(*value));
    if (previous) segments.append(QLineF(*previous, point));
    previous = point;
  }
  p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::NoBrush);
  p.drawLines(segments);
  p.setPen(QPen(colour, 2));
  const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
  const QPixmap filled = onScreen ? MarkerPixmap(marker, colour, false, ratio) : QPixmap();
  const QPixmap hollow = onScreen ? MarkerPixmap(marker, colour, true, ratio) : QPixmap();
  const QPointF half(7, 7);
  for (int i = 0; i < trainings.size(); ++i) {
    const auto value = valueOf(trainings[i]);
    if (!value) continue;
    const QPointF centre(f.X(i), f.Y(*value));
    if (onScreen) {
      p.drawPixmap(centre - half, trainings[i].usrBreak ? hollow : filled);
      continue;
    }
    p.setBrush(trainings[i].usrBreak ? QBrush(Qt::white) : QBrush(colour));
    DrawMarker(p, marker, centre);
  }
}

void DrawLegend(QPainter& p, const QRectF& area) {
  const QList<std::pair<QColor, QString>> entries = {
      {kScoreColour, "wynik"}, {kShareColour, "poprawne odpowiedzi (%)"}, {kLevelColour, "poziom (oś prawa)"}};
  double x = area.left();
  p.setFont(QFont(p.font().family(), 9));
  for (const auto& [colour, text] : entries) {
    p.setPen(QPen(colour, 3));
    p.drawLine(QPointF(x, area.center().y()), QPointF(x + 18, area.center().y()));
    p.setPen(Qt::black);
    const double width = p.fontMetrics().horizontalAdvance(text);
    p.drawText(QRectF(x + 22, area.top(), width + 4, area.height()), Qt::AlignVCenter, text);
    // 22 is the colour sample with its gap, 18 the space before the next entry. After the loop x
    // is where the note on broken-off trainings starts.
    x += 22 + width + 18;
  }
  p.setPen(Qt::black);
  p.drawText(QRectF(x, area.top(), area.right() - x, area.height()), Qt::AlignVCenter, "○ □ trening przerwany");
}

}  // namespace

QStringList TProgressChart::DateLabels(const QList<CTrainingRecord>& trainings) {
  QHash<QDate, int> perDay;
  QList<QDate> days;
  days.reserve(trainings.size());
  for (const CTrainingRecord& t : trainings) ++perDay[days.emplace_back(t.StartDate())];
  QStringList labels;
  labels.reserve(trainings.size());
  for (int i = 0; i < trainings.size(); ++i)
    labels.append(perDay.value(days[i]) > 1 ? CRecordFormat::DateTime(trainings[i]) : CRecordFormat::Date(days[i]));
  return labels;
}

int TProgressChart::DateLabelEvery(double labelWidth, double slotWidth) {
  // Slots narrower than a pixel (a thousand trainings in a few hundred) still each take their share of the room.
  if (!(slotWidth > 0)) return std::numeric_limits<int>::max();
  return int(std::clamp(std::ceil(labelWidth / slotWidth), 1.0, double(std::numeric_limits<int>::max())));
}

void TProgressChart::PaintInto(QPainter& painter, const QRectF& area, const QList<CTrainingRecord>& trainings) {
  constexpr double kLegendWidth = 760;  // the width at which the legend's four entries fit in one line
  const double scale = std::min(1.0, area.width() / kLegendWidth);
  CProgressModel model;
  model.SetTrainings(trainings);
  TProgressChart chart;
  chart.setFont(QFont(painter.font().family()));
  chart.forPrint_ = true;
  chart.SetModel(&model);
  chart.resize((area.size() / scale).toSize());
  painter.save();
  painter.translate(area.topLeft());
  painter.scale(scale, scale);
  chart.render(&painter);
  painter.restore();
}

// Qt no longer clears the background with this attribute, so paintEvent must fill the whole widget
// itself.
TProgressChart::TProgressChart(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void TProgressChart::SetModel(const CProgressModel* model) {
  if (model_) disconnect(model_, nullptr, this, nullptr);
  model_ = model;
  if (model_) {
    connect(model_, &QAbstractItemModel::modelReset, this, &TProgressChart::Forget);
    connect(model_, &QObject::destroyed, this, [this] { SetModel(nullptr); });
  }
  Forget();
}

void TProgressChart::Forget() {
  labels_.clear();
  widestLabel_ = -1;
  update();
}

const QList<CTrainingRecord>& TProgressChart::Trainings() const {
  static const QList<CTrainingRecord> kNone;
  return model_ ? model_->Trainings() : kNone;
}

void TProgressChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setRenderHint(QPainter::Antialiasing);
  const QList<CTrainingRecord>& trainings = Trainings();
  if (trainings.isEmpty()) {
    p.setPen(Qt::darkGray);
    p.drawText(rect(), Qt::AlignCenter, "Ten pacjent nie ma jeszcze żadnego treningu.");
    return;
  }
  const QRectF legend(48, 4, width() - 96, 22);
  const CFrame frame{QRectF(48, 34, width() - 96, height() - 34 - 26), LowestValue(trainings), 100,
                     TopLevel(trainings), int(trainings.size())};
  DrawGrid(p, frame);
  if (widestLabel_ < 0) {
    labels_ = DateLabels(trainings);
    // A label is a date or a date and a time, its digits as wide as one another: one of each length is measured.
    QSet<qsizetype> measured;
    widestLabel_ = 0;
    for (const QString& label : labels_)
      if (!measured.contains(label.size())) {
        measured.insert(label.size());
        widestLabel_ = std::max(widestLabel_, double(p.fontMetrics().horizontalAdvance(label)));
      }
  }
  DrawDates(p, frame, labels_, widestLabel_);
  DrawLevelSteps(p, frame, trainings);
  DrawSeries(p, frame, trainings, kShareColour, CMarker::Square,
             [](const CTrainingRecord& t) { return t.CorrectShare(); }, !forPrint_);
  DrawSeries(p, frame, trainings, kScoreColour, CMarker::Circle,
             [](const CTrainingRecord& t) { return t.ShownScore(); }, !forPrint_);
  DrawLegend(p, legend);
}

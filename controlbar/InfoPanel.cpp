// InfoPanel: its 34 controls at their fixed places and the filling of the summary.
#include "InfoPanel.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdlib>

#include "TAccessibleControl.h"
#include "TGroupBox.h"
#include "TLabel.h"

namespace {

// Builds a fixed-size summary panel from a table and later writes training figures into it. A
// control's number is its table row counted from 1, and that number ties the pieces together: rows
// name their parent group by it, controls_ is indexed by it less one, and the value labels are
// addressed by it. Construction places the panel and creates the controls with placeholder texts;
// ShowSummary then overwrites the value labels and makes the panel visible. Reordering the table
// therefore means renumbering the parents and the value labels too.
enum class Look { kText, kTitle, kValue, kGroup };

// One control: its parent (0 the panel, else the number of a group box), place, initial text and look.
struct ControlSpec {
  int parent;
  int left, top, width, height;
  const char* text;
  Look look;
};

constexpr int kLabelHeight = 13;
constexpr const char* kData = "Data";

// Positions are relative to the parent, so a label at 16 in group 14 sits 88 + 16 = 104 pixels
// down the panel. Special letters are Windows-1250 bytes, and two texts are split because a hex
// escape would swallow following letters such as d, e, c or a as further digits.
const ControlSpec kSpecs[InfoPanel::kControls] = {
    {0, 32, 40, 23, kLabelHeight, "Zatrzymanie", Look::kText},
    {0, 32, 64, 60, kLabelHeight, "Czas treningu", Look::kText},
    {0, 194, 64, 60, kLabelHeight, "", Look::kText},
    {0, 30, 208, 222, kLabelHeight, "Liczba prezentacji d\x9Fwi\xEAkowych", Look::kText},
    {0, 8, 8, 122, kLabelHeight, "Trening - podsumowanie", Look::kTitle},
    {0, 128, 40, 28, kLabelHeight, kData, Look::kValue},
    {0, 128, 64, 28, kLabelHeight, kData, Look::kValue},
    {0, 260, 208, 28, kLabelHeight, kData, Look::kValue},
    {0, 24, 88, 185, 57, "Poziom", Look::kGroup},
    {9, 8, 16, 57, kLabelHeight, "pocz\xB9tkowy", Look::kText},
    {9, 8, 36, 43, kLabelHeight, "aktualny", Look::kText},
    {9, 104, 16, 28, kLabelHeight, kData, Look::kValue},
    {9, 104, 36, 28, kLabelHeight, kData, Look::kValue},
    {0, 232, 88, 205, 105, "Odpowiedzi", Look::kGroup},
    {14, 8, 16, 55, kLabelHeight, "prawid\xB3owe", Look::kText},
    {14, 8, 32, 34, kLabelHeight,
     "b\xB3\xEA"
     "dne",
     Look::kText},
    {14, 8, 48, 63, kLabelHeight, "op\xF3\x9Fnione", Look::kText},
    {14, 120, 48, 3, kLabelHeight, "(", Look::kText},
    {14, 120, 32, 3, kLabelHeight, "(", Look::kText},
    {14, 120, 16, 3, kLabelHeight, "(", Look::kText},
    {14, 170, 48, 11, kLabelHeight, "%)", Look::kText},
    {14, 170, 32, 11, kLabelHeight, "%)", Look::kText},
    {14, 170, 16, 11, kLabelHeight, "%)", Look::kText},
    {14, 8, 80, 81, kLabelHeight, "Poprawek", Look::kText},
    {14, 88, 16, 28, kLabelHeight, kData, Look::kValue},
    {14, 88, 32, 28, kLabelHeight, kData, Look::kValue},
    {14, 88, 48, 28, kLabelHeight, kData, Look::kValue},
    {14, 126, 16, 28, kLabelHeight, kData, Look::kValue},
    {14, 126, 32, 28, kLabelHeight, kData, Look::kValue},
    {14, 126, 48, 28, kLabelHeight, kData, Look::kValue},
    {14, 96, 80, 28, kLabelHeight, kData, Look::kValue},
    {0, 232, 64, 60, kLabelHeight,
     "Czas do ko\xF1"
     "ca",
     Look::kText},
    {0, 394, 64, 60, kLabelHeight, "", Look::kText},
    {0, 328, 64, 28, kLabelHeight, kData, Look::kValue},
};

// Numbers of the value labels, as the table numbers them.
enum ValueLabel {
  // Counts and shares pair up by row: 25 stands at left 88 in group 14, and its percentage 28 at
  // left 126 on the same line.
  kStopTime = 6,
  kWorkTime = 7,
  kSoundCount = 8,
  kLevelStart = 12,
  kLevelStop = 13,
  kCorrect = 25,
  kIncorrect = 26,
  kTimeExp = 27,
  kCorrectPercent = 28,
  kIncorrectPercent = 29,
  kTimeExpPercent = 30,
  kCorrections = 31,
  kTimeLeft = 34,
};

// "MS Sans Serif" with a character height of 11 pixels.
QFont SummaryFont(bool bold) {
  QFont font(QStringLiteral("MS Sans Serif"));
  // Pixels, not points, so the text keeps its size against the table's pixel bounds whatever the
  // display's logical DPI.
  font.setPixelSize(11);
  font.setBold(bold);
  return font;
}

// A screen reader reads a panel's children in their order, and these were made in the order of the table: put them in
// the order of the screen, line by line from the top, each line from the left, inside the group boxes too.
void PutInScreenOrder(QWidget* parent) {
  QList<QWidget*> children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  std::stable_sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) {
    return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
  });
  for (QWidget* child : children) {
    child->raise();
    PutInScreenOrder(child);
  }
}

// Each figure's caption: the value label's number, then the number of the text label that names it.
constexpr std::pair<int, int> kCaptions[] = {{6, 1},   {7, 2},   {34, 32}, {8, 4},   {12, 10}, {13, 11}, {25, 15},
                                             {28, 15}, {26, 16}, {29, 16}, {27, 17}, {30, 17}, {31, 24}};

QRect DisplayGeometry(const QScreen* display) {
  const QScreen* screen = display ? display : QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 0, 0);
}

}  // namespace

std::string FormatGroupedTwoDecimals(long long value) {
  std::string digits = std::to_string(std::llabs(value));
  // Groups are cut from the right, so an insertion does not shift the places still to come:
  // 1234567 becomes 1234 567 at 4, then 1 234 567 at 1. Stopping above 0 keeps 123 free of a
  // leading space.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), " ");
  return (value < 0 ? "-" : "") + digits + ",00";
}

InfoPanel::InfoPanel(QWidget* owner, const QScreen* display) : TPanel(owner) {
  PlaceOn(display);
  CreateControls();
}

void InfoPanel::PlaceOn(const QScreen* display) {
  const QRect geometry = DisplayGeometry(display);
  // Only the display's size counts, not its origin, because the bounds are relative to the owner.
  // For 1920 x 1080, left is 1463 / 2 = 731 and top is 850 - 140.4, cut to 709.
  const int left = (geometry.width() - 457) / 2;
  const int top = static_cast<int>((geometry.height() - 230) - 0.13 * geometry.height());
  SetBounds(left, top, 457, 230);
}

void InfoPanel::CreateControls() {
  for (int i = 0; i < kControls; ++i) {
    const ControlSpec& spec = kSpecs[i];
    QWidget* parent = spec.parent == 0 ? static_cast<QWidget*>(this) : controls_[spec.parent - 1];
    if (spec.look == Look::kGroup) {
      auto* group = new TGroupBox(parent);
      group->setFont(SummaryFont(false));
      group->SetCaption(spec.text);
      group->SetBounds(spec.left, spec.top, spec.width, spec.height);
      // The frame runs through the middle of the caption, so the labels 16 pixels down lie inside it.
      group->setStyleSheet(
          QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: 6px; }"
                         "QGroupBox::title { subcontrol-origin: border; left: 8px; top: -7px;"
                         " padding: 0 2px; }"));
      controls_[i] = group;
      continue;
    }
    auto* label = new TLabel(parent);
    label->setFont(SummaryFont(spec.look != Look::kText));
    if (spec.look != Look::kText) label->SetFontColor(clWindowText);
    label->SetBounds(spec.left, spec.top, spec.width, spec.height);
    label->SetCaption(spec.text);
    controls_[i] = label;
  }
  for (const auto& [value, caption] : kCaptions) controls_detail::SetLabelledBy(Control(value), Control(caption));
  PutInScreenOrder(this);
}

std::string InfoPanel::Text(int number) const {
  // The number must be 1 to 34, as Control does not check it.
  QWidget* control = Control(number);
  if (auto* label = qobject_cast<TLabel*>(control)) return label->Caption();
  if (auto* group = qobject_cast<TGroupBox*>(control)) return group->Caption();
  return {};
}

void InfoPanel::SetValue(int number, const std::string& text) {
  if (auto* label = qobject_cast<TLabel*>(Control(number))) label->SetCaption(text);
}

void InfoPanel::ShowSummary(const CSummaryFigures& results, TDateTime trainingTimeLimit) {
  SetValue(kStopTime, DateText(results.startTime) + " " + TimeText(results.startTime));
  // Past the limit the time left stays at zero, as the status panel's does.
  SetValue(kTimeLeft, TimeText(std::max(0.0, trainingTimeLimit - results.workTime)));
  SetValue(kWorkTime, TimeText(results.workTime));
  SetValue(kLevelStart, std::to_string(results.levelStart));
  SetValue(kLevelStop, std::to_string(results.levelStop));
  SetValue(kSoundCount, std::to_string(results.sounds));
  SetValue(kCorrections, std::to_string(results.corrections));
  SetValue(kCorrect, std::to_string(results.correct));
  SetValue(kIncorrect, std::to_string(results.incorrect));
  SetValue(kTimeExp, std::to_string(results.timeExp));
  // A late answer is also a wrong one, so the shares are of all answers and a late one is not counted twice.
  long long answers = results.total;
  if (answers == 0) answers = 1;
  SetValue(kCorrectPercent, FormatGroupedTwoDecimals(results.correct * 100LL / answers));
  SetValue(kIncorrectPercent, FormatGroupedTwoDecimals(results.incorrect * 100LL / answers));
  SetValue(kTimeExpPercent, FormatGroupedTwoDecimals(results.timeExp * 100LL / answers));
  show();
}

// InfoPanel: the training summary shown during a pause: times, levels, answer counts and their percentages.
#pragma once

#include <array>

#include "DateTime.h"
#include "TPanel.h"

class QScreen;

// What the summary shows of a training so far; the screen fills it from the engine's results.
struct CSummaryFigures {
  TDateTime startTime = 0;
  TDateTime workTime = 0;
  int levelStart = 0;
  int levelStop = 0;
  int sounds = 0;  // the record's reserved count
  int corrections = 0;
  int correct = 0;
  int incorrect = 0;
  int timeExp = 0;
  int total = 0;
};

class InfoPanel : public TPanel {
  Q_OBJECT

 public:
  static constexpr int kControls = 34;

  // 457 x 230, centred on the display with its bottom 13 % of the display height above the display's bottom; the
  // display is the screen the owner covers (null: the primary screen).
  explicit InfoPanel(QWidget* owner, const QScreen* display = nullptr);

  // Places the panel for that display, as construction does; the exercise screen calls it when its display changes.
  void PlaceOn(const QScreen* display);

  // Fills the figures from a results snapshot and the training-time limit, then shows the panel.
  void ShowSummary(const CSummaryFigures& results, TDateTime trainingTimeLimit);

  QWidget* Control(int number) const { return controls_[number - 1]; }  // 1..34 in creation order
  std::string Text(int number) const;                                   // caption of a label or group box, Windows-1250

 private:
  void CreateControls();
  void SetValue(int number, const std::string& text);

  std::array<QWidget*, kControls> controls_{};
};

// "#,##0.00" with the Polish separators: a space between thousands, a comma before the two decimals.
std::string FormatGroupedTwoDecimals(long long value);

// What the engine asks of the exercise screen when the level adaptation ends the training.
#pragma once

class ITrainingScreen {
 public:
  virtual ~ITrainingScreen() = default;
  // "KONIEC TRENINGU" in LInfo, CenterPanel hidden, the bar's empty message shown and the bar hidden.
  virtual void ShowTrainingEnd() = 0;
};

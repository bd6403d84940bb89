// TOrlantaMainForm: the full-screen exercise screen: layout, task presentation, answering and the phase machine.
#pragma once

#include <QPointer>
#include <QScreen>
#include <array>
#include <string>

#include "COrlanta.h"
#include "ScreenRules.h"
#include "TForm.h"

class ControlPanel;
class InfoPanel;
class QTimer;
class TCleverLabel;
class TLabel;
class TPanel;
class TShape;

class TOrlantaMainForm : public TForm, public ITrainingScreen {
  Q_OBJECT

 public:
  // The engine reads its settings from the panel and writes the level back into it. The display is the screen
  // the form covers (null: the primary screen). An empty container path means the container beside the host
  // executable; tests give their own.
  TOrlantaMainForm(ISettingsPanel* settingsPanel, QScreen* display = nullptr, QWidget* owner = nullptr,
                   const std::string& containerPath = {});
  ~TOrlantaMainForm() override;

  bool LoadFailed() const { return loadFailed_; }
  void SetCallback(TrainingCallback callback) { callback_ = callback; }
  COrlanta& Engine() { return engine_; }
  // The screen the form covers and the summary centres on; null, or a screen Qt has removed, means the primary one.
  void SetDisplay(QScreen* display);
  QScreen* Display() const;
  // Shows the form over its whole display, maximised and with the display's geometry, and returns when it closes.
  // A host that leaves its event loops meanwhile ends the training here, broken off, so its record is delivered
  // before the call returns.
  int ShowModal();

  // The level adaptation ends the training.
  void ShowTrainingEnd() override;

  // Handlers.
  void FormShow();
  void FormClose();
  void FormResize();
  void FormKeyDown(int virtualKey, Qt::KeyboardModifiers shift);
  void FormKeyUp(int virtualKey, Qt::KeyboardModifiers shift);
  void TimerSecTimer();
  void TimerOpoznienieTimer();
  void PanelClick(QObject* sender);
  void LabelMouseDown(QObject* sender);
  void ShapeMouseDown(int answer);  // Shape101MouseDown .. Shape104MouseDown with answer 0..3
  void PTakClick();
  void PNieClick();
  void sbKoniecClick();

  // Layout.
  bool IsCategoryLevel() const;
  void PlaceCursor(int row, int column, bool visible, TColor color);
  void FitTaskFonts(const CCwiczenie& task);

  // Presentation and answering.
  void ShowNextTask();
  void ResetTaskVisuals();
  void ShuffleAnswers();
  void SetPhrase();
  void SelectAnswer(int row, int column);
  void ConfirmAnswer();
  bool JudgeAnswer();
  void ShowCorrectAnswer();
  void ShowInfoDialog();

  // Phases.
  void EnterBetweenTasks(const std::string& text, int countdown);
  void FinishTask();
  void RecordTaskResult();
  void StartTimeOut();

  // What the screen shows, for tests and the module.
  TLabel* LInfo() const { return lInfo_; }
  TPanel* CenterPanel() const { return centerPanel_; }
  TPanel* PanelGrupa() const { return panelGrupa_; }
  TPanel* WordPanel(int index) const { return wordPanels_[index]; }      // Panel1 .. Panel4
  TPanel* AnswerPanel(int index) const { return answerPanels_[index]; }  // Panel21 .. Panel24
  TCleverLabel* WordLabel(int index) const { return wordLabels_[index]; }
  TCleverLabel* AnswerLabel(int index) const { return answerLabels_[index]; }
  TLabel* LabelFraza() const { return labelFraza_; }
  TShape* SDuzaRamka() const { return sDuzaRamka_; }
  TShape* SKursor() const { return sKursor_; }
  TShape* ResultFrame(int index) const { return resultFrames_[index]; }  // SRamkaOdpowiedzi1 .. 4
  TShape* ClickArea(int index) const { return clickAreas_[index]; }      // Shape101 .. Shape104
  ControlPanel* Bar() const { return bar_; }
  InfoPanel* Summary() const { return summary_; }
  QTimer* TimerSec() const { return timerSec_; }
  QTimer* TimerOpoznienie() const { return timerOpoznienie_; }
  int Speed() const { return speed_; }
  int TaskFontSize() const { return taskFontSize_; }
  bool TrainingOver() const { return trainingOver_; }
  bool UserBreak() const { return userBreak_ != 0; }
  float FadeValue() const { return fade_; }

 private:
  void CreateControls();
  void CreateTaskLabels();
  void FreeTaskLabels();
  void CreateBar();
  void PrepareBar();
  void ApplyDisplayGeometry();
  void OnScreenRemoved(QScreen* removed);
  TDateTime WorkTime(TDateTime now) const;
  void PlaceTaskArea(const screen_rules::TaskLayout& layout);
  void PlacePhrase(const screen_rules::TaskLayout& layout);
  void LayOutMessageAtShow();
  int FitLabel(TCleverLabel* label, TPanel* panel, const std::string& text, bool limitHeight);

  // Phase machine.
  bool CountDown();  // decreases the countdown; true when the phase has ended
  void AnsweringTick();
  void JudgedTick();
  void ConfirmedTick();
  void TimeOutTick();
  void CorrectionTick();
  void CorrectPromptTick();
  void InstructionTick();
  void EndBetweenTasks();
  void EnterCorrection();
  void UpdateStatusLabels(TDateTime now);
  void TogglePause();
  void BreakOff();
  void CloseScreen();

  // Input.
  bool AcceptsInput() const;
  bool Debounce();  // true when the input may act now; starts the 200 ms debounce
  void HandleAnswerKey(int virtualKey);
  void MoveToVisible(int step);
  int FirstVisibleAnswer() const;
  int AnswerIndexOf(QObject* sender) const;
  void ShowThreeButtons(bool visible);
  void ShowCenter(bool visible);

  void Play(const char* sound, bool wait);
  int LevelShown() const;
  std::string HostFolder() const;
  void ReportFailure(const char* what) const;

  COrlanta engine_;
  ISettingsPanel* settingsPanel_;
  QPointer<QScreen> display_;
  std::string containerPath_;
  TrainingCallback callback_ = nullptr;

  TLabel* lInfo_ = nullptr;
  TPanel* centerPanel_ = nullptr;
  TPanel* panelGrupa_ = nullptr;
  TShape* shapeGrupa_ = nullptr;
  std::array<TPanel*, 4> wordPanels_{};
  std::array<TShape*, 4> wordShapes_{};
  TLabel* labelFraza_ = nullptr;
  TShape* sDuzaRamka_ = nullptr;
  std::array<TPanel*, 4> answerPanels_{};
  std::array<TShape*, 4> answerShapes_{};
  TShape* sKursor_ = nullptr;
  std::array<TShape*, 4> resultFrames_{};
  std::array<TShape*, 4> clickAreas_{};
  std::array<TCleverLabel*, 4> wordLabels_{};
  std::array<TCleverLabel*, 4> answerLabels_{};
  ControlPanel* bar_ = nullptr;
  InfoPanel* summary_ = nullptr;
  QTimer* timerSec_ = nullptr;
  QTimer* timerOpoznienie_ = nullptr;

  bool loadFailed_ = false;
  bool trainingOver_ = false;
  unsigned char userBreak_ = 0;
  int speed_ = 1;
  int startingLevel_ = 0;
  bool layoutFlag_ = false;
  float fade_ = 1.0f;
  int taskFontSize_ = 0;
  std::array<int, 4> shownOrder_{-1, -1, -1, -1};  // the option each answer position shows
  bool trainingOpen_ = false;   // from FormShow to FormClose, so a training ends exactly once
  bool closingItself_ = false;  // the screen's own end; any other close breaks the training off
  bool pointerHidden_ = false;
};

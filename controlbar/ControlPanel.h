// ControlPanel: the control bar at the foot of the exercise screen: buttons, clock, status panel and messages.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ControlButton.h"
#include "RESDATFILE.h"
#include "TPanel.h"

class CClock;
class QCursor;
class TForm;
class TImage;
class TLabel;

class ControlPanel : public TPanel {
  Q_OBJECT

 public:
  // Element kinds by which the screen addresses the bar's buttons and the speaker icon.
  enum Kind { kDobrze, kZle, kMinalCzas, kSpeaker, kDalej, kTak, kNie, kGotowe, kNext, kKindCount };
  static constexpr int kStatusLabels = 13;
  static constexpr float kMargin = 0.06f;  // single precision, as the geometry is defined with it

  // The bar opens its own container on the path; a container that fails to open only leaves pictures blank.
  ControlPanel(QWidget* owner, const std::string& containerPath);
  ~ControlPanel() override;

  void ClearBar();
  // Layout 0..14 built once from the bar's present size; any other id builds nothing.
  void BuildLayout(int layout, bool speakerIcon, bool clock, int splitPercent, bool boldMessages, bool boldButtons);
  // The button of that kind, now clicking into the handler; null for the speaker icon and for absent buttons.
  ControlButton* SetHandler(int kind, TNotifyEvent handler);
  void SetBarCursor(const QCursor& cursor);
  void SetButtonFontColors(TColor defaultColor);
  void SetButtonColor(TColor color);
  void SetButtonBorderWidth(int width);
  void ShowButton(bool visible, const std::string& name);
  void ShowBarMessage(int kind);  // 0 DOBRZE, 1 ZLE, 2 MINAL CZAS, 3 PROSZE POPRAWIC, 4 PRAWIDLOWE WYKONANIE, 5 blank
  void RestoreBar(bool all);
  void HideClock();
  void ShowClock();
  void SetClockPosition(float fraction);

  // The status panel at the left end and the pace dialog.
  int SetInfoMode(int mode);  // 0 nothing, 1 level number, 2 all rows; -1 counts as 1
  void SetStatusText(int row, const std::string& text);
  int AskSpeed(QWidget* owner, int currentPace);  // 1..3, or 0 when nothing is ticked
  void BuildStatusPanel();
  void AddStatusRow(int row, const std::string& caption);
  void ApplyInfoMode(int mode);

  // How a modal pace dialog is run; tests replace it to answer the dialog. Empty: shown modally.
  using DialogRunner = std::function<void(TForm& dialog)>;
  static void SetDialogRunner(DialogRunner runner);

  RESDATFILE& Container() { return container_; }
  ControlButton* Button(int kind) const;  // null for the speaker icon and absent buttons
  TImage* SpeakerIcon() const { return speaker_; }
  CClock* Clock() const { return clock_; }
  TLabel* MessageLabel() const { return message_; }
  TPanel* PanelInfo() const { return panelInfo_; }
  TLabel* StatusLabel(int index) const { return statusLabels_[index]; }  // in the order of their names
  int InfoMode() const { return infoMode_; }
  bool StatusPanelOn() const { return statusPanelOn_; }
  int SplitPercent() const { return splitPercent_; }

 private:
  struct Geometry;
  enum class RowAnchor { kFirstInMiddle, kSecondInMiddle, kLeftward };

  Geometry IconGeometry(bool speakerIcon, bool clock) const;
  void PlaceIconsAtRight(Geometry& g, bool speakerIcon, bool clock);
  CClock* CreateClock(int side);
  TImage* CreateSpeakerIcon(int side);
  ControlButton* CreateButton(int kind, bool pressFeedback, const char* nextCaption = nullptr);
  // Grows the captions of up to four buttons together; absent (null) buttons are skipped.
  void FitButtonFonts(const std::vector<ControlButton*>& buttons, int widthLimit, int heightLimit);
  void BuildLayoutOf(int layout, bool speakerIcon, bool clock);
  void BuildStackedPair(int middle, int upper, int lower, bool pressFeedback, const Geometry& g,
                        const char* nextCaption);
  void BuildPairOverWide(int left, int right, int wide, bool iconsAbove, bool speakerIcon, bool clock);
  void BuildRow(const std::vector<int>& kinds, RowAnchor anchor, bool pressFeedback, const char* nextCaption,
                const Geometry& g);
  static int StatusPanelWidth(int barWidth);
  TLabel* CreateStatusLabel(const std::string& name, const std::string& caption, int size, bool bold);
  int StatusFontSize(int startSize);

  bool boldMessages_ = false;
  bool boldButtons_ = false;
  float margin_ = kMargin;
  RESDATFILE container_;
  std::array<ControlButton*, kKindCount> buttons_{};
  TImage* speaker_ = nullptr;
  CClock* clock_ = nullptr;
  TLabel* message_ = nullptr;
  int splitPercent_ = 10;
  bool statusPanelOn_ = true;
  TPanel* panelInfo_ = nullptr;
  std::array<TLabel*, kStatusLabels> statusLabels_{};
  int infoMode_ = 1;
};

// ControlPanel: the status panel at the bar's left end and the modal pace dialog.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include "ControlPanel.h"
#include "TButton.h"
#include "TForm.h"
#include "TGroupBox.h"
#include "TLabel.h"
#include "TRadioButton.h"

namespace {

constexpr TColor kStatusPanelColor = 13740163;  // 0xD1A883
// Rows 1 to 6 take two labels each, indexes 0 to 11, so the single label of row 7 comes at 12, the
// last of kStatusLabels.
constexpr int kLevelNumberIndex = 12;

// One caption and value pair. valueLeft is where the value starts inside the panel, in pixels, and
// leaves room for the caption before it.
struct StatusRow {
  const char* captionName;
  const char* valueName;
  int valueLeft;
  TColor valueColor;
};

// Indexed by row - 1. Row 7 has no entry, because AddStatusRow builds it separately.
const StatusRow kStatusRows[6] = {
    {"LabelNazwa", "LabelModuleName", 60, clBlue},        {"LabelCzasMiniony", "LabelTimeExpired", 100, clBlue},
    {"LabelCzasPozostaly", "LabelTimeLeft", 100, clBlue}, {"LabelPoziomTrudn", "LabelLevel", 136, clBlue},
    {"LabelPoprawne", "LabelCorrect", 136, clGreen},      {"LabelBledne", "LabelFailed", 136, clRed},
};

// A function-local static, created on first use and shared by all bars, so a runner set once
// applies to each of them.
ControlPanel::DialogRunner& DialogRunnerSlot() {
  static ControlPanel::DialogRunner runner;
  return runner;
}

// The parent's height stands for the screen's when there is a parent. With neither parent nor
// screen the result is 0, which selects the smallest row arrangement in AddStatusRow.
int ScreenHeightOf(const QWidget* bar) {
  if (bar->parentWidget()) return bar->parentWidget()->height();
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().height() : 0;
}

}  // namespace

// Only stores the mode. Whether a panel exists is settled at the next BuildLayout; labels already
// built change through ApplyInfoMode.
int ControlPanel::SetInfoMode(int mode) {
  infoMode_ = mode == -1 ? 1 : mode;
  statusPanelOn_ = infoMode_ != 0;
  return infoMode_;
}

// Expects a cleared bar, as BuildLayout provides, because panelInfo_ is simply overwritten. The
// rows are added afterwards and need the panel's final height and width.
void ControlPanel::BuildStatusPanel() {
  const int W = Width(), H = Height();
  panelInfo_ = new TPanel(this);
  panelInfo_->SetName("PanelInfo");
  panelInfo_->SetCaption("");
  panelInfo_->SetFontName("Arial");
  panelInfo_->SetColor(kStatusPanelColor);
  panelInfo_->SetBounds(8, 8, W / 8, H - 16);
  panelInfo_->SetBevelInner(bvLowered);
  panelInfo_->SetBevelOuter(bvNone);
  panelInfo_->SetBevelWidth(1);
  panelInfo_->show();
  panelInfo_->raise();
  // Replaces the W / 8 set above: a bar 1000 wide gets 166 and not 125.
  panelInfo_->SetWidth(StatusPanelWidth(W));
}

// Narrow bars give the status panel a larger share, so its texts keep a readable size.
int ControlPanel::StatusPanelWidth(int barWidth) {
  // The share falls in steps, so a slightly wider bar can get a narrower panel: 800 gives 160, 801
  // gives 133. BuildRow keeps its buttons clear with this same function.
  if (barWidth <= 800) return barWidth / 5;
  if (barWidth <= 1024) return barWidth / 6;
  if (barWidth <= 1280) return barWidth / 7;
  return barWidth / 8;
}

// The size at which the longest text the panel was made for fits one sixth of its height.
int ControlPanel::StatusFontSize(int startSize) {
  const int P = panelInfo_->Height();
  auto* probe = new TLabel(panelInfo_);
  probe->SetName("LabelTestCzcionki");
  probe->SetCaption("Talvero - panel kontrolny");
  probe->SetFontName("Arial");
  probe->SetAutoSize(true);
  int size = startSize;
  probe->SetFontSize(size);
  // Only the height is compared. With P = 84 the limit is 14, and the size drops a point at a time
  // until the probe is no taller. The result can reach 0.
  while (size > 0 && P / 6 < probe->Height()) {
    --size;
    if (size > 0) probe->SetFontSize(size);
  }
  delete probe;
  return size;
}

// The label belongs to the info panel, which must exist by now, and is deleted with it.
TLabel* ControlPanel::CreateStatusLabel(const std::string& name, const std::string& caption, int size, bool bold) {
  auto* label = new TLabel(panelInfo_);
  label->SetName(name);
  label->SetCaption(caption);
  label->SetFontName("Arial");
  label->SetFontSize(size);
  label->SetFontBold(bold);
  return label;
}

// Row 1 to 7, anything else is ignored, as is a call without a panel. The screen height selects
// spacing, starting size and weight. With S = 100 and P = 84, row 3 lies at 27, 29 or 30 for the
// three cases.
void ControlPanel::AddStatusRow(int row, const std::string& caption) {
  if (!panelInfo_ || row < 1 || row > 7) return;
  const int S = ClientHeight();
  const int P = panelInfo_->Height();
  const int screenHeight = ScreenHeightOf(this);
  int top, startSize;
  bool bold = false;
  if (screenHeight <= 600) {
    top = S / 64 + (P / 7 + 1) * (row - 1);
    startSize = 7;
  } else if (screenHeight <= 768) {
    top = S / 32 + (P / 7 + 1) * (row - 1);
    startSize = 8;
  } else {
    // Multiplying before dividing keeps the remainder from adding up over the rows: for P = 90,
    // row 3 is offset by 25 and not 24.
    top = S / 16 + ((row - 1) * P) / 7;
    startSize = 8;
    bold = true;
  }
  const int size = StatusFontSize(startSize);
  const int panelWidth = panelInfo_->Width();

  // The level number is four times the row size and centred over the full panel height. It shares
  // that space with the other rows, so ApplyInfoMode never shows both.
  if (row == 7) {
    TLabel* number = CreateStatusLabel("LabelLevelNumber", "", 4 * size, true);
    number->SetAutoSize(false);
    number->SetAlignment(taCenter);
    number->SetFontColor(clBlue);
    number->SetBounds(4, P / 2 - number->Height() / 2, panelWidth - 8, number->Height());
    statusLabels_[kLevelNumberIndex] = number;
    return;
  }
  const StatusRow& r = kStatusRows[row - 1];
  TLabel* captionLabel = CreateStatusLabel(r.captionName, caption, size, bold);
  captionLabel->move(8, top);
  TLabel* value = CreateStatusLabel(r.valueName, "", size, bold);
  value->SetFontColor(r.valueColor);
  value->SetAutoSize(false);
  // The value runs to two pixels before the panel's right edge: 64 wide for a panel of 166 and a
  // start of 100.
  value->SetBounds(r.valueLeft, top, panelWidth - r.valueLeft - 2, value->Height());
  // Captions take the even indexes and values the odd ones, which SetStatusText relies on: row 5
  // fills 8 and 9.
  statusLabels_[2 * (row - 1)] = captionLabel;
  statusLabels_[2 * (row - 1) + 1] = value;
}

void ControlPanel::ApplyInfoMode(int mode) {
  // A partly built panel is left alone, so all seven rows must be added first.
  if (std::any_of(statusLabels_.begin(), statusLabels_.end(), [](TLabel* l) { return l == nullptr; })) return;
  if (mode < 0 || mode > 2) return;
  // Mode 2 shows the six rows and mode 1 the number; mode 0 hides both.
  for (int i = 0; i < kLevelNumberIndex; ++i) statusLabels_[i]->SetVisible(mode == 2);
  statusLabels_[kLevelNumberIndex]->SetVisible(mode == 1);
}

void ControlPanel::SetStatusText(int row, const std::string& text) {
  if (row < 1 || row > 7) return;
  // Row 4 maps to index 7. Without a built panel the entry is null and the text is dropped, not
  // kept for a later layout.
  TLabel* value = statusLabels_[row == 7 ? kLevelNumberIndex : 2 * (row - 1) + 1];
  if (value) value->SetCaption(text);
}

// Passing an empty runner brings back the modal display.
void ControlPanel::SetDialogRunner(DialogRunner runner) { DialogRunnerSlot() = std::move(runner); }

// The dialog lives on the stack and owns its controls, so the radio buttons can still be read
// after it closes and disappear on return. The ticked button alone decides the result; how the
// dialog was closed is not examined.
int ControlPanel::AskSpeed(QWidget* owner, int currentPace) {
  TForm dialog(owner);
  dialog.SetBounds(0, 0, 200, 185);
  dialog.SetPosition(poScreenCenter);
  dialog.SetCaption("Przyspieszenie");
  dialog.SetBorderStyle(bsDialog);

  auto* prompt = new TLabel(&dialog);
  prompt->SetAutoSize(false);
  prompt->SetBounds(8, 8, 177, 20);
  prompt->SetCaption("Okre\x9Cl tempo zadania:");

  auto* group = new TGroupBox(&dialog);
  group->SetBounds(8, 28, dialog.Width() - 3 * 8, 85);
  group->SetCaption("Tempo");
  const char* paces[3] = {"wolne (domy\x9Clne)", "normalne", "szybkie"};
  TRadioButton* radios[3];
  // Index i stands for pace i + 1, in the names as in the returned value.
  for (int i = 0; i < 3; ++i) {
    radios[i] = new TRadioButton(group);
    radios[i]->SetName("RBTempo" + std::to_string(i + 1));
    radios[i]->SetCaption(paces[i]);
    // The default width cuts "wolne (domyślne)"; the group has room up to its right frame.
    radios[i]->SetBounds(28, 18 + 20 * i, group->Width() - 28 - 8, radios[i]->Height());
  }

  auto* ok = new TButton(&dialog);
  ok->SetName("BOK");
  ok->SetBounds(100, 120, 82, 30);
  ok->SetCaption("OK");
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);

  // A pace outside 1 to 3 ticks nothing, so the result is 0 unless a choice is made.
  if (currentPace >= 1 && currentPace <= 3) radios[currentPace - 1]->SetChecked(true);
  if (DialogRunnerSlot()) {
    DialogRunnerSlot()(dialog);
  } else {
    dialog.ShowModal();
  }
  for (int i = 0; i < 3; ++i) {
    if (radios[i]->Checked()) return i + 1;
  }
  return 0;
}

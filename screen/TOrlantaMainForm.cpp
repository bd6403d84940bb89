// TOrlantaMainForm: construction, the controls and their layout, the show and close of a training, task presentation.
#include "TOrlantaMainForm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <algorithm>

#include "ControlPanel.h"
#include "InfoPanel.h"
#include "MessageBox.h"
#include "Paths.h"
#include "Random.h"
#include "ScreenColors.h"
#include "Sound.h"
#include "TAccessibleControl.h"
#include "TCleverLabel.h"
#include "TLabel.h"
#include "TPanel.h"
#include "TShape.h"
#include "WinText.h"

using namespace screen_colors;
using namespace screen_rules;

namespace {

// The texts are Windows-1250 bytes. A literal is split where the letter after an escape is itself
// a hexadecimal digit: joined up, the "c" after \xea would be read as part of the escape.
constexpr const char* kInstructionText =
    "Prosz\xea wybra\xe6 nazw\xea kategorii\n\n(poj\xea"
    "cie bardziej og\xf3lne)";
constexpr const char* kInstructionSound = "prosz\xea wybra\xe6 nazw\xea kategorii.wav";
constexpr const char* kLabelsFailed =
    "\nB\xb3\xb9"
    "d funkcji TworzenieTablicDynamicznych().";
constexpr const char* kPresentFailed =
    "\nB\xb3\xb9"
    "d ustawienia warto\x9c"
    "ci dla \xe6wiczenia.";
constexpr const char* kTrainingEndText = "KONIEC TRENINGU";

// A given path wins. When the host's folder is unknown the result stays empty, so the name is not
// looked for in the root directory.
std::string ContainerPathOf(const std::string& given) {
  if (!given.empty()) return given;
  const std::string folder = HostExecutableFolder();
  return folder.empty() ? std::string{} : folder + "/vmx_Orlanta.dat";
}

// A layout computed for a very small window can give negative sizes; they become 0 here.
void SetBox(QWidget* control, const Box& box) {
  control->setGeometry(box.left, box.top, std::max(0, box.width), std::max(0, box.height));
}

// The box is relative to the control's parent, so it can only be used to place a sibling, as the
// cursor and the frames are placed around the answer panels.
Box BoxOf(const QWidget* control) {
  const QRect r = control->geometry();
  return {r.x(), r.y(), r.width(), r.height()};
}

TPanel* NewPanel(QWidget* parent, const std::string& name) {
  auto* panel = new TPanel(parent);
  panel->SetName(name);
  panel->SetBevelOuter(bvNone);
  return panel;
}

TShape* NewShape(QWidget* parent, const std::string& name, TColor brush, TColor pen, int penWidth) {
  auto* shape = new TShape(parent);
  shape->SetName(name);
  shape->SetBrushColor(brush);
  shape->SetPenColor(pen);
  shape->SetPenWidth(penWidth);
  return shape;
}

}  // namespace

// The material is loaded here, but a failure only sets loadFailed_: the form still exists, and
// whoever created it has to ask LoadFailed. The resolved path is kept besides being given to the
// engine, because each training's bar opens the container for itself.
TOrlantaMainForm::TOrlantaMainForm(ISettingsPanel* settingsPanel, QScreen* display, QWidget* owner,
                                   const std::string& containerPath)
    : TForm(owner),
      engine_(ContainerPathOf(containerPath)),
      settingsPanel_(settingsPanel),
      display_(display),
      containerPath_(ContainerPathOf(containerPath)) {
  SetName("OrlantaMainForm");
  // Never seen on the borderless screen; a screen reader names the window by it.
  SetCaption("Orlanta - Czytanie");
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetColor(kBackground);
  SetFontName("Arial");
  SetClientSize(528, 388);
  SetKeyPreview(true);
  CreateControls();

  // Both ties come before LoadMaterial, which tells the settings panel how many levels there are;
  // the controls already exist when the engine receives this screen.
  engine_.SetSettingsPanel(settingsPanel_);
  engine_.SetTrainingScreen(this);

  // The one-second timer is the beat on which the phase countdowns run, the 200 ms one serves the
  // debounce. Neither is started here: FormShow starts the first one once the instruction phase is
  // set.
  timerSec_ = new QTimer(this);
  timerSec_->setInterval(1000);
  connect(timerSec_, &QTimer::timeout, this, &TOrlantaMainForm::TimerSecTimer);
  timerOpoznienie_ = new QTimer(this);
  timerOpoznienie_->setInterval(200);
  connect(timerOpoznienie_, &QTimer::timeout, this, &TOrlantaMainForm::TimerOpoznienieTimer);

  speed_ = 1;
  Randomize();
  if (engine_.LoadMaterial()) {
    timerSec_->stop();
    summary_ = new InfoPanel(this, Display());
    summary_->hide();
  } else {
    // No summary window is made in this case, which is why summary_ is tested before each later
    // use.
    loadFailed_ = true;
  }
  connect(qGuiApp, &QGuiApplication::screenRemoved, this, &TOrlantaMainForm::OnScreenRemoved);

  OnShow = [this](QObject*) { FormShow(); };
  OnClose = [this](QObject*, TCloseAction&) { FormClose(); };
  OnResize = [this](QObject*) { FormResize(); };
  // Every key stays with the screen, so no button of the bar acts on Space or Enter by itself.
  OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers shift) {
    // The key is translated before the handler sees it, and a key the screen does not know arrives
    // as 0. Setting key to 0 afterwards marks it as used up.
    FormKeyDown(VirtualKeyOf(key, shift.testFlag(Qt::KeypadModifier)), shift);
    key = 0;
  };
  OnKeyUp = [this](QObject*, int& key, Qt::KeyboardModifiers shift) {
    FormKeyUp(VirtualKeyOf(key, shift.testFlag(Qt::KeypadModifier)), shift);
    key = 0;
  };
}

// A form deleted in the middle of a training still ends it properly: the engine's EndTraining runs
// and the mouse pointer comes back.
TOrlantaMainForm::~TOrlantaMainForm() {
  if (trainingOpen_) FormClose();
}

// Graphic elements of a parent lie beneath its panels, in creation order: the message label beneath the central
// area, and in the central area the click areas, the cursor and the frames over it beneath the answer panels.
void TOrlantaMainForm::CreateControls() {
  // The order of creation in this method is the stacking order, so moving a block changes what
  // covers what.
  lInfo_ = new TLabel(this);
  lInfo_->SetName("LInfo");
  lInfo_->SetAutoSize(false);
  lInfo_->SetAlignment(taCenter);
  lInfo_->SetLayout(tlCenter);
  lInfo_->SetTransparent(true);
  lInfo_->SetFontName("Arial");
  lInfo_->SetLeft(0);

  centerPanel_ = NewPanel(this, "CenterPanel");
  centerPanel_->SetColor(kBackground);

  for (int k = 0; k < 4; ++k) {
    // The click areas have the background's colour and cannot be seen; they only catch the mouse.
    // Each handler captures its own k, the answer column.
    clickAreas_[k] = NewShape(centerPanel_, "Shape10" + std::to_string(k + 1), kBackground, kBackground, 1);
    clickAreas_[k]->OnMouseDown = [this, k](QObject*, TMouseButton, Qt::KeyboardModifiers, int, int) {
      ShapeMouseDown(k);
    };
  }
  sKursor_ = NewShape(centerPanel_, "SKursor", kBackground, kFrameYellow, 8);
  for (int k = 0; k < 4; ++k)
    resultFrames_[k] = NewShape(centerPanel_, "SRamkaOdpowiedzi" + std::to_string(k + 1), kBackground, kFrameYellow, 8);
  sDuzaRamka_ = NewShape(centerPanel_, "SDuzaRamka", kBackground, kFrameYellow, 8);
  labelFraza_ = new TLabel(centerPanel_);
  labelFraza_->SetName("LabelFraza");
  // Only a starting text; SetPhrase replaces it for each task.
  labelFraza_->SetCaption("s\xb9 to:");

  panelGrupa_ = NewPanel(centerPanel_, "PanelGrupa");
  shapeGrupa_ = NewShape(panelGrupa_, "ShapeGrupa", kCream, clGreen, 2);
  shapeGrupa_->SetAlign(alClient);
  // Four word slots are built although a task fills at most three; FitTaskFonts keeps the fourth
  // hidden.
  for (int j = 0; j < 4; ++j) {
    wordPanels_[j] = NewPanel(panelGrupa_, "Panel" + std::to_string(j + 1));
    wordShapes_[j] = NewShape(wordPanels_[j], "Shape" + std::to_string(j + 1), kCream, kCream, 2);
    wordShapes_[j]->SetAlign(alClient);
  }
  for (int k = 0; k < 4; ++k) {
    answerPanels_[k] = NewPanel(centerPanel_, "Panel2" + std::to_string(k + 1));
    answerPanels_[k]->OnClick = [this](QObject* sender) { PanelClick(sender); };
    answerShapes_[k] = NewShape(answerPanels_[k], "Shape2" + std::to_string(k + 1), kCream, clGreen, 2);
    answerShapes_[k]->SetAlign(alClient);
  }
}

// The labels live from FormShow to FormClose. Old ones are freed first, so a repeated call leaves
// no second set in the panels.
void TOrlantaMainForm::CreateTaskLabels() {
  FreeTaskLabels();
  auto create = [this](TPanel* panel) {
    auto* label = new TCleverLabel(panel);
    label->SetVisible(true);
    label->SetEnabled(true);
    label->SetTransparent(true);
    label->SetAlign(alClient);
    label->SetAlignment(taCenter);
    label->SetLayout(tlCenter);
    label->OnMouseDown = [this](QObject* sender, TMouseButton, Qt::KeyboardModifiers, int, int) {
      LabelMouseDown(sender);
    };
    return label;
  };
  for (int j = 0; j < 4; ++j) wordLabels_[j] = create(wordPanels_[j]);
  for (int k = 0; k < 4; ++k) answerLabels_[k] = create(answerPanels_[k]);
}

// The loop variable is a reference into the arrays, so the stored pointers themselves become null.
// PlaceCursor and JudgeAnswer rely on that when they test a label before using it.
void TOrlantaMainForm::FreeTaskLabels() {
  for (auto* labels : {&wordLabels_, &answerLabels_})
    for (TCleverLabel*& label : *labels) {
      delete label;
      label = nullptr;
    }
}

// Falls back to the primary screen when no display is set or OnScreenRemoved has cleared it. The
// result can still be null when there is no screen at all, so callers test it.
QScreen* TOrlantaMainForm::Display() const { return display_ ? display_.data() : QGuiApplication::primaryScreen(); }

// Only the summary window moves at once; the form itself takes the new display in ShowModal.
void TOrlantaMainForm::SetDisplay(QScreen* display) {
  display_ = display;
  if (summary_) summary_->PlaceOn(Display());
}

// Returns when the modal loop is over. If the loop ended without a close, FormClose runs here with
// closingItself_ false, so the training is reported as broken off.
int TOrlantaMainForm::ShowModal() {
  if (QScreen* shown = Display()) {
    setScreen(shown);
    setGeometry(shown->geometry());
  }
  SetWindowState(wsMaximized);
  const int result = TForm::ShowModal();
  // QCoreApplication::exit() ends every running event loop, this one too, without closing the screen.
  if (trainingOpen_) FormClose();
  return result;
}

// Without a window manager nobody applies the maximised state, and with one it arrives later: the form takes its
// display's geometry itself, so the layout is computed for the real screen size at once.
void TOrlantaMainForm::ApplyDisplayGeometry() {
  SetWindowState(wsMaximized);
  // Without a chosen display the window's own screen counts here, not the primary one that
  // Display() would give.
  const QScreen* shown = display_ ? display_.data() : screen();
  if (shown && geometry() != shown->geometry()) setGeometry(shown->geometry());
}

// The screen goes on on the primary display once Qt has moved its window there.
void TOrlantaMainForm::OnScreenRemoved(QScreen* removed) {
  // A monitor that neither the training nor the window uses may go without any effect.
  if (removed != display_ && removed != screen()) return;
  // Cleared before the queued call, so that Display() gives the primary screen there.
  display_ = nullptr;
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (summary_) summary_->PlaceOn(Display());
        // A hidden form needs no new layout now: ShowModal and FormShow set its geometry at the
        // next training.
        if (!isVisible()) return;
        if (QScreen* shown = Display()) setScreen(shown);
        ApplyDisplayGeometry();
        FormResize();
      },
      Qt::QueuedConnection);
}

// With MaterialCw on, Kategoria decides. Otherwise the zero-based level is compared with the
// number of levels in part 0: if that part has 6, levels 0 to 5 are category levels and 6 is the
// first that is not.
bool TOrlantaMainForm::IsCategoryLevel() const {
  const CProperties& p = engine_.Properties();
  if (p.MaterialCw) return p.Kategoria != 1;
  return p.Poziom < engine_.PartLevelCount(0);
}

// Resizes before the form is visible, such as the one from the constructor, are skipped; FormShow
// therefore calls this itself. Frames and click areas copy the answer panels' boxes, so they have
// to be placed after PlaceTaskArea.
void TOrlantaMainForm::FormResize() {
  if (!isVisible() || loadFailed_) return;
  const TaskLayout layout = ComputeTaskLayout(width(), height());
  if (bar_) SetBox(bar_, layout.bar);
  SetBox(centerPanel_, layout.center);
  if (IsCategoryLevel()) PlaceTaskArea(layout);

  for (int k = 0; k < 4; ++k) {
    // The margin of 8 equals the frame's pen width, which keeps the coloured line around the panel
    // instead of beneath it.
    SetBox(resultFrames_[k], BoxOf(answerPanels_[k]).Grown(8));
    resultFrames_[k]->hide();
    wordShapes_[k]->SetPenColor(shapeGrupa_->BrushColor());
    SetBox(clickAreas_[k], BoxOf(answerPanels_[k]));
    clickAreas_[k]->SetBrushColor(centerPanel_->Color());
    clickAreas_[k]->SetPenColor(centerPanel_->Color());
  }
}

void TOrlantaMainForm::PlaceTaskArea(const TaskLayout& layout) {
  SetBox(panelGrupa_, layout.group);
  for (int j = 0; j < 4; ++j) SetBox(wordPanels_[j], layout.words[j]);
  PlacePhrase(layout);
  for (int k = 0; k < 4; ++k) SetBox(answerPanels_[k], layout.answers[k]);
  SetBox(sDuzaRamka_, layout.divider);
}

// The label sizes itself to its caption at the new font size; the phrase is centred with that size.
void TOrlantaMainForm::PlacePhrase(const TaskLayout& layout) {
  labelFraza_->SetFontSize(layout.phraseFontSize);
  const Box box = PhraseBox(layout, labelFraza_->Width(), labelFraza_->Height());
  labelFraza_->move(box.left, box.top);
  labelFraza_->show();
}

// The form has no border, so its client height also serves as the form height the box is computed
// from.
void TOrlantaMainForm::LayOutMessageAtShow() {
  const Box box = MessageBoxAtShow(width(), height(), height());
  lInfo_->SetFontSize(MessageFontSize(width(), height()));
  SetBox(lInfo_, box);
}

// Row 2 with a column of 0 to 3 means an answer; any other position means the whole word group.
// The position is written to the task even when the cursor is hidden, and ConfirmAnswer and
// JudgeAnswer later read the chosen answer from there.
void TOrlantaMainForm::PlaceCursor(int row, int column, bool visible, TColor color) {
  const bool answerRow = row == 2 && column >= 0 && column < 4;
  const QWidget* element = answerRow ? static_cast<QWidget*>(answerPanels_[column]) : panelGrupa_;
  SetBox(sKursor_, BoxOf(element).Grown(8));
  sKursor_->SetVisible(visible);
  sKursor_->SetBrushColor(color);
  // The answer a screen reader lands on tells the whole task, which it cannot see: "jabłko, gruszka, śliwka są
  // to: owoce, 1 z 4". Set before the focus moves, which announces it.
  if (answerRow && visible && answerLabels_[column]) {
    const CCwiczenie& shown = engine_.Cwiczenie();
    QStringList words;
    for (int j = 0; j < std::clamp(shown.groupWordCount, 0, 3); ++j) words.append(FromCp1250(shown.groupWords[j]));
    answerLabels_[column]->setAccessibleDescription(
        QStringLiteral("%1 %2 %3, %4 z %5")
            .arg(words.join(", "), FromCp1250(labelFraza_->Caption()), FromCp1250(answerLabels_[column]->Caption()))
            .arg(column + 1)
            .arg(std::clamp(shown.optionCount, 1, 4)));
  }
  // The selection follows the visible cursor: either the group or one answer label has it, and
  // with a hidden cursor none has.
  panelGrupa_->SetSelected(visible && !answerRow);
  for (int k = 0; k < 4; ++k)
    if (answerLabels_[k]) answerLabels_[k]->SetSelected(visible && answerRow && k == column);
  CCwiczenie& task = engine_.Cwiczenie();
  task.cursorRow = row;
  task.cursorColumn = column;
}

// The size comes from the rule the host's material editor measures with too; the label is left as fitting leaves it.
int TOrlantaMainForm::FitLabel(TCleverLabel* label, TPanel* panel, const std::string& text, bool limitHeight) {
  label->SetCaption(text);
  label->hide();
  label->SetAlign(alNone);
  const int size = task_fit::FitFontSize(label->font(), FromCp1250(label->Caption()), panel->Width(), panel->Height(),
                                         limitHeight);
  label->SetAlign(alClient);
  return size;
}

// One size serves the whole task: if the texts alone would fit at 40, 32 and 36, all labels get
// 32. The search starts from kStartFontSize, so the common size never exceeds it. The counts are
// clamped to the slots that exist.
void TOrlantaMainForm::FitTaskFonts(const CCwiczenie& task) {
  const int words = std::clamp(task.groupWordCount, 0, 3);
  const int answers = std::clamp(task.optionCount, 0, 4);
  int common = task_fit::kStartFontSize;
  for (int j = 0; j < words; ++j)
    common = std::min(common, FitLabel(wordLabels_[j], wordPanels_[j], task.groupWords[j], false));
  for (int k = 0; k < answers; ++k) {
    // Answers are also held to their panel's height, unlike the group words above.
    common = std::min(common, FitLabel(answerLabels_[k], answerPanels_[k], task.options[k], true));
    answerLabels_[k]->show();
  }
  for (auto* labels : {&wordLabels_, &answerLabels_})
    for (TCleverLabel* label : *labels) label->SetFontSize(common);
  // Kept for the task report that ShowInfoDialog shows.
  taskFontSize_ = common;

  // Slots the task does not use are hidden, so no text of an earlier task stays on screen.
  for (int j = 0; j < 4; ++j) {
    wordPanels_[j]->SetVisible(j < words);
    wordLabels_[j]->SetVisible(j < words);
  }
  for (int k = 0; k < 4; ++k) {
    answerPanels_[k]->SetVisible(k < answers);
    answerLabels_[k]->SetVisible(k < answers);
  }
}

// The order matters: the bar and labels must exist before the layout, the properties must be read
// before anything that depends on them, and the form must have its real size before boxes and
// fonts are computed. The last steps set the instruction phase and start the timer.
void TOrlantaMainForm::FormShow() {
  // Open before the load check: a screen without material still closes through the end of the training,
  // so the host receives a record without answers.
  trainingOpen_ = true;
  if (loadFailed_) {
    // Queued, so that the close runs from the event loop after this handler has returned.
    QMetaObject::invokeMethod(this, &TOrlantaMainForm::CloseScreen, Qt::QueuedConnection);
    return;
  }
  CreateBar();
  try {
    CreateTaskLabels();
  } catch (const std::exception&) {
    ReportFailure(kLabelsFailed);
    QMetaObject::invokeMethod(this, &TOrlantaMainForm::CloseScreen, Qt::QueuedConnection);
  }
  // The settings are read once per training here; tempo, level, pointer and sound choices below
  // come from this reading.
  engine_.SetPropertiesFromForm();
  engine_.ResetTraining();
  ApplyDisplayGeometry();
  FormResize();

  const int barHeight = height() / 8;
  // The bar takes the bottom eighth: at a height of 1080 it is 135 high and starts at 945.
  bar_->SetBounds(0, height() - barHeight, width(), barHeight);
  ShowCenter(false);
  bar_->hide();
  PrepareBar();

  // Qt keeps override cursors on a stack, so each one set needs exactly one restore.
  // pointerHidden_ pairs this call with the one in FormClose.
  if (engine_.Properties().Ekran && !pointerHidden_) {
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    pointerHidden_ = true;
  }
  // Remembers which kind of level the layout was made for; ShowNextTask lays out again only when
  // the kind changes.
  layoutFlag_ = IsCategoryLevel();
  bar_->SetButtonFontColors(255);
  bar_->SetButtonColor(clWhite);
  bar_->SetButtonBorderWidth(3);
  // The bar is new for each training, so its handlers have to be set each time.
  bar_->SetHandler(ControlPanel::kTak, [this](QObject*) { PTakClick(); });
  bar_->SetHandler(ControlPanel::kNie, [this](QObject*) { PNieClick(); });
  bar_->SetHandler(ControlPanel::kGotowe, [this](QObject*) { sbKoniecClick(); });
  bar_->ShowBarMessage(5);
  bar_->show();

  trainingOver_ = false;
  userBreak_ = 0;  // a break of the previous training is not reported again
  startingLevel_ = LevelShown();
  speed_ = std::clamp(engine_.Properties().Szybkosc, 1, 3);
  ResetTaskVisuals();
  LayOutMessageAtShow();
  lInfo_->SetCaption(kInstructionText);

  CCwiczenie& task = engine_.Cwiczenie();
  task.phase = kInstruction;
  // The countdown of 5 ends on the sixth tick, so the instruction stays for about six seconds
  // unless something else ends it.
  task.countdown = EntryCountdown(kInstruction, speed_);
  timerSec_->start();
  if (engine_.Properties().InformacjaSluchowa) Play(kInstructionSound, false);
}

// A bar of an earlier training goes with it; the new one opens its own container.
void TOrlantaMainForm::CreateBar() {
  // On the first training bar_ is null and the delete does nothing.
  delete bar_;
  bar_ = new ControlPanel(this, containerPath_);
}

void TOrlantaMainForm::PrepareBar() {
  // The settings panel's check box decides on the clock when there is a panel; without one, a
  // reaction time of 1380 stands for no limit and leaves the clock out.
  const bool clock =
      settingsPanel_ ? settingsPanel_->Checked("CkCzasReakcji") : engine_.Properties().CzasReakcji != kNoLimitMinutes;
  bar_->SetInfoMode(engine_.Properties().Informacja);
  bar_->BuildLayout(10, false, clock, clock ? 40 : 30, true, true);
  bar_->SetBarCursor(cursor());
  bar_->SetStatusText(1, "Orlanta");
}

// May be reached by a normal close, from ShowModal or from the destructor. The timers are stopped
// every time, while the rest runs once per training because trainingOpen_ guards it.
void TOrlantaMainForm::FormClose() {
  timerSec_->stop();
  timerOpoznienie_->stop();
  timerOpoznienie_->setInterval(200);  // a time-out broken off by Esc must not shorten the next training's debounce
  if (!trainingOpen_) return;
  // Cleared before EndTraining, which is given the host's callback: a host that calls
  // FinalizeScriptForms from there closes this form again, and that second pass must stop at the
  // test above.
  trainingOpen_ = false;
  // Closed by the host, its event loop's end or the window system, not by the screen's own end: broken off.
  if (!closingItself_) userBreak_ = 1;
  if (summary_) summary_->hide();
  engine_.EndTraining(callback_, userBreak_ != 0);
  FreeTaskLabels();
  if (pointerHidden_) {
    QGuiApplication::restoreOverrideCursor();
    pointerHidden_ = false;
  }
}

// The flag is up only while Close runs. FormClose sees it and leaves userBreak_ as the screen set
// it, instead of counting the close as a break from outside.
void TOrlantaMainForm::CloseScreen() {
  closingItself_ = true;
  Close();
  closingItself_ = false;
}

// The text is set before the central area is hidden, so the label already reads correctly when it
// comes into view.
void TOrlantaMainForm::ShowTrainingEnd() {
  lInfo_->SetCaption(kTrainingEndText);
  controls_detail::AnnounceAlert(lInfo_);
  ShowCenter(false);
  if (bar_) {
    bar_->ShowBarMessage(5);
    bar_->hide();
  }
}

// The message label lies beneath the central area, so hiding the area is what brings a message
// into view and showing it covers the message again.
void TOrlantaMainForm::ShowCenter(bool visible) { centerPanel_->SetVisible(visible); }

void TOrlantaMainForm::ShowThreeButtons(bool visible) {
  if (!bar_) return;
  for (const char* name : {"PTak", "PNie", "PGotowe"}) bar_->ShowButton(visible, name);
}

// Leaves the task's cursor at row 0, column 0, which is not an answer; ShowNextTask moves it to
// the first answer at its end.
void TOrlantaMainForm::ResetTaskVisuals() {
  PlaceCursor(0, 0, false, kHiddenCursor);
  sDuzaRamka_->hide();
  sDuzaRamka_->show();
  sDuzaRamka_->SetPenColor(kFrameYellow);
  ShowThreeButtons(false);
}

// Draws the next task from the engine, fits and shuffles its texts, opens its record, sets up the
// bar and puts the cursor on the first answer. An exception while the task is prepared is reported
// in a box and does not leave this method.
void TOrlantaMainForm::ShowNextTask() {
  if (!timerSec_->isActive()) timerSec_->start();  // a running second keeps its beat; restarting would delay it
  ResetTaskVisuals();
  timerOpoznienie_->stop();
  const int level = engine_.AbsoluteLevel();
  // -1 means that a position shows no option; the record gets these values if the preparation
  // fails before the shuffle.
  shownOrder_ = {-1, -1, -1, -1};
  try {
    engine_.NextTask(level);
    // Asked only after NextTask, so that the answer belongs to the task about to be shown.
    const bool categoryLevel = IsCategoryLevel();
    if (categoryLevel != layoutFlag_) {
      layoutFlag_ = categoryLevel;
      FormResize();
    }
    // Fitting writes the options into the labels in their stored order, so the shuffle has to come
    // after it.
    FitTaskFonts(engine_.Cwiczenie());
    ShuffleAnswers();
    SetPhrase();
  } catch (const std::exception&) {
    ReportFailure(kPresentFailed);
  }
  // A set drawn while the level adaptation ends the training is never put before the patient.
  if (engine_.Cwiczenie().phase != kTrainingEnd) engine_.OpenTaskRecord(shownOrder_);
  sDuzaRamka_->SetPenColor(kFrameYellow);
  sDuzaRamka_->show();
  if (bar_) {
    if (engine_.Properties().CzasReakcji == kNoLimitMinutes) {
      bar_->HideClock();
    } else {
      bar_->ShowClock();
    }
    bar_->SetClockPosition(1.0f);
  }
  ShowThreeButtons(true);
  if (bar_) bar_->RestoreBar(true);
  repaint();
  const int answers = std::clamp(engine_.Cwiczenie().optionCount, 0, 4);
  for (int k = 0; k < answers; ++k) resultFrames_[k]->hide();
  // Comes last because the description for screen readers is put together from the shuffled
  // captions and the phrase.
  PlaceCursor(2, 0, true, kCursorYellow);
}

// order[position] is the index of the option shown there. With {2, 0, 1, -1} the first label shows
// options[2], the second options[0], the third options[1], and the fourth is left alone. The order
// is kept for the task record.
void TOrlantaMainForm::ShuffleAnswers() {
  const CCwiczenie& task = engine_.Cwiczenie();
  const std::array<int, 4> order = engine_.ShuffleOptions();
  shownOrder_ = order;
  for (int position = 0; position < 4; ++position)
    if (order[position] >= 0) answerLabels_[position]->SetCaption(std::string(Trimmed(task.options[order[position]])));
}

void TOrlantaMainForm::SetPhrase() { labelFraza_->SetCaption(engine_.Phrase()); }

// The target panel is shown first, since the cursor is drawn around it and a judged answer may
// have hidden it.
void TOrlantaMainForm::SelectAnswer(int row, int column) {
  if (row == 2 && column >= 0 && column < 4) {
    answerPanels_[column]->show();
  } else {
    panelGrupa_->show();
  }
  PlaceCursor(row, column, true, kCursorYellow);
}

// Hides the cursor but keeps its position, which JudgeAnswer needs. A cursor on the word group is
// noted as -1, no answer. The result is not shown yet; the confirmed phase runs first.
void TOrlantaMainForm::ConfirmAnswer() {
  ShowThreeButtons(false);
  CCwiczenie& task = engine_.Cwiczenie();
  PlaceCursor(task.cursorRow, task.cursorColumn, false, 0);
  engine_.NoteConfirmedAnswer(task.cursorRow == 2 ? task.cursorColumn : -1);
  task.phase = kConfirmed;
  task.countdown = EntryCountdown(kConfirmed, speed_);
}

// Compares the text on the chosen label with the category's name, so the shuffled order does not
// have to be undone. A cursor outside the answer row, or a missing label, counts as wrong.
bool TOrlantaMainForm::JudgeAnswer() {
  CCwiczenie& task = engine_.Cwiczenie();
  task.phase = kJudged;
  task.countdown = EntryCountdown(kJudged, speed_);
  task.soundPending = true;
  // Keeps the array index valid even when the cursor is not on an answer; the row test below still
  // makes that case wrong.
  const int c = std::clamp(task.cursorColumn, 0, 3);
  const bool correct =
      task.cursorRow == 2 && answerLabels_[c] && SameAnswer(answerLabels_[c]->Caption(), task.category);
  const TColor pen = correct ? kResultGreen : kResultRed;
  sDuzaRamka_->SetPenColor(pen);
  resultFrames_[c]->SetPenColor(pen);
  // After a correct answer only the chosen one stays in view; after a wrong one all remain, so the
  // patient sees the choice among the others.
  if (correct)
    for (int k = 0; k < 4; ++k)
      if (k != c) answerPanels_[k]->hide();
  sDuzaRamka_->show();
  resultFrames_[c]->show();
  // Painted at once, because the sound below is played synchronously and would otherwise hold back
  // the coloured frames until it ends.
  repaint();
  task.answeredCorrectly = correct;
  const CProperties& p = engine_.Properties();
  if (p.InformacjaWzrokowa && bar_) {
    ShowThreeButtons(false);
    bar_->ShowBarMessage(correct ? 0 : 1);
  }
  if (p.InformacjaSluchowa) Play(correct ? "_ping_dobrze.wav" : "_ping_zle.wav", true);
  return correct;
}

// Leaves only the answers whose text equals the category, framed in green; should two options
// carry the same text, both stay.
void TOrlantaMainForm::ShowCorrectAnswer() {
  CCwiczenie& task = engine_.Cwiczenie();
  if (bar_) bar_->ShowBarMessage(4);
  PlaceCursor(task.cursorRow, task.cursorColumn, false, 0);
  sDuzaRamka_->SetPenColor(kResultGreen);
  const int answers = std::clamp(task.optionCount, 0, 4);
  for (int k = 0; k < 4; ++k) {
    // The slot test comes first: a slot this task does not use may still hold an earlier task's
    // caption.
    const bool shown = k < answers && SameAnswer(answerLabels_[k]->Caption(), task.category);
    if (shown) resultFrames_[k]->SetPenColor(kResultGreen);
    resultFrames_[k]->SetVisible(shown);
    answerPanels_[k]->SetVisible(shown);
  }
  sDuzaRamka_->show();
  ShowThreeButtons(false);
  task.phase = kCorrectShown;
  task.countdown = EntryCountdown(kCorrectShown, speed_);
}

void TOrlantaMainForm::ShowInfoDialog() {
  ShowMessageBox(MsgKind::Information, engine_.TaskStateReport(taskFontSize_), "Orlanta", mbCancel);
}

// The result is dropped, so a sound missing from the container goes by without a message.
void TOrlantaMainForm::Play(const char* sound, bool wait) {
  engine_.Container().PlayWave(sound, wait ? SND_SYNC : SND_ASYNC);
}

// Levels are stored from 0 and shown from 1: a stored 0 is level 1. With MaterialCw on, the level
// comes from PozMaterial.
int TOrlantaMainForm::LevelShown() const {
  const CProperties& p = engine_.Properties();
  return (p.MaterialCw ? p.PozMaterial : p.Poziom) + 1;
}

std::string TOrlantaMainForm::HostFolder() const { return HostExecutableFolder(); }

// The text passed in brings its own leading line break, which puts it on the line below the
// module's path.
void TOrlantaMainForm::ReportFailure(const char* what) const {
  ShowMessageBox(MsgKind::Plain, "Modu\xb3: " + HostFolder() + "/vmx_Orlanta.dll" + what);
}

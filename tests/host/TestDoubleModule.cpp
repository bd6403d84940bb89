// A stand-in exercise module for the host's tests: the eight exports, a small settings panel, a scripted training.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringEncoder>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <string>

#include "TalveroModule.h"

// The identity texts are Windows-1250, as a module's are.
#ifdef DOUBLE_FAILS_INIT
#define DOUBLE_GROUP "Pisanie"
// The literal is cut after each hex escape that a letter from a to f would follow: an escape takes
// in as many hex digits as it finds, so "\xb3" with "aj" straight after it would be read as one
// larger number.
#define DOUBLE_DISPLAY_NAME \
  "Modu\xb3 niedzia\xb3"    \
  "aj\xb9"                  \
  "cy"
#define DOUBLE_CODE_NAME "Broken"
#else
#define DOUBLE_GROUP "Czytanie"
#define DOUBLE_DISPLAY_NAME "Orlanta - Czytanie (modu\xb3 testowy)"
#define DOUBLE_CODE_NAME "Orlanta"
#endif

// Kinds named like a module's own.
class TPanel : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
};
// Derived from QLineEdit, so LevelEdit and a host find it with findChild<QLineEdit*>, while
// Q_OBJECT gives it the class name "TEdit".
class TEdit : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;
};
class TCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  using QCheckBox::QCheckBox;
};
class TRadioButton : public QRadioButton {
  Q_OBJECT
 public:
  using QRadioButton::QRadioButton;
};
class TComboBox : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;
};
// An edit kind that does not derive from QLineEdit: the host reaches it through its "text" property.
namespace standalone {
class TEdit : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)
 public:
  using QWidget::QWidget;
  QString text() const { return text_; }
  // There is no NOTIFY signal, so a new text is seen only by reading the property again.
  void setText(const QString& text) { text_ = text; }

 private:
  QString text_;
};
}  // namespace standalone

namespace {

// This window owns the panel and, through it, the controls. Both pointers are null before
// BuildPanel and after FinalizeScriptForms, and ShowExerForm takes a null panel to mean that
// nothing is started.
QWidget* propForm = nullptr;
QWidget* panel = nullptr;
TrainingCallback callback = nullptr;
TaskCallback taskCallback = nullptr;

// The parent owns the new control. The object name is what findChild looks for, so it has to match
// the names used in LevelEdit and Snapshot.
template <typename Kind>
Kind* Make(QWidget* parent, const char* name, int x, int y) {
  auto* control = new Kind(parent);
  control->setObjectName(name);
  control->setGeometry(x, y, 140, 24);
  return control;
}

void BuildPanel() {
  propForm = new QWidget(nullptr, Qt::Window);
  propForm->setObjectName("TDoublePanelForm");
  panel = new TPanel(propForm);
  panel->setObjectName("Panel_" DOUBLE_CODE_NAME);
  panel->setGeometry(0, 0, 320, 180);
  panel->setStyleSheet("TPanel { background: #d9cfa0; }");
  new QLabel("Ustawienia ćwiczenia próbnego", panel);
  Make<TEdit>(panel, "OrlantaEPoziom", 10, 30)->setText("1");
  Make<TCheckBox>(panel, "OrlantaCkMysz", 10, 60)->setChecked(true);
  // The keyboard check box sits one panel deeper than the others, so only a recursive search from
  // the panel reaches it. Its position, 5, 5, counts from the corner of this inner panel.
  auto* devices = Make<TPanel>(panel, "OrlantaPUrzadzenia", 160, 30);
  devices->setGeometry(160, 30, 150, 60);
  Make<TCheckBox>(devices, "OrlantaCkKlawiatura", 5, 5)->setChecked(true);
  // Both radio buttons have the same parent, which makes them exclusive: checking one clears the
  // other.
  Make<TRadioButton>(panel, "OrlantaRBKategorie", 10, 90)->setChecked(true);
  Make<TRadioButton>(panel, "OrlantaRBDodatkowy", 10, 120);
  auto* speed = Make<TComboBox>(panel, "OrlantaCBSzybkosc", 160, 100);
  speed->addItems({"wolne", "średnie", "szybkie"});
  speed->setCurrentIndex(1);
  Make<standalone::TEdit>(panel, "OrlantaECzasTreningu", 160, 140)->setText("30");
}

QLineEdit* LevelEdit() { return panel->findChild<QLineEdit*>("OrlantaEPoziom"); }

std::string Cp1250(const QString& text) {
  // Windows-1250 is not among Qt's built-in encodings, so finding it by name needs a Qt built with
  // ICU.
  QStringEncoder encoder("windows-1250");
  // encode returns a proxy that converts only when it is assigned, so the type is spelled out
  // instead of auto.
  const QByteArray bytes = encoder.encode(text);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The snapshot as a module writes it: name=value pairs sorted by name, each followed by "; ".
std::string Snapshot() {
  const auto* speed = panel->findChild<QComboBox*>("OrlantaCBSzybkosc");
  const auto* mouse = panel->findChild<QCheckBox*>("OrlantaCkMysz");
  // Freshly built, the panel gives "OrlantaCBSzybkosc=\x9crednie; OrlantaCkMysz=1;
  // OrlantaEPoziom=1; OrlantaUDPoziom=1; ". The last pair has no control of its own and repeats
  // the level's text.
  return "OrlantaCBSzybkosc=" + Cp1250(speed->currentText()) + "; OrlantaCkMysz=" + (mouse->isChecked() ? "1" : "0") +
         "; OrlantaEPoziom=" + Cp1250(LevelEdit()->text()) + "; OrlantaUDPoziom=" + Cp1250(LevelEdit()->text()) + "; ";
}

// A training that always climbs one level; the figures follow the host values so each training differs.
TRN_RESULTS ScriptedResults(std::int32_t value1, std::int32_t value2, int level) {
  TRN_RESULTS r{};
  // Times are in days: value2 = 2 gives 46003.375, nine in the morning, and value2 = 1 gives
  // 46001.875, nine in the evening.
  r.StartTime = 46000.375 + value2 * 1.5;
  r.CzasPracy = (600.0 + 30 * value2) / 86400.0;
  r.PauseTime = 15.0 / 86400.0;
  r.HostValue1 = value1;
  r.HostValue2 = value2;
  r.LevelStart = level;
  r.LevelStop = level + 1;
  // The two counts add up to 10 at whatever level: level 2 gives 7 and 3, level 7 gives 10 and 0.
  // So Total is not zero in the score's division, where 6 right of 10 make 20.
  r.Correct = 5 + std::min(level, 5);
  r.Incorrect = std::max(0, 5 - level);
  r.Total = r.Correct + r.Incorrect;
  r.TimeExp = 1;
  r.Pauses = value2 % 3;
  r.Corrections = 2;
  r.Score = float((2.0 * r.Correct / r.Total - 1.0) * 100.0);
  r.MinReaction = 1.0f;
  r.MaxReaction = 4.0f;
  r.MeanReaction = 2.5f;
  r.Percent = 99.0;
  r.UsrBreak = value2 % 4 == 0;
  return r;
}

// One task per answer of the record, right ones first, each late one wrong, and the task open at the end.
void HandOnTasks(const TRN_RESULTS& r) {
  if (!taskCallback) return;
  const char* words[3] = {"jab\xb3ko", "gruszka", "\x9cliwka"};
  const char* names[4] = {"warzywa", "owoce", "meble", "pojazdy"};
  // One round more than Total: number 11 is the open task, which gets outcome 4 and is not
  // counted.
  for (int number = 1; number <= r.Total + 1; ++number) {
    TRN_TASK t{};
    t.Size = sizeof(TRN_TASK);
    t.Number = number;
    t.Level = r.LevelStart;
    t.SetNumber = number;
    std::copy(words, words + 3, t.Words);
    std::copy(names, names + 4, t.Names);
    t.RightIndex = 1;
    const bool right = number <= r.Correct;
    t.FirstAnswer = right ? 1 : 0;
    t.LastAnswer = t.FirstAnswer;
    t.Corrections = number == r.Total ? r.Corrections : 0;
    // At level 2, tasks 1 to 7 get 0, tasks 8 to 10 get 2 and task 11 gets 4. From level 5 on,
    // task 10 is right as well and carries the corrections, so it gets 1.
    t.Outcome = number > r.Total ? 4 : right ? (t.Corrections ? 1 : 0) : 2;
    t.Counted = number <= r.Total;
    t.Reaction = 1.25f * float(number);
    t.Late = number == r.Total && r.TimeExp > 0;
    taskCallback(&t);
  }
}

}  // namespace

extern "C" {

TALVERO_EXPORT void GetScriptInfo(SCRIPT_INIT* info) {
  if (!info) return;
  std::memset(info, 0, sizeof *info);
  std::strcpy(info->Group, DOUBLE_GROUP);
  std::strcpy(info->DisplayName, DOUBLE_DISPLAY_NAME);
  std::strcpy(info->CodeName, DOUBLE_CODE_NAME);
}

TALVERO_EXPORT int InitializeScriptForms(QApplication*, QScreen*) {
  // Built before the result is chosen, so the addresses are set even when the start reports -1.
  BuildPanel();
#ifdef DOUBLE_FAILS_INIT
  return -1;
#else
  return 0;
#endif
}

TALVERO_EXPORT QWidget* GetPropFormAddress() { return propForm; }
TALVERO_EXPORT QWidget* GetPanelAddress() { return panel; }
TALVERO_EXPORT QWidget* GetExerFormAddress() { return propForm; }

TALVERO_EXPORT int SetCallbackFunction(TrainingCallback function) {
  callback = function;
  return 0;
}

TALVERO_EXPORT int ShowExerForm(std::int32_t value1, std::int32_t value2) {
  if (!panel) return -1;
  const int level = LevelEdit()->text().toInt();
  TRN_RESULTS results = ScriptedResults(value1, value2, level);
  std::string props = Snapshot();
  // The pointer leads into the local string, so it holds only until this call changes props or
  // returns. The callback has to copy the text.
  results.Props = props.c_str();
  // The tasks go out before the record, so a host has to gather them until the record arrives.
  HandOnTasks(results);
  if (callback) callback(results);
  // A host that kept the pointer instead of copying the text would now read this.
  std::fill(props.begin(), props.end(), 'X');
  // Raised after the snapshot was taken, so the record keeps the level the training began with and
  // the next call starts one level higher.
  LevelEdit()->setText(QString::number(results.LevelStop));
  return 0;
}

#ifndef DOUBLE_WITHOUT_TASKS
// Built with DOUBLE_WITHOUT_TASKS the export is absent, taskCallback stays null and HandOnTasks
// returns at once.
TALVERO_EXPORT int SetTaskCallbackFunction(TaskCallback function) {
  taskCallback = function;
  return 0;
}
#endif

TALVERO_EXPORT void FinalizeScriptForms() {
  // Deletes the panel and its controls too, as children. Clearing the pointers makes a second call
  // harmless and lets ShowExerForm answer -1.
  delete propForm;
  propForm = nullptr;
  panel = nullptr;
}
}

#include "TestDoubleModule.moc"

// Tests of the exercise screen on a 1024 x 768 offscreen display: layout, presentation, answering, phases, results.
#include <QtTest>
#include <memory>

#include "ControlButton.h"
#include "ControlPanel.h"
#include "InfoPanel.h"
#include "ScreenTestSupport.h"
#include "Sound.h"
#include "TLabel.h"
#include "TPanel.h"
#include "TRadioButton.h"
#include "TShape.h"
#include "TaskFit.h"

using namespace screen_rules;
using namespace screentest;

namespace {

// TColor keeps red in its low byte, then green, then blue, the reverse of the usual RGB hex order:
// 255 is full red, and 65535 is full red plus full green, which is yellow.
constexpr TColor kYellowCursor = 65535;
constexpr TColor kFrameYellow = 256508;
constexpr TColor kGreen = 3126105;
constexpr TColor kRed = 255;

// Moves every edge outwards by the given amount, so both dimensions grow by twice that: an answer
// panel of 352 x 76 grown by 8 becomes 368 x 92. The cursor and the result frames are compared
// with panels grown this way.
QRect Grown(const QRect& r, int by) { return r.adjusted(-by, -by, by, by); }

}  // namespace

// Drives the real form without waiting for real seconds. Create builds it, Start brings it to the
// first task, and Tick moves the fixed clock and calls the one-second handler, so a phase's length
// is checked by counting ticks. A test changes the panel settings or the material before it calls
// Create or Start.
class TOrlantaMainFormTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs init before and cleanup after every test function and every data row, so no row
  // sees the form, settings or delivered results of another.
  void init();
  void cleanup();

  void controlsNamedAndStackedAsDrawn();
  void layoutAt1024x768();
  void layoutAt800x600();
  void instructionThenFirstTask();
  void fontsFitTheLongestText();
  void fontsFitByAdvanceWidth();
  void fontsStayAtOnePointWhenNothingFits();
  void hostMeasuresTheSizeTheScreenShows_data();
  void hostMeasuresTheSizeTheScreenShows();
  void correctAnswer();
  void wrongThenCorrect();
  void wrongWithNoCorrectionsShowsTheCorrectAnswer_data();
  void wrongWithNoCorrectionsShowsTheCorrectAnswer();
  void reactionTimeOut();
  void escDuringTimeOutLeavesTheNextDebounceAt200ms();
  void pauseCountsNeitherTowardReactionNorTrainingTime();
  void escDuringPause();
  void escTwiceClosesAtOnce();
  void levelMessageFollowsTheTaskDrawnWithTheChange();
  void trainingEndedByTheLevelAdaptation();
  void numpadPlusSkipsWithoutRecord();
  void keyConditions_data();
  void keyConditions();
  void mouseConditions_data();
  void mouseConditions();
  void downIsDebounced();
  void realKeyEventsReachTheScreen();
  void clickWhereAMissingAnswerWouldBe();
  void tabJumpsToTheAnswers_data();
  void tabJumpsToTheAnswers();
  void taskStateBox();
  void touchScreenHidesThePointer();
  void materialMissingClosesAtOnce();
  void scriptedTrainingResults();
  void statusLabelsEverySecond_data();
  void statusLabelsEverySecond();
  void askSpeedChangesTheTempo_data();
  void askSpeedChangesTheTempo();
  void destroyedDuringATrainingDeliversOnce();
  void showModalCoversTheDisplay();
  void instructionPlaysOnWhileFeedbackWaits();
  void categoryLevel_data();
  void categoryLevel();
  void noReactionLimitNoClockNoTimeOut();
  void pauseOutsideAnsweringDoesNothing();
  void pauseSummaryShowsTheStatusPanelsTimes_data();
  void pauseSummaryShowsTheStatusPanelsTimes();
  void timeLeftStopsAtZero();
  void pauseSummaryShowsTheLevelShown_data();
  void pauseSummaryShowsTheLevelShown();
  void earlierPausesLeftOutOfTheWorkTime();
  void lateAnswerCountsOnceInTheSummarysShares();

 private:
  void Create();
  [[nodiscard]] bool Start();
  void Tick(int count = 1);
  // Gives a reference into the engine's own task record, so a value read after a tick or a key is
  // the current one and not a copy from before it.
  CCwiczenie& Task() { return form->Engine().Cwiczenie(); }
  int Phase() { return Task().phase; }
  int CorrectColumn();
  int WrongColumn();
  void Confirm(int column);
  void AnswerCorrectlyAndFinish();
  std::string BarMessage() const;
  // Takes the button kinds of ControlPanel, such as kTak, kNie and kGotowe.
  bool ButtonShown(int kind) const;

  // Declared before the form, so it is destroyed after it: the form is built with a pointer to
  // this environment's panel.
  std::unique_ptr<Environment> env;
  std::unique_ptr<TOrlantaMainForm> form;
  // The container's material text. init sets it to the standard three levels; a test that needs
  // other sets replaces it before Create writes the container.
  QByteArray material;
};

void TOrlantaMainFormTest::init() {
  // A new environment also empties the list of delivered results and puts the clock back to
  // 10:00:00, which the times expected below count from.
  env = std::make_unique<Environment>();
  material = Material();
  // A fixed seed makes random draws the same on every run, so a failure can be repeated.
  SeedRandom(4321);
}

// The dialog runner is set through a static call and would otherwise stay for the next test. The
// form goes before the environment because destroying it can still end a training and deliver
// results, and that needs the panel and the fixed clock.
void TOrlantaMainFormTest::cleanup() {
  ControlPanel::SetDialogRunner({});
  form.reset();
  env.reset();
}

// Builds the form but does not show it, so the training has not begun. Tests of the instruction
// phase, of ShowModal and of plain engine properties start from here.
void TOrlantaMainFormTest::Create() {
  const std::string path = env->Container(material);
  form = std::make_unique<TOrlantaMainForm>(&env->panel, nullptr, nullptr, path);
  form->SetCallback(RecordResults);
}

// Shows the screen and runs the six ticks of the instruction, which present the first task. False, with the failure
// recorded, when the material did not load or no task came: the calling test stops at QVERIFY(Start()).
bool TOrlantaMainFormTest::Start() {
  Create();
  // QVERIFY and QCOMPARE leave the enclosing function with a plain return, which a function
  // returning bool cannot have. Inside this void lambda they end the lambda, and the recorded
  // failure is asked for afterwards.
  [this] {
    QVERIFY(!form->LoadFailed());
    form->show();
    QCOMPARE(Phase(), int(kInstruction));
    // Leaves the clock at 10:00:06, the start time of the first task.
    Tick(6);
    QCOMPARE(Phase(), int(kAnswering));
  }();
  return !QTest::currentTestFailed();
}

// The clock moves first, so the handler already sees the new second. Calling the handler directly
// keeps the count exact however slowly the test runs.
void TOrlantaMainFormTest::Tick(int count) {
  for (int i = 0; i < count; ++i) {
    env->Advance(1);
    form->TimerSecTimer();
  }
}

// The answers may stand on the screen in another order than in the task's options, so the column
// is found by comparing the captions shown with the category. Gives -1 when no shown answer
// matches.
int TOrlantaMainFormTest::CorrectColumn() {
  for (int k = 0; k < Task().optionCount; ++k)
    if (SameAnswer(form->AnswerLabel(k)->Caption(), Task().category)) return k;
  return -1;
}

// Takes the first column unless the correct answer is there, then the second; the task therefore
// needs at least two answers.
int TOrlantaMainFormTest::WrongColumn() { return CorrectColumn() == 0 ? 1 : 0; }

// Row 2 is the row of answers; row 0 is the word group.
void TOrlantaMainFormTest::Confirm(int column) {
  form->SelectAnswer(2, column);
  form->ConfirmAnswer();
}

// Correct answer at tempo 1: two confirmed ticks, four judged, one between tasks, then the next task.
void TOrlantaMainFormTest::AnswerCorrectlyAndFinish() {
  Confirm(CorrectColumn());
  Tick(2 + 4 + 1);
}

// A hidden label counts as no message, whatever caption it still holds, and so does a missing one.
std::string TOrlantaMainFormTest::BarMessage() const {
  TLabel* message = form->Bar()->MessageLabel();
  return message && message->Visible() ? message->Caption() : std::string{};
}

// A button the bar does not have counts as not shown, so a test can ask for any kind without
// checking for null.
bool TOrlantaMainFormTest::ButtonShown(int kind) const {
  ControlButton* button = form->Bar()->Button(kind);
  return button && button->Visible();
}

void TOrlantaMainFormTest::controlsNamedAndStackedAsDrawn() {
  QVERIFY(Start());
  QVERIFY(form->windowFlags().testFlag(Qt::FramelessWindowHint));
  QCOMPARE(form->Color(), TColor(10801789));
  // These are object names, which findChild looks up through all nested widgets. The numbered ones
  // run from 1 to 4 while the form's accessors count from 0, so Panel1 belongs to column 0. With 7
  // single names and 6 for each of 4 answers, 31 are looked up.
  QStringList names = {"LInfo", "CenterPanel", "PanelGrupa", "ShapeGrupa", "LabelFraza", "SDuzaRamka", "SKursor"};
  for (int k = 1; k <= 4; ++k)
    names << QString("Panel%1").arg(k) << QString("Shape%1").arg(k) << QString("Panel2%1").arg(k)
          << QString("Shape2%1").arg(k) << QString("SRamkaOdpowiedzi%1").arg(k) << QString("Shape10%1").arg(k);
  for (const QString& name : names) QVERIFY2(form->findChild<QWidget*>(name), qPrintable(name));
  // The class name is compared exactly, so a plain label or a subclass in this place fails.
  for (int k = 0; k < 4; ++k) QCOMPARE(form->AnswerLabel(k)->metaObject()->className(), "TCleverLabel");

  // Children paint in order: the message label under the central area; the click areas, the cursor and the frames
  // over it under the answer panels.
  auto order = [](QWidget* w) { return w->parentWidget()->children().indexOf(w); };
  // Each index counts within the widget's own parent, so a comparison says something about
  // painting only between siblings. Moving one of these controls to another parent makes its check
  // meaningless.
  QVERIFY(order(form->LInfo()) < order(form->CenterPanel()));
  for (int k = 0; k < 4; ++k) {
    QVERIFY(order(form->ClickArea(k)) < order(form->SKursor()));
    QVERIFY(order(form->SKursor()) < order(form->ResultFrame(k)));
    QVERIFY(order(form->ResultFrame(k)) < order(form->AnswerPanel(k)));
    QVERIFY(order(form->ResultFrame(k)) < order(form->PanelGrupa()));
  }
  QCOMPARE(form->TimerSec()->interval(), 1000);
  QVERIFY(form->TimerSec()->isActive());
}

// Pins the layout in pixels. The bar takes an eighth of the height, 768 / 8 = 96, and leaves 672
// for the central area; the group starts at a quarter of that, 168, and is a third of the width,
// 341.
void TOrlantaMainFormTest::layoutAt1024x768() {
  QVERIFY(Start());
  QCOMPARE(form->geometry(), QRect(0, 0, 1024, 768));
  QCOMPARE(form->Bar()->geometry(), QRect(0, 672, 1024, 96));
  QCOMPARE(form->CenterPanel()->geometry(), QRect(0, 0, 1024, 672));
  QCOMPARE(form->PanelGrupa()->geometry(), QRect(32, 168, 341, 342));
  // Word panels are 76 high and 95 apart, so 19 pixels lie between them. The last one ends at 38 +
  // 190 + 76 = 304, which leaves 38 below it in the group of 342, the same as above the first.
  for (int j = 0; j < 3; ++j) QCOMPARE(form->WordPanel(j)->geometry(), QRect(10, 38 + 95 * j, 321, 76));
  // The sets of the material have three words, so the fourth word panel is collapsed to nothing.
  QCOMPARE(form->WordPanel(3)->geometry().size(), QSize(0, 0));
  for (int k = 0; k < 4; ++k) {
    QCOMPARE(form->AnswerPanel(k)->geometry(), QRect(596, 168 + 96 * k, 352, 76));
    QCOMPARE(form->ResultFrame(k)->geometry(), Grown(form->AnswerPanel(k)->geometry(), 8));
    // The click area covers exactly the answer panel's place and has the form's colour, so it is
    // not seen, yet it can take a press where no answer is shown.
    QCOMPARE(form->ClickArea(k)->geometry(), form->AnswerPanel(k)->geometry());
    QCOMPARE(form->ClickArea(k)->BrushColor(), TColor(10801789));
  }
  // The frame leaves 16 pixels above and below in the central area: 16 + 640 + 16 = 672.
  QCOMPARE(form->SDuzaRamka()->geometry(), QRect(558, 16, 10, 640));
  QCOMPARE(form->LabelFraza()->FontSize(), 30);
  const QRect phrase = form->LabelFraza()->geometry();
  // The phrase is centred between the group's right edge, 32 + 341 = 373, and the frame's left
  // edge, 558. Its own size depends on the font, so the position is computed from it here.
  // Vertically it is centred on the middle of the group, 168 + 171.
  QCOMPARE(phrase.left(), (32 + 341 + 558 - phrase.width()) / 2);
  QCOMPARE(phrase.top(), 168 + 171 - phrase.height() / 2);
  QCOMPARE(form->LInfo()->FontSize(), 32);
  // The instruction starts 32 pixels above a third of the height, at 224; the one-line level
  // message starts at the third itself, 256.
  QCOMPARE(form->LInfo()->geometry(), QRect(0, 256 - 32, 1024, 224));
}

void TOrlantaMainFormTest::layoutAt800x600() {
  QVERIFY(Start());
  form->setGeometry(0, 0, 800, 600);
  // The resize handler is called directly, so the new layout is in place before the checks whether
  // or not a resize event has been handled.
  form->FormResize();
  QCOMPARE(form->Bar()->geometry(), QRect(0, 525, 800, 75));
  QCOMPARE(form->CenterPanel()->geometry(), QRect(0, 0, 800, 525));
  QCOMPARE(form->PanelGrupa()->geometry(), QRect(25, 131, 266, 270));
  for (int j = 0; j < 3; ++j) QCOMPARE(form->WordPanel(j)->geometry(), QRect(8, 30 + 75 * j, 250, 60));
  for (int k = 0; k < 4; ++k) QCOMPARE(form->AnswerPanel(k)->geometry(), QRect(466, 131 + 75 * k, 274, 60));
  QCOMPARE(form->SDuzaRamka()->geometry().left(), 436);
  QCOMPARE(form->LabelFraza()->FontSize(), 24);
}

void TOrlantaMainFormTest::instructionThenFirstTask() {
  Create();
  form->show();
  QCOMPARE(form->LInfo()->Caption(), W("Proszę wybrać nazwę kategorii\n\n(pojęcie bardziej ogólne)"));
  QVERIFY(!form->CenterPanel()->Visible());
  QVERIFY(form->Bar()->Visible());
  // Five ticks must still show the instruction and the sixth must replace it, which pins its
  // length from both sides.
  Tick(5);
  QCOMPARE(Phase(), int(kInstruction));
  QVERIFY(!form->CenterPanel()->Visible());
  Tick();
  QCOMPARE(Phase(), int(kAnswering));
  QVERIFY(form->CenterPanel()->Visible());

  const CCwiczenie& task = Task();
  for (int j = 0; j < 3; ++j) QCOMPARE(form->WordLabel(j)->Caption(), task.groupWords[j]);
  QStringList shown, options;
  for (int k = 0; k < 4; ++k) {
    shown << QString::fromStdString(form->AnswerLabel(k)->Caption());
    options << QString::fromStdString(std::string(Trimmed(task.options[k])));
  }
  // Both lists are sorted because the order on the screen may differ from the order in the task.
  // The check is that the same answers are there, none lost or doubled.
  shown.sort();
  options.sort();
  QCOMPARE(shown, options);
  QCOMPARE(form->LabelFraza()->Caption(), form->Engine().Phrase());
  QVERIFY(form->SKursor()->Visible());
  QCOMPARE(form->SKursor()->BrushColor(), kYellowCursor);
  // The cursor starts around the first answer, 8 pixels wider on every side than its panel.
  QCOMPARE(form->SKursor()->geometry(), Grown(form->AnswerPanel(0)->geometry(), 8));
  QCOMPARE(task.cursorRow, 2);
  QCOMPARE(task.cursorColumn, 0);
  QVERIFY(ButtonShown(ControlPanel::kTak) && ButtonShown(ControlPanel::kNie) && ButtonShown(ControlPanel::kGotowe));
  QCOMPARE(form->SDuzaRamka()->PenColor(), kFrameYellow);
}

// Checks the rule for the one font size shared by words and answers: it is the first size at which
// some text reaches its limit, or 48 if none does. The limit is the panel less 80 in width and
// less 8 in height, so 272 x 68 for an answer of 352 x 76 and 241 wide for a word panel of 321.
void TOrlantaMainFormTest::fontsFitTheLongestText() {
  QVERIFY(Start());
  const int size = form->TaskFontSize();
  QVERIFY(size >= 1 && size <= 48);
  // At the cap of 48 the search may have stopped with every text still inside its limit, so no
  // text has to reach one.
  bool someTextDecides = size == 48;
  for (int k = 0; k < 4; ++k) {
    TCleverLabel* label = form->AnswerLabel(k);
    TPanel* panel = form->AnswerPanel(k);
    QCOMPARE(label->FontSize(), size);
    QCOMPARE(label->geometry(), QRect(0, 0, panel->Width(), panel->Height()));
    // One point less fits every text; at the common size some text reaches the margin.
    QVERIFY(label->AutoSizeAt(size - 1).width() < panel->Width() - 80);
    QVERIFY(label->AutoSizeAt(size - 1).height() < panel->Height() - 8);
    const QSize atSize = label->AutoSizeAt(size);
    someTextDecides |= atSize.width() >= panel->Width() - 80 || atSize.height() >= panel->Height() - 8;
  }
  for (int j = 0; j < 3; ++j) {
    QCOMPARE(form->WordLabel(j)->FontSize(), size);
    QVERIFY(form->WordLabel(j)->AutoSizeAt(size - 1).width() < form->WordPanel(j)->Width() - 80);
    someTextDecides |= form->WordLabel(j)->AutoSizeAt(size).width() >= form->WordPanel(j)->Width() - 80;
  }
  QVERIFY(someTextDecides);

  // The fitting measures a text by its advance, as wide as an auto-sized label is, and a line high.
  TCleverLabel* label = form->AnswerLabel(0);
  // Measured before the label is changed, so the measurement cannot profit from the new font or
  // size set below.
  const QSize measured = label->AutoSizeAt(size + 3);
  // The alignment is taken off first: the label fills its panel until then, and the panel rather
  // than the text would decide its height.
  label->SetAlign(alNone);
  label->SetAutoSize(true);
  label->SetFontSize(size + 3);
  QCOMPARE(measured.width(), QFontMetrics(label->font()).horizontalAdvance(FromCp1250(label->Caption())));
  QCOMPARE(label->height(), measured.height());
}

// "owoce egzotyczne" ends a point below where its advance reaches the margin if its drawn bounds are measured
// instead, which are wider by a pixel or two.
void TOrlantaMainFormTest::fontsFitByAdvanceWidth() {
  material = QByteArray(W("POZIOM\n1. mango, papaja, kiwi – <b>owoce egzotyczne</b>, meble, napoje, kwiaty\n"
                          "2. pies, kot, chomik – <b>zwierzęta domowe</b>, meble, napoje, kwiaty\n")
                            .c_str());
  QVERIFY(Start());
  const int size = form->TaskFontSize();
  int longest = -1;
  // Picks the category by length: captions are Windows-1250, one byte a letter, so both category
  // names have 16 bytes, while the other answers have at most 6.
  for (int k = 0; k < 4; ++k)
    if (form->AnswerLabel(k)->Caption().size() > 10) longest = k;
  QVERIFY(longest >= 0);
  const TCleverLabel* label = form->AnswerLabel(longest);
  const QString text = FromCp1250(label->Caption());
  const int limit = form->AnswerPanel(longest)->Width() - 80;
  // Copies the label's font and changes the size of the copy alone, so both measures are taken
  // with the font the screen uses and the label stays as it is.
  auto at = [&](int points) {
    QFont font = label->font();
    font.setPointSize(points);
    return QFontMetrics(font);
  };
  QVERIFY(at(size - 1).horizontalAdvance(text) < limit);
  QVERIFY(at(size).horizontalAdvance(text) >= limit);
  // The height still has room at this size, so it was the width that stopped the search.
  QVERIFY(at(size).height() < form->AnswerPanel(longest)->Height() - 8);
  // The fixture tells the two measures apart: the bounds at the point below already reach the margin.
  const int flags = Qt::TextShowMnemonic | Qt::TextExpandTabs | Qt::AlignCenter;
  // The rectangle is about a million pixels wide and high, so it does not limit the text and the
  // result is the size of the drawn bounds.
  QVERIFY(at(size - 1).boundingRect(QRect(0, 0, 1 << 20, 1 << 20), flags, text).width() >= limit);
}

// With the limit at 73 - 80 = -7 pixels no text can fit at any size. The search must then stay at
// 1 and must not give zero or a negative size.
void TOrlantaMainFormTest::fontsStayAtOnePointWhenNothingFits() {
  QVERIFY(Start());
  form->setGeometry(0, 0, 200, 150);  // answers 73 pixels wide: less than the margin of 80
  form->FormResize();
  // The fonts are fitted after the layout because the limits come from the panels' new sizes.
  form->FitTaskFonts(Task());
  QCOMPARE(form->TaskFontSize(), 1);
  for (int k = 0; k < 4; ++k) QCOMPARE(form->AnswerLabel(k)->FontSize(), 1);
  for (int j = 0; j < 3; ++j) QCOMPARE(form->WordLabel(j)->FontSize(), 1);
}

// Each row puts the deciding text in another place: nowhere special, in the word group, in an
// answer, and in a text whose ampersand could be measured as a character or taken as a mnemonic
// mark.
void TOrlantaMainFormTest::hostMeasuresTheSizeTheScreenShows_data() {
  QTest::addColumn<QString>("line");
  QTest::newRow("everyday words") << "1. kos, wróbel, sikorka – ssaki, ryby, <b>ptaki</b>, owady $M";
  QTest::newRow("a long word") << "1. konstantynopolitańczyk, kos, wróbel – ssaki, ryby, <b>ptaki</b>, owady $M";
  QTest::newRow("a long name") << "1. kos, wróbel, sikorka – ssaki, ryby, <b>ptaki przelotne i osiadłe w Polsce</b>, "
                                  "owady $M";
  QTest::newRow("a mnemonic ampersand") << "1. R&B, jazz, blues – <b>gatunki muzyczne</b>, ryby, ptaki, owady $M";
}

// The material editor has no screen to ask: it measures with the shared rule at 96 dpi, and gets what the screen shows.
void TOrlantaMainFormTest::hostMeasuresTheSizeTheScreenShows() {
  QFETCH(QString, line);
  // The line goes from QString to UTF-8 and then to Windows-1250, the encoding the container's
  // material is written in.
  material = QByteArray(W(("POZIOM\n" + line + "\n").toUtf8().constData()).c_str());
  QVERIFY(Start());
  const CCwiczenie& task = Task();
  QStringList words, names;
  for (int j = 0; j < task.groupWordCount; ++j) words << FromCp1250(task.groupWords[j]);
  for (int k = 0; k < task.optionCount; ++k) names << FromCp1250(task.options[k]);
  // The families are compared first; with different fonts the sizes could differ for a reason that
  // has nothing to do with the fitting rule.
  QCOMPARE(form->WordLabel(0)->font().family(), task_fit::TaskFontAt96Dpi().family());
  QCOMPARE(task_fit::TaskFontSize(task_fit::TaskFontAt96Dpi(), form->width(), form->height(), words, names),
           form->TaskFontSize());
}

void TOrlantaMainFormTest::correctAnswer() {
  QVERIFY(Start());
  const int column = CorrectColumn();
  Confirm(column);
  // Confirming takes the cursor and the buttons away at once, before the judgement two ticks
  // later, so a second answer cannot be given meanwhile.
  QCOMPARE(Phase(), int(kConfirmed));
  QVERIFY(!form->SKursor()->Visible());
  QVERIFY(!ButtonShown(ControlPanel::kTak));
  Tick();
  QCOMPARE(Phase(), int(kConfirmed));
  Tick();
  QCOMPARE(Phase(), int(kJudged));
  QCOMPARE(form->SDuzaRamka()->PenColor(), kGreen);
  QCOMPARE(form->ResultFrame(column)->PenColor(), kGreen);
  QVERIFY(form->ResultFrame(column)->Visible());
  // After a correct answer the other panels are hidden; after a wrong one that may be corrected
  // all four stay.
  for (int k = 0; k < 4; ++k) QCOMPARE(form->AnswerPanel(k)->Visible(), k == column);
  QCOMPARE(BarMessage(), std::string("DOBRZE"));
  Tick(4);
  QCOMPARE(Phase(), int(kBetweenTasks));
  QVERIFY(!form->SDuzaRamka()->Visible());
  QVERIFY(!form->ResultFrame(column)->Visible());
  // The answer is judged but not yet recorded. The record is made by the tick that leaves the
  // pause between tasks, the same one that presents the next task.
  QVERIFY(form->Engine().Answers().empty());
  Tick();
  QCOMPARE(Phase(), int(kAnswering));
  QCOMPARE(form->Engine().Answers().size(), std::size_t(1));
  const CWyniki& result = form->Engine().Answers().front();
  QVERIFY(result.correct);
  QCOMPARE(result.corrections, 0);
  QCOMPARE(result.level, 1);
  QCOMPARE(result.timedOut, 0);
  // Start at 10:00:06; answered at once, then 4 judged and 1 between-tasks tick are pause; 2 confirmed are not.
  QCOMPARE(SecondsOf(result.pauseTime), 5);
  // From the presentation to the record 2 + 4 + 1 = 7 seconds passed; less the 5 of pause that
  // leaves 2.
  QCOMPARE(SecondsOf(result.reactionTime), 2);
  for (int k = 0; k < 4; ++k) QVERIFY(form->AnswerPanel(k)->Visible());
}

// The panel allows two corrections by default, so a wrong answer leads back to answering in the
// same task, and the task ends with a single record.
void TOrlantaMainFormTest::wrongThenCorrect() {
  QVERIFY(Start());
  const int wrong = WrongColumn();
  Confirm(wrong);
  Tick(2);
  QCOMPARE(Phase(), int(kJudged));
  QCOMPARE(form->SDuzaRamka()->PenColor(), kRed);
  QCOMPARE(form->ResultFrame(wrong)->PenColor(), kRed);
  for (int k = 0; k < 4; ++k) QVERIFY(form->AnswerPanel(k)->Visible());
  QCOMPARE(BarMessage(), W("ŹLE"));
  Tick(4);
  QCOMPARE(Phase(), int(kCorrection));
  QCOMPARE(Task().correctionsUsed, 1);
  QCOMPARE(form->SDuzaRamka()->PenColor(), kFrameYellow);
  QCOMPARE(BarMessage(), W("PROSZĘ POPRAWIĆ"));
  // The start is moved so that start plus gathered pause equals now. The time counted toward the
  // reaction limit is zero again, and the second attempt gets the full time.
  QCOMPARE(Task().taskStartTime, env->now() - Task().taskPauseTime);
  Tick(2);
  QCOMPARE(Phase(), int(kAnswering));
  QVERIFY(!form->ResultFrame(wrong)->Visible());
  // The wrong choice is not kept: the cursor goes back to the first answer.
  QCOMPARE(Task().cursorColumn, 0);
  QVERIFY(form->SKursor()->Visible());
  QVERIFY(ButtonShown(ControlPanel::kGotowe));
  AnswerCorrectlyAndFinish();
  QCOMPARE(form->Engine().Answers().size(), std::size_t(1));
  QVERIFY(form->Engine().Answers().front().correct);
  // The correction is counted inside the one record, which is judged by the last attempt.
  QCOMPARE(form->Engine().Answers().front().corrections, 1);
}

void TOrlantaMainFormTest::wrongWithNoCorrectionsShowsTheCorrectAnswer_data() {
  QTest::addColumn<int>("speedIndex");
  QTest::addColumn<int>("shownTicks");
  // The correct answer is shown for 11 ticks at the slow tempo and 4 at the fast one. The first
  // number is the index in the tempo box, not the speed itself.
  QTest::newRow("slow") << 0 << 11;
  QTest::newRow("fast") << 2 << 4;
}

void TOrlantaMainFormTest::wrongWithNoCorrectionsShowsTheCorrectAnswer() {
  QFETCH(int, speedIndex);
  QFETCH(int, shownTicks);
  env->panel.Set("CkLiczbaPoprawek", false);
  env->panel.itemIndex["CBSzybkosc"] = speedIndex;
  QVERIFY(Start());
  const int correct = CorrectColumn();
  Confirm(WrongColumn());
  Tick(1 + 4);  // confirmed (one tick at any tempo but the slow one), judged
  if (speedIndex == 0) Tick();
  QCOMPARE(Phase(), int(kCorrectPrompt));
  Tick();
  QCOMPARE(Phase(), int(kCorrectShown));
  QCOMPARE(BarMessage(), W("PRAWIDŁOWE WYKONANIE"));
  for (int k = 0; k < 4; ++k) {
    QCOMPARE(form->AnswerPanel(k)->Visible(), k == correct);
    QCOMPARE(form->ResultFrame(k)->Visible(), k == correct);
  }
  QCOMPARE(form->ResultFrame(correct)->PenColor(), kGreen);
  QCOMPARE(form->SDuzaRamka()->PenColor(), kGreen);
  QVERIFY(!form->SKursor()->Visible());
  // Stops one tick short and then takes the last one, so a phase that is a tick too long or too
  // short fails.
  Tick(shownTicks - 1);
  QCOMPARE(Phase(), int(kCorrectShown));
  Tick();
  QCOMPARE(Phase(), int(kBetweenTasks));
  Tick();
  QCOMPARE(form->Engine().Answers().size(), std::size_t(1));
  QVERIFY(!form->Engine().Answers().front().correct);
  QCOMPARE(form->Engine().Answers().front().corrections, 0);
}

// The limit is given in minutes. With the half second offset, 59 ticks make 59.5 seconds, still
// inside the minute, and the next tick makes 60.5. The offset also keeps the check away from an
// exact 60, where rounding of the day fractions would decide.
void TOrlantaMainFormTest::reactionTimeOut() {
  env->panel.texts["ECzasReakcji"] = "1";
  QVERIFY(Start());
  env->Advance(0.5);  // ticks half a second off the task's start, as a real timer falls
  Tick(59);
  QCOMPARE(Phase(), int(kAnswering));
  Tick();
  QCOMPARE(Phase(), int(kTimeOut));
  QCOMPARE(Task().timedOut, 1);
  QVERIFY(!form->SKursor()->Visible());
  QCOMPARE(form->SKursor()->BrushColor(), TColor(32768));
  // The fade and the key debounce share this timer: 15 ms a step for the fade, 200 ms for the
  // debounce.
  QCOMPARE(form->TimerOpoznienie()->interval(), 15);
  QVERIFY(form->TimerOpoznienie()->isActive());
  // After 50 steps the fade value is practically zero but the timer still runs; the 51st step
  // stops it, about 765 ms after the start in real time.
  for (int step = 0; step < 50; ++step) form->TimerOpoznienieTimer();
  QVERIFY(form->FadeValue() < 0.001f);
  QVERIFY(form->TimerOpoznienie()->isActive());
  form->TimerOpoznienieTimer();
  QVERIFY(!form->TimerOpoznienie()->isActive());
  Tick(2);
  QCOMPARE(Phase(), int(kTimeOut));
  QCOMPARE(BarMessage(), W("MINĄŁ CZAS"));
  Tick();
  QCOMPARE(Phase(), int(kCorrectPrompt));
  // Leaving the time-out puts the interval back, so the next key press is not debounced for 15 ms
  // only.
  QCOMPARE(form->TimerOpoznienie()->interval(), 200);
  Tick();
  QCOMPARE(Phase(), int(kCorrectShown));
  Tick(11 + 1);
  QCOMPARE(form->Engine().Answers().size(), std::size_t(1));
  QCOMPARE(form->Engine().Answers().front().timedOut, 1);
  QVERIFY(!form->Engine().Answers().front().correct);
}

// Closes the screen while the shared timer still has the fade's interval, then shows the same form
// again for a second training. The debounce must come out at 200 ms although the phase that
// restores the interval was skipped.
void TOrlantaMainFormTest::escDuringTimeOutLeavesTheNextDebounceAt200ms() {
  env->panel.texts["ECzasReakcji"] = "1";
  QVERIFY(Start());
  Tick(61);
  QCOMPARE(Phase(), int(kTimeOut));
  QCOMPARE(form->TimerOpoznienie()->interval(), 15);
  form->FormKeyDown(vkEscape, {});
  // The first Esc ends the training and shows its closing message; the second closes the screen
  // without waiting for it.
  form->FormKeyDown(vkEscape, {});
  QVERIFY(!form->isVisible());

  form->show();
  Tick(6);
  QCOMPARE(Phase(), int(kAnswering));
  form->FormKeyDown(vkDown, {});
  QVERIFY(form->TimerOpoznienie()->isActive());
  QCOMPARE(form->TimerOpoznienie()->interval(), 200);
}

void TOrlantaMainFormTest::pauseCountsNeitherTowardReactionNorTrainingTime() {
  env->panel.texts["ECzasReakcji"] = "1";
  env->panel.texts["ECzasTreningu"] = "2";
  QVERIFY(Start());
  env->Advance(0.5);
  Tick(30);
  form->FormKeyDown(vkPause, {});
  QCOMPARE(Phase(), int(kPaused));
  QVERIFY(form->Summary()->Visible());
  QVERIFY(!form->CenterPanel()->Visible());
  QCOMPARE(form->LInfo()->Caption(), std::string("PAUZA"));
  // All 100 ticks go to the pause of the open task and to the pause of the whole training, which
  // are kept separately.
  Tick(100);
  QCOMPARE(SecondsOf(Task().taskPauseTime), 100);
  QCOMPARE(SecondsOf(form->Engine().PauseTime()), 100);
  QCOMPARE(Task().pauses, 1);
  form->FormKeyDown(vkPause, {});
  QCOMPARE(Phase(), int(kAnswering));
  QVERIFY(!form->Summary()->Visible());
  QVERIFY(form->CenterPanel()->Visible());
  Tick(29);
  QCOMPARE(Phase(), int(kAnswering));  // 59.5 seconds answered of the minute; the paused 100 do not count

  // 172.5 seconds since the start, 100 of them paused: the training time of two minutes is not over; 57 more are.
  AnswerCorrectlyAndFinish();
  QCOMPARE(Phase(), int(kAnswering));
  QCOMPARE(form->Engine().Answers().front().pauses, 1);
  QVERIFY(!form->TrainingOver());
  // The 50 ticks and the 7 that finish the task bring the training to 229.5 - 100 = 129.5 seconds,
  // past the 120 allowed. The end comes when the task is finished, not while it is being answered.
  Tick(50);
  Confirm(CorrectColumn());
  Tick(2 + 4 + 1);
  QCOMPARE(Phase(), int(kTrainingTimeOver));
  QVERIFY(form->TrainingOver());
  QCOMPARE(form->LInfo()->Caption(), W("MINĄŁ CZAS TRENINGU"));
  QVERIFY(!form->CenterPanel()->Visible());
  // A pause key is ignored while the closing message is shown, so it cannot hold up the delivery.
  form->FormKeyDown(vkPause, {});
  QCOMPARE(Phase(), int(kTrainingTimeOver));
  // The message stays for eight ticks: nothing is delivered after seven, and the eighth hands over
  // the results.
  Tick(7);
  QVERIFY(Delivered().empty());
  Tick();
  QCOMPARE(Delivered().size(), std::size_t(1));
  QVERIFY(!Delivered().front().record.UsrBreak);
  QCOMPARE(Delivered().front().record.Total, 1);  // the task open at the end is not recorded
}

void TOrlantaMainFormTest::escDuringPause() {
  QVERIFY(Start());
  form->FormKeyDown(vkPause, {});
  QVERIFY(form->Summary()->Visible());
  // Esc ends the training straight from the pause, without a return to answering, so the summary
  // must be hidden here as well.
  form->FormKeyDown(vkEscape, {});
  QVERIFY(!form->Summary()->Visible());
  QCOMPARE(Phase(), int(kTrainingEnd));
  QCOMPARE(form->LInfo()->Caption(), std::string("KONIEC TRENINGU"));
  QVERIFY(form->UserBreak());
  Tick(7);
  QVERIFY(Delivered().empty());
  Tick();
  QCOMPARE(Delivered().size(), std::size_t(1));
  QVERIFY(Delivered().front().record.UsrBreak);
  QVERIFY(!form->TimerSec()->isActive());
}

void TOrlantaMainFormTest::escTwiceClosesAtOnce() {
  QVERIFY(Start());
  form->FormKeyDown(vkEscape, {});
  QVERIFY(Delivered().empty());
  form->FormKeyDown(vkEscape, {});
  QCOMPARE(Delivered().size(), std::size_t(1));
  QVERIFY(!form->isVisible());
  // Closing has released the task's controls; the accessor then gives null.
  QVERIFY(form->WordLabel(0) == nullptr);
  // A further close and late ticks reach a form whose controls are gone. They must do nothing and
  // must not deliver a second time.
  form->close();
  Tick(10);
  QCOMPARE(Delivered().size(), std::size_t(1));  // the training ends exactly once
}

// Three correct tasks raise the level, but the tick that finds this out has already drawn the
// fourth task. The message therefore waits until that task is finished, and the task counts for
// the new level.
void TOrlantaMainFormTest::levelMessageFollowsTheTaskDrawnWithTheChange() {
  env->panel.Set("CkInformacjaZmianyPoziomu", true);
  QVERIFY(Start());
  for (int task = 0; task < 3; ++task) {
    AnswerCorrectlyAndFinish();
    QCOMPARE(Phase(), int(kAnswering));  // no message between the tasks of the first level
  }
  QCOMPARE(form->Engine().LevelChangeCode(), COrlanta::kHarder);
  // Poziom counts from 0, so 1 is the second level; the level in an answer's record counts from 1.
  QCOMPARE(form->Engine().Properties().Poziom, 1);
  Confirm(CorrectColumn());
  Tick(2 + 4 + 1);
  QCOMPARE(Phase(), int(kLevelMessage));
  QCOMPARE(form->LInfo()->Caption(), W("Następne zadania będą trudniejsze."));
  QCOMPARE(form->LInfo()->Top(), 768 / 3);
  QCOMPARE(form->LInfo()->FontSize(), 32);
  QVERIFY(!form->CenterPanel()->Visible());
  // The code is cleared once the message is up, so the change is announced a single time.
  QCOMPARE(form->Engine().LevelChangeCode(), char(0));
  // The fourth task's record is also held back: it is made when the message ends and the next task
  // is presented.
  QVERIFY(form->Engine().Answers().empty());
  Tick(7);
  QCOMPARE(Phase(), int(kLevelMessage));
  Tick();
  QCOMPARE(Phase(), int(kAnswering));
  QVERIFY(form->CenterPanel()->Visible());
  QCOMPARE(form->Engine().Answers().size(), std::size_t(1));
  QCOMPARE(form->Engine().Answers().front().level, 2);
}

void TOrlantaMainFormTest::trainingEndedByTheLevelAdaptation() {
  env->panel.Set("CkLiczbaPoprawek", false);
  env->panel.itemIndex["CBSzybkosc"] = 2;
  QVERIFY(Start());
  for (int task = 0; task < 3; ++task) {
    Confirm(WrongColumn());
    // One task at the fast tempo without corrections: 1 confirmed, 4 judged, 1 prompt, 4 shown and
    // 1 between tasks, 11 ticks in all.
    Tick(1 + 4 + 1 + 4 + 1);
  }
  // Three wrong answers on the first level end the training, as there is no lower level to go to.
  // This is not a break by the user, so UsrBreak stays false.
  QCOMPARE(Phase(), int(kTrainingEnd));
  QCOMPARE(form->LInfo()->Caption(), std::string("KONIEC TRENINGU"));
  QVERIFY(!form->CenterPanel()->Visible());
  QVERIFY(!form->Bar()->Visible());
  Tick(7);
  QVERIFY(Delivered().empty());
  Tick();
  QCOMPARE(Delivered().size(), std::size_t(1));
  QVERIFY(!Delivered().front().record.UsrBreak);
  QCOMPARE(Delivered().front().record.Incorrect, 3);
}

void TOrlantaMainFormTest::numpadPlusSkipsWithoutRecord() {
  QVERIFY(Start());
  const int before = form->Engine().RemainingSets(0);
  // The running second keeps its beat: the skip neither stops nor restarts it.
  int timerChanges = 0;
  QVERIFY(form->TimerSec()->isActive());
  // Watches the timer's active state for changes, since a stop followed by a start would leave
  // isActive true and go unnoticed. The notifier has to be kept in a variable: once it is
  // destroyed the callback is no longer called.
  const QPropertyNotifier watch = form->TimerSec()->bindableActive().addNotifier([&] { ++timerChanges; });
  form->FormKeyDown(vkAdd, Qt::KeypadModifier);
  QCOMPARE(timerChanges, 0);
  QVERIFY(form->TimerSec()->isActive());
  // The skipped set is used up and does not come back, although no answer is recorded for it.
  QCOMPARE(form->Engine().RemainingSets(0), before - 1);
  QCOMPARE(Phase(), int(kAnswering));
  QVERIFY(form->Engine().Answers().empty());
  AnswerCorrectlyAndFinish();
  QCOMPARE(form->Engine().Answers().size(), std::size_t(1));
}

// Every row starts from column 1, the second answer, so a move down (2), a move up (0), a jump to
// the first (0) and no move (1) can be told apart. Pause and Esc must work with both input
// settings off.
void TOrlantaMainFormTest::keyConditions_data() {
  QTest::addColumn<bool>("klawiatura");
  QTest::addColumn<bool>("mysz");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("phaseAfter");
  QTest::addColumn<int>("columnAfter");
  const int a = int(kAnswering), c = int(kConfirmed);
  QTest::newRow("Enter confirms") << true << true << int(vkReturn) << c << 1;
  QTest::newRow("G confirms") << true << false << int(vkG) << c << 1;
  QTest::newRow("Space moves") << true << false << int(vkSpace) << a << 2;
  QTest::newRow("Down moves") << true << false << int(vkDown) << a << 2;
  QTest::newRow("Up moves") << true << false << int(vkUp) << a << 0;
  QTest::newRow("Right stays") << true << false << int(vkRight) << a << 1;
  QTest::newRow("T confirms") << true << true << int(vkT) << c << 1;
  QTest::newRow("N selects the first") << true << true << int(vkN) << a << 0;
  // T and N are rejected unless keyboard and mouse are both on; the other answering keys ask for
  // the keyboard alone.
  QTest::newRow("T needs the mouse") << true << false << int(vkT) << a << 1;
  QTest::newRow("N needs the mouse") << true << false << int(vkN) << a << 1;
  QTest::newRow("Enter needs the keyboard") << false << true << int(vkReturn) << a << 1;
  QTest::newRow("Down needs the keyboard") << false << true << int(vkDown) << a << 1;
  QTest::newRow("T needs the keyboard") << false << true << int(vkT) << a << 1;
  QTest::newRow("Pause without keyboard") << false << false << int(vkPause) << int(kPaused) << 1;
  QTest::newRow("Esc without keyboard") << false << false << int(vkEscape) << int(kTrainingEnd) << 1;
}

void TOrlantaMainFormTest::keyConditions() {
  QFETCH(bool, klawiatura);
  QFETCH(bool, mysz);
  QFETCH(int, key);
  QFETCH(int, phaseAfter);
  QFETCH(int, columnAfter);
  env->panel.Set("CkKlawiatura", klawiatura);
  env->panel.Set("CkMysz", mysz);
  QVERIFY(Start());
  form->SelectAnswer(2, 1);
  form->FormKeyDown(key, {});
  QCOMPARE(Phase(), phaseAfter);
  QCOMPARE(Task().cursorColumn, columnAfter);
}

void TOrlantaMainFormTest::mouseConditions_data() {
  QTest::addColumn<bool>("mysz");
  QTest::addColumn<int>("phaseAfter");
  QTest::addColumn<int>("columnAfter");
  QTest::newRow("mouse on") << true << int(kConfirmed) << 3;
  QTest::newRow("mouse off") << false << int(kAnswering) << 1;
}

// A press on an answer selects it; the bar's button confirms.
void TOrlantaMainFormTest::mouseConditions() {
  QFETCH(bool, mysz);
  QFETCH(int, phaseAfter);
  QFETCH(int, columnAfter);
  env->panel.Set("CkMysz", mysz);
  QVERIFY(Start());
  form->SelectAnswer(2, 1);
  // With the mouse on, the press selects column 3, the panel click column 2 and the "no" button
  // column 0, so 0 is left at the end. With it off, none of the three moves the cursor from 1.
  QTest::mousePress(form->AnswerLabel(3), Qt::LeftButton);
  form->PanelClick(form->AnswerPanel(2));
  form->PNieClick();
  QCOMPARE(Task().cursorColumn, mysz ? 0 : 1);
  // The right button selects just as the left one does.
  QTest::mousePress(form->AnswerLabel(3), Qt::RightButton);
  QCOMPARE(Task().cursorColumn, mysz ? 3 : 1);
  // The bar's button obeys the mouse setting too: with the mouse off the click leaves the task in
  // the answering phase.
  form->Bar()->Button(ControlPanel::kGotowe)->Click();
  QCOMPARE(Phase(), phaseAfter);
  QCOMPARE(Task().cursorColumn, columnAfter);
}

void TOrlantaMainFormTest::downIsDebounced() {
  QVERIFY(Start());
  form->FormKeyDown(vkDown, {});
  // The second press comes while the debounce timer runs and is dropped, so the cursor moves one
  // step and not two.
  form->FormKeyDown(vkDown, {});
  QCOMPARE(Task().cursorColumn, 1);
  QVERIFY(form->TimerOpoznienie()->isActive());
  form->TimerOpoznienieTimer();  // 200 ms later
  QVERIFY(!form->TimerOpoznienie()->isActive());
  form->FormKeyDown(vkDown, {});
  QCOMPARE(Task().cursorColumn, 2);
  // The timer's handler is called between presses in place of waiting 200 ms. From column 2 the
  // three presses of Up go to 1, to 0 and then round to 3.
  form->TimerOpoznienieTimer();
  form->FormKeyDown(vkUp, {});
  form->TimerOpoznienieTimer();
  form->FormKeyDown(vkUp, {});
  form->TimerOpoznienieTimer();
  form->FormKeyDown(vkUp, {});
  QCOMPARE(Task().cursorColumn, 3);  // wrapped from the first to the last
}

void TOrlantaMainFormTest::realKeyEventsReachTheScreen() {
  QVERIFY(Start());
  // Keys go to the widget that has the focus, or to the form when none has it, as they would from
  // a real keyboard.
  QWidget* target = form->focusWidget() ? form->focusWidget() : form.get();
  QTest::keyClick(target, Qt::Key_Down);
  QCOMPARE(Task().cursorColumn, 1);
  const int before = form->Engine().RemainingSets(0);
  QTest::keyClick(target, Qt::Key_Plus);  // the main keyboard's + is not the numpad's
  QCOMPARE(form->Engine().RemainingSets(0), before);
  QTest::keyClick(target, Qt::Key_Plus, Qt::KeypadModifier);
  QCOMPARE(form->Engine().RemainingSets(0), before - 1);
  QTest::keyClick(target, Qt::Key_Escape);
  QCOMPARE(Phase(), int(kTrainingEnd));
}

void TOrlantaMainFormTest::clickWhereAMissingAnswerWouldBe() {
  material = QByteArray(W("POZIOM\n1. spodnie, sweter, koszula – owoce, meble, <b>ubrania</b>\n"
                          "2. lalka, piłka, klocki – <b>zabawki</b>, naczynia, owoce\n")
                            .c_str());
  env->panel.texts["ELiczbaPoprawek"] = "2";
  QVERIFY(Start());
  // With three answers the fourth panel is hidden, which leaves its click area uncovered.
  QCOMPARE(Task().optionCount, 3);
  QVERIFY(!form->AnswerPanel(3)->Visible());
  // The cursor is put on the third answer first, so that the jump to the first can be seen.
  form->SelectAnswer(2, 2);
  const QPoint where = form->ClickArea(3)->geometry().center();
  QWidget* hit = form->CenterPanel()->childAt(where);
  QCOMPARE(hit, static_cast<QWidget*>(form->ClickArea(3)));
  QTest::mousePress(hit, Qt::LeftButton);
  // The press is not ignored and does not select column 3, which has no answer; it moves the
  // cursor to the first answer.
  QCOMPARE(Task().cursorColumn, 0);
  QCOMPARE(Task().cursorRow, 2);
  // Where the answer is shown, its label takes the press.
  QCOMPARE(form->CenterPanel()->childAt(form->ClickArea(1)->geometry().center())->parentWidget(),
           static_cast<QWidget*>(form->AnswerPanel(1)));
}

void TOrlantaMainFormTest::tabJumpsToTheAnswers_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
  QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier);
}

// Real key events: Shift+Tab reaches the screen as a key of its own, and acts as Tab.
void TOrlantaMainFormTest::tabJumpsToTheAnswers() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  env->panel.Set("CkKlawiatura", false);
  QVERIFY(Start());
  form->PanelClick(form->PanelGrupa());
  QCOMPARE(Task().cursorRow, 0);
  QCOMPARE(form->SKursor()->geometry(), Grown(form->PanelGrupa()->geometry(), 8));
  QWidget* target = form->focusWidget() ? form->focusWidget() : form.get();
  QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QCOMPARE(Task().cursorRow, 2);
  QCOMPARE(Task().cursorColumn, 0);
  QCOMPARE(form->SKursor()->geometry(), Grown(form->AnswerPanel(0)->geometry(), 8));
}

void TOrlantaMainFormTest::taskStateBox() {
  QVERIFY(Start());
  // The divide key with Ctrl and Shift but without the keypad modifier must not open the box.
  form->FormKeyUp(vkDivide, Qt::ControlModifier | Qt::ShiftModifier);
  QVERIFY(env->messages.empty());
  form->FormKeyUp(vkDivide, Qt::ControlModifier | Qt::KeypadModifier);
  // The environment's message handler records the box and answers it with Cancel, so nothing waits
  // on the screen.
  QCOMPARE(env->messages.size(), std::size_t(1));
  QCOMPARE(int(env->messages[0].kind), int(MsgKind::Information));
  QCOMPARE(env->messages[0].buttons, int(mbCancel));
  QCOMPARE(env->messages[0].text, form->Engine().TaskStateReport(form->TaskFontSize()));
}

void TOrlantaMainFormTest::touchScreenHidesThePointer() {
  env->panel.Set("CkEkran", true);
  // The mouse is switched off in the settings, so the Mysz property found true below can come only
  // from the touch screen setting.
  env->panel.Set("CkMysz", false);
  QVERIFY(Start());
  QVERIFY(QGuiApplication::overrideCursor());
  QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
  QVERIFY(form->Engine().Properties().Mysz);  // the touch screen answers through the mouse handlers
  form->FormKeyDown(vkEscape, {});
  form->FormKeyDown(vkEscape, {});
  // The override cursor belongs to the whole application; left in place it would hide the pointer
  // in the host after the training.
  QVERIFY(!QGuiApplication::overrideCursor());
}

void TOrlantaMainFormTest::materialMissingClosesAtOnce() {
  // A readable container that lacks the exercise's material entry, so the load fails for the
  // missing text and not for a missing file.
  const std::string path = WriteContainer(QDir::temp().filePath("orlanta-screen-empty.dat"), {{"inny.txt", "x"}});
  form = std::make_unique<TOrlantaMainForm>(&env->panel, nullptr, nullptr, path);
  form->SetCallback(RecordResults);
  QVERIFY(form->LoadFailed());
  QVERIFY(!form->Summary());
  form->show();
  // Lets pending events run, so a close that was put off until after show has happened before the
  // checks.
  QCoreApplication::processEvents();
  QVERIFY(!form->isVisible());
  QVERIFY(!form->Bar());
  // The end of the training still runs, so the host learns that nothing was trained.
  QCOMPARE(Delivered().size(), std::size_t{1});
  QCOMPARE(Delivered()[0].record.Total, 0);
  QCOMPARE(Delivered()[0].record.LevelStart, 100);
  QVERIFY(env->messages.empty());
}

// Level 1: right, wrong then right, right; level 2: wrong three times, right after a pause; Esc during the sixth.
void TOrlantaMainFormTest::scriptedTrainingResults() {
  QVERIFY(Start());
  AnswerCorrectlyAndFinish();
  Confirm(WrongColumn());
  // Two ticks confirmed, four judged and two of correction bring the same task back to answering.
  Tick(2 + 4 + 2);
  AnswerCorrectlyAndFinish();
  AnswerCorrectlyAndFinish();
  // The level rose after three tasks. The engine counts it from 0 and the panel's text from 1, so
  // 1 here and "2" there are the same level.
  QCOMPARE(form->Engine().Properties().Poziom, 1);
  QCOMPARE(env->panel.texts["EPoziom"], std::string("2"));
  // The first attempt and two corrections use up what the panel allows, so after the third
  // judgement the prompt comes instead of another correction.
  for (int attempt = 0; attempt < 3; ++attempt) {
    Confirm(WrongColumn());
    Tick(2 + 4);
    if (attempt < 2) Tick(2);
  }
  QCOMPARE(Phase(), int(kCorrectPrompt));
  Tick(1 + 11 + 1);
  QCOMPARE(Phase(), int(kAnswering));
  form->FormKeyDown(vkPause, {});
  Tick(5);
  form->FormKeyDown(vkPause, {});
  AnswerCorrectlyAndFinish();
  form->FormKeyDown(vkEscape, {});
  Tick(8);

  QCOMPARE(Delivered().size(), std::size_t(1));
  const TRN_RESULTS& r = Delivered().front().record;
  // Five tasks are finished: right, corrected, right, wrong and right. A corrected task counts as
  // correct, and the sixth, open when Esc comes, is left out.
  QCOMPARE(r.Total, 5);
  QCOMPARE(r.Correct, 4);
  QCOMPARE(r.Incorrect, 1);
  QCOMPARE(r.LevelStart, 1);
  QCOMPARE(r.LevelStop, 2);
  QCOMPARE(r.Pauses, 1);
  QCOMPARE(r.Corrections, 1 + 2);
  QCOMPARE(r.TimeExp, 0);
  QCOMPARE(r.Percent, 99.0);
  QVERIFY(r.UsrBreak);
  // Only the pause made with the Pause key is in here. The feedback seconds that a single task's
  // pause time includes are not.
  QCOMPARE(SecondsOf(r.PauseTime), 5);
  // The panel's level text changed during the training, so the delivered settings must be those at
  // its end, not those at its start.
  QCOMPARE(Delivered().front().props, env->panel.SettingsSnapshot());
}

void TOrlantaMainFormTest::statusLabelsEverySecond_data() {
  QTest::addColumn<bool>("trainingLimit");
  QTest::addColumn<std::string>("left");
  // Eleven seconds are gone: 30:00 less 0:11 is 29:49. Without a training limit the label counts
  // from 60:00 and shows 59:49.
  QTest::newRow("thirty minutes") << true << std::string("00:29:49");
  QTest::newRow("no limit counts down from an hour") << false << std::string("00:59:49");
}

void TOrlantaMainFormTest::statusLabelsEverySecond() {
  QFETCH(bool, trainingLimit);
  QFETCH(std::string, left);
  env->panel.Set("CkCzasTreningu", trainingLimit);
  QVERIFY(Start());
  Tick(5);
  auto text = [this](const char* name) { return form->Bar()->findChild<TLabel*>(name)->Caption(); };
  QCOMPARE(text("LabelTimeExpired"), std::string("00:00:11"));  // six instruction ticks and five answering
  QCOMPARE(text("LabelTimeLeft"), left);
  QCOMPARE(text("LabelLevel"), std::string("1"));
  QCOMPARE(text("LabelCorrect"), std::string("0"));
  QCOMPARE(text("LabelFailed"), std::string("0"));
  QCOMPARE(text("LabelLevelNumber"), std::string("1"));
  AnswerCorrectlyAndFinish();
  Tick();
  QCOMPARE(text("LabelCorrect"), std::string("1"));
  QCOMPARE(text("LabelTimeExpired"), std::string("00:00:19"));  // the finished task's pause is not subtracted
}

void TOrlantaMainFormTest::askSpeedChangesTheTempo_data() {
  QTest::addColumn<int>("ticked");
  QTest::addColumn<int>("speed");
  QTest::newRow("fast") << 3 << 3;
  QTest::newRow("nothing ticked keeps the tempo") << 0 << 1;
}

void TOrlantaMainFormTest::askSpeedChangesTheTempo() {
  QFETCH(int, ticked);
  QFETCH(int, speed);
  // Stands in for showing the tempo dialog: it clears every radio button, ticks the wanted one and
  // returns. With 0 nothing is left ticked, as if the choice had been cleared.
  ControlPanel::SetDialogRunner([ticked](TForm& dialog) {
    for (TRadioButton* radio : dialog.findChildren<TRadioButton*>()) radio->SetChecked(false);
    if (ticked > 0) dialog.findChild<TRadioButton*>("RBTempo" + QString::number(ticked))->SetChecked(true);
  });
  QVERIFY(Start());
  form->FormKeyDown(vkMultiply, Qt::KeypadModifier);
  QCOMPARE(form->Speed(), speed);
  QCOMPARE(form->Engine().Properties().Szybkosc, speed);
  form->ConfirmAnswer();
  // An integer division, so the countdown is 1 at speed 1 and 0 at speed 3. The phase ends on the
  // tick after it reaches zero, hence two confirmed ticks at the slow tempo and one at the fast.
  QCOMPARE(Task().countdown, 1 / speed);
}

void TOrlantaMainFormTest::destroyedDuringATrainingDeliversOnce() {
  QVERIFY(Start());
  // Destroying the form ends the open training and calls the callback. The results are copied into
  // a list outside the form, so they can be read after it is gone.
  form.reset();
  QCOMPARE(Delivered().size(), std::size_t(1));
  QVERIFY(Delivered().front().record.UsrBreak);  // the training did not end by itself
}

void TOrlantaMainFormTest::showModalCoversTheDisplay() {
  Create();
  QScreen* display = QGuiApplication::primaryScreen();
  form->SetDisplay(display);
  QRect shownAt;
  // ShowModal does not return until the screen closes, so the steps are queued beforehand and run
  // inside its event loop. The geometry is taken there, while the screen is shown. With the form
  // as context, the call is dropped if the form is destroyed first.
  QTimer::singleShot(0, form.get(), [this, &shownAt] {
    shownAt = form->geometry();
    form->FormKeyDown(vkEscape, {});
    form->FormKeyDown(vkEscape, {});
  });
  form->ShowModal();
  QCOMPARE(shownAt, display->geometry());
  QCOMPARE(Delivered().size(), std::size_t(1));
  QVERIFY(!form->isVisible());
}

// The instruction is still queued when the screen has shown it; a feedback sound has ended when judging returns.
void TOrlantaMainFormTest::instructionPlaysOnWhileFeedbackWaits() {
  env->panel.Set("CkInformacjaSluchowa", true);
  const std::string path = env->Container(
      material, {{W("proszę wybrać nazwę kategorii.wav"), SilentWave(2000)}, {"_ping_dobrze.wav", SilentWave(30)}});
  const QByteArray probe = SilentWave(10);
  // Tries a 10 ms sound first and skips the test on a machine that cannot play, where the queue
  // would tell nothing. StopSound then clears the probe, so it is not taken for the instruction.
  if (PlaySoundMemory(probe.data(), probe.size(), SND_ASYNC | SND_MEMORY) == 0) QSKIP("no audio device");
  StopSound();
  form = std::make_unique<TOrlantaMainForm>(&env->panel, nullptr, nullptr, path);
  form->show();
  QVERIFY(QueuedSoundBytes() > 0);
  Tick(6);
  Confirm(CorrectColumn());
  Tick(2);
  QCOMPARE(Phase(), int(kJudged));
  // An empty queue right after the judgement shows that the feedback was waited for, and that the
  // two-second instruction is not still queued behind it.
  QCOMPARE(QueuedSoundBytes(), std::size_t(0));
}

// With combined material the level decides: indexes 0 to 2 are the three levels of the material,
// and 3 is past them. With separate parts Kategoria alone decides, so even level index 7 counts as
// a category level.
void TOrlantaMainFormTest::categoryLevel_data() {
  QTest::addColumn<bool>("materialCw");
  QTest::addColumn<int>("kategoria");
  QTest::addColumn<int>("poziom");
  QTest::addColumn<bool>("category");
  QTest::newRow("combined, first level") << false << 0 << 0 << true;
  QTest::newRow("combined, last level") << false << 0 << 2 << true;
  QTest::newRow("combined, beyond the levels") << false << 0 << 3 << false;
  QTest::newRow("part kategorie") << true << 0 << 7 << true;
  QTest::newRow("part dodatkowe") << true << 1 << 0 << false;
}

void TOrlantaMainFormTest::categoryLevel() {
  QFETCH(bool, materialCw);
  QFETCH(int, kategoria);
  QFETCH(int, poziom);
  QFETCH(bool, category);
  Create();
  // The properties are changed through the reference after construction, so the panel's settings
  // play no part in the result.
  CProperties& p = form->Engine().Properties();
  p.MaterialCw = materialCw;
  p.Kategoria = kategoria;
  p.Poziom = poziom;
  QCOMPARE(form->IsCategoryLevel(), category);
}

void TOrlantaMainFormTest::noReactionLimitNoClockNoTimeOut() {
  env->panel.Set("CkCzasReakcji", false);
  QVERIFY(Start());
  QVERIFY(!form->Bar()->Clock());
  // An hour also passes the thirty minutes of training time, which is looked at between tasks, so
  // the open task goes on.
  Tick(3600);
  QCOMPARE(Phase(), int(kAnswering));
  QCOMPARE(Task().timedOut, 0);
}

void TOrlantaMainFormTest::pauseOutsideAnsweringDoesNothing() {
  QVERIFY(Start());
  // Pause is tried in the confirmed phase and again in the judged one. Both times the phase, the
  // summary and the pause count must stay as they are.
  form->ConfirmAnswer();
  form->FormKeyDown(vkPause, {});
  QCOMPARE(Phase(), int(kConfirmed));
  QVERIFY(!form->Summary()->Visible());
  Tick(2);
  form->FormKeyDown(vkPause, {});
  QCOMPARE(Phase(), int(kJudged));
  QCOMPARE(Task().pauses, 0);
}

// The training time is checked between tasks only, so an answer may go on past it; the display does not wrap.
void TOrlantaMainFormTest::pauseSummaryShowsTheStatusPanelsTimes_data() {
  QTest::addColumn<QString>("trainingMinutes");
  QTest::addColumn<int>("ticks");
  QTest::newRow("within the limit") << "30" << 20;
  QTest::newRow("past the limit") << "1" << 70;
}

// The summary's training time and time left are those of the status panel at that second, not the answer time of
// the open block; past the limit the time left stays at zero.
void TOrlantaMainFormTest::pauseSummaryShowsTheStatusPanelsTimes() {
  QFETCH(QString, trainingMinutes);
  QFETCH(int, ticks);
  env->panel.texts["ECzasTreningu"] = trainingMinutes.toStdString();
  QVERIFY(Start());
  Tick(3);
  AnswerCorrectlyAndFinish();
  // In the second row 6 + 3 + 7 + 70 = 86 seconds have passed of a one-minute training. The open
  // task stays within the default reaction limit of three minutes, so it is still being answered.
  Tick(ticks);
  auto status = [this](const char* name) { return form->Bar()->findChild<TLabel*>(name)->Caption(); };
  // Read before the pause key, so the summary is compared with what the panel showed at that
  // moment.
  const std::string worked = status("LabelTimeExpired");
  const std::string left = status("LabelTimeLeft");
  form->FormKeyDown(vkPause, {});
  QCOMPARE(Phase(), int(kPaused));
  QCOMPARE(form->Summary()->Text(7), worked);
  QCOMPARE(form->Summary()->Text(34), left);
  // Keeps the comparison from passing because both places show an empty time.
  QVERIFY(worked != "00:00:00");
  if (ticks > 60) QCOMPARE(left, std::string("00:00:00"));
}

void TOrlantaMainFormTest::timeLeftStopsAtZero() {
  env->panel.texts["ECzasTreningu"] = "1";
  QVERIFY(Start());
  Tick(70);
  QCOMPARE(Phase(), int(kAnswering));
  // Six instruction ticks and 70 answering make 76 seconds; the worked time goes on past the limit
  // while the time left stays at zero.
  QCOMPARE(form->Bar()->findChild<TLabel*>("LabelTimeExpired")->Caption(), std::string("00:01:16"));
  QCOMPARE(form->Bar()->findChild<TLabel*>("LabelTimeLeft")->Caption(), std::string("00:00:00"));
}

void TOrlantaMainFormTest::pauseSummaryShowsTheLevelShown_data() {
  QTest::addColumn<bool>("levelRisen");
  QTest::addColumn<std::string>("level");
  QTest::newRow("before any answer") << false << std::string("1");
  QTest::newRow("right after the level rose") << true << std::string("2");
}

// In both cases the open block has no answer yet, so its own summary knows no level.
void TOrlantaMainFormTest::pauseSummaryShowsTheLevelShown() {
  QFETCH(bool, levelRisen);
  QFETCH(std::string, level);
  QVERIFY(Start());
  if (levelRisen) {
    AnswerCorrectlyAndFinish();
    Confirm(WrongColumn());
    Tick(2 + 4 + 2);
    AnswerCorrectlyAndFinish();
    AnswerCorrectlyAndFinish();
    // The rise of the level closed the block of three answers and opened a new one, so the level
    // cannot be read from the answers here.
    QVERIFY(form->Engine().Answers().empty());
  }
  // The status labels are refreshed by the second's handler, so one more tick makes sure that the
  // new level is on the panel.
  Tick();
  QCOMPARE(form->Bar()->findChild<TLabel*>("LabelLevel")->Caption(), level);
  form->FormKeyDown(vkPause, {});
  QCOMPARE(Phase(), int(kPaused));
  // Text 12 stays at 1 in both rows, while text 13 follows the level the panel shows.
  QCOMPARE(form->Summary()->Text(12), std::string("1"));
  QCOMPARE(form->Summary()->Text(13), level);
}

// A 9 s pause in the first task still counts out of the time in the second, as it does for the training's end; the
// half second left over is dropped once, so worked and left add up to the two minutes.
void TOrlantaMainFormTest::earlierPausesLeftOutOfTheWorkTime() {
  env->panel.texts["ECzasTreningu"] = "2";
  env->panel.Set("CkCzasReakcji", false);
  QVERIFY(Start());
  env->Advance(0.5);
  Tick(3);
  form->FormKeyDown(vkPause, {});
  Tick(9);
  form->FormKeyDown(vkPause, {});
  AnswerCorrectlyAndFinish();
  Tick(5);
  // 30.5 s since the start (six instruction ticks, three, nine paused, seven to finish, five), 9 of them paused.
  auto status = [this](const char* name) { return form->Bar()->findChild<TLabel*>(name)->Caption(); };
  QCOMPARE(status("LabelTimeExpired"), std::string("00:00:21"));
  // The worked time of 21.5 seconds is cut to 21 and the time left is taken from that: 120 - 21 =
  // 99. Cutting 98.5 separately would show 01:38, and the two would add up to a second less than
  // the training time.
  QCOMPARE(status("LabelTimeLeft"), std::string("00:01:39"));
  // The clock does not move between this key and the one that ends the pause, so this second pause
  // adds nothing to the times below.
  form->FormKeyDown(vkPause, {});
  QCOMPARE(form->Summary()->Text(7), std::string("00:00:21"));
  QCOMPARE(form->Summary()->Text(34), std::string("00:01:39"));
  form->FormKeyDown(vkPause, {});

  // The time left is what the training has: a task finished 98 s later goes on, and the second after it the panel
  // shows nothing left and the next finished task ends the training.
  Tick(98 - 7);
  AnswerCorrectlyAndFinish();
  QCOMPARE(Phase(), int(kAnswering));
  Tick();
  QCOMPARE(status("LabelTimeExpired"), std::string("00:02:00"));
  QCOMPARE(status("LabelTimeLeft"), std::string("00:00:00"));
  AnswerCorrectlyAndFinish();
  QCOMPARE(Phase(), int(kTrainingTimeOver));
}

// A time-out is recorded as a wrong answer as well as a late one; the shares are of the two answers given.
void TOrlantaMainFormTest::lateAnswerCountsOnceInTheSummarysShares() {
  env->panel.texts["ECzasReakcji"] = "1";
  QVERIFY(Start());
  AnswerCorrectlyAndFinish();
  Tick(61);
  QCOMPARE(Phase(), int(kTimeOut));
  // Three ticks of time-out, one of prompt, eleven with the correct answer shown and one between
  // tasks, after which the late task is recorded and the next one presented.
  Tick(3 + 1 + 11 + 1);
  QCOMPARE(Phase(), int(kAnswering));
  form->FormKeyDown(vkPause, {});
  // The three counts add up to 3 for two answers. Dividing by their sum would give about 33 for
  // each share, while dividing by the answers given makes each 50,00, written with a decimal
  // comma.
  QCOMPARE(form->Summary()->Text(25), std::string("1"));
  QCOMPARE(form->Summary()->Text(26), std::string("1"));
  QCOMPARE(form->Summary()->Text(27), std::string("1"));
  QCOMPARE(form->Summary()->Text(28), W("50,00"));
  QCOMPARE(form->Summary()->Text(29), W("50,00"));
  QCOMPARE(form->Summary()->Text(30), W("50,00"));
}

int main(int argc, char** argv) {
  // Must come before the application is constructed: Qt reads the platform and its screen
  // description from the environment then, and a later change has no effect. This is why main is
  // written out here.
  UseScreenOfSize(1024, 768);
  QApplication application(argc, argv);
  TOrlantaMainFormTest test;
  // qExec returns the number of failed tests, so the program ends with 0 only when none failed.
  return QTest::qExec(&test, argc, argv);
}

#include "tst_TOrlantaMainForm.moc"

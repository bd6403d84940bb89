// Tests of the exercise screen's plain rules: phase durations by tempo, layout arithmetic, keys and answer comparison.
#include <QtTest>

#include "ScreenRules.h"

using namespace screen_rules;

// Box values go through QTest data columns, in addColumn<Box> here and in QFETCH(Box, ...) in the
// test, so this metatype declaration has to stand before those uses.
Q_DECLARE_METATYPE(screen_rules::Box)

class ScreenRulesTest : public QObject {
  Q_OBJECT

 private slots:
  void phaseDurations_data();
  void phaseDurations();
  void taskPauseSecondsOnlyOutsideAnswering();
  void layoutWorkedExamples_data();
  void layoutWorkedExamples();
  void phraseCentredBetweenGroupAndDivider();
  void messageLabel_data();
  void messageLabel();
  void trainingLimitShownStopsAtOneHour();
  void keyRules_data();
  void keyRules();
  void numpadKeysNeedTheKeypad();
  void answersCompareTrimmedBytes_data();
  void answersCompareTrimmedBytes();
};

// A row gives the number of one-second ticks a phase lasts at tempo 1, 2 and 3. The
// tempo-dependent figures fit a whole-number division plus one tick: 10 gives 10 + 1, 5 + 1 and 3
// + 1 for the correct answer shown, and 7 gives 7 + 1, 3 + 1 and 2 + 1 for the closing messages.
void ScreenRulesTest::phaseDurations_data() {
  QTest::addColumn<int>("phase");
  QTest::addColumn<bool>("byAdaptation");
  QTest::addColumn<int>("speed1");
  QTest::addColumn<int>("speed2");
  QTest::addColumn<int>("speed3");
  QTest::newRow("instruction") << int(kInstruction) << false << 6 << 6 << 6;
  QTest::newRow("confirmed") << int(kConfirmed) << false << 2 << 1 << 1;
  QTest::newRow("judged") << int(kJudged) << false << 4 << 4 << 4;
  QTest::newRow("correction") << int(kCorrection) << false << 2 << 2 << 2;
  QTest::newRow("between tasks") << int(kBetweenTasks) << false << 1 << 1 << 1;
  QTest::newRow("time-out") << int(kTimeOut) << false << 3 << 3 << 3;
  QTest::newRow("correct-answer prompt") << int(kCorrectPrompt) << false << 1 << 1 << 1;
  QTest::newRow("correct answer shown") << int(kCorrectShown) << false << 11 << 6 << 4;
  QTest::newRow("end after Esc") << int(kTrainingEnd) << false << 8 << 4 << 3;
  QTest::newRow("training time over") << int(kTrainingTimeOver) << false << 8 << 4 << 3;
  QTest::newRow("level message") << int(kLevelMessage) << false << 8 << 4 << 3;
  // The same phase as "end after Esc", but with byAdaptation set the eight ticks hold at any
  // tempo. The flag is what tells the two rows apart, so it must reach EntryCountdown together
  // with the phase.
  QTest::newRow("end after the level adaptation") << int(kTrainingEnd) << true << 8 << 8 << 8;
}

void ScreenRulesTest::phaseDurations() {
  QFETCH(int, phase);
  QFETCH(bool, byAdaptation);
  QFETCH(int, speed1);
  QFETCH(int, speed2);
  QFETCH(int, speed3);
  // The countdown is turned into ticks before comparing, so the table speaks of how long a phase
  // is seen and not of the stored counter. The tick sums in the form's tests, such as 2 + 4 + 1,
  // rest on the same figures.
  QCOMPARE(TicksOf(EntryCountdown(phase, 1, byAdaptation)), speed1);
  QCOMPARE(TicksOf(EntryCountdown(phase, 2, byAdaptation)), speed2);
  QCOMPARE(TicksOf(EntryCountdown(phase, 3, byAdaptation)), speed3);
}

// Seconds spent in the phases of the first list are added to the task's pause time, those of the
// second list are not. Phases 3, 13 and 14 are in neither list, so this test fixes nothing about
// them. The phase number is passed as the message because a failing loop would not show it.
void ScreenRulesTest::taskPauseSecondsOnlyOutsideAnswering() {
  for (int phase : {1, 2, 4, 6, 7, 8, 9, 10, 11, 15})
    QVERIFY2(AddsTaskPauseSecond(phase), qPrintable(QString::number(phase)));
  for (int phase : {0, 5, 12}) QVERIFY2(!AddsTaskPauseSecond(phase), qPrintable(QString::number(phase)));
}

void ScreenRulesTest::layoutWorkedExamples_data() {
  QTest::addColumn<int>("cw");
  QTest::addColumn<int>("ch");
  QTest::addColumn<Box>("bar");
  QTest::addColumn<Box>("group");
  QTest::addColumn<QList<int>>("wordTops");
  QTest::addColumn<int>("wordWidth");
  QTest::addColumn<int>("wordHeight");
  QTest::addColumn<Box>("firstAnswer");
  QTest::addColumn<QList<int>>("answerTops");
  QTest::addColumn<Box>("divider");
  QTest::addColumn<int>("phraseFont");
  // Box holds left, top, width, height. The bar takes 768 / 8 = 96 pixels, which leaves 672 above
  // it; the group and the first answer start at 672 / 4 = 168, and the divider keeps 16 pixels
  // free above and below: 672 - 32 = 640.
  QTest::newRow("1024 x 768") << 1024 << 768 << Box{0, 672, 1024, 96} << Box{32, 168, 341, 342}
                              << QList<int>{38, 133, 228} << 321 << 76 << Box{596, 168, 352, 76}
                              << QList<int>{168, 264, 360, 456} << Box{558, 16, 10, 640} << 30;
  // This size shows the rounding down: the bar is 75 high, 525 remain, and 525 / 4 = 131.25
  // becomes 131. The group width is 800 / 3 = 266.
  QTest::newRow("800 x 600") << 800 << 600 << Box{0, 525, 800, 75} << Box{25, 131, 266, 270} << QList<int>{30, 105, 180}
                             << 250 << 60 << Box{466, 131, 274, 60} << QList<int>{131, 206, 281, 356}
                             << Box{436, 16, 10, 493} << 24;
}

void ScreenRulesTest::layoutWorkedExamples() {
  QFETCH(int, cw);
  QFETCH(int, ch);
  QFETCH(Box, bar);
  QFETCH(Box, group);
  QFETCH(QList<int>, wordTops);
  QFETCH(int, wordWidth);
  QFETCH(int, wordHeight);
  QFETCH(Box, firstAnswer);
  QFETCH(QList<int>, answerTops);
  QFETCH(Box, divider);
  QFETCH(int, phraseFont);
  const TaskLayout l = ComputeTaskLayout(cw, ch);
  QVERIFY(l.bar == bar);
  // The inner parentheses are needed because the commas within the braces would otherwise split
  // the macro's argument.
  QVERIFY((l.center == Box{0, 0, cw, bar.top}));
  QVERIFY(l.group == group);
  for (int j = 0; j < 3; ++j) QVERIFY((l.words[j] == Box{cw / 100, wordTops[j], wordWidth, wordHeight}));
  // There is a fourth word slot although a group shows three words; its box is empty, which gives
  // the form a panel of size zero.
  QVERIFY((l.words[3] == Box{}));
  for (int k = 0; k < 4; ++k) {
    // The answers share left, width and height, so the expected box is the first one with the top
    // exchanged.
    Box expected = firstAnswer;
    expected.top = answerTops[k];
    QVERIFY2(l.answers[k] == expected, qPrintable(QString("answer %1").arg(k)));
  }
  QVERIFY(l.divider == divider);
  QCOMPARE(l.phraseFontSize, phraseFont);
}

void ScreenRulesTest::phraseCentredBetweenGroupAndDivider() {
  const TaskLayout l = ComputeTaskLayout(1024, 768);
  const Box phrase = PhraseBox(l, 91, 35);
  // The phrase is centred in the gap from the group's right edge, 32 + 341 = 373, to the divider
  // at 558: (931 - 91) / 2 = 420. The top, 168 + 171 - 17 = 322, puts it at half the group's
  // height.
  QCOMPARE(phrase.left, (32 + 341 + 558 - 91) / 2);
  QCOMPARE(phrase.top, 168 + 342 / 2 - 35 / 2);
}

// The font agrees with the smaller of width / 32 and height / 24, and the label is seven font
// sizes high. At 1280 x 1024 that is min(40, 42) = 40 and 280, while the top is still raised by
// the height's figure: 341 - 42 = 299.
void ScreenRulesTest::messageLabel_data() {
  QTest::addColumn<int>("cw");
  QTest::addColumn<int>("ch");
  QTest::addColumn<int>("font");
  QTest::addColumn<int>("top");
  QTest::addColumn<int>("height");
  QTest::newRow("800 x 600") << 800 << 600 << 25 << 175 << 175;
  QTest::newRow("1280 x 1024 follows the width") << 1280 << 1024 << 40 << 1024 / 3 - 42 << 280;
  QTest::newRow("1024 x 768 equal") << 1024 << 768 << 32 << 256 - 32 << 224;
  QTest::newRow("tall screen follows the height") << 800 << 480 << 20 << 160 - 20 << 140;
}

void ScreenRulesTest::messageLabel() {
  QFETCH(int, cw);
  QFETCH(int, ch);
  QFETCH(int, font);
  QFETCH(int, top);
  QFETCH(int, height);
  QCOMPARE(MessageFontSize(cw, ch), font);
  QVERIFY((MessageBoxAtShow(cw, ch, ch) == Box{0, top, cw, height}));
  // The level message sits at a third of the height without that upward shift: at 600 pixels it
  // starts at 200, the ordinary message at 175.
  QCOMPARE(LevelMessageTop(ch), ch / 3);
}

// The limit shown is capped at one hour: 59 is the last value here that passes unchanged, and a
// training without a limit is shown as an hour too.
void ScreenRulesTest::trainingLimitShownStopsAtOneHour() {
  QCOMPARE(TrainingLimitShown(30), 30 * 60 * kSecond);
  QCOMPARE(TrainingLimitShown(59), 59 * 60 * kSecond);
  QCOMPARE(TrainingLimitShown(60), 3600 * kSecond);
  QCOMPARE(TrainingLimitShown(kNoLimitMinutes), 3600 * kSecond);
}

// klawiatura enables the keyboard and mysz the mouse. T and N need both, as the rows without mouse
// and the loop without keyboard show. Moves and confirmations are debounced; T, N and the numpad
// keys are not.
void ScreenRulesTest::keyRules_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("klawiatura");
  QTest::addColumn<bool>("mysz");
  QTest::addColumn<int>("action");
  QTest::addColumn<bool>("debounced");
  const int none = int(KeyAction::None);
  QTest::newRow("Enter") << int(vkReturn) << true << true << int(KeyAction::Confirm) << true;
  QTest::newRow("G") << int(vkG) << true << false << int(KeyAction::Confirm) << true;
  QTest::newRow("Space") << int(vkSpace) << true << false << int(KeyAction::NextColumn) << true;
  QTest::newRow("Down") << int(vkDown) << true << false << int(KeyAction::NextVisible) << true;
  QTest::newRow("Up") << int(vkUp) << true << false << int(KeyAction::PreviousVisible) << true;
  QTest::newRow("Left") << int(vkLeft) << true << false << int(KeyAction::Redraw) << true;
  QTest::newRow("Right") << int(vkRight) << true << false << int(KeyAction::Redraw) << true;
  QTest::newRow("T") << int(vkT) << true << true << int(KeyAction::AsTak) << false;
  QTest::newRow("N") << int(vkN) << true << true << int(KeyAction::AsNie) << false;
  QTest::newRow("T without mouse") << int(vkT) << true << false << none << false;
  QTest::newRow("N without mouse") << int(vkN) << true << false << none << false;
  QTest::newRow("numpad *") << int(vkMultiply) << true << false << int(KeyAction::AskSpeed) << false;
  QTest::newRow("numpad +") << int(vkAdd) << true << false << int(KeyAction::SkipTask) << false;
  // The key number goes into the row name so that a failing key can be told from the others.
  for (int key : {int(vkReturn), int(vkG), int(vkSpace), int(vkDown), int(vkUp), int(vkLeft), int(vkT), int(vkN),
                  int(vkMultiply), int(vkAdd)})
    QTest::addRow("key %d without keyboard", key) << key << false << true << none << false;
  QTest::newRow("Tab acts on release only") << int(vkTab) << true << true << none << false;
  QTest::newRow("unknown key") << 65 << true << true << none << false;
}

void ScreenRulesTest::keyRules() {
  QFETCH(int, key);
  QFETCH(bool, klawiatura);
  QFETCH(bool, mysz);
  QFETCH(int, action);
  QFETCH(bool, debounced);
  const KeyRule rule = KeyDownRule(key, klawiatura, mysz);
  QCOMPARE(int(rule.action), action);
  QCOMPARE(rule.debounced, debounced);
}

// A main-keyboard plus, asterisk or slash gives 0, the value for a key without a meaning here, so
// typing it cannot skip a task or open a dialog. Return and the keypad's Enter give the same code.
void ScreenRulesTest::numpadKeysNeedTheKeypad() {
  QCOMPARE(VirtualKeyOf(Qt::Key_Plus, true), int(vkAdd));
  QCOMPARE(VirtualKeyOf(Qt::Key_Plus, false), 0);
  QCOMPARE(VirtualKeyOf(Qt::Key_Asterisk, true), int(vkMultiply));
  QCOMPARE(VirtualKeyOf(Qt::Key_Asterisk, false), 0);
  QCOMPARE(VirtualKeyOf(Qt::Key_Slash, true), int(vkDivide));
  QCOMPARE(VirtualKeyOf(Qt::Key_Slash, false), 0);
  QCOMPARE(VirtualKeyOf(Qt::Key_Enter, true), int(vkReturn));
  QCOMPARE(VirtualKeyOf(Qt::Key_Return, false), int(vkReturn));
  QCOMPARE(VirtualKeyOf(Qt::Key_Pause, false), int(vkPause));
  QCOMPARE(VirtualKeyOf(Qt::Key_G, false), int(vkG));
  QCOMPARE(VirtualKeyOf(Qt::Key_A, false), 0);
}

void ScreenRulesTest::answersCompareTrimmedBytes_data() {
  QTest::addColumn<QByteArray>("shown");
  QTest::addColumn<QByteArray>("category");
  QTest::addColumn<bool>("same");
  QTest::newRow("equal") << QByteArray("owoce") << QByteArray("owoce") << true;
  QTest::newRow("blanks around") << QByteArray("  owoce\t") << QByteArray("owoce ") << true;
  QTest::newRow("control characters around") << QByteArray("\x01owoce\r\n") << QByteArray("owoce") << true;
  QTest::newRow("letter case") << QByteArray("Owoce") << QByteArray("owoce") << false;
  // The literals are cut after the hex escapes because an escape takes in the hex digits that
  // follow: "\x9c" joined to "ci" would swallow the c. The two texts differ by one inner blank,
  // which trimming leaves alone.
  QTest::newRow("inner blank counts") << QByteArray(
                                             "cz\xea\x9c"
                                             "ci cia\xb3"
                                             "a")
                                      << QByteArray(
                                             "cz\xea\x9c"
                                             "ci  cia\xb3"
                                             "a")
                                      << false;
  QTest::newRow("Windows-1250 capital differs") << QByteArray("\xa3y\xbfki") << QByteArray("\xb3y\xbfki") << false;
  // Both sides trim to nothing, and two empty texts count as equal.
  QTest::newRow("both blank") << QByteArray("  ") << QByteArray("") << true;
}

void ScreenRulesTest::answersCompareTrimmedBytes() {
  QFETCH(QByteArray, shown);
  QFETCH(QByteArray, category);
  QFETCH(bool, same);
  // The bytes pass unchanged into std::string, so Windows-1250 letters are compared without any
  // conversion.
  QCOMPARE(SameAnswer(shown.toStdString(), category.toStdString()), same);
}

// The rules are plain functions, so the tests run without an application object or a display.
QTEST_APPLESS_MAIN(ScreenRulesTest)
#include "tst_ScreenRules.moc"

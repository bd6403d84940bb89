// The analysis of a patient's tasks on a fixture of three trainings whose figures are worked out by hand.
#include "CTaskAnalysis.h"
#include "HostTestSupport.h"

namespace {

// Names shown in this order in every task: warzywa, owoce, meble, pojazdy.
CTrainingTask Task(qint32 number, int right, int outcome, int first, int last, bool counted = true, int level = 2,
                   float reaction = 0) {
  CTrainingTask t;
  t.number = number;
  t.level = level;
  t.names = {"warzywa", "owoce", "meble", "pojazdy"};
  // right, first and last are positions in names, so Task(2, 1, T::RightAfterCorrection, 0, 1)
  // means owoce was right, warzywa was chosen first and owoce last.
  t.rightIndex = right;
  t.outcome = outcome;
  t.firstAnswer = first;
  t.lastAnswer = last;
  t.counted = counted;
  t.reaction = reaction;
  return t;
}

// Both figure tests share these records, so a changed task shifts expected numbers in each. The
// skipped and the open task are passed as not counted, which leaves 4 + 3 = 7 tasks; the third
// record gets no tasks and must show up in trainingsWithoutTasks.
QList<CTrainingRecord> Fixture() {
  using T = CTrainingTask;
  CTrainingRecord a = SampleRecord(1, 1);
  a.tasks = QList<CTrainingTask>{Task(1, 1, T::RightAtOnce, 1, 1, true, 2, 2.0f),
                                 Task(2, 1, T::RightAfterCorrection, 0, 1),
                                 Task(3, 1, T::Wrong, 0, 2),
                                 Task(4, 2, T::RightAtOnce, 2, 2, true, 3, 4.0f),
                                 Task(5, 1, T::Skipped, 0, 0, false)};
  CTrainingRecord b = SampleRecord(1, 2);
  b.tasks = QList<CTrainingTask>{Task(1, 1, T::Wrong, 0, 0), Task(2, 2, T::RightAtOnce, 2, 2, true, 2, 3.0f),
                                 Task(3, 3, T::RightAfterCorrection, 2, 3), Task(4, 1, T::Open, 3, 3, false)};
  return {a, b, SampleRecord(1, 3)};
}

}  // namespace

class TestTaskAnalysis : public QObject {
  Q_OBJECT
 private slots:
  void categoriesMostMissedFirst();
  void wordsAtAGlance();
  void nothingToAnalyse();
};

void TestTaskAnalysis::categoriesMostMissedFirst() {
  const CTaskAnalysis analysis = CTaskAnalysis::Of(Fixture());
  QCOMPARE(analysis.trainingsWithTasks, 2);
  QCOMPARE(analysis.trainingsWithoutTasks, 1);
  QCOMPARE(analysis.tasksCounted, 7);
  // A failed QCOMPARE returns from the test function, so this size check keeps the indexing below
  // in range.
  QCOMPARE(analysis.categories.size(), 3);
  const CCategoryFigures& pojazdy = analysis.categories[0];  // missed once of once: 100 %
  QCOMPARE(pojazdy.category, QString("pojazdy"));
  QCOMPARE(pojazdy.shown, 1);
  QCOMPARE(pojazdy.rightAfterCorrection, 1);
  QCOMPARE(pojazdy.chosenInstead, (QList<QPair<QString, int>>{{"meble", 1}}));
  const CCategoryFigures& owoce = analysis.categories[1];  // three of four not right at once
  QCOMPARE(owoce.category, QString("owoce"));
  QCOMPARE(owoce.shown, 4);
  QCOMPARE(owoce.rightAtOnce, 1);
  QCOMPARE(owoce.rightAfterCorrection, 1);
  QCOMPARE(owoce.wrong, 2);
  // A wrong first and a different wrong last answer both count, but the same one repeated counts
  // once: 0 then 1 gives warzywa, 0 then 2 gives warzywa and meble, 0 then 0 gives warzywa. That
  // makes four choices from three missed tasks.
  QCOMPARE(owoce.chosenInstead, (QList<QPair<QString, int>>{{"warzywa", 3}, {"meble", 1}}));
  const CCategoryFigures& meble = analysis.categories[2];
  QCOMPARE(meble.category, QString("meble"));
  QCOMPARE(meble.shown, 2);
  QCOMPARE(meble.rightAtOnce, 2);
  QVERIFY(meble.chosenInstead.isEmpty());
  // Right at once only: level 2 had 2 and 3 seconds, level 3 had 4.
  QCOMPARE(analysis.levels.size(), 2);
  QCOMPARE(analysis.levels[0].level, 2);
  // Six counted tasks are at level 2, but just the two right at once enter the mean: (2 + 3) / 2 =
  // 2.5. The others have reaction 0 and would drag it down to 5 / 6.
  QCOMPARE(analysis.levels[0].answers, 2);
  QCOMPARE(analysis.levels[0].meanSeconds, 2.5);
  QCOMPARE(analysis.levels[1].level, 3);
  QCOMPARE(analysis.levels[1].meanSeconds, 4.0);
}

void TestTaskAnalysis::wordsAtAGlance() {
  const CTaskAnalysis analysis = CTaskAnalysis::Of(Fixture());
  // meble was never missed, so it gets no line here although it has a row in Rows().
  QCOMPARE(analysis.MostMissed(), (QStringList{"pojazdy: nie od razu 1 z 1; pojazdy → meble 1 raz",
                                               "owoce: nie od razu 3 z 4; owoce → warzywa 3 razy"}));
  QCOMPARE(analysis.MostMissed(1).size(), 1);
  QCOMPARE(analysis.ReactionLines(),
           (QStringList{"poziom 2: 2,5 s (2 odpowiedzi)", "poziom 3: 4,0 s (1 odpowiedź)"}));
  // The columns are category, shown, right at once, right after correction, wrong and the names
  // chosen instead.
  QCOMPARE(analysis.Rows().at(1), (QStringList{"owoce", "4", "1", "1", "2", "warzywa 3 razy, meble 1 raz"}));
  QCOMPARE(analysis.Rows().at(2).last(), QString("—"));
}

void TestTaskAnalysis::nothingToAnalyse() {
  // A training without tasks is still counted, yet the analysis must report itself empty.
  const CTaskAnalysis analysis = CTaskAnalysis::Of({SampleRecord(1, 1)});
  QVERIFY(analysis.IsEmpty());
  QCOMPARE(analysis.trainingsWithoutTasks, 1);
  QVERIFY(analysis.MostMissed().isEmpty());
}

QTEST_MAIN(TestTaskAnalysis)
#include "host_task_analysis_test.moc"

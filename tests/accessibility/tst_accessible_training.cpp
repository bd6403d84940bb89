// The exercise screen as a screen reader hears it, through QAccessible alone: the window's name, the whole task on
// the focused answer, the messages announced as alerts, nothing from hidden labels, the settings' combo boxes named.
#include <QAccessible>
#include <QComboBox>
#include <QTest>

#include "ControlPanel.h"
#include "ScreenTestSupport.h"
#include "TAccessibleControl.h"
#include "TCleverLabel.h"
#include "TOrlantaMainForm.h"
#include "TOrlantaPanelForm.h"

using namespace screentest;
using namespace screen_rules;

namespace {

struct CHeard {
  QAccessible::Event type;
  QString text;
  bool visible;
};

// Every event Qt's accessibility would pass to a screen reader, with the text of its object at that moment.
std::vector<CHeard>& Heard() {
  static std::vector<CHeard> heard;
  return heard;
}

void Listen(QAccessibleEvent& ev) {
  QAccessibleEvent* event = &ev;
  QAccessibleInterface* accessible = event->accessibleInterface();
  auto* widget = qobject_cast<QWidget*>(event->object());
  Heard().push_back(
      {event->type(), accessible ? accessible->text(QAccessible::Name) : QString(), widget && widget->isVisible()});
}

// Every interface below root, depth first in child order, as a screen reader walks a window.
void Walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit) {
  for (int i = 0; i < root->childCount(); ++i) {
    QAccessibleInterface* child = root->child(i);
    if (!child) continue;
    visit(child);
    Walk(child, visit);
  }
}

QStringList Alerts() {
  QStringList alerts;
  for (const CHeard& heard : Heard())
    if (heard.type == QAccessible::Alert) alerts.append(heard.text);
  return alerts;
}

}  // namespace

class AccessibleTrainingTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // What the screen's kinds hand to Qt's accessibility while a reader listens.
    controls_detail::SetAccessibleEventSink(Listen);
  }
  void init() {
    env = std::make_unique<Environment>();
    SeedRandom(4321);
    form = std::make_unique<TOrlantaMainForm>(&env->panel, nullptr, nullptr, env->Container());
    form->SetCallback(RecordResults);
    QVERIFY(!form->LoadFailed());
    form->show();
    Tick(6);  // the instruction, then the first task
    QCOMPARE(form->Engine().Cwiczenie().phase, int(kAnswering));
    Heard().clear();
  }
  void cleanup() {
    form.reset();
    env.reset();
  }

  void windowIsNamedAfterTheExercise() {
    QCOMPARE(QAccessible::queryAccessibleInterface(form.get())->text(QAccessible::Name),
             QStringLiteral("Orlanta - Czytanie"));
  }

  void focusedAnswerTellsTheWholeTask() {
    const CCwiczenie& task = form->Engine().Cwiczenie();
    const QString words =
        FromCp1250(task.groupWords[0]) + ", " + FromCp1250(task.groupWords[1]) + ", " + FromCp1250(task.groupWords[2]);
    QVERIFY2(
        QStringList({"jabłko, gruszka, śliwka", "marchew, ziemniak, cebula", "krzesło, stół, szafa"}).contains(words),
        qPrintable(words));
    form->SelectAnswer(2, 1);
    QAccessibleInterface* answer = QAccessible::queryAccessibleInterface(form->AnswerLabel(1));
    QVERIFY(answer->state().focused);
    QCOMPARE(answer->text(QAccessible::Description),
             words + QString::fromUtf8(" są to: ") + answer->text(QAccessible::Name) + ", 2 z 4");
    // The focus event that makes a reader speak comes after the description is in place.
    const auto focus =
        std::find_if(Heard().begin(), Heard().end(), [](const CHeard& h) { return h.type == QAccessible::Focus; });
    QVERIFY(focus != Heard().end());
    QCOMPARE(focus->text, answer->text(QAccessible::Name));
  }

  void judgementsAreAnnounced_data() {
    QTest::addColumn<bool>("right");
    QTest::addColumn<QStringList>("alerts");
    QTest::newRow("right") << true << QStringList{"DOBRZE"};
    QTest::newRow("wrong, a correction left")
        << false << QStringList{QString::fromUtf8("ŹLE"), QString::fromUtf8("PROSZĘ POPRAWIĆ")};
  }
  void judgementsAreAnnounced() {
    QFETCH(bool, right);
    QFETCH(QStringList, alerts);
    int column = 0;
    const CCwiczenie& task = form->Engine().Cwiczenie();
    while (SameAnswer(form->AnswerLabel(column)->Caption(), task.category) != right) ++column;
    form->SelectAnswer(2, column);
    form->ConfirmAnswer();
    Tick(2 + 4 + 1);
    QCOMPARE(Alerts().mid(0, alerts.size()), alerts);
  }

  // At a pause the summary reads as it stands on the screen, line by line, each figure with its caption.
  void pauseSummaryReadsInScreenOrderWithItsCaptions() {
    form->FormKeyDown(vkPause, {});
    QAccessibleInterface* summary = nullptr;
    Walk(QAccessible::queryAccessibleInterface(form.get()), [&](QAccessibleInterface* node) {
      for (int i = 0; !summary && i < node->childCount(); ++i)
        if (node->child(i) && node->child(i)->text(QAccessible::Name) == "Trening - podsumowanie") summary = node;
    });
    QVERIFY(summary);
    QVERIFY(!summary->state().invisible);
    QStringList read;             // what a reader says, in its order: the groups' titles and the texts
    QList<QStringList> captions;  // for each text read, what labels it (a group box labels what it holds)
    Walk(summary, [&](QAccessibleInterface* node) {
      if (node->state().invisible || node->text(QAccessible::Name).isEmpty()) return;
      read << node->text(QAccessible::Name);
      QStringList labels;
      for (const auto& [label, relation] : node->relations(QAccessible::Label))
        labels << label->text(QAccessible::Name);
      captions << labels;
    });
    const auto at = [&](const QString& text) { return read.indexOf(text); };
    const QStringList inOrder = {"Trening - podsumowanie",
                                 "Zatrzymanie",
                                 "Czas treningu",
                                 "Czas do końca",
                                 "Poziom",
                                 "początkowy",
                                 "aktualny",
                                 "Odpowiedzi",
                                 "prawidłowe",
                                 "błędne",
                                 "opóźnione",
                                 "Poprawek",
                                 "Liczba prezentacji dźwiękowych"};
    for (int i = 0; i < inOrder.size(); ++i) {
      QVERIFY2(at(inOrder[i]) >= 0, qPrintable(inOrder[i] + " not in: " + read.join(" | ")));
      if (i > 0) QVERIFY2(at(inOrder[i - 1]) < at(inOrder[i]), qPrintable(read.join(" | ")));
    }
    // Right after each caption its figure, labelled by it; a row of answers reads "prawidłowe 0 ( 0,00 %)".
    for (const QString& caption : {"Zatrzymanie", "Czas treningu", "Czas do końca", "początkowy", "aktualny",
                                   "prawidłowe", "błędne", "opóźnione", "Poprawek", "Liczba prezentacji dźwiękowych"})
      QVERIFY2(captions.value(at(caption) + 1).contains(caption), qPrintable(caption + ": " + read.join(" | ")));
    QCOMPARE(read.mid(at("prawidłowe"), 5), (QStringList{"prawidłowe", "0", "(", "0,00", "%)"}));
    QVERIFY(captions.value(at("prawidłowe") + 3).contains("prawidłowe"));
    QVERIFY(!captions.value(at("prawidłowe") + 2).contains("prawidłowe"));  // the bracket is no figure
    QCOMPARE(read.mid(at("początkowy"), 4), (QStringList{"początkowy", "1", "aktualny", "1"}));
  }

  void pauseAndEndAreAnnounced() {
    form->FormKeyDown(vkPause, {});
    QVERIFY(Alerts().contains("PAUZA"));
    form->FormKeyDown(vkEscape, {});
    QVERIFY(Alerts().contains("KONIEC TRENINGU"));
  }

  // The status labels are refreshed every second whether shown or not; a reader hears only what is on screen.
  void hiddenLabelsStaySilent() {
    Tick(5);
    for (const CHeard& heard : Heard())
      if (heard.type == QAccessible::NameChanged || heard.type == QAccessible::Alert)
        QVERIFY2(heard.visible, qPrintable(heard.text));
  }

  void settingsComboBoxesCarryTheirCaptions() {
    TOrlantaPanelForm settings(nullptr);
    for (const auto& [name, caption] :
         {std::pair{"OrlantaCBSzybkosc", "Tempo zadania"}, std::pair{"OrlantaCBInfoPanel", "Informacja"}}) {
      auto* combo = settings.findChild<QComboBox*>(name);
      QVERIFY2(combo, name);
      // On Linux a combo box's name is its chosen item; its caption comes as the label it is labelled by.
      const auto labels = QAccessible::queryAccessibleInterface(combo)->relations(QAccessible::Label);
      QCOMPARE(labels.size(), 1);
      QCOMPARE(labels.first().first->text(QAccessible::Name), QString(caption));
    }
  }

 private:
  void Tick(int count) {
    for (int i = 0; i < count; ++i) {
      env->Advance(1);
      form->TimerSecTimer();
    }
  }
  std::unique_ptr<Environment> env;
  std::unique_ptr<TOrlantaMainForm> form;
};

QTEST_MAIN(AccessibleTrainingTest)
#include "tst_accessible_training.moc"

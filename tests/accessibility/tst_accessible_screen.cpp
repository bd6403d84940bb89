// A task on the exercise screen read as a screen reader reads it: the module loaded with dlopen, the screen through
// QAccessible alone (names, roles, states, children), no class or object name of the module.
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <set>

#include "ModuleHost.h"

namespace {

struct Set {
  std::vector<QString> words;
  std::vector<QString> names;
};

// Three sets whose four names all differ, so the cursor's name tells which answer it is on.
const std::vector<Set> kSets = {
    {{"jabłko", "gruszka", "śliwka"}, {"warzywa", "owoce", "meble", "zabawki"}},
    {{"krzesło", "stół", "szafa"}, {"owoce", "meble", "zabawki", "ptaki"}},
    {{"lalka", "piłka", "klocki"}, {"meble", "ptaki", "zabawki", "owoce"}},
};

const std::string kMaterial =
    "POZIOM\n"
    "1. jab\xb3ko, gruszka, \x9cliwka \x96 warzywa, <b>owoce</b>, meble, zabawki\n"
    "2. krzes\xb3o, st\xf3\xb3, szafa \x96 owoce, <b>meble</b>, zabawki, ptaki\n"
    "3. lalka, pi\xb3ka, klocki \x96 meble, ptaki, <b>zabawki</b>, owoce\n";

// What a reader finds on the screen: every visible text in reading order, and the focused one.
struct Reading {
  std::vector<QString> texts;
  std::vector<QString> buttons;
  QString focused;
  int focusedCount = 0;
};

void Read(QAccessibleInterface* node, Reading& reading) {
  for (int i = 0; i < node->childCount(); ++i) {
    QAccessibleInterface* child = node->child(i);
    if (!child || child->state().invisible) continue;
    const QString name = child->text(QAccessible::Name);
    if (child->role() == QAccessible::StaticText && !name.isEmpty()) reading.texts.push_back(name);
    if (child->role() == QAccessible::Button) reading.buttons.push_back(name);
    if (child->state().focused && child->role() == QAccessible::StaticText) {
      reading.focused = name;
      ++reading.focusedCount;
    }
    Read(child, reading);
  }
}

Reading ReadScreen(QWidget* form) {
  Reading reading;
  if (QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form)) Read(window, reading);
  return reading;
}

bool Shows(const Reading& reading, const QString& text) {
  return std::find(reading.texts.begin(), reading.texts.end(), text) != reading.texts.end();
}

// The set whose three words the screen shows, or null.
const Set* ShownSet(const Reading& reading) {
  for (const Set& set : kSets)
    if (std::all_of(set.words.begin(), set.words.end(), [&](const QString& w) { return Shows(reading, w); }))
      return &set;
  return nullptr;
}

// The answer names in reading order: the texts that are names of the shown set.
std::vector<QString> AnswersInOrder(const Reading& reading, const Set& set) {
  std::vector<QString> answers;
  for (const QString& text : reading.texts)
    if (std::find(set.names.begin(), set.names.end(), text) != set.names.end()) answers.push_back(text);
  return answers;
}

void IgnoreResults(TRN_RESULTS&) {}

}  // namespace

class AccessibleScreenTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(appData_.isValid());
    qputenv("APPDATA", appData_.path().toLocal8Bit());
    QVERIFY(QDir(appData_.path()).mkpath("Mendrel/Talvero"));
  }

  void cleanupTestCase() { QFile::remove(e2e::ContainerBesideUs()); }

  void TaskReadsThroughAccessibility() {
    QVERIFY(e2e::WriteContainerBesideUs(e2e::ContainerBytes({{"vmx_Orlanta_Czytanie.txt", kMaterial}})));
    e2e::LoadedModule module;
    const std::string error = module.Load(ORLANTA_MODULE_PATH);
    QVERIFY2(error.empty(), error.c_str());
    QCOMPARE(module->InitializeScriptForms(qApp, QGuiApplication::primaryScreen()), 0);
    QCOMPARE(module->SetCallbackFunction(IgnoreResults), 0);
    QWidget* form = module->GetExerFormAddress();
    QVERIFY(form);

    // The driver reads the screen at every tick; once a task is up it moves the cursor once, then breaks off.
    Reading first;
    Reading moved;
    const Set* set = nullptr;
    int stage = 0;
    QTimer driver;
    connect(&driver, &QTimer::timeout, this, [&] {
      if (!form->isVisible()) return;
      Reading now = ReadScreen(form);
      if (stage == 0 && now.focusedCount == 1 && (set = ShownSet(now))) {
        first = now;
        stage = 1;
        QTest::keyClick(form, Qt::Key_Down);
      } else if (stage == 1) {
        moved = now;
        stage = 2;
        QTest::keyClick(form, Qt::Key_Escape);
        QTest::keyClick(form, Qt::Key_Escape);
      }
    });
    driver.start(100);
    QTimer::singleShot(30000, form, [&] {
      QTest::keyClick(form, Qt::Key_Escape);
      QTest::keyClick(form, Qt::Key_Escape);
    });
    QCOMPARE(module->ShowExerForm(1, 2), 0);
    driver.stop();
    module->FinalizeScriptForms();
    module.Unload();
    // The module's kinds leave Qt's accessibility with the module: asking about a widget of the host still works.
    QWidget hostWidget;
    QVERIFY(QAccessible::queryAccessibleInterface(&hostWidget));

    QCOMPARE(stage, 2);
    QVERIFY(set);
    // The three group words and the four names, with their Polish letters.
    for (const QString& word : set->words) QVERIFY2(Shows(first, word), qPrintable(word));
    const std::vector<QString> answers = AnswersInOrder(first, *set);
    QCOMPARE(std::multiset<QString>(answers.begin(), answers.end()),
             std::multiset<QString>(set->names.begin(), set->names.end()));
    QVERIFY(Shows(first, QString::fromUtf8("są to:")) || Shows(first, QString::fromUtf8("jest to:")));
    // The cursor starts on the first answer; Down moves it to the second.
    QCOMPARE(first.focused, answers[0]);
    QCOMPARE(moved.focusedCount, 1);
    QCOMPARE(moved.focused, answers[1]);
    // The bar's buttons read as buttons with their captions.
    for (const char* caption : {"TAK", "NIE", "GOTOWE"})
      QVERIFY2(std::find(first.buttons.begin(), first.buttons.end(), caption) != first.buttons.end(), caption);
  }

 private:
  QTemporaryDir appData_;
};

QTEST_MAIN(AccessibleScreenTest)
#include "tst_accessible_screen.moc"

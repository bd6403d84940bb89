// Access keys of the main window and its dialogs: each key one meaning, the named commands carrying one, the tabs'
// keys, and a key whose button is off typing nothing into a field.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "CDatabaseSettings.h"
#include "CModuleCatalog.h"
#include "CQtTexts.h"
#include "CSqliteJournal.h"
#include "HostTestSupport.h"
#include "TBinDialog.h"
#include "TDatabaseDialog.h"
#include "TMainWindow.h"
#include "TNoteDialog.h"
#include "TPatientDialog.h"
#include "TProgramSettingsDialog.h"
#include "TReportRangeDialog.h"
#include "TResultsView.h"
#include "TSettingsDialog.h"

namespace {

struct CFixture {
  CModuleFolder folder;
  QTemporaryDir data;
  CSqliteJournal journal{data.filePath("talvero.sqlite")};
  CModuleCatalog catalog;
  CFixture() {
    folder.AddWorking();
    catalog.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen());
    if (!journal.Open()) qFatal("journal: %s", qPrintable(journal.LastError()));
  }
};

#ifdef ORLANTA_MODULE_PATH
// The real exercise beside its container, whose settings panel the dialog lends.
struct CRealModule {
  CModuleCatalog catalog;
  CModuleLibrary* module = nullptr;
  CRealModule() {
    catalog.Discover(QFileInfo(QString::fromUtf8(ORLANTA_MODULE_PATH)).absolutePath(), qApp,
                     QGuiApplication::primaryScreen());
    for (const auto& found : catalog.Modules())
      if (found->CodeName() == "Orlanta" && found->IsAvailable()) module = found.get();
    if (!module) qFatal("the exercise did not load");
  }
};
#endif

QChar KeyOf(const QString& text) {
  const qsizetype amp = text.indexOf(u'&');
  return amp >= 0 && amp + 1 < text.size() ? text[amp + 1].toLower() : QChar();
}

// Every text of the window that carries an access key: buttons, labels of fields, tabs.
// shownOnly leaves out what the window hides for good (a dialog's group kept out of sight); a label hidden for screen
// readers counts for the field it names.
QStringList KeyedTexts(const QWidget& window, bool shownOnly = false) {
  const auto counts = [&](const QWidget* widget) { return !shownOnly || widget->isVisibleTo(&window); };
  QStringList texts;
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
    if (button->window() == &window && counts(button)) texts.append(button->text());
  for (const QLabel* label : window.findChildren<QLabel*>())
    if (label->window() == &window && label->buddy() && counts(label->buddy())) texts.append(label->text());
  for (const QTabBar* tabs : window.findChildren<QTabBar*>())
    for (int i = 0; i < tabs->count(); ++i) texts.append(tabs->tabText(i));
  if (const auto* main = qobject_cast<const QMainWindow*>(&window))
    for (const QAction* action : main->menuBar()->actions()) texts.append(action->text());
  return texts;
}

// The texts that share a key, "k: one | other"; empty when every key has one meaning.
QStringList Clashes(const QStringList& texts) {
  QHash<QChar, QSet<QString>> byKey;
  for (const QString& text : texts)
    if (const QChar key = KeyOf(text); !key.isNull()) byKey[key].insert(QString(text).remove(u'&'));
  QStringList clashes;
  for (auto it = byKey.constBegin(); it != byKey.constEnd(); ++it)
    if (it.value().size() > 1) clashes.append(QString(it.key()) + ": " + QStringList(it.value().values()).join(" | "));
  return clashes;
}

std::unique_ptr<QDialog> MakeDialog(const QString& which, CFixture& f, QWidget* parent) {
  if (which == "patient")
    return std::make_unique<TPatientDialog>("Nowy pacjent", QString(), QString(), QStringList{}, QString(), parent);
  if (which == "note") return std::make_unique<TNoteDialog>("Pacjent: Anna Nowak (nr 1)", QString(), parent);
  if (which == "database") return std::make_unique<TDatabaseDialog>(CDatabaseSettings{}, parent);
  if (which == "bin") return std::make_unique<TBinDialog>(f.journal, TBinDialog::CQuestion(), parent);
  if (which == "program") return std::make_unique<TProgramSettingsDialog>(CProgramSettings{}, parent);
  if (which == "report")
    return std::make_unique<TReportRangeDialog>(
        "Raport", "Pacjent: Anna Nowak (nr 1)", QDate(2026, 1, 1), QDate(2026, 1, 9), [](QDate, QDate) { return 3; },
        parent);
#ifdef ORLANTA_MODULE_PATH
  static CRealModule real;
  CModuleLibrary* module = real.module;
#else
  CModuleLibrary* module = f.catalog.Modules().at(0).get();
#endif
  return std::make_unique<TSettingsDialog>(module->Panel(), module->PropForm(), "Ustawienia", parent);
}

}  // namespace

class TestAccessKeys : public QObject {
  Q_OBJECT
  QTemporaryDir config_;

 private slots:
  void initTestCase() {
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    // The dialogs' standard buttons in Polish, with their keys, as the program shows them.
    InstallPolishQtTexts(*qApp);
  }
  void namedCommandsCarryAKey();
  void eachMenuGivesEachKeyOneMeaning();
  void dialogsGiveEachKeyOneMeaning_data();
  void dialogsGiveEachKeyOneMeaning();
  void ctrlKeysSwitchTheTabs_data();
  void ctrlKeysSwitchTheTabs();
  void aKeyWhoseButtonIsOffTypesNothing_data();
  void aKeyWhoseButtonIsOffTypesNothing();
  void altGrStillTypesPolishLetters();
  void settingsPanelFieldsAnswerTheirKeys();
};

void TestAccessKeys::namedCommandsCarryAKey() {
  CFixture f;
  TMainWindow window(f.catalog, f.journal);
  // The progress tab's commands and a training's, built when first shown.
  window.Progress();
  window.Results()->NoteButton();
  QStringList texts = KeyedTexts(window);
  for (const QAction* menu : window.menuBar()->actions())
    for (const QAction* action : menu->menu()->actions()) texts.append(action->text());
  TPatientDialog patient("Nowy pacjent", QString(), QString(), QStringList{}, QString(), &window);
  texts += KeyedTexts(patient);
  for (const char* command :
       {"Imię i nazwisko:", "Uwagi:", "Baza danych…", "Materiał…", "Ustawienia programu…", "O programie",
        "Szczegóły treningu", "Notatka do treningu…", "Wyniki treningu", "Postępy pacjenta"}) {
    const auto keyed = std::find_if(texts.begin(), texts.end(), [&](const QString& text) {
      return QString(text).remove(u'&') == QString::fromUtf8(command);
    });
    QVERIFY2(keyed != texts.end(), command);
    QVERIFY2(!KeyOf(*keyed).isNull(), command);
  }
}

void TestAccessKeys::eachMenuGivesEachKeyOneMeaning() {
  CFixture f;
  TMainWindow window(f.catalog, f.journal);
  window.Progress();
  window.Results()->NoteButton();
  QVERIFY2(Clashes(KeyedTexts(window)).isEmpty(), qPrintable(Clashes(KeyedTexts(window)).join("\n")));
  for (const QAction* menu : window.menuBar()->actions()) {
    QStringList items;
    for (const QAction* action : menu->menu()->actions()) items.append(action->text());
    QVERIFY2(Clashes(items).isEmpty(), qPrintable(Clashes(items).join("\n")));
  }
}

void TestAccessKeys::dialogsGiveEachKeyOneMeaning_data() {
  QTest::addColumn<QString>("which");
  for (const char* which : {"patient", "note", "database", "program", "report", "settings", "bin"})
    QTest::newRow(which) << which;
}

void TestAccessKeys::dialogsGiveEachKeyOneMeaning() {
  QFETCH(QString, which);
  CFixture f;
  TMainWindow window(f.catalog, f.journal);
  const auto dialog = MakeDialog(which, f, &window);
  const QStringList texts = KeyedTexts(*dialog, true);
  QVERIFY2(Clashes(texts).isEmpty(), qPrintable(Clashes(texts).join("\n")));
  // Every button and every field's label of the dialog can be reached by a key.
  for (const QString& text : texts)
    if (!text.isEmpty()) QVERIFY2(!KeyOf(text).isNull(), qPrintable(which + ": " + text));
}

void TestAccessKeys::ctrlKeysSwitchTheTabs_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier);
  QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier);
  QTest::newRow("Ctrl+PgDn") << int(Qt::Key_PageDown) << int(Qt::ControlModifier);
  QTest::newRow("Ctrl+PgUp") << int(Qt::Key_PageUp) << int(Qt::ControlModifier);
}

void TestAccessKeys::ctrlKeysSwitchTheTabs() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  CFixture f;
  f.journal.AddPatient("Anna Nowak", "");
  TMainWindow window(f.catalog, f.journal);
  window.show();
  QApplication::setActiveWindow(&window);
  QVERIFY(QTest::qWaitForWindowActive(&window));
  // From the patient search, as the therapist types there most.
  window.PatientSearch()->setFocus();
  QCOMPARE(window.Tabs()->currentIndex(), 0);
  QTest::keyClick(window.PatientSearch(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QCOMPARE(window.Tabs()->currentIndex(), 1);
  QTest::keyClick(window.PatientSearch(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QCOMPARE(window.Tabs()->currentIndex(), 0);
  QCOMPARE(window.PatientSearch()->text(), QString());
}

void TestAccessKeys::aKeyWhoseButtonIsOffTypesNothing_data() {
  QTest::addColumn<QString>("where");
  QTest::newRow("patient search, Usuń off") << "main";
  QTest::newRow("patient dialog, Zapisz off without a name") << "dialog";
}

void TestAccessKeys::aKeyWhoseButtonIsOffTypesNothing() {
  QFETCH(QString, where);
  CFixture f;
  TMainWindow window(f.catalog, f.journal);
  window.show();
  QApplication::setActiveWindow(&window);
  QVERIFY(QTest::qWaitForWindowActive(&window));
  if (where == "main") {
    // No patient chosen: U&suń is off, and Alt+S reaches the search field.
    QVERIFY(!window.DeleteButton()->isEnabled());
    window.PatientSearch()->setFocus();
    QTest::keyClicks(window.PatientSearch(), "an");
    QTest::keyClick(window.PatientSearch(), Qt::Key_S, Qt::AltModifier);
    QCOMPARE(window.PatientSearch()->text(), QString("an"));
    return;
  }
  TPatientDialog dialog("Nowy pacjent", QString(), QString(), QStringList{}, QString(), &window);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  auto* note = dialog.findChild<QPlainTextEdit*>();
  note->setFocus();
  QTest::keyClicks(note, "afazja");
  QTest::keyClick(note, Qt::Key_S, Qt::AltModifier);  // Zapi&sz, off while the name is empty
  QCOMPARE(note->toPlainText(), QString("afazja"));
  QVERIFY(dialog.isVisible());
}

void TestAccessKeys::altGrStillTypesPolishLetters() {
  CFixture f;
  TMainWindow window(f.catalog, f.journal);
  window.show();
  QApplication::setActiveWindow(&window);
  QVERIFY(QTest::qWaitForWindowActive(&window));
  window.PatientSearch()->setFocus();
  QKeyEvent altGr(QEvent::KeyPress, Qt::Key_A, Qt::GroupSwitchModifier, QStringLiteral("ą"));
  QApplication::sendEvent(window.PatientSearch(), &altGr);
  QCOMPARE(window.PatientSearch()->text(), QString("ą"));
}

// The module's own captions carry keys in the dialog: each field, named by its caption as drawn, is reached by Alt and
// its letter, and none takes the dialog's Zastosuj or Anuluj.
void TestAccessKeys::settingsPanelFieldsAnswerTheirKeys() {
#ifndef ORLANTA_MODULE_PATH
  QSKIP("built without the exercise");
#else
  CRealModule real;
  TSettingsDialog dialog(real.module->Panel(), real.module->PropForm(), "Ustawienia");
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  // Each key with the field it reaches, and the caption shown (the mark is Qt's, not part of the text).
  struct CKeyed {
    QChar key;
    QWidget* field;
    QString caption;
  };
  QList<CKeyed> keyed;
  for (QCheckBox* box : real.module->Panel()->findChildren<QCheckBox*>())
    if (box->isVisibleTo(&dialog)) keyed.append({KeyOf(box->text()), box, QString(box->text()).remove(u'&')});
  for (QLabel* label : real.module->Panel()->findChildren<QLabel*>())
    if (label->buddy() && label->buddy()->isVisibleTo(&dialog))
      keyed.append({KeyOf(label->text()), label->buddy(), QString(label->text()).remove(u'&')});
  QStringList captions;
  for (const CKeyed& k : keyed) {
    QVERIFY2(!k.key.isNull(), qPrintable(k.caption));
    QVERIFY2(k.key != u'z' && k.key != u'a', qPrintable(k.caption));
    captions.append(k.caption);
  }
  captions.sort();
  QStringList expected;
  for (const char* caption :
       {"Poziom trudności", "Czas treningu [min]", "Czas reakcji [min]", "Liczba poprawień", "Informacja",
        "Tempo zadania", "fraza pomocnicza", "wyższy", "niższy", "aktualny", "wzrokowa", "słuchowa", "zmiana poziomu",
        "klawiatura", "panel", "mysz", "ekran dotykowy"})
    expected.append(QString::fromUtf8(caption));
  expected.sort();
  QCOMPARE(captions, expected);
  QVERIFY2(Clashes(KeyedTexts(dialog, true)).isEmpty(), qPrintable(Clashes(KeyedTexts(dialog, true)).join("\n")));

  // Alt and the letter, from wherever the focus is, reach the field; a field that is off stays out of reach.
  for (const CKeyed& k : keyed) {
    dialog.CancelButton()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(Qt::Key_A + (k.key.unicode() - u'a')), Qt::AltModifier);
    if (k.field->isEnabled())
      QVERIFY2(k.field->hasFocus(), qPrintable(k.caption));
    else
      QVERIFY2(dialog.CancelButton()->hasFocus(), qPrintable(k.caption));
  }
  dialog.reject();
#endif
}

QTEST_MAIN(TestAccessKeys)
#include "host_access_keys_test.moc"

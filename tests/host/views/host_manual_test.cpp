// The manual: built into the program, opened by the menu and F1, a dialog's F1 at the dialog's section.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>

#include "CDatabaseSettings.h"
#include "CModuleCatalog.h"
#include "CSqliteJournal.h"
#include "HostTestSupport.h"
#include "TBinDialog.h"
#include "TDatabaseDialog.h"
#include "TMainWindow.h"
#include "TManualWindow.h"
#include "TNoteDialog.h"
#include "TPatientDialog.h"
#include "TProgramSettingsDialog.h"

namespace {

// Checks the manual from three sides: the HTML resource holds the listed sections with links to
// them, the menu item and F1 open it over the main window, and F1 in a dialog opens it at that
// dialog's section. The window tests build a journal and a module catalog in temporary folders,
// hand both to a main window and then look for the manual among the direct children of the window
// that was asked. A window has to be active before a key is sent to it, so each of these tests
// shows it, activates it and waits.
struct CFixture {
  CModuleFolder folder;
  QTemporaryDir data;
  CSqliteJournal journal{data.filePath("talvero.sqlite")};
  CModuleCatalog catalog;
  CFixture() {
    // The folder has to hold its module before Discover looks through it.
    folder.AddWorking();
    catalog.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen());
    // QVERIFY would only return from the constructor and let the test run on with a closed
    // journal, so a failure ends the program here.
    if (!journal.Open()) qFatal("journal: %s", qPrintable(journal.LastError()));
  }
};

// Mnemonic ampersands are stripped before comparing, so callers pass the text as the user reads
// it. Only the top level of each menu is searched; null means no such item.
QAction* MenuItem(const TMainWindow& window, const QString& text) {
  for (const QAction* menu : window.menuBar()->actions())
    for (QAction* action : menu->menu()->actions())
      if (QString(action->text()).remove(u'&') == text) return action;
  return nullptr;
}

// Direct children only: a manual opened by a dialog hangs under that dialog and is not mistaken
// for the main window's own.
TManualWindow* ManualOf(const QWidget& window) {
  return window.findChild<TManualWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

class TestManual : public QObject {
  Q_OBJECT
  QTemporaryDir config_;

 private slots:
  // Set before the first test builds a window, so that settings kept under the user's
  // configuration folder go to a temporary one.
  void initTestCase() { qputenv("XDG_CONFIG_HOME", config_.path().toUtf8()); }
  void everyTopicHasItsSection();
  void theMenuAndF1OpenTheContents();
  void f1InADialogOpensItsSection_data();
  void f1InADialogOpensItsSection();
};

void TestManual::everyTopicHasItsSection() {
  const TManualWindow manual;  // which brings the manual into the program's resources
  QFile file(":/talvero/help/podrecznik.html");
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(file.readAll());
  for (const char* section : {"pierwszy-trening", "klawisze", "ustawienia", "pacjenci", "wyniki", "notatki", "raporty",
                              "material", "baza", "program", "kopia", "dane"}) {
    // Each topic needs both its anchor and a link to it: for "baza" that is id="baza" and
    // href="#baza".
    QVERIFY2(html.contains(QStringLiteral("id=\"%1\"").arg(section)), section);
    QVERIFY2(html.contains(QStringLiteral("href=\"#%1\"").arg(section)), section);
  }
  // The score's formula, which the window gives only in a tooltip.
  QVERIFY(html.contains("Wynik = (P − 0,5) / (1 + 0,2 · K + 0,8 · C) · 200"));
}

void TestManual::theMenuAndF1OpenTheContents() {
  CFixture f;
  TMainWindow window(f.catalog, f.journal);
  window.show();
  QApplication::setActiveWindow(&window);
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QAction* item = MenuItem(window, "Podręcznik");
  QVERIFY(item);
  QCOMPARE(item->shortcut(), QKeySequence(Qt::Key_F1));
  item->trigger();
  TManualWindow* manual = ManualOf(window);
  QVERIFY(manual);
  QVERIFY(manual->isVisible());
  QCOMPARE(manual->Browser()->documentTitle(), QString("Talvero – podręcznik"));
  QVERIFY(manual->Browser()->toPlainText().contains("Pierwszy trening"));
  // Closed first, so that the visibility check after F1 proves the key brought it back.
  manual->close();
  // The key goes to the search field, as F1 must work while the user is typing there.
  QTest::keyClick(window.PatientSearch(), Qt::Key_F1);
  QVERIFY(ManualOf(window)->isVisible());
  QCOMPARE(window.findChildren<TManualWindow*>().size(), 1);  // the same window again
}

void TestManual::f1InADialogOpensItsSection_data() {
  QTest::addColumn<QString>("which");
  QTest::addColumn<QString>("section");
  QTest::newRow("patient") << "patient"
                           << "pacjenci";
  QTest::newRow("note") << "note"
                        << "notatki";
  QTest::newRow("database") << "database"
                            << "baza";
  QTest::newRow("bin") << "bin"
                       << "kosz";
  QTest::newRow("program") << "program"
                           << "program";
}

void TestManual::f1InADialogOpensItsSection() {
  QFETCH(QString, which);
  QFETCH(QString, section);
  CFixture f;
  TMainWindow window(f.catalog, f.journal);
  // Declared after the window and so destroyed before it; otherwise the parent would delete the
  // dialog too.
  std::unique_ptr<QDialog> dialog;
  // A name matched by no branch ends in the program settings dialog, so a new row needs a branch
  // of its own.
  if (which == "patient")
    dialog = std::make_unique<TPatientDialog>("Nowy pacjent", QString(), QString(), QStringList{}, QString(), &window);
  else if (which == "note")
    dialog = std::make_unique<TNoteDialog>("Pacjent: Anna Nowak (nr 1)", QString(), &window);
  else if (which == "bin")
    dialog = std::make_unique<TBinDialog>(f.journal, TBinDialog::CQuestion(), &window);
  else if (which == "database")
    dialog = std::make_unique<TDatabaseDialog>(CDatabaseSettings{}, &window);
  else
    dialog = std::make_unique<TProgramSettingsDialog>(CProgramSettings{}, &window);
  dialog->show();
  QApplication::setActiveWindow(dialog.get());
  QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
  // With no focused child the dialog itself takes the key.
  QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : dialog.get();
  QTest::keyClick(focus, Qt::Key_F1);
  TManualWindow* manual = ManualOf(*dialog);
  QVERIFY(manual);
  QVERIFY(manual->isVisible());
  // The fragment is what follows # in the address: the "note" row expects "notatki".
  QCOMPARE(manual->Browser()->source().fragment(), section);
  // Nothing was typed into the dialog's field.
  if (auto* note = dialog->findChild<QPlainTextEdit*>()) QCOMPARE(note->toPlainText(), QString());
}

// Creates the QApplication and runs the private slots as tests. The moc include below is needed
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestManual)
#include "host_manual_test.moc"

// Every window of the host on a small screen: its minimum size, where it opens, and no part of it cut off.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "CBackupActions.h"
#include "CDatabaseSettings.h"
#include "CHostClock.h"
#include "CMaterialStore.h"
#include "CModuleCatalog.h"
#include "CSqliteJournal.h"
#include "HostTestSupport.h"
#include "TBinDialog.h"
#include "TDatabaseDialog.h"
#include "TMaterialEditor.h"
#include "TMainWindow.h"
#include "TMaterialWindow.h"
#include "TNoteDialog.h"
#include "TPatientDialog.h"
#include "TProgramSettingsDialog.h"
#include "TProgressView.h"
#include "TReportRangeDialog.h"
#include "TResultsView.h"
#include "TSettingsDialog.h"

namespace {

// The largest a window may ask for, so that it fits a 1024 × 768 screen with a panel or a title bar.
constexpr QSize kLargestMinimum(1000, 740);

// The larger of the set minimum and the layout's hint, taken for width and height apart: 600×0 set
// and 480×500 hinted give 600×500.
QSize MinimumOf(const QWidget& window) { return window.minimumSize().expandedTo(window.minimumSizeHint()); }

// Climbs from the widget's parent towards the window and stops at the first ancestor that is the
// viewport of a scroll area. What lies in a viewport may be larger than it, since it can be
// scrolled to. The viewport itself and the scroll bars are not inside it, so CutOff still checks
// them.
bool InsideAScrolledView(const QWidget* widget, const QWidget* window) {
  for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget())
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(up->parentWidget()); area && area->viewport() == up)
      return true;
  return false;
}

// Every visible widget that reaches past its window or its parent, named with where it lies.
QStringList CutOff(const QWidget& window) {
  QStringList cut;
  for (const QWidget* child : window.findChildren<QWidget*>()) {
    // isVisibleTo gives the same answer before and after the window is shown, and is false for the
    // pages of a tab widget that are not in front. Child windows have coordinates of their own, so
    // they are left out.
    if (!child->isVisibleTo(&window) || child->isWindow() || InsideAScrolledView(child, &window)) continue;
    // Two rectangles, because a parent clips its children: a widget may lie inside the window and
    // still be cut by its parent, or fill its parent while both hang over the window's edge. The
    // first is in the window's coordinates, the second in the parent's, each to be compared with
    // the matching rect().
    const QRect inWindow(child->mapTo(&window, QPoint(0, 0)), child->size());
    const QRect inParent = child->geometry();
    // A wrapped text shorter than its lines is cut at its foot.
    const auto* label = qobject_cast<const QLabel*>(child);
    const bool wholeText = !label || !label->wordWrap() || label->height() >= label->heightForWidth(label->width());
    if (wholeText && window.rect().contains(inWindow) && child->parentWidget()->rect().contains(inParent)) continue;
    QString name = child->objectName().isEmpty() ? child->metaObject()->className() : child->objectName();
    // Read as a property, so that buttons and labels alike are named by their text; a widget
    // without one gives an empty string.
    if (const QString label = child->property("text").toString(); !label.isEmpty())
      name += " \"" + label.left(30) + "\"";
    // A line reads, for instance, QLabel "Notatka" at 10,700 200×80 in 1000×740: its foot is at
    // 780, 40 below the window's.
    cut.append(QStringLiteral("%1 at %2,%3 %4×%5 in %6×%7")
                   .arg(name)
                   .arg(inWindow.x())
                   .arg(inWindow.y())
                   .arg(inWindow.width())
                   .arg(inWindow.height())
                   .arg(window.width())
                   .arg(window.height()));
  }
  return cut;
}

// A new one is built for every data row. Members are destroyed in reverse order, so the catalogue
// and the journal go before the temporary folders their files lie in; keep the folders declared
// first.
struct CHostFixture {
  CModuleFolder folder;
  QTemporaryDir data;
  // Takes its path from data, which must therefore be declared above it.
  CSqliteJournal journal{data.filePath("talvero.sqlite")};
  CModuleCatalog catalog;

  CHostFixture() {
    // The real exercise beside its container, and one that cannot start, whose reason the window shows.
    const QString real = QFileInfo(QString::fromUtf8(ORLANTA_MODULE_PATH)).absolutePath();
    // The real folder is searched first: dialogsFitTheScreen takes the module at index 0 and
    // requires it to be available.
    catalog.Discover(real, qApp, QGuiApplication::primaryScreen());
    folder.AddBroken();
    // Without its container the exercise cannot run and says why at length.
    QFile::copy(QString::fromUtf8(ORLANTA_MODULE_PATH), folder.File("libvmx_Orlanta.so"));
    catalog.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen());
    // QVERIFY would only return from the constructor and let the test go on with a half-filled
    // fixture; qFatal ends the program.
    if (!journal.Open()) qFatal("journal: %s", qPrintable(journal.LastError()));
    // The only patient the fixture adds, so the tests find it again as Patients(false).first().
    // The long name and description are there to press on the widths.
    const qint64 id = *journal.AddPatient("Aleksandra Szczepańska-Wiśniewska",
                                          "afazja ruchowa po udarze; ćwiczy czytanie ze zrozumieniem dwa razy w "
                                          "tygodniu, z przerwą na wakacje");
    for (int number = 1; number <= 12; ++number) {
      CTrainingRecord record = SampleRecord(id, number);
      record.props = kPanelSnapshot;
      record.note = "Dobra współpraca, zmęczenie pod koniec; poprawiała się sama po pierwszym błędzie.";
      journal.Store(record);
    }
  }
};

}  // namespace

class TestWindowFit : public QObject {
  Q_OBJECT
  QTemporaryDir config_;

 private slots:
  void initTestCase();
  void theScreenIsTheOneAsked();
  void mainWindowFitsTheScreen_data();
  void mainWindowFitsTheScreen();
  void dialogsFitTheScreen_data();
  void dialogsFitTheScreen();

 private:
  // The available geometry leaves out what a desktop panel reserves, so a window under a panel
  // counts as off the screen.
  QRect Screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

// Runs before the other slots, so the variables are set before any window is built. The one folder
// serves all the rows of this class.
void TestWindowFit::initTestCase() {
  qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
  qputenv("XDG_DATA_HOME", config_.path().toUtf8());
  qputenv("APPDATA", config_.path().toUtf8());
}

// The screen comes from the configuration file the test runs with; 800 × 800 would mean it was not read.
void TestWindowFit::theScreenIsTheOneAsked() {
  QCOMPARE(Screen().height(), 768);
  QVERIFY(Screen().width() == 1024 || Screen().width() == 1366);
}

// Each tab needs its own row, because CutOff passes over the page that is not in front.
void TestWindowFit::mainWindowFitsTheScreen_data() {
  QTest::addColumn<bool>("maximised");
  QTest::addColumn<int>("tab");
  QTest::newRow("opened, results") << false << 0;
  QTest::newRow("opened, progress") << false << 1;
  QTest::newRow("maximised, results") << true << 0;
  QTest::newRow("maximised, progress") << true << 1;
}

void TestWindowFit::mainWindowFitsTheScreen() {
  QFETCH(bool, maximised);
  QFETCH(int, tab);
  CHostFixture f;
  TMainWindow window(f.catalog, f.journal);
  window.SelectPatient(f.journal.Patients(false).first().id);
  window.Progress()->Table()->selectRow(0);
  window.Results()->ShowRecord(f.journal.Trainings(f.journal.Patients(false).first().id).first(), "Orlanta - Czytanie",
                               "Aleksandra Szczepańska-Wiśniewska");
  // Set after both tabs are filled, so the row's tab is in front whatever the calls above did.
  window.Tabs()->setCurrentIndex(tab);
  // The status bar with the backup reminder in it: the trainings are a year old and there is no backup.
  CHostClock::Replace([] { return QDateTime(QDate(2027, 1, 2), QTime(10, 0)); });
  // The spy has to exist before the check starts. Its wait() counts only a signal that arrives
  // while it waits, so reminderChecked must come from the event loop, after CheckReminder has
  // returned.
  QSignalSpy checked(&window.Backups(), &CBackupActions::reminderChecked);
  window.Backups().CheckReminder();
  QVERIFY(checked.wait(10000));
  CHostClock::Replace({});
  // The window is not shown yet, so isVisible() would be false in any case; isHidden() tells
  // whether the reminder itself is hidden.
  QVERIFY(!window.Backups().Reminder()->isHidden());
  // Measured with the reminder already in the status bar, so that its width counts.
  const QSize minimum = MinimumOf(window);
  // Width and height are each held to the limit; at 1000×740 a 1024×768 screen has 24 and 28
  // pixels left for the frame.
  QVERIFY2(minimum.width() <= kLargestMinimum.width() && minimum.height() <= kLargestMinimum.height(),
           qPrintable(QStringLiteral("%1×%2").arg(minimum.width()).arg(minimum.height())));
  if (maximised)
    window.showMaximized();
  else
    window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QApplication::processEvents();  // the wrapped labels' heights follow their widths
  // The frame counts the title bar and borders. On a screen 1024 wide, a frame 1000 wide opened at
  // x = 40 would end at 1040 and fail.
  QVERIFY2(Screen().contains(window.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3×%4")
                                                                     .arg(window.frameGeometry().x())
                                                                     .arg(window.frameGeometry().y())
                                                                     .arg(window.frameGeometry().width())
                                                                     .arg(window.frameGeometry().height())));
  const QStringList cut = CutOff(window);
  QVERIFY2(cut.isEmpty(), qPrintable(cut.join("\n")));
}

// These names choose the branch in dialogsFitTheScreen. One without a branch there falls to the
// last else and opens the material window with the long words.
void TestWindowFit::dialogsFitTheScreen_data() {
  QTest::addColumn<QString>("which");
  for (const char* which : {"Ustawienia", "Nowy pacjent", "Notatka", "Baza danych", "Raport", "Materiał",
                            "Materiał z długimi wyrazami", "Kosz", "Ustawienia programu"})
    QTest::newRow(which) << QString::fromUtf8(which);
}

void TestWindowFit::dialogsFitTheScreen() {
  QFETCH(QString, which);
  CHostFixture f;
  TMainWindow main(f.catalog, f.journal);
  main.show();
  CModuleLibrary* module = f.catalog.Modules().at(0).get();
  QVERIFY(module->IsAvailable());
  // Declared after the fixture and the main window, so it is destroyed before them. The dialog is
  // also a child of main, which would delete it a second time if main went first.
  std::unique_ptr<QDialog> dialog;
  if (which == "Ustawienia")
    dialog =
        std::make_unique<TSettingsDialog>(module->Panel(), module->PropForm(),
                                          "Orlanta - Czytanie: ustawienia – Aleksandra Szczepańska-Wiśniewska", &main);
  else if (which == "Nowy pacjent")
    dialog = std::make_unique<TPatientDialog>("Nowy pacjent", QString(), QString(), QStringList{"Rodzina"}, QString(),
                                              &main);
  else if (which == "Notatka")
    dialog = std::make_unique<TNoteDialog>(
        "Aleksandra Szczepańska-Wiśniewska (nr 1), trening nr 12\nOrlanta - "
        "Czytanie, 2026-01-03 12:00:00",
        "Dobra współpraca.", &main);
  else if (which == "Baza danych")
    dialog = std::make_unique<TDatabaseDialog>(CDatabaseSettings{}, &main);
  else if (which == "Ustawienia programu")
    dialog = std::make_unique<TProgramSettingsDialog>(
        CProgramSettings{"Poradnia Psychologiczno-Pedagogiczna nr 2, ul. Długa 15, Bielsko-Biała",
                         "mgr Aleksandra Szczepańska-Wiśniewska, neurologopeda"},
        &main);
  else if (which == "Raport")
    dialog = std::make_unique<TReportRangeDialog>(
        "Raport postępów", "Aleksandra Szczepańska-Wiśniewska (nr 1)", QDate(2025, 12, 23), QDate(2026, 1, 3),
        [](QDate, QDate) { return 12; }, &main);
  else if (which == "Kosz") {
    // The longest name there is, with every column filled.
    const qint64 binned = *f.journal.AddPatient("Aleksandra Szczepańska-Wiśniewska-Konstantynopolitańczykiewicz", "");
    // Stored before the patient is moved to the bin, so the binned patient has a training to show.
    f.journal.Store(SampleRecord(binned, 1));
    f.journal.MoveToBin(binned, QDateTime::currentDateTime());
    dialog = std::make_unique<TBinDialog>(f.journal, TBinDialog::CQuestion(), &main);
  } else {
    // Materials saved here go to the fixture's temporary folder and vanish with it.
    const CMaterialStore store(module->ContainerPath(), f.data.filePath("material"));
    if (which != "Materiał") {
      // The longest pieces the fields take, the widest letters, four of them to one name (19 pieces to the line,
      // one fewer than the reader takes), a line kept as written, and findings that quote them all: nothing of it
      // may widen the window.
      std::array<QString, 4> names;
      for (int i = 0; i < 4; ++i)
        names[i] = QStringList(i == 0 ? 4 : 2, QString(17, QStringLiteral("WMŚŻ").at(i))).join(' ');
      // 24 + 1 + 24 = 49 characters, with the space as the one place to break the line.
      const QString word = QString(24, QChar(u'W')) + " " + QString(24, QChar(u'm'));
      CMaterialLevel level;
      // The third value runs 0, 1, 2, 3, 0, 1, so each index into the four names occurs; the set
      // added after the loop has no names and takes -1.
      for (int i = 0; i < 6; ++i) level.sets << CMaterialSet{{word, word, word}, names, i % 4, CPhrase::SaTo, {}};
      // The written line is 571 characters: 3 for "7. ", 30 words of 17 and 29 separators of 2.
      level.sets << CMaterialSet{{}, {}, -1, CPhrase::SaTo, "7. " + QStringList(30, QString(17, u'ż')).join(", ")};
      CMaterialModel material;
      material.levels << level;
      material.SetNumberOf(names[0], CNameNumber::Plural);
      // Saved before the window is built, which then has to find it under this name; an empty
      // answer means the save went through.
      QVERIFY(store.Save(material, "Długie").isEmpty());
    }
    // Kept under its own type until the material is selected, since QDialog has neither
    // SelectMaterial nor Editor; then ownership passes to dialog.
    auto window = std::make_unique<TMaterialWindow>(store, module, &main);
    if (which != "Materiał") {
      QVERIFY(window->SelectMaterial("Długie"));
      window->Editor()->SelectSet(0, 0);  // its names above their numbers
    }
    dialog = std::move(window);
  }
  const QSize minimum = MinimumOf(*dialog);
  QVERIFY2(minimum.width() <= kLargestMinimum.width() && minimum.height() <= kLargestMinimum.height(),
           qPrintable(QStringLiteral("%1×%2").arg(minimum.width()).arg(minimum.height())));
  // show() rather than exec(), which would hold the test in the dialog's own event loop.
  dialog->show();
  QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
  // Lets pending layout work finish, so that CutOff compares wrapped labels with their final
  // widths.
  QApplication::processEvents();
  QVERIFY2(Screen().contains(dialog->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3×%4")
                                                                      .arg(dialog->frameGeometry().x())
                                                                      .arg(dialog->frameGeometry().y())
                                                                      .arg(dialog->frameGeometry().width())
                                                                      .arg(dialog->frameGeometry().height())));
  const QStringList cut = CutOff(*dialog);
  QVERIFY2(cut.isEmpty(), qPrintable(cut.join("\n")));
  dialog->close();
}

// The form with a QApplication, which the widgets, qApp and primaryScreen() in the fixture need.
QTEST_MAIN(TestWindowFit)
#include "host_window_fit_test.moc"

// The main window with the real module, started by the shutdown test: it begins a training and says when it is on screen.
#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "CModuleCatalog.h"
#include "CShutdownSignals.h"
#include "CSqliteJournal.h"
#include "TMainWindow.h"

namespace {

// Tells the test, once, that the exercise's screen is up.
class CScreenWatch : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!said_ && event->type() == QEvent::Show &&
        std::strcmp(watched->metaObject()->className(), "TOrlantaMainForm") == 0) {
      said_ = true;
      std::fputs("training\n", stdout);
      std::fflush(stdout);
    }
    return false;
  }

 private:
  bool said_ = false;
};

}  // namespace

// JOURNAL: the SQLite journal to use; the training is for its first patient.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  CSqliteJournal journal(QString::fromLocal8Bit(argv[1]));
  if (!journal.Open()) return 3;
  const qint64 patient = journal.Patients().value(0).id;
  CModuleCatalog catalog;
  catalog.Discover(QFileInfo(ORLANTA_MODULE_PATH).absolutePath(), &app, QGuiApplication::primaryScreen());
  int exitCode = 0;
  {
    TMainWindow window(catalog, journal);
    CShutdownSignals shutdown;
    QObject::connect(&shutdown, &CShutdownSignals::Requested, &window, &TMainWindow::EndForShutdown);
    CScreenWatch watch;
    app.installEventFilter(&watch);
    window.show();
    window.SelectModule("Orlanta");
    window.SelectPatient(patient);
    QTimer::singleShot(0, &window, &TMainWindow::StartTraining);
    exitCode = QApplication::exec();
    app.removeEventFilter(&watch);
  }
  catalog.FinalizeAll();
  return exitCode;
}

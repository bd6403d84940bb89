// A second program on one own material, for the tests of two editors: a window that holds it open, or a plain write.
#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <string>

#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>

#include "CMaterialStore.h"
#include "CModuleCatalog.h"
#include "CSetTableModel.h"
#include "CShutdownSignals.h"
#include "CSqliteJournal.h"
#include "MaterialTestSupport.h"
#include "TMainWindow.h"
#include "TMaterialEditor.h"
#include "TMaterialWindow.h"

namespace {

void Say(const QString& line) {
  std::fputs((line + "\n").toUtf8().constData(), stdout);
  std::fflush(stdout);
}

}  // namespace

// material_window_holder hold|write|shutdown SHIPPED OWN_FOLDER NAME. "hold" opens the material in a window, says
// "open", then takes "edit" and "save" lines from standard input until it ends; "write" saves the family under
// the name without any window or lock, as a program that does not know of them would; "shutdown" opens it over the
// main window as the program does, edits a cell, types into another without leaving it, says "edited" and runs until SIGTERM or SIGHUP ends it the program's
// way, saying "asked" if the window asked about saving.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 5) return 2;
  const CMaterialStore store(args[2], args[3]);
  if (args[1] == "write") return store.Save(Family(), args[4]).isEmpty() ? 0 : 1;
  if (args[1] == "shutdown") {
    QTemporaryDir data;
    CSqliteJournal journal(data.filePath("talvero.sqlite"));
    if (!journal.Open()) return 3;
    CModuleCatalog catalog;
    TMainWindow main(catalog, journal);
    CShutdownSignals shutdown;
    QObject::connect(&shutdown, &CShutdownSignals::Requested, &main, &TMainWindow::EndForShutdown);
    main.show();
    TMaterialWindow window(store, nullptr, &main);
    window.SetAskSave([](const QString&) {
      Say("asked");
      return int(QMessageBox::Discard);
    });
    if (!window.SelectMaterial(args[4])) return 1;
    window.show();
    CSetTableModel& sets = *window.Editor()->SetModel();
    const bool edited = sets.setData(sets.index(0, 0), "mama Ela");
    // A second cell still being typed in when the signal comes.
    QTableView* table = window.Editor()->SetTable();
    table->setCurrentIndex(sets.index(0, 1));
    table->edit(sets.index(0, 1));
    QLineEdit* typing = table->viewport()->findChild<QLineEdit*>();
    if (!typing) return 4;
    typing->selectAll();
    QTest::keyClicks(typing, "tata Adam");
    Say(edited && sets.index(0, 1).data().toString() == "tata Łukasz" ? "edited" : "not edited");
    return QApplication::exec();
  }
  TMaterialWindow window(store, nullptr);
  window.SetTell([](const QString& text) { Say("told " + text); });
  // The family's levels are small, so its save asks; this program saves all the same.
  window.SetConfirm([](const QString&, const QString&) { return true; });
  if (!window.SelectMaterial(args[4])) return 1;
  Say(window.IsHeldElsewhere() ? "held elsewhere" : "open");
  for (std::string line; std::getline(std::cin, line);) {
    CSetTableModel& sets = *window.Editor()->SetModel();
    if (line == "edit") Say(sets.setData(sets.index(0, 0), "mama Ela") ? "edited" : "not edited");
    if (line == "save") Say(window.Save() ? "saved" : "not saved");
  }
  return 0;
}

// Starts the Talvero host: the modules beside the program, the journal, the main window.
#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QScreen>
#include <cstdio>
#include <memory>
#include <thread>

#include <fontconfig/fontconfig.h>

#include "CCommandLine.h"
#include "CDataPaths.h"
#include "CHostStyle.h"
#include "CPostgresJournal.h"
#include "CPrivateFiles.h"
#include "CSqlJournal.h"
#include "CWorkerJournal.h"
#include "CModuleCatalog.h"
#include "CQtTexts.h"
#include "CShutdownSignals.h"
#include "TDatabaseDialog.h"
#include "TMainWindow.h"

namespace {

// The same picture as the installed icon: a speech bubble with three rising bars.
QIcon TalveroIcon() {
  QPixmap pixmap(64, 64);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x1f, 0x5f, 0xbf));
  p.drawRoundedRect(QRectF(4, 4, 56, 44), 10, 10);
  p.drawPolygon(QPolygonF({QPointF(14, 46), QPointF(30, 46), QPointF(12, 60)}));
  p.setBrush(Qt::white);
  for (int i = 0; i < 3; ++i) p.drawRoundedRect(QRectF(16 + i * 12, 34 - i * 8, 8, 8 + i * 8), 2, 2);
  return QIcon(pixmap);
}

QStringList Arguments(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  return arguments;
}

// Everything the command line asks for runs without a display: no GUI application object is made for it, except
// for the material check, which measures words in the exercise's type, as Qt does only with a GUI application:
// one on the offscreen platform, which needs no display.
int RunWithoutWindow(int argc, char* argv[], bool measuresText) {
  std::unique_ptr<QCoreApplication> application;
  if (measuresText) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    application = std::make_unique<QCoreApplication>(argc, argv);
  }
  QCoreApplication& app = *application;
  QCoreApplication::setApplicationName("talvero");
  QCoreApplication::setOrganizationName("Mendrel");
  QCoreApplication::setApplicationVersion(QStringLiteral(TALVERO_VERSION));
  InstallPolishQtTexts(app);
  CPrivateFiles::PrepareProgramFolders();
  // Read again with the application and its translation in place, for the program's name and Qt's texts.
  return RunCommandLine(CCommandLine::Parse(QCoreApplication::arguments()));
}

// Over ssh without a display Qt would abort with its own English message; say in Polish what works instead.
bool HasDisplay() {
#if defined(Q_OS_LINUX)
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    if (!qEnvironmentVariableIsEmpty(name)) return true;
  return false;
#else
  return true;
#endif
}

}  // namespace

int main(int argc, char* argv[]) {
  if (const CCommandLine command = CCommandLine::Parse(Arguments(argc, argv)); !command.NeedsWindow())
    return RunWithoutWindow(argc, argv, command.mode == CCommandLine::CMode::CheckMaterial);
  if (!HasDisplay()) {
    std::fputs(QStringLiteral("talvero: nie ma ekranu, na którym można otworzyć okno programu (zmienne DISPLAY i "
                              "WAYLAND_DISPLAY są puste).\nBez okna działają: --export-csv PLIK, --backup PLIK, "
                              "--check-material PLIK, --help.\n")
                   .toLocal8Bit()
                   .constData(),
               stderr);
    return 1;
  }

  // fontconfig reads its configuration and caches (several milliseconds) while QApplication connects to the display,
  // instead of when the window measures its first text.
  std::jthread fontconfig([] { FcInit(); });
  QApplication app(argc, argv);
  // The accessibility bridge connects to the session bus when the first widget is named, and the window's thread
  // waits for it (milliseconds; where no bus runs, libdbus even tries to start one): begun here, beside the rest.
  std::jthread sessionBus;
  if (const QString platform = QGuiApplication::platformName(); platform == "xcb" || platform.startsWith("wayland"))
    sessionBus = std::jthread([] { QDBusConnection::sessionBus(); });
  QApplication::setApplicationName("Talvero");
  QApplication::setOrganizationName("Mendrel");
  QApplication::setDesktopFileName("pl.mendrel.talvero");
  QApplication::setStyle(new CHostStyle);
  // Drawn here rather than looked up in the icon themes, which costs the start a walk through their folders.
  QApplication::setWindowIcon(TalveroIcon());
  // Without it the modules' message boxes would offer an English "Cancel".
  InstallPolishQtTexts(app);

  // The modules make only their own folders below the state folder, so the host makes it, for its owner only.
  CPrivateFiles::PrepareProgramFolders();
  // The server named for this run, else the database chosen in "Baza danych…"; SQLite when none was chosen.
  const CCommandLine command = CCommandLine::Parse(QApplication::arguments());
  const CDatabaseSettings database = command.database.value_or(CDatabaseSettings::Load(CDataPaths::SettingsPath()));
  // The window never waits on the database: its calls run on a thread of their own, each with a deadline. A
  // server is not waited for even at the start: the window shows at once, working from this computer's copy until
  // the server answers. A journal on this computer opens on that thread while the window is built; the window's
  // first read waits for it.
  CWorkerJournal journal(CreateJournal(database), CJournalDeadlines(),
                         database.IsServer() ? CWorkerJournal::CStart::InBackground : CWorkerJournal::CStart::Now);
  CModuleCatalog catalog;
  // The modules start once the window is on the screen, or sooner where something needs one; one unchanged since
  // an earlier start is not even loaded until then.
  catalog.Discover(CDataPaths::ExecutableFolder(), &app, QGuiApplication::primaryScreen(),
                   CModuleCatalog::CStart::Later, CDataPaths::ModuleCachePath());

  int exitCode = 0;
  {
    fontconfig.join();  // the window's first text would otherwise read it all again beside it
    TMainWindow window(catalog, journal);
    // Shutdown and logout close the window the normal way, a training on screen as broken off.
    CShutdownSignals shutdown;
    QObject::connect(&shutdown, &CShutdownSignals::Requested, &window, &TMainWindow::EndForShutdown);
    // A server that wants a password libpq found nowhere is asked for it as soon as it says so.
    int passwordsAsked = 0;
    QObject::connect(&journal, &CWorkerJournal::connectEnded, &window, [&] {
      if (!ConnectAgainAsking(journal, database, AskPassword, passwordsAsked)) window.JournalConnectEnded();
    });
    window.show();
    window.ReportJournalAtStart();
    exitCode = QApplication::exec();
  }
  // The modules' forms go before the libraries are unloaded and before the application object.
  catalog.FinalizeAll();
  return exitCode;
}

// A throw-away PostgreSQL server for tests: its own folder, a Unix socket only, stopped and removed at the end.
#include "PostgresServer.h"

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const char* const kSuperuser = "talvero_test";

// A port nobody listens on now; the server opens no TCP socket, but the port names its Unix socket.
int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(s);
  return port;
}

// PostgreSQL refuses to run as root: the cluster then belongs to an account without rights.
QString UnprivilegedAccount() {
  if (::geteuid() != 0) return QString();
  for (const char* name : {"postgres", "nobody"})
    if (::getpwnam(name)) return QString::fromLatin1(name);
  return QString();
}

bool GiveTo(const QString& path, const QString& account) {
  const passwd* pw = ::getpwnam(account.toLocal8Bit().constData());
  return pw && ::chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) == 0;
}

}  // namespace

CPostgresServer::CPostgresServer() { bin_ = qEnvironmentVariable("TALVERO_PG_BIN", "/usr/lib/postgresql/15/bin"); }

CPostgresServer::~CPostgresServer() { Stop(); }

void CPostgresServer::WatchOverServer() const {
  // A test program that crashes or is killed runs no destructor: a watcher of its own stops the server and removes
  // the folder once the program is gone. The paths are the helper's own.
  const QString pgCtl = (runAs_.isEmpty() ? QString() : "runuser -u " + runAs_ + " -- ") + "'" + bin_ + "/pg_ctl'";
  const QString script = QStringLiteral(
                             "while kill -0 %1 2>/dev/null; do sleep 1; done; "
                             "%2 -D '%3/data' -m immediate stop >/dev/null 2>&1; rm -rf '%3'")
                             .arg(QString::number(::getpid()), pgCtl, folder_->path());
  // Its standard streams go nowhere: holding the test's own would keep CTest waiting on them after the test ends.
  QProcess watcher;
  watcher.setProgram("/bin/sh");
  watcher.setArguments({"-c", script});
  watcher.setStandardInputFile(QProcess::nullDevice());
  watcher.setStandardOutputFile(QProcess::nullDevice());
  watcher.setStandardErrorFile(QProcess::nullDevice());
  watcher.startDetached();
}

CPostgresServer& CPostgresServer::Shared() {
  static CPostgresServer server;
  return server;
}

bool CPostgresServer::Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  QStringList command = arguments;
  QString executable = bin_ + "/" + program;
  if (!runAs_.isEmpty()) {
    command.prepend(executable);
    command = QStringList{"-u", runAs_, "--"} + command;
    executable = "runuser";
  }
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setWorkingDirectory(folder_->path());
  process.start(executable, command);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    problem_ = program + ": " + QString::fromLocal8Bit(process.readAll()).trimmed() + process.errorString();
    QFile log(folder_->filePath("server.log"));
    if (log.open(QIODevice::ReadOnly)) problem_ += "\n" + QString::fromLocal8Bit(log.readAll().right(2000));
    return false;
  }
  return true;
}

bool CPostgresServer::Start() {
  if (running_) return true;
  available_ = false;
  for (const char* program : {"initdb", "pg_ctl", "postgres"}) {
    if (!QFileInfo(bin_ + "/" + program).isExecutable()) {
      problem_ = "brak programu " + bin_ + "/" + program + " (pakiet postgresql)";
      return false;
    }
  }
  if (!QSqlDatabase::isDriverAvailable("QPSQL")) {
    problem_ = "brak sterownika QPSQL (pakiet libqt6sql6-psql)";
    return false;
  }
  runAs_ = UnprivilegedAccount();
  if (::geteuid() == 0 && runAs_.isEmpty()) {
    problem_ = "testy działają jako root, a nie ma konta bez uprawnień dla serwera";
    return false;
  }
  available_ = true;
  const bool fresh = !folder_;
  if (fresh) {
    // A short path: the socket's full name must fit in about a hundred bytes.
    folder_ = std::make_unique<QTemporaryDir>("/tmp/talvero-pg-XXXXXX");
    if (!folder_->isValid()) {
      problem_ = "nie można utworzyć folderu tymczasowego";
      return false;
    }
    if (!runAs_.isEmpty() && !GiveTo(folder_->path(), runAs_)) {
      problem_ = "nie można oddać folderu " + folder_->path() + " kontu " + runAs_;
      return false;
    }
    WatchOverServer();
    if (!Run("initdb", {"-D", folder_->filePath("data"), "-U", kSuperuser, "--auth=trust", "-E", "UTF8", "--no-locale",
                        "--no-sync"}))
      return false;
    // One role must give its password, as a practice's server asks for it; every other one is trusted.
    QFile rules(folder_->filePath("data/pg_hba.conf"));
    if (!rules.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        rules.write(QByteArray("local all ") + kPasswordRole + " scram-sha-256\nlocal all all trust\n") < 0) {
      problem_ = "nie można zapisać " + rules.fileName();
      return false;
    }
    rules.close();
    port_ = FreePort();
  }
  // No TCP at all, the socket in the test's folder; durability is not what these tests look at, and many servers
  // may run at once.
  const QString options =
      QStringLiteral("-c listen_addresses='' -k %1 -p %2 -c max_connections=60%3")
          .arg(folder_->path(), QString::number(port_), durable_ ? "" : " -c fsync=off -c shared_buffers=16MB");
  running_ = Run("pg_ctl", {"-D", folder_->filePath("data"), "-l", folder_->filePath("server.log"), "-o", options, "-w",
                            "-t", "60", "start"});
  return running_;
}

bool CPostgresServer::Stop() {
  if (!running_) return true;
  running_ = !Run("pg_ctl", {"-D", folder_->filePath("data"), "-m", "fast", "-w", "stop"});
  return !running_;
}

CDatabaseSettings CPostgresServer::Settings(const QString& database) const {
  CDatabaseSettings settings;
  settings.kind = CDatabaseSettings::CKind::Postgres;
  settings.host = folder_ ? folder_->path() : QString();
  settings.port = port_;
  settings.database = database;
  settings.user = QString::fromLatin1(kSuperuser);
  settings.sslMode = "disable";
  return settings;
}

CDatabaseSettings CPostgresServer::CreateDatabase() {
  problem_.clear();
  const QString name = QStringLiteral("test_%1_%2").arg(::getpid()).arg(++databases_);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "talvero-test-admin");
    const CDatabaseSettings admin = Settings("postgres");
    db.setHostName(admin.host);
    db.setPort(admin.port);
    db.setUserName(admin.user);
    db.setDatabaseName(admin.database);
    if (!db.open()) {
      problem_ = db.lastError().text();
    } else {
      // The name is the test's own, never outside input.
      QSqlQuery q(db);
      if (!q.exec("CREATE DATABASE " + name)) problem_ = q.lastError().text();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase("talvero-test-admin");
  return Settings(name);
}

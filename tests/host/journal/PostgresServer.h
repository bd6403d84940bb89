// A throw-away PostgreSQL server for tests: its own folder, a Unix socket only, stopped and removed at the end.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "CDatabaseSettings.h"

class CPostgresServer {
 public:
  // The one role that logs in with a password (scram-sha-256); the server trusts every other one on its socket.
  static constexpr const char* kPasswordRole = "talvero_pw";

  CPostgresServer();
  ~CPostgresServer();
  CPostgresServer(const CPostgresServer&) = delete;
  CPostgresServer& operator=(const CPostgresServer&) = delete;

  // Makes the cluster and starts it; false with Problem() set. Missing server programs or driver make
  // IsAvailable() false, so a test can skip instead of failing.
  bool Start();
  bool Stop();
  // Writes reach the disk as on a practice's server (fsync on); tests leave it off for speed. Before Start().
  void SetDurable(bool durable) { durable_ = durable; }
  bool IsAvailable() const { return available_; }
  bool IsRunning() const { return running_; }
  QString Problem() const { return problem_; }

  // A new empty database on the server, with the settings that reach it as the test's superuser.
  CDatabaseSettings CreateDatabase();
  CDatabaseSettings Settings(const QString& database) const;
  QString SocketFolder() const { return folder_->path(); }
  int Port() const { return port_; }

  // The server as the only instance of the test program, started on first use.
  static CPostgresServer& Shared();

 private:
  bool Run(const QString& program, const QStringList& arguments);
  void WatchOverServer() const;

  QString bin_;
  QString runAs_;  // the unprivileged account that owns the cluster when the tests run as root
  std::unique_ptr<QTemporaryDir> folder_;
  int port_ = 0;
  bool available_ = false;
  bool running_ = false;
  bool durable_ = false;
  int databases_ = 0;
  QString problem_;
};

// Skips the test, with the reason, when the server cannot run here; fails when it should but does not.
#define REQUIRE_POSTGRES(server)                                                \
  do {                                                                          \
    if (!(server).IsRunning() && !(server).Start() && !(server).IsAvailable())  \
      QSKIP(qPrintable("PostgreSQL nie jest dostępny: " + (server).Problem())); \
    QVERIFY2((server).IsRunning(), qPrintable((server).Problem()));             \
  } while (false)

// The stalling proxy program driven from a test: between the journal and the test's server, it stops forwarding
// without closing (a server that stops answering) and goes on again.
#pragma once

#include <QProcess>

#include "CDatabaseSettings.h"
#include "PostgresServer.h"

// The proxy program between the journal and the test's server.
class CProxy {
 public:
  // The proxy ends when its commands end.
  ~CProxy() {
    process_.closeWriteChannel();
    process_.waitForFinished(60000);
  }
  bool Start(const CPostgresServer& server) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(STALLING_PROXY_PATH,
                   {QStringLiteral("%1/.s.PGSQL.%2").arg(server.SocketFolder()).arg(server.Port())});
    const QByteArray line = Line();
    port_ = line.startsWith("port ") ? line.mid(5).toInt() : 0;
    return port_ > 0;
  }
  void Stop() { Command("stop\n", "stopped"); }
  void Go() { Command("go\n", "going"); }
  // True once a client sent something the proxy holds back.
  bool AwaitHeld() { return Await("held"); }
  int Port() const { return port_; }

 private:
  QByteArray Line() {
    while (!process_.canReadLine())
      if (!process_.waitForReadyRead(60000)) return {};
    return process_.readLine().trimmed();
  }
  bool Await(const QByteArray& wanted) {
    if (seen_.removeOne(wanted)) return true;
    for (QByteArray line = Line(); !line.isEmpty(); line = Line()) {
      if (line == wanted) return true;
      seen_.append(line);
    }
    return false;
  }
  void Command(const char* command, const QByteArray& answer) {
    process_.write(command);
    Await(answer);
  }
  QProcess process_;
  QList<QByteArray> seen_;
  int port_ = 0;
};

// The settings that reach the server through the proxy.
inline CDatabaseSettings ThroughProxy(CDatabaseSettings settings, const CProxy& proxy) {
  settings.host = "127.0.0.1";
  settings.port = proxy.Port();
  return settings;
}


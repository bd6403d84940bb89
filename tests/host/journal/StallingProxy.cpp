// A TCP proxy to a PostgreSQL Unix socket that can stop forwarding without closing: a server that stops answering.
// Commands on stdin, one a line: "stop", "go". It prints "port N" once listening and "held" when a client sends
// something while it is stopped.
#include <unistd.h>

#include <QCoreApplication>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>

namespace {

bool forwarding = true;
bool saidHeld = false;

struct CPair {
  QTcpSocket* client;
  QLocalSocket* server;
  void Flush() const {
    if (!forwarding) return;
    if (server->state() == QLocalSocket::ConnectedState && client->bytesAvailable())
      server->write(client->readAll());
    if (client->state() == QAbstractSocket::ConnectedState && server->bytesAvailable())
      client->write(server->readAll());
  }
};

QList<CPair*> pairs;

void Say(const char* line) {
  std::fputs(line, stdout);
  std::fflush(stdout);
}

}  // namespace

// TARGET: the server's socket, e.g. /tmp/x/.s.PGSQL.5433
int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  if (argc != 2) return 2;
  const QString target = QString::fromLocal8Bit(argv[1]);
  QTcpServer listener;
  if (!listener.listen(QHostAddress::LocalHost, 0)) return 1;
  QObject::connect(&listener, &QTcpServer::newConnection, [&] {
    while (QTcpSocket* client = listener.nextPendingConnection()) {
      auto* pair = new CPair{client, new QLocalSocket(client)};
      pairs.append(pair);
      QObject::connect(client, &QTcpSocket::readyRead, [pair] {
        if (!forwarding && !saidHeld) {
          saidHeld = true;
          Say("held\n");
        }
        pair->Flush();
      });
      QObject::connect(pair->server, &QLocalSocket::readyRead, [pair] { pair->Flush(); });
      QObject::connect(pair->server, &QLocalSocket::connected, [pair] { pair->Flush(); });
      // One side gone: the other goes too, as a real connection would.
      QObject::connect(client, &QTcpSocket::disconnected, [pair] {
        pairs.removeOne(pair);
        pair->server->abort();
        pair->client->deleteLater();
      });
      QObject::connect(pair->server, &QLocalSocket::disconnected, [pair] { pair->client->disconnectFromHost(); });
      pair->server->connectToServer(target);
    }
  });
  QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&commands, &QSocketNotifier::activated, [&] {
    char line[64];
    const ssize_t n = ::read(STDIN_FILENO, line, sizeof line - 1);
    if (n <= 0) {
      QCoreApplication::quit();
      return;
    }
    const QByteArray text = QByteArray(line, int(n));
    if (text.contains("stop")) {
      forwarding = false;
      saidHeld = false;
      Say("stopped\n");
    }
    if (text.contains("go")) {
      forwarding = true;
      for (CPair* pair : pairs) pair->Flush();
      Say("going\n");
    }
  });
  Say(QStringLiteral("port %1\n").arg(listener.serverPort()).toLatin1().constData());
  return QCoreApplication::exec();
}

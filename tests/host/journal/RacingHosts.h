// Hosts as separate processes opening one journal at the same moment, for the race tests.
#pragma once

#include <QProcess>
#include <QStringList>
#include <memory>
#include <vector>

// Starts one host_journal_race_host per argument list, lets them all open at once when each has said it is ready,
// and returns what went wrong, one line per host that failed; empty when every host opened the journal.
inline QStringList RaceHosts(const QList<QStringList>& arguments) {
  QStringList problems;
  std::vector<std::unique_ptr<QProcess>> hosts;
  for (const QStringList& args : arguments) {
    auto host = std::make_unique<QProcess>();
    host->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host->start(RACE_HOST_PATH, args);
    hosts.push_back(std::move(host));
  }
  for (auto& host : hosts) {
    if (!host->waitForStarted()) {
      problems << "a host did not start: " + host->errorString();
      continue;
    }
    while (!host->canReadLine())
      if (!host->waitForReadyRead()) break;
    if (host->readLine() != "ready\n") problems << "a host never got ready";
  }
  for (auto& host : hosts) host->write("go\n");
  for (auto& host : hosts) {
    if (!host->waitForFinished()) {
      host->kill();
      host->waitForFinished();
      problems << "a host did not finish";
      continue;
    }
    const QString said = QString::fromUtf8(host->readAll());
    if (host->exitStatus() != QProcess::NormalExit || host->exitCode() != 0 || !said.isEmpty())
      problems << QString("a host ended with %1: %2").arg(host->exitCode()).arg(said);
  }
  return problems;
}

// Shutdown and logout during a training: the program ends it as broken off and its record is in the journal.
#include <signal.h>

#include <QProcess>
#include <QTemporaryDir>

#include "CSqliteJournal.h"
#include "HostTestSupport.h"

class TestShutdown : public QObject {
  Q_OBJECT
 private slots:
  void aSignalEndsTheTrainingAsBrokenOff_data();
  void aSignalEndsTheTrainingAsBrokenOff();
};

void TestShutdown::aSignalEndsTheTrainingAsBrokenOff_data() {
  QTest::addColumn<int>("signal");
  QTest::newRow("shutdown") << int(SIGTERM);
  QTest::newRow("logout") << int(SIGHUP);
}

void TestShutdown::aSignalEndsTheTrainingAsBrokenOff() {
  QFETCH(int, signal);
  QTemporaryDir folder;
  const QString path = folder.filePath("journal.sqlite");
  {
    CSqliteJournal journal(path);
    QVERIFY(journal.Open());
    QVERIFY(journal.AddPatient("Anna Nowak", QString()));
  }
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The module's daily log and the window's last choices stay in the test's folder.
  for (const char* name : {"APPDATA", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
    environment.insert(name, folder.path());
  program.setProcessEnvironment(environment);
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.start(SHUTDOWN_HELPER_PATH, {path});
  QVERIFY(program.waitForStarted());
  while (!program.canReadLine()) QVERIFY(program.waitForReadyRead(120000));
  QCOMPARE(program.readLine(), QByteArray("training\n"));

  QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
  QVERIFY(program.waitForFinished(120000));
  // Ended by itself, not by the signal.
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), 0);
  CSqliteJournal journal(path);
  QVERIFY(journal.Open());
  const QList<CTrainingRecord> trainings = journal.Trainings(1);
  QCOMPARE(trainings.size(), 1);
  QVERIFY(trainings[0].usrBreak);
  QVERIFY(!trainings[0].key.isEmpty());
  QCOMPARE(journal.WaitingCount(), 0);
}

QTEST_GUILESS_MAIN(TestShutdown)
#include "host_shutdown_test.moc"

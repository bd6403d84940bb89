// Choosing the journal's database: connection URIs, the settings file without passwords, the "Baza danych…" dialog.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "CCommandLine.h"
#include "CDatabaseSettings.h"
#include "TDatabaseDialog.h"

Q_DECLARE_METATYPE(CDatabaseSettings)

namespace {

CDatabaseSettings Server(const QString& host, int port, const QString& database, const QString& user,
                         const QString& sslMode = "prefer", const QString& service = QString()) {
  CDatabaseSettings s;
  s.kind = CDatabaseSettings::CKind::Postgres;
  s.host = host;
  s.port = port;
  s.database = database;
  s.user = user;
  s.sslMode = sslMode;
  s.service = service;
  return s;
}

}  // namespace

class TestDatabaseSettings : public QObject {
  Q_OBJECT

 private slots:
  void readsAUri_data();
  void readsAUri();
  void refusesAUri_data();
  void refusesAUri();
  void commandLineTakesADatabase();
  void commandLineRefuses_data();
  void commandLineRefuses();
  void keepsTheChoiceWithoutAPassword();
  void nothingChosenIsSqlite();
  void dialogShowsAndReturnsTheSettings();
  void dialogKeepsAServerWithoutADatabaseOpen();

 private:
  QTemporaryDir folder_;
};

void TestDatabaseSettings::readsAUri_data() {
  QTest::addColumn<QString>("uri");
  QTest::addColumn<CDatabaseSettings>("expected");
  QTest::newRow("host, port, database, SSL") << "postgresql://terapeuta@serwer.gabinet:5432/talvero?sslmode=verify-full"
                                             << Server("serwer.gabinet", 5432, "talvero", "terapeuta", "verify-full");
  QTest::newRow("socket folder in the query")
      << "postgresql:///talvero?host=/run/postgresql&port=5433" << Server("/run/postgresql", 5433, "talvero", "");
  QTest::newRow("socket folder percent-encoded")
      << "postgres://%2Fvar%2Frun%2Fpostgresql/gabinet" << Server("/var/run/postgresql", 5432, "gabinet", "");
  QTest::newRow("IPv6 address") << "postgresql://ola@[fd00::5]:6000/talvero"
                                << Server("fd00::5", 6000, "talvero", "ola");
  QTest::newRow("user and database in the query") << "postgresql://serwer?user=ola&dbname=talvero&sslmode=require"
                                                  << Server("serwer", 5432, "talvero", "ola", "require");
  QTest::newRow("a service of the service file")
      << "postgresql://?service=gabinet" << Server("", 5432, "", "", "prefer", "gabinet");
  QTest::newRow("encoded letters of a name")
      << "postgresql://%C5%82ucja@serwer/talvero" << Server("serwer", 5432, "talvero", QString::fromUtf8("łucja"));
}

void TestDatabaseSettings::readsAUri() {
  QFETCH(QString, uri);
  QFETCH(CDatabaseSettings, expected);
  QString error;
  const std::optional<CDatabaseSettings> settings = CDatabaseSettings::FromUri(uri, error);
  QVERIFY2(settings, qPrintable(error));
  QCOMPARE(settings->host, expected.host);
  QCOMPARE(settings->port, expected.port);
  QCOMPARE(settings->database, expected.database);
  QCOMPARE(settings->user, expected.user);
  QCOMPARE(settings->sslMode, expected.sslMode);
  QCOMPARE(settings->service, expected.service);
  QVERIFY(*settings == expected);
  // What the program writes back names the same database.
  QCOMPARE(CDatabaseSettings::FromUri(settings->Uri(), error), settings);
}

void TestDatabaseSettings::refusesAUri_data() {
  QTest::addColumn<QString>("uri");
  QTest::addColumn<QString>("message");
  QTest::newRow("password after the user") << "postgresql://ola:tajne@serwer/talvero"
                                           << "Hasło nie może być";
  QTest::newRow("password in the query") << "postgresql://ola@serwer/talvero?password=tajne"
                                         << "Hasło nie może być";
  QTest::newRow("another scheme") << "mysql://ola@serwer/talvero"
                                  << "musi zaczynać się od postgresql://";
  QTest::newRow("a file name") << "/home/ola/talvero.sqlite"
                               << "musi zaczynać się od postgresql://";
  QTest::newRow("port not a number") << "postgresql://serwer:abc/talvero"
                                     << "nie jest liczbą";
  QTest::newRow("port too high") << "postgresql://serwer:70000/talvero"
                                 << "od 1 do 65535";
  QTest::newRow("unknown SSL mode") << "postgresql://serwer/talvero?sslmode=maybe"
                                    << "Nieznany tryb SSL";
  QTest::newRow("unknown parameter") << "postgresql://serwer/talvero?options=-csearch_path%3Dx"
                                     << "Nieznany parametr adresu bazy: options";
  QTest::newRow("service with spaces") << "postgresql://?service=a%20b"
                                       << "Nazwa usługi";
  QTest::newRow("semicolon in a name") << "postgresql://ola%3Bx@serwer/talvero"
                                       << "niedozwolony znak";
  QTest::newRow("unclosed IPv6 address") << "postgresql://[fd00::5/talvero"
                                         << "nawiasu";
  // A password typed into the wrong field is never repeated by the refusal.
  QTest::newRow("SSL mode holding a password") << "postgresql://serwer/talvero?sslmode=tajne"
                                               << "Nieznany tryb SSL";
  QTest::newRow("port in the query holding a password") << "postgresql://serwer/talvero?port=tajne"
                                                        << "nie jest liczbą";
  QTest::newRow("port after the host holding a password") << "postgresql://serwer:tajne/talvero"
                                                          << "nie jest liczbą";
  QTest::newRow("a password as a key") << "postgresql://serwer/talvero?tajne"
                                       << "Nieznany parametr adresu bazy; możliwe: host";
  QTest::newRow("a libpq key not taken here") << "postgresql://serwer/talvero?application_name=tajne"
                                              << "Nieznany parametr adresu bazy: application_name";
  QTest::newRow("password of the SSL key") << "postgresql://serwer/talvero?sslpassword=tajne"
                                           << "Hasło nie może być";
  QTest::newRow("a host name that cannot be") << "postgresql://serwer tajne/talvero"
                                              << "Adres bazy nie jest poprawny";
  QTest::newRow("a fragment") << "postgresql://serwer/talvero#tajne"
                              << "znaku #";
}

void TestDatabaseSettings::refusesAUri() {
  QFETCH(QString, uri);
  QFETCH(QString, message);
  QString error;
  QVERIFY(!CDatabaseSettings::FromUri(uri, error));
  QVERIFY2(error.contains(message), qPrintable(error));
  QVERIFY2(!error.contains("tajne"), "the refusal repeats the password");
}

void TestDatabaseSettings::commandLineTakesADatabase() {
  const QString uri = "postgresql://ola@serwer/talvero?sslmode=verify-full";
  const CCommandLine window = CCommandLine::Parse({"talvero", "--database", uri});
  QVERIFY(window.NeedsWindow());
  QVERIFY(window.database && window.database->IsServer());
  QCOMPARE(window.database->user, QString("ola"));
  const CCommandLine csv = CCommandLine::Parse({"talvero", "--database", uri, "--export-csv", "w.csv"});
  QVERIFY(csv.mode == CCommandLine::CMode::ExportCsv && csv.database);
  const CCommandLine copy = CCommandLine::Parse({"talvero", "--copy-journal-to", uri});
  QVERIFY(copy.mode == CCommandLine::CMode::CopyJournal);
  QCOMPARE(copy.copyTarget.sslMode, QString("verify-full"));
  QVERIFY(!copy.database);
  QVERIFY(!CCommandLine::Parse({"talvero", "--export-csv", "w.csv"}).database);
}

void TestDatabaseSettings::commandLineRefuses_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("message");
  QTest::newRow("password in --database")
      << QStringList{"--database", "postgresql://ola:tajne@serwer/talvero"} << "--database: Hasło nie może być";
  QTest::newRow("a file for --database") << QStringList{"--database", "talvero.sqlite"} << "--database: Adres bazy";
  QTest::newRow("password in --copy-journal-to")
      << QStringList{"--copy-journal-to", "postgresql://serwer/talvero?password=tajne"}
      << "--copy-journal-to: Hasło nie może być";
  QTest::newRow("copy from a server") << QStringList{"--copy-journal-to", "postgresql://serwer/a", "--database",
                                                     "postgresql://serwer/b"}
                                      << "bez --database";
  QTest::newRow("copy and export at once")
      << QStringList{"--copy-journal-to", "postgresql://serwer/a", "--export-csv", "w.csv"} << "podaj osobno";
  QTest::newRow("copy of one patient") << QStringList{"--copy-journal-to", "postgresql://serwer/a", "--patient", "2"}
                                       << "--patient działa tylko z --export-csv";
}

void TestDatabaseSettings::commandLineRefuses() {
  QFETCH(QStringList, arguments);
  QFETCH(QString, message);
  const CCommandLine command = CCommandLine::Parse(QStringList{"talvero"} + arguments);
  QVERIFY(command.mode == CCommandLine::CMode::Error);
  QVERIFY2(command.error.contains(message), qPrintable(command.error));
  QVERIFY(!command.error.contains("tajne"));
}

void TestDatabaseSettings::keepsTheChoiceWithoutAPassword() {
  const QString path = folder_.filePath("Mendrel/Talvero/talvero.conf");
  const CDatabaseSettings chosen = Server("/run/postgresql", 5433, "talvero", "ola", "verify-full", "gabinet");
  QVERIFY(chosen.Save(path));
  QCOMPARE(CDatabaseSettings::Load(path), chosen);
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll().toLower();
  QVERIFY2(!text.contains("pass"), text.constData());
  // Going back to this computer's SQLite keeps nothing of the server in use.
  QVERIFY(CDatabaseSettings().Save(path));
  QVERIFY(!CDatabaseSettings::Load(path).IsServer());
}

void TestDatabaseSettings::nothingChosenIsSqlite() {
  QVERIFY(!CDatabaseSettings::Load(folder_.filePath("none.conf")).IsServer());
  QCOMPARE(CDatabaseSettings().Problem(), QString());
}

void TestDatabaseSettings::dialogShowsAndReturnsTheSettings() {
  const CDatabaseSettings chosen = Server("serwer.gabinet", 5432, "talvero", "ola", "verify-full");
  TDatabaseDialog dialog(chosen);
  QVERIFY(dialog.ServerChoice()->isChecked());
  QCOMPARE(dialog.HostEdit()->text(), QString("serwer.gabinet"));
  QCOMPARE(dialog.SslModeChoice()->currentText(), QString("verify-full"));
  QCOMPARE(dialog.Settings(), chosen);

  dialog.LocalChoice()->setChecked(true);
  QVERIFY(!dialog.HostEdit()->isEnabled() && !dialog.SslModeChoice()->isEnabled());
  QVERIFY(!dialog.Settings().IsServer());
  dialog.ServerChoice()->setChecked(true);
  QVERIFY(dialog.HostEdit()->isEnabled());
  QTest::keyClicks(dialog.UserEdit(), "-nowak");
  dialog.PortEdit()->setValue(6543);
  QCOMPARE(dialog.Settings().user, QString("ola-nowak"));
  QCOMPARE(dialog.Settings().port, 6543);
  dialog.accept();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestDatabaseSettings::dialogKeepsAServerWithoutADatabaseOpen() {
  TDatabaseDialog dialog(Server("serwer", 5432, "", "ola"));
  dialog.show();
  dialog.accept();
  QVERIFY(dialog.isVisible());
  QVERIFY(dialog.ProblemLabel()->isVisible());
  QVERIFY2(dialog.ProblemLabel()->text().contains("nazwę bazy"), qPrintable(dialog.ProblemLabel()->text()));
  QTest::keyClicks(dialog.DatabaseEdit(), "talvero");
  dialog.accept();
  QVERIFY(!dialog.isVisible());
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

QTEST_MAIN(TestDatabaseSettings)
#include "host_database_settings_test.moc"

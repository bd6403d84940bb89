// Which database holds the journal: SQLite on this computer or a PostgreSQL server, kept in the host's settings.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct CDatabaseSettings {
  enum class CKind { Sqlite, Postgres };

  CKind kind = CKind::Sqlite;
  // The rest is for a server; no password: libpq's ~/.pgpass, a service file, or one asked for at connect.
  QString host;  // a host name, or a socket folder (starts with "/"); empty: libpq's default
  int port = 5432;
  QString database = "talvero";
  QString user;  // empty: the account's own name
  QString sslMode = "prefer";
  QString service;  // a section of the service file (PGSERVICEFILE, ~/.pg_service.conf); empty: none
  // How long making a connection may take; neither in the address nor saved.
  int connectSeconds = 5;

  bool IsServer() const { return kind == CKind::Postgres; }

  // A libpq connection URI: postgresql://user@host:5432/talvero?sslmode=verify-full, or a socket folder as
  // postgresql:///talvero?host=/run/postgresql. A password inside it is refused: it would stay in the
  // shell's history and the process list. None with the reason in error.
  static std::optional<CDatabaseSettings> FromUri(const QString& uri, QString& error);
  // The settings as a URI without any password, for messages and the command line.
  QString Uri() const;
  // Empty when the settings can be used, else what is wrong, as a sentence.
  QString Problem() const;

  // The "Baza" group of the host's settings file; SQLite when nothing was chosen.
  static CDatabaseSettings Load(const QString& settingsPath);
  bool Save(const QString& settingsPath) const;

  // Options for Qt's PostgreSQL driver besides host, port, database and user.
  QString ConnectOptions() const;

  static const QStringList& SslModes();

  bool operator==(const CDatabaseSettings&) const = default;
};

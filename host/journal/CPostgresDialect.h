// PostgreSQL's words for the journal's neutral schema, its version in a table, the lock around migrating.
#pragma once

#include "CDatabaseSettings.h"
#include "CSqlDialect.h"

class CPostgresDialect final : public CSqlDialect {
 public:
  // password: asked for at connect and kept only in memory; empty when libpq finds one itself (~/.pgpass).
  explicit CPostgresDialect(CDatabaseSettings settings, QString password = QString());

  QString DriverName() const override { return QStringLiteral("QPSQL"); }
  QString DriverPackage() const override { return QStringLiteral("libqt6sql6-psql"); }
  QString Statement(const QString& neutral) const override;
  bool Configure(QSqlDatabase& db, QString& error) const override;
  std::optional<int> SchemaVersion(QSqlDatabase& db) const override;
  bool SetSchemaVersion(QSqlDatabase& db, int version) const override;
  QString InsertOrIgnore(const QString& insert) const override;
  std::optional<QString> BackupStatement() const override { return std::nullopt; }
  void SetUpConnection(QSqlDatabase& db) const override;
  int Socket(const QSqlDatabase& db) const override;
  bool ConnectionLost(const QSqlDatabase& db) const override;
  bool LockSchema(QSqlDatabase& db) const override;
  void UnlockSchema(QSqlDatabase& db) const override;
  QString ReturningId() const override { return QStringLiteral(" RETURNING id"); }

  // Makes the identity columns continue after the highest id, once rows came in with ids of their own.
  static bool ContinueIdentities(QSqlDatabase& db, QString& error);

 private:
  CDatabaseSettings settings_;
  QString password_;
};

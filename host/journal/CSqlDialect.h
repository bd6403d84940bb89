// What differs between the SQL databases a journal can live in: column types, identity columns, versions, backup.
#pragma once

#include <QString>
#include <optional>

class QSqlDatabase;

class CSqlDialect {
 public:
  virtual ~CSqlDialect() = default;

  // The Qt SQL driver: "QSQLITE", "QPSQL".
  virtual QString DriverName() const = 0;
  // The Debian package that brings the driver, for when it is missing.
  virtual QString DriverPackage() const { return QString(); }
  // A migration step's statement with its neutral words replaced: {id} an identity primary key, {real} a
  // double, {blob} bytes, {bigint} a 64-bit integer.
  virtual QString Statement(const QString& neutral) const = 0;
  // Settings of the connection made right after it opens (foreign keys, journal mode); false with the reason.
  virtual bool Configure(QSqlDatabase& db, QString& error) const = 0;
  // The schema version recorded in the database; none when it cannot be read.
  virtual std::optional<int> SchemaVersion(QSqlDatabase& db) const = 0;
  // Records the version inside the migration's transaction.
  virtual bool SetSchemaVersion(QSqlDatabase& db, int version) const = 0;
  // An INSERT … VALUES that leaves an existing row of the same unique key alone.
  virtual QString InsertOrIgnore(const QString& insert) const = 0;
  // A statement with one bound value, the target file, that writes a consistent copy; none without one.
  virtual std::optional<QString> BackupStatement() const = 0;

  // What the driver needs besides the database name and options: a server's host, port, user, password.
  virtual void SetUpConnection(QSqlDatabase& db) const { (void)db; }
  // Keeps other programs out while this one configures the database, reads its schema version and migrates it;
  // released by UnlockSchema.
  virtual bool LockSchema(QSqlDatabase& db) const { return (void)db, true; }
  virtual void UnlockSchema(QSqlDatabase& db) const { (void)db; }
  // The clause that makes an INSERT hand back its new id, for drivers that cannot tell it otherwise.
  virtual QString ReturningId() const { return QString(); }
  // The connection's network socket, so that a call waiting on a server that stopped answering can be ended from
  // another thread; -1 for a database on this computer.
  virtual int Socket(const QSqlDatabase& db) const { return (void)db, -1; }
  // True when the connection is known to be gone (the server closed it, or a call on it failed), found without
  // waiting; then the journal connects again before its next read or write.
  virtual bool ConnectionLost(const QSqlDatabase& db) const { return (void)db, false; }
};

class CSqliteDialect final : public CSqlDialect {
 public:
  QString DriverName() const override { return QStringLiteral("QSQLITE"); }
  QString DriverPackage() const override { return QStringLiteral("libqt6sql6-sqlite"); }
  QString Statement(const QString& neutral) const override;
  bool Configure(QSqlDatabase& db, QString& error) const override;
  std::optional<int> SchemaVersion(QSqlDatabase& db) const override;
  bool SetSchemaVersion(QSqlDatabase& db, int version) const override;
  QString InsertOrIgnore(const QString& insert) const override;
  std::optional<QString> BackupStatement() const override;
  // Locks the database's folder, so two programs starting at once do not both switch it to WAL or take the
  // first steps.
  bool LockSchema(QSqlDatabase& db) const override;
  void UnlockSchema(QSqlDatabase& db) const override;
  CSqliteDialect() = default;
  ~CSqliteDialect() override;
  CSqliteDialect(const CSqliteDialect&) = delete;
  CSqliteDialect& operator=(const CSqliteDialect&) = delete;

 private:
  mutable int folderLock_ = -1;
};

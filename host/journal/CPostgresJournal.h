// The journal on a PostgreSQL server shared by a practice's computers, with a recovery file on this computer.
#pragma once

#include <memory>

#include "CDatabaseSettings.h"
#include "CSqlJournal.h"

class CPostgresJournal final : public CSqlJournal {
 public:
  // password: asked for at connect, kept in memory only; empty to let libpq find it (~/.pgpass, service file).
  CPostgresJournal(const CDatabaseSettings& settings, const QString& password, const QString& recoveryPath);

  // Makes the recovery file's folder first.
  bool Open() override;
  // The server's address without any password, as the therapist would look for it.
  QString DatabasePath() const override { return uri_; }
  // Beside the recovery file, one per server and database like it.
  QString LocalCopyPath() const override;
  std::unique_ptr<CSqlJournal> Twin() const override {
    return WithPlaces(std::make_unique<CPostgresJournal>(settings_, password_, RecoveryPath()));
  }

  // One recovery file per server and database, so records never go to another practice's journal.
  static QString DefaultRecoveryPath(const CDatabaseSettings& settings);

 private:
  QString uri_;
  CDatabaseSettings settings_;
  QString password_;  // in memory only, as given
};

// The journal the settings name: SQLite in the data folder, or the server.
std::unique_ptr<CSqlJournal> CreateJournal(const CDatabaseSettings& settings, const QString& password = QString());

// The journal on a PostgreSQL server shared by a practice's computers, with a recovery file on this computer.
#include "CPostgresJournal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include "CDataPaths.h"
#include "CLocalCopy.h"
#include "CPostgresDialect.h"
#include "CPrivateFiles.h"
#include "CSqliteJournal.h"

CPostgresJournal::CPostgresJournal(const CDatabaseSettings& settings, const QString& password,
                                   const QString& recoveryPath)
    : CSqlJournal(std::make_unique<CPostgresDialect>(settings, password), settings.database, settings.ConnectOptions(),
                  recoveryPath),
      uri_(settings.Uri()),
      settings_(settings),
      password_(password) {}

bool CPostgresJournal::Open() {
  const QString folder = QFileInfo(RecoveryPath()).absolutePath();
  if (!CPrivateFiles::MakeFolder(folder)) return Fail("Nie można utworzyć folderu " + folder, QString());
  return CSqlJournal::Open();
}

QString CPostgresJournal::LocalCopyPath() const { return CLocalCopy::PathBeside(RecoveryPath()); }

QString CPostgresJournal::DefaultRecoveryPath(const CDatabaseSettings& settings) {
  CDatabaseSettings where = settings;
  where.sslMode.clear();  // the same server however it is reached
  // The first 16 hex digits of the hash, 64 bits, name the file. A change of sslMode alone keeps
  // the name, so records already waiting are still found.
  const QByteArray hash = QCryptographicHash::hash(where.Uri().toUtf8(), QCryptographicHash::Sha256).toHex();
  return CDataPaths::DataFolder() + "/server-" + QString::fromLatin1(hash.left(16)) + ".recovery.jsonl";
}

std::unique_ptr<CSqlJournal> CreateJournal(const CDatabaseSettings& settings, const QString& password) {
  std::unique_ptr<CSqlJournal> journal;
  if (settings.IsServer())
    journal = std::make_unique<CPostgresJournal>(settings, password, CPostgresJournal::DefaultRecoveryPath(settings));
  else
    journal = std::make_unique<CSqliteJournal>(CDataPaths::JournalPath());
  // The state folder takes the records when the data folder cannot (a full disk, a medium gone read-only).
  journal->AddSecondRecoveryPath(CDataPaths::StateFolder() + "/" + QFileInfo(journal->RecoveryPath()).fileName());
  return journal;
}

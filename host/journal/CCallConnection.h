// An SQLite connection of its own for the length of one call, from any thread, removed again when the call ends.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <atomic>

class CCallConnection {
 public:
  // prefix: who opened it, in the connection's name; a number shared by every caller keeps the names apart.
  explicit CCallConnection(const char* prefix)
      : name_(QStringLiteral("%1-%2").arg(QLatin1StringView(prefix)).arg(++Counter())) {}
  ~CCallConnection() {
    {
      QSqlDatabase db = QSqlDatabase::database(name_, false);
      if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(name_);
  }
  CCallConnection(const CCallConnection&) = delete;
  CCallConnection& operator=(const CCallConnection&) = delete;
  QSqlDatabase Make() const { return QSqlDatabase::addDatabase("QSQLITE", name_); }

 private:
  static std::atomic<int>& Counter() {
    static std::atomic<int> counter{0};
    return counter;
  }

  QString name_;
};

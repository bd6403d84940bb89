// "Baza danych…": where the journal lives, SQLite on this computer or a practice's PostgreSQL server.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "CDatabaseSettings.h"
#include "CSqlJournal.h"

class CWorkerJournal;

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TDatabaseDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TDatabaseDialog(const CDatabaseSettings& settings, QWidget* parent = nullptr);

  CDatabaseSettings Settings() const;
  // Closes only with settings that can be used; otherwise says in the dialog what is wrong.
  void accept() override;
  // Connects to the server with the settings as they stand and says in the dialog whether it answered.
  void CheckConnection();

  QRadioButton* LocalChoice() const { return local_; }
  QRadioButton* ServerChoice() const { return server_; }
  QLineEdit* HostEdit() const { return host_; }
  QSpinBox* PortEdit() const { return port_; }
  QLineEdit* DatabaseEdit() const { return database_; }
  QLineEdit* UserEdit() const { return user_; }
  QComboBox* SslModeChoice() const { return sslMode_; }
  QLabel* ProblemLabel() const { return problem_; }
  QLabel* CheckLabel() const { return check_; }

 private:
  void UpdateEnabled();

  QRadioButton* local_;
  QRadioButton* server_;
  QLineEdit* host_;
  QSpinBox* port_;
  QLineEdit* database_;
  QLineEdit* user_;
  QComboBox* sslMode_;
  QLabel* problem_;
  QLabel* check_;
  QPushButton* checkButton_;
  QList<QWidget*> serverFields_;
  QString service_;
};

// prompt → the password typed, or a null string when the therapist gave up.
using CPasswordQuestion = std::function<QString(const QString& prompt)>;

// Opens the journal the settings name. When a server wants a password that libpq found nowhere (~/.pgpass, the
// service file), asks for it and tries again; the password stays in this journal's memory only.
std::unique_ptr<CSqlJournal> OpenJournalAsking(const CDatabaseSettings& settings, const CPasswordQuestion& ask);

// For a journal on a server whose first connection the window's journal makes in the background: when that ended
// because the server wants a password that libpq found nowhere, asks for it and tries again in the background
// with it, three times at most (counted in `asked`). False when nothing was tried again.
bool ConnectAgainAsking(CWorkerJournal& journal, const CDatabaseSettings& settings, const CPasswordQuestion& ask,
                        int& asked);

// The question as a password field in a small window.
QString AskPassword(const QString& prompt);

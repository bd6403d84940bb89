// "Baza danych…": where the journal lives, SQLite on this computer or a practice's PostgreSQL server.
#include "TDatabaseDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QVBoxLayout>

#include "CDataPaths.h"
#include "CPostgresDialect.h"
#include "CPostgresJournal.h"
#include "CQtTexts.h"
#include "CWorkerJournal.h"

// Edits a copy of the database settings and tries them out, and opens journals that may need a
// password. The constructor fills the widgets, Settings() builds a fresh value from them, and both
// accept and CheckConnection work from that value, so a check covers what is typed but not yet
// saved. The free functions below are separate from the dialog: they create a journal, look at its
// last error and, if it is about a password, ask through a callback and create another journal
// with the answer.
TDatabaseDialog::TDatabaseDialog(const CDatabaseSettings& settings, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Baza danych");
  local_ = new QRadioButton("&Na tym komputerze (SQLite): " + CDataPaths::JournalPath(), this);
  server_ = new QRadioButton("Na se&rwerze PostgreSQL, wspólnym dla komputerów gabinetu", this);
  host_ = new QLineEdit(settings.host, this);
  host_->setPlaceholderText("nazwa serwera albo folder gniazda, np. /run/postgresql");
  port_ = new QSpinBox(this);
  port_->setRange(1, 65535);
  port_->setValue(settings.port);
  database_ = new QLineEdit(settings.database, this);
  user_ = new QLineEdit(settings.user, this);
  user_->setPlaceholderText("jak konto na tym komputerze");
  sslMode_ = new QComboBox(this);
  sslMode_->addItems(CDatabaseSettings::SslModes());
  sslMode_->setCurrentText(settings.sslMode);
  // A service named in the settings file stays as it is; the dialog has no field for it.
  service_ = settings.service;

  auto* form = new QFormLayout;
  form->addRow("Ser&wer:", host_);
  form->addRow("&Port:", port_);
  form->addRow("&Baza:", database_);
  form->addRow("&Użytkownik:", user_);
  form->addRow("Tryb SS&L:", sslMode_);
  // These fields are switched on and off together by UpdateEnabled; the check button joins them
  // once it is created.
  serverFields_ = {host_, port_, database_, user_, sslMode_};
  auto* hint = new QLabel(
      "Hasła program nie zapisuje: podaj je w pliku ~/.pgpass albo w pliku usług (PGSERVICEFILE), "
      "a jeśli go tam nie ma, program zapyta o nie przy łączeniu. Przez sieć wybierz tryb SSL verify-full.",
      this);
  hint->setWordWrap(true);
  problem_ = new QLabel(this);
  problem_->setWordWrap(true);
  problem_->setStyleSheet("color: #a00000");
  problem_->hide();
  checkButton_ = new QPushButton("Sprawdź połą&czenie", this);
  connect(checkButton_, &QPushButton::clicked, this, &TDatabaseDialog::CheckConnection);
  check_ = new QLabel(this);
  check_->setWordWrap(true);
  check_->hide();
  serverFields_.append(checkButton_);
  auto* restart = new QLabel("Zmiana bazy obowiązuje od następnego uruchomienia programu.", this);
  restart->setWordWrap(true);

  QDialogButtonBox* buttons = SaveCancelButtons(this);
  // accept is virtual, so this reaches the override below and its checks, not QDialog's own
  // version.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(local_);
  layout->addWidget(server_);
  layout->addLayout(form);
  layout->addWidget(hint);
  layout->addWidget(problem_);
  layout->addWidget(checkButton_, 0, Qt::AlignLeft);
  layout->addWidget(check_);
  layout->addWidget(restart);
  layout->addWidget(buttons);

  (settings.IsServer() ? server_ : local_)->setChecked(true);
  // One connection is enough: the two radio buttons share a parent and exclude each other, so
  // choosing either one toggles server_ when the choice changes. The first state was set before
  // this connection, hence the direct call that follows.
  connect(server_, &QRadioButton::toggled, this, &TDatabaseDialog::UpdateEnabled);
  UpdateEnabled();
  resize(560, sizeHint().height());
}

void TDatabaseDialog::UpdateEnabled() {
  for (QWidget* field : serverFields_) field->setEnabled(server_->isChecked());
}

CDatabaseSettings TDatabaseDialog::Settings() const {
  CDatabaseSettings s;
  s.kind = server_->isChecked() ? CDatabaseSettings::CKind::Postgres : CDatabaseSettings::CKind::Sqlite;
  s.host = host_->text().trimmed();
  s.port = port_->value();
  s.database = database_->text().trimmed();
  s.user = user_->text().trimmed();
  s.sslMode = sslMode_->currentText();
  s.service = service_;
  return s;
}

void TDatabaseDialog::accept() {
  QString problem = Settings().Problem();
  // A named service may supply the database name, so an empty field is a problem only when there
  // is no service.
  if (problem.isEmpty() && Settings().IsServer() && Settings().database.isEmpty() && service_.isEmpty())
    problem = "Podaj nazwę bazy na serwerze";
  problem_->setText(problem);
  problem_->setVisible(!problem.isEmpty());
  // The base class closes the dialog; with a problem it stays open and keeps what was typed.
  if (problem.isEmpty()) QDialog::accept();
}

void TDatabaseDialog::CheckConnection() {
  const CDatabaseSettings settings = Settings();
  QString answer = settings.Problem();
  if (answer.isEmpty()) {
    // addDatabase replaces a connection that has the same name, so the dialog's address goes into
    // the name to keep it apart from others.
    const QString name = QStringLiteral("talvero-check-%1").arg(quintptr(this));
    {
      // The inner block ends the life of db before removeDatabase is called; Qt warns that a
      // connection is still in use while a QSqlDatabase object refers to it.
      QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
      db.setDatabaseName(settings.database);
      db.setConnectOptions(settings.ConnectOptions());
      CPostgresDialect(settings).SetUpConnection(db);
      // An empty answer stands for success from here on, and the texts below are chosen by it.
      answer = db.open() ? QString() : db.lastError().text();
      db.close();
    }
    QSqlDatabase::removeDatabase(name);
  }
  // Without ~/.pgpass the password is asked for at the start; the check does not ask for it.
  if (answer.contains("no password supplied"))
    answer = "Serwer odpowiada i chce hasła; program zapyta o nie przy starcie (albo zapisz je w ~/.pgpass).";
  else if (answer.isEmpty())
    answer = "Połączono z serwerem " + settings.Uri() + ".";
  else
    answer = "Nie można połączyć: " + answer;
  check_->setText(answer);
  check_->show();
}

namespace {

// libpq's words when the server wants a password and none was found or the one given was wrong.
bool WantsPassword(const QString& error) {
  return error.contains("no password supplied") || error.contains("password authentication failed");
}

QString PasswordPrompt(const CDatabaseSettings& settings) {
  // With no user given, libpq takes the name of the system account, so the prompt shows the USER
  // variable instead of a blank.
  return QStringLiteral("Hasło użytkownika %1 do bazy %2:")
      .arg(settings.user.isEmpty() ? qEnvironmentVariable("USER") : settings.user, settings.Uri());
}

}  // namespace

// Returns a journal even when it could not be opened, so the caller must check it and can read its
// last error.
std::unique_ptr<CSqlJournal> OpenJournalAsking(const CDatabaseSettings& settings, const CPasswordQuestion& ask) {
  std::unique_ptr<CSqlJournal> journal = CreateJournal(settings);
  if (journal->Open() || !settings.IsServer()) return journal;
  // The first opening is not counted: up to three passwords make up to four openings. A wrong
  // password leads to another question, while a different error, such as an unreachable server,
  // ends the loop.
  for (int attempt = 0; attempt < 3 && WantsPassword(journal->LastError()); ++attempt) {
    const QString password = ask(PasswordPrompt(settings));
    if (password.isNull()) break;
    // The password is handed over when a journal is created, so each try needs a new one, which
    // replaces the failed one.
    journal = CreateJournal(settings, password);
    if (journal->Open()) break;
  }
  return journal;
}

// The counter belongs to the caller because each try ends later, in the background, and this
// function is then called afresh. True means only that a new try has begun, not that it connected.
bool ConnectAgainAsking(CWorkerJournal& journal, const CDatabaseSettings& settings, const CPasswordQuestion& ask,
                        int& asked) {
  if (!settings.IsServer() || journal.IsOpen() || asked >= 3 || !WantsPassword(journal.LastError())) return false;
  // Counted before the question, so giving up uses one of the three as well.
  ++asked;
  const QString password = ask(PasswordPrompt(settings));
  if (password.isNull()) return false;
  journal.ConnectInBackground(CreateJournal(settings, password));
  return true;
}

QString AskPassword(const QString& prompt) {
  bool ok = false;
  const QString password =
      QInputDialog::getText(nullptr, "Baza danych na serwerze", prompt, QLineEdit::Password, QString(), &ok);
  // The ok flag tells cancelling apart from an answer; the null string makes both functions above
  // stop asking.
  return ok ? password : QString();
}

// "Program → Ustawienia programu…": the practice's and the therapist's names for the reports, the backup reminder.
#include "TProgramSettingsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "CQtTexts.h"

namespace {

// Long enough for a practice with its address, short enough for one line of an A4 report.
constexpr int kLongestName = 80;

// The length limit also applies to the text passed in: a stored name of 90 characters shows its
// first 80.
QLineEdit* NameEdit(const QString& text, const QString& example, QWidget* parent) {
  auto* edit = new QLineEdit(text, parent);
  edit->setMaxLength(kLongestName);
  edit->setPlaceholderText(example);
  edit->setMinimumWidth(320);
  return edit;
}

}  // namespace

// Copies the settings into the widgets and keeps no reference to them. Saving only closes the
// dialog as accepted; the caller takes the new values from Settings().
TProgramSettingsDialog::TProgramSettingsDialog(const CProgramSettings& settings, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Ustawienia programu");
  practice_ = NameEdit(settings.practice, "np. Gabinet Logopedyczny „Słowo”, ul. Polna 3, Lublin", this);
  therapist_ = NameEdit(settings.therapist, "np. mgr Anna Kowalska, neurologopeda", this);

  // Made without a parent, as the outer layout takes it over in addLayout below.
  auto* form = new QFormLayout;
  form->addRow("&Gabinet:", practice_);
  form->addRow("&Terapeuta:", therapist_);
  auto* hint = new QLabel(
      "Nazwa gabinetu i terapeuty stoją w nagłówku każdego raportu, zapisanego jako PDF i drukowanego. Puste pole "
      "nie pojawia się w raporcie.",
      this);
  hint->setWordWrap(true);
  backupReminder_ = new QCheckBox("&Przypominaj o kopii zapasowej bazy, gdy nie było jej od 30 dni", this);
  backupReminder_->setChecked(settings.backupReminder);

  QDialogButtonBox* buttons = SaveCancelButtons(this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(hint);
  layout->addWidget(backupReminder_);
  // Takes up the spare height when the dialog is enlarged, so the buttons stay at the bottom edge.
  layout->addStretch(1);
  layout->addWidget(buttons);
}

// The values are matched to the fields of CProgramSettings by position, so their order must follow
// the struct's. A name of blanks alone comes back empty.
CProgramSettings TProgramSettingsDialog::Settings() const {
  return {practice_->text().simplified(), therapist_->text().simplified(), backupReminder_->isChecked()};
}

// Asks for the days a patient's report covers, telling how many trainings they hold.
#include "TReportRangeDialog.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "CRecordFormat.h"

namespace {

// Builds a dialog with two date fields, two shortcut buttons and a line telling how many trainings
// the chosen days hold. Both fields report to Update, which asks the caller's count function and
// lets the dialog be accepted only for a range with trainings. The shortcuts merely set the
// fields, so they take the same path. The caller reads the range through From and To, and both
// days belong to it.
QDateEdit* DateEdit(QDate date, QWidget* parent) {
  auto* edit = new QDateEdit(date, parent);
  edit->setCalendarPopup(true);
  edit->setDisplayFormat(QLatin1String(CRecordFormat::kDateFormat));
  return edit;
}

}  // namespace

TReportRangeDialog::TReportRangeDialog(const QString& title, const QString& patientLine, QDate first, QDate last,
                                       std::function<int(QDate, QDate)> count, QWidget* parent)
    : QDialog(parent), count_(std::move(count)) {
  setWindowTitle(title);
  // Without trainings the caller may have no dates to give; the fields then start at today, and a
  // missing last day falls back to the first.
  if (!first.isValid()) first = QDate::currentDate();
  if (!last.isValid()) last = first;
  from_ = DateEdit(first, this);
  to_ = DateEdit(last, this);
  countLabel_ = new QLabel(this);

  auto* whole = new QPushButton("&Wszystkie treningi", this);
  auto* month = new QPushButton("Ostatnie &30 dni", this);
  // Push buttons in a dialog are auto-default, so Enter could otherwise trigger a shortcut instead
  // of accepting the dialog.
  whole->setAutoDefault(false);
  month->setAutoDefault(false);
  connect(whole, &QPushButton::clicked, this, [this, first, last] {
    from_->setDate(first);
    to_->setDate(last);
  });
  connect(month, &QPushButton::clicked, this, [this, last] {
    // Both ends count, so 30 days means going back 29: with last on 30 June the range starts on 1
    // June. It ends at the last day given, not at today.
    from_->setDate(last.addDays(-29));
    to_->setDate(last);
  });

  auto* form = new QFormLayout;
  form->addRow("&Od dnia:", from_);
  form->addRow("Do &dnia (włącznie):", to_);
  auto* quick = new QHBoxLayout;
  quick->addWidget(whole);
  quick->addWidget(month);
  quick->addStretch(1);

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons_->button(QDialogButtonBox::Ok)->setText("Dal&ej");
  buttons_->button(QDialogButtonBox::Cancel)->setText("&Anuluj");
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(patientLine, this));
  layout->addLayout(form);
  layout->addLayout(quick);
  layout->addWidget(countLabel_);
  layout->addWidget(buttons_);
  setMinimumWidth(420);

  // Connected only once the label and buttons exist, because Update writes to both. The dates set
  // earlier sent it no signal, hence the direct call below.
  connect(from_, &QDateEdit::dateChanged, this, &TReportRangeDialog::Update);
  connect(to_, &QDateEdit::dateChanged, this, &TReportRangeDialog::Update);
  Update();
}

QDate TReportRangeDialog::From() const { return from_->date(); }

QDate TReportRangeDialog::To() const { return to_->date(); }

QString TReportRangeDialog::CountText() const { return countLabel_->text(); }

void TReportRangeDialog::Update() {
  const bool ordered = From() <= To();
  // The count function is called only for an ordered range, and a missing one counts as zero.
  // Equal days are ordered and make a one-day range.
  const int trainings = ordered && count_ ? count_(From(), To()) : 0;
  if (!ordered)
    countLabel_->setText("Pierwszy dzień musi poprzedzać ostatni.");
  else if (trainings == 0)
    countLabel_->setText("Brak treningów w tych dniach.");
  else
    countLabel_->setText(QStringLiteral("Treningów w tym okresie: %1").arg(trainings));
  // A report of no trainings would be an empty page in the patient's file.
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(trainings > 0);
}

// The progress tab's analysis of the tasks over a chosen range of days: the categories missed most and why.
#include "TTaskAnalysisView.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "CRecordFormat.h"

namespace {

// The edit belongs to the parent from the start; the name is what a screen reader announces for
// it.
QDateEdit* DateEdit(QWidget* parent, const QString& name) {
  auto* edit = new QDateEdit(parent);
  edit->setCalendarPopup(true);
  edit->setDisplayFormat(CRecordFormat::kDateFormat);
  edit->setAccessibleName(name);
  return edit;
}

}  // namespace

TTaskAnalysisView::TTaskAnalysisView(QWidget* parent) : QGroupBox("Analiza zadań", parent) {
  from_ = DateEdit(this, "Analiza od dnia");
  to_ = DateEdit(this, "Analiza do dnia");
  auto* range = new QHBoxLayout;
  auto* fromLabel = new QLabel("od:", this);
  fromLabel->setBuddy(from_);
  auto* toLabel = new QLabel("do:", this);
  toLabel->setBuddy(to_);
  range->addWidget(new QLabel("Treningi z dni", this));
  range->addWidget(fromLabel);
  range->addWidget(from_);
  range->addWidget(toLabel);
  range->addWidget(to_);
  range->addStretch(1);
  // Refresh writes to summary_ and table_, which are created further down, so no date may be set
  // between these connections and their creation.
  connect(from_, &QDateEdit::dateChanged, this, &TTaskAnalysisView::Refresh);
  connect(to_, &QDateEdit::dateChanged, this, &TTaskAnalysisView::Refresh);

  summary_ = new QLabel(this);
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The ignored width lets long text wrap inside the box instead of widening it.
  summary_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  table_ = new QTableWidget(0, int(CTaskAnalysis::Headers().size()), this);
  table_->setHorizontalHeaderLabels(CTaskAnalysis::Headers());
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(false);
  table_->setAccessibleName("Kategorie zadań, najczęściej mylone najpierw");

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(range);
  layout->addWidget(summary_);
  layout->addWidget(table_, 1);
}

// Takes the ends of the range from the first and last items, so the list has to come in order of
// start day. An empty list gives today for both ends. The waiting flag must be cleared before
// SetRange, or Refresh would return without showing anything.
void TTaskAnalysisView::ShowTrainings(const QList<CTrainingRecord>& trainings) {
  waiting_ = false;
  trainings_ = trainings;
  const QDate first = trainings.isEmpty() ? QDate::currentDate() : trainings.constFirst().StartDate();
  const QDate last = trainings.isEmpty() ? first : trainings.constLast().StartDate();
  SetRange(first, last);
}

void TTaskAnalysisView::SetRange(QDate from, QDate to) {
  {
    // Unblocked, the first setDate could run Refresh on the new start with the old end. The
    // blockers end with this scope, and the single explicit Refresh after it also covers new
    // trainings whose dates equal those already set, when dateChanged would not fire.
    const QSignalBlocker blockFrom(from_), blockTo(to_);
    from_->setDate(from);
    to_->setDate(to);
  }
  Refresh();
}

// Drops the old trainings and analysis too, so Analysis() returns no stale figures; changing the
// dates meanwhile has no visible effect on the results.
void TTaskAnalysisView::ShowWaiting() {
  waiting_ = true;
  trainings_.clear();
  analysis_ = CTaskAnalysis();
  summary_->setText(QStringLiteral("…"));
  table_->setRowCount(0);
  table_->setVisible(false);
}

void TTaskAnalysisView::Refresh() {
  if (waiting_) return;  // no figures before the tasks come
  QList<CTrainingRecord> chosen;
  for (const CTrainingRecord& training : trainings_) {
    const QDate day = training.StartDate();
    // Both ends count: from the 3rd to the 5th takes three days. A start later than the end
    // matches no training and leads to the message for days without one.
    if (day >= from_->date() && day <= to_->date()) chosen.append(training);
  }
  analysis_ = CTaskAnalysis::Of(chosen);
  QStringList lines;
  if (analysis_.IsEmpty()) {
    lines.append(chosen.isEmpty() ? QStringLiteral("W tych dniach pacjent nie miał treningu.")
                                  : QStringLiteral("Treningi z tych dni nie mają szczegółów zadań."));
  } else {
    const QStringList missed = analysis_.MostMissed();
    lines.append(missed.isEmpty() ? QStringLiteral("Najczęściej mylone: żadna kategoria, wszystkie od razu dobrze.")
                                  : "Najczęściej mylone: " + missed.join("; "));
    if (!analysis_.levels.isEmpty())
      lines.append("Średnia reakcja odpowiedzi dobrych od razu: " + analysis_.ReactionLines().join(", "));
    // The total is every training in the range, including those without tasks: one such among five
    // reads "1 z 5".
    if (analysis_.trainingsWithoutTasks > 0)
      lines.append(QStringLiteral("Bez szczegółów zadań (starsze): %1 z %2 treningów")
                       .arg(analysis_.trainingsWithoutTasks)
                       .arg(chosen.size()));
  }
  summary_->setText(lines.join(u'\n'));
  const QList<QStringList> rows = analysis_.Rows();
  // The rows must exist before setItem can place anything in them; the table owns its items and
  // deletes those replaced.
  table_->setRowCount(int(rows.size()));
  for (int row = 0; row < rows.size(); ++row)
    for (int column = 0; column < rows[row].size(); ++column) {
      auto* item = new QTableWidgetItem(rows[row][column]);
      if (column >= 1 && column <= 4) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table_->setItem(row, column, item);
    }
  // Also brings the table back after ShowWaiting has hidden it.
  table_->setVisible(!rows.isEmpty());
}

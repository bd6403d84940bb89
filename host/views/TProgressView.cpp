// A patient's past trainings: a table, a chart and the export of the table.
#include "TProgressView.h"

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "CCsvExport.h"
#include "CRecordFormat.h"
#include "TProgressChart.h"

namespace {

QStringList Cells(const CTrainingRecord& r, const QString& module) {
  const QString state = r.usrBreak ? "przerwany" : (r.Counted() ? "zaliczony" : "niezaliczony");
  return {r.StartDateTime().toString("dd.MM.yyyy HH:mm"),
          module,
          CRecordFormat::Levels(r),
          CRecordFormat::Answers(r),
          CRecordFormat::Share(r),
          r.total > 0 ? CRecordFormat::Number(r.score) : QStringLiteral("—"),
          r.HasReactions() ? CRecordFormat::Seconds(r.meanReaction) : QStringLiteral("—"),
          state};
}

}  // namespace

TProgressView::TProgressView(CModuleName moduleName, QWidget* parent)
    : QWidget(parent), moduleName_(std::move(moduleName)) {
  title_ = new QLabel(this);
  table_ = new QTableWidget(0, 8, this);
  // Two-line headers keep the columns as narrow as their figures, so the exercise's name is not cut.
  table_->setHorizontalHeaderLabels({"Data", "Ćwiczenie", "Poziom\nod – do", "Popr. / błędne\n/ razem", "Poprawne",
                                     "Wynik", "Średnia\nreakcja", "Trening"});
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setWordWrap(false);
  table_->setTextElideMode(Qt::ElideRight);
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    if (row >= 0 && row < trainings_.size()) emit trainingChosen(trainings_[row]);
  });

  chart_ = new TProgressChart(this);
  exportButton_ = new QPushButton("Eksportuj do pliku CSV…", this);
  connect(exportButton_, &QPushButton::clicked, this, &TProgressView::ExportCsv);

  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(chart_);
  splitter->addWidget(table_);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title_);
  layout->addWidget(splitter, 1);
  layout->addWidget(exportButton_, 0, Qt::AlignRight);
  ShowTrainings(QString(), {});
}

void TProgressView::ShowTrainings(const QString& patientName, const QList<CTrainingRecord>& trainings) {
  patientName_ = patientName;
  trainings_ = trainings;
  title_->setText(patientName.isEmpty() ? "Wybierz pacjenta, aby zobaczyć jego postępy."
                                        : QStringLiteral("Postępy: %1 (treningów: %2). Dwuklik w wiersz pokazuje "
                                                         "szczegóły treningu.")
                                              .arg(patientName)
                                              .arg(trainings.size()));
  table_->setRowCount(int(trainings.size()));
  for (int row = 0; row < trainings.size(); ++row) {
    const QStringList cells = Cells(trainings[row], moduleName_(trainings[row].module));
    for (int column = 0; column < cells.size(); ++column) {
      auto* item = new QTableWidgetItem(cells[column]);
      item->setToolTip(cells[column]);
      table_->setItem(row, column, item);
    }
  }
  table_->scrollToBottom();
  chart_->SetTrainings(trainings);
  exportButton_->setEnabled(!trainings.isEmpty());
}

QByteArray TProgressView::Csv() const { return TrainingsCsv(trainings_, moduleName_); }

void TProgressView::ExportCsv() {
  const QString suggested = QDir::homePath() + "/" + CsvFileName(patientName_);
  const QString path = QFileDialog::getSaveFileName(this, "Eksport treningów", suggested, "Pliki CSV (*.csv)");
  if (path.isEmpty()) return;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(Csv()) < 0 || !file.commit())
    QMessageBox::warning(this, "Eksport treningów", "Nie udało się zapisać pliku " + path + ".");
}

// A patient's past trainings: a chart, a table with the notes, and the export of the table.
#include "TProgressView.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "CCsvExport.h"
#include "CExportRun.h"
#include "CLastFolder.h"
#include "CProgressModel.h"
#include "CPrivateFiles.h"
#include "CRecordFormat.h"
#include "CReportCommands.h"
#include "TNoteView.h"
#include "TProgressChart.h"
#include "TReportRangeDialog.h"
#include "TTaskAnalysisView.h"

TProgressView::TProgressView(CModuleName moduleName, QWidget* parent)
    : QWidget(parent), moduleName_(std::move(moduleName)) {
  message_ = new QLabel(this);
  message_->setWordWrap(true);
  QFont bold = message_->font();
  bold.setBold(true);
  message_->setFont(bold);

  content_ = new QWidget(this);
  model_ = new CProgressModel(moduleName_, this);
  table_ = new QTableView(content_);
  table_->setModel(model_);
  // Sized once for each patient's trainings (SizeColumns): sized to their contents at every layout, a thousand
  // trainings are measured again and again.
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  table_->horizontalHeader()->setSectionResizeMode(CProgressModel::kNote, QHeaderView::Stretch);
  table_->setWordWrap(false);
  table_->setTextElideMode(Qt::ElideRight);
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(table_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid() && index.row() < Trainings().size()) ChooseTraining(index.row());
  });
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TProgressView::OnSelectionChanged);

  chart_ = new TProgressChart(content_);
  chart_->SetModel(model_);
  // The whole note of the chosen training, wrapped: the table shows only its first line.
  selectedNote_ = new TNoteView(content_);

  detailsButton_ = new QPushButton("Szcze&góły treningu", content_);
  noteButton_ = new QPushButton("Notatka do &treningu…", content_);
  exportButton_ = new QPushButton("&Eksportuj do pliku CSV…", content_);
  connect(detailsButton_, &QPushButton::clicked, this, [this] {
    const QModelIndex current = table_->currentIndex();
    if (SelectedTraining()) ChooseTraining(current.row());
  });
  connect(noteButton_, &QPushButton::clicked, this, [this] {
    if (const auto training = SelectedTraining()) emit noteRequested(*training);
  });
  connect(exportButton_, &QPushButton::clicked, this, [this] { ExportCsv(false); });
  tasksExportButton_ = new QPushButton("Eksportuj zadania do CSV…", content_);
  tasksExportButton_->setToolTip("Jeden wiersz na zadanie: słowa, nazwy, odpowiedzi pacjenta, poprawki, reakcja");
  connect(tasksExportButton_, &QPushButton::clicked, this, [this] { ExportCsv(true); });
  printButton_ = new QPushButton("&Drukuj…", content_);
  pdfButton_ = new QPushButton("Zapisz jako PD&F…", content_);
  printButton_->setToolTip("Raport postępów z wybranych dni: wykres i tabela treningów z notatkami");
  pdfButton_->setToolTip(printButton_->toolTip());
  connect(printButton_, &QPushButton::clicked, this, [this] { OutputReport(false); });
  connect(pdfButton_, &QPushButton::clicked, this, [this] { OutputReport(true); });

  auto* splitter = new QSplitter(Qt::Vertical, content_);
  splitter->addWidget(chart_);
  splitter->addWidget(table_);
  analysis_ = new TTaskAnalysisView(content_);
  splitter->addWidget(analysis_);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  splitter->setStretchFactor(2, 2);
  // Shares of the height, not pixels: left to the size hints, a 768-pixel screen kept one row of the table.
  splitter->setSizes({340, 240, 160});

  // Two rows, the chosen training's and the whole table's, so the tab fits beside the patients on a 1024 px screen.
  auto* trainingButtons = new QHBoxLayout;
  trainingButtons->addWidget(detailsButton_);
  trainingButtons->addWidget(noteButton_);
  trainingButtons->addStretch(1);
  auto* tableButtons = new QHBoxLayout;
  tableButtons->addStretch(1);
  tableButtons->addWidget(printButton_);
  tableButtons->addWidget(pdfButton_);
  tableButtons->addWidget(exportButton_);
  tableButtons->addWidget(tasksExportButton_);
  auto* buttons = new QVBoxLayout;
  buttons->addLayout(trainingButtons);
  buttons->addLayout(tableButtons);

  auto* contentLayout = new QVBoxLayout(content_);
  contentLayout->setContentsMargins(0, 0, 0, 0);
  contentLayout->addWidget(splitter, 1);
  contentLayout->addWidget(selectedNote_);
  contentLayout->addLayout(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(message_);
  layout->addWidget(content_, 1);
  layout->addStretch(0);
  ShowTrainings(std::nullopt, {});
}

void TProgressView::ShowTrainings(const std::optional<CPatient>& patient, const QList<CTrainingRecord>& trainings) {
  // The list is captured by value, so it outlives the caller's and takes the same deferred path as
  // one read later.
  ShowTrainingsReadBy(patient, [trainings] { return trainings; });
}

void TProgressView::ShowTrainingsReadBy(const std::optional<CPatient>& patient, CLoader load) {
  patient_ = patient;
  load_ = std::move(load);
  // A patient with a thousand trainings chosen while another tab is shown costs nothing until this one is shown.
  filled_ = false;
  // A visible view gets no new show event, so it has to be filled here.
  if (isVisible()) FillTable();
}

void TProgressView::showEvent(QShowEvent* event) {
  EnsureFilled();
  QWidget::showEvent(event);
}

void TProgressView::EnsureFilled() const {
  // Lets const getters bring the widgets up to date with the patient already set. The cast relies
  // on the view itself not being a const object.
  if (!filled_) const_cast<TProgressView*>(this)->FillTable();
}

namespace {

bool SameTraining(const CTrainingRecord& a, const CTrainingRecord& b) {
  // A training still waiting in the recovery file has no row number yet.
  if (a.id != 0 || b.id != 0) return a.id == b.id;
  return a.startTime == b.startTime && a.hostValue2 == b.hostValue2;
}

}  // namespace

void TProgressView::FillTable() {
  filled_ = true;
  // Read again for the same patient (a note saved, the window activated), the chosen training stays chosen; a new
  // training or another patient chooses the newest.
  const std::optional<CTrainingRecord> kept = SelectedTraining();
  const qint64 shownBefore = shownPatientId_;
  const qsizetype countBefore = Trainings().size();
  model_->SetTrainings(patient_ && load_ ? load_() : QList<CTrainingRecord>{});
  shownPatientId_ = patient_ ? patient_->id : 0;
  load_ = nullptr;
  const auto& patient = patient_;
  const QList<CTrainingRecord>& trainings = Trainings();
  if (!patient)
    message_->setText("Wybierz pacjenta, aby zobaczyć jego postępy.");
  else if (trainings.isEmpty())
    message_->setText(CRecordFormat::PatientLine(patient->name, patient->id) +
                      " — nie ma jeszcze żadnego treningu. Pierwszy zacznie przycisk „Rozpocznij trening”.");
  content_->setVisible(patient && !trainings.isEmpty());

  // With one exercise only, its name goes into the line above the chart and the table keeps its width.
  QSet<QString> modules;
  for (const CTrainingRecord& training : trainings) modules.insert(training.module);
  table_->setColumnHidden(CProgressModel::kModule, modules.size() == 1);
  // Trainings of older releases and of exercises without material name none.
  table_->setColumnHidden(CProgressModel::kMaterial,
                          std::all_of(trainings.begin(), trainings.end(),
                                      [](const CTrainingRecord& t) { return t.material.isEmpty(); }));
  if (patient && !trainings.isEmpty())
    message_->setText(CRecordFormat::PatientLine(patient->name, patient->id) +
                      QStringLiteral(" — treningów: %1").arg(trainings.size()) +
                      (modules.size() == 1 ? " (" + moduleName_(*modules.begin()) + ")" : QString()));

  // The tasks of another patient are of no use; those of this one stay for a reading again.
  if (shownBefore != shownPatientId_) tasks_.clear();
  detailsWaiting_.reset();
  if (PutTasksIn()) {
    analysis_->ShowTrainings(*withTasks_);
  } else {
    // A new patient's box waits calmly; the same patient's read again keeps its figures until the new ones come.
    if (shownBefore != shownPatientId_) analysis_->ShowWaiting();
    // Asked for once the window's own calls of this turn are answered: the journal's thread takes its calls in
    // turn, and the next training's number must not wait behind 40 000 tasks.
    QTimer::singleShot(0, this, [this, asked = ++tasksAsked_] {
      if (asked == tasksAsked_) ReadTasks(asked);
    });
  }
  SizeColumns();
  int chosen = int(trainings.size()) - 1;
  if (kept && shownBefore == shownPatientId_ && trainings.size() <= countBefore)
    for (int row = 0; row < trainings.size(); ++row)
      if (SameTraining(trainings[row], *kept)) chosen = row;
  if (chosen >= 0) table_->selectRow(chosen);
  ScrollToChosen();
  // Again once the new widths are laid out: a horizontal scroll bar they bring in shortens the view.
  QTimer::singleShot(0, table_, [this] { ScrollToChosen(); });
  OnSelectionChanged();
}

void TProgressView::ScrollToChosen() {
  const QModelIndex current = table_->currentIndex();
  if (!current.isValid()) return;
  if (current.row() == model_->rowCount() - 1)
    table_->scrollToBottom();
  else
    table_->scrollTo(current);
}

const QList<CTrainingRecord>& TProgressView::Trainings() const { return model_->Trainings(); }

namespace {

QPair<double, qint32> TasksKey(const CTrainingRecord& training) { return {training.startTime, training.hostValue2}; }

// Kept its tasks, but they were not read with it.
bool TasksLeftOut(const CTrainingRecord& training) { return training.tasks && training.tasks->isEmpty(); }

}  // namespace

bool TProgressView::PutTasksIn() {
  const QList<CTrainingRecord>& shown = Trainings();
  withTasks_.reset();
  if (!tasksJournal_ || std::none_of(shown.begin(), shown.end(), TasksLeftOut)) {
    withTasks_ = shown;
    return true;
  }
  QList<CTrainingRecord> complete = shown;
  for (CTrainingRecord& training : complete) {
    if (!TasksLeftOut(training)) continue;
    const auto read = tasks_.constFind(TasksKey(training));
    if (read == tasks_.constEnd()) return false;
    training.tasks = *read;
  }
  withTasks_ = std::move(complete);
  return true;
}

void TProgressView::ReadTasks(quint64 asked) {
  const qint64 patientId = shownPatientId_;
  QPointer<TProgressView> view(this);
  tasksJournal_->RunDetached([view, asked, patientId](const CJournal& journal) {
    QList<CTrainingRecord> read;
    const bool complete = journal.VisitTrainings(patientId, true, [&read](const CTrainingRecord& training) {
      read.append(training);
      return true;
    });
    // Back on the window's thread; a view closed meanwhile takes nothing.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [view, asked, complete, read = std::move(read)]() mutable {
          if (view) view->TasksRead(asked, complete, std::move(read));
        },
        Qt::QueuedConnection);
  });
}

void TProgressView::TasksRead(quint64 asked, bool complete, QList<CTrainingRecord> read) {
  if (asked != tasksAsked_) return;  // another patient chosen, or read again, since
  // The database did not answer (a server away): what the journal knows of them, as the table shows it then.
  if (!complete) read = tasksJournal_->Trainings(shownPatientId_);
  for (const CTrainingRecord& training : read) tasks_.insert(TasksKey(training), training.tasks);
  // One the database did not give (stored in between, or known only here) keeps what it came with.
  for (const CTrainingRecord& training : Trainings())
    if (TasksLeftOut(training) && !tasks_.contains(TasksKey(training))) tasks_.insert(TasksKey(training), training.tasks);
  PutTasksIn();
  analysis_->ShowTrainings(*withTasks_);
  OnSelectionChanged();
  if (const std::optional<CTrainingRecord> waiting = std::exchange(detailsWaiting_, std::nullopt))
    for (const CTrainingRecord& training : *withTasks_)
      if (SameTraining(training, *waiting)) emit trainingChosen(training);
  emit tasksShown();
}

void TProgressView::ChooseTraining(int row) {
  if (row < 0 || row >= Trainings().size()) return;
  if (withTasks_ && row < withTasks_->size())
    emit trainingChosen((*withTasks_)[row]);
  else
    detailsWaiting_ = Trainings()[row];
}

void TProgressView::SizeColumns() {
  QHeaderView* header = table_->horizontalHeader();
  // The delegate's margin on both sides of a text, and the grid line.
  const int margins = 2 * (table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table_) + 1) +
                      (table_->showGrid() ? 1 : 0);
  const QFontMetrics metrics(table_->font());
  for (int column = 0; column < CProgressModel::kNote; ++column)
    if (!table_->isColumnHidden(column))
      header->resizeSection(column,
                            std::max(header->sectionSizeHint(column), model_->WidestText(column, metrics) + margins));
}

std::optional<CTrainingRecord> TProgressView::SelectedTraining() const {
  EnsureFilled();
  const QModelIndex current = table_->currentIndex();
  if (!current.isValid() || current.row() >= Trainings().size() ||
      !table_->selectionModel()->isRowSelected(current.row(), QModelIndex()))
    return std::nullopt;
  return TrainingsWithTasks()[current.row()];
}

void TProgressView::OnSelectionChanged() {
  const auto training = SelectedTraining();
  detailsButton_->setEnabled(training.has_value());
  noteButton_->setEnabled(training.has_value() && training->id != 0);
  exportButton_->setEnabled(!Trainings().isEmpty() && !exporting_);
  tasksExportButton_->setEnabled(!Trainings().isEmpty() && !exporting_);
  // The report prints the analysis of the tasks: it waits the moment they are read.
  printButton_->setEnabled(withTasks_.has_value());
  pdfButton_->setEnabled(withTasks_.has_value());
  if (!training)
    selectedNote_->setText(QString());
  else
    selectedNote_->setText(QStringLiteral("Notatka do treningu nr %1: %2")
                               .arg(training->hostValue2)
                               .arg(training->note.isEmpty() ? QStringLiteral("brak") : training->note));
}

QByteArray TProgressView::Csv(bool tasks) const {
  EnsureFilled();
  const QString name = patient_ ? patient_->name : QString();
  const auto patientName = [name](qint64) { return name; };
  return tasks ? TasksCsv(TrainingsWithTasks(), moduleName_, patientName)
               : TrainingsCsv(Trainings(), moduleName_, patientName);
}

bool TProgressView::ExportCsvTo(const QString& path, bool tasks) {
  EnsureFilled();
  if (exporting_) return false;
  QHash<QString, QString> moduleNames;
  for (const CTrainingRecord& training : Trainings())
    if (!moduleNames.contains(training.module)) moduleNames.insert(training.module, moduleName_(training.module));
  // The window goes on while the journal's thread reads and writes; the export buttons wait for the end.
  exporting_ = true;
  OnSelectionChanged();
  CExportRun* run = CExportRun::Start(exportJournal_, patient_.value_or(CPatient{}), TrainingsWithTasks(),
                                      tasks ? CCsvKind::Tasks : CCsvKind::Trainings, moduleNames, path, this);
  connect(run, &CExportRun::finished, this, [this, path, tasks](const CCsvWritten& written) {
    exporting_ = false;
    OnSelectionChanged();
    const QString shown = QDir::toNativeSeparators(path);
    if (written.Ok()) {
      CPrivateFiles::RestrictIfInProgramFolder(path);
      emit statusMessage((tasks ? "Zapisano zadania treningów w pliku " : "Zapisano tabelę treningów w pliku ") +
                         shown);
    } else if (written.outcome == CCsvWritten::COutcome::Stopped) {
      emit statusMessage("Przerwano eksport; plik " + shown + " nie powstał");
    } else if (written.outcome == CCsvWritten::COutcome::NotRead) {
      emit statusMessage("Nie udało się zapisać pliku " + shown +
                         ", bo nie udało się odczytać treningów: " + written.detail);
    } else {
      emit statusMessage("Nie udało się zapisać pliku " + shown + ": " + written.detail);
    }
    // Asked for through the file dialog, a failure is said where the therapist looks.
    const QString title = std::exchange(warnTitle_, QString());
    if (!title.isEmpty() && !written.Ok() && written.outcome != CCsvWritten::COutcome::Stopped)
      QMessageBox::warning(this, title, "Nie udało się zapisać pliku " + shown + ".");
    emit exportFinished(written.Ok());
  });
  return true;
}

void TProgressView::ExportCsv(bool tasks) {
  if (!patient_) return;
  const QString title = tasks ? "Eksport zadań" : "Eksport treningów";
  const QString suggested =
      CLastFolder::For(CLastFolder::kCsv) + "/" +
      (tasks ? TasksCsvFileName(patient_->name, patient_->id) : CsvFileName(patient_->name, patient_->id));
  const QString path = QFileDialog::getSaveFileName(this, title, suggested, "Pliki CSV (*.csv)");
  CLastFolder::Remember(CLastFolder::kCsv, path);
  if (!path.isEmpty() && ExportCsvTo(path, tasks)) warnTitle_ = title;
}

CTrainingReport TProgressView::Report(QDate from, QDate to) const {
  EnsureFilled();
  QList<CTrainingRecord> chosen;
  for (const CTrainingRecord& training : TrainingsWithTasks()) {
    const QDate day = training.StartDate();
    if (day >= from && day <= to) chosen.append(training);
  }
  CTrainingReport report = CTrainingReport::ForRange(patient_.value_or(CPatient{}), chosen, from, to, moduleName_,
                                                     TProgressChart::PaintInto);
  CReportCommands::SignWithProgramNames(report);
  return report;
}

void TProgressView::OutputReport(bool asPdf) {
  if (!patient_ || Trainings().isEmpty()) return;
  QList<QDate> days;
  for (const CTrainingRecord& training : Trainings()) days.append(training.StartDate());
  const auto count = [days](QDate from, QDate to) {
    return int(std::count_if(days.begin(), days.end(), [&](QDate day) { return day >= from && day <= to; }));
  };
  TReportRangeDialog dialog(asPdf ? "Zapisz jako PDF – postępy pacjenta" : "Drukuj – postępy pacjenta",
                            CRecordFormat::PatientLine(patient_->name, patient_->id), days.first(), days.last(), count,
                            this);
  if (dialog.exec() != QDialog::Accepted) return;
  const CTrainingReport report = Report(dialog.From(), dialog.To());
  if (!asPdf) {
    if (CReportCommands::Print(this, report)) emit statusMessage("Wysłano do druku: " + report.Title());
  } else if (const auto path = CReportCommands::SavePdf(this, report)) {
    emit statusMessage("Zapisano raport w pliku " + QDir::toNativeSeparators(*path));
  }
}

// The results of one training: every figure of the record, the therapist's note and the settings it ran with.
#include "TResultsView.h"

#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "CPanelSettings.h"
#include "CRecordFormat.h"
#include "CReportCommands.h"
#include "CSnapshot.h"
#include "CTaskFormat.h"

namespace {

// Shows one training at a time: ShowRecord keeps a copy of the record and fills the title, the
// form of figures, the note, the settings and the tasks from it, while ShowNothing empties them
// down to a single line. The widgets below the title are made by BuildFigures on first need, so
// ShowRecord and ValueOf go through EnsureBuilt before touching them and ShowNothing checks
// figures_. The optional record_ is the shared state: the note button and both report buttons work
// from it and do nothing while it is empty. Requests and outcomes leave the view as signals.
const char* const kNoteTip = "Co zaobserwowano w czasie treningu, co zrobić następnym razem";

QLabel* WrappedLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

// Makes just the title, the subtitle and an empty columns_ row that BuildFigures fills later,
// which is enough for ShowNothing to work before a training was ever shown.
TResultsView::TResultsView(QWidget* parent) : QWidget(parent) {
  title_ = WrappedLabel(this);
  QFont titleFont = title_->font();
  // Relative to the widget's own font, so the title follows the system's size: 10 points become
  // 13.
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
  titleFont.setBold(true);
  title_->setFont(titleFont);
  subtitle_ = WrappedLabel(this);

  // The figures, the tasks and the settings are built for the first training shown: the window opens on a line.
  columns_ = new QHBoxLayout;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title_);
  layout->addWidget(subtitle_);
  layout->addLayout(columns_, 1);
  // No line yet: a tab's page is laid out when added, at a size it does not keep, and a line's text document with it.
}

// figures_ doubles as the "already built" mark. BuildFigures sets it in its first statement, so
// the widgets and their connections are made once. The const_cast lets const readers such as
// ValueOf trigger the building.
void TResultsView::EnsureBuilt() const {
  if (!figures_) const_cast<TResultsView*>(this)->BuildFigures();
}

void TResultsView::BuildFigures() {
  figures_ = new QWidget(this);
  auto* figuresLayout = new QVBoxLayout(figures_);
  figuresLayout->setContentsMargins(0, 0, 0, 0);
  form_ = new QFormLayout;
  form_->setLabelAlignment(Qt::AlignRight);
  legend_ = WrappedLabel(figures_);
  legend_->setText(CRecordFormat::kScoreLegend);
  legend_->setToolTip(CRecordFormat::kScoreFormula);
  // Grey through the palette: a style sheet would bring its own style along.
  QPalette grey = legend_->palette();
  grey.setColor(QPalette::WindowText, QColor(0x44, 0x44, 0x44));
  legend_->setPalette(grey);
  // The legend wraps within the figures' width instead of widening the column.
  legend_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  auto* tasksBox = new QGroupBox("Zadania", figures_);
  tasksNote_ = WrappedLabel(tasksBox);
  tasks_ = new QTableWidget(0, int(CTaskFormat::Headers().size()), tasksBox);
  tasks_->setHorizontalHeaderLabels(CTaskFormat::Headers());
  tasks_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  tasks_->horizontalHeader()->setStretchLastSection(true);
  tasks_->verticalHeader()->hide();
  tasks_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tasks_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tasks_->setWordWrap(false);
  tasks_->setAccessibleName("Zadania treningu");
  auto* tasksLayout = new QVBoxLayout(tasksBox);
  tasksLayout->addWidget(tasksNote_);
  tasksLayout->addWidget(tasks_);
  // Ignored across, like the legend: a wide table of tasks scrolls within the column instead of
  // pushing the settings aside.
  tasksBox->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);

  noteBox_ = new QGroupBox("Notatka do treningu", figures_);
  note_ = new TNoteView(noteBox_);
  noteButton_ = new QPushButton("Dopisz n&otatkę…", noteBox_);
  noteButton_->setToolTip(kNoteTip);
  // Reads record_ at the moment of the click, so one connection serves whichever training is shown
  // then.
  connect(noteButton_, &QPushButton::clicked, this, [this] {
    if (record_) emit noteRequested(*record_);
  });
  auto* noteLayout = new QVBoxLayout(noteBox_);
  noteLayout->addWidget(note_);
  noteLayout->addWidget(noteButton_, 0, Qt::AlignLeft);
  noteBox_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  printButton_ = new QPushButton("&Drukuj…", figures_);
  pdfButton_ = new QPushButton("Zapisz jako PD&F…", figures_);
  printButton_->setToolTip("Wyniki, notatka i ustawienia tego treningu, do dokumentacji pacjenta");
  pdfButton_->setToolTip(printButton_->toolTip());
  connect(printButton_, &QPushButton::clicked, this, [this] { OutputReport(false); });
  connect(pdfButton_, &QPushButton::clicked, this, [this] { OutputReport(true); });
  auto* reportButtons = new QHBoxLayout;
  reportButtons->addWidget(printButton_);
  reportButtons->addWidget(pdfButton_);
  reportButtons->addStretch(1);

  figuresLayout->addLayout(form_);
  figuresLayout->addWidget(legend_);
  figuresLayout->addWidget(tasksBox, 1);
  figuresLayout->addWidget(noteBox_);
  figuresLayout->addLayout(reportButtons);

  // Made without a parent; adding it to settingsLayout below hands it to settingsBox_, which then
  // owns it.
  settings_ = new QTableWidget(0, 2);
  settings_->setHorizontalHeaderLabels({"Ustawienie", "Wartość"});
  settings_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  settings_->horizontalHeader()->setStretchLastSection(true);
  settings_->verticalHeader()->hide();
  settings_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  settings_->setSelectionMode(QAbstractItemView::NoSelection);
  settings_->setShowGrid(false);
  settings_->verticalHeader()->setDefaultSectionSize(settings_->fontMetrics().height() + 6);

  settingsBox_ = new QWidget(this);
  auto* settingsLayout = new QVBoxLayout(settingsBox_);
  settingsLayout->setContentsMargins(0, 0, 0, 0);
  auto* settingsTitle = new QLabel("Ustawienia na końcu treningu (z osiągniętym poziomem):", settingsBox_);
  settingsTitle->setWordWrap(true);
  settingsLayout->addWidget(settingsTitle);
  settingsLayout->addWidget(settings_);

  // Shares of the width, 3 to 2: of 1000 pixels the figures get about 600 and the settings 400.
  columns_->addWidget(figures_, 3);
  columns_->addWidget(settingsBox_, 2);
  // Hidden until ShowRecord has filled them, so building them through ValueOf alone puts no empty
  // tables on the screen.
  figures_->hide();
  settingsBox_->hide();
}

// Replaces whatever was shown before. With waiting set, the training is not in the database yet:
// the figures are shown as usual, but the note button is disabled and its tooltip says why.
void TResultsView::ShowRecord(const CTrainingRecord& record, const QString& moduleName, const QString& patientName,
                              bool waiting) {
  EnsureBuilt();
  // Kept as a copy, because the note button, Report and OutputReport need the record long after
  // this call returns.
  record_ = record;
  moduleName_ = moduleName;
  patientName_ = patientName;
  title_->setText(CRecordFormat::TrainingTitle(patientName, record));
  subtitle_->setText(moduleName + ", " + CRecordFormat::DateTime(record));
  // ShowNothing hides the subtitle, so it has to be brought back here.
  subtitle_->show();
  while (form_->rowCount() > 0) form_->removeRow(0);
  for (const CRecordFormat::CRow& row : CRecordFormat::ResultRows(record)) {
    auto* value = new QLabel(row.value, figures_);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Matched by the label's text, so these words must stay the same as the labels
    // CRecordFormat::ResultRows gives; a renamed label would silently lose its tooltip.
    if (row.label == "Wynik" || row.label.startsWith("Średnia reakcja"))
      value->setToolTip(CRecordFormat::kScoreFormula);
    // ValueOf finds a row by this text, colon included, so the two must change together.
    form_->addRow(row.label + ":", value);
  }
  note_->setText(record.note.isEmpty() ? QStringLiteral("Brak notatki.") : record.note);
  noteButton_->setText(record.note.isEmpty() ? "Dopisz n&otatkę…" : "Zmień n&otatkę…");
  // A note typed now would have no row to go to and be lost.
  noteButton_->setEnabled(!waiting);
  noteButton_->setToolTip(!waiting ? kNoteTip
                                   : "Wynik czeka w pliku awaryjnym; notatkę można dopisać, gdy trafi do bazy.");
  FillSettings(record);
  FillTasks(record);
  figures_->show();
  settingsBox_->show();
}

// Decodes the settings stored with the record and lists them by group: a bold title row across
// both columns, then one indented row for each setting. The table is emptied first, so nothing of
// the previous training remains.
void TResultsView::FillSettings(const CTrainingRecord& record) {
  const QList<CPanelGroup> groups = PanelSettings(DecodeSnapshot(record.props, record.module), record.module);
  // The title rows of the previous training span two columns; left in place, such a span could
  // cover the value of an ordinary row.
  settings_->clearSpans();
  settings_->setRowCount(0);
  for (const CPanelGroup& group : groups) {
    const int titleRow = settings_->rowCount();
    settings_->insertRow(titleRow);
    auto* title = new QTableWidgetItem(group.title);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    settings_->setItem(titleRow, 0, title);
    settings_->setSpan(titleRow, 0, 1, 2);
    for (const CPanelSetting& setting : group.settings) {
      const int row = settings_->rowCount();
      settings_->insertRow(row);
      auto* caption = new QTableWidgetItem("    " + setting.caption);
      caption->setToolTip(setting.names);
      settings_->setItem(row, 0, caption);
      settings_->setItem(row, 1, new QTableWidgetItem(setting.value));
    }
  }
}

// Fills one row per task, or hides the table and shows a line instead. Tasks that are absent and a
// list that is present but empty are different cases, and each gets its own text.
void TResultsView::FillTasks(const CTrainingRecord& record) {
  tasks_->setRowCount(0);
  if (!record.tasks || record.tasks->isEmpty()) {
    tasksNote_->setText(record.tasks ? CTaskFormat::kNoTaskShown : CTaskFormat::kNoTasks);
    tasksNote_->show();
    tasks_->hide();
    return;
  }
  tasksNote_->hide();
  tasks_->show();
  // Positions in the list CTaskFormat::Cells returns; they, and the column numbers aligned right
  // below, must follow any change of its order.
  constexpr int kNames = 2, kAnswers = 3;
  // Sized once the rows are in: sized at every row, the table measures all of them forty times.
  tasks_->setUpdatesEnabled(false);
  // Stops the header from resizing to contents while the rows go in; the single
  // resizeColumnsToContents after the loop sets the widths.
  tasks_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  tasks_->setRowCount(int(record.tasks->size()));
  int row = -1;
  for (const CTrainingTask& task : *record.tasks) {
    ++row;
    const QStringList cells = CTaskFormat::Cells(task);
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      if (c == 0 || c == 4 || c == 5) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      tasks_->setItem(row, c, item);
    }
    // The right name in bold and the first wrong answer struck through; the items keep the plain text for screen
    // readers and copying.
    QStringList names;
    // Empty names are skipped, but k still counts them, so rightIndex keeps pointing at the right
    // one: "dom", "", "kot" with rightIndex 2 gives "dom, <b>[kot]</b>". Names are escaped before
    // the tags are added, so a "<" in a name stays text.
    for (int k = 0; k < 4; ++k)
      if (const QString name = task.Name(k).toHtmlEscaped(); !name.isEmpty())
        names.append(k == task.rightIndex ? "<b>[" + name + "]</b>" : name);
    auto* namesLabel = new QLabel(names.join(", "));
    tasks_->setCellWidget(row, kNames, namesLabel);
    const QString wrong = CTaskFormat::WrongFirstAnswer(task);
    QString answers = cells[kAnswers].toHtmlEscaped();
    // The wrong answer is expected at the start of the cell's text, so its length is cut off there
    // and put back struck through: "kot, pies" with "kot" wrong becomes "<s>kot</s>, pies". The
    // length is taken after escaping, as "a<b" grows from 3 characters to 6 and a cut by 3 would
    // leave half an entity.
    if (!wrong.isEmpty()) answers = "<s>" + wrong.toHtmlEscaped() + "</s>" + answers.mid(wrong.toHtmlEscaped().size());
    tasks_->setCellWidget(row, kAnswers, new QLabel(answers));
    // The label lies over the item, whose own text would otherwise be painted beneath it and blur
    // both.
    tasks_->item(row, kNames)->setForeground(Qt::transparent);
    tasks_->item(row, kAnswers)->setForeground(Qt::transparent);
  }
  tasks_->resizeColumnsToContents();
  tasks_->setUpdatesEnabled(true);
}

// Emptying record_ also disarms the report buttons and the note button, which check it.
void TResultsView::ShowNothing(const QString& why) {
  record_.reset();
  title_->setText(why);
  subtitle_->hide();
  // Before the first training there is no form or table to empty, and the pointers below must not
  // be used.
  if (!figures_) return;
  while (form_->rowCount() > 0) form_->removeRow(0);
  settings_->clearSpans();
  settings_->setRowCount(0);
  tasks_->setRowCount(0);
  figures_->hide();
  settingsBox_->hide();
}

// Builds the report from the stored record, or from a default one when none is shown. The name
// function ignores the code name it is given, since one training has one exercise, and captures a
// copy of the name rather than the view.
CTrainingReport TResultsView::Report() const {
  const CTrainingRecord record = record_.value_or(CTrainingRecord{});
  const QString moduleName = moduleName_;
  CTrainingReport report = CTrainingReport::ForTraining({record.patientId, patientName_, QString(), false}, record,
                                                        [moduleName](const QString&) { return moduleName; });
  CReportCommands::SignWithProgramNames(report);
  return report;
}

// Emits a status message just when the report was printed or a path came back from saving;
// otherwise it ends silently.
void TResultsView::OutputReport(bool asPdf) {
  if (!record_) return;
  const CTrainingReport report = Report();
  if (!asPdf) {
    if (CReportCommands::Print(this, report)) emit statusMessage("Wysłano do druku: " + report.Title());
  } else if (const auto path = CReportCommands::SavePdf(this, report)) {
    emit statusMessage("Zapisano raport w pliku " + QDir::toNativeSeparators(*path));
  }
}

// Returns the text shown beside the label given without its colon, from the first row that
// matches. An unknown label, or no training shown, gives an empty string.
QString TResultsView::ValueOf(const QString& label) const {
  EnsureBuilt();
  for (int row = 0; row < form_->rowCount(); ++row) {
    auto* name = qobject_cast<QLabel*>(form_->itemAt(row, QFormLayout::LabelRole)->widget());
    auto* value = qobject_cast<QLabel*>(form_->itemAt(row, QFormLayout::FieldRole)->widget());
    if (name && value && name->text() == label + ":") return value->text();
  }
  return QString();
}

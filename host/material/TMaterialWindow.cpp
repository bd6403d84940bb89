// The "Materiał…" window: choosing a material, the editor, saving, sharing and trying it.
#include "TMaterialWindow.h"

#include <algorithm>

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSaveFile>
#include <QVBoxLayout>

#include "CDataPaths.h"
#include "CJournal.h"
#include "CLastFolder.h"
#include "CMaterialChecks.h"
#include "CMaterialSwitch.h"
#include "CMaterialText.h"
#include "CMaterialTrial.h"
#include "CModuleCatalog.h"
#include "CModuleLibrary.h"
#include "TMaterialEditor.h"

namespace {

// The name is kept apart from the item's text because the shipped entry's text carries a suffix.
// Code that looks for a material compares this role, not what the list shows.
constexpr int kNameRole = Qt::UserRole;
constexpr int kShippedRole = Qt::UserRole + 1;

// A new material starts with one level and one empty set, ready for typing.
CMaterialModel NewMaterial() {
  CMaterialModel material;
  material.levels << CMaterialLevel{{CMaterialSet{}}};
  return material;
}

// What the file holds now, to tell whether anything wrote it since it was read; empty when it cannot be read.
QByteArray FileDigest(const QString& path) {
  QFile file(path);
  // An unreadable file gives an empty digest, while an existing file with no bytes still gives a
  // real SHA-256 value, so the two differ. Two failed reads compare equal, so a file that could
  // not be read at loading and still cannot be read raises no question in Save.
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(&file);
  return hash.result();
}

// Who holds the lock, in words: the account that made the lock file, the program and its process, the computer.
QString HolderOf(const QLockFile& lock, const QString& lockPath) {
  qint64 pid = 0;
  QString host, program;
  // The details can be unavailable even though locking failed, for example when the other side
  // lets go in between. The text must still not be empty, because IsHeldElsewhere takes an empty
  // holder to mean that nobody holds the material.
  if (!lock.getLockInfo(&pid, &host, &program)) return QStringLiteral("nieznany program");
  QString text = "program " + (program.isEmpty() ? QStringLiteral("?") : program) + " (proces " +
                 QString::number(pid) + ")";
  // The parts that are known are put together in one phrase: process 4120 on computer PC1 gives
  // "użytkownik …, program … (proces 4120) na komputerze PC1". An unknown owner or computer is
  // left out, and an unknown program shows as "?".
  if (const QString owner = QFileInfo(lockPath).owner(); !owner.isEmpty()) text = "użytkownik " + owner + ", " + text;
  if (!host.isEmpty()) text += " na komputerze " + host;
  return text;
}

}  // namespace

// Defined here rather than in the header because destroying lock_ needs the complete QLockFile
// type, which the header only declares.
TMaterialWindow::~TMaterialWindow() { Release(); }

// Destroying the QLockFile unlocks it, so other windows can open the material for changes from
// here on. Clearing holder_ as well makes IsHeldElsewhere false until the next Load decides again.
void TMaterialWindow::Release() {
  lock_.reset();
  holder_.clear();
}

// The questions are set up first as replaceable functions, then the widgets are made. The editor
// has to exist before BuildEditMenu, which takes its undo and redo actions, and FillMaterials
// comes last because the Load it runs touches the editor, the banner and the buttons.
TMaterialWindow::TMaterialWindow(CMaterialStore store, CModuleLibrary* module, QWidget* parent)
    : QDialog(parent), store_(std::move(store)), module_(module) {
  setWindowTitle("Materiał ćwiczenia");
  // Cancelling gives nullopt, while OK on an empty field gives an empty name. AskForName ends on
  // the first and puts the second through the name checks.
  askName_ = [this](const QString& title, const QString& suggestion) -> std::optional<QString> {
    bool ok = false;
    const QString name = QInputDialog::getText(this, title, "Nazwa materiału:", QLineEdit::Normal, suggestion, &ok);
    return ok ? std::optional<QString>(name.trimmed()) : std::nullopt;
  };
  askFile_ = [this](bool forSaving, const QString& suggestion) {
    const QString filter = "Tekst materiału (*.txt);;Plik materiału ćwiczenia (*.dat)";
    return forSaving ? QFileDialog::getSaveFileName(this, "Eksportuj materiał", suggestion, filter)
                     : QFileDialog::getOpenFileName(this, "Importuj materiał", suggestion,
                                                    "Materiał (*.txt *.dat);;Wszystkie pliki (*)");
  };
  askSave_ = [this](const QString& name) {
    return QMessageBox::question(this, windowTitle(), "Zapisać zmiany w materiale „" + name + "”?",
                                 QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  };
  tell_ = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
  // True means the kept edits are put back; false makes OfferUnsaved delete them. Neither button
  // has the reject role, so Escape does not stand for an answer here.
  askUnsaved_ = [this](const QString& text) {
    QMessageBox box(QMessageBox::Question, windowTitle(), text, QMessageBox::NoButton, this);
    QPushButton* take = box.addButton("&Przywróć zmiany", QMessageBox::AcceptRole);
    box.addButton("&Odrzuć je", QMessageBox::DestructiveRole);
    box.setDefaultButton(take);
    box.exec();
    return box.clickedButton() == take;
  };
  confirm_ = [this](const QString& text, const QString& goAhead) {
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::NoButton, this);
    QPushButton* ahead = box.addButton(goAhead, QMessageBox::AcceptRole);
    // "Anuluj" is both the default and the reject button, so Enter and Escape both decline the
    // risky step.
    box.setDefaultButton(box.addButton("Anuluj", QMessageBox::RejectRole));
    box.exec();
    return box.clickedButton() == ahead;
  };
  // An empty result means the trial ran; otherwise it is the reason to show. ShowMaterialWindow
  // replaces this function when it also has a material switch.
  trial_ = [this](const CMaterialModel& material, int level) {
    return module_ ? CMaterialTrial::Run(*module_, store_, material, level)
                   : QStringLiteral("Ćwiczenie nie jest dostępne.");
  };

  editor_ = new TMaterialEditor(this);
  banner_ = new QLabel(this);
  banner_->setWordWrap(true);
  banner_->setStyleSheet("background: #fff6d8; border: 1px solid #e0c870; padding: 6px;");
  save_ = new QPushButton("&Zapisz", this);
  try_ = new QPushButton("&Wypróbuj", this);
  try_->setToolTip("Uruchamia ćwiczenie z tym materiałem od wybranego poziomu; wynik nie jest zapisywany.");
  auto* close = new QPushButton("Za&mknij", this);
  connect(save_, &QPushButton::clicked, this, &TMaterialWindow::Save);
  connect(try_, &QPushButton::clicked, this, &TMaterialWindow::TryOut);
  // Reject leads to done(), as Escape and the window's close button do, so each of these ways out
  // passes the question about unsaved changes.
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(editor_, &TMaterialEditor::Modified, this, &TMaterialWindow::UpdateControls);
  // The trial button names the chosen level, so it has to follow the level list as well as the
  // edits.
  connect(editor_->LevelList(), &QListWidget::currentRowChanged, this, &TMaterialWindow::UpdateControls);

  auto* right = new QVBoxLayout;
  right->addWidget(banner_);
  right->addWidget(editor_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(try_);
  buttons->addWidget(save_);
  buttons->addWidget(close);
  right->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(BuildMaterialBox());
  layout->addLayout(right, 1);
  BuildEditMenu(layout);
  editor_->SetConfirm(confirm_);
  FitToScreen();
  // The shipped material is opened first: it takes no lock and has no kept edits to offer, so
  // opening the window asks nothing about them.
  FillMaterials(CMaterialStore::ShippedName());
}

// The editor holds its own copy of the function, so replacing the window's alone would leave the
// editor asking through the old one.
void TMaterialWindow::SetConfirm(CConfirm confirm) {
  confirm_ = std::move(confirm);
  editor_->SetConfirm(confirm_);
}

void TMaterialWindow::BuildEditMenu(QLayout* layout) {
  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  QMenu* edit = bar->addMenu("&Edycja");
  edit->addAction(editor_->UndoAction());
  edit->addAction(editor_->RedoAction());
  // The editor's shortcuts work wherever the focus is in the window.
  for (QAction* action : {editor_->UndoAction(), editor_->RedoAction()}) {
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
  }
  edit->addSeparator();
  QMenu* toLevel = edit->addMenu("Przenieś zaznaczone przykłady na &poziom");
  // Filled anew at each opening, since the number of levels, the current level and the read-only
  // state change while the window is open.
  connect(toLevel, &QMenu::aboutToShow, this, [this, toLevel] {
    toLevel->clear();
    const int levels = editor_->Material().levels.size();
    for (int level = 0; level < levels; ++level) {
      QAction* action = toLevel->addAction("Poziom " + QString::number(level + 1));
      // The current level is shown but disabled, so the numbering in the menu still matches the
      // level list.
      action->setEnabled(!editor_->IsReadOnly() && level != editor_->CurrentLevel());
      connect(action, &QAction::triggered, this, [this, level] { editor_->MoveSelectedSetsToLevel(level); });
    }
  });
  QMenu* toMaterial = edit->addMenu("&Kopiuj zaznaczone przykłady do materiału");
  connect(toMaterial, &QMenu::aboutToShow, this, [this, toMaterial] {
    toMaterial->clear();
    for (const CMaterialEntry& entry : store_.List()) {
      if (entry.shipped || entry.name == currentName_) continue;
      QAction* action = toMaterial->addAction(entry.name);
      // The name is copied into the handler because `entry` is gone by the time the action is
      // triggered.
      connect(action, &QAction::triggered, this, [this, name = entry.name] { CopySelectedSetsTo(name); });
    }
    // A disabled line tells why there is nothing to choose, where the submenu would otherwise be
    // empty.
    if (toMaterial->isEmpty()) toMaterial->addAction("(brak innych własnych materiałów)")->setEnabled(false);
  });
}

// Reads the other material's file, adds the selected sets and writes it back, without opening it
// in the editor. The current material is not changed, so this also works from one that is
// read-only. The other material's lock is held from before the reading until the return, so that a
// window heeding the lock cannot save in between and lose its changes.
bool TMaterialWindow::CopySelectedSetsTo(const QString& name) {
  const QList<CMaterialSet> sets = editor_->SelectedSets();
  // Here and below, the comma expression shows the message and then returns false.
  if (sets.isEmpty()) return Tell(QStringLiteral("Zaznacz w tabeli przykłady do skopiowania.")), false;
  // The current material is refused because its state lives in the editor: sets written to its
  // file here would be missing there, and the next save would overwrite them.
  if (name == currentName_ || !store_.NameProblem(name).isEmpty() || !store_.Exists(name))
    return Tell("Nie ma własnego materiału „" + name + "”."), false;
  const QString path = store_.PathOf(name);
  QLockFile lock(path + ".lock");
  lock.setStaleLockTime(0);
  // Zero means one attempt without waiting, so the window does not freeze while somebody else
  // holds the material.
  if (!lock.tryLock(0))
    return Tell("Materiał „" + name + "” jest otwarty do zmian w innym oknie (" + HolderOf(lock, path + ".lock") +
                "); skopiuj przykłady, gdy tamto okno go zamknie."),
           false;
  CLoadedMaterial other = CMaterialStore::Load(path);
  // Leaving here keeps a file that could not be read from being replaced by a model holding just
  // the copied sets.
  if (!other.error.isEmpty()) return Tell(other.error), false;
  // A material without levels gets one first, because last() needs a list that is not empty.
  if (other.model.levels.isEmpty()) other.model.levels << CMaterialLevel{};
  other.model.levels.last().sets << sets;
  // The names' numbers go along where the other material does not know them yet.
  for (const CMaterialSet& set : sets)
    for (const QString& setName : set.names)
      if (other.model.NumberOf(setName) == CNameNumber::Unknown)
        other.model.SetNumberOf(setName, editor_->Material().NumberOf(setName));
  if (const QString error = store_.Save(other.model, name); !error.isEmpty()) return Tell(error), false;
  Tell("Skopiowano " + SetsCountText(sets.size()) + " na koniec poziomu " +
       QString::number(other.model.levels.size()) + " materiału „" + name + "”.");
  return true;
}

// As large as the editor likes, but never past the screen a laptop of 1366 x 768 gives, so the buttons stay in sight.
void TMaterialWindow::FitToScreen() {
  // The parent's screen is used so that the size fits where the program is shown, which on a
  // computer with several screens need not be the primary one.
  QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
  // With all of 1366 x 768 available this gives min(1280, 1297) by min(800, 691), so 1280 x 691. A
  // taskbar makes the available height, and with it the window, smaller.
  resize(std::min(1280, available.width() * 95 / 100), std::min(800, available.height() * 90 / 100));
}

QWidget* TMaterialWindow::BuildMaterialBox() {
  auto* box = new QWidget(this);
  materials_ = new QListWidget(box);
  box->setMaximumWidth(280);
  auto* create = new QPushButton("&Nowy…", box);
  copy_ = new QPushButton("&Kopiuj jako własny…", box);
  remove_ = new QPushButton("&Usuń…", box);
  auto* import = new QPushButton("&Importuj…", box);
  export_ = new QPushButton("&Eksportuj…", box);
  create->setToolTip("Nowy materiał z dźwiękami i obrazami programu");
  import->setToolTip("Materiał z pliku tekstowego (.txt) albo z pliku materiału (.dat)");
  export_->setToolTip("Zapisuje materiał jako tekst (.txt) do czytania w dowolnym edytorze albo jako plik .dat");
  connect(materials_, &QListWidget::currentRowChanged, this, &TMaterialWindow::OnMaterialChosen);
  connect(create, &QPushButton::clicked, this, [this] { AskAndCreate(false); });
  connect(copy_, &QPushButton::clicked, this, [this] { AskAndCreate(true); });
  connect(remove_, &QPushButton::clicked, this, &TMaterialWindow::AskAndRemove);
  connect(import, &QPushButton::clicked, this, &TMaterialWindow::AskAndImport);
  connect(export_, &QPushButton::clicked, this, &TMaterialWindow::AskAndExport);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel("Materiały:", box));
  layout->addWidget(materials_, 1);
  for (QPushButton* button : {create, copy_, remove_, import, export_}) layout->addWidget(button);
  return box;
}

// Rebuilds the list from the store and opens `select`, or the first entry when that name is not
// there. The opening replaces what the editor holds without asking, so callers settle unsaved
// changes beforehand.
void TMaterialWindow::FillMaterials(const QString& select) {
  {
    // Clearing and refilling moves the current row. Without the blocker each move would reach
    // OnMaterialChosen, which could ask about changes or load a material in the middle of the
    // rebuilding.
    const QSignalBlocker blocker(materials_);
    materials_->clear();
    for (const CMaterialEntry& entry : store_.List()) {
      auto* item = new QListWidgetItem(entry.shipped ? entry.name + " (tylko do odczytu)" : entry.name, materials_);
      item->setData(kNameRole, entry.name);
      item->setData(kShippedRole, entry.shipped);
      if (entry.name == select) materials_->setCurrentItem(item);
    }
  }
  if (!materials_->currentItem()) materials_->setCurrentRow(0);
  // Loaded directly, since selecting the row above was silent. This also rereads the file when the
  // name is the one already open. The list must hold at least one entry here.
  Load(materials_->currentItem()->data(kNameRole).toString());
}

bool TMaterialWindow::CurrentIsShipped() const { return currentName_ == CMaterialStore::ShippedName(); }

void TMaterialWindow::OnMaterialChosen(int row) {
  const QListWidgetItem* item = materials_->item(row);
  // Covers an emptied list, where row -1 has no item, and a return to the open material, which
  // must not be reloaded over its edits.
  if (!item || item->data(kNameRole).toString() == currentName_) return;
  // The list has already moved to the new row, but currentName_ still names the old material, so
  // the question and a possible save concern the right one.
  if (!ConfirmLeave()) {
    // Back to the material being edited.
    const QSignalBlocker blocker(materials_);
    for (int i = 0; i < materials_->count(); ++i)
      if (materials_->item(i)->data(kNameRole).toString() == currentName_) materials_->setCurrentRow(i);
    return;
  }
  Load(item->data(kNameRole).toString());
}

bool TMaterialWindow::SelectMaterial(const QString& name) {
  for (int i = 0; i < materials_->count(); ++i)
    if (materials_->item(i)->data(kNameRole).toString() == name) {
      materials_->setCurrentRow(i);
      // Setting the row runs OnMaterialChosen before it returns, so currentName_ already tells the
      // outcome. It still has the old name when the therapist chose to stay with unsaved changes.
      return currentName_ == name;
    }
  return false;
}

// Opens a material in a fixed order: the old lock is let go, the new one is taken, then the file's
// digest and content are read, then kept edits are offered. The shipped material takes no lock and
// is opened read-only.
void TMaterialWindow::Load(const QString& name) {
  Release();
  currentName_ = name;
  const bool shipped = CurrentIsShipped();
  const QString path = shipped ? store_.ShippedPath() : store_.PathOf(name);
  if (!shipped) {
    const QString lockPath = path + ".lock";
    lock_ = std::make_unique<QLockFile>(lockPath);
    // Held for as long as the material is open, however long; a lock left by a process that died is taken over.
    lock_->setStaleLockTime(0);
    // Any failure to lock counts as held elsewhere, also when the lock file cannot be created, for
    // instance in a folder without write permission. The material is then opened for viewing.
    if (!lock_->tryLock(0)) {
      // The holder is read before the reset, while the lock object still exists. HolderOf returns
      // some text in every case, and that is what turns IsHeldElsewhere on.
      holder_ = HolderOf(*lock_, lockPath);
      lock_.reset();
    }
  }
  // Taken before the content is read. If another program writes between the two steps, the digest
  // is the older one and Save asks; in the opposite order the digest would match the newer file
  // and older content would replace it without a question.
  readDigest_ = FileDigest(path);
  const CLoadedMaterial loaded = CMaterialStore::Load(path);
  editor_->SetMaterial(loaded.model, shipped || IsHeldElsewhere());
  if (!loaded.error.isEmpty()) Tell(loaded.error);
  // Only the window that may change the material offers its kept edits; the copy waits for it otherwise.
  if (!shipped && !IsHeldElsewhere() && loaded.error.isEmpty()) OfferUnsaved();
  // Comes after the offer, so that the banner and the save button already reflect edits that were
  // put back.
  UpdateControls();
}

void TMaterialWindow::OfferUnsaved() {
  QString damage;
  const std::optional<CUnsavedCopy> copy = store_.Unsaved(currentName_, &damage);
  // Damage is reported apart from the copy itself, since there may be a message whether or not a
  // copy could be read.
  if (!damage.isEmpty()) Tell(damage);
  if (!copy) return;
  QString text = "Materiał „" + currentName_ + "” miał niezapisane zmiany, gdy program zamknięto (" +
                 copy->written.toString("dd.MM.yyyy HH:mm") + "); zachowano je. Przywrócić je? Będą widoczne jako "
                 "niezapisane; „Zapisz” je zapisze, Ctrl+Z je cofnie.";
  // The copy remembers the digest of the file it was made from. If the file reads differently now,
  // somebody saved it after these edits were kept.
  const bool changed = copy->baseDigest != readDigest_;
  if (changed)
    text += "\n\nPlik materiału zmienił się od tamtej pory (zapisało go inne okno albo program); przed zapisaniem "
            "przywróconych zmian program o to zapyta.";
  // Without a function to ask, the offer counts as declined and the kept copy is deleted.
  if (!askUnsaved_ || !askUnsaved_(text)) {
    store_.DropUnsaved(currentName_);
    return;
  }
  // The kept copy stays in the store for now. Save, or discarding the changes in ConfirmLeave,
  // removes it, so the edits survive if the program ends again before either.
  editor_->TakeRecovered(copy->model);
  // A save then asks when the file is no longer the one the edits were made on.
  readDigest_ = copy->baseDigest;
}

// Does not close the window itself. It clears the modified mark once the copy is stored, and
// ConfirmLeave then lets the window close without a question.
void TMaterialWindow::KeepUnsavedForShutdown() {
  if (CurrentIsShipped() || IsHeldElsewhere()) return;
  // Must come before IsModified is asked, or text still being typed in a cell could be missed and
  // lost.
  editor_->CommitOpenEdit();
  if (!editor_->IsModified()) return;
  // Should the copy fail, the window asks as it closes, the only chance left to save.
  if (store_.KeepUnsaved(currentName_, editor_->Material(), readDigest_).isEmpty()) editor_->SetUnmodified();
}

// True means the editor's material may be replaced or the window closed. Unmodified and shipped
// materials pass without a question.
bool TMaterialWindow::ConfirmLeave() {
  if (!editor_->IsModified() || CurrentIsShipped()) return true;
  switch (askSave_(currentName_)) {
    case QMessageBox::Save:
      // A save that fails, or that is called off in one of its own questions, returns false, so
      // the therapist stays with the changes.
      return Save();
    case QMessageBox::Discard:
      editor_->SetUnmodified();
      // Without this, edits just discarded could be offered again at the next opening, if they
      // came from a kept copy.
      store_.DropUnsaved(currentName_);
      return true;
    default:
      return false;
  }
}

// The name is checked before ConfirmLeave, so a bad one costs no question about changes, and the
// file is written after it, so cancelling leaves no new file behind.
bool TMaterialWindow::CreateNew(const QString& name) {
  if (const QString problem = store_.NameProblem(name); !problem.isEmpty()) return Tell(problem), false;
  if (store_.Exists(name)) return Tell("Materiał „" + name + "” już istnieje; wybierz inną nazwę."), false;
  if (!ConfirmLeave()) return false;
  if (const QString error = store_.Save(NewMaterial(), name); !error.isEmpty()) return Tell(error), false;
  FillMaterials(name);
  return true;
}

bool TMaterialWindow::CopyAs(const QString& name) {
  if (const QString problem = store_.NameProblem(name); !problem.isEmpty()) return Tell(problem), false;
  if (store_.Exists(name)) return Tell("Materiał „" + name + "” już istnieje; wybierz inną nazwę."), false;
  // The copy takes what the editor shows, changes included; the original stays as it was saved.
  const CMaterialModel material = editor_->Material();
  if (const QString error = store_.Save(material, name); !error.isEmpty()) return Tell(error), false;
  // Cleared once the copy is on disk, since the edits now live there. A failed save returns above
  // and leaves them marked as unsaved.
  editor_->SetUnmodified();
  FillMaterials(name);
  return true;
}

// Deletes without asking; the question belongs to AskAndRemove. The shipped material and one held
// by another window are refused.
bool TMaterialWindow::RemoveCurrent() {
  if (CurrentIsShipped()) return false;
  if (IsHeldElsewhere()) return Tell("Materiał „" + currentName_ + "” jest otwarty w innym oknie (" + holder_ +
                                     "); usunąć go można, gdy tamto okno go zamknie."),
                                false;
  Release();
  if (const QString error = store_.Remove(currentName_); !error.isEmpty()) return Tell(error), false;
  editor_->SetUnmodified();
  FillMaterials(CMaterialStore::ShippedName());
  return true;
}

bool TMaterialWindow::ImportFrom(const QString& path, const QString& name) {
  if (const QString problem = store_.NameProblem(name); !problem.isEmpty()) return Tell(problem), false;
  if (store_.Exists(name)) return Tell("Materiał „" + name + "” już istnieje; wybierz inną nazwę."), false;
  if (!ConfirmLeave()) return false;
  QString error, report;
  // The ending decides, whatever its case: "A.DAT" goes to the store as a container, and any other
  // name is read as text.
  if (path.endsWith(".dat", Qt::CaseInsensitive)) {
    error = store_.ImportContainer(path, name);
  } else {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Tell("Nie można odczytać pliku " + path + "."), false;
    const CImportedText imported = ImportText(file.readAll());
    // Text that could not be taken in is not saved; its error goes the same way as a failed save.
    error = imported.error.isEmpty() ? store_.Save(imported.read.model, name) : imported.error;
    report = ImportReport(imported.read);
  }
  if (!error.isEmpty()) return Tell(error), false;
  FillMaterials(name);
  // The report comes after the material is open, so the therapist reads it with the result in
  // view.
  if (!report.isEmpty()) Tell(report);
  return true;
}

// Writes what the editor shows, unsaved changes included, and leaves the modified mark alone,
// because an export does not save the material itself.
bool TMaterialWindow::ExportTo(const QString& path) {
  if (path.endsWith(".dat", Qt::CaseInsensitive)) {
    if (const QString error = store_.WriteContainer(editor_->Material(), path); !error.isEmpty())
      return Tell(error), false;
    return true;
  }
  QStringList leftOut;
  const QByteArray text = ExportText(editor_->Material(), &leftOut).toUtf8();
  QSaveFile file(path);
  // QSaveFile writes to a temporary file and replaces the target in commit(), so a failure at any
  // of the three steps leaves an earlier file of that name as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0 || !file.commit())
    return Tell("Nie udało się zapisać pliku " + path + "."), false;
  // Left-out numbers do not make the export fail; the text is already written. At most ten names
  // are listed: with 13 left out, ten are shown, followed by " …".
  if (!leftOut.isEmpty())
    Tell("Liczby " + QString::number(leftOut.size()) +
         " nazw nie zmieściły się w wierszach „POZIOM” tekstu (najwyżej 9998 znaków w wierszu), więc tekst ich nie "
         "niesie: " + leftOut.mid(0, 10).join(", ") + (leftOut.size() > 10 ? QStringLiteral(" …") : QString()) +
         ". Plik .dat zachowuje wszystkie.");
  return true;
}

// Asks up to two questions, about a changed file and about findings, and writes only after both
// are passed. Without a confirm function it goes ahead unasked. False means nothing was saved,
// which ConfirmLeave takes as staying.
bool TMaterialWindow::Save() {
  if (CurrentIsShipped() || IsHeldElsewhere()) return false;
  // Something that does not heed the lock (a program on another computer sharing the folder) may have written it.
  if (FileDigest(store_.PathOf(currentName_)) != readDigest_ && confirm_ &&
      !confirm_("Plik materiału „" + currentName_ +
                    "” zmienił się na dysku, odkąd otwarto go w tym oknie (zapisał go inny program). Zapisanie "
                    "zastąpi tamte zmiany tym, co widać tutaj. Zapisać mimo to?",
                "Zastąp zmiany z dysku"))
    return false;
  int problems = 0;
  // Each comparison adds 1 or 0, so just the findings of the kind Problem are counted; other kinds
  // do not hold up a save.
  for (const CFinding& finding : editor_->Findings()) problems += finding.kind == CFindingKind::Problem;
  if (problems > 0 && confirm_ &&
      !confirm_("Materiał „" + currentName_ + "” ma błędy (" + QString::number(problems) +
                    ", zob. „Sprawdzenie”). Zapisany z nimi nie posłuży do treningu: przed treningiem pacjenta "
                    "program zapyta, czy ćwiczyć na materiale programu. Zapisać mimo to?",
                "Zapisz z błędami"))
    return false;
  // On an error the modified mark, the digest and the kept copy stay as they were, so saving can
  // be tried again.
  if (const QString error = store_.Save(editor_->Material(), currentName_); !error.isEmpty()) return Tell(error), false;
  // This save changed the file itself. With the old digest kept, the next save would report it as
  // a change made by another program.
  readDigest_ = FileDigest(store_.PathOf(currentName_));
  store_.DropUnsaved(currentName_);
  editor_->SetUnmodified();
  UpdateControls();
  return true;
}

void TMaterialWindow::TryOut() {
  if (!trial_) return;
  // The trial gets the editor's current state, saved or not. Levels count from 1 there and from 0
  // in the editor: index 2 becomes 3, and -1 for no level becomes 0, which max() raises to 1.
  const QString error = trial_(editor_->Material(), std::max(1, editor_->CurrentLevel() + 1));
  if (!error.isEmpty()) Tell(error);
}

QString TMaterialWindow::NameRefusal(const QString& name) const {
  if (const QString problem = store_.NameProblem(name); !problem.isEmpty()) return problem;
  if (store_.Exists(name)) return "Materiał „" + name + "” już istnieje; wybierz inną nazwę.";
  return {};
}

// Asked again after a refusal, with what was typed, until a name is taken or the therapist gives up.
std::optional<QString> TMaterialWindow::AskForName(const QString& title, QString suggestion) {
  while (const auto name = askName_(title, suggestion)) {
    // An accepted empty name also gets here, since only cancelling ends the loop condition.
    const QString refusal = NameRefusal(*name);
    if (refusal.isEmpty()) return name;
    Tell(refusal);
    suggestion = *name;
  }
  return std::nullopt;
}

void TMaterialWindow::AskAndCreate(bool copy) {
  const QString suggestion = copy ? currentName_ + " — kopia" : QString();
  if (const auto name = AskForName(copy ? "Kopiuj jako własny materiał" : "Nowy materiał", suggestion))
    copy ? CopyAs(*name) : CreateNew(*name);
}

// Builds one of four texts: the bare question without a journal, a note that the patients are
// unknown when the journal is not open, a note that no patient uses the material, or the list of
// those who do.
QString TMaterialWindow::RemovalQuestion() const {
  QString text = "Usunąć materiał „" + currentName_ + "”? Tego nie można cofnąć.";
  if (!journal_) return text;
  // Kept apart from an empty list: a closed database must not read as if no patient trained on the
  // material.
  if (!journal_->IsOpen())
    return text + "\n\nBaza pacjentów nie odpowiada, więc nie wiadomo, którzy pacjenci ćwiczą na tym materiale.";
  QStringList users;
  // Patients are matched by the material's name. Archived ones are listed too and marked, for
  // example "(nr 7, w archiwum)".
  for (const CPatient& patient : journal_->Patients(true))
    if (patient.material == currentName_)
      users << patient.name + " (nr " + QString::number(patient.id) +
                   (patient.archived ? QStringLiteral(", w archiwum)") : QStringLiteral(")"));
  if (users.isEmpty()) return text + "\n\nŻaden pacjent nie ćwiczy na tym materiale.";
  // The Polish verbs follow the number of patients: one gives "Ćwiczy" and "będzie", more give
  // "Ćwiczą" and "będą".
  return text + "\n\n" + (users.size() == 1 ? "Ćwiczy na nim: " : "Ćwiczą na nim: ") + users.join(", ") +
         ".\nPo usunięciu " + (users.size() == 1 ? "będzie" : "będą") +
         " ćwiczyć na materiale programu, od jego własnego poziomu: przed każdym treningiem program o to zapyta, "
         "dopóki w „Zmień dane…” nie wybierzesz innego materiału.";
}

bool TMaterialWindow::AskAndRemove() {
  if (CurrentIsShipped()) return false;
  if (confirm_ && !confirm_(RemovalQuestion(), "Usuń materiał")) return false;
  return RemoveCurrent();
}

void TMaterialWindow::AskAndImport() {
  const QString path = askFile_(false, CLastFolder::For(CLastFolder::kMaterial));
  if (path.isEmpty()) return;
  // Remembered as soon as a file is chosen, so the folder is kept even if the therapist then gives
  // up at the name.
  CLastFolder::Remember(CLastFolder::kMaterial, path);
  // completeBaseName drops just the last ending, so "litery.v2.txt" suggests "litery.v2".
  if (const auto name = AskForName("Importuj materiał", QFileInfo(path).completeBaseName())) ImportFrom(path, *name);
}

void TMaterialWindow::AskAndExport() {
  // The suggested ".txt" leads to the text form in ExportTo; the therapist gets a container by
  // giving the name a ".dat" ending.
  const QString path = askFile_(true, CLastFolder::For(CLastFolder::kMaterial) + "/" + currentName_ + ".txt");
  if (path.isEmpty()) return;
  CLastFolder::Remember(CLastFolder::kMaterial, path);
  ExportTo(path);
}

// Derives the banner and the buttons from the name, the holder and the editor's state. It keeps no
// state of its own, so it has to run after each change to one of these.
void TMaterialWindow::UpdateControls() {
  const bool shipped = CurrentIsShipped();
  banner_->setText(shipped ? "To materiał dostarczony z programem: można go obejrzeć i wypróbować, a żeby go "
                             "zmienić, skopiuj go jako własny („Kopiuj jako własny…”)."
                   : IsHeldElsewhere()
                       ? "Materiał „" + currentName_ + "” jest otwarty do zmian w innym oknie (" + holder_ +
                             "); tutaj można go tylko obejrzeć, wypróbować albo skopiować. Aby go zmieniać, zamknij "
                             "tamto okno i wybierz materiał ponownie."
                       : "Własny materiał „" + currentName_ + "”" +
                                 (editor_->IsModified() ? QStringLiteral(" — zmiany nie są jeszcze zapisane.")
                                                        : QStringLiteral(".")));
  save_->setEnabled(!shipped && !IsHeldElsewhere() && editor_->IsModified());
  remove_->setEnabled(!shipped && !IsHeldElsewhere());
  // Depends on the module alone, so shipped materials and those held elsewhere can be tried out
  // too.
  try_->setEnabled(module_ != nullptr && module_->IsAvailable());
  const int level = editor_->CurrentLevel();
  try_->setText(level < 0 ? QStringLiteral("&Wypróbuj") : "&Wypróbuj poziom " + QString::number(level + 1));
}

void TMaterialWindow::Tell(const QString& text) const {
  if (tell_) tell_(text);
}

// Accepting, rejecting and closing the dialog all end here. Returning without calling
// QDialog::done keeps the window open.
void TMaterialWindow::done(int result) {
  if (ConfirmLeave()) QDialog::done(result);
}

CMaterialStore ReadingMaterialStore(CModuleCatalog& catalog) {
  CModuleLibrary* module = catalog.FindByCodeName(CMaterialSwitch::ModuleCodeName());
  // Without the module the container is looked for beside the program, so materials can still be
  // viewed and edited when the exercise cannot run.
  return CMaterialStore(module ? module->ContainerPath() : CDataPaths::ExecutableFolder() + "/vmx_Orlanta.dat");
}

// The window lives on the stack and exec() returns when it is closed, so the module, the switch
// and the journal have to last just that long.
void ShowMaterialWindow(CModuleCatalog& catalog, QWidget* parent, CMaterialSwitch* materials,
                        const CJournal* journal) {
  CModuleLibrary* module = catalog.FindByCodeName(CMaterialSwitch::ModuleCodeName());
  TMaterialWindow window(ReadingMaterialStore(catalog), module, parent);
  window.SetJournal(journal);
  // Going back to the patient's material would have the module speak of it now, in message boxes; the next
  // training has it read that material again anyway.
  if (module && materials)
    window.SetTrial([module, materials](const CMaterialModel& material, int level) {
      const QString error = CMaterialTrial::Run(*module, materials->Store(), material, level);
      // Called whether or not the trial reported an error, so the switch's record is updated after
      // a failed trial as well.
      materials->ModuleReadsShipped();
      return error;
    });
  window.exec();
}

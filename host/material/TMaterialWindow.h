// The "Materiał…" window: the shipped material and the therapist's own ones, their editor, saving, sharing and
// trying a material on the exercise screen.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "CMaterialStore.h"

class CJournal;
class QLabel;
class QLockFile;
class QListWidget;
class QPushButton;
class CModuleCatalog;
class CMaterialSwitch;
class CModuleLibrary;
class TMaterialEditor;

class TMaterialWindow : public QDialog {
  Q_OBJECT
 public:
  // Replaceable so tests can answer in place of the therapist.
  using CAskName = std::function<std::optional<QString>(const QString& title, const QString& suggestion)>;
  using CAskFile = std::function<QString(bool forSaving, const QString& suggestion)>;  // empty: cancelled
  using CAskSave = std::function<int(const QString& name)>;  // QMessageBox::Save, Discard or Cancel
  using CTell = std::function<void(const QString& text)>;
  // The question, the label of the button that goes ahead → whether the therapist chose it.
  using CConfirm = std::function<bool(const QString& text, const QString& goAhead)>;
  using CTrial = std::function<QString(const CMaterialModel& material, int level)>;  // why it could not run
  using CAskUnsaved = std::function<bool(const QString& text)>;  // true: take the kept edits, false: drop them

  // `module` runs the trials; without one the trial button stays off.
  TMaterialWindow(CMaterialStore store, CModuleLibrary* module, QWidget* parent = nullptr);
  ~TMaterialWindow() override;

  bool SelectMaterial(const QString& name);
  QString CurrentName() const { return currentName_; }
  bool CurrentIsShipped() const;
  // Another window or program holds the own material open for changes; this window only shows it.
  bool IsHeldElsewhere() const { return !holder_.isEmpty(); }
  QString Holder() const { return holder_; }
  bool CreateNew(const QString& name);
  bool CopyAs(const QString& name);
  bool RemoveCurrent();
  // Asks first, naming the patients who train on the material and what they will train on after it is gone.
  bool AskAndRemove();
  QString RemovalQuestion() const;
  bool ImportFrom(const QString& path, const QString& name);
  bool ExportTo(const QString& path);  // ".dat": a container, anything else: the UTF-8 text
  // The editor's selected sets added at the end of the other own material's last level, which is saved.
  bool CopySelectedSetsTo(const QString& name);
  bool Save();
  void TryOut();
  // The program is told to end: unsaved edits go to a copy beside the material, offered at its next opening, and
  // the window closes without asking.
  void KeepUnsavedForShutdown();

  void SetAskName(CAskName ask) { askName_ = std::move(ask); }
  void SetAskFile(CAskFile ask) { askFile_ = std::move(ask); }
  void SetAskSave(CAskSave ask) { askSave_ = std::move(ask); }
  void SetTell(CTell tell) { tell_ = std::move(tell); }
  void SetConfirm(CConfirm confirm);
  void SetTrial(CTrial trial) { trial_ = std::move(trial); }
  void SetAskUnsaved(CAskUnsaved ask) { askUnsaved_ = std::move(ask); }
  // Where the patients and their materials are; without one the removal question names none.
  void SetJournal(const CJournal* journal) { journal_ = journal; }

  TMaterialEditor* Editor() const { return editor_; }
  QListWidget* MaterialList() const { return materials_; }
  QPushButton* SaveButton() const { return save_; }
  QPushButton* TryButton() const { return try_; }
  QLabel* Banner() const { return banner_; }

 protected:
  void done(int result) override;

 private:
  void FitToScreen();
  QWidget* BuildMaterialBox();
  void BuildEditMenu(QLayout* layout);
  void FillMaterials(const QString& select);
  void OnMaterialChosen(int row);
  void Load(const QString& name);
  void OfferUnsaved();
  bool ConfirmLeave();
  QString NameRefusal(const QString& name) const;
  std::optional<QString> AskForName(const QString& title, QString suggestion);
  void AskAndCreate(bool copy);
  void AskAndImport();
  void AskAndExport();
  void UpdateControls();
  void Tell(const QString& text) const;
  void Release();

  CMaterialStore store_;
  CModuleLibrary* module_;
  QString currentName_;
  // The own material open for changes is locked beside its file; what was read is kept to see a change on disk.
  std::unique_ptr<QLockFile> lock_;
  QString holder_;
  QByteArray readDigest_;
  CAskName askName_;
  CAskFile askFile_;
  CAskSave askSave_;
  CTell tell_;
  CConfirm confirm_;
  CTrial trial_;
  CAskUnsaved askUnsaved_;
  const CJournal* journal_ = nullptr;

  QListWidget* materials_;
  QPushButton* copy_;
  QPushButton* remove_;
  QPushButton* export_;
  QLabel* banner_;
  TMaterialEditor* editor_;
  QPushButton* save_;
  QPushButton* try_;
};

// The reading exercise's materials: its shipped container beside the program and the own ones.
CMaterialStore ReadingMaterialStore(CModuleCatalog& catalog);
// Opens the window for the reading exercise's material: its module from the catalog when it is there (for the
// try-out, after which the module reads the shipped material, which `materials` is told, so that no message about
// a patient's material shows after it; the next training reads the patient's again), and the journal whose
// patients a removal names.
void ShowMaterialWindow(CModuleCatalog& catalog, QWidget* parent, CMaterialSwitch* materials = nullptr,
                        const CJournal* journal = nullptr);

// The main window's patient group: the search, the patient list with the archive switch, and the patients' buttons.
#pragma once

#include <QGroupBox>
#include <QHash>
#include <QModelIndex>
#include <functional>
#include <optional>

#include "CJournal.h"

class CMaterialSwitch;
class CPatientFilter;
class CPatientModel;
class QCheckBox;
class QLineEdit;
class QListView;
class QPushButton;

class TPatientBox : public QGroupBox {
  Q_OBJECT
 public:
  // title, text, the label of the button that goes ahead → whether the therapist chose it.
  using CQuestion = std::function<bool(const QString& title, const QString& text, const QString& goAhead)>;

  TPatientBox(CJournal& journal, const CMaterialSwitch& materials, QWidget* parent = nullptr);

  void SetQuestion(CQuestion question) { question_ = std::move(question); }
  // Reads the patients again, choosing the one with selectId when it is listed.
  void Fill(qint64 selectId);
  void SelectPatient(qint64 patientId);
  std::optional<CPatient> CurrentPatient() const;
  QString PatientName(qint64 patientId) const;
  bool IsEmpty() const;

  // Adds a patient after asking when the name is already taken; none when nothing was added.
  std::optional<qint64> AddPatientNamed(const QString& name, const QString& note);
  void ArchiveCurrentPatient();
  // Moves the chosen patient to the bin after a question.
  void DeleteCurrentPatient();
  // The bin's dialog, open beside the window; its restored patients come back to the list.
  void ShowBin();

  QListView* PatientList() const { return patients_; }
  QLineEdit* PatientSearch() const { return search_; }
  QCheckBox* ShowArchived() const { return showArchived_; }
  QPushButton* ArchiveButton() const { return archiveButton_; }
  QPushButton* DeleteButton() const { return deleteButton_; }
  QPushButton* BinButton() const { return binButton_; }

 signals:
  void selectionChanged();
  // Before the list is read again without the patient.
  void patientDeleted(qint64 patientId);
  void statusMessage(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FilterPatients();
  // The patient's row in the list as shown, invalid when it is not listed or the search hides it.
  QModelIndex IndexOf(qint64 patientId) const;
  void ChooseFromSearch();
  bool ChangesCanBeMade(const QString& title);
  void AddPatient();
  void EditPatient();
  void ToggleArchived();
  void OnSelectionChanged();
  void UpdateButtons();
  QStringList OwnMaterials() const;
  QHash<QString, QString> MaterialProblems() const;
  bool NameIsFree(const QString& name, qint64 exceptId);
  std::optional<qint64> StorePatient(const QString& name, const QString& note);

  CJournal& journal_;
  const CMaterialSwitch& materials_;
  CQuestion question_;
  CPatientModel* model_;
  CPatientFilter* filter_;
  bool filling_ = false;  // the list read again or narrowed: one change of the chosen patient is told, at the end
  QLineEdit* search_;
  QListView* patients_;
  QCheckBox* showArchived_;
  QPushButton* editPatientButton_;
  QPushButton* archiveButton_;
  QPushButton* deleteButton_;
  QPushButton* binButton_;
};

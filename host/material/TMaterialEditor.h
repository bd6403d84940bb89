// The editor of one material: its levels as a list, a level's sets as a table, the names' numbers, the findings.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "CMaterialChecks.h"
#include "CMaterialModel.h"

class QComboBox;
class QLabel;
class QListWidget;
class QAction;
class QPushButton;
class QTableView;
class QUndoStack;
class CSetTableModel;

class TMaterialEditor : public QWidget {
  Q_OBJECT
 public:
  // The question, the label of the button that goes ahead → whether the therapist chose it.
  using CConfirm = std::function<bool(const QString& text, const QString& goAhead)>;

  explicit TMaterialEditor(QWidget* parent = nullptr);
  ~TMaterialEditor() override;

  // A new material: nothing to undo.
  void SetMaterial(const CMaterialModel& material, bool readOnly);
  const CMaterialModel& Material() const { return material_; }
  bool IsReadOnly() const { return readOnly_; }
  bool IsModified() const { return modified_; }
  void SetUnmodified();
  // A cell still being typed in is put into the material, as leaving the cell would.
  void CommitOpenEdit();
  // Edits kept from an earlier run put over the material as read: one step, so an undo goes back to the file's.
  void TakeRecovered(const CMaterialModel& material);
  void SetConfirm(CConfirm confirm) { confirm_ = std::move(confirm); }

  int CurrentLevel() const;  // -1 when the material has no level
  void SelectLevel(int level);
  void SelectSet(int level, int set);
  void AddLevel();
  void RemoveLevel();
  void MoveLevel(int by);
  void AddSet();
  void RemoveSelectedSets();
  // The selected sets (else the current one), one place up or down within the level.
  void MoveSelectedSets(int by);
  // The selected sets to the end of another level of this material.
  void MoveSelectedSetsToLevel(int level);
  QList<CMaterialSet> SelectedSets() const;
  // Every change to the material can be undone and redone, in the order it was made.
  QUndoStack* UndoStack() const { return undo_; }
  QAction* UndoAction() const { return undoAction_; }
  QAction* RedoAction() const { return redoAction_; }
  void SetNumberOfName(int nameIndex, CNameNumber number);  // of the current set's name

  const QList<CFinding>& Findings() const { return findings_; }

  QListWidget* LevelList() const { return levels_; }
  QTableView* SetTable() const { return table_; }
  CSetTableModel* SetModel() const { return sets_; }
  QLabel* Refusal() const { return refusal_; }
  QLabel* Summary() const { return summary_; }
  QListWidget* FindingList() const { return findingList_; }
  // at() throws std::out_of_range for an index outside 0 to 3.
  QComboBox* NumberBox(int nameIndex) const { return numberBoxes_.at(nameIndex); }

 signals:
  void Modified();

 private:
  QWidget* BuildLevelBox();
  QWidget* BuildSetBox();
  QWidget* BuildFindingBox();
  void FillLevels();
  void ShowLevel(int level);
  void ShowNumbers();
  void ShowWrittenLines();
  void OnEdited();
  // Puts a state of the material back, as an undo or redo does.
  void Restore(const CMaterialModel& material, int level, int row);
  QList<int> SelectedRows() const;
  bool Confirm(const QString& text, const QString& goAhead) const;
  void ShowRefusal(const QString& why);
  void RunChecks();
  void ShowRowIcons();
  void OpenFinding();
  void UpdateButtons();

  CMaterialModel material_;
  bool readOnly_ = true;
  bool modified_ = false;
  CMaterialModel committed_;  // the material as the last step on the undo stack left it
  int committedLevel_ = -1, committedRow_ = -1;
  QString stepName_;  // what the change under way is called in the undo menu
  bool restoring_ = false;
  QUndoStack* undo_;
  QAction* undoAction_;
  QAction* redoAction_;
  CConfirm confirm_;
  QList<CFinding> findings_;
  CCheckCache checkCache_;

  QListWidget* levels_;
  QPushButton* addLevel_;
  QPushButton* removeLevel_;
  QPushButton* levelUp_;
  QPushButton* levelDown_;
  QLabel* setsTitle_;
  QTableView* table_;
  CSetTableModel* sets_;
  QPushButton* addSet_;
  QPushButton* removeSet_;
  QPushButton* setUp_;
  QPushButton* setDown_;
  QLabel* numbersTitle_;
  std::array<QLabel*, 4> numberNames_{};
  std::array<QComboBox*, 4> numberBoxes_{};
  QLabel* refusal_;
  QLabel* summary_;
  QListWidget* findingList_;
};

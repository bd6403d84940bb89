// The editor of one material: its levels as a list, a level's sets as a table, the names' numbers, the findings.
#pragma once

#include <QWidget>
#include <array>

#include "CMaterialChecks.h"
#include "CMaterialModel.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;
class CSetTableModel;

class TMaterialEditor : public QWidget {
  Q_OBJECT
 public:
  explicit TMaterialEditor(QWidget* parent = nullptr);

  void SetMaterial(const CMaterialModel& material, bool readOnly);
  const CMaterialModel& Material() const { return material_; }
  bool IsReadOnly() const { return readOnly_; }
  bool IsModified() const { return modified_; }
  void SetUnmodified() { modified_ = false; }

  int CurrentLevel() const;  // -1 when the material has no level
  void SelectLevel(int level);
  void SelectSet(int level, int set);
  void AddLevel();
  void RemoveLevel();
  void MoveLevel(int by);
  void AddSet();
  void RemoveSelectedSets();
  void SetNumberOfName(int nameIndex, CNameNumber number);  // of the current set's name

  const QList<CFinding>& Findings() const { return findings_; }

  QListWidget* LevelList() const { return levels_; }
  QTableView* SetTable() const { return table_; }
  CSetTableModel* SetModel() const { return sets_; }
  QLabel* Refusal() const { return refusal_; }
  QLabel* Summary() const { return summary_; }
  QListWidget* FindingList() const { return findingList_; }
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
  void ShowRefusal(const QString& why);
  void RunChecks();
  void OpenFinding();
  void UpdateButtons();

  CMaterialModel material_;
  bool readOnly_ = true;
  bool modified_ = false;
  QList<CFinding> findings_;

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
  QLabel* numbersTitle_;
  std::array<QLabel*, 4> numberNames_{};
  std::array<QComboBox*, 4> numberBoxes_{};
  QLabel* refusal_;
  QLabel* summary_;
  QListWidget* findingList_;
};

// One level's sets as a table: three words, four names, the right name and the phrase, checked at typing.
#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QMap>

#include "CFieldRules.h"
#include "CMaterialModel.h"

class CSetTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { Word1 = 0, Name1 = 3, Right = 7, Phrase = 8, ColumnCount = 9 };
  static constexpr int kWrittenRole = Qt::UserRole + 10;  // true for a row that holds a line kept as written

  explicit CSetTableModel(QObject* parent = nullptr);

  // The material the table edits; the table shows `level` of it (none when outside the material).
  void SetMaterial(CMaterialModel* material, int level, bool readOnly);
  int Level() const { return level_; }
  bool IsReadOnly() const { return readOnly_; }
  // Icons for the rows' headers: the worst finding of each set.
  void SetRowIcons(const QMap<int, QIcon>& icons);

  static bool IsWordColumn(int column) { return column >= Word1 && column < Name1; }
  static bool IsNameColumn(int column) { return column >= Name1 && column < Right; }
  static CFieldKind KindOf(int column) { return IsNameColumn(column) ? CFieldKind::Name : CFieldKind::Word; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Text columns take the normalised text or refuse it (see Refused); Right takes 0-3, Phrase a CPhrase value.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  void AddSet();
  void RemoveSets(QList<int> rows);
  // Tells the views that the material changed behind the table.
  void Reload();

 signals:
  void Refused(const QString& why);
  void Edited();

 private:
  const CMaterialSet* SetAt(int row) const;
  CMaterialSet* SetAt(int row);

  CMaterialModel* material_ = nullptr;
  int level_ = -1;
  bool readOnly_ = true;
  QMap<int, QIcon> rowIcons_;
};

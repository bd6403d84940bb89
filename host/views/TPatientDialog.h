// Entering or changing a patient's name, note and the material the reading exercise gives them.
#pragma once

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class TPatientDialog : public QDialog {
  Q_OBJECT
 public:
  // `ownMaterials`: the therapist's own materials by name; `material` the patient's (empty: the shipped one).
  TPatientDialog(const QString& title, const QString& name, const QString& note, const QStringList& ownMaterials = {},
                 const QString& material = {}, QWidget* parent = nullptr);
  QString Name() const;
  QString Note() const;
  QString Material() const;  // empty: the shipped one
  // Asked on "Zapisz" with the name typed; false keeps the dialog open with everything typed in it.
  void SetNameCheck(std::function<bool(const QString& name)> check) { nameCheck_ = std::move(check); }
  void accept() override;
  // Marks in the list the own materials that should not be trained as they stand, with why (by name).
  void MarkMaterials(const QHash<QString, QString>& problems);

  QComboBox* MaterialChoice() const { return material_; }
  QLabel* MaterialHint() const { return materialHint_; }

 private:
  void UpdateMaterialHint();

  QLineEdit* name_;
  QPlainTextEdit* note_;
  QComboBox* material_;
  QLabel* materialHint_;
  QStringList own_;
  QHash<QString, QString> problems_;
  std::function<bool(const QString&)> nameCheck_;
};

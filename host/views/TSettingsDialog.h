// "Ustawienia…": the module's own settings panel shown inside a host dialog, lent for as long as it is open.
#pragma once

#include <QDialog>
#include <QPoint>

#include "CPanelValues.h"

class QPushButton;

class TSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  // panel is taken out of homeForm while the dialog is open and put back when it closes.
  TSettingsDialog(QWidget* panel, QWidget* homeForm, const QString& title, QWidget* parent = nullptr);
  ~TSettingsDialog() override;

  QPushButton* ApplyButton() const { return applyButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }

  // Zastosuj keeps what the controls hold now; Anuluj and closing the window put back the opening values.
  void done(int result) override;

 private:
  void GiveBackPanel();

  QWidget* panel_;
  QWidget* homeForm_;
  QPoint homePosition_;
  bool wasHidden_;
  CPanelValues openingValues_;
  QPushButton* applyButton_;
  QPushButton* cancelButton_;
};

// Polish texts for Qt's own buttons and dialogs (Cancel, Yes, No, the file dialog), also in the modules' boxes.
#pragma once

class QCoreApplication;
class QDialogButtonBox;
class QWidget;

// Loads Qt's Polish translation from the system's Qt translations folder; false when it is not installed.
bool InstallPolishQtTexts(QCoreApplication& app);

// Qt's own Save and Cancel, in the platform's order with their roles (Save the default in a dialog). Save says "Zapisz"
// as everywhere in this program (Qt's Polish says "Zachowaj"); Cancel keeps Qt's translated word; both get an
// access key, which Qt's words lack here.
QDialogButtonBox* SaveCancelButtons(QWidget* parent);

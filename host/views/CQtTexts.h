// Polish texts for Qt's own buttons and dialogs (Cancel, Yes, No, the file dialog), also in the modules' boxes.
#pragma once

class QCoreApplication;

// Loads Qt's Polish translation from the system's Qt translations folder; false when it is not installed.
bool InstallPolishQtTexts(QCoreApplication& app);

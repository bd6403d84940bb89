// The message-box handler of the Qt side: user-facing messages as standard message boxes.
#pragma once

// Routes ShowMessageBox to a modal QMessageBox (texts decoded from Windows-1250).
void InstallQtMessageHandler();

// The one door through which every user-facing message goes; the Qt side or a test installs the handler.
#pragma once

#include <functional>
#include <string>

enum class MsgKind { Plain, Information, Warning, Error, Confirmation };

enum MsgButton : int { mbOK = 1, mbCancel = 2, mbYes = 4, mbNo = 8 };

// Texts are Windows-1250. Returns the button pressed (one of MsgButton).
using MessageHandler =
    std::function<int(MsgKind kind, const std::string& text, const std::string& caption, int buttons)>;

void SetMessageHandler(MessageHandler handler);  // empty: messages go to stderr and answer the first button
bool HasMessageHandler();
int ShowMessageBox(MsgKind kind, const std::string& text, const std::string& caption = {}, int buttons = mbOK);

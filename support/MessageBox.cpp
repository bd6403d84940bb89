// The replaceable message handler; without one, messages go to standard error and take the first button.
#include "MessageBox.h"

#include <cstdio>
#include <utility>

#include "Cp1250.h"

namespace {

MessageHandler& HandlerSlot() {
  static MessageHandler handler;
  return handler;
}

// Buttons in the order a message box shows them, so the first one present is the default answer.
int FirstButton(int buttons) {
  for (const int button : {mbOK, mbYes, mbNo, mbCancel})
    if (buttons & button) return button;
  return mbOK;
}

}  // namespace

void SetMessageHandler(MessageHandler handler) { HandlerSlot() = std::move(handler); }

bool HasMessageHandler() { return static_cast<bool>(HandlerSlot()); }

int ShowMessageBox(MsgKind kind, const std::string& text, const std::string& caption, int buttons) {
  const MessageHandler& handler = HandlerSlot();
  if (handler) return handler(kind, text, caption, buttons);
  std::fprintf(stderr, "%s%s%s\n", Cp1250ToUtf8(caption).c_str(), caption.empty() ? "" : ": ",
               Cp1250ToUtf8(text).c_str());
  return FirstButton(buttons);
}

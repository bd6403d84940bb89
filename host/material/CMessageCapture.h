// Collects the material reader's message boxes while the editor reads, instead of showing them.
#pragma once

#include <QStringList>

#include "Cp1250.h"
#include "MessageBox.h"

// The host installs no message handler of its own in its copy of the reader, so none is put back afterwards.
class CMessageCapture {
 public:
  explicit CMessageCapture(QStringList& into) {
    SetMessageHandler([&into](MsgKind, const std::string& text, const std::string&, int) {
      into << QString::fromStdString(Cp1250ToUtf8(text));
      return static_cast<int>(mbOK);
    });
  }
  ~CMessageCapture() { SetMessageHandler({}); }
  CMessageCapture(const CMessageCapture&) = delete;
  CMessageCapture& operator=(const CMessageCapture&) = delete;
};

// Keeps Alt and a letter from being typed into a text field when no access key took it.
#pragma once

#include <QObject>

// Installed on the application: every window of the program, dialogs too. An access key whose button is off (or
// that nothing carries) reaches the field with the focus as a plain key press, and the field would insert the
// letter. AltGr, which types the Polish letters, is not Alt and passes.
class CAccessKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

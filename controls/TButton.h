// TButton: a push button that can close its form with a modal result and answer Enter or Escape.
#pragma once

#include <QPushButton>

#include "TControl.h"

enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

class TButton : public TControl<QPushButton> {
  Q_OBJECT

 public:
  explicit TButton(QWidget* parent = nullptr);  // 75 x 25

  std::string Caption() const { return ToCp1250(text()); }  // Windows-1250; "&x" makes Alt+x a shortcut
  void SetCaption(const std::string& caption) { setText(FromCp1250(caption)); }
  // A click with a modal result other than mrNone gives that result to the form and so closes a modal showing.
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int result) { modalResult_ = result; }
  bool Default() const { return default_; }  // the form's Enter key clicks it
  void SetDefault(bool isDefault);
  bool Cancel() const { return cancel_; }  // the form's Escape key clicks it
  void SetCancel(bool cancel) { cancel_ = cancel; }

 private:
  void Clicked();

  int modalResult_ = mrNone;
  bool default_ = false;
  bool cancel_ = false;
};

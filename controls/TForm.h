// TForm: a top-level window with border style, window state, key preview, auto-size and modal showing.
#pragma once

#include <QWidget>

#include "TControl.h"

class QEventLoop;
class TButton;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TPosition { poDesigned, poScreenCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

class TForm : public TControl<QWidget> {
  Q_OBJECT

 public:
  explicit TForm(QWidget* owner = nullptr);  // a window of its own even with an owner; button-face colour

  std::string Caption() const { return ToCp1250(windowTitle()); }  // Windows-1250
  void SetCaption(const std::string& caption) { setWindowTitle(FromCp1250(caption)); }
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle style);
  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState state);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition position) { position_ = position; }
  void SetClientSize(int width, int height);

  // The screen's logical resolution unless set otherwise.
  int PixelsPerInch() const;
  void SetPixelsPerInch(int dotsPerInch) { pixelsPerInch_ = dotsPerInch; }

  // With auto-size the client area follows the children: their bounding box, BorderWidth away from every edge.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int width);

  // With key preview the form's key events run before those of the focused control.
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool keyPreview) { keyPreview_ = keyPreview; }

  // However the form is shown (here, by show() or setVisible()), a centred form first centres itself on its screen.
  void Show();
  int ShowModal();  // runs until the form closes or gets a modal result; returns the result
  bool IsModal() const { return loop_ != nullptr; }
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int result);  // a result other than 0 during a modal showing closes the form
  void Close() { close(); }

  TNotifyEvent OnShow;
  std::function<void(QObject* sender, TCloseAction& action)> OnClose;

  void setVisible(bool visible) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  bool HandleFormKey(QKeyEvent* event);
  TButton* FindButton(bool wantDefault) const;
  void AdjustToChildren();
  void CentreOnScreen();
  void ApplyWindowFlags();

  TFormBorderStyle borderStyle_ = bsSizeable;
  TWindowState windowState_ = wsNormal;
  TPosition position_ = poDesigned;
  int pixelsPerInch_ = 0;
  bool autoSize_ = false;
  int borderWidth_ = 0;
  bool keyPreview_ = false;
  int modalResult_ = 0;
  QEventLoop* loop_ = nullptr;
};

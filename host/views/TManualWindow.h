// The program's own manual in a window of the program, opened by F1 and "Pomoc → Podręcznik".
#pragma once

#include <QObject>
#include <QWidget>

class QTextBrowser;

class TManualWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TManualWindow(QWidget* parent = nullptr);

  // Shows the section with this anchor ("pacjenci", "notatki" …); an empty one shows the contents.
  void ShowSection(const QString& section);
  QTextBrowser* Browser() const { return browser_; }

 private:
  QTextBrowser* browser_;
};

// Opens the manual over the window `from` belongs to, at a section; one manual per window, raised when open. A
// modal dialog's manual belongs to the dialog, which would otherwise block it.
TManualWindow* ShowManual(QWidget* from, const QString& section = QString());

// The section of the manual that tells of a window of the program; empty for the contents.
QString ManualSectionOf(const QWidget* window);

// F1 anywhere in the program opens the manual at the section of the window it was pressed in. Installed on the
// application by the main window.
class CManualKey : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

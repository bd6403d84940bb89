// The window's side of a journal that is only read: the words for it, the check of a large file in the background,
// and "Napraw dziennik…".
#pragma once

#include <QObject>
#include <functional>

#include "CJournal.h"

class QThread;
class QWidget;

class CJournalWatch : public QObject {
  Q_OBJECT
 public:
  using CQuestion = std::function<bool(const QString& title, const QString& text, const QString& goAhead)>;
  using CMessage = std::function<void(const QString& title, const QString& text, bool problem)>;

  CJournalWatch(CJournal& journal, QWidget* window);
  ~CJournalWatch() override;

  // What the window says at its top about a journal that is only read; empty for one that can be written.
  static QString Warning(const CJournal& journal);
  // Said before a training starts on a journal that is only read.
  static QString TrainingQuestion(const CJournal& journal);
  // Added to the report of a journal put in place of the last one (repaired, restored): the results the
  // recovery file gave it, and why it did not open for writing. newJournal: "Nowej bazy", "Przywróconej bazy".
  static QString ReopenedNote(const CJournal& journal, const QString& newJournal);

  // A journal file too large to check as it opened is checked now on a thread of its own; a damaged one then
  // opens read-only and changed() follows. Nothing happens for other journals.
  void CheckInBackground();
  bool IsChecking() const { return checker_ != nullptr; }

  // "Napraw dziennik…": asks, copies what still reads into a new journal on a thread of its own while the window
  // waits with a word on screen, says what came across and opens the new journal.
  void Repair(const CQuestion& question, const CMessage& message);

  // Runs the work on a thread of its own while the window shows the text and goes on drawing itself; returns when
  // the work has ended.
  static void RunWhileWaiting(QWidget* window, const QString& title, const QString& text,
                              const std::function<void()>& work);

 signals:
  // The journal went read-only, or a repaired one took its place: the window reads it again.
  void changed();

 private:
  CJournal& journal_;
  QWidget* window_;
  QThread* checker_ = nullptr;
};

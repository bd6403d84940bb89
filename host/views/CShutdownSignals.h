// SIGTERM and SIGHUP (shutdown, logout) as a Qt signal on the GUI thread, so the program closes the normal way.
#pragma once

#include <QObject>

class QSocketNotifier;

class CShutdownSignals : public QObject {
  Q_OBJECT
 public:
  // Catches both signals from now on; one object per program.
  explicit CShutdownSignals(QObject* parent = nullptr);
  ~CShutdownSignals() override;

 signals:
  void Requested(int signal);

 private:
  void Drain();

  QSocketNotifier* notifier_ = nullptr;
};

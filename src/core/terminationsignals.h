#pragma once
// SIGTERM, SIGINT and SIGHUP turned into a Qt signal on the event loop, through a
// socket pair written by the handler (no Qt call happens inside the handler).

#include <QObject>

class QSocketNotifier;

namespace chronelle
{

class TerminationSignals : public QObject
{
    Q_OBJECT
  public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

  signals:
    void terminationRequested(int signalNumber);

  private:
    void readSignal();
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace chronelle

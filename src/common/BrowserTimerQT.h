#ifndef KAVRA_BROWSERTIMERQT_H
#define KAVRA_BROWSERTIMERQT_H

#include "ITimer.h"

#include <QObject>

class QTimer;

// Lets a cast by name answer "KAVRA::ITimer" with the interface part.
Q_DECLARE_INTERFACE(KAVRA::ITimer, "KAVRA::ITimer")

// A host timer: a QTimer that calls a plain host function. Destroyed only in
// two deferred steps (dispose, then deleteLater), so that the host may dispose
// of it from inside its own callback.
class BrowserTimerQT : public QObject, public KAVRA::ITimer
{
    Q_OBJECT
    Q_INTERFACES(KAVRA::ITimer)

public:
    BrowserTimerQT(KAVRA::TimerCallback callback, int interval, bool singleShot, void *userData);
    ~BrowserTimerQT() override;

    void SetInterval(int milliseconds) override;
    void Stop() override;
    void Start() override;
    bool IsSingleShot() override;

public Q_SLOTS:
    void Fired();
    void Dispose();

private:
    QTimer *m_timer;
    KAVRA::TimerCallback m_callback;
    void *m_userData;
    int m_interval;
    bool m_singleShot;
};

#endif

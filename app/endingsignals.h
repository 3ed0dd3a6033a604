// The end the operator asks of the terminal (Ctrl+C, kill, a closed terminal), taken into the event loop.
#pragma once

#include <QtGlobal>

#include <memory>

class QSocketNotifier;

// Ctrl+C in the terminal, `kill` (set-up names both as the way to stop the
// program on a virtual display) and a closed terminal would end the process
// where it stands, leaving the latest records in the -wal beside the school
// file. The signal is taken into the event loop instead, and the program
// ends as if quit, with the status a shell gives such an end (128 + the
// signal). A signal while start-up waits for another desk's lock ends the
// wait at once; one during the rest of start-up ends the program once
// start-up is done.
class EndingSignals
{
public:
    EndingSignals();
    ~EndingSignals();

    EndingSignals(const EndingSignals &) = delete;
    EndingSignals &operator=(const EndingSignals &) = delete;

    // 128 + the signal once one has come, else 0.
    int exitCode() const;

private:
#ifdef Q_OS_UNIX
    std::unique_ptr<QSocketNotifier> m_notifier;
#endif
};

// The signal that asked the program to end (SIGINT, SIGTERM, SIGHUP), 0 while
// none has. Set by the handler itself: start-up's wait for another desk runs
// no event loop, and must give up at once, not when the lock is freed.
int endingSignal();

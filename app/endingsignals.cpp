// The ending signals' handler and the self-pipe that hands them to the event loop.
#include "app/endingsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

volatile std::sig_atomic_t g_endingSignal = 0;

#ifdef Q_OS_UNIX
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The pipe through which a signal handler hands its signal to the event loop.
int g_signalPipe[2] = {-1, -1};

void onEndingSignal(int signalNumber)
{
    // Only what is safe inside a signal handler: the flag and one byte into
    // the pipe. The code it interrupted may be about to read errno.
    const int savedErrno = errno;
    if (g_endingSignal == 0)
        g_endingSignal = signalNumber;
    const char byte = char(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[0], &byte, 1);
    errno = savedErrno;
}
#endif

} // namespace

int endingSignal()
{
    return int(g_endingSignal);
}

EndingSignals::EndingSignals()
{
#ifdef Q_OS_UNIX
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(g_signalPipe[1], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
        char byte = 0;
        if (::read(g_signalPipe[1], &byte, 1) != 1)
            return;
        QCoreApplication::exit(exitCode());
    });
    struct sigaction action = {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kSignals)
        ::sigaction(signalNumber, &action, nullptr);
#endif
}

EndingSignals::~EndingSignals()
{
#ifdef Q_OS_UNIX
    if (!m_notifier)
        return;
    for (const int signalNumber : kSignals)
        ::signal(signalNumber, SIG_DFL);
    m_notifier.reset();
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
#endif
}

int EndingSignals::exitCode() const
{
    const int signalNumber = endingSignal();
    return signalNumber != 0 ? 128 + signalNumber : 0;
}

// The work a start does once on a file an earlier version wrote, and the small window that says what start-up waits for.
#include "core/startuppreparation.h"

#include "core/dashboardtotals.h"
#include "core/database.h"
#include "core/schema.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QLockFile>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <QWindow>

namespace StartupPreparation {

QString createdObjectName(const QString &statement)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?(?:INDEX|TABLE|TRIGGER)\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(statement).captured(1);
}

bool createsIndex(const QString &statement)
{
    static const QRegularExpression createIndex(QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?INDEX\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    return createIndex.match(statement).hasMatch();
}

QList<Step> steps()
{
    QList<Step> all;
    for (const QString &statement : Schema::startupExtras()) {
        if (!createsIndex(statement))
            continue;
        const QString name = createdObjectName(statement);
        Step step;
        step.isNeeded = [name](const QSqlDatabase &db) {
            // A failed look counts as missing: the step then runs and reports.
            return !schemaObjectExists(db, QStringLiteral("index"), name);
        };
        step.run = [statement](const QSqlDatabase &db, QString *error) {
            QSqlQuery query(db);
            if (query.exec(statement))
                return true;
            if (error)
                *error = query.lastError().text();
            return false;
        };
        all << step;
    }
    Step totals;
    totals.isNeeded = [](const QSqlDatabase &db) { return !DashboardTotals::isComplete(db); };
    totals.run = [](const QSqlDatabase &db, QString *error) {
        QSqlError failure;
        if (DashboardTotals::ensure(db, &failure))
            return true;
        if (error)
            *error = failure.text();
        return false;
    };
    all << totals;
    return all;
}

QList<Step> pendingSteps(const QSqlDatabase &db, const QList<Step> &all)
{
    QList<Step> pending;
    for (const Step &step : all) {
        if (step.isNeeded(db))
            pending << step;
    }
    return pending;
}

QString preparingMarkerPath(const QString &databasePath)
{
    return databasePath + QStringLiteral(".preparing");
}

bool otherStartIsPreparing(const QString &databasePath)
{
    // A marker whose process is gone is taken over (and so released) here.
    QLockFile probe(preparingMarkerPath(databasePath));
    if (!probe.tryLock(0))
        return probe.error() == QLockFile::LockFailedError;
    probe.unlock();
    return false;
}

QString titleText(Reason reason)
{
    switch (reason) {
    case Reason::Preparing:
        return QStringLiteral("Preparing the school file");
    case Reason::WaitingForOtherDesk:
        return QStringLiteral("Waiting for the school file");
    case Reason::WaitingForPreparation:
        return QStringLiteral("The school file is being prepared");
    }
    return QString();
}

QString detailText(Reason reason)
{
    switch (reason) {
    case Reason::Preparing:
        return QStringLiteral("The school file was written by an earlier version of Quillmere. It is being prepared "
                              "once for this version; Quillmere opens when it is ready.");
    case Reason::WaitingForOtherDesk:
        return QStringLiteral("Another desk is busy saving to the school file. Quillmere opens as soon as it is "
                              "free; nothing is lost by waiting.");
    case Reason::WaitingForPreparation:
        return QStringLiteral("Another start of Quillmere is preparing the school file for this version. This "
                              "start opens the school as soon as it is ready.");
    }
    return QString();
}

} // namespace StartupPreparation

StartupProgressWindow::StartupProgressWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_title(new QLabel(this))
    , m_detail(new QLabel(this))
    , m_progress(new QProgressBar(this))
{
    setObjectName(QStringLiteral("startupProgressWindow"));
    setWindowTitle(QStringLiteral("Quillmere"));
    m_title->setObjectName(QStringLiteral("lblStartupTitle"));
    m_detail->setObjectName(QStringLiteral("lblStartupDetail"));
    m_progress->setObjectName(QStringLiteral("progressStartup"));
    for (QLabel *label : {m_title, m_detail})
        label->setTextFormat(Qt::PlainText);
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    m_title->setFont(bold);
    m_detail->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(12);
    layout->addWidget(m_title);
    layout->addWidget(m_detail);
    layout->addWidget(m_progress);
    setFixedWidth(440);
}

void StartupProgressWindow::showReason(StartupPreparation::Reason reason, int stepCount)
{
    m_reason = reason;
    m_title->setText(StartupPreparation::titleText(reason));
    m_detail->setText(StartupPreparation::detailText(reason));
    if (reason == StartupPreparation::Reason::Preparing && stepCount > 0) {
        m_progress->setRange(0, stepCount);
        m_progress->setValue(0);
        m_progress->setFormat(QStringLiteral("%v of %m steps done"));
        m_progress->setTextVisible(true);
    } else {
        // Nobody here knows how long the other desk or start takes.
        m_progress->setRange(0, 0);
        m_progress->setTextVisible(false);
    }
    if (!isVisible()) {
        adjustSize();
        show();
        // The window manager maps a new window in its own time; until it has,
        // nothing painted shows. The work that follows keeps the event loop
        // waiting, so the window is let appear first (for a moment at most).
        QElapsedTimer waited;
        waited.start();
        while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < 1000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    // Painted now, not when the event loop next runs.
    repaint();
    QApplication::processEvents();
}

void StartupProgressWindow::setStepsDone(int done)
{
    m_progress->setValue(done);
    m_progress->repaint();
    QApplication::processEvents();
}

void StartupProgressWindow::closeEvent(QCloseEvent *event)
{
    // The preparation runs to its end (a few seconds at most); a wait for
    // someone else may be given up.
    if (m_reason == StartupPreparation::Reason::Preparing) {
        event->ignore();
        return;
    }
    m_closed = true;
    QWidget::closeEvent(event);
}

// Start-up: font, icon, the database file and its shared tables, the main window.
#include "core/startup.h"

#include "core/apppaths.h"
#include "core/database.h"
#include "core/mainwindow.h"
#include "core/prompts.h"
#include "core/schema.h"

#include <QApplication>
#include <QDebug>
#include <QFontDatabase>
#include <QIcon>
#include <QSqlError>
#include <QSqlQuery>

void initQuillmereResources()
{
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(fonts);
}

bool installApplicationFont(QApplication &app)
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/my-font.ttf"));
    if (id == -1) {
        qDebug() << "Custom font failed to load. Using system default.";
        return false;
    }
    const QString family = QFontDatabase::applicationFontFamilies(id).value(0);
    QFont font(family);
    font.setWeight(QFont::Medium);
    font.setPointSize(10);
    QApplication::setFont(font);
    // The size and weight come from the application font alone: in the style
    // sheet they would override every font a form gives its titles (a 15 pt
    // bold header would show at 10 pt regular).
    app.setStyleSheet(QStringLiteral("* { font-family: '%1'; }").arg(family));
    return true;
}

bool openStartupDatabase()
{
    QSqlDatabase db = QSqlDatabase::contains(QLatin1String(kMainConnection))
        ? QSqlDatabase::database(QLatin1String(kMainConnection), true)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kMainConnection));
    db.setDatabaseName(AppPaths::databaseFilePath());
    if (!db.open()) {
        Prompts::critical(nullptr, QStringLiteral("Database Error"),
                          QStringLiteral("Failed to open database!\n\nPath: %1\nError: %2")
                              .arg(db.databaseName(), db.lastError().text()));
        return false;
    }

    QSqlQuery pragmas(db);
    for (const QString &pragma : Schema::startupPragmas())
        pragmas.exec(pragma);

    QString lastError;
    if (!Schema::createSharedTables(db, &lastError))
        qDebug().noquote() << "Warning: Some tables failed to create. Last Error:" << lastError;
    return true;
}

MainWindow *startQuillmere(QApplication &app, int *exitCode)
{
    installApplicationFont(app);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app_logo.png")));

    if (!openStartupDatabase()) {
        *exitCode = -1;
        return nullptr;
    }

    auto *window = new MainWindow;
    if (window->lockDismissed()) {
        delete window;
        *exitCode = 0;
        return nullptr;
    }
    *exitCode = 0;
    return window;
}

int runQuillmere(QApplication &app)
{
    initQuillmereResources();
    int exitCode = 0;
    MainWindow *window = startQuillmere(app, &exitCode);
    if (!window)
        return exitCode;
    window->show();
    // The main window lives until the process ends.
    return app.exec();
}

// The ordered keyword table that ties the main window's actions to its triggers.
#pragma once

#include <QString>
#include <QStringList>

class MainWindow;

struct ActionRoute
{
    int row;                  // 1-based row of the table
    QStringList textContains; // T contains one of these
    QStringList textEquals;   // or T equals one of these
    QStringList nameContains; // or O contains one of these
    QStringList nameEquals;   // or O equals one of these
    const char *target;       // the trigger's name
    void (MainWindow::*slot)(); // the trigger itself
};

// The table, top row first.
const QList<ActionRoute> &actionRoutes();

// The first row matching an action's text and object name (both lower-cased
// and trimmed here), or nullptr when none does.
const ActionRoute *routeForAction(const QString &text, const QString &objectName);

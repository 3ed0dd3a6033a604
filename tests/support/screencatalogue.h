// Every window class of the program, one row each, for the tests that go through all screens.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

struct ScreenRow
{
    QString name;                     // the class name, shown in the tests' output
    std::function<QWidget *()> build; // a new, parentless instance, as the main window builds it
};

// The screens of every subsystem built so far. A new screen adds one row in
// its subsystem's block of screencatalogue.cpp; the dialog readability and
// window placement tests then cover it. Each row is built inside a test case
// that has a fresh TestDatabase, and the fixture deletes it.
const QList<ScreenRow> &allScreens();

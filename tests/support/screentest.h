// Driving screens in tests: widgets by object name, combo items, list cells and clicks, top-level windows.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace ScreenTest {

// The time given to a wait for work the test has set going (a reply, a
// window shown, a view committing its edit), where Qt's waits ask for one:
// longer than any run. A slow machine is no fault; a wait that never ends is
// stopped by the test runner's own timeout.
constexpr int kNoTimeLimit = 24 * 60 * 60 * 1000;

// Runs the step inside the application's event loop and returns the code the
// loop ended with. However long the step takes on a busy machine is no fault:
// a step that never ends the loop is stopped by the test runner's own
// timeout. (A guard time an older caller still passes is not used.)
inline int exitCodeWhile(const std::function<void()> &step, int = 0)
{
    QTimer::singleShot(0, qApp, step);
    return QCoreApplication::exec();
}

// The named child of a screen; the test stops when the form lacks it.
template<typename T>
T *child(QWidget *screen, const char *name)
{
    T *widget = screen->findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("widget %s not found", name);
    return widget;
}

inline QStringList comboItems(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Selects the item with this exact text; false when the combo lacks it.
inline bool choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    return true;
}

inline QString itemText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

inline QStringList columnTexts(const QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << itemText(table, row, column);
    return texts;
}

inline QStringList rowTexts(const QTableWidget *table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column)
        texts << itemText(table, row, column);
    return texts;
}

inline QStringList headerTexts(const QTableWidget *table)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column)
        texts << (table->horizontalHeaderItem(column) ? table->horizontalHeaderItem(column)->text() : QString());
    return texts;
}

// Everything a grid's items hold, item by item: the flags and every data
// role up to `lastRole`, as text. Two grids that give the same list show
// and keep the same.
inline QStringList itemStates(const QTableWidget *table, int lastRole)
{
    QStringList states;
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            const QTableWidgetItem *item = table->item(row, column);
            if (!item) {
                states << QStringLiteral("no item");
                continue;
            }
            QStringList roles{QString::number(int(item->flags()))};
            for (int role = 0; role <= lastRole; ++role) {
                QString text;
                QDebug(&text) << item->data(role);
                roles << text;
            }
            states << roles.join(QLatin1Char('|'));
        }
    }
    return states;
}

// The row of the list whose column holds the text; -1 when none does.
inline int rowWith(const QTableWidget *table, int column, const QString &text)
{
    return columnTexts(table, column).indexOf(text);
}

inline QPoint cellCentre(QTableWidget *table, int row, int column)
{
    return table->visualRect(table->model()->index(row, column)).center();
}

// A person's click on a visible cell (the table's screen must be shown).
inline void clickCell(QTableWidget *table, int row, int column)
{
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cellCentre(table, row, column));
}

// QTest's double click sends only the second press; a person's double click
// starts with a whole first click, which the view needs to know the cell.
inline void doubleClickCell(QTableWidget *table, int row, int column)
{
    const QPoint at = cellCentre(table, row, column);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
}

// The push button placed in a list cell.
inline QPushButton *cellButton(QTableWidget *table, int row, int column)
{
    return qobject_cast<QPushButton *>(table->cellWidget(row, column));
}

// Top-level windows with this object name (screens are parentless).
inline QList<QWidget *> windowsNamed(const QString &objectName)
{
    QList<QWidget *> found;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == objectName)
            found << window;
    }
    return found;
}

// The one top-level window with this object name; null when there is none or more than one.
inline QWidget *onlyWindow(const QString &objectName)
{
    const QList<QWidget *> windows = windowsNamed(objectName);
    return windows.size() == 1 ? windows.first() : nullptr;
}

} // namespace ScreenTest

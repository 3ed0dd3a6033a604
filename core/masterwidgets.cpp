// Widget helpers of the academic master screens: list cells, combo choices from stored values, keys.
#include "core/masterwidgets.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QString>
#include <QTableWidgetItem>
#include <QVariant>

#include <algorithm>

QTableWidgetItem *readOnlyItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

QTableWidgetItem *copyWithText(const QTableWidgetItem &pattern, const QString &text)
{
    QTableWidgetItem *item = pattern.clone();
    item->setText(text);
    return item;
}

void selectTextOrPlaceholder(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

void refillChoices(QComboBox *combo, const QString &placeholder, const QStringList &items)
{
    const QSignalBlocker blocker(combo);
    const QString chosen = combo->currentIndex() > 0 ? combo->currentText() : QString();
    combo->clear();
    combo->addItem(placeholder);
    combo->addItems(items);
    selectTextOrPlaceholder(combo, chosen);
}

void selectDataOrPlaceholder(QComboBox *combo, const QString &data, int role)
{
    int found = 0;
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant value = combo->itemData(i, role);
        if (value.isValid() && value.toString() == data) {
            found = i;
            break;
        }
    }
    combo->setCurrentIndex(found);
}

QString cellText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

QString trimmedCellText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text().trimmed() : QString();
}

void saveOnEnterKeys(QWidget *screen, const std::function<void()> &save)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *shortcut = new QShortcut(QKeySequence(key), screen);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, screen, save);
    }
}

QList<QStringList> tableTexts(const QTableWidget *table)
{
    QList<QStringList> rows;
    rows.reserve(table->rowCount());
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column) {
            const QTableWidgetItem *item = table->item(row, column);
            cells << (item ? item->text() : QString());
        }
        rows << cells;
    }
    return rows;
}

void fixColumnForFigures(QTableWidget *table, int column, const QString &widestFigure)
{
    // The heading's size depends on the style sheets, which apply on polish.
    table->ensurePolished();
    QHeaderView *header = table->horizontalHeader();
    header->ensurePolished();
    QFont bold = table->font();
    bold.setBold(true);
    // A cell's text keeps the style's margin on both sides, and the grid line.
    const int cellMargin = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1) + 1;
    const int figureWidth = QFontMetrics(bold).horizontalAdvance(widestFigure) + cellMargin + 8;
    header->setSectionResizeMode(column, QHeaderView::Fixed);
    header->resizeSection(column, std::max(header->sectionSizeHint(column), figureWidth));
}

void sizeColumnsFromRowsInView(QHeaderView *header)
{
    header->setResizeContentsPrecision(kSizingRows);
}

QuietTableFill::QuietTableFill(QTableWidget *table)
    : m_table(table)
    , m_updatesWereEnabled(table->updatesEnabled())
    , m_signalsWereBlocked(table->model()->signalsBlocked())
{
    m_table->setUpdatesEnabled(false);
    m_table->model()->blockSignals(true);
}

QuietTableFill::~QuietTableFill()
{
    QAbstractItemModel *model = m_table->model();
    model->blockSignals(m_signalsWereBlocked);
    const int rows = model->rowCount();
    const int columns = model->columnCount();
    if (!m_signalsWereBlocked && rows > 0 && columns > 0)
        emit model->dataChanged(model->index(0, 0), model->index(rows - 1, columns - 1));
    m_table->setUpdatesEnabled(m_updatesWereEnabled);
}

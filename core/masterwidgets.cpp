// Widget helpers of the academic master screens: list cells, combo choices from stored values, keys.
#include "core/masterwidgets.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QShortcut>
#include <QSignalBlocker>
#include <QScrollBar>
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

namespace {

// Keeps one column of a list at the width its texts need (see
// keepColumnTextWhole). It lives as long as the list's header, which goes
// before the list's items: their removal as the list is destroyed would
// otherwise ask a list half gone for its widths.
class WholeTextColumn : public QObject
{
public:
    WholeTextColumn(QTableWidget *table, int column, ColumnRoom room)
        : QObject(table->horizontalHeader())
        , m_table(table)
        , m_column(column)
        , m_room(room)
    {
        QHeaderView *header = table->horizontalHeader();
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        // The last column would otherwise take the room this one is given.
        if (room == ColumnRoom::TakesTheRoomLeft && column != table->columnCount() - 1)
            header->setStretchLastSection(false);
        sizeColumnsFromRowsInView(header);
        m_ownWidth = header->sectionSize(column);

        // A screen fills its list cell by cell, and every cell reports a
        // change: measuring the rows in view for each of them took seconds
        // on a day book of a thousand lines. The width is worked out once
        // the filling is done, when control is back in the event loop
        // (before anything is painted).
        const auto refitSoon = [this] { fitSoon(); };
        QAbstractItemModel *model = table->model();
        connect(model, &QAbstractItemModel::dataChanged, this, refitSoon);
        connect(model, &QAbstractItemModel::rowsInserted, this, refitSoon);
        connect(model, &QAbstractItemModel::rowsRemoved, this, refitSoon);
        connect(model, &QAbstractItemModel::modelReset, this, refitSoon);
        connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fit(); });
        connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int newSize) {
            if (column != m_column)
                fit();
            else if (!m_fitting)
                m_ownWidth = newSize; // the operator's own choice
        });
        table->viewport()->installEventFilter(this);
        fit();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_table->viewport() && event->type() == QEvent::Resize)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void fitSoon()
    {
        if (m_fitPending)
            return;
        m_fitPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_fitPending = false;
                fit();
            },
            Qt::QueuedConnection);
    }

    void fit()
    {
        if (m_fitting || m_table->isColumnHidden(m_column))
            return;
        m_fitting = true;
        QHeaderView *header = m_table->horizontalHeader();
        // What a column sized to its contents would take: the heading and
        // the texts of the rows in view, each in its own font.
        const int needed = std::max(header->sectionSizeHint(m_column),
                                    static_cast<const QAbstractItemView *>(m_table)->sizeHintForColumn(m_column));
        int width = std::max(needed, m_ownWidth);
        if (m_room == ColumnRoom::TakesTheRoomLeft) {
            int others = 0;
            for (int column = 0; column < m_table->columnCount(); ++column) {
                if (column != m_column && !m_table->isColumnHidden(column))
                    others += header->sectionSize(column);
            }
            width = std::max(needed, m_table->viewport()->width() - others);
        }
        if (header->sectionSize(m_column) != width)
            header->resizeSection(m_column, width);
        m_fitting = false;
    }

    QTableWidget *m_table;
    int m_column;
    ColumnRoom m_room;
    int m_ownWidth = 0;
    bool m_fitting = false;
    bool m_fitPending = false;
};

} // namespace

void keepColumnTextWhole(QTableWidget *table, int column, ColumnRoom room)
{
    new WholeTextColumn(table, column, room);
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

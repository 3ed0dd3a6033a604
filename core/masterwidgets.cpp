// Widget helpers shared by the screens: list cells, combo choices from stored values, list widths, keys.
#include "core/masterwidgets.h"

#include "core/fieldtext.h"
#include "core/masterlists.h"
#include "core/prompts.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPointer>
#include <QShortcut>
#include <QSignalBlocker>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QToolTip>
#include <QString>
#include <QTableWidgetItem>
#include <QVariant>

#include <algorithm>

void showSaveFailure(QWidget *screen, bool refused, const QString &error, const QString &title,
                     const QString &prefix)
{
    if (refused)
        Prompts::warning(screen, FieldText::refusalTitle(), error);
    else
        Prompts::critical(screen, title, prefix + error);
}

void showSaveFailure(QWidget *screen, const WriteResult &result, const QString &title, const QString &prefix)
{
    showSaveFailure(screen, result.refused, result.error, title, prefix);
}

bool showTextRefusal(QWidget *screen, const QString &refusal)
{
    if (refusal.isEmpty())
        return false;
    Prompts::warning(screen, FieldText::refusalTitle(), FieldText::refusalMessage(refusal));
    return true;
}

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

void fixColumnForFigures(QTableView *table, int column, const QString &widestFigure)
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

void sizeColumnsFromRowsInView(QHeaderView *header, int rows)
{
    header->setResizeContentsPrecision(rows);
}

namespace {

// A name that gives way keeps at least the width of its heading, or of this
// many letters where that is wider.
constexpr int kLeastLetters = 12;

// The widths of name columns that share `room`: each what it needs while all
// fit, the room left over shared evenly; otherwise the short ones keep their
// need and the long ones share the rest equally, none below its least width.
QList<int> sharedWidths(const QList<int> &needs, const QList<int> &least, int room)
{
    const int count = int(needs.size());
    QList<int> widths = needs;
    int needed = 0;
    for (int need : needs)
        needed += need;
    if (needed <= room) {
        const int spare = room - needed;
        for (int i = 0; i < count; ++i)
            widths[i] += spare / count + (i < spare % count ? 1 : 0);
        return widths;
    }
    QList<int> order(count);
    for (int i = 0; i < count; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&needs](int a, int b) { return needs.at(a) < needs.at(b); });
    int left = std::max(room, 0);
    int sharing = count;
    for (int i : order) {
        const int share = left / sharing;
        widths[i] = std::max(std::min(needs.at(i), share), least.at(i));
        left = std::max(left - widths.at(i), 0);
        --sharing;
    }
    return widths;
}

// The widths of name columns and of narration columns that give way before
// them, sharing `room`: while everything fits, as sharedWidths; otherwise
// the names take what they need, as far as the room holds them beside the
// narrations' least widths, and the narrations share what is left.
QList<int> namesBeforeNarrations(const QList<int> &needs, const QList<int> &least, const QList<bool> &narration,
                                 int room)
{
    int needed = 0;
    int narrationsLeast = 0;
    QList<int> nameNeeds, nameLeast, narrationNeeds, narrationLeast;
    for (int i = 0; i < needs.size(); ++i) {
        needed += needs.at(i);
        if (narration.at(i)) {
            narrationNeeds << needs.at(i);
            narrationLeast << least.at(i);
            narrationsLeast += least.at(i);
        } else {
            nameNeeds << needs.at(i);
            nameLeast << least.at(i);
        }
    }
    if (needed <= room || narrationNeeds.isEmpty() || nameNeeds.isEmpty())
        return sharedWidths(needs, least, room);

    int namesNeeded = 0;
    for (int need : nameNeeds)
        namesNeeded += need;
    const QList<int> nameWidths = namesNeeded <= room - narrationsLeast
        ? nameNeeds
        : sharedWidths(nameNeeds, nameLeast, room - narrationsLeast);
    int namesTaken = 0;
    for (int width : nameWidths)
        namesTaken += width;
    const QList<int> narrationWidths = sharedWidths(narrationNeeds, narrationLeast, room - namesTaken);

    QList<int> widths;
    int nextName = 0;
    int nextNarration = 0;
    for (int i = 0; i < needs.size(); ++i)
        widths << (narration.at(i) ? narrationWidths.at(nextNarration++) : nameWidths.at(nextName++));
    return widths;
}

// Sizes the name columns of a list (see keepNamesReadable). It lives as
// long as the list's header, which goes before the list's items: their
// removal as the list is destroyed would otherwise ask a list half gone for
// its widths.
class ReadableNames : public QObject
{
public:
    ReadableNames(QTableView *table, const QList<int> &columns, ColumnRoom room, const QList<int> &narrations)
        : QObject(table->horizontalHeader())
        , m_table(table)
        , m_columns(columns + narrations)
        , m_narrations(narrations)
        , m_room(room)
    {
        QHeaderView *header = table->horizontalHeader();
        m_ownWidths = QList<int>(m_columns.size(), -1);
        prepareColumns();
        if (room == ColumnRoom::GivesWayToFigures) {
            // The names take the room there is; a stretched last column would
            // take it from them, or push the figures beside it out of view.
            header->setStretchLastSection(false);
            // A row is one line high: wrapped, a text that gave way showed its
            // first words alone ("Online / UPI - Adm: …"), on one line it
            // shows as much as the column holds.
            table->setWordWrap(false);
        }
        sizeColumnsFromRowsInView(header);

        // A screen fills its list cell by cell, and every cell reports a
        // change: measuring the rows in view for each of them took seconds
        // on a day book of a thousand lines. The widths are worked out once
        // the filling is done, when control is back in the event loop
        // (before anything is painted).
        watchModel();
        // A list given its model (or its columns) after this was set up
        // reports it here.
        connect(header, &QHeaderView::sectionCountChanged, this, [this] {
            watchModel();
            fitSoon();
        });
        connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fit(); });
        connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int newSize) {
            const qsizetype index = m_columns.indexOf(column);
            if (index < 0)
                fit();
            else if (!m_fitting && !m_preparing)
                m_ownWidths[index] = newSize; // the operator's own choice
        });
        table->viewport()->installEventFilter(this);
        fit();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_table->viewport()) {
            if (event->type() == QEvent::Resize)
                fit();
            else if (event->type() == QEvent::ToolTip && showWholeText(static_cast<QHelpEvent *>(event)))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The name columns are sized here, not by the header. A list that gets
    // its columns, or a model reset, after this was set up makes its new
    // sections in the list's own mode: they are taken back here.
    void prepareColumns()
    {
        QHeaderView *header = m_table->horizontalHeader();
        m_preparing = true;
        for (int i = 0; i < m_columns.size(); ++i) {
            const int column = m_columns.at(i);
            if (column >= header->count())
                continue;
            if (header->sectionResizeMode(column) != QHeaderView::Interactive)
                header->setSectionResizeMode(column, QHeaderView::Interactive);
            if (m_ownWidths.at(i) < 0)
                m_ownWidths[i] = header->sectionSize(column);
        }
        m_preparing = false;
    }

    void watchModel()
    {
        QAbstractItemModel *model = m_table->model();
        if (model == m_model)
            return;
        if (m_model)
            disconnect(m_model, nullptr, this, nullptr);
        m_model = model;
        if (!model)
            return;
        const auto refitSoon = [this] { fitSoon(); };
        connect(model, &QAbstractItemModel::dataChanged, this, refitSoon);
        connect(model, &QAbstractItemModel::rowsInserted, this, refitSoon);
        connect(model, &QAbstractItemModel::rowsRemoved, this, refitSoon);
        connect(model, &QAbstractItemModel::modelReset, this, refitSoon);
        connect(model, &QAbstractItemModel::layoutChanged, this, refitSoon);
    }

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

    // What a column sized to its contents would take: the heading and the
    // texts of the rows in view, each in its own font.
    int needed(int column) const
    {
        return std::max(m_table->horizontalHeader()->sectionSizeHint(column),
                        static_cast<const QAbstractItemView *>(m_table)->sizeHintForColumn(column));
    }

    void fit()
    {
        if (m_fitting)
            return;
        m_fitting = true;
        prepareColumns();
        QHeaderView *header = m_table->horizontalHeader();
        QList<int> shown;
        QList<int> needs;
        QList<int> least;
        QList<bool> narration;
        const int letters = m_table->fontMetrics().averageCharWidth() * kLeastLetters;
        for (int i = 0; i < m_columns.size(); ++i) {
            const int column = m_columns.at(i);
            if (column >= header->count() || m_table->isColumnHidden(column))
                continue;
            const int need = needed(column);
            if (m_room == ColumnRoom::OwnWidth) {
                resize(column, std::max(need, m_ownWidths.at(i)));
                continue;
            }
            shown << column;
            needs << need;
            least << std::min(need, std::max(header->sectionSizeHint(column), letters));
            narration << m_narrations.contains(column);
        }
        if (!shown.isEmpty()) {
            int others = 0;
            for (int column = 0; column < header->count(); ++column) {
                if (!m_columns.contains(column) && !m_table->isColumnHidden(column))
                    others += header->sectionSize(column);
            }
            const QList<int> widths =
                namesBeforeNarrations(needs, least, narration, m_table->viewport()->width() - others);
            for (int i = 0; i < shown.size(); ++i)
                resize(shown.at(i), widths.at(i));
        }
        m_fitting = false;
    }

    void resize(int column, int width)
    {
        if (m_table->horizontalHeader()->sectionSize(column) != width)
            m_table->horizontalHeader()->resizeSection(column, width);
    }

    // A name or narration that gave way shows whole where the pointer rests
    // on it; a cell with a tip of its own keeps that tip.
    bool showWholeText(QHelpEvent *help) const
    {
        const QModelIndex index = m_table->indexAt(help->pos());
        if (!index.isValid() || !m_columns.contains(index.column()) || index.data(Qt::ToolTipRole).isValid())
            return false;
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty() || m_table->sizeHintForIndex(index).width() <= m_table->columnWidth(index.column()))
            return false;
        QToolTip::showText(help->globalPos(), text, m_table->viewport(), m_table->visualRect(index));
        return true;
    }

    QTableView *m_table;
    QList<int> m_columns; // the names, then the narrations
    QList<int> m_narrations;
    ColumnRoom m_room;
    QList<int> m_ownWidths;
    QPointer<QAbstractItemModel> m_model;
    bool m_fitting = false;
    bool m_preparing = false;
    bool m_fitPending = false;
};

} // namespace

void keepNamesReadable(QTableView *table, const QList<int> &nameColumns, ColumnRoom room,
                       const QList<int> &narrationColumns)
{
    new ReadableNames(table, nameColumns, room, narrationColumns);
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

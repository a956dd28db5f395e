/*
 * Holds the rights query's rows in memory and shows them as a five-column table. The first column
 * is the description, with top-level entries in bold white on green; the other four are the
 * rights, shown as check boxes. load rebuilds everything under a model reset and indexes each menu
 * id's first row, plus every row of an id seen more than once. setRight and setRights change
 * values without a signal, so many rows can change before one refresh tells the views. setData,
 * which the views call, writes a single cell and signals it.
 */
#include "security/rightsmodel.h"

#include "db/query.h"

#include <QBrush>
#include <QFont>

namespace {

const QColor kTopLevelBackground(0, 128, 0);
const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");

} // namespace

RightsModel::RightsModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void RightsModel::load(Query& rights)
{
    beginResetModel();
    m_rows.clear();
    m_rowOf.clear();
    m_repeated.clear();
    const int count = rights.rowCount();
    m_rows.reserve(count);
    m_rowOf.reserve(count);
    const int id = rights.columnIndex(QStringLiteral("Id"));
    const int parent = rights.columnIndex(QStringLiteral("Parent"));
    const int description = rights.columnIndex(QStringLiteral("Description"));
    const int columns[4] = { rights.columnIndex(QStringLiteral("AccessRight")), rights.columnIndex(QStringLiteral("AddRight")),
        rights.columnIndex(QStringLiteral("ModifyRight")), rights.columnIndex(QStringLiteral("DeleteRight")) };
    // Every row is read: its values are taken as they are held, and the flags,
    // "Y" or "N" in all but odd rows, share one text each.
    const RowStore& held = rights.fetchedRows();
    // The usual flags come back as the shared kYes or kNo strings. Any other value is kept as its
    // own text, and data then shows it unchecked.
    const auto flag = [&held](int r, int column) {
        const std::optional<QByteArrayView> bytes = held.utf8(r, column);
        if (bytes && *bytes == QByteArrayView("Y"))
            return kYes;
        if (bytes && *bytes == QByteArrayView("N"))
            return kNo;
        return held.text(r, column);
    };
    for (int r = 0; r < count; ++r) {
        RightsRow row;
        row.id = held.integer(r, id);
        row.parent = held.integer(r, parent);
        row.description = held.text(r, description);
        for (int c = 0; c < 4; ++c)
            row.rights[c] = flag(r, columns[c]);
        // The first row of an entry is the one the screen names; a repeated
        // entry also keeps all its rows for the cascade.
        const auto first = m_rowOf.constFind(row.id);
        // An id seen a second time starts its repeated list with its first row. For example, id 5
        // in rows 3 and 9 gives m_rowOf 3 and m_repeated {3, 9}, and a third row 14 makes it {3,
        // 9, 14}. The rows go in rising order, which the search in cascadeRows needs.
        if (first == m_rowOf.constEnd()) {
            m_rowOf.insert(row.id, r);
        } else {
            QVector<int>& rows = m_repeated[row.id];
            if (rows.isEmpty())
                rows.append(*first);
            rows.append(r);
        }
        m_rows.append(std::move(row));
    }
    endResetModel();
}

void RightsModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_rowOf.clear();
    m_repeated.clear();
    endResetModel();
}

void RightsModel::setRights(int r, const QString& value)
{
    // Sets all four rights of the row at once, with no signal; a refresh must follow.
    for (QString& right : m_rows[r].rights)
        right = value;
}

// An empty range, such as refreshAll on an empty model (0 to -1), emits nothing. The range covers
// only the Access to Delete columns.
void RightsModel::refresh(int firstRow, int lastRow)
{
    // Only the rights change between loads: the views repaint their check
    // boxes, not the descriptions, whose text is the costly part to draw.
    if (firstRow <= lastRow)
        emit dataChanged(index(firstRow, Access), index(lastRow, ColumnCount - 1), { Qt::CheckStateRole });
}

void RightsModel::setTitle(int column, const QString& title)
{
    m_titles[column] = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

// A valid parent gets no rows, which keeps the model a flat table.
int RightsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int RightsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant RightsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const RightsRow& row = m_rows.at(index.row());
    if (index.column() == Description) {
        switch (role) {
        case Qt::DisplayRole:
            return row.description;
        case Qt::BackgroundRole:
            return row.topLevel() ? QVariant(QBrush(kTopLevelBackground)) : QVariant();
        case Qt::ForegroundRole:
            return row.topLevel() ? QVariant(QBrush(Qt::white)) : QVariant();
        case Qt::FontRole:
            if (row.topLevel()) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        default:
            return {};
        }
    }
    // Only the exact value "Y" shows as checked; "N" and any odd flag show unchecked.
    if (role == Qt::CheckStateRole)
        return row.rights[index.column() - Access] == kYes ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool RightsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The description column and any role other than check state are refused. Whatever value
    // arrives, the write stores only "Y" or "N".
    if (!index.isValid() || index.column() == Description || role != Qt::CheckStateRole)
        return false;
    setRight(index.row(), Column(index.column()), value.toInt() == Qt::Checked ? kYes : kNo);
    emit dataChanged(index, index, { Qt::CheckStateRole });
    return true;
}

Qt::ItemFlags RightsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the rights columns carry ItemIsUserCheckable, which CheckBoxCell requires before it
    // toggles a cell.
    return index.column() == Description ? base : base | Qt::ItemIsUserCheckable;
}

QVariant RightsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections outside the five columns give no data.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return m_titles[section];
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

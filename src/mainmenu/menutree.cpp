/*
 * Presents the rows of one query as a one-column tree model for a given view. When the query
 * opens, rebuild reads every row once and lays the tree out as a flat vector of nodes; each node
 * records its query row, its parent node, its place among its siblings and a consecutive run of
 * children. When the query closes, the vector is emptied. Every model index carries its node
 * number as the internal id, so index, parent, rowCount, flags and data only look up that vector,
 * and text is read from the query when a role asks for it. Making an entry current in the view
 * moves the query to that entry's row.
 */
#include "mainmenu/menutree.h"

#include "db/query.h"
#include "toolkit/pictures.h"

#include <QHash>
#include <QIcon>
#include <QItemSelectionModel>
#include <QTreeView>

MenuTreeBinding::MenuTreeBinding(QTreeView* tree, Query* query, QObject* parent)
    : QAbstractItemModel(parent)
    , m_tree(tree)
    , m_query(query)
{
    // The view makes a new selection model in setModel, so this call must come before the
    // connection to selectionModel() below; in the other order that connection would go to a
    // selection model the view no longer uses.
    m_tree->setModel(this);
    // Opening the query rebuilds the tree and closing it empties the tree, so the tree never shows
    // rows of a closed query.
    connect(m_query, &Query::opened, this, &MenuTreeBinding::rebuild);
    connect(m_query, &Query::closed, this, &MenuTreeBinding::clear);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) { currentChanged(current); });
}

void MenuTreeBinding::clear()
{
    // The reset tells attached views to drop every index they hold, since each internal id pointed
    // into the vector cleared here.
    beginResetModel();
    m_nodes.clear();
    endResetModel();
}

// The whole result is read once and the tree below the root value is cut from
// it: the rows are grouped by their parent, in query order, and each group is
// hung below the first entry whose id it names. A group is hung once only, so
// a circle in the parent links ends.
void MenuTreeBinding::rebuild()
{
    // The current record is saved here and set back after the reset, so a rebuild leaves the query
    // on the record it was on.
    const int current = m_query->recNo();
    beginResetModel();
    m_nodes.clear();
    // Column positions are looked up once per rebuild; data() uses the cached text columns, and -1
    // for the second column means the text column alone is shown.
    const int idColumn = m_query->columnIndex(QStringLiteral("ID"));
    m_textColumn = m_query->columnIndex(m_textName);
    m_secondColumn = m_secondName.isEmpty() ? -1 : m_query->columnIndex(m_secondName);
    const int parentColumn = m_query->columnIndex(QStringLiteral("PARENT"));
    const int rows = m_query->rowCount();

    // The rows are grouped by a counting sort in three passes: count the rows under each parent,
    // turn the counts into start offsets, then place each row. Example: rows 0 to 4 with parents
    // 0, 5, 0, 7, 5 give group 0 (parent 0), group 1 (parent 5) and group 2 (parent 7), of sizes
    // 2, 2 and 1.
    const auto rowTotal = static_cast<size_t>(rows);
    QHash<qint64, int> groupOfParent;
    std::vector<qint64> idOfRow(rowTotal);
    std::vector<int> groupOfRow(rowTotal);
    std::vector<int> groupStart; // sizes first, then where each group starts in rowsByGroup
    // Groups are numbered in the order in which each parent value first appears; a value that
    // toLongLong cannot convert counts as parent 0.
    for (int r = 0; r < rows; ++r) {
        idOfRow[size_t(r)] = m_query->value(r, idColumn).toLongLong();
        const qint64 parentId = m_query->value(r, parentColumn).toLongLong();
        const auto found = groupOfParent.constFind(parentId);
        int group;
        if (found == groupOfParent.constEnd()) {
            group = int(groupStart.size());
            groupOfParent.insert(parentId, group);
            groupStart.push_back(0);
        } else {
            group = *found;
        }
        groupOfRow[size_t(r)] = group;
        ++groupStart[size_t(group)];
    }
    // Prefix sums: sizes 2, 2, 1 become starts 0, 2, 4, and the pushed total 5 closes the last
    // group, so group g spans groupStart[g] up to groupStart[g + 1].
    int start = 0;
    for (int& g : groupStart) {
        const int size = g;
        g = start;
        start += size;
    }
    groupStart.push_back(start);
    std::vector<int> rowsByGroup(rowTotal);
    {
        // next is each group's fill cursor. Rows are placed in ascending order, which keeps query
        // order inside a group; in the example rowsByGroup becomes 0, 2, 1, 4, 3.
        std::vector<int> next(groupStart.begin(), groupStart.end() - 1);
        for (int r = 0; r < rows; ++r)
            rowsByGroup[size_t(next[size_t(groupOfRow[size_t(r)])]++)] = r;
    }

    std::vector<bool> hung(groupStart.size(), false);
    m_nodes.push_back({ -1, -1, 0, 0, 0 });
    // The walk is breadth first: m_nodes grows while it is walked, so each appended child is
    // visited later and finds its own children by its row's id. This keeps the children of a node
    // consecutive, and rows whose parent chain never reaches the root get no node.
    for (size_t n = 0; n < m_nodes.size(); ++n) {
        // Node 0 looks up its children by the root value, not by an id; a root text that is not a
        // number converts to 0.
        const qint64 key = n == 0 ? m_root.toLongLong() : idOfRow[size_t(m_nodes[n].row)];
        const int group = groupOfParent.value(key, -1);
        // A key without a group leaves the node a leaf with childCount 0. A later node with an id
        // whose group was already placed also stays a leaf.
        if (group < 0 || hung[size_t(group)])
            continue;
        hung[size_t(group)] = true;
        const int first = groupStart[size_t(group)];
        const int count = groupStart[size_t(group) + 1] - first;
        // The children are about to be appended, so they start at the current end of the vector.
        m_nodes[n].firstChild = int(m_nodes.size());
        m_nodes[n].childCount = count;
        for (int i = 0; i < count; ++i)
            m_nodes.push_back({ rowsByGroup[size_t(first + i)], int(n), i, 0, 0 });
    }
    endResetModel();
    m_query->setRecNo(current);
}

void MenuTreeBinding::expandAll() { m_tree->expandAll(); }

void MenuTreeBinding::collapseAll() { m_tree->collapseAll(); }

const MenuTreeBinding::Node* MenuTreeBinding::nodeOf(const QModelIndex& index) const
{
    // Internal id 0 is the root node, which the view never sees as an entry. Ids past the end, as
    // a stale index from before a rebuild can carry, and indexes of other models give no node.
    if (!index.isValid() || index.model() != this || index.internalId() == 0 || index.internalId() >= m_nodes.size())
        return nullptr;
    return &m_nodes[index.internalId()];
}

int MenuTreeBinding::rowOf(const QModelIndex& index) const
{
    const Node* node = nodeOf(index);
    return node ? node->row : -1;
}

QModelIndex MenuTreeBinding::indexOfRow(int row) const
{
    // This is a linear search from node 1. A row lands in at most one node, because each group is
    // placed once, so the first match is the only one.
    for (size_t n = 1; n < m_nodes.size(); ++n) {
        if (m_nodes[n].row == row)
            return createIndex(m_nodes[n].position, 0, quintptr(n));
    }
    return {};
}

QModelIndex MenuTreeBinding::index(int row, int column, const QModelIndex& parent) const
{
    // Only column 0 exists; an invalid parent means the root node.
    if (m_nodes.empty() || row < 0 || column != 0)
        return {};
    const Node* under = parent.isValid() ? nodeOf(parent) : &m_nodes.front();
    if (!under || row >= under->childCount)
        return {};
    // The children of a node are consecutive, so the node of child row r is firstChild + r.
    return createIndex(row, 0, quintptr(under->firstChild + row));
}

QModelIndex MenuTreeBinding::parent(const QModelIndex& child) const
{
    const Node* node = nodeOf(child);
    // Top-level entries have node 0 as their parent, which the view knows only as the invalid
    // index.
    if (!node || node->parent <= 0)
        return {};
    return createIndex(m_nodes[size_t(node->parent)].position, 0, quintptr(node->parent));
}

int MenuTreeBinding::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children; an invalid parent counts the top-level entries.
    if (m_nodes.empty() || parent.column() > 0)
        return 0;
    const Node* node = parent.isValid() ? nodeOf(parent) : &m_nodes.front();
    return node ? node->childCount : 0;
}

int MenuTreeBinding::columnCount(const QModelIndex&) const { return 1; }

bool MenuTreeBinding::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

// A leaf says it never has children: expanding everything then passes it by
// instead of remembering it as expanded.
Qt::ItemFlags MenuTreeBinding::flags(const QModelIndex& index) const
{
    const Node* node = nodeOf(index);
    if (!node)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | (node->childCount == 0 ? Qt::ItemNeverHasChildren : Qt::NoItemFlags);
}

QVariant MenuTreeBinding::data(const QModelIndex& index, int role) const
{
    const Node* node = nodeOf(index);
    if (!node)
        return {};
    switch (role) {
    // With a second column, both texts are trimmed and joined by a space, and an empty second text
    // leaves the first alone, so "Sales" and "" show "Sales".
    case Qt::DisplayRole: {
        if (m_secondColumn < 0)
            return m_query->value(node->row, m_textColumn).toString();
        const QString first = m_query->value(node->row, m_textColumn).toString().trimmed();
        const QString second = m_query->value(node->row, m_secondColumn).toString().trimmed();
        return second.isEmpty() ? first : first + QLatin1Char(' ') + second;
    }
    case Qt::DecorationRole: {
        // One icon is built on first use and shared by every entry.
        static const QIcon icon(Pictures::treeEntry());
        return icon;
    }
    default:
        return {};
    }
}

void MenuTreeBinding::currentChanged(const QModelIndex& current)
{
    const int row = rowOf(current);
    // rowOf gives -1 for an index with no entry; a closed query is left alone.
    if (row >= 0 && m_query->isOpen())
        m_query->setRecNo(row);
}

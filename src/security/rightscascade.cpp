/*
 * Turns the menu's parent links into a table of children per entry, then walks that table to find
 * the grid rows a cascade changes. MenuLinks reruns the links query on every read but rebuilds the
 * table only when the fetched bytes or the row count differ from the previous read. cascadeRows
 * takes that table together with a grid row index and the rows of repeated entries.
 */
#include "security/rightscascade.h"

#include "config/sqlcatalogue.h"
#include "db/query.h"

#include <QSet>

#include <algorithm>

namespace {

MenuChildren childrenOf(const RowStore& held, int rows)
{
    MenuChildren children;
    children.reserve(rows);
    // Column 1 is the parent and column 0 the entry, so each parent's list keeps the query's row
    // order.
    for (int row = 0; row < rows; ++row)
        children[held.integer(row, 1)].append(held.integer(row, 0));
    return children;
}

} // namespace

MenuChildren readMenuChildren(Connection* connection)
{
    Query links(connection, Sql::QMenuParents);
    links.open();
    const int rows = links.rowCount();
    return childrenOf(links.fetchedRows(), rows);
}

const MenuChildren& MenuLinks::read(Connection* connection)
{
    Query links(connection, Sql::QMenuParents);
    links.open();
    const int rows = links.rowCount();
    const std::optional<QByteArrayView> held = links.fetchedRows().plainBytes();
    // Both the count and the held bytes must match before the table from the last read is handed
    // back unchanged.
    if (held && rows == m_count && *held == QByteArrayView(m_rows))
        return m_children;
    m_children = childrenOf(links.fetchedRows(), rows);
    m_rows = held ? held->toByteArray() : QByteArray();
    m_count = held ? rows : -1; // values held as variants are never taken for the same
    return m_children;
}

QVector<int> cascadeRows(const MenuChildren& children, qint64 root, int rootRow, const QHash<qint64, int>& rowOf,
    const QHash<qint64, QVector<int>>& repeated)
{
    QVector<int> rows;
    QSet<qint64> seen { root };
    seen.reserve(rowOf.size()); // a large branch grows it without rehashing
    QVector<qint64> pending { root };
    while (!pending.isEmpty()) {
        const qint64 entry = pending.takeLast();
        const auto found = children.constFind(entry);
        if (found == children.constEnd())
            continue;
        for (const qint64 child : *found) {
            // QSet::insert leaves the size unchanged for an id already present, so comparing sizes
            // tells a first visit from a repeat.
            const qsizetype reached = seen.size();
            seen.insert(child);
            if (seen.size() == reached)
                continue; // a circle in the parent links: this entry was reached already
            pending.append(child);
            int row = rowOf.value(child, -1);
            const auto rowsOfChild = repeated.constFind(child);
            if (rowsOfChild != repeated.constEnd()) {
                // upper_bound needs the rows in ascending order. With rows {2, 7, 12} and rootRow
                // 7 it picks 12; with rootRow 12 it finds none, and row becomes -1.
                const auto after = std::upper_bound(rowsOfChild->cbegin(), rowsOfChild->cend(), rootRow);
                row = after == rowsOfChild->cend() ? -1 : *after;
            }
            // This test drops unlisted entries (-1) and rows at or above the clicked one. The
            // result follows the stack order of the walk, not grid order.
            if (row > rootRow)
                rows.append(row);
        }
    }
    return rows;
}

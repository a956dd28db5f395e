/*
 * Flattens a report of several parts into one list of grid lines, each a part index and a row
 * index, so the view asks for cells by row and the model reads them from the stored report without
 * making an item per cell. setReport and setNotice each reset the whole model; a notice empties
 * the report and shows one bold line. dataRow maps a grid row back to its part and data row.
 */
#include "reports/reportmodel.h"

#include <QFont>

ReportModel::ReportModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void ReportModel::setReport(const Reports::Report& report)
{
    beginResetModel();
    m_notice.clear();
    m_report = report;
    m_lines.clear();
    // At least one column, so a report whose parts are all empty still shows its title lines;
    // otherwise the width is the widest header or row of any part.
    m_columns = 1;
    for (int p = 0; p < m_report.size(); ++p) {
        const Reports::Table& t = m_report.at(p);
        // Every part gets a title line, even with no rows: a part with column names and 3 rows
        // takes 5 grid lines.
        m_lines.append({ p, -2 });
        if (!t.columns.isEmpty())
            m_lines.append({ p, -1 });
        m_columns = qMax(m_columns, int(t.columns.size()));
        for (int r = 0; r < t.rows.size(); ++r) {
            m_lines.append({ p, r });
            m_columns = qMax(m_columns, int(t.rows.at(r).size()));
        }
    }
    endResetModel();
}

void ReportModel::setNotice(const QString& notice)
{
    beginResetModel();
    m_report.clear();
    m_lines.clear();
    m_columns = 1;
    m_notice = notice;
    endResetModel();
}

int ReportModel::dataRow(int gridRow, int* part) const
{
    if (gridRow < 0 || gridRow >= m_lines.size())
        return -1;
    if (part)
        *part = m_lines.at(gridRow).part;
    // Title (-2) and header (-1) lines both give -1, though part is still set for them.
    return m_lines.at(gridRow).row < 0 ? -1 : m_lines.at(gridRow).row;
}

int ReportModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // A notice takes exactly one line, whatever report came before it.
    return m_notice.isEmpty() ? int(m_lines.size()) : 1;
}

int ReportModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columns; }

QVariant ReportModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (!m_notice.isEmpty()) {
        if (role == Qt::DisplayRole && index.column() == 0)
            return m_notice;
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
    if (index.row() >= m_lines.size())
        return {};
    const Line& line = m_lines.at(index.row());
    const Reports::Table& t = m_report.at(line.part);
    if (role == Qt::DisplayRole) {
        if (line.row == -2)
            return index.column() == 0 ? QVariant(t.title + QStringLiteral(" (%1)").arg(t.rows.size())) : QVariant();
        const QStringList& cells = line.row == -1 ? t.columns : t.rows.at(line.row);
        return cells.value(index.column());
    }
    if (role == Qt::FontRole && line.row < 0) {
        QFont f;
        f.setBold(true);
        return f;
    }
    return {};
}

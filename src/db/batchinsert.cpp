/*
 * Builds multi-row insert statements and In-list delete statements as text, and runs each one
 * through the Connection when a batch fills or at finish(). BatchInsert::add writes whole numbers
 * straight into the text and binds every other value as a parameter named V1, V2 and so on in
 * m_params. send() runs the head plus the gathered text, adds up the rows it reports and clears
 * the batch, so parameter numbering starts again at V1. The caller must call finish(), or the last
 * partial batch is never sent.
 */
#include "db/batchinsert.h"

#include "db/connection.h"
#include "db/dberror.h"

#include <QSqlQuery>

namespace {

// A null integer answers false, so it is bound as a parameter like any other value.
bool isWholeNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return !v.isNull();
    default:
        return false;
    }
}

} // namespace

BatchInsert::BatchInsert(Connection& connection, const QString& table, const QStringList& columns)
    : m_connection(connection)
    , m_head(QStringLiteral("insert into %1 (%2) values").arg(table, columns.join(QLatin1String(", "))))
    , m_columns(int(columns.size()))
{
}

void BatchInsert::add(const QVariantList& row)
{
    if (row.size() != m_columns)
        throw DbError(QStringLiteral("A row of %1 values for %2 columns: %3").arg(row.size()).arg(m_columns).arg(m_head));
    int needed = 0;
    for (const QVariant& v : row)
        needed += isWholeNumber(v) ? 0 : 1;
    // The batch is sent before this row whenever the row would push it past either limit, and
    // m_rows > 0 keeps an empty statement from being sent. With three text columns, 666 rows hold
    // 1,998 parameters, so the 667th row (needing 3, for 2,001 in all) starts a new statement.
    if (m_rows > 0 && (m_rows >= kMaxRows || m_paramCount + needed > kMaxParameters))
        send();
    m_values += m_rows == 0 ? QStringLiteral("\n  (") : QStringLiteral(",\n  (");
    for (int c = 0; c < m_columns; ++c) {
        const QVariant& v = row.at(c);
        if (c > 0)
            m_values += QLatin1String(", ");
        if (isWholeNumber(v)) {
            m_values += v.toString();
            continue;
        }
        const QString name = QStringLiteral("V%1").arg(++m_paramCount);
        m_values += QLatin1Char(':') + name;
        m_params.set(name, v);
    }
    m_values += QLatin1Char(')');
    ++m_rows;
}

int BatchInsert::finish()
{
    if (m_rows > 0)
        send();
    return m_written;
}

void BatchInsert::send()
{
    m_connection.ensureOpen();
    const QString text = m_head + m_values;
    const std::unique_ptr<QSqlQuery> q = m_connection.run(text, m_params);
    const int affected = q->numRowsAffected();
    // A negative count means the driver reported none, and the rows of this batch are then taken
    // as written.
    m_written += affected >= 0 ? affected : m_rows;
    ++m_statements;
    m_values.clear();
    m_params.clear();
    m_rows = 0;
    m_paramCount = 0;
}

BatchDelete::BatchDelete(Connection& connection, const QString& table, const QString& key)
    : m_connection(connection)
    , m_head(QStringLiteral("delete from %1 where %2 In (").arg(table, key))
{
}

void BatchDelete::add(qint64 key)
{
    if (m_count >= kMaxKeys)
        send();
    if (m_count > 0)
        m_keys += QLatin1String(", ");
    m_keys += QString::number(key);
    ++m_count;
}

int BatchDelete::finish()
{
    if (m_count > 0)
        send();
    return m_removed;
}

void BatchDelete::send()
{
    m_connection.ensureOpen();
    const std::unique_ptr<QSqlQuery> q = m_connection.run(m_head + m_keys + QLatin1Char(')'), ParamValues());
    const int affected = q->numRowsAffected();
    // An unknown count adds nothing here, unlike BatchInsert, which counts the batch's rows.
    m_removed += affected >= 0 ? affected : 0;
    ++m_statements;
    m_keys.clear();
    m_count = 0;
}

/*
 * Runs one SQLite statement straight on the connection handle and serves its rows through
 * QSqlResult, forward only. The constructor rewrites the placeholders, takes a prepared statement
 * from the shared StatementCache or prepares one, binds the values in order and steps to the first
 * row. fetchFirst then hands out that waiting row, and fetchNext steps further. data, isNull,
 * storeRow and record read the current row's columns from the live statement. The destructor gives
 * a statement that ran back to the cache, which resets it, keeps only read-only ones and finalizes
 * them all on close.
 */
#include "db/embedded/result.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <sqlite3.h>

namespace {

// NULL as the driver takes it: a null variant, or a null text or byte array.
bool isNullValue(const QVariant& v)
{
    if (v.isNull())
        return true;
    if (v.typeId() == QMetaType::QString)
        return static_cast<const QString*>(v.constData())->isNull();
    if (v.typeId() == QMetaType::QByteArray)
        return static_cast<const QByteArray*>(v.constData())->isNull();
    return false;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is a local that dies
// on return.
int bindText(sqlite3_stmt* st, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text(st, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Values bind as the driver binds them.
int bind(sqlite3_stmt* st, int index, const QVariant& v)
{
    // Checked before the switch so that a null QString or QByteArray binds as NULL, not as empty
    // text or an empty blob.
    if (isNullValue(v))
        return sqlite3_bind_null(st, index);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray* bytes = static_cast<const QByteArray*>(v.constData());
        return sqlite3_bind_blob(st, index, bytes->constData(), int(bytes->size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(st, index, v.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(st, index, v.toDouble());
    // UInt takes the 64-bit path because values above INT_MAX would not fit sqlite3_bind_int.
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(st, index, v.toLongLong());
    case QMetaType::QDateTime:
        return bindText(st, index, v.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
        return bindText(st, index, v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    case QMetaType::QString:
        return bindText(st, index, *static_cast<const QString*>(v.constData()));
    default:
        return bindText(st, index, v.toString());
    }
}

} // namespace

QString plainPlaceholders(const QString& sql)
{
    // Example: a text with 10 markers ends with expected at 11, and since 10 is below 64 the input
    // is returned unchanged. With 64 or more in order, each "?n" becomes "?".
    constexpr int kWorthIt = 64; // markers below which the lookups cost nothing to speak of
    QString out;
    int expected = 1;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) { // a literal or a quoted name, copied whole
            const qsizetype end = sql.indexOf(c, i + 1);
            // An unterminated quote gives up and returns the text as it came.
            if (end < 0)
                return sql;
            out += QStringView(sql).mid(i, end - i + 1);
            i = end;
            continue;
        }
        if (c != QLatin1Char('?')) {
            out += c;
            continue;
        }
        qsizetype j = i + 1;
        while (j < sql.size() && sql.at(j).isDigit())
            ++j;
        // A bare "?" or an out-of-order number, such as "?1, ?3", also returns the input
        // unchanged, because rewriting would renumber the markers.
        if (j == i + 1 || QStringView(sql).mid(i + 1, j - i - 1).toInt() != expected)
            return sql;
        ++expected;
        out += c;
        // Set to the last digit so the loop's increment resumes just after the number.
        i = j - 1;
    }
    return expected - 1 >= kWorthIt ? out : sql;
}

sqlite3_stmt* StatementCache::take(const QByteArray& text)
{
    return m_kept.take(text);
}

void StatementCache::give(const QByteArray& text, sqlite3_stmt* statement)
{
    // Reset first, so even a statement that is about to be finalized has stopped holding its
    // locks.
    sqlite3_reset(statement);
    // A text that is already kept means another result ran the same text at the same time; the
    // later statement is dropped rather than replacing the first.
    if (m_closed || !sqlite3_stmt_readonly(statement) || m_kept.contains(text)) {
        sqlite3_finalize(statement);
        return;
    }
    // When full, every kept statement is finalized and the cache starts empty instead of evicting
    // one at a time.
    if (m_kept.size() >= kMax) {
        for (sqlite3_stmt* kept : std::as_const(m_kept))
            sqlite3_finalize(kept);
        m_kept.clear();
    }
    sqlite3_clear_bindings(statement); // no text of the last run is held on to
    m_kept.insert(text, statement);
}

void StatementCache::close()
{
    for (sqlite3_stmt* kept : std::as_const(m_kept))
        sqlite3_finalize(kept);
    m_kept.clear();
    // Once set, every later give finalizes, so nothing can outlive the connection.
    m_closed = true;
}

EmbeddedResult::EmbeddedResult(
    const QSqlDriver* driver, sqlite3* db, const QString& sql, const QVariantList& values, std::shared_ptr<StatementCache> cache)
    : QSqlResult(driver)
    , m_db(db)
    , m_cache(std::move(cache))
{
    setForwardOnly(true);
    setQuery(sql);
    // The same sql always rewrites to the same bytes, which makes m_text a stable cache key.
    m_text = plainPlaceholders(sql).toUtf8();
    if (m_cache)
        m_stmt = m_cache->take(m_text);
    if (!m_stmt) {
        // The length includes the terminating zero that QByteArray keeps after its data.
        const int rc = sqlite3_prepare_v2(m_db, m_text.constData(), int(m_text.size()) + 1, &m_stmt, nullptr);
        if (rc != SQLITE_OK) {
            failWith(rc, QCoreApplication::translate("QSQLiteResult", "Unable to execute statement"));
            return;
        }
    }
    int rc = SQLITE_OK;
    // Returning before setActive leaves the result inactive, so the destructor finalizes the
    // statement rather than caching it with stale bindings.
    if (sqlite3_bind_parameter_count(m_stmt) != values.size()) {
        setLastError(QSqlError(QCoreApplication::translate("QSQLiteResult", "Parameter count mismatch"), QString(), QSqlError::StatementError));
        return;
    }
    for (int i = 0; i < values.size(); ++i) {
        rc = bind(m_stmt, i + 1, values.at(i));
        if (rc != SQLITE_OK) {
            failWith(rc, QCoreApplication::translate("QSQLiteResult", "Unable to bind parameters"));
            return;
        }
    }
    // The only step taken here; a row it finds is marked waiting for fetchFirst.
    if (!step())
        return;
    // Counted after the run: a kept statement is prepared again by SQLite
    // when the schema changed since, and a "*" may answer other columns.
    m_columns = sqlite3_column_count(m_stmt);
    setSelect(m_columns > 0);
    setActive(true);
}

EmbeddedResult::~EmbeddedResult()
{
    // A statement that failed goes, whatever the cache; one that ran is kept.
    if (m_cache && m_stmt && isActive())
        m_cache->give(m_text, m_stmt);
    else
        sqlite3_finalize(m_stmt);
}

void EmbeddedResult::failWith(int code, const QString& what)
{
    setLastError(QSqlError(what, QString::fromUtf8(sqlite3_errmsg(m_db)), QSqlError::ConnectionError, QString::number(code)));
}

// One step: a row waits, or the statement is done (and lets go of its
// locks at once), or it failed. False only on failure.
bool EmbeddedResult::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        // Only the constructor's step runs while at() is BeforeFirstRow, so only that step can
        // mark a row as waiting.
        m_firstRowWaiting = at() == QSql::BeforeFirstRow;
        return true;
    }
    if (rc == SQLITE_DONE) {
        // After this reset sqlite3_stmt_busy reports false, which is how fetchNext recognizes the
        // end.
        sqlite3_reset(m_stmt);
        m_firstRowWaiting = false;
        return true;
    }
    failWith(rc, QCoreApplication::translate("QSQLiteResult", "Unable to fetch row"));
    sqlite3_reset(m_stmt);
    return false;
}

bool EmbeddedResult::fetchFirst()
{
    // Succeeds at most once, and never for a statement that returned no rows.
    if (at() != QSql::BeforeFirstRow || !m_firstRowWaiting)
        return false;
    m_firstRowWaiting = false;
    setAt(0);
    return true;
}

bool EmbeddedResult::fetchNext()
{
    if (at() == QSql::BeforeFirstRow)
        return fetchFirst();
    // A statement already reset by SQLITE_DONE or by a failure is not busy, so this returns false
    // without stepping again.
    if (at() < 0 || !sqlite3_stmt_busy(m_stmt))
        return false;
    if (!step()) {
        setAt(QSql::AfterLastRow);
        return false;
    }
    if (!sqlite3_stmt_busy(m_stmt)) // done
        return false;
    setAt(at() + 1);
    return true;
}

bool EmbeddedResult::fetch(int row)
{
    // Forward only: only the row right after the current one can be reached.
    if (row == at() + 1)
        return fetchNext();
    return false;
}

QVariant EmbeddedResult::data(int column)
{
    if (at() < 0 || column < 0 || column >= m_columns)
        return {};
    // The type comes from the value stored in this row, not from the declared column type. For
    // example, an INTEGER value of 3 comes back as qlonglong 3.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        // The byte count is read after the pointer, so it describes the form that was just
        // fetched.
        return QVariant(QByteArray(p, sqlite3_column_bytes(m_stmt, column)));
    }
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        // sqlite3_column_bytes is called after sqlite3_column_text, so it counts the UTF-8 bytes
        // of that text.
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column)));
    }
    }
}

void EmbeddedResult::storeRow(RowStore& rows) const
{
    // Copies the current row's values, one add per column and in column order, typed by each
    // value's storage class as data() does.
    rows.beginRow();
    for (int c = 0; c < m_columns; ++c) {
        switch (sqlite3_column_type(m_stmt, c)) {
        case SQLITE_INTEGER:
            rows.addInteger(sqlite3_column_int64(m_stmt, c));
            break;
        case SQLITE_FLOAT:
            rows.addDouble(sqlite3_column_double(m_stmt, c));
            break;
        case SQLITE_NULL:
            rows.addNull();
            break;
        case SQLITE_BLOB:
            rows.addBlob(static_cast<const char*>(sqlite3_column_blob(m_stmt, c)), sqlite3_column_bytes(m_stmt, c));
            break;
        default:
            rows.addText(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, c)), sqlite3_column_bytes(m_stmt, c));
        }
    }
    rows.endRow();
}

bool EmbeddedResult::isNull(int column)
{
    // With no current row, or with an out-of-range column, the value counts as null.
    return at() < 0 || column < 0 || column >= m_columns || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

// sqlite3_changes counts the most recent completed insert, update or delete on the whole
// connection.
int EmbeddedResult::numRowsAffected() { return sqlite3_changes(m_db); }

QSqlRecord EmbeddedResult::record() const
{
    QSqlRecord rec;
    for (int i = 0; i < m_columns; ++i)
        rec.append(QSqlField(QString::fromUtf8(sqlite3_column_name(m_stmt, i)).remove(QLatin1Char('"'))));
    return rec;
}

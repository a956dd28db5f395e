#pragma once

#include "db/rowstore.h"

#include <QByteArray>
#include <QHash>
#include <QSqlResult>
#include <QVariantList>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// The text with its numbered markers "?1", "?2", … written as plain "?" when
// they stand in exactly that order, which numbers them the same. SQLite looks
// each numbered marker up in a list as long as the markers, so a statement of
// a thousand rows of values would take time growing with their square.
// Any other text is answered as it is.
QString plainPlaceholders(const QString& sql);

// The prepared statements of one connection's reads, kept for the texts it
// sends again (a screen sends the same few reads at every record it loads):
// preparing a statement of many columns costs more than running it over one
// row. A statement goes back reset, holding no lock; only reads are kept, at
// most kMax (it starts over when full). close() finalizes them all before
// the connection closes, and from then on keeps nothing.
class StatementCache
{
public:
    static constexpr int kMax = 64;

    StatementCache() = default;
    ~StatementCache() { close(); }
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // A statement prepared from the text earlier and not in use; nullptr when none.
    sqlite3_stmt* take(const QByteArray& text);
    // Takes the statement back, keeping it for its text when it is a read.
    void give(const QByteArray& text, sqlite3_stmt* statement);
    void close();

private:
    QHash<QByteArray, sqlite3_stmt*> m_kept;
    bool m_closed = false;
};

// A statement run straight on the SQLite handle, read through the QSqlQuery
// interface the rest of the layer uses. Values are taken from SQLite as UTF-8
// when they are asked for, without the driver's UTF-16 copy of every row;
// they read as the driver reads them (integers as qlonglong, texts as QString,
// NULL as a null QString, blobs as QByteArray). Forward only.
class EmbeddedResult : public QSqlResult, public RowSource
{
public:
    // Prepares, binds and runs the statement up to its first row; on failure
    // the result is inactive and lastError() tells why (as the driver's would,
    // the SQLite code as its native code).
    // With a cache, a statement prepared for the same text before is run again.
    EmbeddedResult(const QSqlDriver* driver, sqlite3* db, const QString& sql, const QVariantList& values,
        std::shared_ptr<StatementCache> cache = {});
    ~EmbeddedResult() override;

    void storeRow(RowStore& rows) const override;

protected:
    QVariant data(int column) override;
    bool isNull(int column) override;
    bool reset(const QString&) override { return false; }
    bool fetch(int row) override;
    bool fetchFirst() override;
    bool fetchLast() override { return false; }
    bool fetchNext() override;
    int size() override { return -1; }
    int numRowsAffected() override;
    QSqlRecord record() const override;
    QVariant handle() const override { return {}; }

private:
    void failWith(int code, const QString& what);
    bool step();

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    std::shared_ptr<StatementCache> m_cache;
    QByteArray m_text; // as prepared, the cache's key
    bool m_firstRowWaiting = false;
    int m_columns = 0;
};

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdlib>
#include <memory>
#include <optional>

// The rows a query has read, held compactly: numbers as they are and texts
// as UTF-8 bytes, all rows in one buffer. A value becomes a QVariant only when
// it is read, so a large result of which a screen shows a part costs little
// more than its bytes. Values of other kinds are kept as QVariants.
class RowStore
{
public:
    int size() const { return int(m_rowStart.size()); }
    void clear();

    // A row is written value by value between beginRow and endRow.
    void beginRow();
    void addNull(); // reads as a null text, as SQLite's NULL reads
    void addInteger(qint64 v);
    void addDouble(double v);
    void addText(const char* utf8, int bytes);
    void addBlob(const char* data, int bytes);
    void addVariant(const QVariant& v);
    void endRow() {}

    QVariant value(int row, int column) const;
    // The same values as value() gives, without a QVariant: for a reader of
    // every row of a large result. integer() answers value().toLongLong(),
    // text() value().toString(); utf8() a text's bytes as stored (valid until
    // the store changes), and nothing for a value of another kind.
    qint64 integer(int row, int column) const;
    QString text(int row, int column) const;
    std::optional<QByteArrayView> utf8(int row, int column) const;
    // Every value as held, one after another: two stores of as many rows with
    // the same bytes hold the same values. Nothing when some value is kept as
    // a QVariant, which the bytes only point to.
    std::optional<QByteArrayView> plainBytes() const;

private:
    enum Kind : char { Null, Integer, Double, Text, Blob, Variant };
    // The kind of a value and where its bytes start; nullptr past the row's end.
    const char* find(int row, int column, Kind& kind) const;
    void put(Kind kind, const void* data, int bytes);
    void append(const char* data, int bytes);
    char* grow(size_t bytes);

    struct Free
    {
        void operator()(char* p) const { std::free(p); }
    };
    // Grown with realloc: a large buffer moves without a copy and no byte is
    // written before a value is.
    std::unique_ptr<char, Free> m_bytes;
    size_t m_room = 0;
    size_t m_used = 0;
    QVector<qsizetype> m_rowStart;
    QVector<QVariant> m_variants;
};

// A result that can write its current row into a RowStore itself, without a
// QVariant for every value.
class RowSource
{
public:
    virtual ~RowSource() = default;
    virtual void storeRow(RowStore& rows) const = 0;
};

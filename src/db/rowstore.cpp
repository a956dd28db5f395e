/*
 * Stores a query's rows in one malloc'd byte buffer, with m_rowStart holding the offset where each
 * row begins. Each value is a kind byte followed by its payload: 8 bytes for an integer or double,
 * an int length and then the bytes for a text or blob, an int index into m_variants for a
 * QVariant, and nothing for a null. Writers call beginRow and then one add call per column.
 * Readers find a value by walking its row from the start, so reading column n steps over the n
 * values before it. A row ends where the next one starts, or at m_used for the last row.
 */
#include "db/rowstore.h"

#include <algorithm>
#include <cstring>
#include <new>

void RowStore::clear()
{
    m_used = 0; // keeps its memory: a query read again needs about as much
    m_rowStart.clear();
    m_variants.clear();
}

// The offset is taken before the row's first value is written. A row with no values starts where
// the next one does, so find answers nullptr for every column of it.
void RowStore::beginRow() { m_rowStart.append(qsizetype(m_used)); }

// Room for the next bytes at the end of what is used. The buffer doubles when
// full, so every value is one memcpy into room that is already there.
char* RowStore::grow(size_t bytes)
{
    // Example: an empty store asked for 9 bytes gets max(0, 9 + 4096) = 4105 bytes; once those are
    // used, the next growth takes 8210. A pointer returned earlier, or a view from utf8(), dangles
    // when realloc moves the block.
    if (m_used + bytes > m_room) {
        const size_t room = std::max(m_room * 2, m_used + bytes + 4096);
        auto* moved = static_cast<char*>(std::realloc(m_bytes.get(), room));
        if (!moved)
            throw std::bad_alloc();
        // realloc has already freed or reused the old block, so release drops it from the
        // unique_ptr without a second free. When realloc fails, the old block is untouched and
        // still owned, and the store keeps what it held.
        m_bytes.release();
        m_bytes.reset(moved);
        m_room = room;
    }
    char* at = m_bytes.get() + m_used;
    m_used += bytes;
    return at;
}

void RowStore::put(Kind kind, const void* data, int bytes)
{
    char* at = grow(1 + size_t(bytes));
    *at = char(kind);
    // The payload lands right after the one-byte kind, so it is usually unaligned; readers copy it
    // out with memcpy for the same reason.
    std::memcpy(at + 1, data, size_t(bytes));
}

void RowStore::append(const char* data, int bytes)
{
    // An empty text or blob leaves only its kind byte and a zero length, and grow is not called
    // for it.
    if (bytes > 0)
        std::memcpy(grow(size_t(bytes)), data, size_t(bytes));
}

void RowStore::addNull() { *grow(1) = char(Null); }

void RowStore::addInteger(qint64 v) { put(Integer, &v, sizeof v); }

void RowStore::addDouble(double v) { put(Double, &v, sizeof v); }

void RowStore::addText(const char* utf8, int bytes)
{
    // The UTF-8 bytes follow their int length with no terminator; find depends on that length to
    // step over the text.
    put(Text, &bytes, sizeof bytes);
    append(utf8, bytes);
}

void RowStore::addBlob(const char* data, int bytes)
{
    put(Blob, &bytes, sizeof bytes);
    append(data, bytes);
}

void RowStore::addVariant(const QVariant& v)
{
    // The bytes hold only the index into m_variants, which is why plainBytes answers nothing once
    // any QVariant is stored.
    const int index = int(m_variants.size());
    m_variants.append(v);
    put(Variant, &index, sizeof index);
}

namespace {

int lengthAt(const char* at)
{
    int n = 0;
    // The int is copied out rather than dereferenced, because after a one-byte kind it is rarely
    // aligned.
    std::memcpy(&n, at, sizeof n);
    return n;
}

} // namespace

const char* RowStore::find(int row, int column, Kind& kind) const
{
    if (row < 0 || row >= size() || column < 0)
        return nullptr;
    const char* p = m_bytes.get() + m_rowStart.at(row);
    const char* end = m_bytes.get() + (row + 1 < size() ? m_rowStart.at(row + 1) : qsizetype(m_used));
    // Step over the values before the column.
    for (int c = 0;; ++c) {
        if (p >= end)
            return nullptr;
        kind = Kind(*p++);
        if (c == column)
            return p;
        switch (kind) {
        case Null:
            break;
        case Integer:
        case Double:
            // Example: in a row of Integer 7 then Text "ab", column 1 reads the Integer kind and
            // skips 8 bytes. It then reads the Text kind and returns the pointer at the text's
            // length.
            p += 8;
            break;
        case Text:
        case Blob:
            p += sizeof(int) + lengthAt(p);
            break;
        case Variant:
            p += sizeof(int);
            break;
        }
    }
}

QVariant RowStore::value(int row, int column) const
{
    Kind kind = Null;
    const char* p = find(row, column, kind);
    if (!p)
        return {};
    switch (kind) {
    case Null:
        // A stored NULL reads as a null, QString-typed QVariant. An invalid QVariant instead means
        // the row or column is out of range.
        return QVariant(QMetaType::fromType<QString>());
    case Integer: {
        qint64 v = 0;
        std::memcpy(&v, p, sizeof v);
        return QVariant(qlonglong(v));
    }
    case Double: {
        double v = 0;
        std::memcpy(&v, p, sizeof v);
        return QVariant(v);
    }
    case Text:
        return QVariant(QString::fromUtf8(p + sizeof(int), lengthAt(p)));
    case Blob:
        return QVariant(QByteArray(p + sizeof(int), lengthAt(p)));
    case Variant:
        return m_variants.at(lengthAt(p));
    }
    return {};
}

qint64 RowStore::integer(int row, int column) const
{
    Kind kind = Null;
    const char* p = find(row, column, kind);
    if (p && kind == Integer) {
        qint64 v = 0;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    // A NULL answers 0 without making a QVariant. Doubles, texts and the other kinds fall back to
    // value(), so the answer always matches value().toLongLong().
    if (p && kind == Null)
        return 0;
    return value(row, column).toLongLong();
}

QString RowStore::text(int row, int column) const
{
    Kind kind = Null;
    const char* p = find(row, column, kind);
    if (p && kind == Text)
        return QString::fromUtf8(p + sizeof(int), lengthAt(p));
    if (p && kind == Null)
        return QString();
    return value(row, column).toString();
}

std::optional<QByteArrayView> RowStore::utf8(int row, int column) const
{
    Kind kind = Null;
    const char* p = find(row, column, kind);
    // A NULL, a missing column or any non-text kind answers nullopt rather than an empty view.
    if (!p || kind != Text)
        return std::nullopt;
    return QByteArrayView(p + sizeof(int), lengthAt(p));
}

std::optional<QByteArrayView> RowStore::plainBytes() const
{
    if (!m_variants.isEmpty())
        return std::nullopt;
    return QByteArrayView(m_bytes.get(), qsizetype(m_used));
}

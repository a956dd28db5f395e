#include "db/embedded/translator.h"

#include "db/dberror.h"
#include "db/tsqllexer.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <deque>

namespace {

[[noreturn]] void unsupported(const QString& construct)
{
    throw DbError(QStringLiteral("Not supported by the embedded engine: %1").arg(excerpt(construct)));
}

[[noreturn]] void syntax(const SqlToken* token)
{
    if (token)
        throw DbError(QStringLiteral("Incorrect syntax near '%1' (line %2).").arg(excerpt(token->text, 100), QString::number(token->line)));
    throw DbError(QStringLiteral("Incorrect syntax near the end of the statement."));
}

const QSet<QString>& keywords()
{
    static const QSet<QString> k = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("AND"),
        QStringLiteral("OR"), QStringLiteral("NOT"), QStringLiteral("IN"), QStringLiteral("IS"),
        QStringLiteral("LIKE"), QStringLiteral("BETWEEN"), QStringLiteral("EXISTS"), QStringLiteral("AS"),
        QStringLiteral("ON"), QStringLiteral("JOIN"), QStringLiteral("INNER"), QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"), QStringLiteral("FULL"), QStringLiteral("OUTER"), QStringLiteral("CROSS"),
        QStringLiteral("ORDER"), QStringLiteral("GROUP"), QStringLiteral("BY"), QStringLiteral("HAVING"),
        QStringLiteral("UNION"), QStringLiteral("ALL"), QStringLiteral("DISTINCT"), QStringLiteral("TOP"),
        QStringLiteral("INTO"), QStringLiteral("VALUES"), QStringLiteral("SET"), QStringLiteral("UPDATE"),
        QStringLiteral("INSERT"), QStringLiteral("DELETE"), QStringLiteral("CASE"), QStringLiteral("WHEN"),
        QStringLiteral("THEN"), QStringLiteral("ELSE"), QStringLiteral("END"), QStringLiteral("ASC"),
        QStringLiteral("DESC"), QStringLiteral("ESCAPE"), QStringLiteral("WITH"), QStringLiteral("PRIMARY"),
        QStringLiteral("KEY"), QStringLiteral("DEFAULT"), QStringLiteral("CONSTRAINT"), QStringLiteral("REFERENCES"),
        QStringLiteral("UNIQUE"), QStringLiteral("INDEX"), QStringLiteral("CREATE"), QStringLiteral("TABLE"),
        QStringLiteral("ALTER"), QStringLiteral("ADD"), QStringLiteral("DROP"), QStringLiteral("COLUMN"),
        QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"), QStringLiteral("FOREIGN"),
    };
    return k;
}

// Words that begin a new statement of a batch.
const QSet<QString>& statementWords()
{
    static const QSet<QString> k = {
        QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
        QStringLiteral("DECLARE"), QStringLiteral("IF"), QStringLiteral("BEGIN"), QStringLiteral("END"),
        QStringLiteral("SET"), QStringLiteral("ALTER"), QStringLiteral("CREATE"), QStringLiteral("DROP"),
        QStringLiteral("EXEC"), QStringLiteral("EXECUTE"), QStringLiteral("ELSE"), QStringLiteral("WHILE"),
        QStringLiteral("RETURN"), QStringLiteral("PRINT"), QStringLiteral("TRUNCATE"), QStringLiteral("GO"),
        QStringLiteral("COMMIT"), QStringLiteral("ROLLBACK"),
    };
    return k;
}

// Every token is read through here: a statement that ends early is a syntax
// error, never a read past the end of the list.
const SqlToken& at(const SqlTokens& v, int i)
{
    if (i < 0 || i >= int(v.size()))
        syntax(nullptr);
    return v[i];
}

// SQL Server refuses statements nested deeper than it can parse, and so does
// the embedded engine, before the translation's own recursion exhausts the stack.
constexpr int kMaxNesting = 64;
constexpr int kMaxSubstitutedTokens = 100000;

class NestingGuard
{
public:
    explicit NestingGuard(int& depth)
        : m_depth(depth)
    {
        if (++m_depth > kMaxNesting) {
            --m_depth;
            throw DbError(QStringLiteral("Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller queries."));
        }
    }
    ~NestingGuard() { --m_depth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    int& m_depth;
};

QString upper(const SqlToken& t) { return t.text.toUpper(); }

QString identifier(const SqlToken& t)
{
    if (t.kind == SqlToken::Quoted)
        return QLatin1Char('"') + QString(t.text).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    return t.text;
}

void appendPiece(QString& s, const QString& piece)
{
    if (piece.isEmpty())
        return;
    if (!s.isEmpty() && piece != QLatin1String(",") && !s.endsWith(QLatin1Char('(')))
        s += QLatin1Char(' ');
    s += piece;
}

int matchParen(const SqlTokens& v, int open, int end)
{
    int depth = 0;
    for (int i = open; i < end; ++i) {
        if (at(v, i).kind == SqlToken::LParen)
            ++depth;
        else if (at(v, i).kind == SqlToken::RParen && --depth == 0)
            return i;
    }
    syntax(&at(v, open));
}

// A numeric literal as SQLite should read it. SQL Server reads integers beyond
// bigint as decimals, which SQLite would turn into approximate floats, and
// refuses floats beyond the float range; neither is answered with a different number.
QString number(const SqlToken& k)
{
    const QString& text = k.text;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        // SQL Server pads an odd number of digits with a leading zero.
        const QString digits = text.mid(2);
        return QStringLiteral("X'") + (digits.size() % 2 ? QStringLiteral("0") : QString()) + digits + QLatin1Char('\'');
    }
    bool ok = false;
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        text.toLongLong(&ok);
        if (!ok)
            unsupported(QStringLiteral("the number %1, which is beyond the range of bigint").arg(excerpt(text)));
        return text;
    }
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        throw DbError(QStringLiteral("Arithmetic overflow error for type float, value = %1.").arg(excerpt(text)));
    return text;
}

// A column whose SQL Server type is enforced on write: the type's kind
// (VARCHAR, CHAR, INT, DECIMAL, DATETIME, …), its length or precision, and its scale.
struct ColumnGuard
{
    QString column;
    QString kind;
    int first = 0;
    int second = 0;
};

QString bare(const QString& identifier)
{
    return identifier.startsWith(QLatin1Char('"')) ? identifier.mid(1, identifier.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\"")) : identifier;
}

QString quotedIdentifier(const QString& name) { return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"'); }

QString guardName(const QString& table, const QString& column, const char* when)
{
    return quotedIdentifier(QStringLiteral("zaq_check_%1_%2_%3").arg(bare(table), bare(column), QLatin1String(when)));
}

// The statements of a column's guard triggers. What SQL Server enforces on
// every write and SQLite does not: a text's length and code page, an
// integer's range, a decimal's precision. Each becomes a statement that fails
// with SQL Server's error, or refuses in words what SQL Server would silently
// change (a character a varchar of the Thai code page cannot hold becomes
// "?", a fraction in an integer is cut). What SQL Server changes as it stores
// a value is changed the same way by an UPDATE of the row just written: a
// char(n) padded with blanks, blanks beyond a text's length cut, a date kept in
// the one form the program itself writes (yyyy-MM-dd HH:mm:ss.zzz). The test
// whether a value needs changing is plain SQL, so a value already in its form
// costs no call of ours. The guards of text and number columns are plain SQL
// through and through, so that any SQLite connection can still write such
// tables; a date in another form needs the engine's conversion (it reads the
// session's date order), so writing a table with a date column takes a
// connection that has the engine's functions: SQLite resolves them when it
// prepares the write.
// The trigger runs only WHEN one of its statements' conditions holds: a value
// that needs nothing costs one expression, not a statement per check.
struct GuardBody
{
    QStringList conditions;
    QStringList statements;
};

GuardBody guardBody(const QString& table, const QString& name, const QString& k, int first, int second)
{
    QString shownName = bare(name);
    shownName.replace(QLatin1Char('\''), QLatin1String("''"));
    const QString value = QStringLiteral("NEW.") + name;
    GuardBody out;
    auto refuse = [&](const QString& condition, const QString& message) {
        out.conditions.append(condition);
        out.statements.append(QStringLiteral("SELECT RAISE(ABORT, '%1') WHERE %2;").arg(message, condition));
    };
    auto store = [&](const QString& newValue, const QString& condition) {
        out.conditions.append(condition);
        out.statements.append(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 AND rowid = NEW.rowid;").arg(table, name, newValue, condition));
    };
    const bool padded = k == QLatin1String("CHAR") || k == QLatin1String("NCHAR");
    if (padded || k == QLatin1String("VARCHAR") || k == QLatin1String("NVARCHAR")) {
        if (first >= 0)
            refuse(QStringLiteral("typeof(%1) = 'text' AND length(rtrim(%1, ' ')) > %2").arg(value).arg(first),
                QStringLiteral("String or binary data would be truncated in column ''%1''.").arg(shownName));
        if (k == QLatin1String("VARCHAR") || k == QLatin1String("CHAR"))
            refuse(QStringLiteral("typeof(%1) = 'text' AND %1 GLOB '*[^' || char(1) || '-' || char(127, 160, 3585) || '-' || char(3642, 3647) || '-' || "
                                  "char(3675, 8364, 8230, 8216, 8217, 8220, 8221, 8226, 8211, 8212) || ']*'")
                       .arg(value),
                QStringLiteral("Not supported by the embedded engine: a character outside the Thai code page (874) in the varchar column ''%1'', "
                               "where SQL Server would store ''?''. Leave the character out, or make the column nvarchar.")
                    .arg(shownName));
        // Past the check above, what lies beyond the length is blanks, which SQL Server cuts.
        if (padded && first > 0)
            store(QStringLiteral("substr(printf('%!-*s', %2, %1), 1, %2)").arg(value).arg(first),
                QStringLiteral("typeof(%1) = 'text' AND length(%1) <> %2").arg(value).arg(first));
        else if (first >= 0)
            store(QStringLiteral("substr(%1, 1, %2)").arg(value).arg(first), QStringLiteral("typeof(%1) = 'text' AND length(%1) > %2").arg(value).arg(first));
    } else if (k == QLatin1String("DATETIME") || k == QLatin1String("DATE") || k == QLatin1String("SMALLDATETIME") || k == QLatin1String("DATETIME2")) {
        // SQLite's own reading of the text gives it back unchanged only when
        // it is a valid date in the one form; the type's range and (for date
        // and smalldatetime) its precision are checked beside it.
        const int mode = k == QLatin1String("DATE") ? 1 : k == QLatin1String("SMALLDATETIME") ? 2 : k == QLatin1String("DATETIME2") ? 3 : 0;
        QString odd = QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', %1, '+0 days') IS NOT %1").arg(value);
        if (mode == 0)
            odd += QStringLiteral(" OR %1 < '1753'").arg(value);
        else if (mode == 1)
            odd += QStringLiteral(" OR substr(%1, 11) <> ' 00:00:00.000'").arg(value);
        else if (mode == 2)
            odd += QStringLiteral(" OR %1 < '1900' OR %1 >= '2079-06-07' OR substr(%1, 17) <> ':00.000'").arg(value);
        store(QStringLiteral("zaq_datetime(%1, %2)").arg(value).arg(mode), QStringLiteral("%1 IS NOT NULL AND (%2)").arg(value, odd));
    } else if (k == QLatin1String("BIT")) {
        // SQL Server keeps 1 for any number but 0, and reads 'true' and
        // 'false' (a number written as text is one before the guard sees it).
        refuse(QStringLiteral("typeof(%1) = 'blob' OR (typeof(%1) = 'text' AND upper(trim(%1)) NOT IN ('TRUE', 'FALSE', ''))").arg(value),
            QStringLiteral("Conversion failed when converting the varchar value in column ''%1'' to data type bit.").arg(shownName));
        store(QStringLiteral("CASE WHEN typeof(%1) = 'text' THEN upper(trim(%1)) = 'TRUE' ELSE %1 <> 0 END").arg(value),
            QStringLiteral("(typeof(%1) = 'text' OR %1 NOT IN (0, 1))").arg(value));
    } else if (k == QLatin1String("DECIMAL")) {
        refuse(QStringLiteral("typeof(%1) IN ('text', 'blob')").arg(value), QStringLiteral("Error converting data type varchar to numeric (column ''%1'').").arg(shownName));
        refuse(QStringLiteral("typeof(%1) IN ('integer', 'real') AND abs(%1) >= 1e%2").arg(value).arg(first - second),
            QStringLiteral("Arithmetic overflow error converting numeric to data type numeric (column ''%1'').").arg(shownName));
    } else {
        const bool big = k == QLatin1String("BIGINT");
        const QString low = k == QLatin1String("SMALLINT") ? QStringLiteral("-32768") : k == QLatin1String("TINYINT") ? QStringLiteral("0") : big ? QStringLiteral("-9223372036854775808") : QStringLiteral("-2147483648");
        const QString high = k == QLatin1String("SMALLINT") ? QStringLiteral("32767") : k == QLatin1String("TINYINT") ? QStringLiteral("255") : big ? QStringLiteral("9223372036854775807") : QStringLiteral("2147483647");
        const QString typeName = k.toLower();
        const QString overflow = QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(typeName);
        refuse(QStringLiteral("typeof(%1) IN ('integer', 'real') AND (%1 < %2 OR %1 > %3)").arg(value, low, high), overflow);
        refuse(QStringLiteral("typeof(%1) = 'real' AND %1 BETWEEN %2 AND %3").arg(value, low, high),
            QStringLiteral("Not supported by the embedded engine: a fraction in the %1 column ''%2'', which SQL Server would cut.").arg(typeName, shownName));
        refuse(QStringLiteral("typeof(%1) = 'text' AND trim(%1) = ''").arg(value),
            QStringLiteral("Not supported by the embedded engine: a blank text in the %1 column ''%2'', where SQL Server would store 0.").arg(typeName, shownName));
        refuse(QStringLiteral("typeof(%1) = 'blob' OR (typeof(%1) = 'text' AND trim(%1) <> '')").arg(value),
            QStringLiteral("Conversion failed when converting the varchar value in column ''%1'' to data type %2.").arg(shownName, typeName));
    }
    return out;
}

// SQL Server enforces a column's type on every write (lengths, the code
// page, ranges, the form of dates); SQLite does not, so a trigger per column
// and write checks the row as it is stored. Triggers, not CHECK constraints:
// SQLite drops a column that a trigger names once the trigger is dropped,
// never one that a CHECK names.
QStringList guardTriggers(const QString& table, const ColumnGuard& c)
{
    const GuardBody g = guardBody(table, c.column, c.kind, c.first, c.second);
    if (g.statements.isEmpty())
        return {}; // nvarchar(max): any text
    const QString when = QLatin1Char('(') + g.conditions.join(QLatin1String(") OR (")) + QLatin1Char(')');
    const QString body = g.statements.join(QLatin1Char(' '));
    return { QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN %3 BEGIN %4 END").arg(guardName(table, c.column, "insert"), table, when, body),
        QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 WHEN %4 BEGIN %5 END").arg(guardName(table, c.column, "update"), c.column, table, when, body) };
}

// The number types, by their place in Emitter::Type (TinyInt 2 … Number 6).
bool numericType(int t) { return t >= 2; }
// A text converted to a number type, as SQL Server converts it implicitly.
QString convertedTo(const QString& value, int type)
{
    static const char* const names[] = { "", "", "TINYINT", "SMALLINT", "INT", "BIGINT" };
    if (type >= 6)
        return QStringLiteral("zaq_float(%1)").arg(value);
    return QStringLiteral("zaq_integer(%1, '%2')").arg(value, QLatin1String(names[type]));
}
bool arithmeticOp(const QString& op)
{
    return op.size() == 1 && QStringLiteral("+-*/%&|^").contains(op.at(0));
}

// Words after which a table's name in FROM or JOIN is not followed by its alias.
bool endsTableReference(const QString& upperWord)
{
    return keywords().contains(upperWord) || upperWord == QLatin1String("APPLY") || upperWord == QLatin1String("OPTION");
}

// Emits expressions and clauses of one nesting level at a time.
class Emitter
{
public:
    explicit Emitter(const EmbeddedSchema* schema = nullptr)
        : m_schema(schema)
    {
    }

    QStringList params;

    QString range(const SqlTokens& v, int b, int e);
    QString columnDef(const SqlTokens& v, int b, int e);
    // The columns columnDef met whose type SQL Server enforces on write.
    QVector<ColumnGuard> checks;
    // The columns columnDef met, by their upper-case names, as the schema
    // will tell them once the table is made.
    QHash<QString, EmbeddedColumn> defined;

private:
    // What the translation knows of an item's SQL Server type: enough to
    // apply the collation and the implicit conversions between texts and
    // numbers. A column's type comes from the schema; without one, or for a
    // column of a table the schema does not hold, it is Unknown.
    // Numbers in SQL Server's order of precedence, lowest first.
    enum class Type { Unknown, Text, TinyInt, SmallInt, Integer, BigInt, Number };
    struct Node
    {
        enum Kind { Item, Op, Other };
        Kind kind;
        QString text;
        bool isText = false; // an item whose value is always text or NULL
        Type type = Type::Unknown;
        bool literal = false; // a quoted text, as written
        bool column = false;  // a bare column name
        int length = -1;      // a text column's declared length
        bool padded = false;  // … of char(n)
        Type listType = Type::Unknown; // a parenthesised list of numbers: their type
        // A bare column whose type a text beside it converts to: a date type
        // as zaq_datetime's second argument names it (0 to 3), or kBitColumn.
        int asType = -1;
        bool param = false;   // a parameter, whose value's type only the binding tells
    };
    // A table a query level reads, under its alias (or its name); columns is
    // null where they are not known (a derived table, a table the schema lacks).
    struct Source
    {
        QString alias;
        const QHash<QString, EmbeddedColumn>* columns;
    };
    using Sources = QVector<Source>;

    const EmbeddedSchema* m_schema = nullptr;
    // The sources of the query levels being emitted, innermost last: a
    // column not found in its own level's tables belongs to an outer one.
    QVector<const Sources*> m_scopes;
    Node m_single { Node::Other, QString() }; // the one item the last range() gave, if it gave one
    Type m_listType = Type::Unknown;           // the type of the numbers the last range() listed, if it listed only numbers
    int m_listAs = -1;                         // the list range() is to emit stands after "Column IN": the column's asType
    int m_depth = 0;

    QVector<QPair<int, Sources>> sourcesOf(const SqlTokens& v, int b, int e);
    const QHash<QString, EmbeddedColumn>* derivedColumns(const SqlTokens& v, int b, int e);
    // The columns of the derived tables met, kept while the statement is emitted.
    std::deque<QHash<QString, EmbeddedColumn>> m_derived;
    const EmbeddedColumn* lookup(const QStringList& parts) const;
    static Type typeOf(EmbeddedColumn::Kind kind);

    QString placeholder(const QString& name)
    {
        params.append(name.toUpper());
        return QLatin1Char('?') + QString::number(params.size());
    }
    QString function(const SqlTokens& v, const QString& name, int b, int e, Node& typed);
    QString cast(const QString& expr, const SqlTokens& v, int b, int e);
    QString scalarSubquery(const SqlTokens& v, int b, int e);
    static bool valuePosition(const QVector<Node>& nodes);
    static Type resultType(const QString& function, const SqlTokens& v, int b, int e);
    static Type literalType(const QString& number);
    static int castLength(const SqlTokens& v, int b, int e, bool& padded);
    SqlTokens typedCase(const SqlTokens& v, int b, int e);
    static void typeComparisons(QVector<Node>& nodes);
    static constexpr int kBitColumn = 4;
    static void typeColumnList(QVector<Node>& nodes, int asType);
    static void wrapSpan(QVector<Node>& nodes, int from, int to, const QString& before, const QString& after);
    static void convertSpan(QVector<Node>& nodes, int from, int to, Type type);
    static void spanBesideParameter(QVector<Node>& nodes, int from, int to, const QString& parameter);
    static void toColumnType(Node& item, int asType);
    static Type spanType(const QVector<Node>& nodes, int from, int to);
    static void typeUnion(QVector<Node>& nodes);
    QVector<QPair<int, int>> splitArgs(const SqlTokens& v, int b, int e);
    static QString fold(const QVector<Node>& nodes);
};

QVector<QPair<int, int>> Emitter::splitArgs(const SqlTokens& v, int b, int e)
{
    QVector<QPair<int, int>> out;
    if (b >= e)
        return out;
    int depth = 0;
    int start = b;
    for (int i = b; i < e; ++i) {
        if (at(v, i).kind == SqlToken::LParen)
            ++depth;
        else if (at(v, i).kind == SqlToken::RParen)
            --depth;
        else if (at(v, i).kind == SqlToken::Comma && depth == 0) {
            out.append({ start, i });
            start = i + 1;
        }
    }
    out.append({ start, e });
    return out;
}

Emitter::Type Emitter::typeOf(EmbeddedColumn::Kind kind)
{
    switch (kind) {
    case EmbeddedColumn::Text: return Type::Text;
    case EmbeddedColumn::TinyInt: return Type::TinyInt;
    case EmbeddedColumn::SmallInt: return Type::SmallInt;
    case EmbeddedColumn::Int: return Type::Integer;
    case EmbeddedColumn::BigInt: return Type::BigInt;
    case EmbeddedColumn::Number: return Type::Number;
    case EmbeddedColumn::Bit: return Type::TinyInt; // as a number; beside a text by its own rule (toColumnType)
    case EmbeddedColumn::Date: // typed by its own rule, where it meets a text (toColumnType)
    case EmbeddedColumn::Unknown: break;
    }
    return Type::Unknown;
}

// The tables each branch of one query level reads (FROM, JOIN, the target of
// UPDATE), keyed by the token where the branch starts. Empty when the level
// reads no table, such as a function's arguments or a parenthesised sum.
QVector<QPair<int, Emitter::Sources>> Emitter::sourcesOf(const SqlTokens& v, int b, int e)
{
    QVector<QPair<int, Sources>> branches { { b, Sources() } };
    bool any = false;
    bool update = b < e && at(v, b).isWord("UPDATE");
    for (int i = b; i < e; ++i) {
        const SqlToken& k = at(v, i);
        if (k.kind == SqlToken::LParen) {
            i = matchParen(v, i, e);
            continue;
        }
        if (k.kind != SqlToken::Word)
            continue;
        if (k.isWord("UNION") || k.isWord("EXCEPT") || k.isWord("INTERSECT")) {
            branches.append({ i, Sources() });
            continue;
        }
        const bool from = k.isWord("FROM");
        if (!from && !k.isWord("JOIN") && !(update && i == b))
            continue;
        if (from && update) {
            // UPDATE alias SET … FROM table alias: the FROM names the tables.
            branches.last().second.clear();
            update = false;
        }
        int j = i + 1;
        for (;;) {
            Source source { QString(), nullptr };
            if (j < e && at(v, j).kind == SqlToken::LParen) {
                const int close = matchParen(v, j, e);
                source.columns = derivedColumns(v, j + 1, close);
                j = close + 1;
            } else if (j < e && (at(v, j).kind == SqlToken::Quoted || (at(v, j).kind == SqlToken::Word && !endsTableReference(upper(at(v, j)))))) {
                QStringList parts { at(v, j).text.toUpper() };
                ++j;
                while (j + 1 < e && at(v, j).kind == SqlToken::Dot) {
                    parts.append(at(v, j + 1).text.toUpper());
                    j += 2;
                }
                source.alias = parts.last();
                // database.owner.table names another database, whose schema is not this one.
                const auto table = parts.size() <= 2 ? m_schema->tables.constFind(parts.last()) : m_schema->tables.constEnd();
                if (table != m_schema->tables.constEnd())
                    source.columns = &table.value();
            } else {
                break;
            }
            if (j < e && at(v, j).isWord("AS"))
                ++j;
            if (j < e && (at(v, j).kind == SqlToken::Quoted || (at(v, j).kind == SqlToken::Word && !endsTableReference(upper(at(v, j)))))) {
                source.alias = at(v, j).text.toUpper();
                ++j;
            }
            if (j + 1 < e && at(v, j).isWord("WITH") && at(v, j + 1).kind == SqlToken::LParen)
                j = matchParen(v, j + 1, e) + 1;
            branches.last().second.append(source);
            any = true;
            if (!from || j >= e || at(v, j).kind != SqlToken::Comma)
                break;
            ++j;
        }
        i = j - 1;
    }
    if (!any)
        branches.clear();
    return branches;
}

// The columns of a derived table, (SELECT …) in FROM, as its select list
// types them: a column of a table keeps its type under its name or alias, a
// quoted text is a text, a number or a function's result its type; every
// branch of a UNION must agree. Null where the list is not known column by
// column (a * over a table not known, an expression without a name).
const QHash<QString, EmbeddedColumn>* Emitter::derivedColumns(const SqlTokens& v, int b, int e)
{
    if (b >= e || !at(v, b).isWord("SELECT"))
        return nullptr;
    const NestingGuard guard(m_depth);
    QVector<QPair<int, Sources>> branches = sourcesOf(v, b, e);
    if (branches.isEmpty())
        branches.append({ b, Sources() }); // SELECT without FROM
    struct Item
    {
        QString first; // the name
        EmbeddedColumn second;
        bool null = false; // the literal NULL, of no type yet
    };
    QVector<Item> columns;
    bool star = false; // a branch lists the columns of a * (by name, in no order)
    int branchIndex = 0;
    m_scopes.append(nullptr);
    struct Pop
    {
        QVector<const Sources*>& scopes;
        ~Pop() { scopes.removeLast(); }
    } pop { m_scopes };
    for (int i = b; i < e; ++i) {
        if (at(v, i).kind == SqlToken::LParen) {
            i = matchParen(v, i, e);
            continue;
        }
        if (!at(v, i).isWord("SELECT"))
            continue;
        while (branchIndex + 1 < branches.size() && i >= branches[branchIndex + 1].first)
            ++branchIndex;
        const Sources& sources = branches[branchIndex].second;
        m_scopes.last() = &sources;
        int j = i + 1;
        if (j < e && (at(v, j).isWord("DISTINCT") || at(v, j).isWord("ALL")))
            ++j;
        if (j < e && at(v, j).isWord("TOP"))
            j += j + 1 < e && at(v, j + 1).kind == SqlToken::LParen ? matchParen(v, j + 1, e) - j + 1 : 2;
        QVector<Item> list;
        int start = j;
        for (;; ++j) {
            const bool end = j >= e || (at(v, j).kind == SqlToken::Word && (at(v, j).isWord("FROM") || at(v, j).isWord("WHERE") || at(v, j).isWord("GROUP")
                                                                              || at(v, j).isWord("ORDER") || at(v, j).isWord("UNION") || at(v, j).isWord("EXCEPT")
                                                                              || at(v, j).isWord("INTERSECT") || at(v, j).isWord("INTO") || at(v, j).isWord("HAVING")));
            if (!end && at(v, j).kind == SqlToken::LParen) {
                j = matchParen(v, j, e);
                continue;
            }
            if (!end && at(v, j).kind != SqlToken::Comma)
                continue;
            // One item, start..j: "expression [[AS] name]".
            int last = j - 1;
            if (last < start)
                return nullptr;
            QString name;
            if (last > start && (at(v, last).kind == SqlToken::Word || at(v, last).kind == SqlToken::Quoted || at(v, last).kind == SqlToken::String)
                && (at(v, last - 1).isWord("AS") || at(v, last - 1).kind == SqlToken::RParen || at(v, last - 1).kind == SqlToken::String
                    || at(v, last - 1).kind == SqlToken::Number || at(v, last - 1).kind == SqlToken::Word || at(v, last - 1).kind == SqlToken::Quoted)) {
                name = at(v, last).kind == SqlToken::String ? at(v, last).text.mid(1).chopped(1).toUpper() : at(v, last).text.toUpper();
                last -= at(v, last - 1).isWord("AS") ? 2 : 1;
            }
            EmbeddedColumn c;
            const SqlToken& first = at(v, start);
            if (last == start && first.isOp("*")) {
                // Every column of every table, in no order we need: by name.
                star = true;
                for (const Source& source : sources) {
                    if (!source.columns)
                        return nullptr;
                    for (auto k = source.columns->cbegin(); k != source.columns->cend(); ++k)
                        list.append({ k.key(), k.value(), false });
                }
            } else if (last == start + 2 && at(v, start + 1).kind == SqlToken::Dot && at(v, last).isOp("*")) {
                star = true;
                const QString alias = first.text.toUpper();
                bool found = false;
                for (const Source& source : sources) {
                    if (source.alias != alias)
                        continue;
                    if (!source.columns)
                        return nullptr;
                    for (auto k = source.columns->cbegin(); k != source.columns->cend(); ++k)
                        list.append({ k.key(), k.value(), false });
                    found = true;
                }
                if (!found)
                    return nullptr;
            } else {
                if (first.kind == SqlToken::Word || first.kind == SqlToken::Quoted) {
                    QStringList parts { first.text.toUpper() };
                    int k = start + 1;
                    while (k + 1 <= last && at(v, k).kind == SqlToken::Dot) {
                        parts.append(at(v, k + 1).text.toUpper());
                        k += 2;
                    }
                    if (k == last + 1 && !(first.kind == SqlToken::Word && keywords().contains(upper(first)))) {
                        if (const EmbeddedColumn* known = lookup(parts))
                            c = *known;
                        if (name.isEmpty())
                            name = parts.last();
                    } else if (start + 1 <= last && at(v, start + 1).kind == SqlToken::LParen && matchParen(v, start + 1, e) == last) {
                        switch (resultType(upper(first), v, start + 2, last)) {
                        case Type::Text: c.kind = EmbeddedColumn::Text; break;
                        case Type::TinyInt: c.kind = EmbeddedColumn::TinyInt; break;
                        case Type::SmallInt: c.kind = EmbeddedColumn::SmallInt; break;
                        case Type::Integer: c.kind = EmbeddedColumn::Int; break;
                        case Type::BigInt: c.kind = EmbeddedColumn::BigInt; break;
                        case Type::Number: c.kind = EmbeddedColumn::Number; break;
                        case Type::Unknown: break;
                        }
                    }
                } else if (last == start && first.kind == SqlToken::String) {
                    c.kind = EmbeddedColumn::Text; // varchar of the literal's length, as ISNULL cuts to it
                    c.length = qMax(1, int(first.text.size()) - 2);
                } else if (last == start && first.kind == SqlToken::Number) {
                    const Type t = literalType(first.text);
                    c.kind = t == Type::Integer ? EmbeddedColumn::Int : t == Type::Number ? EmbeddedColumn::Number : EmbeddedColumn::Unknown;
                }
                // SQL Server refuses a derived table's column without a name;
                // a later UNION branch takes the first branch's names.
                if (name.isEmpty() && columns.isEmpty())
                    return nullptr;
                list.append({ name, c, last == start && first.isWord("NULL") });
            }
            start = j + 1;
            if (end)
                break;
        }
        if (columns.isEmpty()) {
            columns = list;
        } else {
            // A UNION: a column whose branches differ is not known here; a *
            // lists its columns in no order known here.
            if (list.size() != columns.size() || star)
                return nullptr;
            for (int k = 0; k < list.size(); ++k) {
                EmbeddedColumn& c = columns[k].second;
                const EmbeddedColumn& other = list[k].second;
                // NULL takes the type of the other branches.
                if (list[k].null)
                    continue;
                if (columns[k].null) {
                    c = other;
                    columns[k].null = false;
                    continue;
                }
                if (c.kind != other.kind || c.dateMode != other.dateMode)
                    c = EmbeddedColumn();
                else {
                    // The longer text of the two; a char(n) only where both are.
                    c.padded = c.padded && other.padded;
                    c.length = c.length < 0 || other.length < 0 ? -1 : qMax(c.length, other.length);
                }
            }
        }
        i = j - 1;
    }
    if (columns.isEmpty())
        return nullptr;
    QHash<QString, EmbeddedColumn> out;
    for (const auto& c : columns)
        out.insert(c.first, c.second);
    m_derived.push_back(std::move(out));
    return &m_derived.back();
}

// A column's SQL Server type, by its name as written (upper-case parts):
// alias.column or column, looked up from the innermost query level out.
const EmbeddedColumn* Emitter::lookup(const QStringList& parts) const
{
    if (parts.size() > 2 || parts.last() == QLatin1String("*"))
        return nullptr;
    const QString& name = parts.last();
    for (int s = int(m_scopes.size()) - 1; s >= 0; --s) {
        const Sources& sources = *m_scopes[s];
        if (parts.size() == 2) {
            for (const Source& source : sources) {
                if (source.alias != parts.first())
                    continue;
                if (!source.columns)
                    return nullptr;
                const auto c = source.columns->constFind(name);
                return c == source.columns->constEnd() ? nullptr : &c.value();
            }
            continue;
        }
        const EmbeddedColumn* found = nullptr;
        int count = 0;
        bool unknown = false;
        for (const Source& source : sources) {
            if (!source.columns) {
                unknown = true;
                continue;
            }
            const auto c = source.columns->constFind(name);
            if (c != source.columns->constEnd()) {
                found = &c.value();
                ++count;
            }
        }
        if (count == 1)
            return found;
        if (count > 1 || unknown)
            return nullptr; // ambiguous, or perhaps a column of a table not known here
    }
    return nullptr;
}

QString Emitter::range(const SqlTokens& v, int b, int e)
{
    const NestingGuard guard(m_depth);
    const int listAs = m_listAs;
    m_listAs = -1;
    // The tables this level reads, while it is emitted.
    QVector<QPair<int, Sources>> branches;
    if (m_schema)
        branches = sourcesOf(v, b, e);
    struct ScopeGuard
    {
        QVector<const Sources*>* scopes = nullptr;
        ~ScopeGuard()
        {
            if (scopes)
                scopes->removeLast();
        }
    } scopeGuard;
    int branch = 0;
    if (!branches.isEmpty()) {
        m_scopes.append(&branches.first().second);
        scopeGuard.scopes = &m_scopes;
    }
    QVector<Node> nodes;
    QString limit;
    QString unary;
    auto prevIsItem = [&] { return !nodes.isEmpty() && nodes.last().kind == Node::Item; };
    auto pushItem = [&](const QString& text, Type type = Type::Unknown, bool literal = false, bool column = false) {
        if (!unary.isEmpty()) {
            nodes.append(Node { Node::Item, unary + text, false, type == Type::Text ? Type::Unknown : type, false, false });
            unary.clear();
            return;
        }
        nodes.append(Node { Node::Item, text, type == Type::Text, type, literal, column });
    };

    int i = b;
    while (i < e) {
        while (branch + 1 < branches.size() && i >= branches[branch + 1].first)
            m_scopes.last() = &branches[++branch].second;
        const SqlToken& k = at(v, i);
        switch (k.kind) {
        case SqlToken::Word: {
            const QString u = upper(k);
            // "INTO t (a, b)" and "REFERENCES t (id)" name a table and its columns, not a call.
            const bool tableFollows = !nodes.isEmpty() && nodes.last().kind == Node::Other
                && (nodes.last().text.compare(QLatin1String("INTO"), Qt::CaseInsensitive) == 0
                    || nodes.last().text.compare(QLatin1String("REFERENCES"), Qt::CaseInsensitive) == 0);
            const bool callFollows = !tableFollows && i + 1 < e && at(v, i + 1).kind == SqlToken::LParen;
            if (u == QLatin1String("CASE")) {
                int depth = 0;
                int caseDepth = 0;
                int j = i + 1;
                for (; j < e; ++j) {
                    if (at(v, j).kind == SqlToken::LParen)
                        ++depth;
                    else if (at(v, j).kind == SqlToken::RParen)
                        --depth;
                    else if (depth == 0 && at(v, j).isWord("CASE"))
                        ++caseDepth;
                    else if (depth == 0 && at(v, j).isWord("END") && caseDepth-- == 0)
                        break;
                }
                if (j >= e)
                    syntax(&k);
                const SqlTokens body = typedCase(v, i + 1, j);
                pushItem(QStringLiteral("CASE ") + range(body, 0, int(body.size())) + QStringLiteral(" END"));
                i = j + 1;
                continue;
            }
            if (u == QLatin1String("TOP")) {
                ++i;
                if (i < e && at(v, i).kind == SqlToken::LParen) {
                    const int j = matchParen(v, i, e);
                    if (j != i + 2 || at(v, i + 1).kind != SqlToken::Number)
                        unsupported(QStringLiteral("TOP with an expression"));
                    limit = at(v, i + 1).text;
                    i = j + 1;
                } else if (i < e && at(v, i).kind == SqlToken::Number) {
                    limit = at(v, i).text;
                    ++i;
                } else {
                    syntax(&k);
                }
                if (i < e && (at(v, i).isWord("PERCENT") || at(v, i).isWord("WITH")))
                    unsupported(QStringLiteral("TOP … ") + at(v, i).text.toUpper());
                continue;
            }
            if (u == QLatin1String("WITH") && callFollows) { // table hint such as WITH (NOLOCK)
                i = matchParen(v, i + 1, e) + 1;
                continue;
            }
            if (u == QLatin1String("NULL")) {
                pushItem(QStringLiteral("NULL"));
                ++i;
                continue;
            }
            if (u == QLatin1String("CURRENT_TIMESTAMP")) {
                pushItem(QStringLiteral("zaq_getdate()"));
                ++i;
                continue;
            }
            if (u == QLatin1String("COLLATE"))
                unsupported(QStringLiteral("COLLATE"));
            const bool functionKeyword = u == QLatin1String("LEFT") || u == QLatin1String("RIGHT");
            if (keywords().contains(u) && !(callFollows && functionKeyword)) {
                nodes.append(Node { Node::Other, k.text });
                ++i;
                continue;
            }
            if (callFollows) {
                const int j = matchParen(v, i + 1, e);
                Node typed { Node::Item, QString() };
                typed.type = resultType(u, v, i + 2, j);
                const QString call = function(v, k.text, i + 2, j, typed);
                pushItem(call, typed.type);
                if (nodes.last().isText) {
                    nodes.last().length = typed.length;
                    nodes.last().padded = typed.padded;
                }
                i = j + 1;
                continue;
            }
            [[fallthrough]];
        }
        case SqlToken::Quoted: {
            QString name = identifier(at(v, i));
            QStringList parts { at(v, i).text.toUpper() };
            ++i;
            while (i + 1 < e && at(v, i).kind == SqlToken::Dot) {
                const SqlToken& part = at(v, i + 1);
                if (part.kind == SqlToken::Word || part.kind == SqlToken::Quoted)
                    name += QLatin1Char('.') + identifier(part);
                else if (part.isOp("*"))
                    name += QStringLiteral(".*");
                else
                    syntax(&part);
                parts.append(part.text.toUpper());
                i += 2;
            }
            const EmbeddedColumn* c = m_scopes.isEmpty() ? nullptr : lookup(parts);
            pushItem(name, c ? typeOf(c->kind) : Type::Unknown, false, true);
            if (c && nodes.last().isText) {
                nodes.last().length = c->length;
                nodes.last().padded = c->padded;
            }
            if (c && (c->kind == EmbeddedColumn::Date || c->kind == EmbeddedColumn::Bit) && nodes.last().text == name)
                nodes.last().asType = c->kind == EmbeddedColumn::Bit ? kBitColumn : c->dateMode;
            continue;
        }
        case SqlToken::String:
            pushItem(k.text, Type::Text, true);
            ++i;
            continue;
        case SqlToken::Number:
            pushItem(number(k), literalType(k.text));
            ++i;
            continue;
        case SqlToken::Param:
            pushItem(placeholder(k.text));
            nodes.last().param = nodes.last().text.startsWith(QLatin1Char('?'));
            ++i;
            continue;
        case SqlToken::Variable:
            if (k.text.startsWith(QLatin1String("@@")))
                unsupported(k.text.toUpper());
            throw DbError(QStringLiteral("Must declare the scalar variable \"%1\".").arg(k.text));
        case SqlToken::LParen: {
            const int j = matchParen(v, i, e);
            if (i + 1 < j && at(v, i + 1).isWord("SELECT") && valuePosition(nodes))
                pushItem(scalarSubquery(v, i + 1, j));
            else {
                // DateColumn [NOT] IN ('20261201', …): the list's texts are dates (or bits).
                const int l = int(nodes.size()) - (nodes.size() >= 3 && nodes.last().text.compare(QLatin1String("IN"), Qt::CaseInsensitive) == 0
                                       && nodes[nodes.size() - 2].text.compare(QLatin1String("NOT"), Qt::CaseInsensitive) == 0 && nodes[nodes.size() - 2].kind == Node::Other
                                                                   ? 3
                                                                   : 2);
                if (l >= 0 && nodes.last().kind == Node::Other && nodes.last().text.compare(QLatin1String("IN"), Qt::CaseInsensitive) == 0
                    && nodes[l].kind == Node::Item && nodes[l].asType >= 0 && (l == 0 || nodes[l - 1].kind != Node::Op))
                    m_listAs = nodes[l].asType;
                pushItem(QLatin1Char('(') + range(v, i + 1, j) + QLatin1Char(')'));
                nodes.last().listType = m_listType;
            }
            i = j + 1;
            continue;
        }
        case SqlToken::Operator:
            if (k.text == QLatin1String("*") && !prevIsItem()) {
                pushItem(QStringLiteral("*"));
            } else if ((k.text == QLatin1String("-") || k.text == QLatin1String("+") || k.text == QLatin1String("~")) && !prevIsItem()) {
                if (k.text != QLatin1String("+")) // "- -1" must not become the comment "--1"
                    unary += unary.isEmpty() ? k.text : QLatin1Char(' ') + k.text;
            } else if (k.text == QLatin1String("||")) {
                syntax(&k); // SQL Server joins texts with "+" only
            } else if (k.text == QLatin1String("!<") || k.text == QLatin1String("!>")) {
                nodes.append(Node { Node::Op, QLatin1String(k.text == QLatin1String("!<") ? ">=" : "<=") });
            } else {
                nodes.append(Node { Node::Op, k.text });
            }
            ++i;
            continue;
        case SqlToken::Comma:
            nodes.append(Node { Node::Other, QStringLiteral(",") });
            ++i;
            continue;
        case SqlToken::RParen:
        case SqlToken::Dot:
        case SqlToken::Semicolon:
            syntax(&k);
        }
    }
    if (!unary.isEmpty())
        syntax(nullptr); // a sign with nothing after it
    if (!limit.isEmpty()) {
        for (const Node& node : nodes) {
            if (node.kind == Node::Other
                && (node.text.compare(QLatin1String("UNION"), Qt::CaseInsensitive) == 0 || node.text.compare(QLatin1String("EXCEPT"), Qt::CaseInsensitive) == 0
                    || node.text.compare(QLatin1String("INTERSECT"), Qt::CaseInsensitive) == 0))
                unsupported(QStringLiteral("TOP in one branch of a UNION, EXCEPT or INTERSECT"));
        }
    }
    typeUnion(nodes);
    typeComparisons(nodes);
    if (listAs >= 0)
        typeColumnList(nodes, listAs);
    m_single = nodes.size() == 1 && nodes.first().kind == Node::Item ? nodes.first() : Node { Node::Other, QString() };
    m_listType = Type::Unknown;
    for (int k = 0; k < nodes.size(); ++k) {
        const bool ok = k % 2 == 0 ? nodes[k].kind == Node::Item && numericType(int(nodes[k].type)) : nodes[k].kind == Node::Other && nodes[k].text == QLatin1String(",");
        if (!ok || nodes.size() % 2 == 0) {
            m_listType = Type::Unknown;
            break;
        }
        if (k % 2 == 0 && int(nodes[k].type) > int(m_listType))
            m_listType = nodes[k].type;
    }
    QString out = fold(nodes);
    if (!limit.isEmpty())
        out += QStringLiteral(" LIMIT ") + limit;
    return out;
}

// Whether a parenthesised SELECT standing after these nodes is a value (a
// scalar sub-query) rather than a table, a list for IN, EXISTS or a set operator.
bool Emitter::valuePosition(const QVector<Node>& nodes)
{
    if (nodes.isEmpty())
        return true;
    const Node& last = nodes.last();
    if (last.kind != Node::Other)
        return last.kind == Node::Op;
    static const QSet<QString> notValue = {
        QStringLiteral("IN"), QStringLiteral("EXISTS"), QStringLiteral("FROM"), QStringLiteral("JOIN"), QStringLiteral("APPLY"),
        QStringLiteral("UNION"), QStringLiteral("ALL"), QStringLiteral("ANY"), QStringLiteral("SOME"), QStringLiteral("EXCEPT"),
        QStringLiteral("INTERSECT"), QStringLiteral("INTO"), QStringLiteral("AS"),
    };
    const QString u = last.text.toUpper();
    if (notValue.contains(u))
        return false;
    if (u != QLatin1String(","))
        return true;
    // After a comma: a value unless the comma separates the tables of a FROM.
    static const QSet<QString> clauses = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("GROUP"), QStringLiteral("ORDER"),
        QStringLiteral("HAVING"), QStringLiteral("SET"), QStringLiteral("VALUES"), QStringLiteral("ON"),
    };
    for (int k = int(nodes.size()) - 1; k >= 0; --k) {
        const QString w = nodes[k].text.toUpper();
        if (nodes[k].kind == Node::Other && clauses.contains(w))
            return w != QLatin1String("FROM");
    }
    return true;
}

// The SQL Server type of a function's result, where it does not depend on
// the arguments' types.
Emitter::Type Emitter::resultType(const QString& function, const SqlTokens& v, int b, int e)
{
    static const QSet<QString> texts = { QStringLiteral("UPPER"), QStringLiteral("LOWER"), QStringLiteral("LTRIM"), QStringLiteral("RTRIM"),
        QStringLiteral("SUBSTRING"), QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("REPLACE"), QStringLiteral("SPACE") };
    static const QSet<QString> integers = { QStringLiteral("LEN"), QStringLiteral("CHARINDEX"), QStringLiteral("COUNT"), QStringLiteral("YEAR"),
        QStringLiteral("MONTH"), QStringLiteral("DAY") };
    if (texts.contains(function))
        return Type::Text;
    if (integers.contains(function))
        return Type::Integer;
    QString target; // CAST (x AS type), CONVERT (type, x)
    if (function == QLatin1String("CAST")) {
        int depth = 0;
        for (int i = b; i + 1 < e; ++i) {
            if (at(v, i).kind == SqlToken::LParen)
                ++depth;
            else if (at(v, i).kind == SqlToken::RParen)
                --depth;
            else if (depth == 0 && at(v, i).isWord("AS"))
                target = upper(at(v, i + 1));
        }
    } else if (function == QLatin1String("CONVERT") && b < e) {
        target = upper(at(v, b));
    }
    if (target.endsWith(QLatin1String("CHAR")) || target == QLatin1String("TEXT") || target == QLatin1String("NTEXT"))
        return Type::Text;
    if (target == QLatin1String("BIGINT"))
        return Type::BigInt;
    if (target == QLatin1String("SMALLINT"))
        return Type::SmallInt;
    if (target == QLatin1String("TINYINT"))
        return Type::TinyInt;
    if (target.endsWith(QLatin1String("INT")) || target == QLatin1String("INTEGER") || target == QLatin1String("BIT"))
        return Type::Integer;
    if (target == QLatin1String("FLOAT") || target == QLatin1String("REAL") || target == QLatin1String("DECIMAL") || target == QLatin1String("NUMERIC")
        || target.endsWith(QLatin1String("MONEY")))
        return Type::Number;
    return Type::Unknown;
}

// A number as written: an int within int's range, a decimal beyond it (as
// SQL Server reads 2147483648), a float with an exponent; 0x… is binary.
Emitter::Type Emitter::literalType(const QString& number)
{
    if (number.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return Type::Unknown;
    if (number.contains(QLatin1Char('.')) || number.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return Type::Number;
    bool ok = false;
    const qint64 n = number.toLongLong(&ok);
    return ok && n <= 2147483647LL ? Type::Integer : Type::Number;
}

// The length of CAST (x AS [N][VAR]CHAR(n)) standing alone in b..e, or -1.
int Emitter::castLength(const SqlTokens& v, int b, int e, bool& padded)
{
    if (e - b < 4 || !at(v, b).isWord("CAST") || at(v, b + 1).kind != SqlToken::LParen || matchParen(v, b + 1, e) != e - 1)
        return -1;
    int depth = 0;
    for (int i = b + 2; i + 4 < e; ++i) {
        if (at(v, i).kind == SqlToken::LParen)
            ++depth;
        else if (at(v, i).kind == SqlToken::RParen)
            --depth;
        else if (depth == 0 && at(v, i).isWord("AS") && upper(at(v, i + 1)).endsWith(QLatin1String("CHAR")) && at(v, i + 2).kind == SqlToken::LParen
            && at(v, i + 3).kind == SqlToken::Number && at(v, i + 4).kind == SqlToken::RParen) {
            padded = !upper(at(v, i + 1)).contains(QLatin1String("VAR"));
            bool ok = false;
            const int n = at(v, i + 3).text.toInt(&ok);
            return ok ? n : -1;
        }
    }
    return -1;
}

// The body of a CASE (b..e, between CASE and END) with SQL Server's result
// type: when one result is a number and another a quoted text, the texts
// convert to the number's type, and fail when they are not numbers, as SQL
// Server converts every result to the type of highest precedence.
SqlTokens Emitter::typedCase(const SqlTokens& v, int b, int e)
{
    QVector<QPair<int, int>> results;
    int depth = 0;
    int nested = 0;
    int start = -1;
    for (int i = b; i <= e; ++i) {
        const bool atEnd = i == e;
        if (!atEnd && at(v, i).kind == SqlToken::LParen)
            ++depth;
        else if (!atEnd && at(v, i).kind == SqlToken::RParen)
            --depth;
        if (!atEnd && (depth > 0 || at(v, i).kind != SqlToken::Word))
            continue;
        if (!atEnd && at(v, i).isWord("CASE")) {
            ++nested;
            continue;
        }
        if (!atEnd && at(v, i).isWord("END")) {
            --nested;
            continue;
        }
        if (nested > 0)
            continue;
        const bool boundary = atEnd || at(v, i).isWord("WHEN") || at(v, i).isWord("ELSE") || at(v, i).isWord("THEN");
        if (boundary && start >= 0) {
            results.append({ start, i });
            start = -1;
        }
        if (!atEnd && (at(v, i).isWord("THEN") || at(v, i).isWord("ELSE")))
            start = i + 1;
    }
    // The type of a result that is one column, as the schema tells it.
    auto columnType = [&](const QPair<int, int>& r) {
        const int n = r.second - r.first;
        auto name = [&](int i) { return at(v, i).kind == SqlToken::Word || at(v, i).kind == SqlToken::Quoted; };
        if (m_scopes.isEmpty() || !name(r.first) || (n != 1 && (n != 3 || at(v, r.first + 1).kind != SqlToken::Dot || !name(r.first + 2))))
            return Type::Unknown;
        if (n == 1 && (keywords().contains(upper(at(v, r.first))) || at(v, r.first).isWord("NULL")))
            return Type::Unknown;
        QStringList parts { at(v, r.first).text.toUpper() };
        if (n == 3)
            parts.append(at(v, r.first + 2).text.toUpper());
        const EmbeddedColumn* c = lookup(parts);
        return c ? typeOf(c->kind) : Type::Unknown;
    };
    Type number = Type::Unknown;
    bool text = false;
    QVector<bool> converts(results.size(), false);
    for (int r = 0; r < results.size(); ++r) {
        const Type column = columnType(results[r]);
        if (column == Type::Text)
            text = converts[r] = true;
        else if (numericType(int(column)) && int(column) > int(number))
            number = column;
        if (results[r].second - results[r].first != 1)
            continue;
        const SqlToken& k = at(v, results[r].first);
        if (k.kind == SqlToken::String)
            text = converts[r] = true;
        else if (k.kind == SqlToken::Number && literalType(k.text) != Type::Unknown && int(literalType(k.text)) > int(number))
            number = literalType(k.text);
    }
    SqlTokens out = v.mid(b, e - b);
    if (!text || number == Type::Unknown)
        return out;
    static const char* const typeNames[] = { "", "", "TINYINT", "SMALLINT", "INT", "BIGINT", "FLOAT" };
    for (int r = int(results.size()) - 1; r >= 0; --r) {
        if (!converts[r])
            continue;
        const int first = results[r].first - b;
        const int end = results[r].second - b;
        const int line = out[first].line;
        out.insert(end, SqlToken { SqlToken::RParen, QStringLiteral(")"), line });
        out.insert(end, SqlToken { SqlToken::Word, QLatin1String(typeNames[int(number)]), line });
        out.insert(end, SqlToken { SqlToken::Word, QStringLiteral("AS"), line });
        out.insert(first, SqlToken { SqlToken::LParen, QStringLiteral("("), line });
        out.insert(first, SqlToken { SqlToken::Word, QStringLiteral("CAST"), line });
    }
    return out;
}


// The type of item (op item)* over nodes from..to: a single item's own type;
// a sum or product with a number in it the number of highest precedence
// (texts in it convert to it); a chain of texts joined by "+" a text.
Emitter::Type Emitter::spanType(const QVector<Node>& nodes, int from, int to)
{
    auto typeOfItem = [&](const Node& n) { return n.type == Type::Text && !n.isText && !n.literal ? Type::Unknown : n.type; };
    if (from == to)
        return typeOfItem(nodes[from]);
    Type number = Type::Unknown;
    bool joined = true;
    for (int k = from; k <= to; k += 2) {
        const Type t = typeOfItem(nodes[k]);
        if (t == Type::Unknown)
            return Type::Unknown;
        if (numericType(int(t)) && int(t) > int(number))
            number = t;
        if (k > from && nodes[k - 1].text != QLatin1String("+"))
            joined = false;
    }
    if (number != Type::Unknown)
        return number;
    return joined ? Type::Text : Type::Unknown;
}

// The select lists of a UNION, EXCEPT or INTERSECT as SQL Server types them:
// each column takes the type of highest precedence among its branches, so a
// text in one branch beside a number in another converts to the number (or
// fails as SQL Server fails when it is no number).
void Emitter::typeUnion(QVector<Node>& nodes)
{
    const int n = int(nodes.size());
    auto isWord = [&](int k, const char* w) { return k >= 0 && k < n && nodes[k].kind == Node::Other && nodes[k].text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; };
    bool setLevel = false;
    for (int k = 0; k < n && !setLevel; ++k)
        setLevel = isWord(k, "UNION") || isWord(k, "EXCEPT") || isWord(k, "INTERSECT");
    if (!setLevel)
        return;
    static const QSet<QString> listEnds = { QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("GROUP"), QStringLiteral("ORDER"),
        QStringLiteral("HAVING"), QStringLiteral("INTO"), QStringLiteral("UNION"), QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT") };
    // Per branch, per column: the node span of its value (alias left out).
    QVector<QVector<QPair<int, int>>> lists;
    for (int k = 0; k < n; ++k) {
        if (!isWord(k, "SELECT"))
            continue;
        QVector<QPair<int, int>> list;
        int j = k + 1;
        while (isWord(j, "DISTINCT") || isWord(j, "ALL"))
            ++j;
        int start = j;
        for (;; ++j) {
            const bool end = j >= n || (nodes[j].kind == Node::Other && listEnds.contains(nodes[j].text.toUpper()));
            if (end || isWord(j, ",")) {
                int last = j - 1;
                if (last - 1 >= start && isWord(last - 1, "AS"))
                    last -= 2;
                else if (last - 1 >= start && nodes[last].kind == Node::Item && nodes[last - 1].kind == Node::Item)
                    last -= 1; // expression alias
                bool value = last >= start && (last - start) % 2 == 0;
                for (int m = start; value && m <= last; ++m)
                    value = (m - start) % 2 == 0 ? nodes[m].kind == Node::Item : nodes[m].kind == Node::Op && arithmeticOp(nodes[m].text);
                list.append(value ? qMakePair(start, last) : qMakePair(-1, -1));
                start = j + 1;
            }
            if (end)
                break;
        }
        lists.append(list);
        k = j - 1;
    }
    if (lists.size() < 2)
        return;
    for (const auto& list : lists) {
        if (list.size() != lists.first().size())
            return; // SQL Server refuses branches of different widths
    }
    for (int c = 0; c < lists.first().size(); ++c) {
        Type number = Type::Unknown;
        for (const auto& list : lists) {
            const Type t = list[c].first < 0 ? Type::Unknown : spanType(nodes, list[c].first, list[c].second);
            if (numericType(int(t)) && int(t) > int(number))
                number = t;
        }
        if (number == Type::Unknown)
            continue;
        for (const auto& list : lists) {
            if (list[c].first < 0 || spanType(nodes, list[c].first, list[c].second) != Type::Text)
                continue;
            if (list[c].first != list[c].second) {
                convertSpan(nodes, list[c].first, list[c].second, number); // a sum of texts, joined first
                continue;
            }
            Node& text = nodes[list[c].first];
            text.text = convertedTo(text.text, int(number));
            text.type = number;
            text.isText = false;
            text.literal = false;
            text.column = false;
        }
    }
}

// A text or a parameter compared with a date column converts to the
// column's date type (datetime stands above every text in SQL Server's type
// precedence): to the one form the column stores, through the engine's date
// conversion, which fails with SQL Server's error on a text that is no date.
// Beside a constant or a parameter the column's index stays usable. A number
// beside a date is refused: SQL Server counts days from 1900, which the text
// a date is stored as cannot follow.
// A text compared with a bit column converts to bit ('1', 'true', 'false',
// any other number 1); a number or a parameter (the program binds 0 and 1)
// compares with it as it is.
void Emitter::toColumnType(Node& item, int asType)
{
    if (item.kind != Node::Item || item.asType >= 0)
        return;
    if (asType == kBitColumn) {
        if (spanType({ item }, 0, 0) != Type::Text)
            return;
        item.text = QStringLiteral("zaq_integer(%1, 'BIT')").arg(item.text);
        item.type = Type::TinyInt;
    } else {
        if (numericType(int(item.type)))
            unsupported(QStringLiteral("a date compared with a number (write the date as a quoted text)"));
        if (!item.param && spanType({ item }, 0, 0) != Type::Text)
            return;
        item.text = QStringLiteral("zaq_datetime(%1, %2)").arg(item.text).arg(asType);
        item.type = Type::Unknown;
    }
    item.isText = false;
    item.literal = false;
    item.column = false;
    item.param = false;
}

// A sum of texts (items joined by "+", which fold() joins with "||") wrapped
// as a whole: its first item opens the wrapping, its last closes it. Its
// items are no longer texts to the collation's rules, but still joined.
void Emitter::wrapSpan(QVector<Node>& nodes, int from, int to, const QString& before, const QString& after)
{
    nodes[from].text.prepend(before);
    nodes[to].text.append(after);
    for (int k = from; k <= to; k += 2) {
        nodes[k].literal = false;
        nodes[k].type = Type::Unknown;
    }
}

// A sum of texts compared with a number converts as a whole to the number's
// type, as SQL Server joins the texts first ('1' + '1' = 11 holds).
void Emitter::convertSpan(QVector<Node>& nodes, int from, int to, Type type)
{
    const QString wrapped = convertedTo(QStringLiteral("\x01"), int(type));
    const int at = int(wrapped.indexOf(QLatin1Char('\x01')));
    wrapSpan(nodes, from, to, wrapped.left(at), wrapped.mid(at + 1));
}

// A sum of texts compared with a parameter: SQL Server types the parameter
// by its value, so the sum converts to a number the parameter holds, and
// compares with the site's collation beside a text.
void Emitter::spanBesideParameter(QVector<Node>& nodes, int from, int to, const QString& parameter)
{
    wrapSpan(nodes, from, to, QStringLiteral("zaq_beside("), QStringLiteral(", %1) COLLATE %2").arg(parameter, QLatin1String(kEmbeddedCollation)));
}

// The list of "Column IN (…)" for a date or bit column: its texts (and, for
// a date, its parameters) convert to the column's type.
void Emitter::typeColumnList(QVector<Node>& nodes, int asType)
{
    const int n = int(nodes.size());
    if (n % 2 == 0)
        return;
    for (int k = 0; k < n; ++k) {
        if (k % 2 == 0 ? nodes[k].kind != Node::Item : nodes[k].kind != Node::Other || nodes[k].text != QLatin1String(","))
            return; // a sub-query, or a list whose items are not single values
    }
    for (int k = 0; k < n; k += 2)
        toColumnType(nodes[k], asType);
}

// The comparisons of one level as SQL Server types them, before the text is
// built:
// - a text compared with a number converts to the number's type (SQL Server's
//   type precedence), and fails as SQL Server fails when it is not a number:
//   a text column beside an int converts row by row; a sum of numbers beside
//   a text is a number;
// - "=" in a select list is T-SQL's "alias = expression", or an error;
// - a quoted text or a function's text that SQLite would compare byte by byte
//   takes the site's collation, as SQL Server compares every text: as an
//   operand of a comparison, IN, BETWEEN or a simple CASE, in GROUP BY and
//   ORDER BY, and in the select list of a DISTINCT or a UNION. Beside a bare
//   text column it needs none (the column's collation applies, and its index
//   stays usable), nor beside a column of a type not known (were it a number
//   column, the collation would keep SQLite from its index), nor where
//   nothing compares it (the text stays as it was). A parameter never takes
//   it: the text on the other side does.
void Emitter::typeComparisons(QVector<Node>& nodes)
{
    static const QSet<QString> comparisons = { QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<"),
        QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">=") };
    static const QSet<QString> clauses = { QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("HAVING"),
        QStringLiteral("ON"), QStringLiteral("SET"), QStringLiteral("VALUES"), QStringLiteral("WHEN"), QStringLiteral("THEN"), QStringLiteral("ELSE"),
        QStringLiteral("BY"), QStringLiteral("INTO"), QStringLiteral("UNION"), QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT") };
    const int n = int(nodes.size());
    QVector<bool> collate(n, false);
    auto isItem = [&](int k) { return k >= 0 && k < n && nodes[k].kind == Node::Item; };
    auto isOp = [&](int k) { return k >= 0 && k < n && nodes[k].kind == Node::Op; };
    auto isWord = [&](int k, const char* w) { return k >= 0 && k < n && nodes[k].kind == Node::Other && nodes[k].text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; };
    // A text the collation can be given to: not a column, which has its own.
    auto textual = [&](int k) { return isItem(k) && !nodes[k].column && (nodes[k].literal || (nodes[k].type == Type::Text && nodes[k].isText)); };
    auto convert = [&](Node& text, Type to) {
        text.text = convertedTo(text.text, int(to));
        text.type = to;
        text.isText = false;
        text.literal = false;
        text.column = false;
    };
    bool setLevel = false;
    for (int k = 0; k < n; ++k)
        setLevel = setLevel || isWord(k, "UNION") || isWord(k, "EXCEPT") || isWord(k, "INTERSECT") || isWord(k, "DISTINCT");
    // The SET clause of an UPDATE, where "column = value" assigns.
    QVector<bool> setClause(n, false);
    for (int k = 0, in = 0; k < n; ++k) {
        if (nodes[k].kind == Node::Other && nodes[k].text != QLatin1String(","))
            in = isWord(k, "SET") ? 1 : (clauses.contains(nodes[k].text.toUpper()) ? 0 : in);
        setClause[k] = in != 0;
    }
    auto textOrTextColumn = [&](int k) { return isItem(k) && spanType(nodes, k, k) == Type::Text; };
    for (int k = 0; k < n; ++k) {
        if (isWord(k, "BETWEEN")) {
            // x BETWEEN a AND b: all three in the type of highest precedence.
            const int ends[] = { !isOp(k - 2) ? k - 1 : -1, !isOp(k + 2) ? k + 1 : -1, isWord(k + 2, "AND") && !isOp(k + 4) ? k + 3 : -1 };
            int asType = -1;
            for (int x : ends) {
                if (x >= 0 && isItem(x) && nodes[x].asType >= 0)
                    asType = nodes[x].asType;
            }
            for (int x : ends) {
                if (asType >= 0 && x >= 0 && isItem(x))
                    toColumnType(nodes[x], asType);
            }
            Type number = Type::Unknown;
            for (int x : ends) {
                if (x >= 0 && isItem(x) && numericType(int(nodes[x].type)) && int(nodes[x].type) > int(number))
                    number = nodes[x].type;
            }
            for (int x : ends) {
                if (number != Type::Unknown && x >= 0 && textOrTextColumn(x))
                    convert(nodes[x], number);
            }
            const bool column = isItem(k - 1) && nodes[k - 1].column && !isOp(k - 2);
            if (!column && textual(k + 1) && !isOp(k + 2))
                collate[k + 1] = true;
            if (!column && isWord(k + 2, "AND") && textual(k + 3) && !isOp(k + 4))
                collate[k + 3] = true;
            continue;
        }
        if (isWord(k, "IN")) {
            const int l = isWord(k - 1, "NOT") ? k - 2 : k - 1;
            // A text tested against a list of numbers converts to their type.
            if (isItem(k + 1) && numericType(int(nodes[k + 1].listType)) && !isOp(l - 1) && textOrTextColumn(l))
                convert(nodes[l], nodes[k + 1].listType);
            if (textual(l) && !isOp(l - 1))
                collate[l] = true;
            continue;
        }
        if (isWord(k, "WHEN") && !isWord(0, "WHEN")) { // CASE x WHEN 'a' …
            if (textual(k + 1) && isWord(k + 2, "THEN"))
                collate[k + 1] = true;
            if (textual(0) && isWord(1, "WHEN"))
                collate[0] = true;
            continue;
        }
        if (!isOp(k) || !comparisons.contains(nodes[k].text))
            continue;
        for (int j = k - 1; j >= 0; --j) {
            if (nodes[j].kind != Node::Other || isWord(j, ",") || isWord(j, "DISTINCT") || isWord(j, "ALL"))
                continue;
            if (isWord(j, "SELECT")) {
                if (k == j + 2 && nodes[k - 1].column && nodes[k].text == QLatin1String("="))
                    unsupported(QStringLiteral("SELECT alias = expression (write expression AS alias)"));
                throw DbError(QStringLiteral("Incorrect syntax near '%1'.").arg(nodes[k].text));
            }
            break;
        }
        const int l = k - 1;
        const int r = k + 1;
        if (!isItem(l) || !isItem(r))
            continue;
        // Each operand: one item, or a sum or product of items.
        int ls = l;
        while (isOp(ls - 1) && arithmeticOp(nodes[ls - 1].text) && isItem(ls - 2))
            ls -= 2;
        int re = r;
        while (isOp(re + 1) && arithmeticOp(nodes[re + 1].text) && isItem(re + 2))
            re += 2;
        if (isOp(ls - 1) || isOp(re + 1))
            continue; // an operand whose shape is not known here
        if (nodes[k].text == QLatin1String("=") && (isWord(ls - 1, "SET") || (isWord(ls - 1, ",") && setClause[k])))
            continue; // UPDATE … SET column = value assigns
        Node& a = nodes[l];
        Node& b = nodes[r];
        const bool lone = ls == l;
        const bool rone = re == r;
        if (lone && rone && a.asType >= 0)
            toColumnType(b, a.asType);
        else if (lone && rone && b.asType >= 0)
            toColumnType(a, b.asType);
        const Type ta = spanType(nodes, ls, l);
        const Type tb = spanType(nodes, r, re);
        auto numeric = [](Type t) { return numericType(int(t)); };
        if (ta == Type::Text && numeric(tb) && lone)
            convert(a, tb);
        else if (tb == Type::Text && numeric(ta) && rone)
            convert(b, ta);
        else if (ta == Type::Text && numeric(tb))
            convertSpan(nodes, ls, l, tb);
        else if (tb == Type::Text && numeric(ta))
            convertSpan(nodes, r, re, ta);
        else if (ta == Type::Text && !lone && rone && b.param)
            spanBesideParameter(nodes, ls, l, b.text);
        else if (tb == Type::Text && !rone && lone && a.param)
            spanBesideParameter(nodes, r, re, a.text);
        // Beside a bare column of a text type or a type not known, the text needs no collation of its own.
        auto textColumn = [](bool one, const Node& x) { return one && x.column && (x.type == Type::Text || x.type == Type::Unknown); };
        if (lone && textual(l) && !textColumn(rone, b))
            collate[l] = true;
        if (rone && textual(r) && !textColumn(lone, a))
            collate[r] = true;
    }
    // The clause each item stands in: its select list, GROUP BY, ORDER BY …
    QString clause;
    for (int k = 0; k < n; ++k) {
        if (nodes[k].kind == Node::Other && clauses.contains(nodes[k].text.toUpper())) {
            clause = nodes[k].text.toUpper();
            if (clause == QLatin1String("BY"))
                clause = isWord(k - 1, "GROUP") || isWord(k - 1, "ORDER") ? QStringLiteral("GROUP BY") : QString();
            continue;
        }
        if (collate[k] || !textual(k) || isWord(k - 1, "AS"))
            continue;
        if (clause == QLatin1String("GROUP BY") || (setLevel && clause == QLatin1String("SELECT")) || isWord(k - 1, "DISTINCT"))
            collate[k] = true;
    }
    for (int k = 0; k < n; ++k) {
        if (collate[k] && textual(k))
            nodes[k].text += QStringLiteral(" COLLATE ") + QLatin1String(kEmbeddedCollation);
    }
}

// A sub-query used as a value. SQL Server fails when it returns more than one
// row, where SQLite would take the first: the rows are counted (at most two are
// read) and zaq_scalar raises SQL Server's error. TOP 1 needs no count.
QString Emitter::scalarSubquery(const SqlTokens& v, int b, int e)
{
    const QString inner = range(v, b, e);
    int top = b + 1;
    if (top < e && at(v, top).isWord("DISTINCT"))
        ++top;
    if (top + 1 < e && at(v, top).isWord("TOP")) {
        const SqlToken& n = at(v, top + 1).kind == SqlToken::LParen && top + 2 < e ? at(v, top + 2) : at(v, top + 1);
        if (n.kind == SqlToken::Number && n.text == QLatin1String("1"))
            return QLatin1Char('(') + inner + QLatin1Char(')');
    }
    return QStringLiteral("(WITH zaq_s(zaq_v) AS (") + inner
        + QStringLiteral(") SELECT zaq_scalar(min(zaq_v), count(*)) FROM (SELECT zaq_v FROM zaq_s LIMIT 2))");
}

// Rewrites the arithmetic of one level. "+" is addition or text concatenation
// by the operands' types, as in SQL Server, which only the values can tell:
// zaq_plus decides per row. The other operators become functions too, so that
// overflow, division by zero and failed conversions raise SQL Server's errors
// instead of SQLite's silent NULL or float. LIKE becomes zaq_like, which knows
// the [...] classes. The text is built in one pass: long chains stay linear.
QString Emitter::fold(const QVector<Node>& nodes)
{
    const int n = int(nodes.size());
    auto opAt = [&](int m, std::initializer_list<const char*> ops) -> const char* {
        if (m >= n || nodes[m].kind != Node::Op || m + 1 >= n || nodes[m + 1].kind != Node::Item)
            return nullptr;
        for (const char* op : ops) {
            if (nodes[m].text == QLatin1String(op))
                return op;
        }
        return nullptr;
    };
    // A left-associative chain t0 op1 t1 op2 t2 …, where each step is either a
    // call wrapping everything before it (fn(acc, args…)) or an infix operator.
    struct Step
    {
        const char* call; // nullptr for an infix step
        QString text;     // the call's further arguments, or " op term"
        Type type = Type::Unknown; // the type of the result so far, where it is an int, smallint or tinyint
    };
    // ints: every operand is an int, smallint or tinyint, so every step is
    // one too, of the higher of its operands' types, and fails beyond that
    // type's range as SQL Server's integer arithmetic does.
    bool ints = false;
    auto narrow = [](Type t) { return t == Type::TinyInt || t == Type::SmallInt || t == Type::Integer; };
    auto higher = [](Type a, Type b) { return int(a) >= int(b) ? a : b; };
    auto chain = [&ints](const QString& first, const QVector<Step>& steps) {
        QString out;
        for (int k = int(steps.size()) - 1; k >= 0; --k) {
            if (steps[k].call)
                out += (ints ? (steps[k].type == Type::Integer ? QStringLiteral("zaq_int(") : QStringLiteral("zaq_integer(")) : QString())
                    + QLatin1String(steps[k].call) + QLatin1Char('(');
        }
        out += first;
        for (const Step& st : steps) {
            if (!st.call)
                out += st.text;
            else if (!ints)
                out += QStringLiteral(", ") + st.text + QLatin1Char(')');
            else if (st.type == Type::Integer)
                out += QStringLiteral(", ") + st.text + QStringLiteral("))");
            else
                out += QStringLiteral(", ") + st.text + (st.type == Type::SmallInt ? QStringLiteral("), 'SMALLINT')") : QStringLiteral("), 'TINYINT')"));
        }
        return out;
    };
    auto readTerm = [&](int& m, Type& type) {
        const QString first = nodes[m].text;
        type = nodes[m].type;
        ++m;
        QVector<Step> steps;
        while (const char* op = opAt(m, { "*", "/", "%" })) {
            const char* fn = op[0] == '*' ? "zaq_times" : op[0] == '/' ? "zaq_divide" : "zaq_modulo";
            type = higher(type, nodes[m + 1].type);
            steps.append(Step { fn, nodes[m + 1].text, type });
            m += 2;
        }
        return chain(first, steps);
    };

    struct Piece
    {
        bool expr;
        QString text;
    };
    QVector<Piece> pieces;
    for (int k = 0; k < n;) {
        if (nodes[k].kind != Node::Item) {
            pieces.append(Piece { false, nodes[k].text });
            ++k;
            continue;
        }
        int m = k;
        ints = narrow(nodes[k].type);
        for (int j = k; ints && opAt(j + 1, { "*", "/", "%", "+", "-", "&", "|", "^" }); j += 2)
            ints = narrow(nodes[j + 2].type);
        // Text joined to text is a concatenation whatever the values: such a
        // chain becomes SQLite's own "||", which answers the same, NULL included.
        bool allText = nodes[k].isText && !opAt(k + 1, { "*", "/", "%" });
        QStringList texts { nodes[k].text };
        Type type = Type::Unknown;
        const QString first = readTerm(m, type);
        QVector<Step> steps;
        int plusArgs = 0; // arguments of the open zaq_plus step; SQLite takes at most 127
        while (const char* op = opAt(m, { "+", "-", "&", "|", "^" })) {
            ++m;
            allText = allText && op[0] == '+' && nodes[m].isText && !opAt(m + 1, { "*", "/", "%" });
            if (allText)
                texts.append(nodes[m].text);
            Type termType = Type::Unknown;
            const QString term = readTerm(m, termType);
            type = higher(type, termType);
            if (op[0] == '+' && plusArgs > 0 && plusArgs < 100) {
                steps.last().text += QStringLiteral(", ") + term;
                steps.last().type = type;
                ++plusArgs;
            } else if (op[0] == '+') {
                steps.append(Step { "zaq_plus", term, type });
                plusArgs = 2;
            } else if (op[0] == '-') {
                steps.append(Step { "zaq_minus", term, type });
                plusArgs = 0;
            } else {
                steps.append(Step { nullptr, QLatin1Char(' ') + QLatin1String(op) + QLatin1Char(' ') + term, type });
                plusArgs = 0;
            }
        }
        if (allText && texts.size() > 1)
            pieces.append(Piece { true, QLatin1Char('(') + texts.join(QStringLiteral(" || ")) + QLatin1Char(')') });
        else
            pieces.append(Piece { true, chain(first, steps) });
        k = m;
    }

    QVector<Piece> done;
    for (int k = 0; k < int(pieces.size()); ++k) {
        if (pieces[k].expr || pieces[k].text.compare(QLatin1String("LIKE"), Qt::CaseInsensitive) != 0) {
            done.append(pieces[k]);
            continue;
        }
        bool negate = false;
        if (!done.isEmpty() && !done.last().expr && done.last().text.compare(QLatin1String("NOT"), Qt::CaseInsensitive) == 0) {
            negate = true;
            done.removeLast();
        }
        if (done.isEmpty() || !done.last().expr || k + 1 >= int(pieces.size()) || !pieces[k + 1].expr)
            throw DbError(QStringLiteral("Incorrect syntax near 'LIKE'."));
        QString call = QStringLiteral("zaq_like(") + done.last().text + QStringLiteral(", ") + pieces[k + 1].text;
        ++k;
        if (k + 2 < int(pieces.size()) && !pieces[k + 1].expr && pieces[k + 1].text.compare(QLatin1String("ESCAPE"), Qt::CaseInsensitive) == 0
            && pieces[k + 2].expr) {
            call += QStringLiteral(", ") + pieces[k + 2].text;
            k += 2;
        }
        call += QLatin1Char(')');
        done.last() = Piece { true, negate ? QStringLiteral("NOT ") + call : call };
    }
    QString out;
    for (const Piece& p : done)
        appendPiece(out, p.text);
    return out;
}

QString Emitter::function(const SqlTokens& v, const QString& name, int b, int e, Node& typed)
{
    const QString u = name.toUpper();
    if (u == QLatin1String("CAST")) {
        int as = -1;
        int depth = 0;
        for (int i = b; i < e; ++i) {
            if (at(v, i).kind == SqlToken::LParen)
                ++depth;
            else if (at(v, i).kind == SqlToken::RParen)
                --depth;
            else if (depth == 0 && at(v, i).isWord("AS"))
                as = i;
        }
        if (as < 0)
            syntax(b < e ? &at(v, b) : nullptr);
        const QString expr = range(v, b, as);
        return cast(expr, v, as + 1, e);
    }
    const auto spans = splitArgs(v, b, e);
    if (u == QLatin1String("CONVERT")) {
        if (spans.size() < 2)
            syntax(b < e ? &at(v, b) : nullptr);
        if (spans.size() > 2)
            unsupported(QStringLiteral("CONVERT with a style"));
        const QString expr = range(v, spans[1].first, spans[1].second);
        return cast(expr, v, spans[0].first, spans[0].second);
    }
    QStringList args;
    QVector<Node> argNodes; // each argument's one item, where it is one
    for (const auto& s : spans) {
        args.append(range(v, s.first, s.second));
        argNodes.append(m_single);
    }
    auto isNull = [&](int k) { return argNodes[k].kind == Node::Item && argNodes[k].text == QLatin1String("NULL"); };
    auto typeOfArg = [&](int k) {
        const Node& a = argNodes[k];
        if (a.kind != Node::Item || (a.type == Type::Text && !a.isText && !a.literal))
            return Type::Unknown;
        return a.type;
    };
    // A value converted to a number type, as SQL Server converts a function's
    // result to the type it takes.
    auto converted = [](const QString& value, Type to) { return convertedTo(value, int(to)); };
    auto call = [&](const char* to) -> QString { return QLatin1String(to) + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')'); };
    auto need = [&](int count) {
        if (args.size() != count)
            throw DbError(QStringLiteral("The %1 function requires %2 argument(s).").arg(u).arg(count));
    };
    if (u == QLatin1String("GETDATE") || u == QLatin1String("SYSDATETIME")) {
        need(0);
        return QStringLiteral("zaq_getdate()");
    }
    if (u == QLatin1String("SPACE")) {
        need(1);
        return call("zaq_space");
    }
    if (u == QLatin1String("UPPER")) {
        need(1);
        return call("zaq_upper");
    }
    if (u == QLatin1String("LOWER")) {
        need(1);
        return call("zaq_lower");
    }
    if (u == QLatin1String("LEN")) {
        need(1);
        return call("zaq_len");
    }
    if (u == QLatin1String("ISNULL")) {
        need(2);
        // ISNULL takes the type of its first argument: a text cut to its length.
        bool padded = false;
        const int length = castLength(v, spans[0].first, spans[0].second, padded);
        if (length >= 0) {
            typed.type = Type::Text;
            return QStringLiteral("zaq_text(%1, %2, %3)").arg(call("ifnull"), QString::number(length), QLatin1String(padded ? "1" : "0"));
        }
        // … and of a column: a text column's length, a number column's type.
        const Node& first = argNodes[0];
        const Type second = typeOfArg(1);
        if (first.kind == Node::Item && first.column && first.type == Type::Text && first.isText) {
            typed.type = Type::Text;
            typed.length = first.length;
            typed.padded = first.padded;
            const SqlToken& k = at(v, spans[1].first);
            const bool fits = spans[1].second - spans[1].first == 1 && k.kind == SqlToken::String && k.text.size() - 2 <= first.length && !first.padded;
            if (first.length < 0 || fits || isNull(1))
                return call("ifnull");
            return QStringLiteral("zaq_text(%1, %2, %3)").arg(call("ifnull"), QString::number(first.length), QLatin1String(first.padded ? "1" : "0"));
        }
        if (first.kind == Node::Item && first.column && numericType(int(first.type))) {
            typed.type = first.type;
            if (second == first.type || isNull(1) || (first.type != Type::Number && numericType(int(second)) && int(second) <= int(first.type)))
                return call("ifnull");
            if (first.type == Type::Number && numericType(int(second)))
                return call("ifnull");
            return converted(call("ifnull"), first.type);
        }
        return call("ifnull");
    }
    // SQLite's substr counts a negative start from the end and takes a
    // negative length backwards; SQL Server does neither.
    if (u == QLatin1String("SUBSTRING")) {
        need(3);
        return call("zaq_substring");
    }
    if (u == QLatin1String("LEFT")) {
        need(2);
        return call("zaq_left");
    }
    if (u == QLatin1String("RIGHT")) {
        need(2);
        return call("zaq_right");
    }
    // Searching and replacing ignore letter case, as the server's collation does.
    if (u == QLatin1String("CHARINDEX")) {
        need(2);
        return call("zaq_charindex");
    }
    if (u == QLatin1String("REPLACE")) {
        need(3);
        return call("zaq_replace");
    }
    if (u == QLatin1String("YEAR") || u == QLatin1String("MONTH") || u == QLatin1String("DAY")) {
        need(1);
        const char* f = u == QLatin1String("YEAR") ? "%Y" : u == QLatin1String("MONTH") ? "%m" : "%d";
        return QStringLiteral("CAST(strftime('%1', zaq_datetime(%2)) AS INTEGER)").arg(QLatin1String(f), args[0]);
    }
    // Functions both engines answer alike. Any other name is refused: SQLite
    // has functions SQL Server lacks, and like-named ones that answer differently.
    static const QSet<QString> same = {
        QStringLiteral("COALESCE"), QStringLiteral("NULLIF"), QStringLiteral("ABS"), QStringLiteral("LTRIM"), QStringLiteral("RTRIM"),
        QStringLiteral("COUNT"), QStringLiteral("SUM"), QStringLiteral("MIN"), QStringLiteral("MAX"), QStringLiteral("AVG"),
    };
    if (!same.contains(u))
        unsupported(QStringLiteral("the function %1").arg(excerpt(u, 60)));
    if ((u == QLatin1String("LTRIM") || u == QLatin1String("RTRIM") || u == QLatin1String("ABS")) && args.size() != 1)
        need(1);
    if (u == QLatin1String("COALESCE") && !args.isEmpty()) {
        // The type of highest precedence among the arguments: texts beside
        // a number convert to it.
        const QString asWritten = name + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')');
        Type number = Type::Unknown;
        bool text = false;
        for (int k = 0; k < args.size(); ++k) {
            const Type t = typeOfArg(k);
            if (isNull(k))
                continue;
            if (t == Type::Unknown)
                return asWritten;
            if (t == Type::Text)
                text = true;
            else if (int(t) > int(number))
                number = t;
        }
        typed.type = number != Type::Unknown ? number : text ? Type::Text : Type::Unknown;
        return text && number != Type::Unknown ? converted(asWritten, number) : asWritten;
    }
    if ((u == QLatin1String("MIN") || u == QLatin1String("MAX") || u == QLatin1String("NULLIF")) && !args.isEmpty()) {
        typed.type = typeOfArg(0);
        typed.length = argNodes[0].length;
        typed.padded = argNodes[0].padded;
    }
    if (u == QLatin1String("NULLIF")) {
        need(2);
        // NULLIF compares its arguments: texts by the site's collation.
        for (int k = 0; k < 2; ++k) {
            if (spans[k].second - spans[k].first == 1 && at(v, spans[k].first).kind == SqlToken::String)
                args[k] += QStringLiteral(" COLLATE ") + QLatin1String(kEmbeddedCollation);
        }
    }
    if (u == QLatin1String("ABS"))
        return call("zaq_abs");
    // SQLite's sum and avg add texts as numbers and average integers as
    // fractions; SQL Server refuses the one and keeps integers for the other.
    if (u == QLatin1String("SUM") || u == QLatin1String("AVG")) {
        const int distinct = spans.size() == 1 && spans[0].first < spans[0].second && at(v, spans[0].first).isWord("DISTINCT") ? 1 : 0;
        if (spans.size() != 1 || spans[0].second - spans[0].first <= distinct)
            need(1);
        return QLatin1String(u == QLatin1String("SUM") ? "zaq_sum(" : "zaq_avg(") + args[0] + QLatin1Char(')');
    }
    return name + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')');
}

namespace {
// The length of a type such as VARCHAR(20) or DECIMAL(10, 2): the numbers in
// its parentheses, or none; -1 stands for MAX.
QVector<int> typeArguments(const SqlTokens& v, int b, int e)
{
    QVector<int> out;
    if (b >= e)
        return out;
    if (at(v, b).kind != SqlToken::LParen || matchParen(v, b, e) != e - 1)
        syntax(&at(v, b));
    for (int i = b + 1; i < e - 1; ++i) {
        const SqlToken& k = at(v, i);
        if (k.kind == SqlToken::Comma)
            continue;
        bool ok = false;
        const int n = k.text.toInt(&ok);
        if (k.isWord("MAX"))
            out.append(-1);
        else if (k.kind == SqlToken::Number && ok && n >= 0)
            out.append(n);
        else
            syntax(&k);
    }
    return out;
}
} // namespace

// CAST and CONVERT run through the engine's own conversion functions, which
// fail as SQL Server does on a text that is not a number or a date, on a value
// out of the type's range, and cut texts to the type's length.
QString Emitter::cast(const QString& expr, const SqlTokens& v, int b, int e)
{
    if (b >= e || at(v, b).kind != SqlToken::Word)
        syntax(b < e ? &at(v, b) : nullptr);
    const QString type = upper(at(v, b));
    const QVector<int> a = typeArguments(v, b + 1, e);
    auto arg = [&](int k, int fallback) { return k < a.size() ? a[k] : fallback; };
    // SQL Server's limits on the lengths and precisions a type may declare.
    const int widest = type.startsWith(QLatin1Char('N')) ? 4000 : 8000;
    if (!a.isEmpty() && a[0] > widest)
        throw DbError(QStringLiteral("The size (%1) given to the type '%2' exceeds the maximum allowed for any data type (%3).").arg(a[0]).arg(type.toLower()).arg(widest));
    auto quoted = [](const QString& t) -> QString { return QLatin1Char('\'') + t + QLatin1Char('\''); };
    if (type == QLatin1String("VARBINARY") || type == QLatin1String("BINARY") || type == QLatin1String("IMAGE")) {
        const int length = type == QLatin1String("IMAGE") ? -1 : arg(0, 30);
        if (length < 0)
            return QStringLiteral("zaq_varbinary(") + expr + QLatin1Char(')');
        return QStringLiteral("zaq_varbinary(%1, %2, %3)").arg(expr, QString::number(length), QLatin1String(type == QLatin1String("BINARY") ? "1" : "0"));
    }
    if (type.endsWith(QLatin1String("CHAR")) || type == QLatin1String("TEXT") || type == QLatin1String("NTEXT")) {
        const int length = type.endsWith(QLatin1String("TEXT")) ? -1 : arg(0, 30);
        if (length < 0)
            return QStringLiteral("zaq_text(") + expr + QLatin1Char(')');
        const bool padded = type == QLatin1String("CHAR") || type == QLatin1String("NCHAR");
        return QStringLiteral("zaq_text(%1, %2, %3)").arg(expr, QString::number(length), QLatin1String(padded ? "1" : "0"));
    }
    if (type == QLatin1String("INT") || type == QLatin1String("INTEGER") || type == QLatin1String("BIGINT") || type == QLatin1String("SMALLINT")
        || type == QLatin1String("TINYINT") || type == QLatin1String("BIT"))
        return QStringLiteral("zaq_integer(%1, %2)").arg(expr, quoted(type == QLatin1String("INTEGER") ? QStringLiteral("INT") : type));
    if (type == QLatin1String("FLOAT") || type == QLatin1String("REAL"))
        return QStringLiteral("zaq_float(") + expr + QLatin1Char(')');
    if ((type == QLatin1String("NUMERIC") || type == QLatin1String("DECIMAL")) && (arg(0, 18) < 1 || arg(0, 18) > 38 || arg(1, 0) > arg(0, 18)))
        throw DbError(QStringLiteral("The precision or scale given to the type '%1' is out of range.").arg(type.toLower()));
    if (type == QLatin1String("NUMERIC") || type == QLatin1String("DECIMAL"))
        return QStringLiteral("zaq_decimal(%1, %2, %3)").arg(expr, QString::number(qBound(1, arg(0, 18), 38)), QString::number(qBound(0, arg(1, 0), 38)));
    if (type == QLatin1String("MONEY") || type == QLatin1String("SMALLMONEY"))
        return QStringLiteral("zaq_decimal(%1, %2, 4)").arg(expr, QLatin1String(type == QLatin1String("MONEY") ? "19" : "10"));
    if (type == QLatin1String("DATETIME") || type == QLatin1String("SMALLDATETIME") || type == QLatin1String("DATETIME2"))
        return QStringLiteral("zaq_datetime(") + expr + QLatin1Char(')');
    if (type == QLatin1String("DATE"))
        return QStringLiteral("zaq_datetime(") + expr + QStringLiteral(", 1)");
    unsupported(QStringLiteral("CAST or CONVERT to %1").arg(excerpt(type, 60)));
}

// A column of CREATE TABLE or ALTER TABLE … ADD, with SQL Server's types
// mapped onto SQLite's and every text column given the server's collation.
QString Emitter::columnDef(const SqlTokens& v, int b, int e)
{
    if (b + 1 >= e || (at(v, b).kind != SqlToken::Word && at(v, b).kind != SqlToken::Quoted) || at(v, b + 1).kind != SqlToken::Word)
        syntax(b < e ? &at(v, b) : nullptr);
    const QString name = identifier(at(v, b));
    const QString type = upper(at(v, b + 1));
    int i = b + 2;
    QString size;
    if (i < e && at(v, i).kind == SqlToken::LParen) {
        const int j = matchParen(v, i, e);
        QStringList parts;
        for (int k = i + 1; k < j; ++k)
            parts.append(at(v, k).text);
        size = parts.join(QString());
        i = j + 1;
    }
    QString mapped;
    bool text = false;
    auto checked = [&](const char* kind, int first, int second) { checks.append({ name, QLatin1String(kind), first, second }); };
    const bool maxSize = size.isEmpty() || size.compare(QLatin1String("max"), Qt::CaseInsensitive) == 0;
    if (type == QLatin1String("BIT")) {
        // Declared as SQL Server's type (SQLite stores it as it stores an
        // INTEGER), so that the schema tells a bit from the other integers.
        mapped = type;
        checked("BIT", 0, 0);
    } else if (type.endsWith(QLatin1String("INT")) || type == QLatin1String("INTEGER")) {
        mapped = QStringLiteral("INTEGER");
        checked(type == QLatin1String("INTEGER") ? "INT" : type.toLatin1().constData(), 0, 0);
    } else if (type.endsWith(QLatin1String("CHAR")) || type == QLatin1String("TEXT") || type == QLatin1String("NTEXT") || type == QLatin1String("SYSNAME")) {
        mapped = maxSize ? type : type + QLatin1Char('(') + size + QLatin1Char(')');
        text = true;
        // VARCHAR(MAX) and TEXT hold any length; a bare VARCHAR is VARCHAR(1), as SQL Server reads it.
        bool sized = false;
        int length = size.toInt(&sized);
        if (type == QLatin1String("SYSNAME"))
            length = 128;
        else if (!sized)
            length = size.isEmpty() && type.endsWith(QLatin1String("CHAR")) ? 1 : -1;
        const bool wide = type.startsWith(QLatin1Char('N')) || type == QLatin1String("SYSNAME");
        const bool padded = type == QLatin1String("CHAR") || type == QLatin1String("NCHAR");
        checked(padded ? (wide ? "NCHAR" : "CHAR") : (wide ? "NVARCHAR" : "VARCHAR"), length, 0);
    } else if (type == QLatin1String("DATETIME")) {
        mapped = type;
        checked("DATETIME", 0, 0);
    } else if (type == QLatin1String("DATE") || type == QLatin1String("SMALLDATETIME") || type == QLatin1String("DATETIME2") || type == QLatin1String("TIME")) {
        // The declared type names SQL Server's own (SQLite gives them all the
        // same affinity as DATETIME), so that the guards can be made again
        // from the schema.
        mapped = type;
        if (type != QLatin1String("TIME"))
            checked(type.toLatin1().constData(), 0, 0);
    } else if (type.startsWith(QLatin1String("DATE")))
        mapped = QStringLiteral("DATETIME");
    else if (type == QLatin1String("NUMERIC") || type == QLatin1String("DECIMAL") || type.endsWith(QLatin1String("MONEY"))) {
        // Held as floating point (REAL), so that a whole amount still divides
        // as a decimal and not as an integer.
        mapped = QStringLiteral("REAL");
        const QStringList ps = size.split(QLatin1Char(','));
        int precision = type == QLatin1String("MONEY") ? 19 : type == QLatin1String("SMALLMONEY") ? 10 : ps.value(0).toInt();
        int scale = type.endsWith(QLatin1String("MONEY")) ? 4 : ps.value(1).toInt();
        if (precision <= 0)
            precision = 18;
        checked("DECIMAL", precision, scale);
    }
    else if (type == QLatin1String("FLOAT") || type == QLatin1String("REAL"))
        mapped = QStringLiteral("REAL");
    else if (type == QLatin1String("VARBINARY") || type == QLatin1String("BINARY") || type == QLatin1String("IMAGE"))
        mapped = QStringLiteral("BLOB");
    else
        unsupported(QStringLiteral("the column type %1").arg(excerpt(type, 60)));

    EmbeddedColumn column;
    if (!checks.isEmpty() && checks.last().column == name) {
        const QString& k = checks.last().kind;
        const bool padded = k == QLatin1String("CHAR") || k == QLatin1String("NCHAR");
        if (padded || k.endsWith(QLatin1String("VARCHAR"))) {
            column.kind = EmbeddedColumn::Text;
            column.length = checks.last().first;
            column.padded = padded;
        } else if (k.startsWith(QLatin1String("DATE")) || k == QLatin1String("SMALLDATETIME")) {
            column.kind = EmbeddedColumn::Date;
            column.dateMode = k == QLatin1String("DATE") ? 1 : k == QLatin1String("SMALLDATETIME") ? 2 : k == QLatin1String("DATETIME2") ? 3 : 0;
        } else {
            column.kind = k == QLatin1String("BIT") ? EmbeddedColumn::Bit : k == QLatin1String("INT") ? EmbeddedColumn::Int
                : k == QLatin1String("SMALLINT")                           ? EmbeddedColumn::SmallInt
                : k == QLatin1String("TINYINT")                            ? EmbeddedColumn::TinyInt
                : k == QLatin1String("BIGINT")                             ? EmbeddedColumn::BigInt
                                                                           : EmbeddedColumn::Number;
        }
    } else if (mapped == QLatin1String("REAL")) {
        column.kind = EmbeddedColumn::Number;
    }
    defined.insert(bare(name).toUpper(), column);

    bool identity = false;
    QString rest;
    while (i < e) {
        const QString u = upper(at(v, i));
        if (u == QLatin1String("IDENTITY")) {
            identity = true;
            ++i;
            if (i < e && at(v, i).kind == SqlToken::LParen)
                i = matchParen(v, i, e) + 1;
        } else if (u == QLatin1String("PRIMARY") && i + 1 < e && at(v, i + 1).isWord("KEY")) {
            appendPiece(rest, QStringLiteral("PRIMARY KEY"));
            i += 2;
        } else if (u == QLatin1String("CLUSTERED") || u == QLatin1String("NONCLUSTERED")) {
            ++i;
        } else if (u == QLatin1String("CONSTRAINT")) {
            i += 2; // a named default or key: the name does not matter here
        } else if (u == QLatin1String("COLLATE")) {
            i += 2;
        } else if (u == QLatin1String("NOT") && i + 1 < e && at(v, i + 1).isWord("NULL")) {
            appendPiece(rest, QStringLiteral("NOT NULL"));
            i += 2;
        } else if (u == QLatin1String("NULL")) {
            appendPiece(rest, QStringLiteral("NULL"));
            ++i;
        } else if (u == QLatin1String("DEFAULT") && i + 1 < e) {
            int j = i + 2;
            if (at(v, i + 1).kind == SqlToken::LParen)
                j = matchParen(v, i + 1, e) + 1;
            else if (at(v, i + 1).kind == SqlToken::Word && i + 2 < e && at(v, i + 2).kind == SqlToken::LParen)
                j = matchParen(v, i + 2, e) + 1;
            appendPiece(rest, QStringLiteral("DEFAULT (") + range(v, i + 1, j) + QLatin1Char(')'));
            i = j;
        } else {
            unsupported(QStringLiteral("the column option %1").arg(excerpt(at(v, i).text, 60)));
        }
    }
    if (identity)
        return name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    QString out = name + QLatin1Char(' ') + mapped;
    if (text)
        out += QStringLiteral(" COLLATE ") + QLatin1String(kEmbeddedCollation);
    appendPiece(out, rest);
    return out;
}

class Translator
{
public:
    Translator(const QString& text, const EmbeddedSchema* schema)
        : t(tokenizeSql(text))
        , m_schema(schema)
    {
    }

    EmbeddedPlan run()
    {
        int pos = 0;
        EmbeddedPlan plan = statements(pos, false);
        if (pos < t.size())
            syntax(&at(t, pos));
        return plan;
    }

private:
    SqlTokens t;
    const EmbeddedSchema* m_schema;
    // The schema as the batch leaves it for its later statements: a table it
    // creates, a column it adds, as the schema will tell them once made.
    EmbeddedSchema m_batch;
    void learn(const QString& table, const QHash<QString, EmbeddedColumn>& columns)
    {
        if (!m_schema)
            return; // nothing is typed
        if (m_schema != &m_batch) {
            m_batch = *m_schema;
            m_schema = &m_batch;
        }
        // A table or column that exists already keeps its type: the statement
        // that would make it anew fails, or runs only where it is missing (IF NOT EXISTS).
        auto& known = m_batch.tables[bare(table).toUpper()];
        for (auto c = columns.cbegin(); c != columns.cend(); ++c) {
            if (!known.contains(c.key()))
                known.insert(c.key(), c.value());
        }
    }
    QHash<QString, SqlTokens> vars;
    QHash<QString, SqlTokens> varTypes; // the declared type, as CAST takes it
    // A variable set from a constant (a literal, a parameter, their CAST)
    // stands for that text at every use. One set from anything else (a
    // function, a query, a column) or inside IF holds the value an Assign step
    // gave it, as SQL Server's variable does: these are read as parameters.
    QSet<QString> assigned;
    // Assign steps of constant values that must run before the outermost IF
    // whose body sets the variable anew: if the body does not run, the
    // variable keeps the value it had.
    EmbeddedPlan m_hoisted;
    int m_ifDepth = 0;
    int m_depth = 0; // BEGIN … END, IF and NOT nest by recursion

    int size() const { return int(t.size()); }
    bool word(int i, const char* w) const { return i < size() && at(t, i).isWord(w); }

    EmbeddedPlan statements(int& pos, bool inBlock)
    {
        EmbeddedPlan plan;
        while (pos < size()) {
            if (at(t, pos).kind == SqlToken::Semicolon) {
                ++pos;
                continue;
            }
            if (inBlock && word(pos, "END"))
                break;
            plan += oneStatement(pos);
        }
        return plan;
    }

    EmbeddedPlan oneStatement(int& pos)
    {
        const NestingGuard guard(m_depth);
        const SqlToken& k = at(t, pos);
        const QString u = upper(k);
        if (k.kind != SqlToken::Word)
            syntax(&k);
        if (u == QLatin1String("DECLARE"))
            return declare(pos);
        if (u == QLatin1String("IF")) {
            ++m_ifDepth;
            const EmbeddedStep step = ifStep(pos);
            if (--m_ifDepth > 0)
                return { step };
            EmbeddedPlan plan = std::move(m_hoisted);
            m_hoisted.clear();
            plan.append(step);
            return plan;
        }
        if (u == QLatin1String("BEGIN")) {
            if (word(pos + 1, "TRAN") || word(pos + 1, "TRANSACTION"))
                unsupported(QStringLiteral("BEGIN TRANSACTION inside a statement"));
            ++pos;
            EmbeddedPlan inner = statements(pos, true);
            if (!word(pos, "END"))
                syntax(pos < size() ? &at(t, pos) : nullptr);
            ++pos;
            return inner;
        }
        if (u == QLatin1String("ELSE"))
            unsupported(QStringLiteral("IF … ELSE"));
        if (u == QLatin1String("END") || u == QLatin1String("GO"))
            syntax(&k);
        if (pos + 1 < size() && at(t, pos + 1).kind == SqlToken::Variable && at(t, pos + 1).text.startsWith(QLatin1String("@@")))
            unsupported(at(t, pos + 1).text.toUpper());
        // "SELECT @v = …" assigns; "SELECT @v" reads the value.
        if ((u == QLatin1String("SET") || (pos + 2 < size() && at(t, pos + 2).isOp("="))) && (u == QLatin1String("SELECT") || u == QLatin1String("SET"))
            && pos + 1 < size() && at(t, pos + 1).kind == SqlToken::Variable)
            return assign(pos);
        if (u == QLatin1String("SET"))
            unsupported(QStringLiteral("SET ") + (pos + 1 < size() ? at(t, pos + 1).text.toUpper() : QString()));
        const int end = statementEnd(pos);
        EmbeddedPlan plan = statement(substitute(pos, end));
        pos = end;
        return plan;
    }

    EmbeddedPlan declare(int& pos)
    {
        ++pos;
        EmbeddedPlan plan;
        for (;;) {
            if (pos >= size() || at(t, pos).kind != SqlToken::Variable)
                syntax(pos < size() ? &at(t, pos) : nullptr);
            const QString name = at(t, pos).text.toUpper();
            ++pos;
            if (word(pos, "AS"))
                ++pos;
            if (word(pos, "TABLE") || word(pos, "CURSOR"))
                unsupported(QStringLiteral("DECLARE … ") + at(t, pos).text.toUpper());
            if (pos >= size() || at(t, pos).kind != SqlToken::Word)
                syntax(pos < size() ? &at(t, pos) : nullptr);
            const int typeStart = pos;
            ++pos;
            if (pos < size() && at(t, pos).kind == SqlToken::LParen)
                pos = matchParen(t, pos, size()) + 1;
            SqlTokens type = t.mid(typeStart, pos - typeStart);
            const int line = type.first().line;
            if (type.first().isWord("SYSNAME"))
                type = { SqlToken { SqlToken::Word, QStringLiteral("NVARCHAR"), line }, SqlToken { SqlToken::LParen, QStringLiteral("("), line },
                    SqlToken { SqlToken::Number, QStringLiteral("128"), line }, SqlToken { SqlToken::RParen, QStringLiteral(")"), line } };
            else if (type.size() == 1 && type.first().text.endsWith(QLatin1String("CHAR"), Qt::CaseInsensitive))
                type += { SqlToken { SqlToken::LParen, QStringLiteral("("), line }, SqlToken { SqlToken::Number, QStringLiteral("1"), line },
                    SqlToken { SqlToken::RParen, QStringLiteral(")"), line } }; // a bare VARCHAR declares one character
            varTypes.insert(name, type);
            vars.insert(name, SqlTokens());
            assigned.remove(name);
            if (pos < size() && at(t, pos).isOp("=")) {
                ++pos;
                const int end = expressionEnd(pos, true);
                if (end == pos)
                    syntax(pos < size() ? &at(t, pos) : nullptr);
                plan += setVariable(name, pos, end);
                pos = end;
            }
            if (pos < size() && at(t, pos).kind == SqlToken::Comma) {
                ++pos;
                continue;
            }
            break;
        }
        return plan;
    }

    EmbeddedPlan assign(int& pos)
    {
        const bool isSelect = word(pos, "SELECT");
        ++pos;
        EmbeddedPlan plan;
        for (;;) {
            if (pos >= size() || at(t, pos).kind != SqlToken::Variable)
                syntax(pos < size() ? &at(t, pos) : nullptr);
            const QString name = at(t, pos).text.toUpper();
            if (!vars.contains(name))
                throw DbError(QStringLiteral("Must declare the scalar variable \"%1\".").arg(at(t, pos).text));
            ++pos;
            if (pos >= size() || !at(t, pos).isOp("="))
                syntax(pos < size() ? &at(t, pos) : nullptr);
            ++pos;
            const int end = expressionEnd(pos, isSelect);
            if (end == pos)
                syntax(pos < size() ? &at(t, pos) : nullptr);
            if (end < size() && (word(end, "FROM") || word(end, "WHERE")))
                unsupported(QStringLiteral("SELECT @variable = … FROM"));
            plan += setVariable(name, pos, end);
            pos = end;
            if (isSelect && pos < size() && at(t, pos).kind == SqlToken::Comma) {
                ++pos;
                continue;
            }
            break;
        }
        return plan;
    }

    // Whether the value is CAST (… AS type) of the variable's own type.
    static bool alreadyOfType(const SqlTokens& value, const SqlTokens& type)
    {
        const int n = int(value.size());
        const int m = int(type.size());
        if (n < m + 4 || !value.first().isWord("CAST") || value[1].kind != SqlToken::LParen || value.last().kind != SqlToken::RParen
            || matchParen(value, 1, n) != n - 1 || !value[n - m - 2].isWord("AS"))
            return false;
        for (int k = 0; k < m; ++k) {
            if (value[n - m - 1 + k].text.compare(type[k].text, Qt::CaseInsensitive) != 0)
                return false;
        }
        return true;
    }

    // Whether a value is a constant: literals and parameters, their CAST,
    // operators. Evaluated where it is used, it gives what it gave at the assignment.
    static bool constant(const SqlTokens& value)
    {
        for (int k = 0; k < int(value.size()); ++k) {
            const SqlToken& x = value[k];
            switch (x.kind) {
            case SqlToken::String:
            case SqlToken::Number:
            case SqlToken::Operator:
            case SqlToken::LParen:
            case SqlToken::RParen:
            case SqlToken::Comma:
                continue;
            case SqlToken::Param:
                if (x.text.startsWith(QLatin1Char('@')))
                    return false; // another variable's assigned value, which may change
                continue;
            case SqlToken::Word:
                if (x.isWord("CAST") || x.isWord("AS") || x.isWord("NULL") || x.isWord("MAX") || (k > 0 && value[k - 1].isWord("AS")))
                    continue;
                return false;
            default:
                return false;
            }
        }
        return true;
    }

    // The variable's value as a use reads it: the parameter its Assign steps
    // set, as its declared type.
    SqlTokens assignedValue(const QString& name, int line) const
    {
        SqlTokens out { SqlToken { SqlToken::Word, QStringLiteral("CAST"), line }, SqlToken { SqlToken::LParen, QStringLiteral("("), line },
            SqlToken { SqlToken::Param, name, line }, SqlToken { SqlToken::Word, QStringLiteral("AS"), line } };
        out += varTypes.value(name);
        out.append(SqlToken { SqlToken::RParen, QStringLiteral(")"), line });
        return out;
    }

    EmbeddedStep assignStep(const QString& name, const SqlTokens& value) const
    {
        SqlTokens select { SqlToken { SqlToken::Word, QStringLiteral("SELECT"), value.isEmpty() ? 1 : value.first().line } };
        select += value.isEmpty() ? SqlTokens { SqlToken { SqlToken::Word, QStringLiteral("NULL"), 1 } } : value;
        Emitter em;
        EmbeddedStep step;
        step.kind = EmbeddedStep::Assign;
        step.variable = name;
        step.sql = em.range(select, 0, int(select.size()));
        step.params = em.params;
        return step;
    }

    // A variable holds its declared type: the value is converted as SQL
    // Server converts it on assignment, and is evaluated there, once.
    EmbeddedPlan setVariable(const QString& name, int b, int e)
    {
        SqlTokens value = substitute(b, e);
        const SqlTokens& type = varTypes[name];
        const int line = value.isEmpty() ? 1 : value.first().line;
        if (!value.isEmpty() && !alreadyOfType(value, type)) {
            SqlTokens typed { SqlToken { SqlToken::Word, QStringLiteral("CAST"), line }, SqlToken { SqlToken::LParen, QStringLiteral("("), line } };
            typed += value;
            typed.append(SqlToken { SqlToken::Word, QStringLiteral("AS"), line });
            typed += type;
            typed.append(SqlToken { SqlToken::RParen, QStringLiteral(")"), line });
            value = typed;
        }
        if (m_ifDepth == 0 && constant(value)) {
            vars.insert(name, value);
            assigned.remove(name);
            return {};
        }
        // The value it held stays if the IF's body does not run.
        if (m_ifDepth > 0 && !assigned.contains(name) && !vars.value(name).isEmpty())
            m_hoisted.append(assignStep(name, vars.value(name)));
        assigned.insert(name);
        vars.insert(name, SqlTokens());
        return { assignStep(name, value) };
    }

    int expressionEnd(int pos, bool stopAtComma) const
    {
        int depth = 0;
        int caseDepth = 0;
        for (int i = pos; i < size(); ++i) {
            const SqlToken& k = at(t, i);
            if (k.kind == SqlToken::LParen)
                ++depth;
            else if (k.kind == SqlToken::RParen)
                --depth;
            if (depth > 0 || k.kind == SqlToken::RParen)
                continue;
            if (k.kind == SqlToken::Semicolon || (stopAtComma && k.kind == SqlToken::Comma))
                return i;
            if (k.kind != SqlToken::Word)
                continue;
            const QString u = upper(k);
            if (u == QLatin1String("CASE"))
                ++caseDepth;
            else if (u == QLatin1String("END") && caseDepth > 0)
                --caseDepth;
            else if (caseDepth == 0 && (statementWords().contains(u) || u == QLatin1String("FROM") || u == QLatin1String("WHERE")))
                return i;
        }
        return size();
    }

    int statementEnd(int pos) const
    {
        const QString kind = upper(at(t, pos));
        int depth = 0;
        int caseDepth = 0;
        bool seenSet = false;
        bool seenSource = false;
        for (int i = pos + 1; i < size(); ++i) {
            const SqlToken& k = at(t, i);
            if (k.kind == SqlToken::LParen)
                ++depth;
            else if (k.kind == SqlToken::RParen)
                --depth;
            if (depth > 0 || k.kind == SqlToken::RParen)
                continue;
            if (k.kind == SqlToken::Semicolon)
                return i;
            if (k.kind != SqlToken::Word)
                continue;
            const QString u = upper(k);
            if (u == QLatin1String("CASE")) {
                ++caseDepth;
                continue;
            }
            if (u == QLatin1String("END")) {
                if (caseDepth > 0) {
                    --caseDepth;
                    continue;
                }
                return i;
            }
            if (caseDepth > 0)
                continue;
            if (u == QLatin1String("VALUES"))
                seenSource = true;
            if (u == QLatin1String("SET") && kind == QLatin1String("UPDATE") && !seenSet) {
                seenSet = true;
                continue;
            }
            if (u == QLatin1String("SELECT")) {
                const QString prev = upper(at(t, i - 1));
                if (prev == QLatin1String("UNION") || prev == QLatin1String("ALL") || prev == QLatin1String("EXCEPT") || prev == QLatin1String("INTERSECT"))
                    continue;
                if (kind == QLatin1String("INSERT") && !seenSource) {
                    seenSource = true;
                    continue;
                }
                return i;
            }
            if (u == QLatin1String("DROP") && kind == QLatin1String("ALTER"))
                continue; // ALTER TABLE … DROP COLUMN
            if (statementWords().contains(u))
                return i;
        }
        return size();
    }

    // The statement's tokens with every variable replaced by its value.
    SqlTokens substitute(int b, int e) const
    {
        SqlTokens out;
        for (int i = b; i < e; ++i) {
            const SqlToken& k = at(t, i);
            if (k.kind != SqlToken::Variable || k.text.startsWith(QLatin1String("@@"))) {
                out.append(k);
                continue;
            }
            const auto it = vars.constFind(k.text.toUpper());
            if (it == vars.constEnd())
                throw DbError(QStringLiteral("Must declare the scalar variable \"%1\".").arg(k.text));
            if (assigned.contains(k.text.toUpper())) {
                out += assignedValue(k.text.toUpper(), k.line);
                continue;
            }
            if (it->isEmpty()) {
                out.append(SqlToken { SqlToken::Word, QStringLiteral("NULL"), k.line });
                continue;
            }
            out.append(SqlToken { SqlToken::LParen, QStringLiteral("("), k.line });
            out += *it;
            out.append(SqlToken { SqlToken::RParen, QStringLiteral(")"), k.line });
            // Each variable stands for its value's text: variables built from
            // variables would double at every step.
            if (out.size() > kMaxSubstitutedTokens)
                unsupported(QStringLiteral("variables whose values grow beyond %1 tokens").arg(kMaxSubstitutedTokens));
        }
        return out;
    }

    EmbeddedStep ifStep(int& pos)
    {
        ++pos;
        bool negate = false;
        int subB = 0;
        int subE = 0;
        condition(pos, size(), negate, subB, subE);
        EmbeddedStep step;
        step.kind = EmbeddedStep::IfExists;
        step.negate = negate;
        Emitter em(m_schema);
        const SqlTokens sub = substitute(subB, subE);
        step.sql = QStringLiteral("SELECT EXISTS (") + em.range(sub, 0, int(sub.size())) + QLatin1Char(')');
        step.params = em.params;
        if (word(pos, "BEGIN") && !word(pos + 1, "TRAN") && !word(pos + 1, "TRANSACTION")) {
            ++pos;
            step.body = statements(pos, true);
            if (!word(pos, "END"))
                syntax(pos < size() ? &at(t, pos) : nullptr);
            ++pos;
        } else if (pos < size()) {
            step.body = oneStatement(pos);
        }
        if (word(pos, "ELSE"))
            unsupported(QStringLiteral("IF … ELSE"));
        return step;
    }

    void condition(int& pos, int end, bool& negate, int& subB, int& subE)
    {
        const NestingGuard guard(m_depth);
        if (pos >= end)
            syntax(nullptr);
        if (at(t, pos).kind == SqlToken::LParen) {
            const int close = matchParen(t, pos, end);
            int inner = pos + 1;
            condition(inner, close, negate, subB, subE);
            if (inner != close)
                unsupported(QStringLiteral("IF with a condition other than [NOT] EXISTS (…)"));
            pos = close + 1;
            return;
        }
        if (at(t, pos).isWord("NOT")) {
            negate = !negate;
            ++pos;
            condition(pos, end, negate, subB, subE);
            return;
        }
        if (at(t, pos).isWord("EXISTS") && pos + 1 < end && at(t, pos + 1).kind == SqlToken::LParen) {
            const int close = matchParen(t, pos + 1, end);
            subB = pos + 2;
            subE = close;
            pos = close + 1;
            return;
        }
        unsupported(QStringLiteral("IF with a condition other than [NOT] EXISTS (…)"));
    }

    static EmbeddedStep runStep(const QString& sql, const QStringList& params)
    {
        EmbeddedStep s;
        s.sql = sql;
        s.params = params;
        return s;
    }

    EmbeddedPlan statement(const SqlTokens& v)
    {
        const int n = int(v.size());
        const QString first = upper(at(v, 0));
        Emitter em(m_schema);
        if (first == QLatin1String("ALTER")) {
            if (n < 4 || !at(v, 1).isWord("TABLE"))
                unsupported(QStringLiteral("ALTER ") + (n > 1 ? at(v, 1).text.toUpper() : QString()));
            int i = 2;
            QString table = identifier(at(v, i));
            while (i + 2 < n && at(v, i + 1).kind == SqlToken::Dot) {
                i += 2;
                table = identifier(at(v, i)); // dbo.Table: the schema does not exist here
            }
            ++i;
            if (i < n && at(v, i).isWord("ADD")) {
                if (i + 1 < n && (at(v, i + 1).isWord("CONSTRAINT") || at(v, i + 1).isWord("PRIMARY") || at(v, i + 1).isWord("FOREIGN")))
                    unsupported(QStringLiteral("ALTER TABLE … ADD CONSTRAINT"));
                EmbeddedPlan plan;
                int start = i + 1;
                int depth = 0;
                for (int k = start; k <= n; ++k) {
                    if (k < n && at(v, k).kind == SqlToken::LParen)
                        ++depth;
                    else if (k < n && at(v, k).kind == SqlToken::RParen)
                        --depth;
                    if (k == n || (depth == 0 && at(v, k).kind == SqlToken::Comma)) {
                        em.checks.clear();
                        plan.append(runStep(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") + em.columnDef(v, start, k), em.params));
                        plan.last().after = guards(table, em.checks);
                        if (m_schema && m_schema->tables.contains(bare(table).toUpper()))
                            learn(table, em.defined);
                        start = k + 1;
                    }
                }
                return plan;
            }
            if (i + 2 < n && at(v, i).isWord("DROP") && at(v, i + 1).isWord("COLUMN")) {
                EmbeddedStep drop = runStep(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" DROP COLUMN ") + identifier(at(v, i + 2)), {});
                // The column's guards go first: SQLite keeps a column that a trigger names.
                for (const char* when : { "insert", "update" })
                    drop.before.append(QStringLiteral("DROP TRIGGER IF EXISTS ") + guardName(table, identifier(at(v, i + 2)), when));
                return { drop };
            }
            unsupported(QStringLiteral("ALTER TABLE … ") + (i < n ? at(v, i).text.toUpper() : QString()));
        }
        if (first == QLatin1String("CREATE")) {
            if (n > 1 && at(v, 1).isWord("TABLE"))
                return { createTable(v) };
            if (n > 1 && (at(v, 1).isWord("INDEX") || at(v, 1).isWord("UNIQUE")))
                return { createIndex(v) };
            unsupported(QStringLiteral("CREATE ") + (n > 1 ? at(v, 1).text.toUpper() : QString()));
        }
        if (first == QLatin1String("TRUNCATE")) {
            if (n != 3 || !at(v, 1).isWord("TABLE"))
                syntax(&at(v, 0));
            return { runStep(QStringLiteral("DELETE FROM ") + identifier(at(v, 2)), {}) };
        }
        if (first == QLatin1String("SELECT") || first == QLatin1String("INSERT") || first == QLatin1String("UPDATE")
            || first == QLatin1String("DELETE") || first == QLatin1String("DROP")) {
            const QString sql = em.range(v, 0, n);
            return { runStep(sql, em.params) };
        }
        if (first == QLatin1String("EXEC") || first == QLatin1String("EXECUTE"))
            unsupported(QStringLiteral("EXEC (stored procedures are called through the procedure interface)"));
        unsupported(first);
    }

    // CREATE [UNIQUE] [NON]CLUSTERED INDEX name ON table (columns)
    EmbeddedStep createIndex(const SqlTokens& v)
    {
        const int n = int(v.size());
        int i = 1;
        QString sql = QStringLiteral("CREATE ");
        if (at(v, i).isWord("UNIQUE")) {
            sql += QStringLiteral("UNIQUE ");
            ++i;
        }
        if (at(v, i).isWord("CLUSTERED") || at(v, i).isWord("NONCLUSTERED"))
            ++i;
        if (!at(v, i).isWord("INDEX"))
            syntax(&at(v, i));
        const SqlToken& name = at(v, i + 1);
        if (name.kind != SqlToken::Word && name.kind != SqlToken::Quoted)
            syntax(&name);
        if (!at(v, i + 2).isWord("ON"))
            syntax(&at(v, i + 2));
        i += 3;
        QString table = identifier(at(v, i));
        while (at(v, i + 1).kind == SqlToken::Dot) {
            i += 2;
            table = identifier(at(v, i)); // dbo.Table: the schema does not exist here
        }
        ++i;
        if (at(v, i).kind != SqlToken::LParen)
            syntax(&at(v, i));
        const int close = matchParen(v, i, n);
        if (close != n - 1)
            unsupported(QStringLiteral("CREATE INDEX … ") + at(v, close + 1).text.toUpper());
        QStringList columns;
        int start = i + 1;
        for (int k = start; k <= close; ++k) {
            if (k < close && at(v, k).kind != SqlToken::Comma)
                continue;
            if (k - start < 1 || k - start > 2 || (k - start == 2 && !at(v, k - 1).isWord("ASC") && !at(v, k - 1).isWord("DESC")))
                syntax(&at(v, start));
            columns.append(identifier(at(v, start)) + (k - start == 2 ? QLatin1Char(' ') + upper(at(v, k - 1)) : QString()));
            start = k + 1;
        }
        return runStep(sql + QStringLiteral("INDEX ") + identifier(name) + QStringLiteral(" ON ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + QLatin1Char(')'), {});
    }

    EmbeddedStep createTable(const SqlTokens& v)
    {
        const int n = int(v.size());
        int i = 2;
        QString table = identifier(at(v, i));
        while (i + 2 < n && at(v, i + 1).kind == SqlToken::Dot) {
            i += 2;
            table = identifier(at(v, i));
        }
        ++i;
        if (i >= n || at(v, i).kind != SqlToken::LParen)
            syntax(i < n ? &at(v, i) : nullptr);
        const int close = matchParen(v, i, n);
        if (close != n - 1)
            syntax(&at(v, close));
        Emitter em;
        QStringList defs;
        int start = i + 1;
        int depth = 0;
        for (int k = start; k <= close; ++k) {
            if (k < close && at(v, k).kind == SqlToken::LParen)
                ++depth;
            else if (k < close && at(v, k).kind == SqlToken::RParen)
                --depth;
            if (k == close || (depth == 0 && at(v, k).kind == SqlToken::Comma)) {
                const QString head = upper(at(v, start));
                if (head == QLatin1String("CONSTRAINT") || head == QLatin1String("PRIMARY") || head == QLatin1String("UNIQUE") || head == QLatin1String("FOREIGN"))
                    defs.append(em.range(v, start, k));
                else
                    defs.append(em.columnDef(v, start, k));
                start = k + 1;
            }
        }
        EmbeddedStep step = runStep(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + defs.join(QStringLiteral(", ")) + QLatin1Char(')'), em.params);
        step.after = guards(table, em.checks);
        if (!m_schema || !m_schema->tables.contains(bare(table).toUpper()))
            learn(table, em.defined);
        return step;
    }

    static QStringList guards(const QString& table, const QVector<ColumnGuard>& checks)
    {
        QStringList out;
        for (const ColumnGuard& c : checks)
            out += guardTriggers(table, c);
        return out;
    }
};

} // namespace

EmbeddedPlan translateTsql(const QString& tsql, const EmbeddedSchema* schema)
{
    Translator tr(tsql, schema);
    return tr.run();
}


QStringList embeddedColumnGuards(const QString& table, const QString& column, const QString& declaredType)
{
    const QString type = declaredType.trimmed().toUpper();
    const int open = type.indexOf(QLatin1Char('('));
    const QString kind = open < 0 ? type : type.left(open).trimmed();
    bool sized = false;
    const int size = open < 0 ? 0 : type.mid(open + 1).chopped(1).trimmed().toInt(&sized);
    ColumnGuard g { quotedIdentifier(column), kind, 0, 0 };
    if (kind == QLatin1String("VARCHAR") || kind == QLatin1String("NVARCHAR") || kind == QLatin1String("CHAR") || kind == QLatin1String("NCHAR")) {
        // A bare VARCHAR was declared VARCHAR(MAX) (or, rarely, VARCHAR, one
        // character): no length is checked rather than a wrong one.
        g.first = sized ? size : kind.endsWith(QLatin1String("VARCHAR")) ? -1 : 1;
    } else if (kind == QLatin1String("TEXT") || kind == QLatin1String("NTEXT")) {
        g.kind = kind == QLatin1String("TEXT") ? QStringLiteral("VARCHAR") : QStringLiteral("NVARCHAR");
        g.first = -1;
    } else if (kind == QLatin1String("SYSNAME")) {
        g.kind = QStringLiteral("NVARCHAR");
        g.first = 128;
    } else if (kind != QLatin1String("DATETIME") && kind != QLatin1String("DATE") && kind != QLatin1String("SMALLDATETIME") && kind != QLatin1String("DATETIME2")
        && kind != QLatin1String("BIT")) {
        return {}; // INTEGER and REAL stand for several of SQL Server's types
    }
    return guardTriggers(quotedIdentifier(table), g);
}

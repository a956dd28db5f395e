#include "db/embedded/session.h"

#include "db/dberror.h"
#include "db/embedded/functions.h"
#include "db/embedded/procedures.h"
#include "db/embedded/result.h"
#include "db/embedded/server.h"
#include "db/embedded/storagefailure.h"
#include "db/embedded/translator.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <functional>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <sqlite3.h>

namespace {

int g_connectionCounter = 0;


// A server of a large site holds a thousand databases: one prepared
// statement in one transaction, straight on the handle, fills the list.
void fillSysDatabases(sqlite3* db, const QStringList& names)
{
    sqlite3_stmt* insert = nullptr;
    int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "INSERT INTO SysDatabases (Name, dbid) VALUES (?, ?)", -1, &insert, nullptr);
    for (int i = 0; rc == SQLITE_OK && i < names.size(); ++i) {
        const QByteArray name = names.at(i).toUtf8();
        sqlite3_bind_text(insert, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, i + 1);
        rc = sqlite3_step(insert) == SQLITE_DONE ? sqlite3_reset(insert) : sqlite3_errcode(db);
    }
    const QString error = rc == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(insert);
    sqlite3_exec(db, rc == SQLITE_OK ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw DbError(error);
}

void exec(QSqlDatabase& db, const char* sql)
{
    QSqlQuery q(db);
    if (!q.exec(QLatin1String(sql)))
        throw DbError(q.lastError().databaseText());
}

// A column as its declared type in SQLite tells it. Every integer type is
// INTEGER there: without a guard that names it, an integer column is taken
// as bigint, whose range SQLite's own arithmetic already holds.
EmbeddedColumn declaredColumn(const QString& declared)
{
    const QString t = declared.toUpper();
    EmbeddedColumn c;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB")) || t.startsWith(QLatin1String("SYSNAME"))) {
        c.kind = EmbeddedColumn::Text;
        const int open = t.indexOf(QLatin1Char('('));
        const int close = t.indexOf(QLatin1Char(')'), open + 1);
        bool ok = false;
        const int length = open > 0 && close > open ? t.mid(open + 1, close - open - 1).trimmed().toInt(&ok) : 0;
        c.length = t.startsWith(QLatin1String("SYSNAME")) ? 128 : ok && length > 0 ? length : -1;
        c.padded = t.startsWith(QLatin1String("CHAR")) || t.startsWith(QLatin1String("NCHAR"));
    } else if (t == QLatin1String("BIT")) {
        c.kind = EmbeddedColumn::Bit; // tables made before bit was declared so say INTEGER
    } else if (t.contains(QLatin1String("INT"))) {
        c.kind = EmbeddedColumn::BigInt;
    } else if (const QString base = t.section(QLatin1Char('('), 0, 0).trimmed();
               base == QLatin1String("DATETIME") || base == QLatin1String("DATE") || base == QLatin1String("SMALLDATETIME") || base == QLatin1String("DATETIME2")) {
        // Stored in one form by the column's guards, so a text compared with
        // it converts to that form.
        c.kind = EmbeddedColumn::Date;
        c.dateMode = base == QLatin1String("DATE") ? 1 : base == QLatin1String("SMALLDATETIME") ? 2 : base == QLatin1String("DATETIME2") ? 3 : 0;
    } else if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")) || t.contains(QLatin1String("DEC"))
        || t.contains(QLatin1String("NUMERIC")) || t.contains(QLatin1String("MONEY"))) {
        c.kind = EmbeddedColumn::Number;
    }
    return c;
}

} // namespace

namespace EmbeddedSql {

namespace {
struct PlanKey
{
    quint64 schema;
    QString text;
    bool operator==(const PlanKey& o) const { return schema == o.schema && text == o.text; }
};
size_t qHash(const PlanKey& k, size_t seed = 0) { return qHashMulti(seed, k.schema, k.text); }
} // namespace

const EmbeddedPlan& cachedPlan(const QString& tsql, const EmbeddedSchema* schema)
{
    // The program sends the same few dozen texts over and over; translate each
    // once per schema. Texts built at run time (a parent id written into the
    // text) would grow it without end: it starts over once it is large.
    thread_local QHash<PlanKey, EmbeddedPlan> cache;
    PlanKey key { schema ? schema->id : 0, tsql };
    auto it = cache.find(key);
    if (it == cache.end()) {
        EmbeddedPlan plan = translateTsql(tsql, schema);
        if (cache.size() >= 2000)
            cache.clear();
        it = cache.insert(std::move(key), std::move(plan));
    }
    return *it;
}

std::shared_ptr<const EmbeddedSchema> readSchema(sqlite3* db)
{
    auto schema = std::make_shared<EmbeddedSchema>();
    auto each = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return false;
        }
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            row(st);
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    };
    auto text = [](sqlite3_stmt* st, int k) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, k)), sqlite3_column_bytes(st, k));
    };
    const bool columns = each("SELECT m.name, p.name, p.type FROM main.sqlite_master m JOIN pragma_table_info(m.name, 'main') p"
                              " WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%'",
        [&](sqlite3_stmt* st) { schema->tables[text(st, 0).toUpper()].insert(text(st, 1).toUpper(), declaredColumn(text(st, 2))); });
    // The guards of an integer column name its type: "… to data type smallint."
    const bool guards = each("SELECT tbl_name, name, sql FROM main.sqlite_master WHERE type = 'trigger' AND name LIKE 'zaq_check_%_insert'",
        [&](sqlite3_stmt* st) {
            const QString table = text(st, 0);
            const QString name = text(st, 1);
            const QString prefix = QStringLiteral("zaq_check_") + table + QLatin1Char('_');
            if (!name.startsWith(prefix, Qt::CaseInsensitive) || name.size() <= prefix.size() + 7)
                return;
            const QString column = name.mid(prefix.size(), name.size() - prefix.size() - 7).toUpper();
            auto t = schema->tables.find(table.toUpper());
            if (t == schema->tables.end() || !t->contains(column) || t->value(column).kind != EmbeddedColumn::BigInt)
                return;
            static const QLatin1String marker("converting expression to data type ");
            const QString sql = text(st, 2);
            const int at = sql.indexOf(marker);
            if (at < 0)
                return;
            const QString type = sql.mid(at + marker.size()).section(QLatin1Char('.'), 0, 0);
            if (type == QLatin1String("int"))
                (*t)[column].kind = EmbeddedColumn::Int;
            else if (type == QLatin1String("smallint"))
                (*t)[column].kind = EmbeddedColumn::SmallInt;
            else if (type == QLatin1String("tinyint"))
                (*t)[column].kind = EmbeddedColumn::TinyInt;
        });
    if (!columns || !guards)
        return nullptr;
    // Schemas of the same content share an id, and with it their plans.
    QByteArray fingerprint;
    QStringList tables = schema->tables.keys();
    tables.sort();
    for (const QString& table : tables) {
        fingerprint += table.toUtf8() + '(';
        const auto& cols = schema->tables.value(table);
        QStringList names = cols.keys();
        names.sort();
        for (const QString& name : names) {
            const EmbeddedColumn c = cols.value(name);
            fingerprint += name.toUtf8() + ' ' + QByteArray::number(int(c.kind)) + ' ' + QByteArray::number(c.length) + ' ' + QByteArray::number(c.dateMode) + (c.padded ? " p," : ",");
        }
        fingerprint += ')';
    }
    static QMutex mutex;
    static QHash<QByteArray, quint64> ids;
    const QMutexLocker lock(&mutex);
    auto id = ids.constFind(fingerprint);
    if (id == ids.constEnd())
        id = ids.insert(fingerprint, quint64(ids.size()) + 1);
    schema->id = *id;
    return schema;
}

QVariant bindable(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

} // namespace EmbeddedSql

using EmbeddedSql::bindable;
using EmbeddedSql::cachedPlan;

EmbeddedSession::EmbeddedSession(const ConnectionProfile& profile)
    : m_server(profile.serverName().trimmed())
    , m_database(profile.databaseName().trimmed())
    , m_readOnly(profile.readOnly())
    , m_maxQuerySeconds(profile.maxQueryTimeSeconds())
    , m_statements(std::make_shared<StatementCache>())
{
    const QString folder = QDir::current().absoluteFilePath(m_server);
    m_folder = folder;
    // Names come from the site's files: a runaway line is shown cut, not whole.
    const QString server = excerpt(m_server);
    const QString database = excerpt(m_database);
    if (!QFileInfo(folder).isDir())
        throw DbError(QStringLiteral("Cannot reach server \"%1\": there is no server folder %2. Check the server name in Server.Dat.").arg(server, excerpt(QDir::cleanPath(folder))));
    if (!EmbeddedServer::isServer(folder))
        throw DbError(QStringLiteral("Cannot reach server \"%1\": the folder %2 is not a database server (it has no %3).").arg(server, excerpt(QDir::cleanPath(folder)), QLatin1String(EmbeddedServer::kMarkerFile)));
    if (!EmbeddedServer::acceptsLogin(folder, profile.userName(), profile.password()))
        throw DbError(QStringLiteral("Login failed for user '%1' on server \"%2\", database \"%3\".").arg(excerpt(profile.userName()), server, database));

    const bool master = m_database.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0;
    QString file;
    if (!master) {
        file = EmbeddedServer::databaseFile(folder, m_database);
        if (file.isEmpty())
            throw DbError(QStringLiteral("Cannot open database \"%1\" on server \"%2\": the database does not exist.").arg(database, server));
    }
    m_file = file;

    m_connectionName = QStringLiteral("zaq-embedded-%1").arg(++g_connectionCounter);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(master ? QStringLiteral(":memory:") : file);
    QStringList options { QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000") };
    if (m_readOnly && !master)
        options.append(QStringLiteral("QSQLITE_OPEN_READONLY"));
    m_db.setConnectOptions(options.join(QLatin1Char(';')));
    try {
        if (!m_db.open()) {
            const QSqlError e = m_db.lastError();
            QString why = describeStorageFailure(e.nativeErrorCode().toInt(), e.databaseText(), storageFacts(m_folder, m_file, m_readOnly), database);
            throw DbError(QStringLiteral("Cannot open database \"%1\" on server \"%2\": %3").arg(database, server, why.isEmpty() ? e.databaseText() : why));
        }
        const QVariant handle = m_db.driver()->handle();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            throw DbError(QStringLiteral("The SQLite driver gives no connection handle."));
        m_handle = *static_cast<sqlite3* const*>(handle.data());
        registerEmbeddedFunctions(m_handle, profile.dayMonthYear());
        m_clock.start();
        sqlite3_progress_handler(m_handle, 2000, &EmbeddedSession::progress, this);

        exec(m_db, "PRAGMA temp_store=MEMORY");
        // The first read opens the file for real (and, in WAL mode, its journal
        // files beside it): what fails here is the file system or the file.
        QSqlQuery probe(m_db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM main.sqlite_master"))) {
            const QSqlError e = probe.lastError();
            const QString why = describeStorageFailure(e.nativeErrorCode().toInt(), e.databaseText(), storageFacts(m_folder, m_file, m_readOnly), database);
            if (!why.isEmpty())
                throw DbError(QStringLiteral("Cannot open database \"%1\" on server \"%2\": %3").arg(database, server, why));
            throw DbError(QStringLiteral("Database \"%1\" on server \"%2\" cannot be read (%3): %4").arg(database, server, QDir::cleanPath(file), e.databaseText()));
        }
        probe.finish();
        if (!master && !m_readOnly)
            upgrade();
        // The server catalogue as SQL Server answers it.
        exec(m_db,
            "CREATE TEMP VIEW SysObjects AS SELECT name COLLATE ZAQ_CI AS Name, rowid AS Id,"
            " CASE type WHEN 'table' THEN 'U' ELSE 'V' END AS xtype"
            " FROM main.sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite_%'");
        exec(m_db,
            "CREATE TEMP VIEW SysColumns AS SELECT p.name COLLATE ZAQ_CI AS Name, m.rowid AS Id, p.cid + 1 AS colid"
            " FROM main.sqlite_master m JOIN pragma_table_info(m.name, 'main') p"
            " WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%'");
        exec(m_db,
            "CREATE TEMP VIEW SysIndexes AS SELECT i.name COLLATE ZAQ_CI AS Name, t.rowid AS Id"
            " FROM main.sqlite_master i JOIN main.sqlite_master t ON t.type = 'table' AND t.name = i.tbl_name"
            " WHERE i.type = 'index' AND i.name NOT LIKE 'sqlite_%'");
        if (master) {
            exec(m_db, "CREATE TEMP TABLE SysDatabases (Name TEXT COLLATE ZAQ_CI, dbid INTEGER)");
            QStringList names { QStringLiteral("master") };
            names += EmbeddedServer::databases(folder);
            fillSysDatabases(m_handle, names);
        }
    } catch (...) {
        m_handle = nullptr;
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw;
    }
}

// A database made by an older version is brought up to this one once, by the
// first workstation that opens it for writing, in one transaction:
// - version 1: the collation is a true order; indexes built under the earlier
//   one may hold a few texts out of order, which lookups through them would
//   miss. They are rebuilt.
// - version 2: every table has the guard triggers of its text and date
//   columns that CREATE TABLE gives today (tables made before the guards had
//   none; text guards made before did not pad char(n) nor cut blanks). Rows
//   already stored are left as they are.
void EmbeddedSession::upgrade()
{
    constexpr int kVersion = 2;
    auto version = [this] {
        QSqlQuery q(m_db);
        return q.exec(QStringLiteral("PRAGMA user_version")) && q.next() ? q.value(0).toInt() : kVersion;
    };
    if (version() >= kVersion)
        return;
    exec(m_db, "BEGIN IMMEDIATE");
    try {
        const int from = version(); // another workstation may have done it meanwhile
        if (from < 1)
            exec(m_db, "REINDEX ZAQ_CI");
        if (from < 2) {
            QStringList statements;
            QSqlQuery columns(m_db);
            if (!columns.exec(QStringLiteral("SELECT m.name, p.name, p.type FROM main.sqlite_master m JOIN pragma_table_info(m.name, 'main') p"
                                             " WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%' ORDER BY m.name, p.cid")))
                throw DbError(columns.lastError().databaseText());
            while (columns.next()) {
                const QString table = columns.value(0).toString();
                const QString column = columns.value(1).toString();
                const QStringList guards = embeddedColumnGuards(table, column, columns.value(2).toString());
                if (guards.isEmpty())
                    continue;
                for (const char* when : { "insert", "update" }) {
                    QString name = QStringLiteral("zaq_check_%1_%2_%3").arg(table, column, QLatin1String(when));
                    statements.append(QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"").arg(name.replace(QLatin1Char('"'), QLatin1String("\"\""))));
                }
                statements += guards;
            }
            columns.finish();
            for (const QString& sql : statements) {
                QSqlQuery q(m_db);
                if (!q.exec(sql))
                    throw DbError(q.lastError().databaseText());
            }
        }
        exec(m_db, "PRAGMA user_version = 2");
        exec(m_db, "COMMIT");
    } catch (...) {
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

EmbeddedSession::~EmbeddedSession()
{
    m_statements->close(); // before the handle closes, which it would keep open
    sqlite3_finalize(m_schemaVersion);
    if (m_handle)
        sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

// Every commit, of this workstation or another, lands in the write-ahead log
// or, once checkpointed, in the database file: their sizes and times tell
// that nothing changed. A time within a few seconds of now tells nothing (a
// coarse clock may give the next change the same time), so no stamp then.
QByteArray EmbeddedSession::contentStamp() const
{
    constexpr qint64 kSettledMs = 3000;
    if (m_file.isEmpty())
        return {};
    const QDateTime now = QDateTime::currentDateTime();
    QByteArray stamp = QFile::encodeName(m_file);
    for (const QString& path : { m_file, QString(m_file + QStringLiteral("-wal")) }) {
        const QFileInfo fi(path);
        if (!fi.exists() || (fi.size() == 0 && path != m_file)) {
            stamp += "|-"; // no log, or an empty one: nothing beyond the file
            continue;
        }
        const QDateTime modified = fi.lastModified();
        if (!modified.isValid() || modified.msecsTo(now) <= kSettledMs)
            return {};
        stamp += '|' + QByteArray::number(fi.size()) + '@' + QByteArray::number(modified.toMSecsSinceEpoch());
    }
    return stamp;
}

int EmbeddedSession::progress(void* self)
{
    auto* s = static_cast<EmbeddedSession*>(self);
    if (s->m_maxQuerySeconds <= 0)
        return 0;
    // SQLite calls this every few thousand steps while it works; a gap means
    // it stood still (a result waiting to be read), and the next work starts anew.
    const qint64 now = s->m_clock.elapsed();
    if (now - s->m_lastProgress > 250)
        s->m_burstStart = now;
    s->m_lastProgress = now;
    return now - s->m_burstStart > s->m_maxQuerySeconds * 1000LL;
}

void EmbeddedSession::fail(const QString& what, const QSqlError& error) const
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    const QString code = error.nativeErrorCode();
    int sqliteCode = code.toInt();
    if (code.isEmpty() && text.contains(QLatin1String("readonly"), Qt::CaseInsensitive))
        sqliteCode = 8; // SQLITE_READONLY
    const QString storage = describeStorageFailure(sqliteCode, text, storageFacts(m_folder, m_file, m_readOnly), excerpt(m_database));
    if (!storage.isEmpty())
        text = storage;
    else if (text.contains(QLatin1String("parser stack overflow")) || text.contains(QLatin1String("Expression tree is too large")))
        text = QStringLiteral("Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller queries. (%1)").arg(text);
    else if (code == QLatin1String("9") || text.contains(QLatin1String("interrupted")))
        text = QStringLiteral("The statement ran longer than the query time limit (MAX QUERY TIME=%1 seconds) and was stopped.").arg(m_maxQuerySeconds);
    else if (code == QLatin1String("5") || text.contains(QLatin1String("database is locked")))
        text = QStringLiteral("The database \"%1\" is locked by another workstation; try again. (%2)").arg(excerpt(m_database), text);
    throw DbError(QStringLiteral("%1\n[server \"%2\", database \"%3\"]\n%4").arg(text, excerpt(m_server), excerpt(m_database), excerpt(what, 2000)));
}

// Statements run on the SQLite handle itself: rows are read as SQLite holds
// them, without the driver's conversion of every value of every row.
std::unique_ptr<QSqlQuery> EmbeddedSession::native(const QString& sql, const QVariantList& values)
{
    QVariantList bound;
    bound.reserve(values.size());
    for (const QVariant& v : values)
        bound.append(bindable(v));
    m_burstStart = m_lastProgress = m_clock.elapsed();
    auto q = std::make_unique<QSqlQuery>(new EmbeddedResult(m_db.driver(), m_handle, sql, bound, m_statements));
    if (!q->isActive())
        fail(sql, q->lastError());
    return q;
}

// master is answered from the server folder and keeps nothing: a table made
// or a row written there would report success and be gone with the
// connection, where SQL Server keeps it. Such statements are refused.
void EmbeddedSession::refuseWriteInMaster(const QString& sql)
{
    const QString first = sql.section(QLatin1Char(' '), 0, 0).toUpper();
    static const QStringList writes { QStringLiteral("CREATE"), QStringLiteral("ALTER"), QStringLiteral("DROP"), QStringLiteral("INSERT"),
        QStringLiteral("UPDATE"), QStringLiteral("DELETE") };
    if (writes.contains(first))
        throw DbError(QStringLiteral("Not supported by the embedded engine: %1 in the master database, which the embedded server answers from its folder "
                                     "and which keeps no tables or rows of its own.")
                          .arg(excerpt(sql.section(QLatin1Char(' '), 0, 1).toUpper(), 60)));
}

std::unique_ptr<QSqlQuery> EmbeddedSession::runSteps(const EmbeddedPlan& plan, ParamValues& params)
{
    std::unique_ptr<QSqlQuery> last;
    for (const EmbeddedStep& step : plan) {
        QVariantList values;
        for (const QString& name : step.params) {
            // A variable's value ("@name") is NULL until assigned.
            if (!params.contains(name) && !name.startsWith(QLatin1Char('@')))
                throw DbError(QStringLiteral("No value given for parameter :%1.").arg(name));
            values.append(params.value(name));
        }
        if (step.kind == EmbeddedStep::Assign) {
            auto value = native(step.sql, values);
            params.set(step.variable, value->next() ? value->value(0) : QVariant());
            continue;
        }
        if (step.kind == EmbeddedStep::Run) {
            if (m_file.isEmpty())
                refuseWriteInMaster(step.sql);
            for (const QString& sql : step.before)
                native(sql);
            last = native(step.sql, values);
            for (const QString& sql : step.after)
                native(sql);
            continue;
        }
        auto cond = native(step.sql, values);
        const bool exists = cond->next() && cond->value(0).toInt() != 0;
        cond.reset();
        if (exists != step.negate) {
            auto inner = runSteps(step.body, params);
            if (inner)
                last = std::move(inner);
        }
    }
    return last;
}

// The schema of the open database, read again when SQLite's schema version
// has moved; none for master, which holds no tables of its own.
const EmbeddedSchema* EmbeddedSession::schema()
{
    if (m_file.isEmpty() || !m_handle)
        return nullptr;
    if (!m_schemaVersion && sqlite3_prepare_v2(m_handle, "PRAGMA main.schema_version", -1, &m_schemaVersion, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_schemaVersion);
        m_schemaVersion = nullptr;
        return m_schema.get();
    }
    int version = -1;
    if (sqlite3_step(m_schemaVersion) == SQLITE_ROW)
        version = sqlite3_column_int(m_schemaVersion, 0);
    sqlite3_reset(m_schemaVersion);
    if (version >= 0 && (version != m_schemaVersionSeen || !m_schema)) {
        m_schema = EmbeddedSql::readSchema(m_handle);
        m_schemaVersionSeen = m_schema ? version : -1;
    }
    return m_schema.get();
}

std::unique_ptr<QSqlQuery> EmbeddedSession::run(const QString& tsql, const ParamValues& params)
{
    EmbeddedPlan plan;
    try {
        plan = cachedPlan(tsql, schema());
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("%1\n[server \"%2\", database \"%3\"]\n%4").arg(e.message(), excerpt(m_server), excerpt(m_database), excerpt(tsql, 2000)));
    }
    ParamValues values = params; // with the batch's variables as they are assigned
    auto q = runSteps(plan, values);
    if (!q)
        q = std::make_unique<QSqlQuery>(m_db);
    return q;
}

void EmbeddedSession::callProcedure(const QString& name, QList<ProcParam>& params)
{
    const EmbeddedProcedure proc = embeddedProcedure(name);
    if (!proc)
        throw DbError(QStringLiteral("Could not find stored procedure '%1'.\n[server \"%2\", database \"%3\"]").arg(excerpt(name), excerpt(m_server), excerpt(m_database)));
    // A procedure is atomic, inside or outside the caller's transaction.
    native(QStringLiteral("SAVEPOINT zaq_procedure"));
    try {
        proc(*this, params);
    } catch (...) {
        try {
            m_schemaVersionSeen = -1;
            native(QStringLiteral("ROLLBACK TO zaq_procedure"));
            native(QStringLiteral("RELEASE zaq_procedure"));
        } catch (const DbError&) {
            // The procedure's own error is the one to report.
        }
        throw;
    }
    native(QStringLiteral("RELEASE zaq_procedure"));
}

void EmbeddedSession::beginTransaction()
{
    // IMMEDIATE takes the write lock up front, so two workstations saving at
    // once wait for each other instead of failing half-way.
    native(m_readOnly ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
}

void EmbeddedSession::commit() { native(QStringLiteral("COMMIT")); }

// A rollback can take the schema version back to a number it had with other
// tables (made, rolled back, others made): the schema is read again.
void EmbeddedSession::rollback()
{
    m_schemaVersionSeen = -1;
    native(QStringLiteral("ROLLBACK"));
}

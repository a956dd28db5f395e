// The embedded engine against SQL Server's documented answers: the answer, or
// a refusal in words; never a third thing. The rows live in tsqlsemantics.h,
// shared with the live suite.
#include "db/dberror.h"
#include "db/embedded/server.h"
#include "db/embedded/serverclock.h"
#include "db/embedded/storagefailure.h"
#include "db/engine.h"
#include "fixturesite.h"
#include "tsqlsemantics.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Builds a ConnectionProfile for the fixture site's config database. Here an extra value becomes
// one whole line and is not split at '|'.
ConnectionProfile profile(const QString& extra = QString())
{
    QStringList lines { QStringLiteral("SERVER NAME=./data"), QStringLiteral("DATABASE NAME=ZAQ_CONFIG"), QStringLiteral("USER NAME=zaq"),
        QStringLiteral("PASSWORD=hollyoak") };
    if (!extra.isEmpty())
        lines.append(extra);
    return ConnectionProfile(lines);
}

// Runs T-SQL with no parameters and returns the DbError message, or an empty string when the
// statement ran. Any exception other than DbError passes through.
QString failure(EngineSession& s, const QString& tsql)
{
    try {
        s.run(tsql, ParamValues());
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}

// The session is opened from the default profile when the fixture is built. Since the site is
// declared first, the session opens on a site that already exists.
class Semantics : public ::testing::Test
{
protected:
    FixtureSite site;
    std::unique_ptr<EngineSession> session = openEngineSession(profile());
};

TEST_F(Semantics, AnswersAsSqlServerOrRefusesInWords)
{
    // TsqlSemantics::check gives an empty string when the engine answers a row as expected, and
    // otherwise a description that is printed beside the statement.
    for (const TsqlSemantics::Row& row : TsqlSemantics::kRows) {
        const QString wrong = TsqlSemantics::check(*session, row, true);
        EXPECT_TRUE(wrong.isEmpty()) << row.statement << " — " << wrong.toStdString();
    }
}

TEST_F(Semantics, ColumnTypesHoldOnEveryWrite)
{
    // Each write row goes through TsqlSemantics::rolledBack, and an empty answer means the column
    // types held.
    for (const TsqlSemantics::Row& row : TsqlSemantics::kWriteRows) {
        const QString wrong = TsqlSemantics::rolledBack(*session, row, true, false);
        EXPECT_TRUE(wrong.isEmpty()) << row.statement << " — " << wrong.toStdString();
    }
}

TEST_F(Semantics, ColumnsTypesTakePartInExpressions)
{
    // The same helper with its last flag set, for rows where typed columns are used inside
    // expressions.
    for (const TsqlSemantics::Row& row : TsqlSemantics::kTypedRows) {
        const QString wrong = TsqlSemantics::rolledBack(*session, row, true, true);
        EXPECT_TRUE(wrong.isEmpty()) << row.statement << " — " << wrong.toStdString();
    }
}

TEST_F(Semantics, APlanFollowsTheSchemaWhoeverChangesIt)
{
    // The same text, translated for the table as it stands at each run:
    // ISNULL cuts to the column's length of the moment.
    const QString cut = QStringLiteral("select isnull(c, 'abcdef') from ZaqSchema");
    // Returns the first column of the first row, or an empty string when there is no row.
    auto answer = [&](EngineSession& s) {
        auto q = s.run(cut, ParamValues());
        return q->next() ? q->value(0).toString() : QString();
    };
    session->run(QStringLiteral("create table ZaqSchema (c varchar(3)) insert into ZaqSchema values (null)"), ParamValues());
    // varchar(3) cuts the six-letter fallback down to three letters.
    EXPECT_EQ(answer(*session), QStringLiteral("abc"));
    session->run(QStringLiteral("drop table ZaqSchema"), ParamValues());
    session->run(QStringLiteral("create table ZaqSchema (c varchar(5)) insert into ZaqSchema values (null)"), ParamValues());
    // After the table is remade with varchar(5), the same text gives five letters, so the earlier
    // translation was not reused.
    EXPECT_EQ(answer(*session), QStringLiteral("abcde"));
    // Another workstation changes it.
    auto other = openEngineSession(profile());
    other->run(QStringLiteral("drop table ZaqSchema"), ParamValues());
    other->run(QStringLiteral("create table ZaqSchema (c varchar(4)) insert into ZaqSchema values (null)"), ParamValues());
    // Both sessions see the other session's varchar(4) table.
    EXPECT_EQ(answer(*session), QStringLiteral("abcd"));
    EXPECT_EQ(answer(*other), QStringLiteral("abcd"));
    // A rollback takes the schema's version number back, and the same
    // changes made by another workstation then reach it again.
    const QString remake = QStringLiteral("drop table ZaqSchema create table ZaqSchema (c varchar(%1)) insert into ZaqSchema values (null)");
    session->beginTransaction();
    session->run(remake.arg(2), ParamValues());
    EXPECT_EQ(answer(*session), QStringLiteral("ab"));
    session->rollback();
    other->run(remake.arg(6), ParamValues());
    // After the rollback, the other session's varchar(6) table must be seen in full, six letters.
    // An answer cut at two would mean the rolled-back schema was still in use.
    EXPECT_EQ(answer(*session), QStringLiteral("abcdef"));
}

TEST_F(Semantics, ErrorsSaySqlServersWords)
{
    // Each statement must fail with a message containing SQL Server's words. Only containment is
    // checked, so the engine may add more detail.
    const char* const cases[][2] = {
        { "select 1 / 0", "Divide by zero" },
        { "select cast(9223372036854775807 as bigint) + 1", "Arithmetic overflow" },
        { "select cast('abc' as int)", "Conversion failed when converting the varchar value 'abc' to data type int" },
        { "select (select Code from UserName)", "Subquery returned more than 1 value" },
        { "select case when 1 = 'a' then 1 else 0 end", "Conversion failed when converting the varchar value 'a' to data type int" },
        { "select 2147483647 + 1", "Arithmetic overflow error converting expression to data type int" },
        { "select sum(x) from (select 'a' x) t", "Operand data type varchar is invalid for sum operator" },
        { "select 1 /* open", "Missing end comment mark" },
        { "create table ZaqSemantics (c varchar(3)) insert into ZaqSemantics values ('abcd')", "String or binary data would be truncated" },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(failure(*session, QString::fromUtf8(c[0])).contains(QLatin1String(c[1]))) << c[0];
}

TEST_F(Semantics, ScalarSubqueriesTheProgramRunsStillAnswer)
{
    // One row per company database, ordered by its branch; a column from a
    // sub-query of a one-row table.
    site.config(QStringLiteral("Insert Into Branch (BranchNo, ServerName) Values (2, 'A')\n/\nInsert Into Branch (BranchNo, ServerName) Values (1, 'B')\n/"));
    auto q = session->run(QStringLiteral("select Code, (select max(BranchNo) from Branch) b from UserName order by (select BranchNo from Branch where ServerName = 'B'), Code"),
        ParamValues());
    ASSERT_TRUE(q->next());
    // The sub-query in the select list gives the larger branch number, 2.
    EXPECT_EQ(q->value(1).toInt(), 2);
    // An order-by sub-query that returns both branch rows is refused.
    EXPECT_TRUE(failure(*session, QStringLiteral("select Code from UserName order by (select BranchNo from Branch)")).contains(QLatin1String("more than 1 value")));
}

TEST_F(Semantics, DeepNestingIsRefusedNotACrash)
{
    // Repeats the open text 16000 times, then the inner text, then the close text 16000 times.
    // Only the parenthesis form gets a "select " in front, because the other forms are statements
    // by themselves.
    auto nested = [](const char* open, const char* inner, const char* close) {
        QString sql = QStringLiteral("select ");
        if (qstrcmp(open, "(") != 0)
            sql.clear();
        for (int i = 0; i < 16000; ++i)
            sql += QLatin1String(open);
        sql += QLatin1String(inner);
        for (int i = 0; i < 16000; ++i)
            sql += QLatin1String(close);
        return sql;
    };
    // Four forms are tried: nested parentheses, nested begin/end blocks, a chain of NOTs after IF,
    // and a chain of IFs. Each must be refused with "nested too deeply" instead of crashing.
    for (const QString& deep : QStringList { nested("(", "1", ")"), nested("begin ", "select 1", " end"), QString(QStringLiteral("if ") + nested("not ", "exists (select 1) select 1", "")),
             nested("if exists (select 1) ", "select 1", "") })
        EXPECT_TRUE(failure(*session, deep).contains(QLatin1String("nested too deeply"))) << deep.left(40).toStdString();
    // Forty sub-queries, each wrapped in the next, are also enough to be refused.
    QString subqueries = QStringLiteral("1");
    for (int i = 0; i < 40; ++i)
        subqueries = QStringLiteral("(select ") + subqueries + QLatin1Char(')');
    EXPECT_TRUE(failure(*session, QStringLiteral("select ") + subqueries).contains(QLatin1String("nested too deeply")));
}

TEST_F(Semantics, LongSumsAddUpOrAreRefusedInWords)
{
    // Builds "select 1" followed by one " + 1" for each further term, so the answer is the number
    // of terms.
    auto sum = [&](int terms) {
        QString sql = QStringLiteral("select 1");
        for (int i = 1; i < terms; ++i)
            sql += QLatin1String(" + 1");
        return sql;
    };
    auto q = session->run(sum(1000), ParamValues());
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->value(0).toInt(), 1000);
    // 100000 terms must be refused in words instead of being evaluated.
    const QString refused = failure(*session, sum(100000));
    EXPECT_TRUE(refused.contains(QLatin1String("nested too deeply"))) << refused.left(300).toStdString();
    // The message quotes the statement only in part, staying under 3000 characters, while the
    // statement itself is far longer.
    EXPECT_LT(refused.size(), 3000); // the statement is echoed cut, not whole
}

TEST(StorageFailures, NameTheCauseNotSqlitesSymptom)
{
    // The writable baseline has a folder, a file and 1 GiB free. Each copy below changes one fact.
    StorageFacts writable;
    writable.folder = QStringLiteral("/site/data");
    writable.file = QStringLiteral("/site/data/ZAQ_CONFIG.sqlite");
    writable.bytesFree = 1LL << 30;
    StorageFacts readOnlyFolder = writable;
    readOnlyFolder.folderWritable = false;
    StorageFacts readOnlyFile = writable;
    readOnlyFile.fileWritable = false;
    StorageFacts readMode = writable;
    readMode.readOnlyConnection = true;
    StorageFacts fullDisk = writable;
    fullDisk.bytesFree = 0;
    // Each case pairs a SQLite result code and its message text with the facts. The description
    // must contain one phrase, must not contain another, and must always name the database.
    const struct
    {
        int code;
        const char* text;
        StorageFacts facts;
        const char* says;
        const char* mustNotSay;
    } cases[] = {
        { 8, "attempt to write a readonly database", readOnlyFile, "/site/data/ZAQ_CONFIG.sqlite is read-only for this user", "OPEN MODE" },
        { 8, "attempt to write a readonly database", readOnlyFolder, "server folder /site/data is read-only", "OPEN MODE" },
        { 14, "unable to open database file", readOnlyFolder, "server folder /site/data is read-only", "cannot be read" },
        { 8, "attempt to write a readonly database", readMode, "OPEN MODE=READ", "permissions" },
        { 8, "attempt to write a readonly database", writable, "file system refused", "OPEN MODE" },
        { 10, "disk I/O error", fullDisk, "is full", "I/O" },
        { 13, "database or disk is full", writable, "is full", "I/O" },
        { 10, "disk I/O error", writable, "may be failing", "full" },
    };
    for (const auto& c : cases) {
        const QString m = describeStorageFailure(c.code, QLatin1String(c.text), c.facts, QStringLiteral("ZAQ_CONFIG"));
        EXPECT_TRUE(m.contains(QLatin1String(c.says))) << m.toStdString();
        EXPECT_FALSE(m.contains(QLatin1String(c.mustNotSay))) << m.toStdString();
        EXPECT_TRUE(m.contains(QLatin1String("ZAQ_CONFIG"))) << m.toStdString();
    }
    // A constraint failure is not a storage failure, so no description is given for it.
    EXPECT_TRUE(describeStorageFailure(19, QStringLiteral("UNIQUE constraint failed"), writable, QStringLiteral("X")).isEmpty());
}

TEST(LongNames, AreEchoedCut)
{
    FixtureSite site;
    // A server name of over ten million characters.
    const QString server = QStringLiteral("./") + QString(10 * 1024 * 1024, QLatin1Char('x'));
    try {
        openEngineSession(ConnectionProfile({ QStringLiteral("SERVER NAME=") + server, QStringLiteral("DATABASE NAME=ZAQ_CONFIG"),
            QStringLiteral("USER NAME=zaq"), QStringLiteral("PASSWORD=hollyoak") }));
        FAIL() << "opened";
    } catch (const DbError& e) {
        // The message must stay short and still begin quoting the name.
        EXPECT_LT(e.message().size(), 2000);
        EXPECT_TRUE(e.message().contains(QLatin1String("./xxxx"))) << e.message().left(300).toStdString();
    }
}

} // namespace

TEST_F(Semantics, ADateWrittenAsTextIsStoredInOneFormInTheSessionsDateOrder)
{
    // The table is created further down, in the fixture's own session.
    const char* table = "create table ZaqDates (d datetime) ";
    int n = 0;
    // The default session reads the month first, and DATE MODE=1 reads the day first. The same
    // instant, written in each session's order, must be stored in one canonical form with
    // milliseconds.
    for (const auto& c : { std::pair { "", "01/15/2020 10:30" }, std::pair { "DATE MODE=1", "15/01/2020 10:30" } }) {
        auto s = openEngineSession(profile(QLatin1String(c.first)));
        // Each case gets its own numbered table, so the two sessions do not collide.
        const QString name = QStringLiteral("ZaqDates%1").arg(++n);
        s->run(QStringLiteral("create table %1 (d datetime) insert into %1 values ('%2')").arg(name, QLatin1String(c.second)), ParamValues());
        auto q = s->run(QStringLiteral("select d from ") + name, ParamValues());
        ASSERT_TRUE(q->next());
        EXPECT_EQ(q->value(0).toString(), QStringLiteral("2020-01-15 10:30:00.000")) << c.first;
    }
    session->run(QLatin1String(table), ParamValues());
    // Month 15 does not exist, so the default session refuses the text in SQL Server's words.
    EXPECT_TRUE(failure(*session, QStringLiteral("insert into ZaqDates values ('15/15/2020')"))
                    .contains(QLatin1String("Conversion failed when converting date and/or time from character string")));
    // The form the program writes costs no conversion and passes unchanged; a parameter's date too.
    ParamValues p;
    p.set(QStringLiteral("D"), QDateTime(QDate(2020, 1, 15), QTime(10, 30, 1, 250)));
    // A parameter and a canonical literal naming the same instant, milliseconds included, must be
    // stored identically.
    session->run(QStringLiteral("insert into ZaqDates values (:D) insert into ZaqDates values ('2020-01-15 10:30:01.250')"), p);
    auto q = session->run(QStringLiteral("select count(distinct d), min(d) from ZaqDates"), ParamValues());
    ASSERT_TRUE(q->next());
    // A single distinct value shows the two inserts matched exactly.
    EXPECT_EQ(q->value(0).toInt(), 1);
    EXPECT_EQ(q->value(1).toString(), QStringLiteral("2020-01-15 10:30:01.250"));
}

TEST_F(Semantics, ATextComparedWithADateColumnReadsInTheSessionsDateOrder)
{
    int n = 0;
    // A text compared with a datetime column is read in the session's date order, so each
    // session's own spelling finds the stored row.
    for (const auto& c : { std::pair { "", "01/15/2020 10:30" }, std::pair { "DATE MODE=1", "15/01/2020 10:30" } }) {
        auto s = openEngineSession(profile(QLatin1String(c.first)));
        const QString name = QStringLiteral("ZaqFound%1").arg(++n);
        s->run(QStringLiteral("create table %1 (d datetime) insert into %1 values ('2020-01-15 10:30')").arg(name), ParamValues());
        auto q = s->run(QStringLiteral("select count(*) from %1 where d = '%2'").arg(name, QLatin1String(c.second)), ParamValues());
        ASSERT_TRUE(q->next());
        EXPECT_EQ(q->value(0).toInt(), 1) << c.first;
    }
}

TEST_F(Semantics, AVariableSetFromGetDateHoldsOneTime)
{
    // A clock that moves on at every reading: each evaluation of GetDate() differs.
    QDateTime tick(QDate(2020, 1, 15), QTime(10, 0));
    // Each reading advances the clock by 10 ms and returns the new value.
    ServerClock::setSource([&tick] { return tick = tick.addMSecs(10); });
    auto q = session->run(QStringLiteral("declare @d datetime set @d = GetDate() select case when @d = @d then 1 else 0 end, @d"), ParamValues());
    // The default clock is restored before any assertion, so a failing ASSERT cannot leave the
    // test clock in place.
    ServerClock::setSource({});
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->value(0).toInt(), 1);
    // The first reading is 10 ms past the start. Reading @d twice must not read the clock again.
    EXPECT_EQ(q->value(1).toString(), QStringLiteral("2020-01-15 10:00:00.010"));
}

TEST_F(Semantics, ATableMadeBeforeTheGuardsGetsThemOnceAndKeepsItsRows)
{
    // A table as an older version made it: no guard triggers, a date kept as it was written.
    const QString name = QStringLiteral("beside");
    {
        // Opens the site's database file directly through Qt's SQLite driver under a separate
        // connection name, bypassing the engine.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QDir(site.serverFolder()).filePath(QStringLiteral("ZAQ_CONFIG") + QLatin1String(EmbeddedServer::kExtension)));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char* sql : { "CREATE TABLE OldTable (Code VARCHAR(3), Flag CHAR(2), Note VARCHAR, Stamp DATETIME, Amount INTEGER)",
                 "INSERT INTO OldTable VALUES ('abcdef', 'x', 'long text', '2020-01-15', 1)", "PRAGMA user_version = 1" })
            ASSERT_TRUE(q.exec(QLatin1String(sql))) << sql << q.lastError().text().toStdString();
        // The handle is closed and goes out of scope before removeDatabase, which Qt requires of a
        // named connection.
        db.close();
    }
    QSqlDatabase::removeDatabase(name);

    auto upgraded = openEngineSession(profile());
    auto row = [&](const QString& select) -> QString {
        auto q = upgraded->run(select, ParamValues());
        EXPECT_TRUE(q->next()) << select.toStdString();
        return q->value(0).toString() + QLatin1Char('|') + q->value(1).toString();
    };
    // The old row reads back as it was written, with its overlong code and its short date.
    EXPECT_EQ(row(QStringLiteral("select Code, Stamp from OldTable")), QStringLiteral("abcdef|2020-01-15"));
    // New writes now meet the length guard on Code.
    EXPECT_TRUE(failure(*upgraded, QStringLiteral("insert into OldTable (Code) values ('abcd')")).contains(QLatin1String("String or binary data would be truncated")));
    // Note has no declared length and takes any length. The date is given in compact form.
    upgraded->run(QStringLiteral("insert into OldTable (Code, Flag, Note, Stamp) values ('new', 'y', 'any length at all', '20200116')"), ParamValues());
    // CHAR(2) pads 'y' to two characters, so Flag + '|' reads "y |". The compact date is stored in
    // canonical form.
    EXPECT_EQ(row(QStringLiteral("select Flag + '|', Stamp from OldTable where Code = 'new'")), QStringLiteral("y ||2020-01-16 00:00:00.000"));
    // A text that is no date is refused on update as well as on insert.
    EXPECT_TRUE(failure(*upgraded, QStringLiteral("update OldTable set Stamp = 'no date' where Code = 'new'")).contains(QLatin1String("Conversion failed")));
    // Only the original row and the one accepted insert exist: the refused statements added
    // nothing.
    EXPECT_EQ(row(QStringLiteral("select count(*), 0 from OldTable")), QStringLiteral("2|0"));
}

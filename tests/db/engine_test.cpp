// The embedded engine behaving as the SQL Server the program expects, driven
// through the data-access layer over a real fixture site.
#include "db/connection.h"
#include "db/cp874.h"
#include "db/dberror.h"
#include "db/embedded/server.h"
#include "db/query.h"
#include "db/script.h"
#include "db/storedproc.h"
#include "fixturesite.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Builds the text lines of a connection profile: a server folder, a database name, a fixed user
// and password, then any extra entries passed as one string split at '|'. For example, an extra of
// "OPEN MODE=READ" adds one line, and "A=1|B=2" adds two.
QStringList profile(const QString& server, const QString& database, const QString& extra = QString())
{
    QStringList lines { QStringLiteral("SERVER NAME=") + server, QStringLiteral("DATABASE NAME=") + database,
        QStringLiteral("USER NAME=zaq"), QStringLiteral("PASSWORD=hollyoak") };
    // Splitting an empty QString gives a list with one empty element, so this check keeps a blank
    // line out of the profile when no extra is given.
    if (!extra.isEmpty())
        lines += extra.split(QLatin1Char('|'));
    return lines;
}

// Every test gets a fresh fixture site and a connection aliased "test". The site is declared
// first, so it is built before the connection and destroyed after it.
class Engine : public ::testing::Test
{
protected:
    FixtureSite site;
    Connection db { QStringLiteral("test") };

    void SetUp() override
    {
        // Points the test connection at the site's ./data folder and its ZAQ_CONFIG database. No
        // open call is made here: the first query opens the connection.
        db.profile().add(profile(QStringLiteral("./data"), QStringLiteral("ZAQ_CONFIG")));
        // Seeds the config database through a script whose statements are separated by lines
        // holding only "/". It adds a department SALES and a user JOHN, whose GroupId is SALES's
        // generated Id and whose Saleman is 42. It adds a top menu and one child menu with a
        // command. It adds a single rights row giving SALES access, add and delete on the child
        // menu, but not modify.
        site.config(QStringLiteral(
            "Insert Into UserName (Code, FullName, IsDepartment, Active) Values ('SALES', 'ฝ่ายขาย', 'Y', 'Y')\n/\n"
            "Insert Into UserName (Code, FullName, IsDepartment, Active, GroupId, Saleman) Select 'JOHN', 'John', 'N', 'Y', Id, 42 From UserName Where Code = 'SALES'\n/\n"
            "Insert Into Menu (Id, Parent, OrderNo, Description, DescEnglish, Command) Values (10000000, 0, 1, 'ขาย', 'Sales', Null)\n/\n"
            "Insert Into Menu (Id, Parent, OrderNo, Description, DescEnglish, Command) Values (10100000, 10000000, 2, 'ใบสั่งขาย', 'Sales Order', 'SO.EXE')\n/\n"
            "Insert Into UserRight (UserName, Menu, AccessRight, AddRight, ModifyRight, DeleteRight) Select Id, 10100000, 'Y', 'Y', 'N', 'Y' From UserName Where Code = 'SALES'\n/"));
    }

    // Runs a select and returns the first column of its first row. When the select yields no rows,
    // it returns a null QVariant, so callers calling toInt() see 0 for both "no row" and a genuine
    // zero.
    QVariant scalar(const QString& select)
    {
        Query q(&db, { select });
        q.open();
        return q.eof() ? QVariant() : q.field(0).value();
    }
    // Ids are generated by the database, so tests find them by code instead of assuming a value.
    int groupId() { return scalar(QStringLiteral("select Id from UserName where Code = 'SALES'")).toInt(); }
    int johnId() { return scalar(QStringLiteral("select Id from UserName where Code = 'JOHN'")).toInt(); }
};

// Checks that text equality ignores letter case and trailing blanks, both in the master catalog
// and in the config database, as the server's default collation does.
TEST_F(Engine, ComparesTextAsTheServersDefaultCollation)
{
    // A second connection, in the same folder, to the database named master, whose SysDatabases
    // lists the site's databases.
    Connection master(QStringLiteral("m"));
    master.profile().add(profile(QStringLiteral("./data"), QStringLiteral("master")));
    Query q(&master, { QStringLiteral("Select * From SysDatabases Where Name = 'zaq_Config'") });
    q.open();
    ASSERT_FALSE(q.eof());
    // The lookup used mixed case, but the stored name comes back in its original upper case: the
    // comparison matched without changing the data.
    EXPECT_EQ(q.field(QStringLiteral("name")).asString(), QStringLiteral("ZAQ_CONFIG"));

    EXPECT_EQ(scalar(QStringLiteral("select count(*) from UserName where Code = 'john  '")).toInt(), 1); // case and trailing blanks
    // A prefix does not match. This is equality, not LIKE, so only trailing blanks are ignored,
    // not missing characters.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from UserName where Code = 'JOH'")).toInt(), 0);
    // Catalog names compare the same way: a lower-case column name finds the column, and an
    // upper-case table name finds the table.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from SysColumns where Name = 'passwordnew' and Id = (select Id from SysObjects where Name = 'USERNAME')")).toInt(), 1);
}

// Each case is an expression and its expected answer, where an empty QVariant stands for SQL NULL.
// Numbers add, texts join, a numeric text added to a number is converted (for example, '5' + 1
// gives 6), and NULL on either side makes the whole result NULL.
TEST_F(Engine, PlusAddsNumbersAndJoinsTexts)
{
    const struct
    {
        const char* expr;
        QVariant expected;
    } cases[] = {
        { "1 + 2", 3 },
        { "'5' + 1", 6 },
        { "'ab' + ' ' + 'cd'", QStringLiteral("ab cd") },
        { "'ab' + Null", QVariant() },
        { "Code + ' ' + FullName", QStringLiteral("JOHN John") },
        { "Saleman + 1", 43 },
        // Texts known as texts join as SQLite's own "||": the same answers.
        { "LTrim(RTrim(Code)) + ' ' + Upper(FullName)", QStringLiteral("JOHN JOHN") },
        { "'ไทย' + LTrim(' ก ') + Lower('X')", QStringLiteral("ไทยก x") },
        { "LTrim(Null) + 'x'", QVariant() },
    };
    // Each expression is selected from JOHN's row, so column names such as Code and Saleman
    // resolve to that row's values.
    for (const auto& c : cases) {
        const QVariant v = scalar(QStringLiteral("select %1 from UserName where Code = 'JOHN'").arg(QString::fromUtf8(c.expr)));
        // Null-ness is checked on its own because a null and an empty string both read as ""
        // through toString.
        EXPECT_EQ(v.isNull(), c.expected.isNull()) << c.expr;
        if (!c.expected.isNull()) {
            // Values are compared as text, so an integer answer of 3 matches an expected 3 whether
            // the engine returns it as a number or as a string.
            EXPECT_EQ(v.toString(), c.expected.toString()) << c.expr;
        }
    }
}

// Parameter names ignore case, and setParam accepts them with or without the leading colon. A name
// that appears twice in the text (:Name and :NAME) takes its one value at both places.
TEST_F(Engine, NamedParametersBindOneValueEverywhereTheyStand)
{
    Query q(&db, { QStringLiteral("select Code from UserName where (Code like :Name or FullName like :NAME) and IsDepartment = :dept order by Code") });
    q.setParam(QStringLiteral("name"), QStringLiteral("%ฝ่าย%"));
    q.setParam(QStringLiteral(":DEPT"), QStringLiteral("Y"));
    q.open();
    ASSERT_FALSE(q.eof());
    // Only SALES matches: its full name contains the pattern, and JOHN is excluded by IsDepartment
    // = 'N'.
    EXPECT_EQ(q.field(QStringLiteral("CODE")).asString(), QStringLiteral("SALES"));
    q.next();
    EXPECT_TRUE(q.eof());

    // A parameter that is never set makes open throw DbError, rather than running with a null in
    // its place.
    Query missing(&db, { QStringLiteral("select 1 from UserName where Code = :nothing") });
    EXPECT_THROW(missing.open(), DbError);
}

// SALES was inserted without GroupId, Email or Discount, so these are NULL. The typed accessors
// read them as 0, an empty string and 0.0, while isNull still reports the NULL.
TEST_F(Engine, NullReadsAsZeroOrEmptyAndBinaryKeepsEveryByte)
{
    Query q(&db, { QStringLiteral("select GroupId, Email, Discount from UserName where Code = 'SALES'") });
    q.open();
    EXPECT_TRUE(q.field(QStringLiteral("groupid")).isNull());
    EXPECT_EQ(q.field(QStringLiteral("groupid")).asInteger(), 0);
    EXPECT_EQ(q.field(QStringLiteral("EMAIL")).asString(), QString());
    EXPECT_EQ(q.field(QStringLiteral("Discount")).asFloat(), 0.0);

    // Every byte value from 0 to 255, so zero bytes and high bytes must survive the round trip
    // unchanged.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    Query w(&db, { QStringLiteral("update UserName set PasswordNew = :b, Remark = :t where Code = 'JOHN'") });
    w.setParam(QStringLiteral("b"), all);
    w.setParam(QStringLiteral("t"), QStringLiteral("หมายเหตุ ภาษาไทย"));
    // execSql returns the number of rows affected: exactly one row has Code JOHN.
    EXPECT_EQ(w.execSql(), 1);
    Query r(&db, { QStringLiteral("select PasswordNew, Remark from UserName where Code = 'JOHN'") });
    r.open();
    EXPECT_EQ(r.field(QStringLiteral("PasswordNew")).asBytes(), all);
    EXPECT_EQ(r.field(QStringLiteral("Remark")).asString(), QStringLiteral("หมายเหตุ ภาษาไทย"));
}

// A QDateTime parameter and a date-only QDate parameter are written and read back. asString gives
// the day first, then the month, then a 24-hour time, as the expected text for day 10 of month 12
// shows.
TEST_F(Engine, DatesReadAsTheServersDatetimesDo)
{
    Query w(&db, { QStringLiteral("update UserName set AddDate = :d, EditDate = :m where Code = 'JOHN'") });
    w.setParam(QStringLiteral("d"), QDateTime(QDate(2026, 12, 10), QTime(14, 5, 9)));
    w.setParam(QStringLiteral("m"), QDate(2026, 1, 2));
    w.execSql();
    Query r(&db, { QStringLiteral("select AddDate, EditDate, Code from UserName where Code = 'JOHN'") });
    r.open();
    EXPECT_EQ(r.field(QStringLiteral("AddDate")).asString(), QStringLiteral("10/12/2026 14:05:09"));
    EXPECT_EQ(r.field(QStringLiteral("AddDate")).asDateTime(), QDateTime(QDate(2026, 12, 10), QTime(14, 5, 9)));
    // A date-only parameter reads back as a datetime on that same day.
    EXPECT_EQ(r.field(QStringLiteral("EditDate")).asDateTime().date(), QDate(2026, 1, 2));
    EXPECT_EQ(r.field(QStringLiteral("Code")).asString(), QStringLiteral("JOHN"));
    // GetDate returns the current time: it must fall within 60 seconds of this machine's clock.
    Query now(&db, { QStringLiteral("Select GetDate() ServerDate") });
    now.open();
    EXPECT_LT(qAbs(now.field(QStringLiteral("ServerDate")).asDateTime().secsTo(QDateTime::currentDateTime())), 60);
}

// A T-SQL batch declares a variable, casts a text parameter to varbinary into it, and then
// updates. The cast must store the text in the single-byte code page, not in UTF-8.
TEST_F(Engine, CastToVarbinaryStoresThaiAsCodePageBytes)
{
    Query w(&db, { QStringLiteral("declare @bin varbinary(max) select @bin=CAST(:st AS VARBINARY(MAX)) update username set PasswordNew=@bin where code=:code ") });
    w.setParam(QStringLiteral("St"), QStringLiteral("กข1"));
    w.setParam(QStringLiteral("Code"), QStringLiteral("JOHN"));
    w.execSql();
    Query r(&db, { QStringLiteral("select PasswordNew from UserName where Code = 'JOHN'") });
    r.open();
    // Three characters become three bytes, one for each Thai letter and then the ASCII '1'. UTF-8
    // would need three bytes for each Thai letter.
    EXPECT_EQ(r.field(QStringLiteral("PasswordNew")).asBytes(), QByteArray("\xA1\xA2" "1"));
    // Reading the same bytes as a string decodes them back through the code page to the original
    // text.
    EXPECT_EQ(r.field(QStringLiteral("PasswordNew")).asString(), QStringLiteral("กข1"));
}

// An explicit rollback must undo both an update of every row and a delete of the whole rights
// table.
TEST_F(Engine, RolledBackTransactionLeavesEveryRowAsItWas)
{
    db.startTransaction();
    Query(&db, { QStringLiteral("update UserName set FullName = 'changed'") }).execSql();
    Query(&db, { QStringLiteral("delete from UserRight") }).execSql();
    db.rollback();
    EXPECT_EQ(scalar(QStringLiteral("select FullName from UserName where Code = 'JOHN'")).toString(), QStringLiteral("John"));
    // The single seeded rights row is back after the rollback.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from UserRight")).toInt(), 1);

    {
        // A Transaction object that is destroyed without commit rolls its work back.
        Transaction t(db);
        Query(&db, { QStringLiteral("update UserName set FullName = 'lost' where Code = 'JOHN'") }).execSql();
        // leaves scope without commit: rolled back
    }
    EXPECT_EQ(scalar(QStringLiteral("select FullName from UserName where Code = 'JOHN'")).toString(), QStringLiteral("John"));
    {
        Transaction t(db);
        Query(&db, { QStringLiteral("update UserName set FullName = 'kept' where Code = 'JOHN'") }).execSql();
        t.commit();
    }
    // The committed value is read back through the site instead of through db, so the check does
    // not depend on this connection's own view of the data.
    EXPECT_EQ(site.configScalar(QStringLiteral("select FullName from UserName where Code = 'JOHN'")).toString(), QStringLiteral("kept"));
}

// With OPEN MODE=READ, reads work, but a write throws a DbError that says "read-only", and no row
// is changed.
TEST_F(Engine, ReadOnlyConnectionRefusesWrites)
{
    Connection ro(QStringLiteral("ro"));
    ro.profile().add(profile(QStringLiteral("./data"), QStringLiteral("ZAQ_CONFIG"), QStringLiteral("OPEN MODE=READ")));
    Query read(&ro, { QStringLiteral("select count(*) from UserName") });
    read.open();
    EXPECT_GT(read.field(0).asInteger(), 0);
    Query write(&ro, { QStringLiteral("update UserName set FullName = 'x'") });
    try {
        write.execSql();
        // FAIL returns from the test, so reaching this line means the update did not throw.
        FAIL() << "a read-only connection wrote";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("read-only"))) << e.message().toStdString();
    }
    // Checked through the site, outside the read-only connection, that no row took the value.
    EXPECT_EQ(site.configScalar(QStringLiteral("select count(*) from UserName where FullName = 'x'")).toInt(), 0);
}

// MAX QUERY TIME=1 caps a statement's running time. A four-way cross join of SysColumns must count
// the square of the square of its row count, which is far more work than that limit allows. The
// error quotes the profile setting that stopped it.
TEST_F(Engine, QueryTimeLimitStopsALongStatement)
{
    Connection slow(QStringLiteral("slow"));
    slow.profile().add(profile(QStringLiteral("./data"), QStringLiteral("ZAQ_CONFIG"), QStringLiteral("MAX QUERY TIME=1")));
    Query q(&slow, { QStringLiteral("select count(*) from SysColumns a, SysColumns b, SysColumns c, SysColumns d") });
    try {
        q.open();
        FAIL() << "ran past the limit";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("MAX QUERY TIME=1"))) << e.message().toStdString();
    }
}

// The time limit counts only the time a statement is running. It does not count the time an open
// result sits idle between fetches.
TEST_F(Engine, QueryTimeLimitDoesNotCountTheTimeAResultWaitsToBeRead)
{
    QStringList script;
    // 300 rows are inserted, written as script lines that alternate between a statement and a "/"
    // separator.
    for (int i = 0; i < 300; ++i)
        script << QStringLiteral("Insert Into errorlog (menu, errormsg) Values (%1, 'e')").arg(i) << QStringLiteral("/");
    // Inserted through db. The separate "lazy" connection below, which has the time limit, only
    // reads.
    runScript(db, script);
    Connection c(QStringLiteral("lazy"));
    c.profile().add(profile(QStringLiteral("./data"), QStringLiteral("ZAQ_CONFIG"), QStringLiteral("MAX QUERY TIME=1")));
    Query q(&c, { QStringLiteral("select menu from errorlog order by menu") });
    q.open();
    // 1300 ms is longer than the 1-second limit, so fetching again must not be charged for this
    // wait.
    QThread::msleep(1300); // a grid left open longer than the limit, then scrolled
    EXPECT_NO_THROW(q.fetchMore(200));
    // All 300 rows are reachable after the late fetch.
    EXPECT_EQ(q.rowCount(), 300);
}

// Each bad profile must fail to open with a message that names what to check: the folder, the
// database, the broken file, or the login. The connection must stay closed afterwards.
TEST_F(Engine, UnreachableServersAndDatabasesSayWhatToCheck)
{
    // A file that has the database's name and extension but holds plain text, so opening it must
    // fail as a broken database rather than a missing one.
    site.writeFile(QStringLiteral("data/BROKEN.sqlite"), "this is not a database file at all, just text; ...........................................");
    const struct
    {
        QStringList lines;
        const char* mentions;
    } cases[] = {
        { profile(QStringLiteral("./nowhere"), QStringLiteral("ZAQ_CONFIG")), "./nowhere" },
        { profile(QStringLiteral("./data"), QStringLiteral("NO_SUCH_DB")), "NO_SUCH_DB" },
        { profile(QStringLiteral("./data"), QStringLiteral("BROKEN")), "BROKEN" },
        { QStringList { QStringLiteral("SERVER NAME=./data"), QStringLiteral("DATABASE NAME=ZAQ_CONFIG"), QStringLiteral("USER NAME=zaq"),
              QStringLiteral("PASSWORD=wrong") },
            "Login failed" },
    };
    for (const auto& c : cases) {
        // A fresh connection for each case, so one failure cannot leave state behind for the next.
        Connection bad(QStringLiteral("bad"));
        bad.profile().add(c.lines);
        try {
            bad.open();
            // ADD_FAILURE, unlike FAIL, lets the loop go on to the remaining cases.
            ADD_FAILURE() << "opened: " << c.mentions;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.mentions))) << e.message().toStdString();
        }
        EXPECT_FALSE(bad.isOpen());
    }
    // Trying to open a database that does not exist must not create its file as a side effect.
    EXPECT_FALSE(QFile::exists(QStringLiteral("data/NO_SUCH_DB.sqlite"))); // nothing created on the way
}

TEST_F(Engine, ARefusingFileSystemIsNamedAsTheCause)
{
    // Only where permissions bind (not for root); the messages themselves are
    // checked case by case in StorageFailures.
    const QString folder = site.serverFolder();
    // The database file inside the server folder, used for the second half of the test.
    const QString file = folder + QStringLiteral("/ZAQ_CONFIG.sqlite");
    // The folder's permissions are saved so they can be restored whatever happens below.
    const QFile::Permissions was = QFile::permissions(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    // Checks whether the permission change actually took hold. For a user whom permissions do not
    // bind, the folder still reads as writable, and the test is skipped further down.
    const bool binds = !QFileInfo(folder).isWritable();
    QString folderMessage;
    // The query runs only when permissions bind. Its message is kept so the folder can be restored
    // before any expectation is checked.
    if (binds) {
        Connection c(QStringLiteral("ro-folder"));
        c.profile().add(profile(QStringLiteral("./data"), QStringLiteral("ZAQ_CONFIG")));
        try {
            Query(&c, { QStringLiteral("select count(*) from UserName") }).open();
        } catch (const DbError& e) {
            folderMessage = e.message();
        }
    }
    // The restore comes before the skip and the expectations, so no path leaves the fixture folder
    // read-only.
    QFile::setPermissions(folder, was);
    if (!binds)
        GTEST_SKIP() << "file permissions do not bind this user";
    EXPECT_TRUE(folderMessage.contains(QLatin1String("is read-only for this user"))) << folderMessage.toStdString();

    // The folder is writable again and only the file is read-only, so the failure must now be
    // blamed on the file.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup);
    QString fileMessage;
    try {
        // Runs through the fixture's ordinary connection, which is not in read mode.
        Query(&db, { QStringLiteral("update UserName set FullName = 'x'") }).execSql();
    } catch (const DbError& e) {
        fileMessage = e.message();
    }
    // Gives the owner write permission on the file again.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_TRUE(fileMessage.contains(QLatin1String("read-only for this user"))) << fileMessage.toStdString();
    // The connection was not opened with OPEN MODE=READ, so the message must not send the reader
    // to that setting.
    EXPECT_FALSE(fileMessage.contains(QLatin1String("OPEN MODE"))) << fileMessage.toStdString();
}

// Closing a connection closes every query opened on it. Opening one of those queries again reopens
// the connection.
TEST_F(Engine, ClosingTheConnectionClosesItsQueries)
{
    Query a(&db, { QStringLiteral("select * from UserName") });
    Query b(&db, { QStringLiteral("select * from Menu") });
    a.open();
    b.open();
    db.close();
    EXPECT_FALSE(a.isOpen());
    EXPECT_FALSE(b.isOpen());
    a.open(); // a query on the closed alias opens it again
    EXPECT_TRUE(db.isOpen());
}

// Open reads only a few rows at first, while rowCount still reports all 600. locate finds the last
// row by field value, with the field name given in upper case.
TEST_F(Engine, RowsAreFetchedAsTheyAreRead)
{
    QStringList script;
    for (int i = 0; i < 600; ++i)
        script << QStringLiteral("Insert Into errorlog (menu, username, errordate, errormsg) Values (1, 1, GetDate(), 'e%1')").arg(i) << QStringLiteral("/");
    runScript(db, script);
    Query q(&db, { QStringLiteral("select * from errorlog order by Id") });
    q.open();
    EXPECT_LT(q.fetchedCount(), 10);
    EXPECT_EQ(q.rowCount(), 600);
    EXPECT_TRUE(q.locate(QStringLiteral("ERRORMSG"), QStringLiteral("e599")));
    // The last of 600 rows is expected at 599, so recNo counts from zero here.
    EXPECT_EQ(q.recNo(), 599);
}

TEST_F(Engine, ScriptStopsAtTheFailingStatementAndNamesItsLine)
{
    const QStringList script { QStringLiteral("  Update Menu Set MenuHint = 'one'  "), QStringLiteral("/"), QStringLiteral(""), QStringLiteral("/"),
        QStringLiteral("Update NoSuchTable"), QStringLiteral("Set x = 1"), QStringLiteral("/"), QStringLiteral("Update Menu Set MenuHint = 'three'"), QStringLiteral("/") };
    try {
        runScript(db, script);
        FAIL() << "the script ran through";
    } catch (const DbError& e) {
        // The failing statement spans two lines, and the message gives the line where it starts.
        EXPECT_TRUE(e.message().startsWith(QLatin1String("Script line 5:"))) << e.message().toStdString();
    }
    // 'one' is the maximum, which shows that the first update stayed applied and the third never
    // ran; 'three' would sort above 'one'.
    EXPECT_EQ(scalar(QStringLiteral("select max(MenuHint) from Menu")).toString(), QStringLiteral("one"));
    // A failed script leaves the connection open.
    EXPECT_TRUE(db.isOpen());
}

TEST_F(Engine, StoredProceduresAnswerAsTheProgramRelies)
{
    // Parameters are declared with a name, a direction and a type. setParam then finds them
    // ignoring case and a missing '@', as "menuid" does for @MENUID.
    StoredProc sp(&db, QStringLiteral("MENUCAPTION"));
    sp.addParam(QStringLiteral("Result"), ProcParam::Return, QMetaType::Int);
    sp.addParam(QStringLiteral("@MENUID"), ProcParam::In, QMetaType::Int);
    sp.addParam(QStringLiteral("@USERID"), ProcParam::In, QMetaType::Int);
    for (const char* out : { "@CAPTION", "@ACCESS_R", "@ADD_R", "@MODIFY_R", "@DELETE_R", "@USERCODE" })
        sp.addParam(QLatin1String(out), ProcParam::Out, QMetaType::QString);
    sp.addParam(QStringLiteral("@SALESID"), ProcParam::Out, QMetaType::Int);
    sp.setParam(QStringLiteral("menuid"), 10100000);
    // JOHN has no rights row of his own. The seeded row belongs to his group SALES, and that row
    // is the one the expected YYNY flags match.
    sp.setParam(QStringLiteral("@USERID"), johnId());
    sp.execProc();
    EXPECT_EQ(sp.paramAsString(QStringLiteral("@CAPTION")), QStringLiteral("ใบสั่งขาย"));
    EXPECT_EQ(sp.paramAsString(QStringLiteral("@ACCESS_R")) + sp.paramAsString(QStringLiteral("@ADD_R")) + sp.paramAsString(QStringLiteral("@MODIFY_R"))
            + sp.paramAsString(QStringLiteral("@DELETE_R")),
        QStringLiteral("YYNY"));
    EXPECT_EQ(sp.paramAsString(QStringLiteral("@USERCODE")), QStringLiteral("JOHN"));
    // 42 is the Saleman value seeded for JOHN.
    EXPECT_EQ(sp.paramAsInteger(QStringLiteral("@SALESID")), 42);

    sp.setParam(QStringLiteral("@MENUID"), 10000000); // no rights row: four N
    sp.execProc();
    EXPECT_EQ(sp.paramAsString(QStringLiteral("@ACCESS_R")), QStringLiteral("N"));

    // CopyUserRights replaces the target's rows with the source's.
    site.config(QStringLiteral("Insert Into UserName (Code, FullName, IsDepartment, Active) Values ('OTHER', 'Other', 'Y', 'Y')\n/\n"
                               "Insert Into UserRight (UserName, Menu, AccessRight) Select Id, 10000000, 'Y' From UserName Where Code = 'OTHER'\n/"));
    // The new user OTHER has its own rights row on the top menu, so the copy must remove that row,
    // not just add to it.
    const int other = scalar(QStringLiteral("select Id from UserName where Code = 'OTHER'")).toInt();
    StoredProc copy(&db, QStringLiteral("CopyUserRights"));
    copy.addParam(QStringLiteral("Result"), ProcParam::Return, QMetaType::Int);
    copy.addParam(QStringLiteral("@FromUser"), ProcParam::In, QMetaType::Int);
    copy.addParam(QStringLiteral("@ToUser"), ProcParam::In, QMetaType::Int);
    copy.setParam(QStringLiteral("@FromUser"), groupId());
    copy.setParam(QStringLiteral("@ToUser"), other);
    copy.execProc();
    // After the copy, OTHER holds exactly one row, and it is SALES's row on the child menu, not
    // its own former row.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from UserRight where UserName = %1").arg(other)).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select Menu from UserRight where UserName = %1").arg(other)).toInt(), 10100000);

    // DeleteUser removes the user together with every rights row that belongs to it.
    StoredProc del(&db, QStringLiteral("DeleteUser"));
    del.addParam(QStringLiteral("Result"), ProcParam::Return, QMetaType::Int);
    del.addParam(QStringLiteral("@UserId"), ProcParam::In, QMetaType::Int);
    del.setParam(QStringLiteral("@UserId"), other);
    del.execProc();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from UserName where Id = %1").arg(other)).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from UserRight where UserName = %1").arg(other)).toInt(), 0);

    // DELETEOLDRIGHT is given SALES's Id. SALES's row is the only rights row left after OTHER was
    // deleted, so the table must end up empty.
    StoredProc old(&db, QStringLiteral("DELETEOLDRIGHT"));
    old.addParam(QStringLiteral("Result"), ProcParam::Return, QMetaType::Int);
    old.addParam(QStringLiteral("@OLDID"), ProcParam::In, QMetaType::Int);
    old.setParam(QStringLiteral("@OLDID"), groupId());
    old.execProc();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from UserRight")).toInt(), 0);

    // A procedure that does not exist throws DbError on execProc.
    StoredProc none(&db, QStringLiteral("NOSUCHPROC"));
    EXPECT_THROW(none.execProc(), DbError);
}

// A read sent again runs the statement prepared for it the first time: it
// must still answer the table as it is now, and the same text may be open twice.
TEST_F(Engine, AReadSentAgainAnswersTheTableAsItIsNow)
{
    // One query text, reused below with different parameter values.
    const QStringList menu { QStringLiteral("Select * From Menu Where Parent = :Parent Order By Id") };
    Query first(&db, menu);
    first.setParam(QStringLiteral("Parent"), 0);
    first.open();
    // The column count is kept to compare with after another connection adds a column.
    const int columns = first.columnCount();
    first.close();

    // A second connection changes the schema, adding a column, and also the data, which the
    // earlier prepared text knows nothing about.
    Connection other(QStringLiteral("other"));
    other.profile().add(profile(QStringLiteral("./data"), QStringLiteral("ZAQ_CONFIG")));
    Query(&other, { QStringLiteral("Alter Table Menu Add Note VarChar(10)") }).execSql();
    Query(&other, { QStringLiteral("Update Menu Set Note = 'new' Where Id = 10100000") }).execSql();

    Query again(&db, menu);
    again.setParam(QStringLiteral("Parent"), 10000000);
    again.open();
    Query alongside(&db, menu); // the same text while the first is still open
    alongside.setParam(QStringLiteral("Parent"), 10000000);
    alongside.open();
    for (Query* q : { &again, &alongside }) {
        // The reused text must show the added column and its new value. The top menu has exactly
        // one child, so one row is expected.
        EXPECT_EQ(q->columnCount(), columns + 1);
        EXPECT_EQ(q->rowCount(), 1);
        EXPECT_EQ(q->field(QStringLiteral("Note")).asString(), QStringLiteral("new"));
    }
}

// One result is left half-read while another connection writes. A new read on the same connection
// must still see that write.
TEST_F(Engine, AResultLeftHalfReadDoesNotHideOtherWorkstationsChanges)
{
    QStringList script;
    for (int i = 0; i < 300; ++i)
        script << QStringLiteral("Insert Into errorlog (menu, errormsg) Values (%1, 'e')").arg(i) << QStringLiteral("/");
    runScript(db, script);
    Query grid(&db, { QStringLiteral("select menu from errorlog order by menu") });
    // The grid must keep its rows afterwards.
    grid.open(); // one row read, the rest waiting (a grid that shows the first page)

    Connection other(QStringLiteral("other"));
    other.profile().add(profile(QStringLiteral("./data"), QStringLiteral("ZAQ_CONFIG")));
    Query(&other, { QStringLiteral("update UserName set FullName = 'changed elsewhere' where Code = 'JOHN'") }).execSql();

    // A new read on db returns the value the other connection committed, not an older view.
    EXPECT_EQ(scalar(QStringLiteral("select FullName from UserName where Code = 'JOHN'")).toString(), QStringLiteral("changed elsewhere"));
    EXPECT_EQ(grid.rowCount(), 300); // the grid keeps its rows
}

// A transaction is started on a connection that holds a half-read result, after another connection
// has written. The save must succeed, and the grid must still give all its rows.
TEST_F(Engine, ASaveStartsWhileAResultIsHalfReadAfterAnotherWorkstationWrote)
{
    QStringList script;
    for (int i = 0; i < 300; ++i)
        script << QStringLiteral("Insert Into errorlog (menu, errormsg) Values (%1, 'e')").arg(i) << QStringLiteral("/");
    runScript(db, script);
    Query grid(&db, { QStringLiteral("select menu from errorlog order by menu") });
    grid.open();
    Connection other(QStringLiteral("other"));
    other.profile().add(profile(QStringLiteral("./data"), QStringLiteral("ZAQ_CONFIG")));
    Query(&other, { QStringLiteral("update UserName set FullName = 'elsewhere' where Code = 'JOHN'") }).execSql();

    Transaction t(db); // its write lock must not meet the half-read result's old view of the data
    StoredProc del(&db, QStringLiteral("DELETEOLDRIGHT"));
    del.addParam(QStringLiteral("Result"), ProcParam::Return, QMetaType::Int);
    del.addParam(QStringLiteral("@OLDID"), ProcParam::In, QMetaType::Int);
    del.setParam(QStringLiteral("@OLDID"), groupId());
    // Deletes SALES's rights row inside the transaction, as a save would.
    del.execProc();
    t.commit();
    EXPECT_EQ(grid.rowCount(), 300);
}

// A reader on another connection is not blocked by an open write transaction, and sees only
// committed data until that transaction commits.
TEST_F(Engine, TwoWorkstationsShareOneSite)
{
    Connection other(QStringLiteral("other"));
    other.profile().add(profile(QStringLiteral("./data"), QStringLiteral("ZAQ_CONFIG")));
    db.startTransaction();
    Query(&db, { QStringLiteral("update UserName set FullName = 'pending' where Code = 'JOHN'") }).execSql();
    Query read(&other, { QStringLiteral("select FullName from UserName where Code = 'JOHN'") });
    read.open(); // readers are not blocked by a writer, and see only what is committed
    EXPECT_EQ(read.field(0).asString(), QStringLiteral("John"));
    // The read is closed and opened again so it reads afresh after the commit.
    read.close();
    db.commit();
    read.open();
    EXPECT_EQ(read.field(0).asString(), QStringLiteral("pending"));
}

} // namespace

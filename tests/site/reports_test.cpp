// The site tool's security reports over a fixture site whose answers are known:
// the logon fixture's users and groups with the menu fixture's rights.
#include "reports/privilegeflags.h"
#include "reports.h"
#include "reports/reportexport.h"

#include "fakeworkstation.h"
#include "fixedclock.h"
#include "logonfixture.h"
#include "menufixture.h"
#include "testapp.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// Each test gets a new fixture site with the logon fixture's users and groups and the menu
// fixture's entries and rights, at a clock fixed to 09:00 on 10/12/2026.
class SiteReportsTest : public ::testing::Test
{
protected:
    // Users and groups go in first, then menu entries and the rights that refer to them.
    SiteReportsTest()
    {
        LogonFixture::build(site);
        MenuFixture::build(site);
    }

    using Command = int (*)(const QStringList&, QTextStream&, QTextStream&);
    // Runs a command with --site and answers its exit code; its output lands in `out` and `err`.
    int run(Command command, QStringList args)
    {
        // Clearing both buffers makes out and err hold this command's output alone.
        out.clear();
        err.clear();
        // Prepending the folder and then --site leaves the arguments as --site, folder, then the
        // caller's own.
        args.prepend(site.dir());
        args.prepend(QStringLiteral("--site"));
        QTextStream o(&out);
        QTextStream e(&err);
        const int code = command(args, o, e);
        // The streams buffer, so they are flushed before out and err are read; without it the last
        // text could be missing.
        o.flush();
        e.flush();
        return code;
    }
    // Blank lines are dropped, so sections separated by an empty line come back to back.
    QStringList lines() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    // What a Python reader makes of a file.
    static QString readBack(const QString& program, const QString& file)
    {
        QProcess p;
        // Debian's own interpreter, which carries the Debian packages (openpyxl).
        const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
        p.start(python, { QStringLiteral("-c"), program, file });
        // A failure comes back as text, so the caller's comparison fails and prints Python's error
        // output.
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QStringLiteral("python3 failed: ") + QString::fromUtf8(p.readAllStandardError());
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    FixtureSite site;
    FakeWorkstation workstation;
    FixedClock clock { QDateTime(QDate(2026, 12, 10), QTime(9, 0)) };
    // The site's server keeps the same time: the lock goes by the server's clock.
    ServerClockFollows serverTime { clock };
    QString out;
    QString err;
};

TEST_F(SiteReportsTest, RightsShowTheTreeTheUserSeesTheGroupAndItsFlags)
{
    // The stored access right shows as stored: a row with "N" still shows its entry, as the tree does.
    site.config(QStringLiteral("Update UserRight Set AccessRight = 'N', AddRight = 'Y', DeleteRight = 'Y' Where Menu = 10202000 And UserName = (Select Id From UserName Where Code = 'SALES')\n/\n"
                               "Update UserName Set Web_Sales = 'Y', CanSeeCost = 'Y', Web_IT = 'N' Where Code = 'SALES'"));
    // The code is given in lower case and still finds BOB.
    ASSERT_EQ(run(SiteReports::rights, { QStringLiteral("--user"), QStringLiteral("bob") }), 0) << err.toStdString();
    // Everything before the database list is compared exactly: two spaces per tree level, the four
    // flags as stored, and only the group's Y privileges, so Web_IT, set to N, is absent.
    EXPECT_EQ(out.section(QStringLiteral("\nDatabase\n"), 0, 0),
        QStringLiteral("User\tBOB\tBob Brown\n"
                       "Group\tSALES\tฝ่ายขาย\n"
                       "\n"
                       "Menu\tId\tAccess\tAdd\tModify\tDelete\n"
                       "Sales\t10000000\tY\tN\tN\tN\n"
                       "  Orders\t10200000\tY\tN\tN\tN\n"
                       "    Order entry\t10201000\tY\tN\tN\tN\n"
                       "    Daily report\t10202000\tN\tY\tN\tY\n"
                       "  Quotation\t10100000\tY\tN\tN\tN\n"
                       "  Empty folder\t10400000\tY\tN\tN\tN\n"
                       "Export\t65000000\tY\tN\tN\tN\n"
                       "  Export documents\t65100000\tY\tN\tN\tN\n"
                       "\n"
                       "Privilege\tColumn\n"
                       "เห็นราคาซื้อหรือต้นทุน\tCanSeeCost\n"
                       "แผนกขาย\tWeb_Sales\n"));

    // A Thai user sees the Thai captions; the group's flags by caption.
    ASSERT_EQ(run(SiteReports::rights, { QStringLiteral("--user"), QStringLiteral("ANN") }), 0);
    // ANN's tree holds the entry that BOB cannot reach, with all four rights.
    EXPECT_TRUE(lines().contains(QStringLiteral("    เข้าไม่ถึง Unreachable\t10301000\tY\tY\tY\tY")));
    EXPECT_TRUE(lines().contains(QStringLiteral("กำหนดรหัสผ่านของผู้ใช้งานคนอื่นได้\tCanSetOtherUserPass")));

    // Without a group: nothing to see, no privileges, whatever the user's own row says.
    ASSERT_EQ(run(SiteReports::rights, { QStringLiteral("--user"), QStringLiteral("NOGRP") }), 0);
    // With the blank lines dropped, the empty sections show only their headers and the database
    // list has one row.
    EXPECT_EQ(lines(), (QStringList { QStringLiteral("User\tNOGRP\tNo Group"), QStringLiteral("Group\t(none: no menu entries, no privileges)"),
                           QStringLiteral("Menu\tId\tAccess\tAdd\tModify\tDelete"), QStringLiteral("Privilege\tColumn"), QStringLiteral("Database"),
                           QStringLiteral("D2026") })); // the databases are the user's own

    ASSERT_EQ(run(SiteReports::rights, { QStringLiteral("--user"), QStringLiteral("OLD") }), 0);
    EXPECT_EQ(lines().first(), QStringLiteral("User\tOLD\tOld\t(inactive: cannot log on)"));

    // A name found only as a group is refused with exit code 1 and the message on err.
    EXPECT_EQ(run(SiteReports::rights, { QStringLiteral("--user"), QStringLiteral("SALES") }), 1); // a group is not a user
    EXPECT_EQ(err, QStringLiteral("No user SALES.\n"));
}

TEST_F(SiteReportsTest, WhoCanListsTheActiveUsersOfTheGroupsWithTheEntryOrTheFlag)
{
    // who-can prints the table of holders, a blank line, then the holders listed apart; that
    // second header stays even when nobody is under it.
    const QString unreachableHeader = QStringLiteral("\nCode\tFullName\tGroup\tMissingParent\n");
    ASSERT_EQ(run(SiteReports::whoCan, { QStringLiteral("--menu"), QStringLiteral("10300000") }), 0) << err.toStdString();
    // Only ADMIN holds 10300000, and nobody is listed apart.
    EXPECT_EQ(out, QStringLiteral("Code\tFullName\tGroup\tAccess\tAdd\tModify\tDelete\nANN\tแอน ทดสอบ\tADMIN\tY\tY\tY\tY\n") + unreachableHeader);

    ASSERT_EQ(run(SiteReports::whoCan, { QStringLiteral("--menu"), QStringLiteral("65100000") }), 0);
    QStringList codes;
    // Takes the part before the first blank line and skips its header, keeping each row's first
    // column.
    for (const QString& line : out.section(QStringLiteral("\n\n"), 0, 0).split(QLatin1Char('\n')).mid(1))
        codes.append(line.section(QLatin1Char('\t'), 0, 0));
    EXPECT_EQ(codes, (QStringList { QStringLiteral("ANN"), QStringLiteral("BLANK"), QStringLiteral("BOB"), QStringLiteral("CASH"), QStringLiteral("NULLPW"),
                         QStringLiteral("PREV") })); // not OLD (inactive), not NOGRP

    // The flag of the group counts, not the user's own: NOGRP's own "Y" gives nothing.
    ASSERT_EQ(run(SiteReports::whoCan, { QStringLiteral("--flag"), QStringLiteral("cansetotheruserpass") }), 0);
    // The flag name matches case-insensitively, and a flag report has no section listed apart.
    EXPECT_EQ(out, QStringLiteral("Code\tFullName\tGroup\nANN\tแอน ทดสอบ\tADMIN\nZAQ\tZAQ Administrator\tZAQSYSTEM\n"));

    // A name not found exits with 1; a value that is not a flag at all exits with 2, as malformed
    // arguments do.
    EXPECT_EQ(run(SiteReports::whoCan, { QStringLiteral("--menu"), QStringLiteral("99999999") }), 1);
    EXPECT_EQ(err, QStringLiteral("No menu entry 99999999.\n"));
    EXPECT_EQ(run(SiteReports::whoCan, { QStringLiteral("--flag"), QStringLiteral("Password") }), 2);
    EXPECT_TRUE(err.startsWith(QStringLiteral("Password is not a privilege flag.")));
}

TEST_F(SiteReportsTest, WrongArgumentsAreRefusedBeforeTheSiteIsOpened)
{
    // Each case is malformed: no option; both --menu and --flag; --menu without a value; rights
    // without --user; a --since in ISO form; an impossible date; an unknown option; unlock with no
    // code or two.
    const struct
    {
        Command command;
        QStringList args;
    } cases[] = {
        { SiteReports::whoCan, {} },
        { SiteReports::whoCan, { QStringLiteral("--menu"), QStringLiteral("1"), QStringLiteral("--flag"), QStringLiteral("CanSeeCost") } },
        { SiteReports::whoCan, { QStringLiteral("--menu") } },
        { SiteReports::rights, {} },
        { SiteReports::audit, { QStringLiteral("--since"), QStringLiteral("2026-12-01") } },
        { SiteReports::audit, { QStringLiteral("--since"), QStringLiteral("31/02/2026") } },
        { SiteReports::audit, { QStringLiteral("--who"), QStringLiteral("ANN") } },
        { SiteReports::unlock, {} },
        { SiteReports::unlock, { QStringLiteral("BOB"), QStringLiteral("ANN") } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.command, c.args), 2) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(err.isEmpty());
    }
    // No command was refused after writing a trail row.
    EXPECT_EQ(site.configScalar(QStringLiteral("select count(*) from SecurityLog")).toInt(), 0);
}

TEST_F(SiteReportsTest, AuditPrintsTheTrailNewestFirstFilteredByDateUserAndTarget)
{
    // The rows go in out of date order, so newest first must come from the report itself; doubled
    // quotes in the SQL literals store single ones.
    site.config(QStringLiteral(
        "Insert Into SecurityLog (LogDate, UserId, UserCode, Workstation, Screen, Action, TargetCode, Detail) Values ('2026-11-30 17:00:00', 4, 'ANN', 'WS01', 'users', 'update', 'BOB', 'ACTIVE: ''Y'' -> ''N''')\n/\n"
        "Insert Into SecurityLog (LogDate, UserId, UserCode, Workstation, Screen, Action, TargetCode, Detail) Values ('2026-12-02 08:15:00', 4, 'ANN', 'WS01', 'rights', 'rights', 'SALES', '10000000 Sales: YNNN -> YYNN')\n/\n"
        "Insert Into SecurityLog (LogDate, UserId, UserCode, Workstation, Screen, Action, TargetCode, Detail) Values ('2026-12-01 10:00:00', 9, 'ZAQ', 'SERVER', 'password', 'password', 'BOB', 'password changed')"));
    const QString header = QStringLiteral("LogDate\tUserCode\tWorkstation\tScreen\tAction\tTargetCode\tDetail");
    const QString rights = QStringLiteral("02/12/2026 08:15:00\tANN\tWS01\trights\trights\tSALES\t10000000 Sales: YNNN -> YYNN");
    const QString password = QStringLiteral("01/12/2026 10:00:00\tZAQ\tSERVER\tpassword\tpassword\tBOB\tpassword changed");
    const QString active = QStringLiteral("30/11/2026 17:00:00\tANN\tWS01\tusers\tupdate\tBOB\tACTIVE: 'Y' -> 'N'");
    const struct
    {
        QStringList args;
        QStringList rows;
    } cases[] = {
        { {}, { header, rights, password, active } },
        { { QStringLiteral("--since"), QStringLiteral("01/12/2026") }, { header, rights, password } },
        { { QStringLiteral("--user"), QStringLiteral("ann") }, { header, rights, active } },
        { { QStringLiteral("--target"), QStringLiteral("BOB") }, { header, password, active } },
        { { QStringLiteral("--target"), QStringLiteral("BOB"), QStringLiteral("--user"), QStringLiteral("ANN"), QStringLiteral("--since"), QStringLiteral("01/12/2026") }, { header } },
    };
    for (const auto& c : cases) {
        ASSERT_EQ(run(SiteReports::audit, c.args), 0) << err.toStdString();
        EXPECT_EQ(lines(), c.rows) << c.args.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(SiteReportsTest, AuditWritesControlCharactersInNamesAsEscapes)
{
    // The target holds a tab and a 0x01; the detail holds a newline, a carriage return, an escape
    // sequence, a DEL and Thai text.
    site.config(QStringLiteral("Insert Into SecurityLog (LogDate, UserId, UserCode, Workstation, Screen, Action, TargetCode, Detail) Values "
                               "('2026-12-02 08:15:00', 4, 'ANN', 'WS01', 'users', 'insert', 'EV\tIL\x01', "
                               "'FULLNAME: '''' -> ''a\nb\r\x1b[2J\x7f ไทย''')"));
    ASSERT_EQ(run(SiteReports::audit, {}), 0) << err.toStdString();
    ASSERT_EQ(lines().size(), 2);
    // Each control character becomes a backslash escape, so the row stays one line with its tab
    // columns intact; the space and Thai letters pass through unchanged.
    EXPECT_EQ(lines().at(1),
        QStringLiteral("02/12/2026 08:15:00\tANN\tWS01\tusers\tinsert\tEV\\tIL\\x01\tFULLNAME: '' -> 'a\\nb\\r\\x1b[2J\\x7f ไทย'"));
}

TEST_F(SiteReportsTest, UnlockLiftsTheLockAndLeavesATrailRow)
{
    site.config(QStringLiteral("Insert Into LogonFailure (Code, Failures, LastFailure) Values ('BOB', 10, '2026-12-10 08:55:00')"));
    // The workstation's user name becomes the name in the detail's lifted by clause.
    workstation.userName = QStringLiteral("siteadmin");
    ASSERT_EQ(run(SiteReports::unlock, { QStringLiteral("bob") }), 0) << err.toStdString();
    EXPECT_EQ(out, QStringLiteral("Lock on BOB lifted.\n"));
    EXPECT_EQ(site.configScalar(QStringLiteral("select count(*) from LogonFailure")).toInt(), 0);

    ASSERT_EQ(run(SiteReports::audit, { QStringLiteral("--target"), QStringLiteral("BOB") }), 0);
    ASSERT_EQ(lines().size(), 2);
    // The detail keeps the failure count and the time of the last failure, read before the row is
    // removed.
    EXPECT_TRUE(lines().at(1).endsWith(QStringLiteral("\tWS01\tzaqsite unlock\tunlock\tBOB\tfailed logons: 10, the last at 10/12/2026 08:55:00; lifted by siteadmin on WS01 with the site tool")))
        << lines().at(1).toStdString();

    // Nothing to lift: nothing changes, no row is written, and the exit code says so.
    ASSERT_EQ(run(SiteReports::unlock, { QStringLiteral("BOB") }), 1);
    EXPECT_EQ(err, QStringLiteral("BOB has no failed logons counted: nothing to unlock.\n"));
    // The count is still one, so the second unlock wrote nothing.
    EXPECT_EQ(site.configScalar(QStringLiteral("select count(*) from SecurityLog")).toInt(), 1);
}

// The tree shows an entry only under a granted parent, so a group holding an
// entry without its parent cannot reach it: who-can lists such users apart,
// and the entry is found by its id or by either description.
TEST_F(SiteReportsTest, WhoCanCountsAnEntryOnlyWhenEveryParentIsGranted)
{
    // The same entry is named by id, by its English description in lower case, and by its Thai
    // description.
    for (const char* named : { "10301000", "unreachable", "เข้าไม่ถึง" }) {
        SCOPED_TRACE(named);
        ASSERT_EQ(run(SiteReports::whoCan, { QStringLiteral("--menu"), QString::fromUtf8(named) }), 0) << err.toStdString();
        // Exactly two parts: the holders who reach the entry, then those listed apart.
        const QStringList parts = out.split(QStringLiteral("\n\n"));
        ASSERT_EQ(parts.size(), 2);
        EXPECT_EQ(parts.at(0), QStringLiteral("Code\tFullName\tGroup\tAccess\tAdd\tModify\tDelete\nANN\tแอน ทดสอบ\tADMIN\tY\tY\tY\tY"));
        const QStringList apart = parts.at(1).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(apart.value(0), QStringLiteral("Code\tFullName\tGroup\tMissingParent"));
        EXPECT_TRUE(apart.contains(QStringLiteral("BOB\tBob Brown\tSALES\t10300000"))) << out.toStdString();
        // Every user listed apart belongs to SALES, the group holding the entry without 10300000.
        for (const QString& line : apart.mid(1))
            EXPECT_EQ(line.section(QLatin1Char('\t'), 2, 2), QStringLiteral("SALES"));
    }
    // The user's own rights agree: BOB's tree has no such entry.
    ASSERT_EQ(run(SiteReports::rights, { QStringLiteral("--user"), QStringLiteral("BOB") }), 0);
    EXPECT_FALSE(out.contains(QStringLiteral("10301000")));

    // A chain of parents that never reaches a department (two entries each the
    // other's parent, a parent not in the menu) is reached by nobody, however
    // granted: the holders are listed apart.
    site.config(QStringLiteral("Insert Into Menu (Id, Parent, OrderNo, Description, DescEnglish) Values (70000001, 70000002, 90, 'ก', 'Looped one')\n/\n"
                               "Insert Into Menu (Id, Parent, OrderNo, Description, DescEnglish) Values (70000002, 70000001, 91, 'ข', 'Looped two')\n/\n"
                               "Insert Into Menu (Id, Parent, OrderNo, Description, DescEnglish) Values (70000003, 88888888, 92, 'ค', 'Orphan')\n/\n"
                               "Insert Into UserRight (UserName, Menu, AccessRight, AddRight, ModifyRight, DeleteRight)\n"
                               "Select G.Id, M.Id, 'Y', 'Y', 'Y', 'Y' From UserName G, Menu M Where G.Code = 'ADMIN' And M.Id In (70000001, 70000002, 70000003)"));
    // 70000001 sits in a loop of two, and 70000003 has a parent absent from Menu; ADMIN holds both
    // with full rights, yet the first part is its header only.
    for (const char* entry : { "70000001", "70000003" }) {
        SCOPED_TRACE(entry);
        ASSERT_EQ(run(SiteReports::whoCan, { QStringLiteral("--menu"), QLatin1String(entry) }), 0) << err.toStdString();
        const QStringList parts = out.split(QStringLiteral("\n\n"));
        ASSERT_EQ(parts.size(), 2) << out.toStdString();
        EXPECT_EQ(parts.at(0), QStringLiteral("Code\tFullName\tGroup\tAccess\tAdd\tModify\tDelete"));
        // The leading newline makes the match start a row, so ANN is found under the second
        // header.
        EXPECT_TRUE(parts.at(1).contains(QStringLiteral("\nANN\tแอน ทดสอบ\tADMIN\t"))) << out.toStdString();
    }

    // A text that names several entries, or none, is refused with what it matched.
    EXPECT_EQ(run(SiteReports::whoCan, { QStringLiteral("--menu"), QStringLiteral("order") }), 1);
    // The text matches two descriptions, so the command exits with 1 and lists the ids to choose
    // from.
    EXPECT_TRUE(err.startsWith(QStringLiteral("2 entries are described as order; name one by its id: "))) << err.toStdString();
    EXPECT_EQ(run(SiteReports::whoCan, { QStringLiteral("--menu"), QStringLiteral("Payroll") }), 1);
    EXPECT_EQ(err, QStringLiteral("No menu entry is described as Payroll.\n"));
}

TEST_F(SiteReportsTest, MembersListAGroupsActiveAndInactiveUsersWithTheirLastLogon)
{
    // BOB has two logons, and the later one must be shown as his last.
    site.config(QStringLiteral("Insert Into LogonHistory (UserId, UserCode, LogonDate, Workstation, DatabaseName) Select Id, Code, '2026-12-01 08:00:00', 'WS01', 'A2026' From UserName Where Code = 'BOB'\n/\n"
                               "Insert Into LogonHistory (UserId, UserCode, LogonDate, Workstation, DatabaseName) Select Id, Code, '2026-12-09 17:30:00', 'WS02', 'A2026' From UserName Where Code = 'BOB'"));
    ASSERT_EQ(run(SiteReports::members, { QStringLiteral("--group"), QStringLiteral("sales") }), 0) << err.toStdString();
    const QStringList rows = lines();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first(), QStringLiteral("Code\tFullName\tActive\tCreated\tLastLogon"));
    // The tab after the code anchors the match, so a longer code that starts with BOB is not
    // taken.
    QStringList bob = rows.filter(QRegularExpression(QStringLiteral("^BOB\t")));
    ASSERT_EQ(bob.size(), 1);
    EXPECT_TRUE(bob.first().startsWith(QStringLiteral("BOB\tBob Brown\tY\t")));
    EXPECT_TRUE(bob.first().endsWith(QStringLiteral("\t09/12/2026 17:30:00")));
    // The inactive come after the active ones.
    int firstInactive = -1;
    for (int i = 1; i < rows.size(); ++i) {
        const bool active = rows.at(i).section(QLatin1Char('\t'), 2, 2) == QLatin1String("Y");
        if (!active && firstInactive < 0)
            firstInactive = i;
        EXPECT_FALSE(active && firstInactive >= 0) << rows.at(i).toStdString();
    }

    EXPECT_EQ(run(SiteReports::members, { QStringLiteral("--group"), QStringLiteral("BOB") }), 1); // a user is not a group
    EXPECT_EQ(err, QStringLiteral("No group BOB.\n"));
}

TEST_F(SiteReportsTest, DormantListsActiveUsersWithoutALogonInTheDaysAndTheNeverSeen)
{
    // At the fixed 10/12/2026, BOB last logged on nine days before and ANN 131 days before.
    site.config(QStringLiteral("Insert Into LogonHistory (UserId, UserCode, LogonDate, Workstation, DatabaseName) Select Id, Code, '2026-12-01 08:00:00', 'WS01', 'A2026' From UserName Where Code = 'BOB'\n/\n"
                               "Insert Into LogonHistory (UserId, UserCode, LogonDate, Workstation, DatabaseName) Select Id, Code, '2026-08-01 08:00:00', 'WS01', 'A2026' From UserName Where Code = 'ANN'"));
    // Answers the first row that starts with the code and a tab, or an empty string when there is
    // none.
    auto row = [this](const QString& code) { return lines().filter(QRegularExpression(QLatin1Char('^') + code + QLatin1Char('\t'))).value(0); };
    // With no --days, the default window is used; BOB at nine days is inside it, ANN at 131 is
    // outside.
    ASSERT_EQ(run(SiteReports::dormant, {}), 0) << err.toStdString();
    EXPECT_EQ(lines().first(), QStringLiteral("Code\tFullName\tGroup\tCreated\tLastLogon"));
    EXPECT_TRUE(row(QStringLiteral("BOB")).isEmpty());                               // nine days ago
    EXPECT_TRUE(row(QStringLiteral("ANN")).endsWith(QStringLiteral("\t01/08/2026 08:00:00"))); // 131 days ago
    EXPECT_TRUE(row(QStringLiteral("CASH")).endsWith(QStringLiteral("\tnever")));
    EXPECT_TRUE(row(QStringLiteral("OLD")).isEmpty()); // inactive: cannot log on anyway

    // Five days puts BOB's nine in the dormant list; 200 days takes ANN's 131 out.
    ASSERT_EQ(run(SiteReports::dormant, { QStringLiteral("--days"), QStringLiteral("5") }), 0);
    EXPECT_FALSE(row(QStringLiteral("BOB")).isEmpty());
    ASSERT_EQ(run(SiteReports::dormant, { QStringLiteral("--days"), QStringLiteral("200") }), 0);
    EXPECT_TRUE(row(QStringLiteral("ANN")).isEmpty());
    // A --days that is not a number is refused with exit code 2.
    EXPECT_EQ(run(SiteReports::dormant, { QStringLiteral("--days"), QStringLiteral("ninety") }), 2);
}

TEST_F(SiteReportsTest, LocksListOnlyTheCodesLockedNow)
{
    // At the fixed 09:00 only BOB is listed, with 10 minutes left after his 08:55 failure; ANN's 3
    // failures are not a lock, and CASH, last failing at 08:00, is no longer locked.
    site.config(QStringLiteral("Insert Into LogonFailure (Code, Failures, LastFailure) Values ('BOB', 10, '2026-12-10 08:55:00')\n/\n"
                               "Insert Into LogonFailure (Code, Failures, LastFailure) Values ('ANN', 3, '2026-12-10 08:58:00')\n/\n"
                               "Insert Into LogonFailure (Code, Failures, LastFailure) Values ('CASH', 12, '2026-12-10 08:00:00')"));
    ASSERT_EQ(run(SiteReports::locks, {}), 0) << err.toStdString();
    EXPECT_EQ(lines(), (QStringList { QStringLiteral("Code\tFailures\tLastFailure\tMinutesLeft"), QStringLiteral("BOB\t10\t10/12/2026 08:55:00\t10") }));
    ASSERT_EQ(run(SiteReports::unlock, { QStringLiteral("BOB") }), 0);
    ASSERT_EQ(run(SiteReports::locks, {}), 0);
    // After BOB's unlock only the header is left.
    EXPECT_EQ(lines().size(), 1);
}

// Every report writes CSV and XLSX a spreadsheet reads, Thai intact.
TEST_F(SiteReportsTest, ReportsExportToCsvAndXlsxThatRealReadersRead)
{
    const QString csvFile = site.file(QStringLiteral("members.csv"));
    ASSERT_EQ(run(SiteReports::members, { QStringLiteral("--group"), QStringLiteral("ADMIN"), QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("--output"), csvFile }), 0)
        << err.toStdString();
    QFile csv(csvFile);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The file starts with the UTF-8 byte order mark; Python's utf-8-sig reading strips it.
    EXPECT_TRUE(csv.readAll().startsWith("\xEF\xBB\xBF"));
    const QString csvRead = readBack(QStringLiteral("import csv,sys\nfor r in csv.reader(open(sys.argv[1], encoding='utf-8-sig', newline='')): print('|'.join(r))"), csvFile);
    EXPECT_TRUE(csvRead.startsWith(QStringLiteral("Code|FullName|Active|Created|LastLogon\n"))) << csvRead.toStdString();
    EXPECT_TRUE(csvRead.contains(QStringLiteral("\nANN|แอน ทดสอบ|Y|"))) << csvRead.toStdString();

    const QString xlsxFile = site.file(QStringLiteral("rights.xlsx"));
    ASSERT_EQ(run(SiteReports::rights, { QStringLiteral("--user"), QStringLiteral("ANN"), QStringLiteral("--format"), QStringLiteral("xlsx"), QStringLiteral("--output"), xlsxFile }), 0)
        << err.toStdString();
    const QString xlsxRead = readBack(QStringLiteral("import openpyxl,sys\nb=openpyxl.load_workbook(sys.argv[1])\n"
                                                     "for s in b.worksheets:\n print('#'+s.title)\n for r in s.iter_rows(values_only=True): print('|'.join('' if v is None else str(v) for v in r))"),
        xlsxFile);
    EXPECT_TRUE(xlsxRead.startsWith(QStringLiteral("#User\nUser|ANN|แอน ทดสอบ\nGroup|ADMIN|"))) << xlsxRead.toStdString();
    EXPECT_TRUE(xlsxRead.contains(QStringLiteral("\nMenu|Id|Access|Add|Modify|Delete\n"))) << xlsxRead.toStdString();
    EXPECT_TRUE(xlsxRead.contains(QStringLiteral("    เข้าไม่ถึง Unreachable|10301000|Y|Y|Y|Y\n"))) << xlsxRead.toStdString();
    // The sheet title stops after 31 characters, the longest name a worksheet may take.
    EXPECT_TRUE(xlsxRead.contains(QStringLiteral("\n#Databases the user may log on t\nDatabase\n"))) << xlsxRead.toStdString();

    // xlsx goes to a file only; a folder that cannot take the file says so.
    EXPECT_EQ(run(SiteReports::members, { QStringLiteral("--group"), QStringLiteral("ADMIN"), QStringLiteral("--format"), QStringLiteral("xlsx") }), 2);
    EXPECT_EQ(run(SiteReports::members, { QStringLiteral("--group"), QStringLiteral("ADMIN"), QStringLiteral("--format"), QStringLiteral("ods") }), 2);
    EXPECT_TRUE(err.startsWith(QStringLiteral("Unknown format ods"))) << err.toStdString();
    // A path in a folder that does not exist exits with 1 and says so on err.
    EXPECT_EQ(run(SiteReports::members, { QStringLiteral("--group"), QStringLiteral("ADMIN"), QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("--output"), site.file(QStringLiteral("no/such/folder/x.csv")) }), 1);
    EXPECT_TRUE(err.startsWith(QStringLiteral("Cannot write "))) << err.toStdString();
}

// A name typed as a formula stays text: in CSV after a quote mark, which a
// spreadsheet does not run; in XLSX as a string cell, never a formula.
TEST_F(SiteReportsTest, CellsThatASpreadsheetWouldRunAsFormulasAreWrittenAsText)
{
    // Cells starting with =, +, -, @, a tab or a carriage return are the risky ones; a=1 and a
    // Thai name before -1 start otherwise and must come through unchanged.
    const QStringList cells { QStringLiteral("=HYPERLINK(\"http://x\",\"y\")"), QStringLiteral("+1+2"), QStringLiteral("-1"), QStringLiteral("@SUM(A1)"),
        QStringLiteral("\t=1"), QStringLiteral("\r=1"), QStringLiteral("=1,\"2\""), QStringLiteral("a=1"), QStringLiteral("แอน -1") };
    Reports::Report report { { QStringLiteral("Names"), { QStringLiteral("FullName") }, {} } };
    for (const QString& c : cells)
        report.first().rows.append({ c });
    const QString csvFile = site.file(QStringLiteral("names.csv"));
    Reports::writeFile(csvFile, Reports::toCsv(report));
    const QString csvRead = readBack(QStringLiteral("import csv,sys\nfor r in csv.reader(open(sys.argv[1], encoding='utf-8-sig', newline='')): print(repr(r[0]) if r else '')"), csvFile);
    // Python's repr shows the quote mark added in front of each risky cell and nowhere else; it
    // wraps in double quotes any value holding a single quote.
    EXPECT_EQ(csvRead.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
        (QStringList { QStringLiteral("'FullName'"), QStringLiteral("'\\'=HYPERLINK(\"http://x\",\"y\")'"), QStringLiteral("\"'+1+2\""), QStringLiteral("\"'-1\""),
            QStringLiteral("\"'@SUM(A1)\""), QStringLiteral("\"'\\t=1\""), QStringLiteral("\"'\\r=1\""), QStringLiteral("'\\'=1,\"2\"'"), QStringLiteral("'a=1'"),
            QStringLiteral("'แอน -1'") }))
        << csvRead.toStdString();

    const QString xlsxFile = site.file(QStringLiteral("names.xlsx"));
    Reports::writeXlsx(report, xlsxFile);
    const QString xlsxRead = readBack(QStringLiteral("import openpyxl,sys\nfor r in openpyxl.load_workbook(sys.argv[1]).active.iter_rows(min_row=2):\n"
                                                     " c=r[0]\n print(c.data_type, repr(c.value))"),
        xlsxFile);
    // In XLSX the same cells keep their text as written, with no added quote, and have data type
    // s, a string.
    EXPECT_TRUE(xlsxRead.startsWith(QStringLiteral("s '=HYPERLINK(\"http://x\",\"y\")'\ns '+1+2'\ns '-1'\ns '@SUM(A1)'\n"))) << xlsxRead.toStdString();
    // No cell has data type f, a formula.
    EXPECT_FALSE(xlsxRead.contains(QStringLiteral("\nf "))) << xlsxRead.toStdString();
}

TEST(ReportExport, PdfCarriesTheThaiTextAPdfReaderExtracts)
{
    testApp();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("trail.pdf"));
    // The title and one name are Thai, and the other name holds <, > and &, which must reach the
    // page as plain text.
    const Reports::Report report { { QStringLiteral("ประวัติการเปลี่ยนแปลง"), { QStringLiteral("Code"), QStringLiteral("FullName") },
        { { QStringLiteral("ANN"), QStringLiteral("แอน ทดสอบ") }, { QStringLiteral("BOB"), QStringLiteral("Bob <Brown> & Co") } } } };
    Reports::writePdf(report, file);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-") });
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* expected : { "ประวัติการเปลี่ยนแปลง", "แอน ทดสอบ", "Bob <Brown> & Co", "FullName" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // A folder that does not exist makes writePdf throw ExportError.
    EXPECT_THROW(Reports::writePdf(report, dir.filePath(QStringLiteral("none/x.pdf"))), Reports::ExportError);

    // A long report runs over pages a row at a time: each row is on one page
    // only, never cut in two at a page's foot. Stopped, it leaves no file.
    Reports::Report longReport { { QStringLiteral("Trail"), { QStringLiteral("Code") }, {} } };
    // Codes are zero-padded to four digits, so no code is contained in another and each count
    // below finds one row only.
    for (int i = 1; i <= 300; ++i)
        longReport.first().rows.append({ QStringLiteral("ROW%1").arg(i, 4, 10, QLatin1Char('0')) });
    const QString longFile = dir.filePath(QStringLiteral("long.pdf"));
    qint64 pages = 0;
    // The callback gets the page and the total; returning true goes on, and the last total seen is
    // the page count.
    Reports::writePdf(longReport, longFile, [&pages](qint64, qint64 total) {
        pages = total;
        return true;
    });
    EXPECT_GE(pages, 3);
    QProcess long_;
    long_.start(QStringLiteral("pdftotext"), { QStringLiteral("-enc"), QStringLiteral("UTF-8"), longFile, QStringLiteral("-") });
    ASSERT_TRUE(long_.waitForFinished(30000));
    const QString longText = QString::fromUtf8(long_.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so their count equals the pages written.
    EXPECT_EQ(longText.count(QLatin1Char('\f')), pages) << longText.toStdString();
    // Each row appears exactly once: none lost, none split across a page break.
    for (int i = 1; i <= 300; ++i)
        ASSERT_EQ(longText.count(QStringLiteral("ROW%1").arg(i, 4, 10, QLatin1Char('0'))), 1) << i << "\n" << longText.toStdString();
    const QString stoppedFile = dir.filePath(QStringLiteral("stopped.pdf"));
    // The callback refuses once page reaches 2, so writePdf throws and the partly written file is
    // removed.
    EXPECT_THROW(Reports::writePdf(longReport, stoppedFile, [](qint64 page, qint64) { return page < 2; }), Reports::ExportError);
    EXPECT_FALSE(QFileInfo::exists(stoppedFile));
}

TEST(PrivilegeFlags, AreTheFiftyGroupFlagsOfTheScreensCatalogue)
{
    // find matches case-insensitively; the UserName columns that are not privileges find nothing.
    EXPECT_EQ(PrivilegeFlags::all().size(), 50);
    ASSERT_NE(PrivilegeFlags::find(QStringLiteral("web_it")), nullptr);
    EXPECT_EQ(QString::fromUtf8(PrivilegeFlags::find(QStringLiteral("web_it"))->caption), QStringLiteral("แผนกไอที"));
    for (const char* notAFlag : { "ACTIVE", "IsDepartment", "Password", "Code" })
        EXPECT_EQ(PrivilegeFlags::find(QLatin1String(notAFlag)), nullptr) << notAFlag;
}

} // namespace

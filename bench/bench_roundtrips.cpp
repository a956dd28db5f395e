// Trips to the server per step of the program, on the SQL Server engine's
// ODBC path. At a site every statement the program sends is one trip over the
// network (0.3 ms in an office, 25 ms to a branch office's server), so the
// count of executions is what a step costs there beyond its work.
//
// The site is built straight into the embedded server's SQLite files; the
// program then runs over those files through the ODBC engine with the SQLite
// ODBC driver standing in for SQL Server's, so every execution counted is the
// program's own. Per step:
//   trips: NAME executions=N rows=R
//   time: NAME local_ms=L modelled_ms_lan=A modelled_ms_branch=B
// (A and B: the local time plus executions x 0.3 ms and x 25 ms), then the
// whole run's "total:" line. R is the rows the step writes or reads.
// Steps: logon (to the filled main window), department (choosing the largest),
// search (the empty user search's first page), userload, usersave,
// passwordchange, rightsload (a new group over every entry), rightssave
// (Select All and Save), copyrights (the administrators' rights onto the new
// group), assignmentsave (50 databases added and saved), assignmentremove (the
// same 50 removed again and saved).
// Options: --entries N (menu entries of the site, default 20,000),
// --benchmark_filter=REGEX (as scripts/bench passes: no match, no run).
#include "benchapp.h"
#include "benchwindow.h"
#include "config/dmconfig.h"
#include "db/query.h"
#include "db/connection.h"
#include "db/mssql/odbcsession.h"
#include "dialogs/frsearchuser.h"
#include "dialogs/searchmodel.h"
#include "fixedclock.h"
#include "largemenufixture.h"
#include "logonfixture.h"
#include "mainmenu/frmainmenu.h"
#include "recordingshell.h"
#include "scriptedprompts.h"
#include "security/assignmentmodel.h"
#include "security/frchangepassword.h"
#include "security/frcopyright.h"
#include "security/frusercompany.h"
#include "security/frusername.h"
#include "security/fruserrights.h"
#include "security/rightsmodel.h"
#include "sqliteodbcsession.h"
#include "toolkit/guard.h"
#include "toolkit/imagebutton.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>
#include <QTest>
#include <QTreeView>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {

// Each execution the program sends is priced at these costs on top of the step's local time; for
// example, 120 executions add 36 ms on an office network and 3,000 ms to a branch office.
constexpr double kLanMsPerTrip = 0.3;
constexpr double kBranchMsPerTrip = 25;
// The site script below offers 60 databases of company AAA, so the assignment step can always find
// 50 to add and the removal step expects to find exactly these 50 held.
constexpr int kAssignedDatabases = 50;

// A failed check throws, and main catches it, prints the message and ends the run with exit code
// 1.
void expect(bool ok, const QString& what)
{
    if (!ok)
        throw std::runtime_error(what.toStdString());
}

struct Program : BenchWindow
{
    explicit Program(int entries)
    {
        benchApplication();
        // The scripted prompts answer a confirmation with yes unless a step says otherwise.
        prompts.defaultConfirm = true;
        site = new FixtureSite;
        LogonFixture::build(*site);
        // With the default 20,000 entries the second figure is 8,000.
        LargeMenuFixture::build(*site, { entries, entries * 2 / 5 });
        // Adds the empty group NEWGRP, the user NEWUSER, database type 1 when it is not there yet,
        // and 60 databases of company AAA for the years 1950 to 2009.
        site->configWithNumbers(2, QStringLiteral(R"(
Insert Into UserName (Code, FullName, IsDepartment, Active, CanSetOtherUserPass) Values ('NEWGRP', 'กลุ่มใหม่', 'Y', 'Y', 'N')
/
Insert Into UserName (Code, FullName, IsDepartment, Active, LanguageNo, PasswordNew, POS_USER) Values ('NEWUSER', 'ผู้ใช้ใหม่', 'N', 'Y', 1, Cast('pw' As VarBinary(Max)), 'N')
/
Insert Into DatabaseType (Id, Description) Select 1, 'บัญชี' Where Not Exists (Select Id From DatabaseType Where Id = 1)
/
Insert Into DatabaseList (YearNo, Company, DatabaseType, Description, DatabaseName, SetDocYear)
Select 1950 + N.N, C.Id, 1, 'Year ' + Cast(1950 + N.N As VarChar(10)), 'XDB' + Cast(N.N As VarChar(10)), 'Y'
From BenchNumber N, Company C Where N.N < 60 And C.Code = 'AAA'
/
)"));
        // The group ids are read straight from the site before the ODBC engine takes over, so no
        // step's count includes these reads.
        bigGroup = site->configScalar(QStringLiteral("Select Id From UserName Where Code = 'BIGGRP'")).toInt();
        newGroup = site->configScalar(QStringLiteral("Select Id From UserName Where Code = 'NEWGRP'")).toInt();
        // From here on every connection goes through the ODBC engine.
        openEverySessionOverSqliteOdbc();
        // The window is made only after the switch, so its connections are already counted.
        makeWindow();
    }

    ~Program()
    {
        // The connection is closed and the session maker reset before the site is deleted, so no
        // ODBC session is left over the deleted site's files.
        dm->DmCfg->close();
        setEngineSessionMaker({});
        delete site;
    }

    int logOn()
    {
        BenchWindow::logOn({ QStringLiteral("BIG"), QStringLiteral("big"), -1, {} });
        // The rows reported for logon are the department buttons of the filled main window.
        return int(window->departmentButtons().size());
    }

    int chooseLargest()
    {
        ImageButton* largest = department(LargeMenuFixture::kLargest);
        expect(largest, QStringLiteral("department: no button for the largest department"));
        window->SelectDepartment(largest);
        // Processing events first lets the tree take in what choosing the department queued before
        // it is counted.
        QCoreApplication::processEvents();
        const QAbstractItemModel* tree = window->MenuTree->model();
        int n = 0;
        // Counts every node depth first; for example, two top entries with three children each
        // give 8.
        std::function<void(const QModelIndex&)> count = [&](const QModelIndex& parent) {
            for (int i = 0; i < tree->rowCount(parent); ++i) {
                ++n;
                count(tree->index(i, 0, parent));
            }
        };
        count(QModelIndex());
        return n;
    }

    int emptySearch()
    {
        // The search screen stays open for the rest of the run and is never deleted; clearing the
        // code box makes the search an empty one, whose first page is the step's rows.
        search = new TFrSearchUser;
        search->ReturnField = QStringLiteral("Code");
        search->show();
        search->Code->clear();
        search->BtSearch->click();
        return search->DSearch->rowCount();
    }

    // The session fields of dm are set to BIG, its group, the right to set other users' passwords
    // and a menu caption before each security screen opens.
    void asAdministrator()
    {
        dm->UserCode = QStringLiteral("BIG");
        dm->GroupId = bigGroup;
        dm->CanSetOtherUserPass = true;
        dm->MenuCaption = QStringLiteral("ผู้ใช้งาน");
    }

    template<typename Screen>
    static void showScreen(Screen* screen)
    {
        screen->show();
        // Waiting for the window to show and become active lets the simulated key clicks reach its
        // boxes.
        if (!QTest::qWaitForWindowExposed(screen))
            throw std::runtime_error("a screen did not show");
        screen->activateWindow();
        if (!QTest::qWaitForWindowActive(screen))
            throw std::runtime_error("a screen did not become active");
    }

    static void leave(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->setText(text);
        // The Tab key leaves the box, so whatever the screen does when the box is left runs;
        // processing events lets it finish before the caller goes on.
        QTest::keyClick(box, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    int loadUser()
    {
        asAdministrator();
        users = new TFrUserName;
        users->GroupMode = false;
        showScreen(users);
        users->AcNew->trigger();
        users->UserName->setText(QStringLiteral("BOB"));
        // The user counts as loaded only when the exit handler returns without a guarded failure
        // and the screen has left new-record mode, which means BOB was found.
        expect(guarded([this] { users->UserNameExit(); }) && !users->NewRecord, QStringLiteral("userload: the user did not load"));
        return 1;
    }

    int saveUser()
    {
        users->FullName->setText(QStringLiteral("บ็อบ ทดสอบ"));
        users->AcSave->trigger();
        QCoreApplication::processEvents();
        // The stored name is checked through look, so this read is not counted, and it is trimmed
        // because the column may hold trailing spaces.
        expect(look(QStringLiteral("Select FullName From UserName Where Code = 'BOB'")).toString().trimmed() == QStringLiteral("บ็อบ ทดสอบ"),
            QStringLiteral("usersave: the name was not stored"));
        return 1;
    }

    int changePassword()
    {
        asAdministrator();
        auto* screen = new TFrChangePassword;
        showScreen(screen);
        leave(screen->UserName, QStringLiteral("BOB"));
        screen->OldPassword->setText(QStringLiteral("bob"));
        screen->NewPassword->setText(QStringLiteral("bob2"));
        screen->ConfirmPassword->setText(QStringLiteral("bob2"));
        // The stored password is read before and after saving, cast to text, and the step fails
        // when the two are the same.
        const QString before = look(QStringLiteral("Select Cast(PasswordNew As VarChar(40)) From UserName Where Code = 'BOB'")).toString();
        screen->AcSave->trigger();
        QCoreApplication::processEvents();
        expect(look(QStringLiteral("Select Cast(PasswordNew As VarChar(40)) From UserName Where Code = 'BOB'")).toString() != before,
            QStringLiteral("passwordchange: the password was not stored"));
        return 1;
    }

    TFrUserRights& rightsScreen()
    {
        if (!rights) {
            asAdministrator();
            copy = new TFrCopyRight(nullptr, dm->DmCfg);
            rights = new TFrUserRights(nullptr, copy);
            showScreen(rights);
        }
        return *rights;
    }

    int loadRights()
    {
        TFrUserRights& r = rightsScreen();
        r.UserCode->setFocus();
        r.UserCode->setText(QStringLiteral("NEWGRP"));
        // Return in the code box loads the group's rights, and the step's rows are the rows of the
        // rights model.
        QTest::keyClick(r.UserCode, Qt::Key_Return);
        QCoreApplication::processEvents();
        return r.QRights->rowCount();
    }

    int saveAllRights()
    {
        TFrUserRights& r = rightsScreen();
        r.SelectAll1Click();
        int granted = 0;
        // The granted count is the number of rows whose first right is Y after Select All, taken
        // before the save.
        for (const RightsRow& row : r.QRights->rows())
            granted += row.rights[0] == QLatin1String("Y") ? 1 : 0;
        r.AcSave->trigger();
        return granted;
    }

    int copyRights()
    {
        copy->TargetGroupId = newGroup;
        copy->TargetGroupCode = QStringLiteral("NEWGRP");
        copy->show();
        QCoreApplication::processEvents();
        QAbstractItemModel* model = copy->UserGrid->model();
        int row = -1;
        for (int i = 0; i < model->rowCount(); ++i) {
            // Every row is checked, so when BIGGRP appears more than once the last match is the
            // one chosen.
            if (model->index(i, 0).data().toString().trimmed() == QLatin1String("BIGGRP"))
                row = i;
        }
        expect(row >= 0, QStringLiteral("copyrights: BIGGRP is not offered"));
        copy->UserGrid->setCurrentIndex(model->index(row, 0));
        copy->BCopy->click();
        // The rows reported are the new group's stored rights, counted through look.
        return rightsOf(newGroup);
    }

    int assignDatabases()
    {
        asAdministrator();
        auto* screen = new TFrUserCompany;
        showScreen(screen);
        leave(screen->UserCode, QStringLiteral("NEWUSER"));
        expect(screen->AvaiDb->count() >= kAssignedDatabases, QStringLiteral("assignmentsave: %1 databases offered").arg(screen->AvaiDb->count()));
        for (int i = 0; i < kAssignedDatabases; ++i) {
            // Each click adds the first database that is offered, 50 times, and the step's rows
            // are the databases listed afterwards.
            screen->AvaiDb->setCurrentIndex(0);
            screen->BtAdd->click();
        }
        const int added = screen->DList->rowCount();
        screen->AcSave->trigger();
        QCoreApplication::processEvents();
        // The stored assignments of NEWUSER must equal the listed count exactly.
        expect(look(QStringLiteral("Select Count(*) From UserCompany U Inner Join UserName N On N.Id = U.UserName Where N.Code = 'NEWUSER'")).toInt() == added,
            QStringLiteral("assignmentsave: not every database was stored"));
        return added;
    }

    int removeDatabases()
    {
        asAdministrator();
        auto* screen = new TFrUserCompany;
        showScreen(screen);
        leave(screen->UserCode, QStringLiteral("NEWUSER"));
        const int held = screen->DList->rowCount();
        // The removal depends on the assignment step having stored exactly 50 databases.
        expect(held == kAssignedDatabases, QStringLiteral("assignmentremove: %1 databases held").arg(held));
        for (int i = 0; i < held; ++i)
            screen->BtDelete->click();
        screen->AcSave->trigger();
        QCoreApplication::processEvents();
        expect(look(QStringLiteral("Select Count(*) From UserCompany U Inner Join UserName N On N.Id = U.UserName Where N.Code = 'NEWUSER'")).toInt() == 0,
            QStringLiteral("assignmentremove: not every database was removed"));
        return held;
    }

    // Read outside the counting: a benchmark's own look, not the program's.
    QVariant look(const QString& select)
    {
        // The executions of this read go into ownReads, and the step lambda takes them away from
        // the step's count.
        const quint64 before = OdbcSession::totalExecutions();
        Query q(dm->DmCfg, { select });
        q.open();
        const QVariant v = q.value(0, 0);
        q.close();
        ownReads += OdbcSession::totalExecutions() - before;
        return v;
    }
    int rightsOf(int group) { return look(QStringLiteral("Select Count(*) From UserRight Where UserName = %1").arg(group)).toInt(); }

    QString fault() const
    {
        // Any error the scripted prompts recorded fails the step, joined with bars; a halt code of
        // zero or more also counts as a fault.
        if (!prompts.errors().isEmpty())
            return prompts.errors().join(QLatin1Char('|'));
        if (halted >= 0)
            return QStringLiteral("the program was stopped");
        return {};
    }

    ScriptedPrompts prompts;
    RecordingShell shell;
    FixedClock clock { QDateTime(QDate(2026, 12, 10), QTime(9, 0)) };
    FixtureSite* site = nullptr;
    int bigGroup = 0;
    int newGroup = 0;
    TFrSearchUser* search = nullptr;
    TFrUserName* users = nullptr;
    TFrUserRights* rights = nullptr;
    TFrCopyRight* copy = nullptr;
    // This total only grows over the run; the steps read its change across their own run.
    quint64 ownReads = 0;
};

// Accepts both --name=value and --name value; a value that is not a number gives 0, and a missing
// option gives the fallback, so "--entries 5000" gives 5000.
int option(const QStringList& args, const char* name, int fallback)
{
    const QString flag = QStringLiteral("--%1").arg(QLatin1String(name));
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i).startsWith(flag + QLatin1Char('=')))
            return args.at(i).mid(flag.size() + 1).toInt();
        if (args.at(i) == flag && i + 1 < args.size())
            return args.at(i + 1).toInt();
    }
    return fallback;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const int entries = option(args, "entries", 20000);
    // By default the filter is ".", which matches every step name; 19 is the length of
    // "--benchmark_filter=", and a later filter option replaces an earlier one.
    QString filter = QStringLiteral(".");
    for (const QString& a : args) {
        if (a.startsWith(QLatin1String("--benchmark_filter=")))
            filter = a.mid(19);
    }
    const QRegularExpression wanted(filter);
    const QStringList steps { QStringLiteral("logon"), QStringLiteral("department"), QStringLiteral("search"), QStringLiteral("userload"),
        QStringLiteral("usersave"), QStringLiteral("passwordchange"), QStringLiteral("rightsload"), QStringLiteral("rightssave"),
        QStringLiteral("copyrights"), QStringLiteral("assignmentsave"), QStringLiteral("assignmentremove") };
    // When no step name matches the filter, the run ends before any site is built.
    if (std::none_of(steps.begin(), steps.end(), [&](const QString& step) { return wanted.match(step).hasMatch(); }))
        return 0;

    try {
        // Building the program inside the try means a failed fixture or window is reported like a
        // failed step.
        Program program(entries);
        std::printf("site: entries=%d\n", entries);
        quint64 totalExecutions = 0;
        double totalMs = 0;
        // Every step runs (each leaves what the next needs); the filter only chooses the lines printed.
        auto step = [&](const char* name, const std::function<int()>& run) {
            const quint64 before = OdbcSession::totalExecutions();
            const quint64 ownBefore = program.ownReads;
            QElapsedTimer t;
            t.start();
            const int rows = run();
            const double ms = double(t.nsecsElapsed()) / 1e6;
            // For example, 120 executions during the step, 2 of them this benchmark's own reads,
            // count as 118 trips.
            const quint64 n = OdbcSession::totalExecutions() - before - (program.ownReads - ownBefore);
            // The prompts are cleared only after the fault check, so an error from one step is not
            // blamed on the next.
            expect(program.fault().isEmpty(), QStringLiteral("%1: %2").arg(QLatin1String(name), program.fault()));
            program.prompts.clear();
            totalExecutions += n;
            totalMs += ms;
            // A step left out by the filter still adds to the totals, so the total line always
            // covers every step.
            if (!wanted.match(QLatin1String(name)).hasMatch())
                return;
            std::printf("trips: %s executions=%llu rows=%d\n", name, static_cast<unsigned long long>(n), rows);
            std::printf("time: %s local_ms=%.1f modelled_ms_lan=%.1f modelled_ms_branch=%.1f\n", name, ms, ms + double(n) * kLanMsPerTrip,
                ms + double(n) * kBranchMsPerTrip);
            std::fflush(stdout);
        };
        step("logon", [&] { return program.logOn(); });
        step("department", [&] { return program.chooseLargest(); });
        step("search", [&] { return program.emptySearch(); });
        step("userload", [&] { return program.loadUser(); });
        step("usersave", [&] { return program.saveUser(); });
        step("passwordchange", [&] { return program.changePassword(); });
        step("rightsload", [&] { return program.loadRights(); });
        step("rightssave", [&] { return program.saveAllRights(); });
        step("copyrights", [&] { return program.copyRights(); });
        step("assignmentsave", [&] { return program.assignDatabases(); });
        step("assignmentremove", [&] { return program.removeDatabases(); });
        std::printf("total: executions=%llu local_ms=%.1f modelled_ms_lan=%.1f modelled_ms_branch=%.1f\n", static_cast<unsigned long long>(totalExecutions),
            totalMs, totalMs + double(totalExecutions) * kLanMsPerTrip, totalMs + double(totalExecutions) * kBranchMsPerTrip);
        // Checked after the totals are printed; these reads go through look, so they count toward
        // no step.
        expect(program.rightsOf(program.newGroup) == program.rightsOf(program.bigGroup), QStringLiteral("copyrights: the new group holds other rights"));
    } catch (const std::exception& e) {
        // Any failed check or screen ends the run here with exit code 1 and the message on
        // standard error.
        std::fprintf(stderr, "bench_roundtrips: %s\n", e.what());
        return 1;
    }
    return 0;
}

/*
 * Builds the security reports as tables of text rows from the configuration database: a group's
 * members, a user's reachable menu, privileges and databases, who reaches a menu entry or holds a
 * privilege flag, dormant users, the security trail and the failed-logon locks, plus the one
 * write, lifting a lock. Each report first makes a Ticks from its Reading, which asks whether to
 * go on before statements and as rows come in, and throws Stopped on a no. Unknown groups, users,
 * entries or flags throw NotFound with a message. Column positions are resolved once per statement
 * through at, and headings switch language through h.
 */
#include "reports/securityreports.h"

#include "reports/privilegeflags.h"

#include "config/logonlock.h"
#include "config/securitytrail.h"
#include "config/sqlcatalogue.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/query.h"
#include "workstation/clock.h"

#include <functional>

namespace Reports {

namespace {

// Picks the heading in the report's language; the Thai text is UTF-8 in the source, the English
// plain Latin-1.
QString h(bool thai, const char* thaiText, const char* english) { return thai ? QString::fromUtf8(thaiText) : QString::fromLatin1(english); }

QString text(Query& q, const char* column) { return q.field(QLatin1String(column)).asString().trimmed(); }

// Any value other than an exact Y, an empty one included, reads as N, so every right column shows
// only Y or N.
QString yesNo(Query& q, const char* column) { return q.field(QLatin1String(column)).asString() == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N"); }

// Where a column stands, found once per statement: looking each name up again
// for each of twenty thousand rows costs more than reading the rows.
int at(Query& q, const char* column)
{
    // A missing column is a DbError naming it, thrown before any row is read, rather than an empty
    // cell on every row.
    const int c = q.columnIndex(QLatin1String(column));
    if (c < 0)
        throw DbError(QStringLiteral("Field '%1' not found.").arg(QLatin1String(column)));
    return c;
}

// The same helpers by position, for loops whose columns were resolved with at.
QString text(Query& q, int column) { return q.field(column).asString().trimmed(); }

QString yesNo(Query& q, int column) { return q.field(column).asString() == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N"); }

// Counts the rows a report reads and asks its reader, every few hundred rows
// and before each statement, whether to go on.
class Ticks
{
public:
    explicit Ticks(const Reading& reading)
        : m_reading(reading)
    {
        // Checking at construction lets a reading already told to stop end the report before its
        // first statement.
        check();
    }
    void row()
    {
        // The reader is asked after rows 256, 512 and so on, so a stop takes effect within 255
        // rows of being asked for.
        if ((++m_rows & 255) == 0)
            check();
    }
    void check() const
    {
        // An empty Reading never stops; a set one gets the rows counted so far and answers false
        // to stop.
        if (m_reading && !m_reading(m_rows))
            throw Stopped();
    }

private:
    // Held by reference, so a Ticks must not outlive the Reading it was made from; each report
    // keeps both for the length of its call.
    const Reading& m_reading;
    qint64 m_rows = 0;
};

// The parent of an entry; -1 when the entry is not in the menu.
qint64 parentOf(Connection& connection, qint64 menuId)
{
    Query q(&connection, Sql::QMenuEntry);
    q.setParam(QStringLiteral("MenuId"), menuId);
    q.open();
    // An entry missing from the menu yields -1; a department's parent is 0, which ancestorsOf
    // takes as the root.
    return q.eof() ? -1 : q.field(QStringLiteral("Parent")).asLargeInt();
}

// The entries above `menuId` up to its department, nearest first. `rooted`
// says whether the chain ends at a department: a missing parent or a loop in
// the links ends it too, and an entry below such a chain is reached by nobody.
QList<qint64> ancestorsOf(Connection& connection, qint64 menuId, bool* rooted, Ticks& ticks)
{
    QList<qint64> chain;
    QSet<qint64> seen { menuId };
    qint64 p = parentOf(connection, menuId);
    // Ends at 0, at -1 or any other non-positive parent, or on an entry already seen: for links 7
    // to 5 and 5 back to 7, starting at 7, the chain is [5] and rooted is false.
    while (p > 0 && !seen.contains(p)) {
        // Checked once per parent, since each step is one query.
        ticks.check();
        chain.append(p);
        seen.insert(p);
        p = parentOf(connection, p);
    }
    *rooted = p == 0;
    return chain;
}

QSet<qint64> groupsWithRight(Connection& connection, qint64 menuId, Ticks& ticks)
{
    // Checked before the statement, as whoCanMenu runs one such statement per parent.
    ticks.check();
    QSet<qint64> groups;
    Query q(&connection, Sql::QGroupsWithRight);
    q.setParam(QStringLiteral("MenuId"), menuId);
    for (q.open(); !q.eof(); q.next()) {
        // The group id is read from the statement's first column.
        groups.insert(q.field(0).asLargeInt());
        ticks.row();
    }
    return groups;
}

} // namespace

// A number is taken as an id and only checked to exist; other text is matched case-blind against
// both descriptions, exact matches winning over partial ones.
qint64 findMenuEntry(Connection& connection, const QString& idOrDescription, const Reading& reading)
{
    Ticks ticks(reading);
    const QString wanted = idOrDescription.trimmed();
    bool isNumber = false;
    // toLongLong fails on empty text, so an empty name falls through to the check below it.
    const qint64 id = wanted.toLongLong(&isNumber);
    if (isNumber) {
        Query entry(&connection, Sql::QMenuEntry);
        entry.setParam(QStringLiteral("MenuId"), id);
        entry.open();
        if (entry.eof())
            throw NotFound(QStringLiteral("No menu entry %1.").arg(id));
        return id;
    }
    if (wanted.isEmpty())
        throw NotFound(QStringLiteral("No menu entry is named."));
    QList<QPair<qint64, QString>> exact;
    QList<QPair<qint64, QString>> partial;
    Query q(&connection, Sql::QMenuAll);
    q.open();
    const int idColumn = at(q, "Id");
    const int thaiColumn = at(q, "Description");
    const int englishColumn = at(q, "DescEnglish");
    for (; !q.eof(); q.next()) {
        ticks.row();
        const QString thai = text(q, thaiColumn);
        const QString english = text(q, englishColumn);
        // Candidates are labelled Thai / English, or Thai alone when there is no English caption.
        const QPair<qint64, QString> entry { q.field(idColumn).asLargeInt(), english.isEmpty() ? thai : thai + QStringLiteral(" / ") + english };
        if (thai.compare(wanted, Qt::CaseInsensitive) == 0 || english.compare(wanted, Qt::CaseInsensitive) == 0)
            exact.append(entry);
        else if (thai.contains(wanted, Qt::CaseInsensitive) || english.contains(wanted, Qt::CaseInsensitive))
            partial.append(entry);
    }
    // Partial matches count only when there is no exact one: with one exact entry and three
    // partial ones, the exact entry's id is returned.
    const QList<QPair<qint64, QString>>& found = exact.isEmpty() ? partial : exact;
    if (found.size() == 1)
        return found.first().first;
    if (found.isEmpty())
        throw NotFound(QStringLiteral("No menu entry is described as %1.").arg(wanted));
    // At most 20 candidates are listed, with an ellipsis when more were found, so a short word
    // matching hundreds of entries still gives a readable message.
    QStringList names;
    for (const auto& e : found.mid(0, 20))
        names.append(QStringLiteral("%1 %2").arg(e.first).arg(e.second));
    throw NotFound(QStringLiteral("%1 entries are described as %2; name one by its id: %3%4")
                       .arg(found.size())
                       .arg(wanted, names.join(QStringLiteral("; ")), found.size() > 20 ? QStringLiteral("; …") : QString()));
}

// An invalid time, such as a missing last failure, becomes an empty cell.
QString dateTimeText(const QDateTime& time) { return time.isValid() ? time.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString(); }

Table members(Connection& connection, const QString& groupCode, bool thai, const Reading& reading)
{
    Ticks ticks(reading);
    // The group is looked up by its trimmed code first, so an unknown code is NotFound rather than
    // an empty table; members are then read by the group's id.
    Query group(&connection, Sql::QGroupByCode);
    group.setParam(QStringLiteral("Code"), groupCode.trimmed());
    group.open();
    if (group.eof())
        throw NotFound(QStringLiteral("No group %1.").arg(groupCode.trimmed()));
    Table t;
    t.title = h(thai, "สมาชิกของกลุ่ม %1", "Members of the group %1").arg(text(group, "Code"));
    t.columns = QStringList { QStringLiteral("Code"), h(thai, "ชื่อ", "FullName"), h(thai, "ใช้งาน", "Active"), h(thai, "วันที่สร้าง", "Created"),
        h(thai, "เข้าระบบล่าสุด", "LastLogon") };
    Query q(&connection, Sql::QGroupMembers);
    q.setParam(QStringLiteral("GroupId"), group.field(QStringLiteral("Id")).asInteger());
    for (q.open(); !q.eof(); q.next()) {
        t.rows.append({ text(q, "Code"), text(q, "FullName"), yesNo(q, "Active"), text(q, "AddDate"), text(q, "LastLogon") });
        ticks.row();
    }
    return t;
}

// Returns four parts in this order: who the user is, the menu entries the user reaches, the
// group's privilege flags, and the databases the user may log on to.
Report userRights(Connection& connection, const QString& userCode, bool thai, const Reading& reading)
{
    Ticks ticks(reading);
    Query user(&connection, Sql::QSiteUser);
    user.setParam(QStringLiteral("Code"), userCode.trimmed());
    user.open();
    if (user.eof())
        throw NotFound(QStringLiteral("No user %1.").arg(userCode.trimmed()));
    const int userId = user.field(QStringLiteral("Id")).asInteger();
    const int groupId = user.field(QStringLiteral("GroupId")).asInteger();
    // LanguageNo 1 chooses the Thai tree query and any other value the English one; this follows
    // the user's language, while thai only sets the headings.
    const bool thaiUser = user.field(QStringLiteral("LanguageNo")).asInteger() == 1;

    Table who;
    who.title = h(thai, "ผู้ใช้", "User");
    QStringList userRow { QStringLiteral("User"), text(user, "Code"), text(user, "FullName") };
    // Any value but Y marks the user inactive.
    if (user.field(QStringLiteral("Active")).asString() != QLatin1String("Y"))
        userRow.append(QStringLiteral("(inactive: cannot log on)"));
    who.rows.append(userRow);
    Query group(&connection, Sql::QSiteGroup);
    group.setParam(QStringLiteral("GroupId"), groupId);
    group.open();
    // A group id that matches no group still gives a report; `group` then stays at its end, which
    // leaves the privileges part without rows.
    if (group.eof())
        who.rows.append({ QStringLiteral("Group"), QStringLiteral("(none: no menu entries, no privileges)") });
    else
        who.rows.append({ QStringLiteral("Group"), text(group, "Code"), text(group, "FullName") });

    // The tree the main window builds for the user, in the user's language, from
    // its own query; the access right is the group's stored one.
    QHash<qint64, QString> access;
    Query rightsRows(&connection, Sql::QGroupRights);
    rightsRows.setParam(QStringLiteral("GroupId"), groupId);
    rightsRows.open();
    const int menuColumn = at(rightsRows, "Menu");
    const int accessColumn = at(rightsRows, "AccessRight");
    for (; !rightsRows.eof(); rightsRows.next()) {
        // Keyed by menu id; a tree entry missing from these rows shows Access N below.
        access.insert(rightsRows.field(menuColumn).asLargeInt(), yesNo(rightsRows, accessColumn));
        ticks.row();
    }

    struct Entry
    {
        qint64 id;
        QString caption;
        QString add, modify, remove;
    };
    // Children are grouped under their parent id in the order the tree query returns them, and the
    // walk keeps that order.
    QHash<qint64, QList<Entry>> children;
    Query tree(&connection, thaiUser ? Sql::QTreeMenuThai : Sql::QTreeMenuEnglish);
    tree.setParam(QStringLiteral("LOGONID"), userId);
    tree.open();
    const int idColumn = at(tree, "ID");
    const int parentColumn = at(tree, "PARENT");
    const int captionColumn = at(tree, "DESCRIPTION");
    const int addColumn = at(tree, "ADDRIGHT");
    const int modifyColumn = at(tree, "MODIFYRIGHT");
    const int deleteColumn = at(tree, "DELETERIGHT");
    for (; !tree.eof(); tree.next()) {
        children[tree.field(parentColumn).asLargeInt()].append(
            { tree.field(idColumn).asLargeInt(), text(tree, captionColumn), yesNo(tree, addColumn), yesNo(tree, modifyColumn), yesNo(tree, deleteColumn) });
        ticks.row();
    }

    Table menu;
    menu.title = h(thai, "เมนูที่ใช้ได้", "Menu entries the user reaches");
    menu.columns = QStringList { QStringLiteral("Menu"), QStringLiteral("Id"), QStringLiteral("Access"), QStringLiteral("Add"), QStringLiteral("Modify"), QStringLiteral("Delete") };
    // Departments are the entries under 0; an entry whose parent the user does
    // not see is not shown, as in the tree. Each entry is shown once, so a loop
    // in the parent links ends.
    QSet<qint64> shown;
    // Depth first: each entry is followed at once by its own children, indented two blanks per
    // level, so an entry at depth 2 gets four leading blanks.
    std::function<void(qint64, int)> walk = [&](qint64 parent, int depth) {
        for (const Entry& e : children.value(parent)) {
            // An id reached twice, through a loop or a repeated row, is listed only the first
            // time, which keeps the recursion finite.
            if (shown.contains(e.id))
                continue;
            shown.insert(e.id);
            menu.rows.append({ QString(2 * depth, QLatin1Char(' ')) + e.caption, QString::number(e.id), access.value(e.id, QStringLiteral("N")), e.add, e.modify, e.remove });
            walk(e.id, depth + 1);
        }
    };
    // Starting at parent 0 lists the departments first; entries whose parents never appear in the
    // tree are never visited.
    walk(0, 0);

    Table flags;
    flags.title = h(thai, "สิทธิพิเศษของกลุ่ม", "Privileges of the group");
    flags.columns = QStringList { QStringLiteral("Privilege"), QStringLiteral("Column") };
    // `group` is still on its single row, so the flag columns are read from it; with no group the
    // part has headings and no rows.
    if (!group.eof()) {
        // Each known flag is tested against the group's column of the same name, and only those
        // holding Y are listed.
        for (const PrivilegeFlags::Flag& f : PrivilegeFlags::all()) {
            if (group.field(QLatin1String(f.column)).asString() == QLatin1String("Y"))
                flags.rows.append({ QString::fromUtf8(f.caption), QLatin1String(f.column) });
        }
    }

    Table databases;
    databases.title = h(thai, "ฐานข้อมูลที่เข้าได้", "Databases the user may log on to");
    databases.columns = QStringList { QStringLiteral("Database") };
    for (const QString& name : Trail::assignedDatabases(connection, userId))
        databases.rows.append({ name.trimmed() });
    return { who, menu, flags, databases };
}

// Splits the users whose group holds the entry into those who reach it and those who cannot,
// because a parent is not granted or the chain of parents breaks.
Report whoCanMenu(Connection& connection, qint64 menuId, bool thai, const Reading& reading)
{
    Ticks ticks(reading);
    // A group reaches the entry when it holds every parent too; the chain is
    // short, so one small query per parent finds it, and the groups holding each.
    bool rooted = false;
    const QList<qint64> chain = ancestorsOf(connection, menuId, &rooted, ticks);
    QHash<qint64, qint64> missing; // group -> the first parent it lacks
    const QSet<qint64> holders = groupsWithRight(connection, menuId, ticks);
    // Narrowed parent by parent, so a group stays only while it holds every parent walked so far:
    // with holders {1,2,3}, a first parent held by {1,2} and a second by {1}, group 3 lacks the
    // first parent, group 2 the second, and only group 1 reaches.
    QSet<qint64> reaching = holders;
    for (qint64 parent : chain) {
        const QSet<qint64> withParent = groupsWithRight(connection, parent, ticks);
        for (qint64 g : std::as_const(reaching)) {
            // Only the nearest missing parent is kept, since the chain runs nearest first.
            if (!withParent.contains(g) && !missing.contains(g))
                missing.insert(g, parent);
        }
        reaching &= withParent;
    }

    Table can;
    can.title = h(thai, "ผู้ที่เข้าถึงได้", "Active users who reach the entry");
    can.columns = QStringList { QStringLiteral("Code"), QStringLiteral("FullName"), QStringLiteral("Group"), QStringLiteral("Access"), QStringLiteral("Add"),
        QStringLiteral("Modify"), QStringLiteral("Delete") };
    Table apart;
    apart.title = h(thai, "ได้รับสิทธิ์แต่เข้าไม่ถึง", "Granted but unreachable");
    apart.columns = QStringList { QStringLiteral("Code"), QStringLiteral("FullName"), QStringLiteral("Group"), h(thai, "ขาดสิทธิ์เมนูแม่", "MissingParent") };
    // The users' statement gets its own stop check before it runs.
    ticks.check();
    Query q(&connection, Sql::QWhoCanMenu);
    q.setParam(QStringLiteral("MenuId"), menuId);
    q.open();
    const int groupColumn = at(q, "GroupId");
    const int codeColumn = at(q, "Code");
    const int nameColumn = at(q, "FullName");
    const int groupCodeColumn = at(q, "GroupCode");
    const int rightColumns[] = { at(q, "AccessRight"), at(q, "AddRight"), at(q, "ModifyRight"), at(q, "DeleteRight") };
    for (; !q.eof(); q.next()) {
        ticks.row();
        const qint64 group = q.field(groupColumn).asLargeInt();
        // When the chain is not rooted, every user goes to the unreachable part; a group that held
        // every parent read then shows an empty MissingParent.
        if (rooted && reaching.contains(group))
            can.rows.append({ text(q, codeColumn), text(q, nameColumn), text(q, groupCodeColumn), yesNo(q, rightColumns[0]), yesNo(q, rightColumns[1]),
                yesNo(q, rightColumns[2]), yesNo(q, rightColumns[3]) });
        else
            apart.rows.append({ text(q, codeColumn), text(q, nameColumn), text(q, groupCodeColumn), missing.contains(group) ? QString::number(missing.value(group)) : QString() });
    }
    // By group, then by user.
    auto byGroup = [](const QStringList& a, const QStringList& b) { return a.at(2) != b.at(2) ? a.at(2) < b.at(2) : a.at(0) < b.at(0); };
    // Ordered by group code (column 2), then by user code; the stable sort keeps the query's order
    // for rows equal in both.
    std::stable_sort(can.rows.begin(), can.rows.end(), byGroup);
    std::stable_sort(apart.rows.begin(), apart.rows.end(), byGroup);
    return { can, apart };
}

Table whoCanFlag(Connection& connection, const QString& column, bool thai, const Reading& reading)
{
    Ticks ticks(reading);
    // The flag is looked up among the known flags, and it is the flag's own column name, not the
    // given text, that is read below.
    const PrivilegeFlags::Flag* f = PrivilegeFlags::find(column.trimmed());
    if (!f)
        throw NotFound(QStringLiteral("%1 is not a privilege flag.").arg(column.trimmed()));
    Table t;
    t.title = h(thai, "ผู้ที่มีสิทธิ %1", "Active users with %1").arg(QString::fromUtf8(f->caption));
    t.columns = QStringList { QStringLiteral("Code"), QStringLiteral("FullName"), QStringLiteral("Group") };
    Query q(&connection, Sql::QWhoCanFlag);
    q.open();
    const int flagColumn = at(q, f->column);
    const int userColumn = at(q, "UserCode");
    const int nameColumn = at(q, "UserFullName");
    const int groupColumn = at(q, "Code");
    for (; !q.eof(); q.next()) {
        ticks.row();
        // One statement serves every flag: all rows are read and only those whose flag column
        // holds Y are kept.
        if (q.field(flagColumn).asString() == QLatin1String("Y"))
            t.rows.append({ text(q, userColumn), text(q, nameColumn), text(q, groupColumn) });
    }
    // Sorted by group code only, so users within a group keep the query's order.
    std::stable_sort(t.rows.begin(), t.rows.end(), [](const QStringList& a, const QStringList& b) { return a.at(2) < b.at(2); });
    return t;
}

Table dormant(Connection& connection, int days, const QDateTime& now, bool thai, const Reading& reading)
{
    Ticks ticks(reading);
    Table t;
    t.title = h(thai, "ผู้ใช้ที่ไม่ได้เข้าระบบเกิน %1 วัน", "Active users with no logon in %1 days").arg(days);
    t.columns = QStringList { QStringLiteral("Code"), h(thai, "ชื่อ", "FullName"), h(thai, "กลุ่ม", "Group"), h(thai, "วันที่สร้าง", "Created"),
        h(thai, "เข้าระบบล่าสุด", "LastLogon") };
    Query q(&connection, Sql::QDormantUsers);
    // The cut-off is `now` less `days` days, so 0 days sets it to `now` itself.
    q.setParam(QStringLiteral("Since"), now.addDays(-days));
    q.open();
    const int columns[] = { at(q, "Code"), at(q, "FullName"), at(q, "GroupCode"), at(q, "AddDate"), at(q, "LastLogon") };
    const QString never = h(thai, "ไม่เคย", "never");
    for (; !q.eof(); q.next()) {
        ticks.row();
        const QString last = text(q, columns[4]);
        // An empty last logon is shown as never, in the report's language.
        t.rows.append({ text(q, columns[0]), text(q, columns[1]), text(q, columns[2]), text(q, columns[3]), last.isEmpty() ? never : last });
    }
    return t;
}

Table trail(Connection& connection, const TrailFilter& filter, bool thai, const Reading& reading)
{
    Ticks ticks(reading);
    Table t;
    t.title = h(thai, "ประวัติการเปลี่ยนแปลงด้านความปลอดภัย", "Security trail");
    t.columns = QStringList { QStringLiteral("LogDate"), QStringLiteral("UserCode"), QStringLiteral("Workstation"), QStringLiteral("Screen"), QStringLiteral("Action"),
        QStringLiteral("TargetCode"), QStringLiteral("Detail") };
    Query q(&connection, Sql::QSecurityTrail);
    q.setParam(QStringLiteral("Since"), filter.since);
    q.setParam(QStringLiteral("UserCode"), filter.byWhom.trimmed());
    q.setParam(QStringLiteral("TargetCode"), filter.onWhom.trimmed());
    // Each filter is trimmed before it is passed, so blanks typed around a code or screen name do
    // not reach the statement.
    q.setParam(QStringLiteral("Screen"), filter.screen.trimmed());
    for (q.open(); !q.eof(); q.next()) {
        ticks.row();
        QStringList row;
        // Cells are taken by position and untrimmed, one for each column the statement returns, in
        // its order.
        for (int i = 0; i < q.columnCount(); ++i)
            row.append(q.field(i).asString());
        t.rows.append(row);
    }
    return t;
}

Table locks(Connection& connection, const QDateTime& now, bool thai, const Reading& reading)
{
    Ticks ticks(reading);
    Table t;
    t.title = h(thai, "รหัสผู้ใช้ที่ถูกระงับ", "Codes locked by failed logons");
    t.columns = QStringList { QStringLiteral("Code"), h(thai, "จำนวนครั้ง", "Failures"), h(thai, "ผิดครั้งล่าสุด", "LastFailure"), h(thai, "นาทีที่เหลือ", "MinutesLeft") };
    Query q(&connection, Sql::QLogonFailures);
    for (q.open(); !q.eof(); q.next()) {
        ticks.row();
        // Only the failure count and the last failure are needed for the lock test.
        LogonLock::State state;
        state.failures = q.field(QStringLiteral("Failures")).asInteger();
        state.lastFailure = q.field(QStringLiteral("LastFailure")).asDateTime();
        // The lock goes by the server's clock, as the logon judges it.
        const QDateTime server = q.field(QStringLiteral("ServerNow")).asDateTime();
        // Falls back to the caller's `now` when the row carries no server time.
        const QDateTime at = server.isValid() ? server : now;
        // Rows with failures but no lock in force, such as one whose time has run out, are left
        // out.
        if (LogonLock::isLocked(state, at))
            t.rows.append({ text(q, "Code"), QString::number(state.failures), dateTimeText(state.lastFailure), QString::number(LogonLock::minutesLeft(state, at)) });
    }
    return t;
}

Unlocked unlock(Connection& connection, const QString& code, int actorId, const QString& actorCode, const QString& screen, const QString& how)
{
    // The code is matched trimmed and upper-cased. With no failures an empty Unlocked is returned
    // and nothing is written; any failures are cleared and trailed even when the lock has already
    // run out, and the result then holds true and whether the lock was still in force by the
    // server's clock.
    const QString wanted = code.trimmed().toUpper();
    const LogonLock::State state = LogonLock::read(connection, wanted);
    if (state.failures == 0)
        return {};
    Unlocked result { true, LogonLock::isLocked(state, state.serverNow) };
    // The lifting and its trail row are one change.
    Transaction t(connection);
    LogonLock::clear(connection, wanted);
    // The count and the time of the last failure go into the detail, since clearing removes them
    // from the lock's own row.
    const QString detail = QStringLiteral("failed logons: %1, the last at %2; lifted by %3").arg(state.failures).arg(dateTimeText(state.lastFailure), how);
    Trail::write(connection, Trail::Actor { actorId, actorCode }, screen, Trail::Action::Unlock, wanted, detail);
    // The commit is reached only after both the clearing and the trail row have returned.
    t.commit();
    return result;
}

} // namespace Reports

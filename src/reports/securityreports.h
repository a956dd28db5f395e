#pragma once

#include "reports/reporttable.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <functional>
#include <stdexcept>

class Connection;

// The security reports the site tool prints and the security reports screen
// shows, from one implementation: a report is the same whoever asks for it.
// Each reads the configuration connection it is given with the statements of
// the catalogue; `thai` picks the language of the headings.
namespace Reports {

// A user, group or menu entry the question names is not there (or a text
// names several entries); the message says which.
class NotFound : public std::runtime_error
{
public:
    explicit NotFound(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A report that its reader stopped part-way; nothing of it is kept.
class Stopped : public std::runtime_error
{
public:
    Stopped()
        : std::runtime_error("The report was stopped.")
    {
    }
};

// Told, as a report reads, how many rows it has read so far (and once before
// each statement); answering false stops the report, which throws Stopped.
// A screen shows progress from it and lets the window paint.
using Reading = std::function<bool(qint64 rows)>;

// The entry a text names: its id, or its Thai or English description (exact,
// letter case ignored, else the one entry that contains it). Throws NotFound.
qint64 findMenuEntry(Connection& connection, const QString& idOrDescription, const Reading& reading = {});

// "dd/MM/yyyy hh:mm:ss", or the empty text for no time.
QString dateTimeText(const QDateTime& time);

Table members(Connection& connection, const QString& groupCode, bool thai, const Reading& reading = {});
Report userRights(Connection& connection, const QString& userCode, bool thai, const Reading& reading = {});
// The active users who reach the entry, by group, then apart those whose
// group holds it without a parent.
Report whoCanMenu(Connection& connection, qint64 menuId, bool thai, const Reading& reading = {});
// Throws NotFound for a column that is no privilege flag.
Table whoCanFlag(Connection& connection, const QString& column, bool thai, const Reading& reading = {});
Table dormant(Connection& connection, int days, const QDateTime& now, bool thai, const Reading& reading = {});

struct TrailFilter
{
    QDate since { 1900, 1, 1 };
    QString byWhom;
    QString onWhom;
    QString screen;
};
Table trail(Connection& connection, const TrailFilter& filter, bool thai, const Reading& reading = {});
// The codes the failed-logon lock refuses now.
Table locks(Connection& connection, const QDateTime& now, bool thai, const Reading& reading = {});

// Lifts the count of a code and writes its trail row in one transaction, the
// detail ending "lifted by <who> on <workstation> <how>". False, with nothing
// written, when the code had no count.
struct Unlocked
{
    bool done = false;
    bool wasLocked = false;
};
Unlocked unlock(Connection& connection, const QString& code, int actorId, const QString& actorCode, const QString& screen, const QString& how);

} // namespace Reports

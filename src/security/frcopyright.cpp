/*
 * Copies every menu right of a chosen group onto the group in TargetGroupId, inside a dialog.
 * Showing the dialog runs FormShow, which lists groups for the target and selects the first row.
 * Each move of the selection runs showCount, which previews the change through countCopy, reading
 * each group's rights once through the cache that rightsOf fills. Copy runs BCopyClick, which
 * reads the target's rights, calls the stored procedure and writes a trail row with the
 * difference, all in one transaction. Closing goes through done and FormClose, which empty the
 * cache and close the query.
 */
#include "security/frcopyright.h"
#include "security/reservedcodes.h"

#include "config/dmconfig.h"
#include "config/securitytrail.h"
#include "config/sqlcatalogue.h"
#include "db/connection.h"
#include "db/field.h"
#include "db/query.h"
#include "db/storedproc.h"
#include "dialogs/searchmodel.h"
#include "toolkit/guard.h"
#include "toolkit/prompts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

TFrCopyRight* FrCopyRight = nullptr;

namespace {

// Gives back the connection passed in, or else the configuration module's one, and throws
// logic_error when there is neither. The constructor calls it for both the query and the stored
// procedure, so the two use the same connection.
Connection* configConnection(Connection* given)
{
    if (given)
        return given;
    if (!DmConfig)
        throw std::logic_error("the copy dialog needs the configuration data module");
    return DmConfig->DmCfg;
}

} // namespace

TFrCopyRight::TFrCopyRight(QWidget* parent, Connection* connection)
    : QDialog(parent)
    , QUser(new Query(configConnection(connection), Sql::QCopyRightGroups, this))
    , DUser(new SearchModel(QUser, this))
    , PCopy(new StoredProc(configConnection(connection), QStringLiteral("CopyUserRights"), this))
{
    setObjectName(QStringLiteral("FrCopyRight"));
    setWindowTitle(QStringLiteral("Copy สิทธิ์จาก User อื่น"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The parameters are declared once here and BCopyClick only sets their values, so these names
    // have to match the procedure's parameters.
    PCopy->addParam(QStringLiteral("Result"), ProcParam::Return, QMetaType::Int);
    PCopy->addParam(QStringLiteral("@FromUser"), ProcParam::In, QMetaType::Int);
    PCopy->addParam(QStringLiteral("@ToUser"), ProcParam::In, QMetaType::Int);

    DUser->setColumns({ { QStringLiteral("Code"), QStringLiteral("Code"), 0 }, { QStringLiteral("FullName"), QStringLiteral("Full Name"), 0 } });
    UserGrid = new QTableView(this);
    UserGrid->setObjectName(QStringLiteral("UserGrid"));
    UserGrid->setModel(DUser);
    UserGrid->setToolTip(QStringLiteral("คลิ๊ก User ต้นแบบที่ต้องการ"));
    UserGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    UserGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    UserGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    UserGrid->verticalHeader()->hide();
    UserGrid->horizontalHeader()->setStretchLastSection(true);
    UserGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    UserGrid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Code 10 characters, Full Name 60.
    const int character = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // With a '0' 7 pixels wide, the Code column is 78 pixels and Full Name is 428.
    UserGrid->setColumnWidth(0, 10 * character + 8);
    UserGrid->setColumnWidth(1, 60 * character + 8);

    BCopy = new QPushButton(QStringLiteral("Copy"), this);
    BCopy->setObjectName(QStringLiteral("BCopy"));
    BClose = new QPushButton(QStringLiteral("Close"), this);
    BClose->setObjectName(QStringLiteral("BClose"));
    // Turning off auto-default means neither button becomes the default button that Return presses
    // while the grid has focus.
    for (QPushButton* b : { BCopy, BClose })
        b->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BCopy);
    buttons->addWidget(BClose);
    buttons->addStretch(1);
    // What a copy from the chosen group would do to the target, before Copy.
    CountLabel = new QLabel(this);
    CountLabel->setObjectName(QStringLiteral("CountLabel"));
    auto* left = new QVBoxLayout;
    left->addWidget(UserGrid, 1);
    left->addWidget(CountLabel);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    // The width allows 90 characters plus 120 pixels, which is 750 pixels for a 7-pixel '0'.
    resize(20 * character + 70 * character + 120, 360);

    connect(BCopy, &QPushButton::clicked, this, [this] {
        guarded([this] { BCopyClick(); });
        accept(); // whatever the copy did
    });
    connect(BClose, &QPushButton::clicked, this, [this] { BCloseClick(); });
    // This also fires when FormShow selects the first row, so the preview appears without a click.
    connect(UserGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { guarded([this] { showCount(); }); });
}

TFrCopyRight::~TFrCopyRight()
{
    // The global is cleared only when it points at this instance, so destroying any other instance
    // leaves it alone.
    if (FrCopyRight == this)
        FrCopyRight = nullptr;
}

QString TFrCopyRight::accessCode() { return QStringLiteral("kelvaronpiq"); }

void TFrCopyRight::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show requested by code reloads the list. A show from the window system, such as a
    // restore after minimising, keeps the current choice.
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void TFrCopyRight::done(int result)
{
    // accept and reject both end here, so FormClose runs on every way out and always before the
    // dialog hides.
    guarded([this] { FormClose(); });
    QDialog::done(result);
}

void TFrCopyRight::FormShow()
{
    // Emptying the cache means rights read during an earlier showing, perhaps before a copy
    // changed the target, are never reused.
    m_readRights.clear();
    QUser->close();
    QUser->setParam(QStringLiteral("ToUser"), TargetGroupId);
    QUser->open();
    UserGrid->setFocus();
    // If the list is empty, no row is current and showCount clears the label.
    if (DUser->rowCount() > 0) {
        UserGrid->setCurrentIndex(DUser->index(0, 0));
        UserGrid->scrollToTop();
    }
}

void TFrCopyRight::FormClose()
{
    m_readRights.clear();
    QUser->close();
    CountLabel->clear();
}

TFrCopyRight::Count TFrCopyRight::countCopy(Connection& connection, int fromGroupId, int toGroupId)
{
    return countCopy(Trail::storedRights(connection, fromGroupId), Trail::storedRights(connection, toGroupId));
}

// Example: source {1:"A", 2:"B"} and target {2:"C", 3:"D"} give gained 1 (entry 1), changed 1
// (entry 2) and lost 1 (entry 3). An entry with equal text in both maps is not counted.
TFrCopyRight::Count TFrCopyRight::countCopy(const QMap<int, QString>& source, const QMap<int, QString>& target)
{
    // The copy replaces the target's rows by the source's: an entry gained or
    // lost is a row that comes or goes (the tree shows an entry by its row).
    Count count;
    for (auto it = source.constBegin(); it != source.constEnd(); ++it) {
        const auto old = target.constFind(it.key());
        if (old == target.constEnd())
            ++count.gained;
        else if (old.value() != it.value())
            ++count.changed;
    }
    for (auto it = target.constBegin(); it != target.constEnd(); ++it) {
        if (!source.contains(it.key()))
            ++count.lost;
    }
    return count;
}

// The count is a preview: each group's rights are read once while the dialog
// is open, however often the choice moves (at a site every read is a trip,
// and a large group's rows many thousand). The copy itself reads what its
// trail needs inside its transaction.
QMap<int, QString> TFrCopyRight::rightsOf(int groupId)
{
    auto it = m_readRights.constFind(groupId);
    if (it == m_readRights.constEnd())
        it = m_readRights.insert(groupId, Trail::storedRights(*QUser->connection(), groupId));
    return it.value(); // shared, not copied
}

void TFrCopyRight::showCount()
{
    const QModelIndex current = UserGrid->currentIndex();
    if (!QUser->isOpen() || QUser->isEmpty() || !current.isValid()) {
        CountLabel->clear();
        return;
    }
    const int from = QUser->value(current.row(), QUser->columnIndex(QStringLiteral("Id"))).toInt();
    const QMap<int, QString> source = rightsOf(from);
    const Count c = countCopy(source, rightsOf(TargetGroupId));
    // Without DmConfig the text falls back to English.
    const bool thai = DmConfig && DmConfig->ThaiLanguage;
    CountLabel->setText(thai ? QStringLiteral("เมื่อ Copy กลุ่มนี้จะได้เมนูเพิ่ม %1 รายการ เสียไป %2 รายการ สิทธิ์เปลี่ยน %3 รายการ").arg(c.gained).arg(c.lost).arg(c.changed)
                             : QStringLiteral("A copy gains %1 entries, loses %2, changes the rights of %3.").arg(c.gained).arg(c.lost).arg(c.changed));
}

void TFrCopyRight::BCloseClick() { reject(); }

bool TFrCopyRight::mayCopyFrom(const QString& groupCode) const
{
    // The ZAQ user is never asked for the code.
    if (DmConfig && Reserved::loggedOnIsZaq(DmConfig->UserCode))
        return true;
    // The built-in group holds every entry, as the group "ZAQ" does.
    if (!Reserved::isGuardedModelGroup(groupCode))
        return true;
    const bool thai = DmConfig && DmConfig->ThaiLanguage;
    QString typed;
    if (!prompts().input(thai ? QStringLiteral("กรุณาป้อนรหัสผ่าน") : QStringLiteral("Please Enter Password"),
            thai ? QStringLiteral("รหัสผ่าน") : QStringLiteral("Password"), typed))
        typed.clear(); // Cancel counts as an empty text
    // The comparison is exact and case-sensitive.
    return typed == accessCode();
}

void TFrCopyRight::BCopyClick()
{
    if (!QUser->isOpen() || QUser->isEmpty())
        return;
    const QModelIndex current = UserGrid->currentIndex();
    // If no row is current, the copy uses the first row, the one FormShow selects.
    const int row = current.isValid() ? current.row() : 0;
    const int from = QUser->value(row, QUser->columnIndex(QStringLiteral("Id"))).toInt();
    const QString code = Field(QString(), QUser->value(row, QUser->columnIndex(QStringLiteral("Code")))).asString();
    if (!mayCopyFrom(code))
        return;
    // The read of the target's rights, the procedure and the trail row all share this transaction.
    // commit is reached only if none of them threw.
    Transaction transaction(*QUser->connection());
    // Reading the rights inside the transaction means the difference shows only what the procedure
    // itself changed.
    const QMap<int, QString> before = Trail::storedRights(*QUser->connection(), TargetGroupId);
    PCopy->close();
    PCopy->setParam(QStringLiteral("@FromUser"), from);
    PCopy->setParam(QStringLiteral("@ToUser"), TargetGroupId);
    PCopy->execProc();
    // The trail says what the copy changed, as a rights save does.
    const QString changes = Trail::rightsChanges(Trail::diffRights(before, Trail::storedRights(*QUser->connection(), TargetGroupId)));
    Trail::write(*QUser->connection(), Trail::loggedOn(), QStringLiteral("copy rights"), Trail::Action::Copy, TargetGroupCode,
        Trail::copyDetail(code) + (changes.isEmpty() ? QStringLiteral(": nothing changed") : QStringLiteral(": ") + changes));
    transaction.commit();
    // This message appears only after the commit has succeeded.
    prompts().information(QStringLiteral("Copy OK !!!!"));
}

TFrCopyRight& copyRightDialog()
{
    // Created on first use with no parent, so the constructor falls back to the configuration
    // module's connection.
    if (!FrCopyRight)
        FrCopyRight = new TFrCopyRight;
    return *FrCopyRight;
}

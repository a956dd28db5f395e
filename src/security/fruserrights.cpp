/*
 * Edits the menu rights of one user group on a grid with four rights columns (Access, Add, Modify,
 * Delete) backed by RightsModel. UserCodeExit looks the group up through QGroup and refuses
 * reserved groups unless Reserved::loggedOnIsZaq accepts the logged-on user. It also refuses
 * inactive groups, then loads the rights and sets CurrentGroupId and m_everyEntry. Double-clicks,
 * header clicks and the context menu change only the model; AcSaveExecute writes it in one
 * transaction and adds a trail entry. AcNewExecute clears that state, so save, copy and header
 * clicks act only after a group has loaded.
 */
#include "security/fruserrights.h"

#include "config/dmconfig.h"
#include "config/securitytrail.h"
#include "config/sqlcatalogue.h"
#include "db/batchinsert.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/query.h"
#include "db/storedproc.h"
#include "dialogs/codeboxexit.h"
#include "dialogs/codesearch.h"
#include "security/frcopyright.h"
#include "security/progresspacer.h"
#include "security/rightscascade.h"
#include "security/rightsmodel.h"
#include "security/reservedcodes.h"
#include "toolkit/checkboxcell.h"
#include "toolkit/guard.h"
#include "toolkit/prompts.h"
#include "toolkit/uppercasevalidator.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Rights are held as the strings "Y" and "N"; rights[0] of a row is its Access right, the one that
// decides whether the row is saved at all.
const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");
const QString kPleaseWait = QStringLiteral("กรุณารอสักครู่ ........");

// Falls back to English when DmConfig is not set.
bool thai() { return DmConfig && DmConfig->ThaiLanguage; }

} // namespace

TFrUserRights::TFrUserRights(QWidget* parent, TFrCopyRight* copyDialog)
    : TFrForm(parent)
    , QRights(new RightsModel(this))
    , QGroup(new Query(DmConfig->DmCfg, Sql::QRightsGroup, this))
    , SpDeleteOldRight(new StoredProc(DmConfig->DmCfg, QStringLiteral("DELETEOLDRIGHT"), this))
    , m_copyDialog(copyDialog)
{
    setObjectName(QStringLiteral("FrUserRights"));
    // The parameters are declared once here; AcSaveExecute only fills @OldId before each run.
    SpDeleteOldRight->addParam(QStringLiteral("Result"), ProcParam::Return, QMetaType::Int);
    SpDeleteOldRight->addParam(QStringLiteral("@OldId"), ProcParam::In, QMetaType::Int);

    GroupBox1 = new QGroupBox(Client);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Label2 = new QLabel(GroupBox1);
    Label2->setObjectName(QStringLiteral("Label2"));
    UserCode = new QLineEdit(GroupBox1);
    UserCode->setObjectName(QStringLiteral("UserCode"));
    UserCode->setValidator(new UpperCaseValidator(UserCode));
    UserCode->setFixedWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 12);
    Label2->setBuddy(UserCode);
    BtSearchUser = makeSearchUserButton(GroupBox1);
    UserName = new QLabel(GroupBox1);
    UserName->setObjectName(QStringLiteral("UserName"));
    auto* box = new QHBoxLayout(GroupBox1);
    box->addWidget(Label2);
    box->addWidget(UserCode);
    box->addWidget(BtSearchUser);
    box->addWidget(UserName, 1);

    DgRights = new QTableView(Client);
    DgRights->setObjectName(QStringLiteral("DgRights"));
    DgRights->setModel(QRights);
    m_checkCells = new CheckBoxCell(DgRights);
    DgRights->setItemDelegate(m_checkCells);
    // Cells are never edited in place; values change through the check-box delegate and the
    // handlers wired below.
    DgRights->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DgRights->setSelectionMode(QAbstractItemView::SingleSelection);
    DgRights->setWordWrap(false);
    DgRights->verticalHeader()->hide();
    // One height for every row, so twenty thousand rows cost only those on the screen.
    DgRights->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DgRights->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* titles = DgRights->horizontalHeader();
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setSectionResizeMode(QHeaderView::Fixed);
    titles->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: grey; color: white; font-weight: bold;"
                                         " border: 1px outset lightgrey; padding: 2px; }"));
    // Widths scale with the font. For example, with an 8-pixel '0' the description is 440, each
    // rights column 60, and the minimum width 440 + 240 + 24 = 704.
    const int character = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    DgRights->setColumnWidth(RightsModel::Description, 55 * character);
    for (int c = RightsModel::Access; c < RightsModel::ColumnCount; ++c)
        DgRights->setColumnWidth(c, 6 * character + 12);
    DgRights->setMinimumSize(55 * character + 4 * (6 * character + 12) + 24, 420);

    PopupMenu1 = new QMenu(DgRights);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    SelectAll1 = PopupMenu1->addAction(QStringLiteral("Select All"));
    SelectAll1->setObjectName(QStringLiteral("SelectAll1"));
    UnSelectAll1 = PopupMenu1->addAction(QStringLiteral("UnSelect All"));
    UnSelectAll1->setObjectName(QStringLiteral("UnSelectAll1"));
    DgRights->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request gives a point in viewport coordinates, so it is mapped through the viewport
    // before the menu opens.
    connect(DgRights, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu1->popup(DgRights->viewport()->mapToGlobal(at)); });
    connect(SelectAll1, &QAction::triggered, this, [this] { guarded([this] { SelectAll1Click(); }); });
    connect(UnSelectAll1, &QAction::triggered, this, [this] { guarded([this] { UnSelectAll1Click(); }); });

    connect(DgRights, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // The first click of the double-click toggled a check box; the double-click decides instead.
        m_checkCells->undoLastToggle(index);
        guarded([this, index] { DgRightsDblClick(index.row()); });
    });
    connect(titles, &QHeaderView::sectionClicked, this,
        [this](int column) { guarded([this, column] { DgRightsTitleButtonClick(column); }); });

    attachCodeSearch(UserCode, BtSearchUser, true);
    // UserCodeExit is the only step that loads a group and sets CurrentGroupId.
    attachCodeExit(UserCode, [this] { UserCodeExit(); });

    auto* layout = new QVBoxLayout(Client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GroupBox1);
    layout->addWidget(DgRights, 1);

    SetLanguageCaptions();
}

TFrUserRights::~TFrUserRights() = default;

void TFrUserRights::SetLanguageCaptions()
{
    const bool t = thai();
    Label2->setText(t ? QStringLiteral("ชื่อกลุ่ม") : QStringLiteral("User Group"));
    QRights->setTitle(RightsModel::Description, t ? QStringLiteral("รายละเอียดเมนู") : QStringLiteral("Menu Description"));
    QRights->setTitle(RightsModel::Access, t ? QStringLiteral("เข้าดู") : QStringLiteral("Access"));
    QRights->setTitle(RightsModel::Add, t ? QStringLiteral("เพิ่ม") : QStringLiteral("Add"));
    QRights->setTitle(RightsModel::Modify, t ? QStringLiteral("แก้") : QStringLiteral("Modify"));
    QRights->setTitle(RightsModel::Delete, t ? QStringLiteral("ลบ") : QStringLiteral("Delete"));
}

// Captions are set again on each show because ToolBar1Click may have switched the language. The
// qualified call runs this class's reset even where a subclass overrides it.
void TFrUserRights::FormShow()
{
    SetLanguageCaptions();
    TFrForm::FormShow();
    TFrUserRights::AcNewExecute();
}

void TFrUserRights::AcNewExecute()
{
    TFrForm::AcNewExecute();
    UserCode->clear();
    UserName->clear();
    // A zero id makes header clicks and copy do nothing until a group is loaded again.
    CurrentGroupId = 0;
    BCopy->show();
    AcCopy->setEnabled(false);
    QRights->clear();
    QGroup->close();
    AcSave->setEnabled(false);
    UserCode->setFocus();
}

void TFrUserRights::ToolBar1Click()
{
    if (DmConfig)
        DmConfig->ThaiLanguage = !DmConfig->ThaiLanguage;
    SetLanguageCaptions();
}

// Leaves CurrentGroupId and the grid as they were; only the field is cleared.
void TFrUserRights::refuseCode(const QString& message)
{
    prompts().information(message);
    UserCode->clear();
    UserCode->setFocus();
}

void TFrUserRights::UserCodeExit()
{
    // Compared as the lookup sees it: neither blanks nor letter case hide the reserved group.
    const bool zaq = Reserved::loggedOnIsZaq(DmConfig->UserCode);
    if (Reserved::isSystemGroup(UserCode->text()) && !zaq) {
        prompts().information(QStringLiteral("Group Code Not Allow !!!"));
        // The lookup below still runs, with an empty code, so the refusal that follows also comes
        // from the eof check.
        UserCode->clear();
    }
    QGroup->close();
    QGroup->setParam(QStringLiteral("GetUser"), UserCode->text().trimmed());
    QGroup->setParam(QStringLiteral("isDepartment"), kYes);
    QGroup->open();
    // The row found decides as well, whatever spelling matched it.
    if (QGroup->eof() || (Reserved::isSystemGroup(QGroup->field(QStringLiteral("Code")).asString()) && !zaq))
        return refuseCode(QStringLiteral("ไม่พบรหัสกลุ่มผู้ใช้งาน ...."));
    // Any value other than exactly "Y" counts as inactive.
    if (QGroup->field(QStringLiteral("Active")).asString() != kYes)
        return refuseCode(QStringLiteral("ผู้ใช้งานนี้ถูกระงับการใช้โปรแกรม\rไม่สามารถกำหนดสิทธิ์การใช้งานได้"));
    CurrentGroupId = QGroup->field(QStringLiteral("Id")).asInteger();
    UserName->setText(QGroup->field(QStringLiteral("FullName")).asString());

    // A system group lists every menu entry. Other groups list only entries the administrator's
    // own group (DmConfig->GroupId) has, which is why MasterId is bound only then. Save reads
    // m_everyEntry to choose how old rows are removed.
    const bool everyEntry = Reserved::isSystemGroup(QGroup->field(QStringLiteral("Code")).asString());
    m_everyEntry = everyEntry;
    Query rights(DmConfig->DmCfg, Sql::QRights(thai(), everyEntry));
    rights.setParam(QStringLiteral("GetId"), CurrentGroupId);
    if (!everyEntry)
        rights.setParam(QStringLiteral("MasterId"), DmConfig->GroupId);
    rights.open();
    // The model keeps its own rows, so the query can be closed at once.
    QRights->load(rights);
    rights.close();

    if (QRights->rowCount() > 0)
        DgRights->setCurrentIndex(QRights->index(0, 0));
    DgRights->scrollToTop();
    // Save and copy become available only once a group has loaded.
    AcSave->setEnabled(true);
    AcCopy->setEnabled(true);
    DgRights->setFocus();
}

void TFrUserRights::DgRightsDblClick(int row)
{
    if (row < 0 || row >= QRights->rowCount())
        return;
    // The new value depends on rights[0] alone: Access "Y" gives "N", anything else gives "Y". It
    // is kept in ToggleValue because SearchParent applies the same value to the rows below.
    ToggleValue = QRights->row(row).rights[0] == kYes ? kNo : kYes;
    QRights->setRights(row, ToggleValue);
    SearchParent(QRights->row(row).id, row);
}

// Every row cascadeRows returns gets ToggleValue. The grid is then refreshed as one span from the
// clicked row to the furthest row touched; for example, row 10 with rows 11, 12 and 15 below
// refreshes 10 to 15.
void TFrUserRights::SearchParent(qint64 menuId, int row)
{
    // The parent links are read once for the whole walk, and rows are found by
    // the grid's index: one statement, whatever the size of the branch.
    const QVector<int> below = cascadeRows(m_menuLinks.read(DmConfig->DmCfg), menuId, row, QRights->rowIndex(), QRights->repeatedRows());
    int last = row;
    for (const int r : below) {
        QRights->setRights(r, ToggleValue);
        last = std::max(last, r);
    }
    QRights->refresh(row, last);
}

void TFrUserRights::DgRightsTitleButtonClick(int column)
{
    // Only the four rights react: the description is the menu's, not the group's.
    // A loaded group asks even when its grid has no rows; before a group is
    // loaded there is no grid to set.
    if (column <= RightsModel::Description || column >= RightsModel::ColumnCount || CurrentGroupId <= 0)
        return;
    // Yes writes "Y" into the clicked column of every row, No writes "N", and Cancel leaves the
    // grid unchanged.
    const Prompts::Answer answer = prompts().yesNoCancel(QStringLiteral("กรุณาเลือกค่าที่ต้องการกำหนด"));
    if (answer == Prompts::Answer::Cancel)
        return;
    const QString value = answer == Prompts::Answer::Yes ? kYes : kNo;
    setStatusText(1, kPleaseWait);
    // The loop never returns to the event loop, so the status bar is painted by hand.
    StatusBar1->repaint();
    ProgressPacer pacer;
    const int rows = QRights->rowCount();
    for (int r = 0; r < rows; ++r) {
        // ProgressPacer limits the status updates, so a long grid is not slowed by a repaint on
        // every row.
        if (pacer.due()) {
            setStatusText(1, QStringLiteral("Set ") + QRights->row(r).description);
            StatusBar1->repaint();
        }
        QRights->setRight(r, RightsModel::Column(column), value);
    }
    // The current cell moves to the first row and keeps its column.
    DgRights->setCurrentIndex(QRights->index(0, DgRights->currentIndex().isValid() ? DgRights->currentIndex().column() : 0));
    DgRights->scrollToTop();
    // One refresh after the loop replaces one per row.
    QRights->refreshAll();
    setStatusText(1, QString());
    DgRights->setFocus();
}

// Unlike the header handler, this sets all four rights of each row. It repaints in chunks as the
// pacer fires: shown is the first row not yet refreshed. For example, with 1000 rows and the pacer
// due at row 300, rows 0 to 300 are refreshed, shown becomes 301, and the last call covers 301 to
// 999.
void TFrUserRights::setEveryRow(const QString& value)
{
    setStatusText(1, kPleaseWait);
    StatusBar1->repaint();
    const QModelIndex remembered = DgRights->currentIndex();
    ProgressPacer pacer;
    const int rows = QRights->rowCount();
    int shown = 0; // rows the grid has been told about
    for (int r = 0; r < rows; ++r) {
        QRights->setRights(r, value);
        if (pacer.due()) {
            setStatusText(1, QStringLiteral("Set ") + QRights->row(r).description);
            QRights->refresh(shown, r);
            shown = r + 1;
            StatusBar1->repaint();
            DgRights->viewport()->repaint();
        }
    }
    QRights->refresh(shown, rows - 1);
    // The status bar keeps the caption of the last row rather than being cleared.
    if (rows > 0)
        setStatusText(1, QStringLiteral("Set ") + QRights->row(rows - 1).description);
    if (remembered.isValid())
        DgRights->setCurrentIndex(remembered);
}

void TFrUserRights::SelectAll1Click() { setEveryRow(kYes); }

void TFrUserRights::UnSelectAll1Click() { setEveryRow(kNo); }

void TFrUserRights::AcSaveExecute()
{
    if (!prompts().confirmBlue(QStringLiteral("Confirm Save?")))
        return;
    Connection& connection = *DmConfig->DmCfg;
    // Every statement below runs on this connection, and nothing is committed unless the save
    // reaches commit(); any throw before that skips the commit.
    Transaction transaction(connection);
    // The group may have been deleted by another workstation since it was
    // loaded; its rights would be left behind for an id nobody has. Touching
    // its row also holds off a deletion until this save is committed.
    Query group(&connection, Sql::LockGroupRow);
    group.setParam(QStringLiteral("Id"), CurrentGroupId);
    // A count of zero means no group row matched the id.
    if (group.execSql() == 0)
        throw DbError(QStringLiteral("The group %1 no longer exists: another workstation has deleted it. Nothing was saved.")
                          .arg(UserCode->text().trimmed()));
    // The group's rights as stored, read inside the save: the trail names what this save changes.
    const QMap<int, QString> before = Trail::storedRights(connection, CurrentGroupId);
    QMap<int, QString> after;
    // A system group's grid holds every entry, so the stored procedure clears all its old rows and
    // none of them is carried into after.
    if (m_everyEntry) {
        SpDeleteOldRight->close();
        SpDeleteOldRight->setParam(QStringLiteral("@OldId"), CurrentGroupId);
        SpDeleteOldRight->execProc();
    } else {
        // The grid lists only the entries the administrator's own group has;
        // the rights a more privileged administrator gave on other entries
        // are not this save's to take away.
        Query remove(&connection, Sql::DeleteListedRights);
        remove.setParam(QStringLiteral("GetId"), CurrentGroupId);
        remove.setParam(QStringLiteral("MasterId"), DmConfig->GroupId);
        remove.execSql();
        // Stored entries the grid does not list are untouched by the delete, so they are copied
        // into after unchanged. For example, with before {5:"YYNN", 9:"YNNN"} and only entry 5 on
        // the grid, 9 stays "YNNN" and is not reported as removed.
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (QRights->rowOf(it.key()) < 0)
                after.insert(it.key(), it.value());
        }
    }
    BatchInsert insert(connection, Sql::UserRightRows.table, Sql::UserRightRows.columns);
    for (const RightsRow& row : QRights->rows()) {
        if (row.rights[0] != kYes)
            continue; // an entry the group cannot open keeps no row, whatever its other rights say
        insert.add({ CurrentGroupId, row.id, row.rights[0], row.rights[1], row.rights[2], row.rights[3] });
        // The four letters are joined, e.g. "YNYN", so that diffRights can compare them with
        // before.
        after.insert(int(row.id), row.rights[0] + row.rights[1] + row.rights[2] + row.rights[3]);
    }
    insert.finish();
    // The trail is written inside the transaction, so it is committed together with the rights.
    writeTrail(before, after);
    transaction.commit();
    // A completed save clears the form, so the next group has to be entered again.
    TFrUserRights::AcNewExecute();
}

// One row for the save: the entries whose four rights it changed, by their captions on the grid.
void TFrUserRights::writeTrail(const QMap<int, QString>& before, const QMap<int, QString>& after)
{
    // Entries that are not on the grid keep whatever caption diffRights gave them. An empty diff
    // still writes one trail row, with the text "no change".
    QList<Trail::RightsChange> changes = Trail::diffRights(before, after);
    for (Trail::RightsChange& c : changes) {
        const int r = QRights->rowOf(c.menuId);
        if (r >= 0)
            c.caption = QRights->row(r).description.trimmed();
    }
    Trail::write(*DmConfig->DmCfg, Trail::loggedOn(), QStringLiteral("rights"), Trail::Action::Rights, UserCode->text().trimmed(),
        changes.isEmpty() ? QStringLiteral("no change") : Trail::rightsChanges(changes));
}

void TFrUserRights::AcCopyExecute()
{
    // Nothing happens until a group has loaded through UserCodeExit.
    if (UserCode->text().trimmed().isEmpty() || CurrentGroupId <= 0)
        return;
    TFrCopyRight& copy = m_copyDialog ? *m_copyDialog : copyRightDialog();
    copy.TargetGroupId = CurrentGroupId;
    copy.TargetGroupCode = UserCode->text().trimmed();
    // The form is cleared only when the copy dialog is accepted.
    if (copy.exec() == QDialog::Accepted)
        TFrUserRights::AcNewExecute();
}

/*
 * Builds a dialog of six report pages: group members, a user's rights, who can use a menu entry or
 * privilege, dormant accounts, the change trail and locked codes. Each page has its own filter row
 * and a read-only grid over a ReportModel. Show reads the current page's report through the
 * Reports functions, passing them a callback that drives a delayed progress dialog with Stop, then
 * puts the result into that page's model. Export and print use the report the page already shows,
 * reading it first when it is empty, and m_busy keeps a second read, export or print from starting
 * while one runs. The Who can page shares one menu query with a tree whose chosen entry fills the
 * entry field.
 */
#include "reports/frsecurityreports.h"

#include "config/dmconfig.h"
#include "config/securitytrail.h"
#include "config/sqlcatalogue.h"
#include "db/connection.h"
#include "db/query.h"
#include "mainmenu/menutree.h"
#include "reports/privilegeflags.h"
#include "reports/reportexport.h"
#include "reports/reportmodel.h"
#include "reports/securityreports.h"
#include "toolkit/guard.h"
#include "toolkit/prompts.h"
#include "workstation/clock.h"
#include "workstation/workstation.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

namespace {

// Picks the Thai text, decoded as UTF-8, or the English one, read as Latin-1.
QString t2(bool thai, const char* thaiText, const char* english) { return thai ? QString::fromUtf8(thaiText) : QString::fromLatin1(english); }

// A read, export or print that has run for a moment shows a window-modal
// progress dialog with Stop: the screen's own buttons wait while it shows, the
// window keeps painting, and Stop is heard at the next step. Everything stays
// on the user-interface thread, with the one configuration connection; the
// steps come often (every few hundred rows, every page) and events are let in
// at most every few dozen milliseconds, so the work itself is hardly slowed.
class LongWork
{
public:
    LongWork(QWidget* owner, const QString& stop, int delayMs)
        : m_owner(owner)
        , m_stop(stop)
        , m_delay(delayMs)
    {
        // The delay counts from when the work began, not from its first step.
        m_started.start();
    }

    // False once Stop was pressed. `total` 0 for a count not known ahead.
    bool step(const QString& label, qint64 done, qint64 total)
    {
        if (!m_dialog) {
            // Until the delay has passed, no dialog exists and every step answers go on; Stop
            // cannot be pressed before it is shown.
            if (m_started.elapsed() < m_delay)
                return true;
            // A range of 0 to 0 shows a busy indicator until a step brings a known total.
            m_dialog = std::make_unique<QProgressDialog>(label, m_stop, 0, 0, m_owner);
            m_dialog->setObjectName(QStringLiteral("Progress"));
            m_dialog->setWindowTitle(m_owner->windowTitle());
            m_dialog->setMinimumWidth(360);
            m_dialog->setWindowModality(Qt::WindowModal);
            // The dialog shows at once, because the delay is already counted by m_started.
            m_dialog->setMinimumDuration(0);
            // Reaching the maximum neither hides nor resets the dialog while the work goes on.
            m_dialog->setAutoClose(false);
            m_dialog->setAutoReset(false);
            m_dialog->show();
        } else if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < 40) {
            return !m_dialog->wasCanceled();
        }
        m_dialog->setLabelText(label);
        if (total > 0) {
            // A known total switches to percent: 1500 of 6000 done gives 25, and qMin caps the
            // value at 100 when done runs past the total.
            m_dialog->setMaximum(100);
            m_dialog->setValue(int(qMin<qint64>(100, done * 100 / total)));
        }
        // This pass lets the window paint and the Stop click arrive; wasCanceled reads it right
        // after.
        QCoreApplication::processEvents();
        m_sinceEvents.start();
        return !m_dialog->wasCanceled();
    }
    // Without a dialog nothing could be stopped, so this is false.
    bool stopped() const { return m_dialog && m_dialog->wasCanceled(); }

private:
    QWidget* m_owner;
    QString m_stop;
    int m_delay;
    QElapsedTimer m_started;
    QElapsedTimer m_sinceEvents;
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace

TFrSecurityReports::TFrSecurityReports(QWidget* parent, Connection* connection)
    : QDialog(parent)
    , m_connection(connection)
{
    // Without a connection given, connection() goes through DmConfig, so the dialog refuses to be
    // built when both are missing.
    if (!m_connection && !DmConfig)
        throw std::logic_error("the security reports need the configuration data module");
    setObjectName(QStringLiteral("FrSecurityReports"));
    // The language is read once; every caption keeps it for the dialog's life.
    const bool th = thai();
    setWindowTitle(t2(th, "รายงานความปลอดภัย", "Security Reports"));

    GroupBox = new QComboBox(this);
    GroupBox->setObjectName(QStringLiteral("GroupBox"));
    UserCodeEdit = new QLineEdit(this);
    UserCodeEdit->setObjectName(QStringLiteral("UserCodeEdit"));
    UserCodeEdit->setPlaceholderText(t2(th, "รหัสผู้ใช้", "User code"));
    EntryEdit = new QLineEdit(this);
    EntryEdit->setObjectName(QStringLiteral("EntryEdit"));
    EntryEdit->setPlaceholderText(t2(th, "เลขที่หรือชื่อเมนู", "Menu id or description"));
    EntryTree = new QTreeView(this);
    EntryTree->setObjectName(QStringLiteral("EntryTree"));
    EntryTree->setHeaderHidden(true);
    // Rows of one height, so that a menu of tens of thousands of entries scrolls
    // without measuring each.
    EntryTree->setUniformRowHeights(true);
    EntryTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The whole menu from one query, as the main window's tree is built.
    m_entryQuery = new Query(&this->connection(), Sql::QMenuAll, this);
    m_entryTree = new MenuTreeBinding(EntryTree, m_entryQuery, this);
    // Entries whose PARENT converts to 0 are the top level of the tree.
    m_entryTree->setRootValue(QStringLiteral("0"));
    // In the words of the user's own tree: Thai with English after it, or English.
    if (th)
        m_entryTree->setTextColumns(QStringLiteral("Description"), QStringLiteral("DescEnglish"));
    else
        m_entryTree->setTextColumns(QStringLiteral("DescEnglish"));
    FlagBox = new QComboBox(this);
    FlagBox->setObjectName(QStringLiteral("FlagBox"));
    // The first item carries empty data, which fill takes as a menu entry read; every other item
    // carries the privilege's column name.
    FlagBox->addItem(t2(th, "(เมนู)", "(menu entry)"), QString());
    for (const PrivilegeFlags::Flag& f : PrivilegeFlags::all())
        FlagBox->addItem(QString::fromUtf8(f.caption), QLatin1String(f.column));
    DaysBox = new QSpinBox(this);
    DaysBox->setObjectName(QStringLiteral("DaysBox"));
    // The window runs from 0 to 36500 days, and 90 is the default.
    DaysBox->setRange(0, 36500);
    DaysBox->setValue(90);
    DaysBox->setSuffix(t2(th, " วัน", " days"));
    // The trail starts 30 days before the clock's today unless changed.
    SinceEdit = new QDateEdit(currentClock().today().addDays(-30), this);
    SinceEdit->setObjectName(QStringLiteral("SinceEdit"));
    SinceEdit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    SinceEdit->setCalendarPopup(true);
    ByWhomEdit = new QLineEdit(this);
    ByWhomEdit->setObjectName(QStringLiteral("ByWhomEdit"));
    ByWhomEdit->setPlaceholderText(t2(th, "ผู้แก้ไข", "By whom"));
    OnWhomEdit = new QLineEdit(this);
    OnWhomEdit->setObjectName(QStringLiteral("OnWhomEdit"));
    OnWhomEdit->setPlaceholderText(t2(th, "ผู้ถูกแก้ไข", "On whom"));
    ScreenEdit = new QLineEdit(this);
    ScreenEdit->setObjectName(QStringLiteral("ScreenEdit"));
    ScreenEdit->setPlaceholderText(t2(th, "หน้าจอ", "Screen"));
    BUnlock = new QPushButton(t2(th, "ปลดล็อก", "Unlock"), this);
    BUnlock->setObjectName(QStringLiteral("BUnlock"));

    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    auto label = [this](const QString& text) { return new QLabel(text, this); };
    // Tabs are added in Page order, and makePage appends the grid and model in the same order, so
    // a tab index, its grid and its model all mean the same page; the casts of currentIndex to
    // Page rely on this.
    Pages->addTab(makePage(Members, { label(t2(th, "กลุ่ม", "Group")), GroupBox }), t2(th, "สมาชิกกลุ่ม", "Members"));
    Pages->addTab(makePage(UserRights, { label(t2(th, "ผู้ใช้", "User")), UserCodeEdit }), t2(th, "สิทธิ์ของผู้ใช้", "What a user can do"));
    Pages->addTab(makePage(WhoCan, { label(t2(th, "เมนู", "Entry")), EntryEdit, label(t2(th, "หรือสิทธิพิเศษ", "or privilege")), FlagBox }, EntryTree),
        t2(th, "ใครทำได้", "Who can"));
    Pages->addTab(makePage(Dormant, { label(t2(th, "ไม่ได้เข้าระบบ", "No logon in")), DaysBox }), t2(th, "ผู้ใช้ที่ไม่ได้ใช้งาน", "Dormant accounts"));
    Pages->addTab(makePage(Trail, { label(t2(th, "ตั้งแต่", "Since")), SinceEdit, ByWhomEdit, OnWhomEdit, ScreenEdit }), t2(th, "ประวัติการเปลี่ยนแปลง", "Trail"));
    Pages->addTab(makePage(Locks, { BUnlock }), t2(th, "รหัสที่ถูกระงับ", "Locks"));

    BShow = new QPushButton(t2(th, "แสดง", "Show"), this);
    BShow->setObjectName(QStringLiteral("BShow"));
    BShow->setDefault(true);
    BCsv = new QPushButton(QStringLiteral("CSV"), this);
    BCsv->setObjectName(QStringLiteral("BCsv"));
    BXlsx = new QPushButton(QStringLiteral("Excel"), this);
    BXlsx->setObjectName(QStringLiteral("BXlsx"));
    BPdf = new QPushButton(QStringLiteral("PDF"), this);
    BPdf->setObjectName(QStringLiteral("BPdf"));
    BPrint = new QPushButton(t2(th, "พิมพ์", "Print"), this);
    BPrint->setObjectName(QStringLiteral("BPrint"));
    BClose = new QPushButton(t2(th, "ปิด", "Close"), this);
    BClose->setObjectName(QStringLiteral("BClose"));
    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BShow);
    buttons->addWidget(StatusLabel, 1);
    for (QPushButton* b : { BCsv, BXlsx, BPdf, BPrint, BClose })
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages, 1);
    layout->addLayout(buttons);
    resize(1000, 640);

    connect(BShow, &QPushButton::clicked, this, [this] { guarded([this] { fill(); }); });
    connect(BUnlock, &QPushButton::clicked, this, [this] { guarded([this] { unlockChosen(); }); });
    connect(BCsv, &QPushButton::clicked, this, [this] { guarded([this] { exportAs(QStringLiteral(".csv"), QStringLiteral("CSV (*.csv)")); }); });
    connect(BXlsx, &QPushButton::clicked, this, [this] { guarded([this] { exportAs(QStringLiteral(".xlsx"), QStringLiteral("Excel (*.xlsx)")); }); });
    connect(BPdf, &QPushButton::clicked, this, [this] { guarded([this] { exportAs(QStringLiteral(".pdf"), QStringLiteral("PDF (*.pdf)")); }); });
    connect(BPrint, &QPushButton::clicked, this, [this] { guarded([this] { printPage(); }); });
    connect(BClose, &QPushButton::clicked, this, &QDialog::reject);
    // The unlock button is enabled only on the Locks page, and the menu query is opened on the
    // first visit to Who can.
    connect(Pages, &QTabWidget::currentChanged, this, [this](int page) {
        BUnlock->setEnabled(page == Locks);
        if (page == WhoCan)
            guarded([this] { loadEntryTree(); });
    });
    // An entry is chosen when it is selected (a click, the arrow keys), not when
    // the tree merely takes the focus and makes its first entry current, which
    // would overwrite a description just typed.
    connect(EntryTree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList chosen = EntryTree->selectionModel()->selectedIndexes();
        if (!chosen.isEmpty())
            entryChosen(chosen.first());
    });
    // Activating an entry (a double click or Enter) chooses it and reads the report at once.
    connect(EntryTree, &QTreeView::activated, this, [this](const QModelIndex& index) {
        entryChosen(index);
        guarded([this] { fill(); });
    });
}

QWidget* TFrSecurityReports::makePage(Page page, const QList<QWidget*>& filters, QWidget* beside)
{
    // The model is owned by the dialog and the grid by the page widget.
    auto* w = new QWidget(this);
    auto* filterRow = new QHBoxLayout;
    for (QWidget* f : filters)
        filterRow->addWidget(f);
    filterRow->addStretch(1);
    auto* model = new ReportModel(this);
    auto* view = new QTableView(w);
    view->setObjectName(QStringLiteral("Grid%1").arg(int(page)));
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    // Rows have a fixed height from the font, so the grid never measures a row.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    view->horizontalHeader()->setStretchLastSection(true);
    // Column widths from the first rows: measuring twenty thousand would cost more than the fill.
    view->horizontalHeader()->setResizeContentsPrecision(200);
    auto* v = new QVBoxLayout(w);
    v->addLayout(filterRow);
    // The tree goes to the left of the grid in a splitter; the grid takes any extra width.
    if (beside) {
        auto* split = new QSplitter(Qt::Horizontal, w);
        split->addWidget(beside);
        split->addWidget(view);
        split->setStretchFactor(1, 1);
        split->setSizes({ 360, 640 });
        v->addWidget(split, 1);
    } else {
        v->addWidget(view, 1);
    }
    // Appended in call order, so the list index equals the page only while pages are made in Page
    // order.
    m_grids.append(view);
    m_models.append(model);
    return w;
}

// A connection given at construction wins; otherwise the configuration module's own connection is
// used.
Connection& TFrSecurityReports::connection() const { return m_connection ? *m_connection : *DmConfig->DmCfg; }

bool TFrSecurityReports::thai() const { return DmConfig && DmConfig->ThaiLanguage; }

QTableView* TFrSecurityReports::grid(Page page) const { return m_grids.at(int(page)); }

const Reports::Report& TFrSecurityReports::shown(Page page) const { return m_models.at(int(page))->report(); }

void TFrSecurityReports::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows the window system makes on its own, such as a restore, reload nothing. Each show the
    // application asks for rereads the group list.
    if (event->spontaneous())
        return;
    guarded([this] {
        // The chosen group is kept by its text. When it is gone after the reload, the box stays on
        // the first group.
        const QString chosen = GroupBox->currentText();
        GroupBox->clear();
        Query q(&connection(), Sql::QActiveGroups);
        for (q.open(); !q.eof(); q.next())
            GroupBox->addItem(q.field(QStringLiteral("Code")).asString().trimmed());
        if (!chosen.isEmpty())
            GroupBox->setCurrentText(chosen);
        // When Who can is already current, no tab change happens, so the tree is loaded here.
        if (Pages->currentIndex() == WhoCan)
            loadEntryTree();
    });
}

void TFrSecurityReports::loadEntryTree()
{
    // The query is opened once, which rebuilds the tree; later visits keep the tree and what was
    // expanded in it.
    if (!m_entryQuery->isOpen())
        m_entryQuery->open();
}

void TFrSecurityReports::entryChosen(const QModelIndex& index)
{
    const int row = m_entryTree->rowOf(index);
    // While revealEntry moves the tree, the selection it causes must not rewrite the entry field
    // with the entry's id, which would replace the description the user typed.
    if (m_revealing || row < 0)
        return;
    EntryEdit->setText(m_entryQuery->value(row, m_entryQuery->columnIndex(QStringLiteral("Id"))).toString());
    // Choosing a menu entry switches the flag box back to a menu entry read.
    FlagBox->setCurrentIndex(0);
}

// The entry a typed text found is made current in the tree, its parents open.
void TFrSecurityReports::revealEntry(qint64 id)
{
    if (!m_entryQuery->isOpen())
        return;
    const int idColumn = m_entryQuery->columnIndex(QStringLiteral("Id"));
    const int rows = m_entryQuery->rowCount();
    // The first row with the id is looked up; a row that has no place in the tree is left
    // unrevealed.
    for (int r = 0; r < rows; ++r) {
        if (m_entryQuery->value(r, idColumn).toLongLong() != id)
            continue;
        const QModelIndex index = m_entryTree->indexOfRow(r);
        if (index.isValid()) {
            // The flag is set back when the scope ends, even if the tree calls back into
            // entryChosen.
            const QScopedValueRollback revealing(m_revealing, true);
            EntryTree->setCurrentIndex(index);
            EntryTree->scrollTo(index);
        }
        return;
    }
}

void TFrSecurityReports::fill()
{
    // The progress dialog lets events in: a second read asked for meanwhile
    // (the dialog is window-modal, so hardly any can be) is not started.
    if (m_busy)
        return;
    const QScopedValueRollback busy(m_busy, true);
    const bool th = thai();
    // The report read is the one for the current tab.
    const Page page = Page(Pages->currentIndex());
    QElapsedTimer timer;
    timer.start();
    StatusLabel->setText(t2(th, "กำลังอ่าน…", "Reading…"));
    // The status line is painted at once, because the read may hold the event loop until LongWork
    // first lets events in.
    StatusLabel->repaint();
    LongWork work(this, t2(th, "หยุด", "Stop"), ProgressDelayMs);
    // The row count so far is shown with a busy indicator, since the total is not known. A false
    // return is how a read learns of Stop; it ends in the Stopped case caught below.
    const Reports::Reading reading = [&work, th](qint64 rows) { return work.step(t2(th, "กำลังอ่าน… %1 แถว", "Reading… %1 rows").arg(rows), rows, 0); };
    Reports::Report report;
    qint64 menuEntry = -1;
    try {
        switch (page) {
        case Members:
            // Reads of one table are wrapped into a one-table report, while userRights and
            // whoCanMenu return whole reports.
            report = { Reports::members(connection(), GroupBox->currentText(), th, reading) };
            break;
        case UserRights:
            report = Reports::userRights(connection(), UserCodeEdit->text(), th, reading);
            break;
        case WhoCan:
            if (!FlagBox->currentData().toString().isEmpty()) {
                report = { Reports::whoCanFlag(connection(), FlagBox->currentData().toString(), th, reading) };
            } else {
                // The typed text is resolved to a menu id first; menuEntry stays -1 on the other
                // paths and is used after the read to reveal the entry in the tree.
                menuEntry = Reports::findMenuEntry(connection(), EntryEdit->text(), reading);
                report = Reports::whoCanMenu(connection(), menuEntry, th, reading);
            }
            break;
        case Dormant:
            report = { Reports::dormant(connection(), DaysBox->value(), currentClock().now(), th, reading) };
            break;
        case Trail: {
            Reports::TrailFilter filter;
            filter.since = SinceEdit->date();
            filter.byWhom = ByWhomEdit->text();
            filter.onWhom = OnWhomEdit->text();
            filter.screen = ScreenEdit->text();
            report = { Reports::trail(connection(), filter, th, reading) };
            break;
        }
        case Locks:
            report = { Reports::locks(connection(), currentClock().now(), th, reading) };
            break;
        }
    } catch (const Reports::NotFound& e) {
        StatusLabel->clear();
        prompts().information(e.message());
        return;
    } catch (const Reports::Stopped&) {
        // Nothing of a stopped read is shown, nor what the page showed before,
        // which would pass for its answer.
        m_models.at(int(page))->setNotice(t2(th, "หยุดการอ่านแล้ว: รายงานไม่ครบจึงไม่แสดง กด \"แสดง\" เพื่ออ่านใหม่",
            "Stopped: the report was not read to the end, so nothing is shown. Press Show to read it again."));
        StatusLabel->setText(t2(th, "หยุดแล้ว: ไม่มีรายงาน", "Stopped: no report shown"));
        return;
    }
    // The entry the typed text named becomes current in the tree before its report is shown.
    if (menuEntry >= 0)
        revealEntry(menuEntry);
    m_models.at(int(page))->setReport(report);
    // Widths come from the first 200 rows, as set for the header in makePage.
    grid(page)->resizeColumnsToContents();
    qint64 rows = 0;
    // The status counts the rows of every table in the report.
    for (const Reports::Table& t : report)
        rows += t.rows.size();
    StatusLabel->setText(t2(th, "%1 แถว (%2 มิลลิวินาที)", "%1 rows (%2 ms)").arg(rows).arg(timer.elapsed()));
}

void TFrSecurityReports::exportTo(const QString& fileName)
{
    // The export writes what the page shows; nothing is read again here.
    const Reports::Report& report = shown(Page(Pages->currentIndex()));
    const QString lower = fileName.toLower();
    // The format follows the file's ending, and any ending other than .xlsx or .pdf writes CSV.
    Reports::Format format = Reports::Format::Csv;
    if (lower.endsWith(QLatin1String(".xlsx")))
        format = Reports::Format::Xlsx;
    else if (lower.endsWith(QLatin1String(".pdf")))
        format = Reports::Format::Pdf;
    // A run already in progress wins; this export is not started.
    if (m_busy)
        return;
    const QScopedValueRollback busy(m_busy, true);
    const bool th = thai();
    // A long export shows how far it is and can be stopped (it then leaves no
    // file); the window keeps painting.
    LongWork work(this, t2(th, "หยุด", "Stop"), ProgressDelayMs);
    try {
        Reports::writeAs(report, format, fileName, [&work, th](qint64 done, qint64 total) { return work.step(t2(th, "กำลังส่งออก…", "Exporting…"), done, total); });
    } catch (const Reports::ExportError&) {
        // An export error after Stop is only the stop's result and is told on the status line; any
        // other error goes on to the caller.
        if (!work.stopped())
            throw;
        StatusLabel->setText(t2(th, "หยุดการส่งออกแล้ว ไม่ได้บันทึกไฟล์", "Export stopped: no file was written"));
        return;
    }
    StatusLabel->setText((thai() ? QStringLiteral("บันทึก %1 แล้ว") : QStringLiteral("Saved %1")).arg(fileName));
}

void TFrSecurityReports::exportAs(const QString& ending, const QString& filter)
{
    // A page not read yet is read first; one that still shows nothing (the
    // read was stopped or named nothing) has nothing to write.
    if (shown(Page(Pages->currentIndex())).isEmpty())
        fill();
    if (shown(Page(Pages->currentIndex())).isEmpty())
        return;
    // The suggested name is the tab's caption with the ending.
    QString name = QFileDialog::getSaveFileName(this, windowTitle(), Pages->tabText(Pages->currentIndex()) + ending, filter);
    if (name.isEmpty())
        return;
    // The ending is added when missing; the check ignores case, so a name ending in .CSV is kept
    // as typed.
    if (!name.endsWith(ending, Qt::CaseInsensitive))
        name += ending;
    exportTo(name);
}

void TFrSecurityReports::printPage()
{
    if (shown(Page(Pages->currentIndex())).isEmpty())
        fill();
    if (shown(Page(Pages->currentIndex())).isEmpty())
        return;
    QPrinter printer;
    // Landscape is offered first; the print dialog can change it.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The busy check comes after the print dialog, so a run started meanwhile stops this print.
    if (m_busy)
        return;
    const QScopedValueRollback busy(m_busy, true);
    const bool th = thai();
    LongWork work(this, t2(th, "หยุด", "Stop"), ProgressDelayMs);
    // printTo answers false when Stop ended it; its callback shows the page being printed out of
    // all pages.
    const bool done = Reports::printTo(shown(Page(Pages->currentIndex())), printer,
        [&work, th](qint64 page, qint64 pages) { return work.step(t2(th, "กำลังพิมพ์หน้า %1 จาก %2", "Printing page %1 of %2").arg(page).arg(pages), page, pages); });
    StatusLabel->setText(done ? t2(th, "ส่งไปพิมพ์แล้ว", "Sent to the printer") : t2(th, "หยุดการพิมพ์แล้ว", "Printing stopped"));
}

void TFrSecurityReports::unlockChosen()
{
    const bool th = thai();
    int part = 0;
    // The grid's current row is mapped to a table of the report (part) and a row inside it; below
    // zero means no data row is chosen.
    const int row = m_models.at(Locks)->dataRow(grid(Locks)->currentIndex().row(), &part);
    if (row < 0) {
        prompts().information(t2(th, "กรุณาเลือกรหัสที่จะปลดล็อก", "Please choose the code to unlock."));
        return;
    }
    // The code is taken from the first column of the chosen row.
    const QString code = shown(Locks).at(part).rows.at(row).value(0);
    if (!prompts().confirm(t2(th, "ปลดล็อกรหัส %1 ?", "Unlock the code %1?").arg(code)))
        return;
    // The unlock is recorded with the logged-on user's id and code and a note naming this
    // computer.
    const Trail::Actor actor = Trail::loggedOn();
    Reports::unlock(connection(), code, actor.userId, actor.userCode, QStringLiteral("security reports"),
        QStringLiteral("%1 on %2 with the security reports").arg(actor.userCode.trimmed(), ComputerName()));
    // The Locks page is read again, so it shows the locks as they are after the unlock.
    Pages->setCurrentIndex(Locks);
    fill();
}

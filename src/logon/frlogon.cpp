/*
 * Runs the logon dialog: a fixed-size panel with the work date, server name, user name and
 * password, plus a database list shown only when the user may open several. A Logon click writes
 * the server name to the server file, reopens the configuration connection and reads the user's
 * row through QLogon. It refuses a locked code or a wrong password, then reads the user's
 * company-year rows through QCompList. One distinct company and year accepts at once; several
 * reveal the list, and OK accepts. On an accepted close, FormClose copies the chosen rows into
 * DmConfig and the LogonTarget and records the logon.
 */
#include "logon/frlogon.h"

#include "config/dmconfig.h"
#include "config/logonhistory.h"
#include "config/logonlock.h"
#include "db/cp874.h"
#include "config/servernames.h"
#include "config/sqlcatalogue.h"
#include "config/textfiles.h"
#include "logon/logontarget.h"
#include "toolkit/guard.h"
#include "toolkit/pictures.h"
#include "toolkit/prompts.h"
#include "toolkit/selectonfocus.h"
#include "workstation/clock.h"
#include "workstation/workstation.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QValidator>
#include <stdexcept>

namespace {

// A relative name, so it is looked for in the working directory. FormShow shows this picture in
// place of the built-in one when it exists and loads.
const QString kLogoFile = QStringLiteral("Logo.Jpg");

// Typed passwords show as "#".
class HashPasswordStyle : public QProxyStyle
{
public:
    // Only the password character is changed; every other hint goes to the base style. The style
    // is parented to the Password box, so it is deleted with it.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* ret) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '#';
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLineEdit* box(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(geometry);
    return e;
}

// Refuses typing past a length but, unlike QLineEdit's maximum length, which
// also cuts what setText() is given, leaves a text the program sets whole:
// QLineEdit undoes typed input its validator refuses and takes setText() as given.
class TypedLengthLimit : public QValidator
{
public:
    TypedLengthLimit(int length, QObject* parent)
        : QValidator(parent)
        , m_length(length)
    {
    }
    // The length counts UTF-16 units of the whole proposed text. Intermediate is never answered: a
    // text up to the limit is Acceptable and a longer one is refused outright.
    State validate(QString& input, int&) const override { return input.size() > m_length ? Invalid : Acceptable; }

private:
    int m_length;
};

// autoDefault is off so that Enter goes only to the button made default explicitly: BtLogon while
// logging on, BtOk while choosing a database.
QPushButton* button(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFrLogon::TFrLogon(LogonTarget* target, QWidget* parent)
    : QDialog(parent)
    , m_target(target)
{
    setObjectName(QStringLiteral("FrLogon"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(0, 0, 340, 129);
    // Presses on the panel and on the logo reach eventFilter, which turns a left press on either
    // into the language flip.
    Panel1->installEventFilter(this);

    LogoImage = new QLabel(Panel1);
    LogoImage->setObjectName(QStringLiteral("LogoImage"));
    LogoImage->setGeometry(6, 17, 136, 96);
    LogoImage->setScaledContents(true);
    LogoImage->setAlignment(Qt::AlignCenter);
    LogoImage->installEventFilter(this);

    Label3 = label(Panel1, "Label3", QStringLiteral("วันที่"), QRect(146, 17, 54, 21));
    WorkDateBox = new QDateEdit(Panel1);
    WorkDateBox->setObjectName(QStringLiteral("WorkDate"));
    WorkDateBox->setGeometry(204, 17, 117, 21);
    WorkDateBox->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    WorkDateBox->setCalendarPopup(true);
    WorkDateBox->setToolTip(QStringLiteral("Select working Date"));

    Label4 = label(Panel1, "Label4", QStringLiteral("เซิร์ฟเวอร์"), QRect(136, 43, 64, 21));
    // The 40 characters limit typing only: a longer first line of Server.Dat is
    // shown, used and written back whole, or such a site could never log on.
    GetServer = box(Panel1, "GetServer", QRect(204, 43, 117, 21));
    GetServer->setValidator(new TypedLengthLimit(40, GetServer));
    GetServer->setReadOnly(true);

    Label1 = label(Panel1, "Label1", QStringLiteral("ชื่อผู้ใช้"), QRect(136, 67, 64, 21));
    UserName = box(Panel1, "UserName", QRect(204, 67, 118, 21));
    UserName->setMaxLength(10);
    // textEdited fires only on typing, not on setText, so the upper-casing does not call itself
    // again. The cursor is put back because setText moves it to the end: typing "a" into "X|Y"
    // gives "XA|Y" rather than "XAY|".
    connect(UserName, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = UserName->cursorPosition();
            UserName->setText(upper);
            UserName->setCursorPosition(cursor);
        }
    });

    Label2 = label(Panel1, "Label2", QStringLiteral("รหัสผ่าน"), QRect(136, 91, 64, 21));
    Password = box(Panel1, "Password", QRect(204, 91, 118, 21));
    Password->setMaxLength(10);
    Password->setEchoMode(QLineEdit::Password);
    selectAllOnFocus(Password);
    auto* hashStyle = new HashPasswordStyle;
    hashStyle->setParent(Password);
    Password->setStyle(hashStyle);

    BtLogon = button(this, "BtLogon", QStringLiteral("Logon"), QRect(7, 132, 158, 37));
    BtCancel = button(this, "BtCancel", QStringLiteral("Cancel"), QRect(175, 132, 158, 37));

    GrpSelectDatabase = new QGroupBox(QStringLiteral("  Database Listing  "), this);
    GrpSelectDatabase->setObjectName(QStringLiteral("GrpSelectDatabase"));
    // The group's bottom sits 4 pixels above kChoiceHeight. It can only be seen once the dialog is
    // grown to that height while choosing.
    GrpSelectDatabase->setGeometry(4, kChoiceHeight - 96 - 4, 332, 96);
    DatabaseList = new QComboBox(GrpSelectDatabase);
    DatabaseList->setObjectName(QStringLiteral("DatabaseList"));
    DatabaseList->setGeometry(4, 19, 323, 22);
    DatabaseList->setEditable(false);
    BtOk = button(GrpSelectDatabase, "BtOk", QStringLiteral("OK"), QRect(82, 47, 158, 37));

    setTabOrder(WorkDateBox, GetServer);
    setTabOrder(GetServer, UserName);
    setTabOrder(UserName, Password);
    setTabOrder(Password, BtLogon);
    setTabOrder(BtLogon, BtCancel);
    setTabOrder(BtCancel, DatabaseList);
    setTabOrder(DatabaseList, BtOk);

    // DmConfig can still be null when the dialog is made; FormShow calls bindData again.
    if (DmConfig)
        bindData();

    connect(BtLogon, &QPushButton::clicked, this, [this] { guarded([this] { BtLogonClick(); }); });
    connect(BtOk, &QPushButton::clicked, this, [this] { guarded([this] { BtOkClick(); }); });
    connect(BtCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The dialog starts at the logon height with the database group hidden; attempt grows it and
    // FormShow shrinks it back.
    setFixedSize(340, kLogonHeight);
    GrpSelectDatabase->hide();
}

TFrLogon::~TFrLogon() = default;

// The dialog is made before the data module; its queries are bound once the
// module exists (at the latest, at the first show).
void TFrLogon::bindData()
{
    // QLogon and QCompList are made together, so a set QLogon means both exist. The call can
    // therefore repeat on every show.
    if (QLogon)
        return;
    // Both queries are children of the dialog and are deleted with it.
    QLogon = new Query(DmConfig->DmCfg, Sql::QLogon, this);
    QCompList = new Query(DmConfig->DmCfg, Sql::QCompList, this);
}

QDate TFrLogon::WorkDate() const { return WorkDateBox->date(); }

// isHidden reflects the explicit hide() and show() calls, so the answer holds even while the
// dialog itself is not visible.
bool TFrLogon::choosingDatabase() const { return !GrpSelectDatabase->isHidden(); }

void TFrLogon::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show the program asks for resets the dialog. A spontaneous one, such as the window
    // system restoring a minimized window, leaves the typed values and the failure count alone.
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

bool TFrLogon::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Panel1 || watched == LogoImage) && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // A press that a label or a disabled box does not take travels on to the
        // panel; only one on the panel's own face or on the picture flips.
        const QWidget* under = Panel1->childAt(Panel1->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()));
        // A press that landed on some other child, such as a label or a disabled box, is passed on
        // without flipping the language.
        if (under && under != LogoImage)
            return QDialog::eventFilter(watched, event);
        Panel1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrLogon::FormShow()
{
    bindData();
    setWindowTitle(QStringLiteral("ระบบรักษาความปลอดภัย ( ") + WindowsUserName() + QStringLiteral(" )"));
    setLogonControlsEnabled(true);

    QPixmap logo(Pictures::logon());
    // The site picture is tried as JPEG first, then with its format guessed from its content. If
    // both fail, the built-in picture stays.
    if (QFileInfo::exists(kLogoFile)) {
        QPixmap site;
        if (site.load(kLogoFile, "JPEG") || site.load(kLogoFile))
            logo = site;
    }
    LogoImage->setPixmap(logo);

    WorkDateBox->setDate(currentClock().today());
    // Reset on every show, so the three failures that end the program are counted from the latest
    // show.
    m_failures = 0;

    GrpSelectDatabase->hide();
    setFixedSize(340, kLogonHeight);
    BtOk->setDefault(false);
    BtLogon->setDefault(true);

    // An existing server file with no first line yields the default server name. No file at all
    // yields the hosted server name.
    if (QFileInfo::exists(QLatin1String(kServerFile)))
        GetServer->setText(TextFiles::firstLine(QLatin1String(kServerFile)).value_or(QLatin1String(kDefaultServerName)));
    else
        GetServer->setText(QLatin1String(kHostedServerName));
    UserName->setFocus();
}

void TFrLogon::setLogonControlsEnabled(bool enabled)
{
    WorkDateBox->setEnabled(enabled);
    GetServer->setEnabled(enabled);
    UserName->setEnabled(enabled);
    Password->setEnabled(enabled);
    BtLogon->setEnabled(enabled);
}

void TFrLogon::BtLogonClick()
{
    attempt();
    // The third counted failure since the dialog was shown ends the program;
    // the main window ends it on the Cancel result.
    if (m_failures >= 3)
        reject();
}

// Each refusal counts one failure and returns, leaving the dialog open for another try. Only a
// user with no databases sets the count straight to 3.
void TFrLogon::attempt()
{
    // The server box's server is remembered before anything else is checked,
    // so that the next connect probes it.
    m_serverName = GetServer->text().trimmed();
    QString error;
    // A failed write throws before the connection is touched, so the old connection stays as it
    // was.
    if (!TextFiles::writeLine(QLatin1String(kServerFile), m_serverName, &error))
        throw std::runtime_error(QStringLiteral("Cannot create %1: %2").arg(QLatin1String(kServerFile), error).toStdString());

    // Closed and opened again, so the connection is made after the server file holds the new name.
    DmConfig->DmCfg->close();
    DmConfig->DmCfg->open();

    UserName->setFocus();
    // Closing first drops the previous attempt's rows. eof right after open means no row matched
    // the name.
    QLogon->close();
    QLogon->setParam(QStringLiteral("LOGONUSER"), UserName->text());
    QLogon->open();
    if (QLogon->eof()) {
        prompts().information(QStringLiteral("ไม่พบชื่อผู้ใช้"));
        ++m_failures;
        return;
    }
    // A code locked by repeated wrong passwords is refused before its password
    // is looked at, so that guessing on during the lock learns nothing.
    const QString code = QLogon->field(QStringLiteral("CODE")).asString().trimmed();
    // The lock state also carries the current time, and that time, not the workstation's clock,
    // decides whether the lock has run out.
    const LogonLock::State lock = LogonLock::read(*DmConfig->DmCfg, code);
    const QDateTime now = lock.serverNow;
    if (LogonLock::isLocked(lock, now)) {
        prompts().information(lockedMessage(LogonLock::minutesLeft(lock, now)));
        ++m_failures;
        return;
    }
    // Compared as bytes of the code page, as they are stored.
    const QByteArray stored = QLogon->field(QStringLiteral("PASSWORDNEW")).asBytes().trimmed();
    if (!Cp874::matches(Password->text(), stored)) {
        // The previous state read above is passed in, so the new count builds on it.
        LogonLock::countFailure(*DmConfig->DmCfg, code, lock);
        prompts().information(QStringLiteral("รหัสผ่านไม่ถูกต้อง"));
        ++m_failures;
        return;
    }
    // The lock is cleared only when failures were recorded, so an ordinary logon writes nothing
    // here.
    if (lock.failures > 0)
        LogonLock::clear(*DmConfig->DmCfg, code);

    // LANGUAGENO 1 selects Thai; any other value selects English.
    DmConfig->ThaiLanguage = QLogon->field(QStringLiteral("LANGUAGENO")).asInteger() == 1;
    QCompList->close();
    QCompList->setParam(QStringLiteral("GetUser"), QLogon->field(QStringLiteral("ID")).asInteger());
    QCompList->setParam(QStringLiteral("GetYear"), WorkDate().year());
    QCompList->open();
    if (QCompList->eof()) {
        prompts().information(QStringLiteral("ผู้ใช้ไม่มีสิทธิ์ในการใช้งานฐานข้อมูลใด ๆ"));
        // Setting the count to 3 makes BtLogonClick reject at once, which ends the program.
        m_failures = 3;
        return;
    }

    DatabaseList->clear();
    m_entries.clear();
    // A company and year can come back as several rows, one per database, and the list shows one
    // item for each distinct pair. m_entries keeps the same order as the combo box, so an index
    // into one fits the other. Example: rows (1, 2024), (1, 2024), (2, 2024) give two items, and
    // m_entries[0] is (1, 2024).
    for (QCompList->first(); !QCompList->eof(); QCompList->next()) {
        const QPair<int, int> entry { QCompList->field(QStringLiteral("Company")).asInteger(), QCompList->field(QStringLiteral("YearNo")).asInteger() };
        if (m_entries.contains(entry))
            continue;
        m_entries.append(entry);
        DatabaseList->addItem(QCompList->field(QStringLiteral("ShortName")).asString().trimmed() + QLatin1Char(' ')
            + QCompList->field(QStringLiteral("Description")).asString().trimmed());
    }
    DatabaseList->setCurrentIndex(0);

    // With a single choice there is nothing to pick: accept runs at once and FormClose takes index
    // 0.
    if (m_entries.size() == 1) {
        DmConfig->WriteServerFile(GetServer->text());
        accept();
        return;
    }
    WorkDateBox->setEnabled(false);
    UserName->setEnabled(false);
    Password->setEnabled(false);
    BtLogon->setEnabled(false);
    GrpSelectDatabase->show();
    DatabaseList->setFocus();
    BtLogon->setDefault(false);
    BtOk->setDefault(true);
    // Growing to kChoiceHeight reveals the database group below the buttons.
    setFixedSize(340, kChoiceHeight);
}

// In the language the dialog's labels show (the flag and the labels part at the first start).
QString TFrLogon::lockedMessage(int minutes) const
{
    // The label's text, set by Panel1Click, decides the language. "\r" splits the message into two
    // lines.
    if (Label1->text() == QLatin1String("User ID"))
        return QStringLiteral("This user code is locked after %1 wrong passwords.\rPlease try again in %2 minute(s), or ask the administrator to unlock it.")
            .arg(LogonLock::kFailures)
            .arg(minutes);
    return QStringLiteral("รหัสผู้ใช้นี้ถูกระงับชั่วคราว เนื่องจากป้อนรหัสผ่านผิด %1 ครั้ง\rกรุณาลองใหม่ในอีก %2 นาที หรือติดต่อผู้ดูแลระบบ")
        .arg(LogonLock::kFailures)
        .arg(minutes);
}

void TFrLogon::BtOkClick()
{
    DmConfig->WriteServerFile(GetServer->text());
    accept();
}

void TFrLogon::Panel1Click()
{
    // The flip sets only the title and three labels. The new title drops the Windows user name
    // that FormShow added.
    DmConfig->ThaiLanguage = !DmConfig->ThaiLanguage;
    if (DmConfig->ThaiLanguage) {
        setWindowTitle(QStringLiteral("ระบบรักษาความปลอดภัย"));
        Label3->setText(QStringLiteral("วันที่"));
        Label1->setText(QStringLiteral("ชื่อผู้ใช้"));
        Label2->setText(QStringLiteral("รหัสผ่าน"));
    } else {
        setWindowTitle(QStringLiteral("ZAQ Security System"));
        Label3->setText(QStringLiteral("Date"));
        Label1->setText(QStringLiteral("User ID"));
        Label2->setText(QStringLiteral("Password"));
    }
}

void TFrLogon::done(int result)
{
    // The base runs first so that result() already holds Accepted or Rejected when FormClose reads
    // it; FormClose runs for both.
    QDialog::done(result);
    guarded([this] { FormClose(); });
}

void TFrLogon::FormClose()
{
    if (result() == QDialog::Accepted && !m_entries.isEmpty() && QCompList) {
        // currentIndex is -1 for an empty list; qMax turns it into 0.
        const int chosen = qMax(0, DatabaseList->currentIndex());
        const QPair<int, int> entry = m_entries.value(chosen);
        QString loggedOnTo;
        int loggedOnAs = 0;
        // Every row of the chosen company and year is visited, and for the user fields the last
        // row's values win. Each row's DatabaseName goes to DatabaseNames under its DatabaseType.
        // loggedOnTo takes the first row's database and is replaced by any row of type 1.
        for (QCompList->first(); !QCompList->eof(); QCompList->next()) {
            if (QCompList->field(QStringLiteral("CompanyId")).asInteger() != entry.first
                || QCompList->field(QStringLiteral("YearNo")).asInteger() != entry.second)
                continue;
            // The company's main database names the logon when it has several.
            if (loggedOnTo.isEmpty() || QCompList->field(QStringLiteral("DatabaseType")).asInteger() == 1) {
                loggedOnTo = QCompList->field(QStringLiteral("DatabaseName")).asString();
                loggedOnAs = QCompList->field(QStringLiteral("UserId")).asInteger();
            }
            m_target->setUserId(QCompList->field(QStringLiteral("UserId")).asInteger());
            DmConfig->UserCode = QCompList->field(QStringLiteral("UserCode")).asString();
            DmConfig->PosUser = QCompList->field(QStringLiteral("POS_USER")).asString() == QLatin1String("Y");
            DmConfig->DatabaseNames[QCompList->field(QStringLiteral("DatabaseType")).asInteger()] = QCompList->field(QStringLiteral("DatabaseName")).asString();
            m_target->setFullNameText(QCompList->field(QStringLiteral("UserFullName")).asString().trimmed());
            m_target->setHeaderHint(QStringLiteral("[ ") + QCompList->field(QStringLiteral("Code")).asString().trimmed() + QStringLiteral(" ] ")
                + QCompList->field(QStringLiteral("ShortName")).asString().trimmed());
            m_target->setCompanyPanelText(QStringLiteral("[ ") + QCompList->field(QStringLiteral("ShortName")).asString().trimmed() + QStringLiteral(" ]"));
        }
        // One row per logon; a failure to write it never stops the logon.
        if (!loggedOnTo.isEmpty())
            LogonHistory::record(*DmConfig->DmCfg, loggedOnAs, DmConfig->UserCode, loggedOnTo);
    }
    // The query is closed only while its connection is open, whichever way the dialog ended.
    if (QCompList && DmConfig->DmCfg->isOpen())
        QCompList->close();
}

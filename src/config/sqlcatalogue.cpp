/*
 * Holds the program's SQL text in namespace Sql, one string per line of each statement, and a
 * catalogue that names every statement with the database it runs on and how it is run. Scripts
 * hold several batches, each ending in a line that holds only a slash. Several statements are
 * assembled from shared pieces: a first line picked by language joined to a common rest, so a
 * column change in the rest reaches both languages at once. QRights picks one of four rights
 * statements, and QUserNameUpdateAsLoaded extends the user update with guard conditions. The
 * catalogue is built once, on its first call, from pointers to these lists.
 */
#include "config/sqlcatalogue.h"

namespace Sql {

// A row back means a database of that name exists on the server, and an empty result means it does
// not. The catalogue runs this statement alone against the master connection.
const QStringList QChkConfig = {
    QStringLiteral("Select * From SysDatabases Where Name = 'ZAQ_Config_QLN'"),
};

// Reads every column of softwareconfig, so the columns returned follow the table as it stands on
// the server.
const QStringList QSoftware = {
    QStringLiteral("select *"),
    QStringLiteral("from softwareconfig"),
};

// Four batches, each able to run again without harm. The first three each add a column only when
// SysColumns lacks it, and the update only touches rows whose Version is still null. The Version
// column is added before the update batch that writes it; the other order would fail on a missing
// column. The Version check compares trimmed upper-case names, while the two UserName checks
// compare names exactly.
const QStringList SQLUpdate = {
    QStringLiteral("If (Not Exists(Select Name From SysColumns"),
    QStringLiteral("Where Id = (Select Id From SysObjects Where Ltrim(Rtrim(Upper(Name))) = 'MENU') And"),
    QStringLiteral("Ltrim(Rtrim(Upper(Name)))='VERSION'))"),
    QStringLiteral("Begin"),
    QStringLiteral("Alter Table Menu Add Version Integer"),
    QStringLiteral("End"),
    QStringLiteral("/"),
    QStringLiteral("Update Menu Set Version = 3 Where Version Is Null And Command Is Not Null"),
    QStringLiteral("/"),
    QStringLiteral("If Not Exists(select Id From SysColumns Where Name = 'UserSeeImport' And Id = (Select Id From SysObjects Where Name = 'UserName'))"),
    QStringLiteral("Alter Table UserName Add UserSeeImport Char(1)"),
    QStringLiteral("/"),
    QStringLiteral("If Not Exists(select Id From SysColumns Where Name = 'UserSeeCost' And Id = (Select Id From SysObjects Where Name = 'UserName'))"),
    QStringLiteral("Alter Table UserName Add UserSeeCost Char(1)"),
    QStringLiteral("/"),
};

// One row for the database whose name is bound to :GetName. The inner joins make the result empty
// when that database has no CompanyConfig row, no DatabaseList entry or no Company row. The left
// join keeps the row when DefaultPosMenuId names no menu entry; Command and MenuOption are then
// null.
const QStringList QCompanyConfig = {
    QStringLiteral("SELECT C.Company, C.PicturePath, C.Public_Price_IE, C.DefaultWh,"),
    QStringLiteral("  C.POS1_Wh, C.POS1_TaxCode, C.POS1_Price_IE, C.POS1_PriceType,"),
    QStringLiteral("  C.POS1_SumDetail, C.DefaultPosComPort,C.DefaultTax,"),
    QStringLiteral("  C.DefaultPosMenuId,M.Command,M.MenuOption,"),
    QStringLiteral("  O.Description, O.YearNo,"),
    QStringLiteral("  P.Id, P.Code, P.Password, P.NameThai, P.NameEng, P.ShortName,"),
    QStringLiteral("  P.Address1, P.Address2, P.Address3, P.Address4, P.Province, P.Zip,"),
    QStringLiteral("  P.Telephone, P.Fax, P.EMail, P.Logo, P.TaxNo, P.InstallDate, P.RunYear,"),
    QStringLiteral("  P.LocalServer,P.FUNDNAME, P.TaxBranchHead, P.TaxBranchCode, P.TaxBranchName"),
    QStringLiteral("FROM CompanyConfig C"),
    QStringLiteral("Inner Join DatabaseList O On (O.Company = C.Company) "),
    QStringLiteral("Inner Join Company P On (P.Id = O.Company)"),
    QStringLiteral("Left Outer Join Menu M On (M.Id = C.DefaultPosMenuId)"),
    QStringLiteral("Where (O.DatabaseName = :GetName)"),
};

// Reads one user by id. The three Approve_PoLevel columns are coalesced, so a null stored value
// reads as 'N'.
const QStringList QUser = {
    QStringLiteral("select Code, fullname,languageno,EditSalePrice,Approve_Quo,Approve_SO,Approve_IV,Approve_PO, Approved_PORQ,"),
    QStringLiteral("       ApproveTranWH,ApproveTranBranch,ApproveWorkOrder,CanSeeCost,CanSeeSalePrice,CanModifyCusSale,"),
    QStringLiteral("       Approve_PreIs, CanModifyCusSale, ApproveCustomerDropUse, ApproveCustomerDropCredit, Saleman,"),
    QStringLiteral("       CanModifyCredit, CanSetProductBlock, CanSetProductMinus, CanSaleCreditOnReturnCheque, UserSeeImport, UserSeeCost,CanSetOtherUserPass ,"),
    QStringLiteral("       coalesce(Approve_PoLevel1,'N')Approve_PoLevel1 ,"),
    QStringLiteral("       coalesce(Approve_PoLevel2,'N')Approve_PoLevel2 ,"),
    QStringLiteral("       coalesce(Approve_PoLevel3,'N')Approve_PoLevel3 ,"),
    QStringLiteral("       GroupId"),
    QStringLiteral("from  username"),
    QStringLiteral("where id=:uid"),
};

// Every errorlog row, newest first, with the user's code and the menu's description. The inner
// joins drop any row whose menu or user row no longer exists.
const QStringList QError = {
    QStringLiteral("select u.code,m.description,errordate,errormsg"),
    QStringLiteral("from errorlog e"),
    QStringLiteral("inner join menu m on m.id=e.menu"),
    QStringLiteral("inner join username u on u.id=e.username"),
    QStringLiteral("order by errordate desc"),
};

// Binds :st and casts it to varbinary, then writes it into PasswordNew. The only filter is the
// code, so users and groups sharing a code are both written.
const QStringList WritePasswordNew = {
    QStringLiteral("declare @str varchar(max) declare @bin varbinary(max) select @bin=CAST(:st AS VARBINARY(MAX)) update username set PasswordNew=@bin where code=:code "),
};

// Runs on the company database. lastupdate is a scalar subquery on zaqmfgconfig: it is null when
// that table is empty, and the server raises an error when it holds more than one row.
const QStringList qconfig = {
    QStringLiteral("select c.*,  (select lastupdate from zaqmfgconfig) lastupdate"),
    QStringLiteral("from config c"),
};

// Runs on the company database and reads the closing history rows for the year bound to
// :inputyear.
const QStringList QAccount = {
    QStringLiteral("select * from CloseGLHistory where year=:inputyear"),
};

namespace {
// The Thai head joins the trimmed Thai and English descriptions with one space, while the English
// head keeps DescEnglish alone. Both alias the result as DESCRIPTION, so readers of either variant
// read the same column.
const QString kDepartmentThai = QStringLiteral("SELECT M.ID, LTrim(RTrim(M.DESCRIPTION)) + ' ' + LTrim(RTrim(M.DescEnglish)) DESCRIPTION, M.PARENT, M.ORDERNO, M.COMMAND,");
const QString kDepartmentEnglish = QStringLiteral("SELECT M.ID, DescEnglish DESCRIPTION, M.PARENT, M.ORDERNO, M.COMMAND,");
// Rights are reached through the logged-on user's group: USERRIGHT.USERNAME is matched to
// U.GroupId, and U.ID is the id bound to :LOGONID. Only top-level entries (PARENT = 0) are
// returned, in OrderNo order.
const QStringList kDepartmentRest = {
    QStringLiteral("  M.MENUOPTION, M.MENUHINT,"),
    QStringLiteral("  U.FULLNAME,"),
    QStringLiteral("  R.ADDRIGHT, R.MODIFYRIGHT, R.DELETERIGHT"),
    QStringLiteral("FROM USERRIGHT R"),
    QStringLiteral("INNER JOIN MENU M ON (M.ID = R.MENU)"),
    QStringLiteral("INNER JOIN USERNAME U ON (U.GroupId = R.USERNAME)"),
    QStringLiteral("WHERE (U.ID = :LOGONID) AND (M.PARENT = 0)"),
    QStringLiteral("Order By M.OrderNo"),
};
// The same description choice as the department heads, but this head stops before COMMAND, which
// the shared rest supplies together with DATABASETYPE and VERSION.
const QString kTreeThai = QStringLiteral("SELECT M.ID, LTrim(RTrim(M.DESCRIPTION)) + ' ' + LTrim(RTrim(M.DescEnglish)) DESCRIPTION, M.PARENT, M.ORDERNO,");
const QString kTreeEnglish = QStringLiteral("SELECT M.ID, M.DescEnglish DESCRIPTION, M.PARENT, M.ORDERNO,");
// The same group join as the department rest, without the top-level filter, so the whole tree the
// group holds rights to comes back in OrderNo order.
const QStringList kTreeRest = {
    QStringLiteral("  M.DATABASETYPE, M.COMMAND, M.MENUOPTION,M.MENUHINT,M.VERSION,"),
    QStringLiteral("  U.FULLNAME,"),
    QStringLiteral("  R.ADDRIGHT, R.MODIFYRIGHT, R.DELETERIGHT"),
    QStringLiteral("FROM USERRIGHT R"),
    QStringLiteral("INNER JOIN MENU M ON (M.ID = R.MENU)"),
    QStringLiteral("INNER JOIN USERNAME U ON (U.GROUPID = R.USERNAME)"),
    QStringLiteral("WHERE  (U.ID = :LOGONID)"),
    QStringLiteral("ORDER BY M.ORDERNO"),
};
} // namespace

// Each full statement is a language head followed by the shared rest; a change to the rest reaches
// both the Thai and the English variant.
const QStringList QDepartmentRightThai = QStringList { kDepartmentThai } + kDepartmentRest;
const QStringList QDepartmentRightEnglish = QStringList { kDepartmentEnglish } + kDepartmentRest;
const QStringList QTreeMenuThai = QStringList { kTreeThai } + kTreeRest;
const QStringList QTreeMenuEnglish = QStringList { kTreeEnglish } + kTreeRest;

// Returns the column name when DatabaseList already has a SetDocYear column and nothing otherwise.
// SQLAlter is the script that adds that column.
const QStringList QChkFieldSetDocYear = {
    QStringLiteral("Select Name From SysColumns"),
    QStringLiteral("Where Id = (Select Id From SysObjects"),
    QStringLiteral("            Where Ltrim(Rtrim(Upper(Name))) = 'DATABASELIST') And"),
    QStringLiteral("                  Ltrim(Rtrim(Upper(Name)))='SETDOCYEAR'"),
};

// Unlike SQLUpdate, this script does not test for the column, so it is only run where
// QChkFieldSetDocYear found nothing. The update stands in its own batch after the alter, so the
// new column exists when the update is compiled, and it sets every existing row to 'Y'.
const QStringList SQLAlter = {
    QStringLiteral("Alter Table Databaselist Add SetDocYear Char"),
    QStringLiteral("/"),
    QStringLiteral("Update Databaselist Set SetDocYear = 'Y'"),
    QStringLiteral("/"),
};

// The stored name is trimmed and upper-cased before the compare, so :GetDataName must be bound
// upper-case and unpadded. For example, a stored 'acc2024 ' matches a bound 'ACC2024'. A null
// SetDocYear reads as 'N'.
const QStringList QChkSetDocYear = {
    QStringLiteral("Select Top 1 Coalesce(SetDocYear, 'N') SetDocYear"),
    QStringLiteral("From Databaselist"),
    QStringLiteral("Where (YearNo = :GetYear) And(Upper(LTrim(RTrim(DatabaseName))) = :GetDataName)"),
};

// The same read of softwareconfig as QSoftware, written on one line.
const QStringList Query1 = {
    QStringLiteral("select * from softwareconfig"),
};

// Only active rows that are not groups can log on. Both the old PASSWORD and PASSWORDNEW come
// back, so the caller can check either one.
const QStringList QLogon = {
    QStringLiteral("SELECT ID, CODE, PASSWORD, FULLNAME, PASSWORDNEW,"),
    QStringLiteral("  POS_USER, EDITSALEPRICE, SALEMAN,LANGUAGENO"),
    QStringLiteral("FROM USERNAME"),
    QStringLiteral("WHERE (CODE = :LOGONUSER) AND (ACTIVE = 'Y') And (IsDepartment = 'N')"),
};

// Lists the databases the user bound to :GetUser may open for the year bound to :GetYear, limited
// to companies marked LocalServer 'Y'. Grouping on every selected column folds duplicate
// UserCompany rows into one. The order starts with the branch number of the branch whose
// ServerName equals the database name. A database with no such branch gets a null, which the
// server sorts first; the list then sorts by company code, year and database type.
const QStringList QCompList = {
    QStringLiteral("SELECT U.UserName UserId, U.DatabaseType,"),
    QStringLiteral("N.POS_User, N.EditSalePrice, N.Code UserCode, N.FullName UserFullName,"),
    QStringLiteral("O.Id DatabaseList, O.YearNo, O.Company, O.Description, O.DatabaseName,O.ServerName,"),
    QStringLiteral("C.Id CompanyId, C.Code, C.Password, C.NameThai, C.NameEng, C.ShortName, C.RunYear"),
    QStringLiteral("FROM UserCompany U"),
    QStringLiteral("Inner Join UserName N On (U.UserName = N.Id) And (U.UserName = :GetUser)"),
    QStringLiteral("Inner Join DatabaseList O On (U.DataBaseList = O.Id) And (O.YearNo = :GetYear)"),
    QStringLiteral("Inner Join Company C On (C.Id = O.Company) And (C.LocalServer = 'Y')"),
    QStringLiteral("Group By U.UserName, U.DatabaseType,"),
    QStringLiteral("         N.POS_User, N.EditSalePrice, N.Code, N.FullName,"),
    QStringLiteral("         O.Id, O.YearNo, O.Company, O.Description, O.DatabaseName,O.ServerName,"),
    QStringLiteral("         C.Id, C.Code, C.Password, C.NameThai, C.NameEng, C.ShortName, C.RunYear"),
    QStringLiteral("Order By (Select BranchNo From Branch Where  ServerName = O.DatabaseName), C.Code,O.YearNo,U.DatabaseType"),
};

// :getname is compared against both code and full name, so a bound 'AB%' finds rows whose code or
// name starts with AB. The two listed codes are always left out, and :isDepartment chooses between
// users and groups.
const QStringList QSearch = {
    QStringLiteral("select code,fullname,active"),
    QStringLiteral("from username"),
    QStringLiteral("where (code <> 'ZAQ') And"),
    QStringLiteral("      (code <> 'ZAQSYSTEM') And"),
    QStringLiteral("      (code like :getname or  fullname like :getname) And"),
    QStringLiteral("      (isDepartment = :isDepartment)"),
    QStringLiteral("order by code"),
};

// Finds a row by exact code within the kind chosen by :isDepartment. Inactive rows are returned
// too, with Active telling them apart.
const QStringList QRightsGroup = {
    QStringLiteral("SELECT ID, CODE,FULLNAME,Active"),
    QStringLiteral("FROM USERNAME"),
    QStringLiteral("Where (Code = :GetUser) And (isDepartment = :isDepartment)"),
};

namespace {
// Indents each description by three spaces per menu level, so an entry at level 2 starts with six
// spaces and the grid shows the tree's depth.
const QString kRightsThai = QStringLiteral("SELECT M.Id, space(m.menulevel*3)+M.Description Description, M.Parent, M.OrderNo,");
const QString kRightsEnglish = QStringLiteral("SELECT M.Id, space(m.menulevel*3)+M.DescEnglish Description, M.Parent, M.OrderNo,");
// The rights are coalesced to 'N', so an entry without a rights row reads as no rights at all.
// MenuRight stays null in that case and tells a missing row apart from a stored 'N'.
const QStringList kRightsColumns = {
    QStringLiteral("R.Menu MenuRight, Coalesce(R.AccessRight,'N') AccessRight,Coalesce(R.AddRight,'N') AddRight,"),
    QStringLiteral("Coalesce(R.ModifyRight,'N') ModifyRight, Coalesce(R.DeleteRight,'N') DeleteRight,M.MenuLevel"),
    QStringLiteral("FROM Menu M"),
};
// Lists only the entries the holder bound to :masterid has rights rows for. The left join still
// shows the target's missing rows as all 'N'.
const QStringList kRightsOfAdministrator = {
    QStringLiteral("Left Join UserRight R On (R.Menu = M.Id) And (R.UserName = :GetId)"),
    QStringLiteral("Where M.Id in (select Menu from userright where username=:masterid)"),
    QStringLiteral("Order By M.OrderNo"),
};
// Every menu entry, whether or not the target bound to :GetId holds a row for it.
const QStringList kRightsOfEveryEntry = {
    QStringLiteral("Left Outer Join UserRight R On (R.Menu = M.Id) And (R.UserName = :GetId)"),
    QStringLiteral("Order By M.OrderNo"),
};
} // namespace

// The four rights statements: a language head, the shared columns, then either the
// administrator-limited tail or the all-entries tail.
const QStringList QRightsThai = QStringList { kRightsThai } + kRightsColumns + kRightsOfAdministrator;
const QStringList QRightsEnglish = QStringList { kRightsEnglish } + kRightsColumns + kRightsOfAdministrator;
const QStringList QRightsAllThai = QStringList { kRightsThai } + kRightsColumns + kRightsOfEveryEntry;
const QStringList QRightsAllEnglish = QStringList { kRightsEnglish } + kRightsColumns + kRightsOfEveryEntry;

// Returns a reference to one of the four file-level lists, valid for the program's life. For
// example, thai true and allEntries false give QRightsThai.
const QStringList& QRights(bool thai, bool allEntries)
{
    if (allEntries)
        return thai ? QRightsAllThai : QRightsAllEnglish;
    return thai ? QRightsThai : QRightsEnglish;
}

// Every parent link of the menu in one read: the rights cascade walks them in
// memory instead of asking for the children of each entry.
const QStringList QMenuParents = {
    QStringLiteral("Select Id, Parent"),
    QStringLiteral("From Menu"),
};

// Holds a group's row (and proves it is still there) for the length of a save.
const QStringList LockGroupRow = {
    QStringLiteral("Update UserName Set Code = Code Where (Id = :Id) And (isDepartment = 'Y')"),
};

// Sets Code to itself, which changes no data but locks the row. The update affects one row only
// when the id belongs to a user (isDepartment 'N'); a group's id or a deleted id affects none.
const QStringList LockUserRow = {
    QStringLiteral("Update UserName Set Code = Code Where (Id = :Id) And (isDepartment = 'N')"),
};

// The rows of a group for the entries its rights grid lists when the grid is
// cut to the administrator's own group's entries.
const QStringList DeleteListedRights = {
    QStringLiteral("Delete From UserRight Where (UserName = :GetId) And Menu In (Select Menu From UserRight Where UserName = :MasterId)"),
};

// Inserts one rights row per execution, with each placeholder named after its column.
const QStringList InsertUserRight = {
    QStringLiteral("insert into UserRight"),
    QStringLiteral("  (UserName, Menu, AccessRight, AddRight, ModifyRight, DeleteRight)"),
    QStringLiteral("values"),
    QStringLiteral("  (:UserName, :Menu, :AccessRight, :AddRight, :ModifyRight, :DeleteRight)"),
};

// Names the UserRight table and the same six columns InsertUserRight fills, in the same order.
const RowsInto UserRightRows = {
    QStringLiteral("UserRight"),
    { QStringLiteral("UserName"), QStringLiteral("Menu"), QStringLiteral("AccessRight"), QStringLiteral("AddRight"), QStringLiteral("ModifyRight"), QStringLiteral("DeleteRight") },
};

// Active groups other than the one bound to :ToUser, ordered by code.
const QStringList QCopyRightGroups = {
    QStringLiteral("Select Id,Code,FullName"),
    QStringLiteral("From UserName"),
    QStringLiteral("Where Active='Y' And  Id <> :ToUser And isDepartment='Y'"),
    QStringLiteral("Order By Code"),
};

// The user-only counterpart of QRightsGroup: group rows are never returned here.
const QStringList QUserCompanyUser = {
    QStringLiteral("SELECT ID, CODE,FULLNAME,Active"),
    QStringLiteral("FROM USERNAME"),
    QStringLiteral("Where (Code = :GetUser) And (IsDepartment = 'N')"),
};

// Every UserCompany row of the user with the code bound to :GetCode, with the database's
// description, name and year. The inner joins drop any row whose user or database list entry is
// gone.
const QStringList QUserCompanyList = {
    QStringLiteral("SELECT N.Code, N.FullName, L.Description, L.DatabaseName, L.YearNo,"),
    QStringLiteral("  U.DatabaseList, U.Id, U.UserName, U.Company, U.DatabaseType"),
    QStringLiteral("FROM UserCompany U"),
    QStringLiteral("Inner Join UserName N On (U.UserName = N.Id)"),
    QStringLiteral("Inner Join DatabaseList L On (U.DatabaseList = L.Id)"),
    QStringLiteral("Where (N.Code = :GetCode)"),
    QStringLiteral("Order By U.Company, U.DatabaseType"),
};

// Every listed database with its type's description, newest year first. Two columns come back
// named Description, the list's and the type's.
const QStringList QAllDatabase = {
    QStringLiteral("SELECT L.Id, L.YearNo, L.Description, L.DatabaseName,"),
    QStringLiteral("  L.Company, L.DatabaseType, T.Description"),
    QStringLiteral("FROM DatabaseList L"),
    QStringLiteral("Inner Join DatabaseType T On (L.DatabaseType = T.Id)"),
    QStringLiteral("Order By L.YearNo Desc,L.Company, L.DatabaseType"),
};

// Inserts one UserCompany row per execution; Id is not listed, so the server supplies it.
const QStringList InsertUserCompany = {
    QStringLiteral("insert into UserCompany"),
    QStringLiteral("  (UserName, Company, DatabaseType, DatabaseList)"),
    QStringLiteral("values"),
    QStringLiteral("  (:UserName, :Company, :DatabaseType, :DatabaseList)"),
};

// Names the UserCompany table and the four columns InsertUserCompany fills, in the same order.
const RowsInto UserCompanyRows = {
    QStringLiteral("UserCompany"),
    { QStringLiteral("UserName"), QStringLiteral("Company"), QStringLiteral("DatabaseType"), QStringLiteral("DatabaseList") },
};

// Deletes by :OLD_Id, the row's id as it was loaded.
const QStringList DeleteUserCompany = {
    QStringLiteral("delete from UserCompany"),
    QStringLiteral("where"),
    QStringLiteral("  Id = :OLD_Id"),
};

// Names the UserCompany table and its key column, Id.
const RowsById UserCompanyById = { QStringLiteral("UserCompany"), QStringLiteral("Id") };

// User and group screen. The record query's columns follow the privilege
// catalogue (a test holds the two together). PASSWORD is read as bytes: its
// scrambled characters may have any value, and a text conversion would lose
// some of them.
const QStringList QUserName = {
    QStringLiteral("Select ID, CODE, Cast(PASSWORD As VarBinary(11)) PASSWORD, FULLNAME, EDITSALEPRICE, POS_USER, SHIFTNO, SALEMAN,"),
    QStringLiteral("  ACTIVE, LANGUAGENO, APPROVE_QUO, APPROVE_SO, APPROVE_IV, APPROVE_PO, ApproveTranWH, ApproveTranBranch,"),
    QStringLiteral("  isPM, ApproveMinPrice, ApproveWorkOrder, CanSeeCost, CanSeeSalePrice, Approved_PoRQ, CanModifyCusSale, Approve_PreIs,"),
    QStringLiteral("  ApproveCustomerDropUse, ApproveCustomerDropCredit, Discount, CanModifyCredit, CanSetProductBlock, CanSetProductMinus, CanSaleCreditOnReturnCheque, PasswordTablet,"),
    QStringLiteral("  CusCodeTablet, Email, Remark, UserSeeImport, UserSeeCost, CanSetOtherUserPass, CanCancelPosItem, CanDropMoney,"),
    QStringLiteral("  CanClosePosShift, Approve_Promotion, Approve_CurrencyRate, Approve_ChangePrice, CanPosF3New, CanReprintMarkdown, Approve_PosEject, Approve_PosCashAudit,"),
    QStringLiteral("  Approve_AdjustStock, Approve_Posr, PoApproveLimitMin, PoApproveLimitMax, Web_Warehouse, Web_FiscalYear, Web_Management, Web_Sales,"),
    QStringLiteral("  Web_AccountFinance, Web_IT, Web_Audit, Web_SupplyChain, Web_SRD, Web_Setup, IsDepartment, GroupId,"),
    QStringLiteral("  Web_KeyIn, Web_BA, Web_Marketing, Web_Commercial, AppReActivePosShift, AddDate, EditDate"),
    QStringLiteral("From USERNAME"),
    QStringLiteral("Where (Code = :GetCode) And (isDepartment = :isDepartment)"),
};

// Writes the columns QUserName reads, in the same order, without ID, which the server assigns.
// Each placeholder is named after its column.
const QStringList QUserNameInsert = {
    QStringLiteral("insert into USERNAME"),
    QStringLiteral("  (CODE, PASSWORD, FULLNAME, EDITSALEPRICE, POS_USER, SHIFTNO, SALEMAN, ACTIVE,"),
    QStringLiteral("   LANGUAGENO, APPROVE_QUO, APPROVE_SO, APPROVE_IV, APPROVE_PO, ApproveTranWH, ApproveTranBranch, isPM,"),
    QStringLiteral("   ApproveMinPrice, ApproveWorkOrder, CanSeeCost, CanSeeSalePrice, Approved_PoRQ, CanModifyCusSale, Approve_PreIs, ApproveCustomerDropUse,"),
    QStringLiteral("   ApproveCustomerDropCredit, Discount, CanModifyCredit, CanSetProductBlock, CanSetProductMinus, CanSaleCreditOnReturnCheque, PasswordTablet, CusCodeTablet,"),
    QStringLiteral("   Email, Remark, UserSeeImport, UserSeeCost, CanSetOtherUserPass, CanCancelPosItem, CanDropMoney, CanClosePosShift,"),
    QStringLiteral("   Approve_Promotion, Approve_CurrencyRate, Approve_ChangePrice, CanPosF3New, CanReprintMarkdown, Approve_PosEject, Approve_PosCashAudit, Approve_AdjustStock,"),
    QStringLiteral("   Approve_Posr, PoApproveLimitMin, PoApproveLimitMax, Web_Warehouse, Web_FiscalYear, Web_Management, Web_Sales, Web_AccountFinance,"),
    QStringLiteral("   Web_IT, Web_Audit, Web_SupplyChain, Web_SRD, Web_Setup, IsDepartment, GroupId, Web_KeyIn,"),
    QStringLiteral("   Web_BA, Web_Marketing, Web_Commercial, AppReActivePosShift, AddDate, EditDate)"),
    QStringLiteral("values"),
    QStringLiteral("  (:CODE, :PASSWORD, :FULLNAME, :EDITSALEPRICE, :POS_USER, :SHIFTNO, :SALEMAN, :ACTIVE,"),
    QStringLiteral("   :LANGUAGENO, :APPROVE_QUO, :APPROVE_SO, :APPROVE_IV, :APPROVE_PO, :ApproveTranWH, :ApproveTranBranch, :isPM,"),
    QStringLiteral("   :ApproveMinPrice, :ApproveWorkOrder, :CanSeeCost, :CanSeeSalePrice, :Approved_PoRQ, :CanModifyCusSale, :Approve_PreIs, :ApproveCustomerDropUse,"),
    QStringLiteral("   :ApproveCustomerDropCredit, :Discount, :CanModifyCredit, :CanSetProductBlock, :CanSetProductMinus, :CanSaleCreditOnReturnCheque, :PasswordTablet, :CusCodeTablet,"),
    QStringLiteral("   :Email, :Remark, :UserSeeImport, :UserSeeCost, :CanSetOtherUserPass, :CanCancelPosItem, :CanDropMoney, :CanClosePosShift,"),
    QStringLiteral("   :Approve_Promotion, :Approve_CurrencyRate, :Approve_ChangePrice, :CanPosF3New, :CanReprintMarkdown, :Approve_PosEject, :Approve_PosCashAudit, :Approve_AdjustStock,"),
    QStringLiteral("   :Approve_Posr, :PoApproveLimitMin, :PoApproveLimitMax, :Web_Warehouse, :Web_FiscalYear, :Web_Management, :Web_Sales, :Web_AccountFinance,"),
    QStringLiteral("   :Web_IT, :Web_Audit, :Web_SupplyChain, :Web_SRD, :Web_Setup, :IsDepartment, :GroupId, :Web_KeyIn,"),
    QStringLiteral("   :Web_BA, :Web_Marketing, :Web_Commercial, :AppReActivePosShift, :AddDate, :EditDate)"),
};

// Writes every column, CODE and PASSWORD included, to the row whose id was loaded (:OLD_ID). The
// where clause is the last line, so QUserNameUpdateAsLoaded can add conditions after it.
const QStringList QUserNameUpdate = {
    QStringLiteral("update USERNAME set"),
    QStringLiteral("  CODE = :CODE, PASSWORD = :PASSWORD, FULLNAME = :FULLNAME, EDITSALEPRICE = :EDITSALEPRICE,"),
    QStringLiteral("  POS_USER = :POS_USER, SHIFTNO = :SHIFTNO, SALEMAN = :SALEMAN, ACTIVE = :ACTIVE,"),
    QStringLiteral("  LANGUAGENO = :LANGUAGENO, APPROVE_QUO = :APPROVE_QUO, APPROVE_SO = :APPROVE_SO, APPROVE_IV = :APPROVE_IV,"),
    QStringLiteral("  APPROVE_PO = :APPROVE_PO, ApproveTranWH = :ApproveTranWH, ApproveTranBranch = :ApproveTranBranch, isPM = :isPM,"),
    QStringLiteral("  ApproveMinPrice = :ApproveMinPrice, ApproveWorkOrder = :ApproveWorkOrder, CanSeeCost = :CanSeeCost, CanSeeSalePrice = :CanSeeSalePrice,"),
    QStringLiteral("  Approved_PoRQ = :Approved_PoRQ, CanModifyCusSale = :CanModifyCusSale, Approve_PreIs = :Approve_PreIs, ApproveCustomerDropUse = :ApproveCustomerDropUse,"),
    QStringLiteral("  ApproveCustomerDropCredit = :ApproveCustomerDropCredit, Discount = :Discount, CanModifyCredit = :CanModifyCredit, CanSetProductBlock = :CanSetProductBlock,"),
    QStringLiteral("  CanSetProductMinus = :CanSetProductMinus, CanSaleCreditOnReturnCheque = :CanSaleCreditOnReturnCheque, PasswordTablet = :PasswordTablet, CusCodeTablet = :CusCodeTablet,"),
    QStringLiteral("  Email = :Email, Remark = :Remark, UserSeeImport = :UserSeeImport, UserSeeCost = :UserSeeCost,"),
    QStringLiteral("  CanSetOtherUserPass = :CanSetOtherUserPass, CanCancelPosItem = :CanCancelPosItem, CanDropMoney = :CanDropMoney, CanClosePosShift = :CanClosePosShift,"),
    QStringLiteral("  Approve_Promotion = :Approve_Promotion, Approve_CurrencyRate = :Approve_CurrencyRate, Approve_ChangePrice = :Approve_ChangePrice, CanPosF3New = :CanPosF3New,"),
    QStringLiteral("  CanReprintMarkdown = :CanReprintMarkdown, Approve_PosEject = :Approve_PosEject, Approve_PosCashAudit = :Approve_PosCashAudit, Approve_AdjustStock = :Approve_AdjustStock,"),
    QStringLiteral("  Approve_Posr = :Approve_Posr, PoApproveLimitMin = :PoApproveLimitMin, PoApproveLimitMax = :PoApproveLimitMax, Web_Warehouse = :Web_Warehouse,"),
    QStringLiteral("  Web_FiscalYear = :Web_FiscalYear, Web_Management = :Web_Management, Web_Sales = :Web_Sales, Web_AccountFinance = :Web_AccountFinance,"),
    QStringLiteral("  Web_IT = :Web_IT, Web_Audit = :Web_Audit, Web_SupplyChain = :Web_SupplyChain, Web_SRD = :Web_SRD,"),
    QStringLiteral("  Web_Setup = :Web_Setup, IsDepartment = :IsDepartment, GroupId = :GroupId, Web_KeyIn = :Web_KeyIn,"),
    QStringLiteral("  Web_BA = :Web_BA, Web_Marketing = :Web_Marketing, Web_Commercial = :Web_Commercial, AppReActivePosShift = :AppReActivePosShift,"),
    QStringLiteral("  AddDate = :AddDate, EditDate = :EditDate"),
    QStringLiteral("where ID = :OLD_ID"),
};

// Copies the update and adds one condition per guarded column. Each condition holds when the
// stored value equals the one bound as :W_ plus the column name, or when both are null. For
// example, {"Email"} adds "And (Email = :W_Email Or (Email Is Null And :W_Email Is Null))". If
// another save has changed a guarded column since the load, the update affects no row. An empty
// list gives the plain update.
QStringList QUserNameUpdateAsLoaded(const QStringList& guarded)
{
    QStringList lines = QUserNameUpdate;
    for (const QString& c : guarded)
        lines.append(QStringLiteral("  And (%1 = :W_%1 Or (%1 Is Null And :W_%1 Is Null))").arg(c));
    return lines;
}

// A row back means the id loaded earlier still exists.
const QStringList QUserNameById = {
    QStringLiteral("Select ID From USERNAME Where ID = :OLD_ID"),
};

// Tests a code within one kind, the same pair the UX_UserName_Code index in SecurityUpkeep keeps
// unique.
const QStringList QUserNameCodeExists = {
    QStringLiteral("Select ID From USERNAME Where (Code = :Code) And (isDepartment = :isDepartment)"),
};

// Returns the code and full name joined by a space as FullName. An id that belongs to a user
// returns nothing.
const QStringList QGroupById = {
    QStringLiteral("Select Id, Code+' '+FullName FullName From UserName Where (Id = :Id) And (isDepartment = 'Y')"),
};

// Only active groups, ordered by code, each with its code and a display name that joins code and
// full name.
const QStringList QUserGroup = {
    QStringLiteral("Select Id,U.Code,u.Code+' '+U.FullName FullName From UserName U Where (U.Active='Y') And (U.isDepartment = 'Y') Order  By U.Code"),
};

// UseTablet with null read as 'N', one row per softwareconfig row.
const QStringList Qsoftwareconfig = {
    QStringLiteral("Select Coalesce(UseTablet,'N')UseTablet From softwareconfig"),
};

// One row holding the server's current date and time.
const QStringList QTemp = {
    QStringLiteral("Select GetDate() ServerDate"),
};

// Runs on the company database; a customer whose Blocked is null counts as not blocked.
const QStringList QCustomer = {
    QStringLiteral("Select Code, Name From Customer Where Coalesce(Blocked,'N') = 'N' Order by Code"),
};

// Change-password screen (PASSWORD as bytes, as above).
const QStringList QChangePassword = {
    QStringLiteral("SELECT ID, CODE, Cast(PASSWORD As VarBinary(11)) PASSWORD, PASSWORDNEW,FULLNAME,Active,CanSetOtherUserPass FROM USERNAME Where (Code = :GetUser) And (isDepartment = :IsDepartment)"),
};

// Every batch tests first, by object or index name, whether its work is done, so a rerun skips
// what exists. Each table is created in a batch before the index on it. The merge of LogonFailure
// twins runs in the same batch as the index creation, and only while that index is missing. If
// UserName holds two rows with code 'A' and IsDepartment 'N', the UserName batch does nothing:
// QUniqueCodeIndex then finds no index, and QTwinCodes lists 'A' with 2 rows.
const QStringList SecurityUpkeep = {
    QStringLiteral("If Not Exists(Select Id From SysObjects Where Name = 'SecurityLog')"),
    QStringLiteral("Begin"),
    QStringLiteral("Create Table SecurityLog ("),
    QStringLiteral("  Id Int Identity(1,1) Primary Key,"),
    QStringLiteral("  LogDate DateTime Not Null,"),
    QStringLiteral("  UserId Int Null,"),
    QStringLiteral("  UserCode VarChar(20) Null,"),
    QStringLiteral("  Workstation VarChar(100) Null,"),
    QStringLiteral("  Screen VarChar(60) Null,"),
    QStringLiteral("  Action VarChar(20) Not Null,"),
    QStringLiteral("  TargetCode VarChar(40) Null,"),
    QStringLiteral("  Detail VarChar(Max) Null"),
    QStringLiteral(")"),
    QStringLiteral("End"),
    QStringLiteral("/"),
    QStringLiteral("If Not Exists(Select Id From SysObjects Where Name = 'LogonFailure')"),
    QStringLiteral("Begin"),
    QStringLiteral("Create Table LogonFailure ("),
    QStringLiteral("  Id Int Identity(1,1) Primary Key,"),
    QStringLiteral("  Code VarChar(20) Not Null,"),
    QStringLiteral("  Failures Int Not Null,"),
    QStringLiteral("  LastFailure DateTime Not Null"),
    QStringLiteral(")"),
    QStringLiteral("End"),
    QStringLiteral("/"),
    // One count per code: twins left by workstations that failed at the same
    // moment are merged into the newest before the index forbids them.
    QStringLiteral("If Not Exists(Select Name From SysIndexes Where Name = 'UX_LogonFailure_Code')"),
    QStringLiteral("Begin"),
    QStringLiteral("Delete From LogonFailure Where Id Not In (Select Max(Id) From LogonFailure Group By Code)"),
    QStringLiteral("Create Unique Index UX_LogonFailure_Code On LogonFailure (Code)"),
    QStringLiteral("End"),
    QStringLiteral("/"),
    // A user or group code stands once per kind. The index is made only over
    // data that allows it; twins already stored are reported instead.
    QStringLiteral("If Not Exists(Select Name From SysIndexes Where Name = 'UX_UserName_Code')"),
    QStringLiteral("If Not Exists(Select Code From UserName Group By Code, IsDepartment Having Count(*) > 1)"),
    QStringLiteral("Create Unique Index UX_UserName_Code On UserName (Code, IsDepartment)"),
    QStringLiteral("/"),
    QStringLiteral("If Not Exists(Select Id From SysObjects Where Name = 'LogonHistory')"),
    QStringLiteral("Begin"),
    QStringLiteral("Create Table LogonHistory ("),
    QStringLiteral("  Id Int Identity(1,1) Primary Key,"),
    QStringLiteral("  UserId Int Not Null,"),
    QStringLiteral("  UserCode VarChar(20) Null,"),
    QStringLiteral("  LogonDate DateTime Not Null,"),
    QStringLiteral("  Workstation VarChar(100) Null,"),
    QStringLiteral("  DatabaseName VarChar(60) Null"),
    QStringLiteral(")"),
    QStringLiteral("End"),
    QStringLiteral("/"),
    QStringLiteral("If Not Exists(Select Name From SysIndexes Where Name = 'IX_LogonHistory_UserId')"),
    QStringLiteral("Create Index IX_LogonHistory_UserId On LogonHistory (UserId, LogonDate)"),
    QStringLiteral("/"),
};

// A row back means the unique code index on UserName exists. It stays absent while twin codes
// remain, since SecurityUpkeep makes it only over data without twins.
const QStringList QUniqueCodeIndex = {
    QStringLiteral("Select Name From SysIndexes Where Name = 'UX_UserName_Code'"),
};

// Each code and kind held by more than one row, with the row count. This is the same grouping that
// SecurityUpkeep tests before making the index.
const QStringList QTwinCodes = {
    QStringLiteral("Select Code, IsDepartment, Count(*) Rows From UserName Group By Code, IsDepartment Having Count(*) > 1 Order By Code"),
};

// Matches on screen, action and detail exactly, whatever the date or user, so it finds a matching
// row written at any earlier time.
const QStringList QTrailRowExists = {
    QStringLiteral("Select Id From SecurityLog Where (Screen = :Screen) And (Action = :Action) And (Detail = :Detail)"),
};

// LogDate comes from the server's GetDate, not from a bound value, so every row is dated by one
// clock.
const QStringList InsertSecurityLog = {
    QStringLiteral("Insert Into SecurityLog (LogDate, UserId, UserCode, Workstation, Screen, Action, TargetCode, Detail)"),
    QStringLiteral("Values (GetDate(), :UserId, :UserCode, :Workstation, :Screen, :Action, :TargetCode, :Detail)"),
};

// One row whether or not the code has a count: the lock is judged by the
// server's clock, never by the workstation's.
const QStringList QLogonFailure = {
    QStringLiteral("Select GetDate() ServerNow, (Select Max(Failures) From LogonFailure Where Code = :Code) Failures,"),
    QStringLiteral("  (Select Max(LastFailure) From LogonFailure Where Code = :Code) LastFailure"),
};

// A failure within the window of the last one adds to the count; a later one
// starts it again. The row is made in the same statement that tests for it,
// and the unique index on Code refuses a twin made at the same moment.
const QStringList CountLogonFailure = {
    QStringLiteral("Insert Into LogonFailure (Code, Failures, LastFailure) Select :Code, 0, GetDate() Where Not Exists(Select Id From LogonFailure Where Code = :Code)"),
    QStringLiteral("Update LogonFailure Set Failures = Case When LastFailure > :Since Then Failures + 1 Else 1 End, LastFailure = GetDate() Where Code = :Code"),
};

// Removes the code's count. With the unique index on Code, that is at most one row.
const QStringList ClearLogonFailure = {
    QStringLiteral("Delete From LogonFailure Where Code = :Code"),
};

// A null or empty :UserCode or :TargetCode drops that filter, so binding '' to both lists every
// row since :Since. Id breaks ties between rows with the same LogDate, latest insert first.
const QStringList QSecurityLog = {
    QStringLiteral("Select LogDate, UserCode, Workstation, Screen, Action, TargetCode, Detail"),
    QStringLiteral("From SecurityLog"),
    QStringLiteral("Where (LogDate >= :Since) And (Coalesce(:UserCode, '') = '' Or UserCode = :UserCode) And (Coalesce(:TargetCode, '') = '' Or TargetCode = :TargetCode)"),
    QStringLiteral("Order By LogDate Desc, Id Desc"),
};

// Returns only user rows, together with the user's group id.
const QStringList QSiteUser = {
    QStringLiteral("Select Id, Code, FullName, Active, LanguageNo, GroupId"),
    QStringLiteral("From UserName"),
    QStringLiteral("Where (Code = :Code) And (IsDepartment = 'N')"),
};

// Reads every column of the group's row, so a flag column added to UserName shows up here without
// a change to this text.
const QStringList QSiteGroup = {
    QStringLiteral("Select *"),
    QStringLiteral("From UserName"),
    QStringLiteral("Where (Id = :GroupId) And (IsDepartment = 'Y')"),
};

// Every rights row held by the group id. Rights are stored against groups, as the joins elsewhere
// in this file show.
const QStringList QGroupRights = {
    QStringLiteral("Select Menu, AccessRight, AddRight, ModifyRight, DeleteRight"),
    QStringLiteral("From UserRight"),
    QStringLiteral("Where UserName = :GroupId"),
};

// One name per UserCompany row of the user. There is no Distinct, so a database linked to the user
// by two rows appears twice.
const QStringList QUserDatabaseNames = {
    QStringLiteral("Select O.DatabaseName"),
    QStringLiteral("From UserCompany U"),
    QStringLiteral("Inner Join DatabaseList O On (O.Id = U.DatabaseList)"),
    QStringLiteral("Where U.UserName = :UserId"),
    QStringLiteral("Order By O.DatabaseName"),
};

// One menu entry by id, with its parent and both descriptions.
const QStringList QMenuEntry = {
    QStringLiteral("Select Id, Parent, Description, DescEnglish From Menu Where Id = :MenuId"),
};

// The users whose group holds a rights row for the entry; whether they reach
// it depends on the entry's parents too, which the report checks.
const QStringList QWhoCanMenu = {
    QStringLiteral("Select U.Code, U.FullName, G.Id GroupId, G.Code GroupCode,"),
    QStringLiteral("  R.AccessRight, R.AddRight, R.ModifyRight, R.DeleteRight"),
    QStringLiteral("From UserName U"),
    QStringLiteral("Inner Join UserName G On (G.Id = U.GroupId) And (G.IsDepartment = 'Y')"),
    QStringLiteral("Inner Join UserRight R On (R.UserName = G.Id) And (R.Menu = :MenuId)"),
    QStringLiteral("Where (U.IsDepartment = 'N') And (U.Active = 'Y')"),
    QStringLiteral("Order By U.Code"),
};

// Every active user with the whole row of its group; the flag is picked from it.
const QStringList QWhoCanFlag = {
    QStringLiteral("Select U.Code UserCode, U.FullName UserFullName, G.*"),
    QStringLiteral("From UserName U"),
    QStringLiteral("Inner Join UserName G On (G.Id = U.GroupId) And (G.IsDepartment = 'Y')"),
    QStringLiteral("Where (U.IsDepartment = 'N') And (U.Active = 'Y')"),
    QStringLiteral("Order By U.Code"),
};

// LogonDate comes from the server clock. These rows feed the last-logon columns of QGroupMembers
// and QDormantUsers.
const QStringList InsertLogonHistory = {
    QStringLiteral("Insert Into LogonHistory (UserId, UserCode, LogonDate, Workstation, DatabaseName)"),
    QStringLiteral("Values (:UserId, :UserCode, GetDate(), :Workstation, :DatabaseName)"),
};

// How a failure the person at the workstation need not see is kept for the administrator.
const QStringList InsertErrorLog = {
    QStringLiteral("Insert Into errorlog (menu, username, errordate, errormsg)"),
    QStringLiteral("Values (:Menu, :UserId, GetDate(), :Message)"),
};

// Every menu entry, in OrderNo order, with Id deciding between entries that share an OrderNo so
// the order stays the same from run to run.
const QStringList QMenuAll = {
    QStringLiteral("Select Id, Parent, Description, DescEnglish"),
    QStringLiteral("From Menu"),
    QStringLiteral("Order By OrderNo, Id"),
};

// The id of every holder of a rights row for the entry. Elsewhere in this file those holders are
// matched as group ids.
const QStringList QGroupsWithRight = {
    QStringLiteral("Select UserName From UserRight Where Menu = :MenuId"),
};

// Finds a group by exact code; user rows are never returned.
const QStringList QGroupByCode = {
    QStringLiteral("Select Id, Code, FullName"),
    QStringLiteral("From UserName"),
    QStringLiteral("Where (Code = :Code) And (IsDepartment = 'Y')"),
};

// Returns every group row, whatever its Active value, ordered by code.
const QStringList QActiveGroups = {
    QStringLiteral("Select Id, Code, FullName"),
    QStringLiteral("From UserName"),
    QStringLiteral("Where (IsDepartment = 'Y')"),
    QStringLiteral("Order By Code"),
};

// Members of one group. Sorting Active descending puts 'Y' before 'N', so active members come
// first. LastLogon is null for a member with no LogonHistory row.
const QStringList QGroupMembers = {
    QStringLiteral("Select U.Code, U.FullName, U.Active, U.AddDate,"),
    QStringLiteral("  (Select Max(H.LogonDate) From LogonHistory H Where H.UserId = U.Id) LastLogon"),
    QStringLiteral("From UserName U"),
    QStringLiteral("Where (U.IsDepartment = 'N') And (U.GroupId = :GroupId)"),
    QStringLiteral("Order By U.Active Desc, U.Code"),
};

// Active users without a logon since the cut-off, the never seen among them.
const QStringList QDormantUsers = {
    QStringLiteral("Select U.Code, U.FullName, G.Code GroupCode, U.AddDate,"),
    QStringLiteral("  (Select Max(H.LogonDate) From LogonHistory H Where H.UserId = U.Id) LastLogon"),
    QStringLiteral("From UserName U"),
    QStringLiteral("Left Join UserName G On (G.Id = U.GroupId) And (G.IsDepartment = 'Y')"),
    QStringLiteral("Where (U.IsDepartment = 'N') And (U.Active = 'Y')"),
    QStringLiteral("  And Not Exists(Select H.Id From LogonHistory H Where (H.UserId = U.Id) And (H.LogonDate >= :Since))"),
    QStringLiteral("Order By U.Code"),
};

// QSecurityLog with one more optional filter: a null or empty :Screen drops it.
const QStringList QSecurityTrail = {
    QStringLiteral("Select LogDate, UserCode, Workstation, Screen, Action, TargetCode, Detail"),
    QStringLiteral("From SecurityLog"),
    QStringLiteral("Where (LogDate >= :Since) And (Coalesce(:UserCode, '') = '' Or UserCode = :UserCode) And (Coalesce(:TargetCode, '') = '' Or TargetCode = :TargetCode)"),
    QStringLiteral("  And (Coalesce(:Screen, '') = '' Or Screen = :Screen)"),
    QStringLiteral("Order By LogDate Desc, Id Desc"),
};

// Each count comes with the server's current time, so the age of the last failure is measured by
// the server's clock.
const QStringList QLogonFailures = {
    QStringLiteral("Select Code, Failures, LastFailure, GetDate() ServerNow From LogonFailure Order By Code"),
};

// The entries are built on the first call, as a function-local static that C++ initialises once,
// and the returned reference stays valid for the program's life. Each entry holds a name, a
// target, a kind and the address of a list in this file. QChkConfig alone targets Master; qconfig,
// QAccount and QCustomer target Company; SQLUpdate, SecurityUpkeep and SQLAlter are the only
// scripts.
const QList<Entry>& catalogue()
{
    static const QList<Entry> entries = {
        { "QChkConfig", Target::Master, Kind::Select, &QChkConfig },
        { "QSoftware", Target::Config, Kind::Select, &QSoftware },
        { "SQLUpdate", Target::Config, Kind::Script, &SQLUpdate },
        { "QCompanyConfig", Target::Config, Kind::Select, &QCompanyConfig },
        { "QUser", Target::Config, Kind::Select, &QUser },
        { "QError", Target::Config, Kind::Select, &QError },
        { "WritePasswordNew", Target::Config, Kind::Execute, &WritePasswordNew },
        { "QLogon", Target::Config, Kind::Select, &QLogon },
        { "QCompList", Target::Config, Kind::Select, &QCompList },
        { "QSearch", Target::Config, Kind::Select, &QSearch },
        { "SecurityUpkeep", Target::Config, Kind::Script, &SecurityUpkeep },
        { "InsertSecurityLog", Target::Config, Kind::Execute, &InsertSecurityLog },
        { "QLogonFailure", Target::Config, Kind::Select, &QLogonFailure },
        { "QUniqueCodeIndex", Target::Config, Kind::Select, &QUniqueCodeIndex },
        { "QTwinCodes", Target::Config, Kind::Select, &QTwinCodes },
        { "QTrailRowExists", Target::Config, Kind::Select, &QTrailRowExists },
        { "CountLogonFailure", Target::Config, Kind::Execute, &CountLogonFailure },
        { "ClearLogonFailure", Target::Config, Kind::Execute, &ClearLogonFailure },
        { "QSecurityLog", Target::Config, Kind::Select, &QSecurityLog },
        { "QSiteUser", Target::Config, Kind::Select, &QSiteUser },
        { "QSiteGroup", Target::Config, Kind::Select, &QSiteGroup },
        { "QGroupRights", Target::Config, Kind::Select, &QGroupRights },
        { "QUserDatabaseNames", Target::Config, Kind::Select, &QUserDatabaseNames },
        { "QMenuEntry", Target::Config, Kind::Select, &QMenuEntry },
        { "QWhoCanMenu", Target::Config, Kind::Select, &QWhoCanMenu },
        { "QWhoCanFlag", Target::Config, Kind::Select, &QWhoCanFlag },
        { "InsertLogonHistory", Target::Config, Kind::Execute, &InsertLogonHistory },
        { "InsertErrorLog", Target::Config, Kind::Execute, &InsertErrorLog },
        { "QMenuAll", Target::Config, Kind::Select, &QMenuAll },
        { "QGroupsWithRight", Target::Config, Kind::Select, &QGroupsWithRight },
        { "QGroupByCode", Target::Config, Kind::Select, &QGroupByCode },
        { "QActiveGroups", Target::Config, Kind::Select, &QActiveGroups },
        { "QGroupMembers", Target::Config, Kind::Select, &QGroupMembers },
        { "QDormantUsers", Target::Config, Kind::Select, &QDormantUsers },
        { "QSecurityTrail", Target::Config, Kind::Select, &QSecurityTrail },
        { "QLogonFailures", Target::Config, Kind::Select, &QLogonFailures },
        { "qconfig", Target::Company, Kind::Select, &qconfig },
        { "QDepartmentRightThai", Target::Config, Kind::Select, &QDepartmentRightThai },
        { "QDepartmentRightEnglish", Target::Config, Kind::Select, &QDepartmentRightEnglish },
        { "QTreeMenuThai", Target::Config, Kind::Select, &QTreeMenuThai },
        { "QTreeMenuEnglish", Target::Config, Kind::Select, &QTreeMenuEnglish },
        { "QChkFieldSetDocYear", Target::Config, Kind::Select, &QChkFieldSetDocYear },
        { "QChkSetDocYear", Target::Config, Kind::Select, &QChkSetDocYear },
        { "Query1", Target::Config, Kind::Select, &Query1 },
        { "QAccount", Target::Company, Kind::Select, &QAccount },
        { "QRightsGroup", Target::Config, Kind::Select, &QRightsGroup },
        { "QRightsThai", Target::Config, Kind::Select, &QRightsThai },
        { "QRightsEnglish", Target::Config, Kind::Select, &QRightsEnglish },
        { "QRightsAllThai", Target::Config, Kind::Select, &QRightsAllThai },
        { "QRightsAllEnglish", Target::Config, Kind::Select, &QRightsAllEnglish },
        { "QMenuParents", Target::Config, Kind::Select, &QMenuParents },
        { "QCopyRightGroups", Target::Config, Kind::Select, &QCopyRightGroups },
        { "QUserCompanyUser", Target::Config, Kind::Select, &QUserCompanyUser },
        { "QUserCompanyList", Target::Config, Kind::Select, &QUserCompanyList },
        { "QAllDatabase", Target::Config, Kind::Select, &QAllDatabase },
        { "LockGroupRow", Target::Config, Kind::Execute, &LockGroupRow },
        { "LockUserRow", Target::Config, Kind::Execute, &LockUserRow },
        { "DeleteListedRights", Target::Config, Kind::Execute, &DeleteListedRights },
        { "InsertUserRight", Target::Config, Kind::Execute, &InsertUserRight },
        { "InsertUserCompany", Target::Config, Kind::Execute, &InsertUserCompany },
        { "DeleteUserCompany", Target::Config, Kind::Execute, &DeleteUserCompany },
        { "QUserName", Target::Config, Kind::Select, &QUserName },
        { "QUserNameInsert", Target::Config, Kind::Execute, &QUserNameInsert },
        { "QUserNameUpdate", Target::Config, Kind::Execute, &QUserNameUpdate },
        { "QUserNameById", Target::Config, Kind::Select, &QUserNameById },
        { "QUserNameCodeExists", Target::Config, Kind::Select, &QUserNameCodeExists },
        { "QGroupById", Target::Config, Kind::Select, &QGroupById },
        { "QUserGroup", Target::Config, Kind::Select, &QUserGroup },
        { "Qsoftwareconfig", Target::Config, Kind::Select, &Qsoftwareconfig },
        { "QTemp", Target::Config, Kind::Select, &QTemp },
        { "QCustomer", Target::Company, Kind::Select, &QCustomer },
        { "QChangePassword", Target::Config, Kind::Select, &QChangePassword },
        { "SQLAlter", Target::Config, Kind::Script, &SQLAlter }, // last: it changes the database list
    };
    return entries;
}

} // namespace Sql

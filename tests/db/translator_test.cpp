// The T-SQL the program sends, and the SQLite the embedded engine runs for it.
#include "db/dberror.h"
#include "db/embedded/translator.h"

#include <gtest/gtest.h>

namespace {

// A translation pair: the input the program sends and the exact text the translator must produce
// for it. The two are compared whole, so spacing and letter case in the expected text matter.
struct Case
{
    // UTF-8 source text. Callers convert it with QString::fromUtf8, which keeps the Thai literal
    // in the cases intact.
    const char* tsql;
    // Compared against the std::string form of the single step's SQL.
    const char* sqlite;
};

// Translates without a schema and returns the SQL of the plan's only step. When asked, it also
// hands back that step's parameter names in order.
QString only(const QString& tsql, QStringList* params = nullptr)
{
    const EmbeddedPlan plan = translateTsql(tsql);
    // EXPECT rather than ASSERT, so a wrong step count is reported and the helper still returns. A
    // plan with two or more steps yields the first step's text.
    EXPECT_EQ(plan.size(), 1) << tsql.toStdString();
    // Guards first(), which must not be called on an empty list when translation produced no step.
    if (plan.isEmpty())
        return {};
    // Null by default, so callers that only check the SQL skip the copy.
    if (params)
        *params = plan.first().params;
    return plan.first().sql;
}

TEST(Translator, RewritesTheProgramsTsql)
{
    // The cases show normalisation as well as rewriting. "Order  By" loses its double space,
    // "And(" gains one, and TOP n moves to a trailing LIMIT n. In the last case, colons inside
    // quoted strings stay literal, while the trailing "--" comment is dropped along with the name
    // in it.
    const Case cases[] = {
        { "Select Top 1 Coalesce(SetDocYear, 'N') SetDocYear\nFrom Databaselist\nWhere (YearNo = :GetYear) And(Upper(LTrim(RTrim(DatabaseName))) = :GetDataName)",
            "Select Coalesce(SetDocYear, 'N') SetDocYear From Databaselist Where (YearNo = ?1) And (zaq_upper(LTrim(RTrim(DatabaseName))) COLLATE ZAQ_CI = ?2) LIMIT 1" },
        { "Select Id,U.Code,u.Code+' '+U.FullName FullName From UserName U Order  By U.Code",
            "Select Id, U.Code, zaq_plus(u.Code, ' ', U.FullName) FullName From UserName U Order By U.Code" },
        { "SELECT M.Id, space(m.menulevel*3)+M.Description Description, M.Parent",
            "SELECT M.Id, zaq_plus(zaq_space(zaq_times(m.menulevel, 3)), M.Description) Description, M.Parent" },
        { "select a - b + c * d, -x + 1, a / b % c, - -1 from t",
            "select zaq_plus(zaq_minus(a, b), zaq_times(c, d)), zaq_plus(-x, 1), zaq_modulo(zaq_divide(a, b), c), - -1 from t" },
        { "select a & b + c | d from t", "select zaq_plus(a & b, c) | d from t" },
        { "select LTrim(RTrim(a)) + ' ' + Upper(b), 'x' + Lower(c) + d, 'y' + 'z' * 2, 'v' + 'w' - 'u' from t",
            "select (LTrim(RTrim(a)) || ' ' || zaq_upper(b)), zaq_plus('x', zaq_lower(c), d), zaq_plus('y', zaq_times('z', 2)), zaq_minus(zaq_plus('v', 'w'), 'u') from t" },
        { "Select GetDate() ServerDate", "Select zaq_getdate() ServerDate" },
        { "select [Order], N'ไทย' from [My Table] with (nolock)", "select \"Order\", 'ไทย' from \"My Table\"" },
        { "select * from t where x = (select top 1 y from u order by y desc)", "select * from t where x = (select y from u order by y desc LIMIT 1)" },
        { "select case when a = 1 then 'x' + b else 'y' end v from t", "select CASE when a = 1 then zaq_plus('x', b) else 'y' END v from t" },
        { "select cast(x as varchar(10)), convert(int, y), isnull(z, 0) from t",
            "select zaq_text(x, 10, 0), zaq_integer(y, 'INT'), ifnull(z, 0) from t" },
        { "select cast('50%2' as char(3)), cast(p as decimal(10,2)), cast(q as date) from t",
            "select zaq_text('50%2', 3, 1), zaq_decimal(p, 10, 2), zaq_datetime(q, 1) from t" },
        { "select 1 from t where a like 'x%' and b not like :p escape '!' and not c + 'd' like e",
            "select 1 from t where zaq_like(a, 'x%') and NOT zaq_like(b, ?1, '!') and not zaq_like(zaq_plus(c, 'd'), e)" },
        { "select (select y from u where u.k = t.k) v from t where x in (select y from u) and exists (select 1 from u)",
            "select (WITH zaq_s(zaq_v) AS (select y from u where u.k = t.k) SELECT zaq_scalar(min(zaq_v), count(*)) FROM (SELECT zaq_v FROM zaq_s LIMIT 2)) v "
            "from t where x in (select y from u) and exists (select 1 from u)" },
        { "select * from (select y from u) a, (select z from w) b", "select * from (select y from u) a, (select z from w) b" },
        { "Alter Table Menu Add Version Integer", "ALTER TABLE Menu ADD COLUMN Version INTEGER" },
        { "Alter Table Databaselist Add SetDocYear Char", "ALTER TABLE Databaselist ADD COLUMN SetDocYear CHAR COLLATE ZAQ_CI" },
        { "Create Table T (Id Int Identity(1,1) Primary Key, Code VarChar(20) Not Null, Flag Char(1) Default 'Y', Pw VarBinary(Max) Null, At DateTime)",
            "CREATE TABLE T (Id INTEGER PRIMARY KEY AUTOINCREMENT, Code VARCHAR(20) COLLATE ZAQ_CI NOT NULL, Flag CHAR(1) COLLATE ZAQ_CI DEFAULT ('Y'), Pw BLOB NULL, At DATETIME)" },
        { "select 'a:b', x from t where y = ':notaparam' -- :nor this", "select 'a:b', x from t where y = ':notaparam'" },
    };
    // Streaming c.tsql after the check names the failing input in the report.
    for (const Case& c : cases)
        EXPECT_EQ(only(QString::fromUtf8(c.tsql)).toStdString(), c.sqlite) << c.tsql;
}

TEST(Translator, OneNameStandingTwiceTakesItsValueInBothPlaces)
{
    QStringList params;
    only(QStringLiteral("select code from username where (code like :getname or  fullname like :GetName) And (isDepartment = :isDepartment)"), &params);
    // Names are upper-cased, so :getname and :GetName are the same name. Each occurrence still
    // takes its own numbered slot: ?1 and ?2 are both bound to GETNAME, and ?3 to ISDEPARTMENT.
    EXPECT_EQ(params, (QStringList { QStringLiteral("GETNAME"), QStringLiteral("GETNAME"), QStringLiteral("ISDEPARTMENT") }));
}

TEST(Translator, DeclareAndSelectAssignmentBecomeOneStatement)
{
    // Four statements in one batch, separated only by spaces.
    const EmbeddedPlan plan = translateTsql(QStringLiteral(
        "declare @str varchar(max) declare @bin varbinary(max) select @bin=CAST(:st AS VARBINARY(MAX)) update username set PasswordNew=@bin where code=:code "));
    ASSERT_EQ(plan.size(), 1);
    // The declarations vanish and @bin is replaced by its assigned expression in parentheses. So
    // ?1 is the cast's :st and ?2 is the update's :code, which is why params lists ST before CODE.
    EXPECT_EQ(plan[0].sql.toStdString(), "update username set PasswordNew = (zaq_varbinary(?1)) where code = ?2");
    EXPECT_EQ(plan[0].params, (QStringList { QStringLiteral("ST"), QStringLiteral("CODE") }));
}

TEST(Translator, IfExistsGuardsItsBody)
{
    const EmbeddedPlan plan = translateTsql(QStringLiteral(
        "If (Not Exists(Select Name From SysColumns\nWhere Id = (Select Id From SysObjects Where Ltrim(Rtrim(Upper(Name))) = 'MENU') And\n"
        "Ltrim(Rtrim(Upper(Name)))='VERSION'))\nBegin\nAlter Table Menu Add Version Integer\nEnd"));
    ASSERT_EQ(plan.size(), 1);
    // The guard becomes a step of its own, whose SQL is a SELECT EXISTS query. negate records the
    // NOT, and body holds the statements found between Begin and End.
    EXPECT_EQ(plan[0].kind, EmbeddedStep::IfExists);
    EXPECT_TRUE(plan[0].negate);
    // Only the start is checked, so the exact rewriting of the nested SysObjects sub-query is left
    // free.
    EXPECT_TRUE(plan[0].sql.startsWith(QLatin1String("SELECT EXISTS (Select Name From SysColumns")));
    ASSERT_EQ(plan[0].body.size(), 1);
    EXPECT_EQ(plan[0].body[0].sql.toStdString(), "ALTER TABLE Menu ADD COLUMN Version INTEGER");

    // Without Begin and End, the one statement that follows the condition still becomes the body.
    const EmbeddedPlan single = translateTsql(QStringLiteral("If Not Exists(select Id From SysColumns Where Name = 'X')\nAlter Table UserName Add X Char(1)"));
    ASSERT_EQ(single.size(), 1);
    ASSERT_EQ(single[0].body.size(), 1);
}

TEST(Translator, TypesColumnsByTheSchemaAndKeepsNumberColumnsIndexable)
{
    EmbeddedSchema schema;
    schema.id = 1;
    // Table and column keys are upper case while the queries write them in mixed case, so the
    // lookups here do not depend on case.
    schema.tables[QStringLiteral("ITEM")] = { { QStringLiteral("ID"), EmbeddedColumn { EmbeddedColumn::Int, -1, false } },
        { QStringLiteral("CODE"), EmbeddedColumn { EmbeddedColumn::Text, 10, false } }, { QStringLiteral("QTY"), EmbeddedColumn { EmbeddedColumn::SmallInt, -1, false } } };
    schema.tables[QStringLiteral("PART")] = { { QStringLiteral("ID"), EmbeddedColumn { EmbeddedColumn::Int, -1, false } },
        { QStringLiteral("NAME"), EmbeddedColumn { EmbeddedColumn::Text, 5, false } } };
    // The text widths decide isnull: 'abc' fits NAME's 5 characters and stays a plain ifnull,
    // while 'abcdef' has 6 and is wrapped in zaq_text(..., 5, 0). Likewise Qty + Qty, two SMALLINT
    // columns, is converted back with 'SMALLINT', while Qty + 1 gets zaq_int.
    const Case cases[] = {
        // A number column beside a parameter stays bare (its index serves); the function's text takes the collation.
        { "select Id from Item where Id = :Id and Upper(Code) = :Code", "select Id from Item where Id = ?1 and zaq_upper(Code) COLLATE ZAQ_CI = ?2" },
        // A text column beside a number converts; a number column beside a text converts the text.
        { "select 1 from Item i where i.Code = 1 and Id = '2'", "select 1 from Item i where zaq_integer(i.Code, 'INT') = 1 and Id = zaq_integer('2', 'INT')" },
        // Aliases and correlated sub-queries find their tables; SET assigns.
        { "update Item set Code = 1 where exists (select 1 from Part p where p.Name = Item.Id)",
            "update Item set Code = 1 where exists (select 1 from Part p where zaq_integer(p.Name, 'INT') = Item.Id)" },
        { "select Qty + Qty, Qty + 1, Id * 2, Code + Code from Item",
            "select zaq_integer(zaq_plus(Qty, Qty), 'SMALLINT'), zaq_int(zaq_plus(Qty, 1)), zaq_int(zaq_times(Id, 2)), (Code || Code) from Item" },
        { "select isnull(Name, 'abc'), isnull(Name, 'abcdef'), isnull(Id, '0') from Part",
            "select ifnull(Name, 'abc'), zaq_text(ifnull(Name, 'abcdef'), 5, 0), zaq_integer(ifnull(Id, '0'), 'INT') from Part" },
        { "select Code from Item union select Id from Part", "select zaq_integer(Code, 'INT') from Item union select Id from Part" },
        // A column of a table the schema does not hold is not typed.
        { "select 1 from Other where Code = 1", "select 1 from Other where Code = 1" },
    };
    for (const Case& c : cases) {
        // Passing the schema lets the translator type the columns the statement names.
        const EmbeddedPlan plan = translateTsql(QString::fromUtf8(c.tsql), &schema);
        // ASSERT stops this test before first() is called when a case gives anything other than
        // one step.
        ASSERT_EQ(plan.size(), 1) << c.tsql;
        EXPECT_EQ(plan.first().sql.toStdString(), c.sqlite) << c.tsql;
    }
}

TEST(Translator, ATextBesideADateColumnConvertsAndTheColumnStaysBare)
{
    EmbeddedSchema schema;
    schema.id = 1;
    // Built apart because dateMode is set after construction, not through the three-value
    // initialiser used for the other columns.
    EmbeddedColumn day { EmbeddedColumn::Date, -1, false };
    // The expected text carries this value: DAY's conversions read zaq_datetime(..., 1), while
    // AT's read zaq_datetime(..., 0).
    day.dateMode = 1;
    // NOTE is a text column, so the between case can show a text column converted beside a date
    // column.
    schema.tables[QStringLiteral("LOG")] = { { QStringLiteral("AT"), EmbeddedColumn { EmbeddedColumn::Date, -1, false } }, { QStringLiteral("DAY"), day },
        { QStringLiteral("NOTE"), EmbeddedColumn { EmbeddedColumn::Text, 10, false } } };
    // The column is left bare, so that its index serves a constant or a parameter.
    const Case cases[] = {
        { "select 1 from Log l where At >= :Since and '20261201' > l.At", "select 1 from Log l where At >= zaq_datetime(?1, 0) and zaq_datetime('20261201', 0) > l.At" },
        { "select 1 from Log l where l.Day between '20261201' and Note", "select 1 from Log l where l.Day between zaq_datetime('20261201', 1) and zaq_datetime(Note, 1)" },
        { "select 1 from Log where Day not in ('20261201', :D) and At in (select At from Log)",
            "select 1 from Log where Day not in (zaq_datetime('20261201', 1), zaq_datetime(?1, 1)) and At in (select At from Log)" },
        // Two dates compare as they are stored; assignments are the column guards' work.
        { "update Log set At = '20261201' where At = Day", "update Log set At = '20261201' where At = Day" },
    };
    for (const Case& c : cases) {
        const EmbeddedPlan plan = translateTsql(QString::fromUtf8(c.tsql), &schema);
        ASSERT_EQ(plan.size(), 1) << c.tsql;
        EXPECT_EQ(plan.first().sql.toStdString(), c.sqlite) << c.tsql;
    }
    // A date column compared with a bare number is refused with DbError rather than converted.
    EXPECT_THROW(translateTsql(QStringLiteral("select 1 from Log where At = 1"), &schema), DbError);
}

TEST(Translator, RefusesWhatItCannotTranslateAndNamesIt)
{
    // Each row pairs a statement the translator must refuse with a word its message must contain,
    // matched case-insensitively.
    const char* const refused[][2] = {
        { "exec MENUCAPTION 1, 2", "EXEC" },
        { "declare @c varchar(20) select @c = Code from UserName update x set y = @c", "SELECT @variable" },
        { "if 1 = 1 select 1", "IF with a condition" },
        { "if exists (select 1) select 1 else select 2", "ELSE" },
        { "set nocount on", "SET NOCOUNT" },
        { "select dateadd(day, 1, AddDate) from UserName", "DATEADD" },
        { "select top 10 percent * from Menu", "PERCENT" },
        { "alter table Menu alter column Command varchar(300)", "ALTER TABLE" },
        { "select @@identity", "@@IDENTITY" },
    };
    for (const auto& r : refused) {
        try {
            translateTsql(QString::fromUtf8(r[0]));
            // Reached only if no exception was thrown. Either way, the loop goes on to the next
            // row.
            ADD_FAILURE() << "accepted: " << r[0];
        } catch (const DbError& e) {
            // Every refusal carries this common phrase. That phrase is how a refusal differs from
            // a syntax error in the test further down.
            EXPECT_TRUE(e.message().contains(QLatin1String("Not supported by the embedded engine"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String(r[1]), Qt::CaseInsensitive)) << e.message().toStdString();
        }
    }
}

TEST(Translator, ASumOfManyTermsIsOneFlatCallPerHundredTerms)
{
    // Builds "select 1 + 1 + … + 1" with 251 ones in all.
    const QString sql = only(QStringLiteral("select 1") + QStringLiteral(" + 1").repeated(250));
    // 250 repetitions plus the leading 1 make 251 terms. At one call per hundred terms, rounded
    // up, that is 3 calls.
    EXPECT_EQ(sql.count(QLatin1String("zaq_plus(")), 3);
    // The output has 251 digits, one for each term, which shows no term is lost or duplicated.
    // Nothing else in the output contains a 1.
    EXPECT_EQ(sql.count(QLatin1Char('1')), 251);
}

TEST(Translator, ReportsBrokenTextAsASyntaxError)
{
    // The three inputs cover an unclosed quote and brackets unbalanced each way.
    for (const char* bad : { "select 'unclosed from t", "select (a from t", "select a) from t" }) {
        try {
            translateTsql(QString::fromUtf8(bad));
            ADD_FAILURE() << "accepted: " << bad;
        } catch (const DbError& e) {
            // Only the kind of error is checked: it must not be the refusal message. This keeps
            // broken text distinct from text that is valid but unsupported.
            EXPECT_FALSE(e.message().contains(QLatin1String("Not supported"))) << bad;
        }
    }
}

TEST(Translator, StatementsCutShortAreErrors)
{
    // Cut anywhere: an error, never a read past the last token.
    for (const char* bad : { "create table", "create table t", "create table t (", "create table dbo.", "create table t (a", "alter table",
             "alter table t", "alter table t add", "alter table t drop column", "truncate", "truncate table", "if", "if exists", "if exists (",
             "if exists (select 1) begin", "declare", "declare @x", "declare @x int =", "declare @x int select @x =", "begin", "begin select 1",
             "select cast(", "select cast(1 as", "select cast(1 as varchar(", "select convert(", "select convert(int", "select top", "select top (",
             "select case", "select case when 1 then", "select a.", "insert into t (a) values (", "select 1 from t where a like", "select x(", "select -" }) {
        // Each entry stops part-way through a statement. An exception of any other type, or none
        // at all, fails the check.
        EXPECT_THROW(translateTsql(QString::fromUtf8(bad)), DbError) << bad;
    }
}

} // namespace

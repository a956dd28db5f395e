#pragma once

// T-SQL semantics as SQL Server documents them: each row a statement and the
// first value of its first row as SQL Server answers it ("NULL" for NULL), or
// kError where SQL Server raises an error. The embedded engine must give that
// answer or refuse the statement in words; never a different answer. The same
// rows run against a live SQL Server in the live suite.

#include "db/dberror.h"
#include "db/engine.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace TsqlSemantics {

inline constexpr const char* kError = "<error>";

struct Row
{
    const char* statement;
    const char* answer;
};

inline const Row kRows[] = {
    // Arithmetic: integers stay integers, texts join or convert, errors are errors.
    { "select 1 + 2", "3" },
    { "select 2 + 3 * 4", "14" },
    { "select 10 - 3 - 2", "5" },
    { "select 7 / 2", "3" },
    { "select -7 / 2", "-3" },
    { "select 7 % 3", "1" },
    { "select -7 % 3", "-1" },
    { "select 1 - -1", "2" },
    { "select '5' + 1", "6" },
    { "select 'ab' + 'cd'", "abcd" },
    { "select 'ab' + null", "NULL" },
    { "select 1 + null", "NULL" },
    { "select 'abc' + 1", kError },
    { "select '1.5' + 1", kError },
    { "select 1 / 0", kError },
    { "select 1 % 0", kError },
    { "select 1.5 / 0", kError },
    { "select cast(9223372036854775807 as bigint) + 1", kError },
    { "select cast(-9223372036854775807 as bigint) - 2", kError },
    { "select cast(4611686018427387904 as bigint) * 2", kError },
    { "select 1e300", "1e+300" },
    { "select 1e300 * 1e300", kError },
    { "select 0.5 + 1", "1.5" },
    // Conversions fail where the value does not convert.
    { "select cast('abc' as int)", kError },
    { "select cast(' 42 ' as int)", "42" },
    { "select cast('' as int)", "0" },
    { "select cast('1.5' as int)", kError },
    { "select cast('99999999999' as int)", kError },
    { "select cast(2.7 as int)", "2" },
    { "select cast(-2.7 as int)", "-2" },
    { "select cast(300 as tinyint)", kError },
    { "select cast(1e300 as bigint)", kError },
    { "select convert(int, '12')", "12" },
    { "select cast('abc' as float)", kError },
    { "select cast('1.25' as float)", "1.25" },
    { "select cast(2.567 as decimal(10, 2))", "2.57" },
    { "select cast(12345.6 as decimal(5, 2))", kError },
    { "select cast('abc' as decimal(10, 2))", kError },
    { "select cast('abcdef' as varchar(3))", "abc" },
    { "select cast('ab' as char(4)) + '|'", "ab  |" },
    { "select cast('x' as varchar(9000))", kError },
    { "select cast(1 as decimal(39, 0))", kError },
    { "select cast(5 as bit)", "1" },
    { "select cast('true' as bit)", "1" },
    { "select cast('x' as bit)", kError },
    { "select cast('2024-03-02T10:20:30' as datetime)", "2024-03-02 10:20:30.000" },
    { "select cast('2024-02-30T00:00:00' as datetime)", kError },
    { "select cast('2024-03-02T10:20:30' as date)", "2024-03-02 00:00:00.000" },
    // A sub-query used as a value may give one row at most.
    { "select (select 1)", "1" },
    { "select (select 1 where 1 = 0)", "NULL" },
    { "select (select 1 union all select 2)", kError },
    { "select 1 where 1 = (select 1 union all select 1)", kError },
    { "select (select top 1 x from (select 1 x union all select 2) t order by x desc)", "2" },
    { "select 1 where 1 in (select 1 union all select 2)", "1" },
    { "select 1 where exists (select 1 union all select 2)", "1" },
    { "select count(*) from (select 1 x union all select 2) t", "2" },
    // LIKE: classes, escapes, letter case as the default collation.
    { "select case when 'abc' like 'a%' then 1 else 0 end", "1" },
    { "select case when 'abc' like '[a-c]bc' then 1 else 0 end", "1" },
    { "select case when 'xbc' like '[a-c]bc' then 1 else 0 end", "0" },
    { "select case when 'xbc' like '[^a-c]bc' then 1 else 0 end", "1" },
    { "select case when 'ABC' like 'a_c' then 1 else 0 end", "1" },
    { "select case when 'a[b' like 'a[[]b' then 1 else 0 end", "1" },
    { "select case when '50%' like '50!%' escape '!' then 1 else 0 end", "1" },
    { "select case when '500' like '50!%' escape '!' then 1 else 0 end", "0" },
    { "select case when 'abc' not like 'a%' then 1 else 0 end", "0" },
    { "select case when null like 'a' then 1 else 0 end", "0" },
    // Text functions.
    { "select substring('abcdef', 2, 3)", "bcd" },
    { "select substring('abcdef', -1, 3)", "a" },
    { "select substring('abc', 1, -1)", kError },
    { "select left('abcdef', 2) + right('abcdef', 2)", "abef" },
    { "select left('abc', -1)", kError },
    { "select charindex('B', 'abc')", "2" },
    { "select replace('ABCabc', 'b', 'x')", "AxCaxc" },
    { "select len('ab  ')", "2" },
    { "select upper('ab') + lower('CD')", "ABcd" },
    { "select isnull(null, 5)", "5" },
    { "select coalesce(null, null, 'z')", "z" },
    { "select space(3) + 'x'", "   x" },
    { "select 'a' + space(-1)", "NULL" },
    { "select year('2024-03-02T00:00:00') * 100 + month('2024-03-02T00:00:00')", "202403" },
    { "select month('abc')", kError },
    // Every comparison of texts uses the site's collation (case- and
    // trailing-blank-insensitive), whatever the operands: literals, variables,
    // function results, IN, CASE, NULLIF, GROUP BY, DISTINCT, UNION, ORDER BY.
    { "select case when 'a' = 'A' then 1 else 0 end", "1" },
    { "select case when 'a' = 'a  ' then 1 else 0 end", "1" },
    { "select case when 'a' < 'B' then 1 else 0 end", "1" },
    { "select case when N'\u0E01' < N'\u0E02' then 1 else 0 end", "1" },
    { "select case when upper('abc') = 'abc' then 1 else 0 end", "1" },
    { "select case when rtrim('abc  ') = 'ABC' then 1 else 0 end", "1" },
    { "select case when isnull(null, 'n') = 'N' then 1 else 0 end", "1" },
    { "select case when coalesce(null, 'n') = 'N' then 1 else 0 end", "1" },
    { "select case when left('abc', 2) = right('xAB', 2) then 1 else 0 end", "1" },
    { "select case when 'B' in ('a', 'b') then 1 else 0 end", "1" },
    { "select case 'x' when 'X' then 1 else 0 end", "1" },
    { "select nullif('a', 'A')", "NULL" },
    { "select count(*) from (select 'a' x union select 'A') t", "1" },
    { "select count(distinct x) from (select 'a' x union all select 'A ') t", "1" },
    { "select count(*) from (select rtrim(x) y from (select 'a' x union all select 'A ') t group by rtrim(x)) u", "1" },
    { "select top 1 x from (select 'b' x union all select 'A') t order by x", "A" },
    { "declare @v varchar(10) set @v = 'a' select case when @v = 'A' then 1 else 0 end", "1" },
    // Types: a text meeting a number converts to the number (or fails as SQL
    // Server fails); integers are int unless made bigint; variables hold their
    // declared type; SUM and AVG keep SQL Server's types.
    { "select case when 1 = '1' then 1 else 0 end", "1" },
    { "select case when 10 > '9' then 1 else 0 end", "1" },
    { "select case when 1 = 'a' then 1 else 0 end", kError },
    { "select case when 1.5 = '1.5' then 1 else 0 end", "1" },
    { "select case when len('abc') = '3' then 1 else 0 end", "1" },
    { "select 2147483647 + 1", kError },
    { "select -2147483647 - 2", kError },
    { "select 65536 * 65536", kError },
    { "select cast(2147483647 as bigint) + 1", "2147483648" },
    { "select 2147483648 + 1", "2147483649" },
    { "declare @i int set @i = 2.7 select @i", "2" },
    { "declare @i int set @i = 'x' select @i", kError },
    { "declare @v varchar(3) set @v = 'abcdef' select @v", "abc" },
    { "declare @v varchar set @v = 'abc' select @v", "a" },
    { "select avg(x) from (select 1 x union all select 2) t", "1" },
    { "select avg(x) from (select -1 x union all select -2) t", "-1" },
    { "select sum(x) from (select 1 x union all select 2) t", "3" },
    { "select sum(x) from (select 'a' x) t", kError },
    { "select avg(x) from (select '1' x) t", kError },
    { "select case when 1 = 0 then 1 else 'x' end", kError },
    { "select case when 1 = 1 then 'x' else 'y' end", "x" },
    { "select isnull(cast(null as varchar(1)), 'xyz')", "x" },
    // Statement shape.
    { "select 1 = 1", kError },
    { "select top 1 x from (select 1 x) a union all select 2", kError },
    // The text of the statement: binary constants, nested comments, no "||".
    { "select cast(0x41 as varchar(1))", "A" },
    { "select len(0x4142)", "2" },
    { "select /* a /* nested */ comment */ 1", "1" },
    { "select 1 /* open", kError },
    { "select 1 /* a /* nested */ still open", kError },
    { "select 'a' || 'b'", kError },
    // Functions.
    { "select charindex('', 'abc')", "0" },
    { "select charindex('C', 'abc')", "3" },
    { "select abs(-5)", "5" },
    { "select abs('abc')", kError },
    // What SQL Server does not know is an error, not something else.
    { "select sqlite_version()", kError },
    { "select total(1)", kError },
    { "create table", kError },
    { "select", kError },
};

// Rows that write, run in a transaction that is rolled back: column types
// hold on every insert and update.
inline const Row kWriteRows[] = {
    { "create table ZaqSemantics (c varchar(3)) insert into ZaqSemantics values ('abcd')", kError },
    { "create table ZaqSemantics (c varchar(3)) insert into ZaqSemantics values ('abc') update ZaqSemantics set c = c + 'x'", kError },
    { "create table ZaqSemantics (c char(2)) insert into ZaqSemantics values ('abc')", kError },
    { "create table ZaqSemantics (c nvarchar(2)) insert into ZaqSemantics values (N'\u0E01\u0E02') select c from ZaqSemantics", "\u0E01\u0E02" },
    { "create table ZaqSemantics (i int) insert into ZaqSemantics values (2147483648)", kError },
    { "create table ZaqSemantics (i smallint) insert into ZaqSemantics values (32768)", kError },
    { "create table ZaqSemantics (i tinyint) insert into ZaqSemantics values (-1)", kError },
    { "create table ZaqSemantics (i tinyint) insert into ZaqSemantics values (255) select i from ZaqSemantics", "255" },
    { "create table ZaqSemantics (i int) insert into ZaqSemantics values ('abc')", kError },
    { "create table ZaqSemantics (i int) insert into ZaqSemantics values ('12') select i + 1 from ZaqSemantics", "13" },
    { "create table ZaqSemantics (d decimal(5, 2)) insert into ZaqSemantics values (12345)", kError },
    { "create table ZaqSemantics (d decimal(10, 2)) insert into ZaqSemantics values (10) select case when d / 4 = 2.5 then 1 else 0 end from ZaqSemantics", "1" },
    { "create table ZaqSemantics (c varchar(9)) insert into ZaqSemantics values ('n') select count(*) from ZaqSemantics where coalesce(c, 'N') = 'N'", "1" },
    { "create table ZaqSemantics (c varchar(9)) insert into ZaqSemantics values ('a') insert into ZaqSemantics values ('A ') select count(distinct upper(c)) from ZaqSemantics", "1" },

    // Values stored as SQL Server stores them. A date column keeps one value
    // whatever text wrote it, rounded to its type and within its range; a
    // char(n) is padded with blanks to n; blanks beyond a text's length are
    // cut, not refused.
    { "create table ZaqSemantics (d datetime) insert into ZaqSemantics values ('20200115') insert into ZaqSemantics values ('2020-01-15') insert into ZaqSemantics values ('2020-01-15T00:00:00') select count(distinct d) from ZaqSemantics", "1" },
    { "create table ZaqSemantics (d datetime) insert into ZaqSemantics values ('20200115 10:30') insert into ZaqSemantics values ('2020-01-15 10:30:00.000') select count(*) from (select d from ZaqSemantics group by d) g", "1" },
    { "create table ZaqSemantics (d datetime) insert into ZaqSemantics values ('2020-01-15 10:30') select d from ZaqSemantics", "2020-01-15 10:30:00.000" },
    { "create table ZaqSemantics (d datetime) insert into ZaqSemantics values ('2020-01-15') update ZaqSemantics set d = '20200116' select d from ZaqSemantics", "2020-01-16 00:00:00.000" },
    { "create table ZaqSemantics (d datetime) insert into ZaqSemantics values ('2020-02-30')", kError },
    { "create table ZaqSemantics (d datetime) insert into ZaqSemantics values ('no date')", kError },
    { "create table ZaqSemantics (d datetime) insert into ZaqSemantics values ('1700-01-01')", kError },
    { "create table ZaqSemantics (d date) insert into ZaqSemantics values ('2020-01-15 10:30') select d from ZaqSemantics", "2020-01-15 00:00:00.000" },
    { "create table ZaqSemantics (d smalldatetime) insert into ZaqSemantics values ('2020-01-15 10:30:45') select d from ZaqSemantics", "2020-01-15 10:31:00.000" },
    { "create table ZaqSemantics (d smalldatetime) insert into ZaqSemantics values ('2080-01-01')", kError },
    { "create table ZaqSemantics (c char(5)) insert into ZaqSemantics values ('ab') select c + '|' from ZaqSemantics", "ab   |" },
    { "create table ZaqSemantics (c nchar(3)) insert into ZaqSemantics values (N'\u0E01') select c + N'|' from ZaqSemantics", "\u0E01  |" },
    { "create table ZaqSemantics (c char(3)) insert into ZaqSemantics values ('a') update ZaqSemantics set c = 'xy' select c + '|' from ZaqSemantics", "xy |" },
    { "create table ZaqSemantics (c char(2)) insert into ZaqSemantics values ('ab   ') select c + '|' from ZaqSemantics", "ab|" },
    { "create table ZaqSemantics (c varchar(3)) insert into ZaqSemantics values ('ab    ') select c + '|' from ZaqSemantics", "ab |" },
    { "create table ZaqSemantics (c varchar(3)) insert into ZaqSemantics values ('abc d')", kError },
    { "create table ZaqSemantics (c nvarchar(max), d int) insert into ZaqSemantics values (N'any  ', 1) select c + '|' from ZaqSemantics", "any  |" },
    { "create table ZaqSemantics (b bit) insert into ZaqSemantics values (2) insert into ZaqSemantics values ('true') insert into ZaqSemantics values ('False') select sum(cast(b as int)) from ZaqSemantics", "2" },
    { "create table ZaqSemantics (b bit) insert into ZaqSemantics values (0) update ZaqSemantics set b = -1 select b from ZaqSemantics", "1" },
    { "create table ZaqSemantics (b bit) insert into ZaqSemantics values ('x')", kError },

    // A variable set from an expression holds the value the expression gave
    // at the assignment, as its declared type; an assignment inside IF holds
    // only when the IF's body runs.
    { "create table ZaqSemantics (i int) declare @n int set @n = (select count(*) from ZaqSemantics) insert into ZaqSemantics values (1) select @n", "0" },
    { "create table ZaqSemantics (i int) insert into ZaqSemantics values (5) declare @n int select @n = (select max(i) from ZaqSemantics) update ZaqSemantics set i = 7 select @n", "5" },
    { "create table ZaqSemantics (i int) insert into ZaqSemantics values (5) declare @n int = 1 if exists (select * from ZaqSemantics where i = 6) set @n = 2 select @n", "1" },
    { "create table ZaqSemantics (i int) insert into ZaqSemantics values (5) declare @n int = 1 if exists (select * from ZaqSemantics where i = 5) set @n = (select max(i) + 1 from ZaqSemantics) select @n", "6" },
    { "declare @v varchar(3) set @v = upper('abcdef') select @v", "ABC" },
    { "declare @a int, @b int set @a = abs(-3) set @b = @a set @a = 10 select @b", "3" },
    { "declare @d datetime set @d = '20200115' select @d", "2020-01-15 00:00:00.000" },
};

// ---- Columns' types in expressions ---------------------------------------
// Rows that read two tables of known column types. The tables are made first
// (kTypedTables, in its own batch, so that the statement is translated
// knowing them), in a transaction rolled back after each row. ":Text" is
// bound to 'bc', ":Number" to 7, ":Day" to the date 2026-12-01 and ":When" to
// 2026-12-01 10:30.
inline constexpr const char* kTypedTables =
    "create table ZaqTyped (Code varchar(5), Name varchar(3), Flag char(3), I int, S smallint, T tinyint, B bigint, D decimal(10, 2))\n"
    "insert into ZaqTyped values ('01', 'ab', 'y', 2147483647, 32767, 255, 9223372036854775807, 2.5)\n"
    "create table ZaqWords (Code varchar(5), A varchar(4), B varchar(9), N int, M int)\n"
    "insert into ZaqWords values ('x', null, 'Bc', 7, null)\n"
    "create table ZaqDates (D datetime, Day date, Small smalldatetime, Txt varchar(20))\n"
    "insert into ZaqDates values ('2026-12-01 10:30', '2026-12-01', '2026-12-01 10:30', '20261201')\n"
    "create table ZaqBits (F bit, G bit)\n"
    "insert into ZaqBits values (1, 0)\n"
    "create table ZaqIds (Id int identity primary key, Name varchar(3))\n"
    "insert into ZaqIds (Name) values ('a')";

inline const Row kTypedRows[] = {
    // A text column meeting a number converts to the number, row by row, and
    // fails on a text that is no number.
    { "select count(*) from ZaqTyped where Code = 1", "1" },
    { "select count(*) from ZaqTyped where 1.0 = Code", "1" },
    { "select count(*) from ZaqTyped where Code > 0", "1" },
    { "select count(*) from ZaqTyped where Code = I - 2147483646", "1" },
    { "select count(*) from ZaqWords where Code = 1", kError },
    { "select count(*) from ZaqTyped where I = '2147483647'", "1" },
    { "select count(*) from ZaqTyped where I = 'x'", kError },
    { "select count(*) from ZaqTyped where Code in (1, 2)", "1" },
    { "select count(*) from ZaqTyped where Code not in (1)", "0" },
    { "select count(*) from ZaqWords where Code in (1, 2)", kError },
    { "select count(*) from ZaqTyped where Code between 0 and 5", "1" },
    { "select count(*) from ZaqWords where Code between 0 and 5", kError },
    // Arithmetic on columns: int at int's range, smallint and tinyint at their
    // own when both operands are of the type, bigint at bigint's.
    { "select I + 1 from ZaqTyped", kError },
    { "select I * 2 from ZaqTyped", kError },
    { "select I - 1 from ZaqTyped", "2147483646" },
    { "select cast(I as bigint) + 1 from ZaqTyped", "2147483648" },
    { "select N * 1000000000 from ZaqWords", kError },
    { "select S + 1 from ZaqTyped", "32768" },
    { "select S + S from ZaqTyped", kError },
    { "select T + 1 from ZaqTyped", "256" },
    { "select T * T from ZaqTyped", kError },
    { "select B - 1 from ZaqTyped", "9223372036854775806" },
    { "select B + 1 from ZaqTyped", kError },
    // ISNULL takes its first argument's type and length; COALESCE the type
    // of highest precedence.
    { "select isnull(A, 'long text') from ZaqWords", "long" },
    { "select isnull(Flag, 'x') + '|' from ZaqTyped", "y  |" },
    { "select isnull(M, '5') + '1' from ZaqWords", "6" },
    { "select isnull(M, 'x') from ZaqWords", kError },
    { "select coalesce(M, '5') + '1' from ZaqWords", "6" },
    { "select coalesce(A, B) from ZaqWords", "Bc" },
    // CASE takes the type of highest precedence among its results.
    { "select case when I > 0 then 'x' else I end from ZaqTyped", kError },
    { "select case when I < 0 then 'x' else I end from ZaqTyped", "2147483647" },
    { "select case when 1 = 1 then Code else 0 end from ZaqTyped", "1" },
    // UNION: each column takes the type of highest precedence of its branches.
    { "select count(*) from (select 1 x union select '1') t", "1" },
    { "select count(*) from (select '1' x union select 1) t", "1" },
    { "select count(*) from (select Code x from ZaqTyped union select 1) t", "1" },
    { "select count(*) from (select I x from ZaqTyped union select Code from ZaqWords) t", kError },
    { "select count(*) from (select 1 x union all select 'a') t", kError },
    // A function's text compared with a parameter uses the site's collation.
    { "select count(*) from ZaqWords where upper(B) = :Text", "1" },
    { "select count(*) from ZaqWords where coalesce(A, B) = :Text", "1" },
    { "select count(*) from ZaqWords where isnull(A, B) = :Text", "1" },
    { "select count(*) from ZaqWords where N = :Number", "1" },
    // A sum or product compared with a text.
    { "select case when 1 + 1 = '2' then 1 else 0 end", "1" },
    { "select case when '2' = 1 + 1 then 1 else 0 end", "1" },
    { "select case when 2 * 3 > '10' then 1 else 0 end", "0" },
    { "select case when 1 + 1 = 'x' then 1 else 0 end", kError },
    { "select count(*) from ZaqTyped where I - 2147483600 = '47'", "1" },
    { "select case when 'a' + 'b' = 'AB' then 1 else 0 end", "1" },
    { "select count(*) from ZaqTyped where Code + Name = '01AB'", "1" },
    // A sum of texts is joined first, then converts as a whole: beside a
    // number to the number, beside a parameter to the type of its value.
    { "select case when '1' + '1' = 11 then 1 else 0 end", "1" },
    { "select case when 11 = '1' + '1' then 1 else 0 end", "1" },
    { "select case when '1' + 'x' = 1 then 1 else 0 end", kError },
    { "select count(*) from ZaqTyped where Code + '0' = 10", "1" },
    { "select count(*) from ZaqTyped where 2 * 5 = Code + '0'", "1" },
    { "select count(*) from ZaqWords where B + '' = :Text", "1" },
    { "select count(*) from ZaqWords where :Text = '' + B", "1" },
    { "select count(*) from ZaqWords where '0' + '7' = :Number", "1" },
    { "select count(*) from (select 11 x union all select '1' + '1') t where x = 11", "2" },
    { "select count(*) from (select 1 x union select '1' + '') t", "1" },
    { "select count(*) from (select 1 x union all select '1' + 'x') t", kError },
    // A text or a parameter compared with a date column converts to the
    // column's date type, whatever form the text is written in, and fails
    // on a text that is no date.
    { "select count(*) from ZaqDates where D >= '20261201'", "1" },
    { "select count(*) from ZaqDates where D = '2026-12-01 10:30'", "1" },
    { "select count(*) from ZaqDates where '20261201 10:30:00' = D", "1" },
    { "select count(*) from ZaqDates where D < '2026-12-01T10:30:01'", "1" },
    { "select count(*) from ZaqDates where D > '2026-12-01'", "1" },
    { "select count(*) from ZaqDates where D < '20261202'", "1" },
    { "select count(*) from ZaqDates where Day = '20261201'", "1" },
    { "select count(*) from ZaqDates where Day = '2026-12-01 23:59'", "1" },
    { "select count(*) from ZaqDates where Small = '2026-12-01 10:29:59'", "1" },
    { "select count(*) from ZaqDates where D = 'no date'", kError },
    { "select count(*) from ZaqDates where D in ('20261201 10:30', '20200101')", "1" },
    { "select count(*) from ZaqDates where Day not in ('20261201')", "0" },
    { "select count(*) from ZaqDates where D between '20261201' and '2026-12-02'", "1" },
    { "select count(*) from ZaqDates where Day between '2026-11-30' and Txt", "1" },
    { "select count(*) from ZaqDates where D = Txt", "0" },
    { "select count(*) from ZaqDates where Day = Txt", "1" },
    { "select count(*) from ZaqDates where Day = :Day", "1" },
    { "select count(*) from ZaqDates where D >= :Day and D <= :When", "1" },
    { "select count(*) from ZaqDates where D = :When", "1" },
    { "select count(*) from ZaqDates where D = 1", "0" },
    // A text compared with a bit column converts to bit; a number does not.
    { "select count(*) from ZaqBits where F = 'true' and G = 'FALSE'", "1" },
    { "select count(*) from ZaqBits where F = '1' and '0' = G", "1" },
    { "select count(*) from ZaqBits where F = '2'", "1" },
    { "select count(*) from ZaqBits where F = 2", "0" },
    { "select count(*) from ZaqBits where F = 'x'", kError },
    { "select count(*) from ZaqBits where F in ('false', 'true') and G not in ('true')", "1" },
    // A derived table's columns take the types of its select list.
    { "select count(*) from (select Code from ZaqTyped) t where Code = 1", "1" },
    { "select count(*) from (select Code c from ZaqTyped) t where t.c = 1", "1" },
    { "select count(*) from (select Code as c from ZaqWords) t where c = 1", kError },
    { "select count(*) from (select * from ZaqTyped) t where Code = 1", "1" },
    { "select count(*) from (select t.* from ZaqTyped t) d where d.Code = 1", "1" },
    { "select count(*) from (select '01' k) t where k = 1", "1" },
    { "select isnull(k, 'long') from (select 'ab' k union all select null) t where k is null", "lo" },
    { "select count(*) from (select D from ZaqDates) t where D = '2026-12-01 10:30'", "1" },
    { "select count(*) from (select Code k from ZaqTyped union all select A from ZaqWords) t where k = 1", "1" },
    { "select I + 1 from (select I from ZaqTyped) t", kError },
    { "select count(*) from (select cast(Code as varchar(5)) k from ZaqTyped) t where k = 1", "1" },
    // A table the batch creates is typed in the batch's later statements.
    { "create table ZaqSemantics (c varchar(5)) insert into ZaqSemantics values ('01') select count(*) from ZaqSemantics where c = 1", "1" },
    { "create table ZaqSemantics (d datetime) insert into ZaqSemantics values ('20261201') select count(*) from ZaqSemantics where d = '2026-12-01'", "1" },
    { "create table ZaqSemantics (i int) insert into ZaqSemantics values (2147483647) select i + 1 from ZaqSemantics", kError },
    // An int identity column's arithmetic is int's.
    { "select Id + 2147483646 from ZaqIds", "2147483647" },
    { "select Id + 2147483647 from ZaqIds", kError },
    { "select Id * 2147483647 + Id from ZaqIds", kError },
    { "create table ZaqSemantics (i int identity, c varchar(3)) insert into ZaqSemantics (c) values ('a') select i + 2147483647 from ZaqSemantics", kError },
};
// ---- end of columns' types in expressions ---------------------------------

// A value as text, the same for both engines: dates as the embedded engine
// keeps them, bits as 0 and 1, whole floats without a fraction.
inline QString shown(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::QDate:
        return v.toDate().startOfDay().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

// Runs one row; empty when the engine kept the promise, else what went wrong.
inline QString check(EngineSession& session, const Row& row, bool refusalAllowed, const ParamValues& params = ParamValues())
{
    QString got;
    try {
        auto q = session.run(QString::fromUtf8(row.statement), params);
        got = q->next() ? shown(q->value(0)) : QStringLiteral("<no row>");
    } catch (const DbError& e) {
        if (qstrcmp(row.answer, kError) == 0)
            return {};
        const bool refusal = e.message().startsWith(QLatin1String("Not supported by the embedded engine"))
            || e.message().startsWith(QLatin1String("Some part of your SQL statement is nested too deeply"));
        if (refusalAllowed && refusal)
            return {};
        return QStringLiteral("failed: ") + e.message();
    }
    if (got == QString::fromUtf8(row.answer))
        return {};
    return QStringLiteral("answered ") + got;
}

// Runs one row of kTypedRows: its tables first, then the row.
inline QString checkTyped(EngineSession& session, const Row& row, bool refusalAllowed)
{
    try {
        session.run(QString::fromUtf8(kTypedTables), ParamValues());
    } catch (const DbError& e) {
        return QStringLiteral("the tables failed: ") + e.message();
    }
    ParamValues params;
    params.set(QStringLiteral("Text"), QStringLiteral("bc"));
    params.set(QStringLiteral("Number"), 7);
    params.set(QStringLiteral("Day"), QDate(2026, 12, 1));
    params.set(QStringLiteral("When"), QDateTime(QDate(2026, 12, 1), QTime(10, 30)));
    return check(session, row, refusalAllowed, params);
}

// Runs a row that writes (or makes tables) inside a transaction rolled back
// afterwards, so that every row starts from the same database.
// `typed`: a row of kTypedRows, which needs its tables.
inline QString rolledBack(EngineSession& session, const Row& row, bool refusalAllowed, bool typed)
{
    session.beginTransaction();
    const QString wrong = typed ? checkTyped(session, row, refusalAllowed) : check(session, row, refusalAllowed);
    session.rollback();
    return wrong;
}

} // namespace TsqlSemantics

#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// One step of a translated statement: SQLite text with "?" placeholders and
// the names that fill them, a condition (IF [NOT] EXISTS) guarding steps, or
// the assignment of a variable: a SELECT whose one value the variable holds
// from then on, read by later steps as the parameter named by `variable`
// (its "@name", upper-cased; NULL until a value is assigned).
struct EmbeddedStep
{
    enum Kind { Run, IfExists, Assign };
    Kind kind = Run;
    QString variable;
    QString sql;
    QStringList params; // upper-cased names, one per placeholder, in order
    bool negate = false;
    QVector<EmbeddedStep> body;
    QStringList before; // SQLite run just before sql, and just after it (without
    QStringList after;  // parameters): the guards of a table's column types
};
using EmbeddedPlan = QVector<EmbeddedStep>;

// What the translation knows of the columns of the database a statement runs
// in: each column's SQL Server type, as far as it decides an expression's type
// (a text and its length, an integer of each width, another number, a date,
// a bit).
// Names are upper-case.
struct EmbeddedColumn
{
    enum Kind : quint8 { Unknown, Text, TinyInt, SmallInt, Int, BigInt, Number, Date, Bit };
    Kind kind = Unknown;
    int length = -1; // a text's declared length; -1 for none or MAX
    bool padded = false; // char(n), nchar(n)
    // A date's type, as zaq_datetime's second argument names it: 0 datetime,
    // 1 date, 2 smalldatetime, 3 datetime2.
    quint8 dateMode = 0;
};
struct EmbeddedSchema
{
    QHash<QString, QHash<QString, EmbeddedColumn>> tables;
    // Equal for two schemas of the same content, and never 0: a plan made for
    // one schema is kept under its id and never runs against another.
    quint64 id = 0;
};

// Translates the program's T-SQL into what the embedded SQLite engine runs.
// A construct it does not know throws DbError naming the construct; it never
// runs a different statement. With the schema of the database the statement
// runs in, columns' types take part in the expressions' types.
EmbeddedPlan translateTsql(const QString& tsql, const EmbeddedSchema* schema = nullptr);

// The guard triggers (CREATE TRIGGER statements) a column of a table made by
// this translation has, as its declared SQLite type tells them: a table made
// before the guards existed gets them when its database is upgraded. Empty
// when the declared type does not tell SQL Server's type (INTEGER, REAL).
QStringList embeddedColumnGuards(const QString& table, const QString& column, const QString& declaredType);

// The name of the case-insensitive, trailing-blank-insensitive collation given
// to every text column, as SQL Server's default collation compares.
inline constexpr const char* kEmbeddedCollation = "ZAQ_CI";

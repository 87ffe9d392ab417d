// The engine behind a Connection: the embedded SQLite engine or ODBC.
// Internal to the ado layer; callers see Connection and Recordset only.
#pragma once

#include "connection_string.h"
#include "platform/runtime/error.h"
#include "recordset.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ado {

// One row of OpenSchema(adSchemaColumns), engine side.
struct ColumnDescription {
    QString name;
    int type = adVarChar;
    int definedSize = 0;      // characters for text types; 0 when not a text type
    bool nullable = true;
};

class Engine {
public:
    virtual ~Engine() = default;

    virtual QString Source() const = 0;     // "Motor SQLite" or "ODBC"
    virtual bool IsEmbedded() const = 0;
    // Opens the target; throws runtime::Error (already mapped) when it cannot.
    virtual void Open(const ConnectionTarget& target, int connectionTimeout) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual void SetCommandTimeout(int seconds) = 0;

    // Runs a statement or a script. When `rows` is given, the rows of the
    // first statement that returns rows fill it and the result is true.
    // `keyed` prepares the recordset for updates. Failures go to `errors`
    // (a script goes on after an integrity error, as a SQL Server batch
    // does, and stops at any other); nothing is thrown for them.
    virtual bool Run(const QString& sql, Recordset* rows, long* affected, bool keyed,
                     QList<runtime::Error>& errors) = 0;

    // Transactions; BEGIN/COMMIT/ROLLBACK TRANSACTION in the SQL share the
    // count on the embedded engine. Each throws runtime::Error.
    virtual void BeginTrans() = 0;
    virtual void CommitTrans() = 0;
    virtual void RollbackTrans() = 0;
    virtual int TransactionLevel() const = 0;

    // For the recordset's writes; each throws runtime::Error.
    virtual QStringList PrimaryKey(const QString& table) = 0;
    virtual long Write(const QString& sql, const QVariantList& params) = 0;
    // The key of the row just inserted: the rowid on the embedded engine,
    // @@IDENTITY where the server has it; null when unknown.
    virtual QVariant LastInsertKey() = 0;
    // Reads rows into a recordset whose columns are already set (values are
    // matched by column name).
    virtual QList<QVariantList> Read(const QString& sql, const QVariantList& params,
                                     QStringList* columnNames) = 0;
    virtual QString Quote(const QString& identifier) const = 0;
    // A value as it is bound for a column of the given ADO type.
    virtual QVariant Bindable(const QVariant& value, int adoType) const = 0;

    // Schema: tables and views ("TABLE"/"VIEW"), and the columns of a table.
    virtual QList<QPair<QString, QString>> Tables() = 0;
    virtual QList<ColumnDescription> Columns(const QString& table) = 0;
};

// The ADO type and size of a declared column type ("VARCHAR(30)" ->
// adVarChar, 30). Returns adEmpty for an empty or unknown declaration.
int AdoTypeFromDeclared(const QString& declared, int* definedSize);
// A sensible DefinedSize for a type when the engine gives none.
int DefaultDefinedSize(int adoType);
bool IsTextType(int adoType);
bool IsDateType(int adoType);
bool IsIntegerType(int adoType);
bool IsFloatType(int adoType);  // double, single, currency, numeric, decimal

// "yyyy-MM-dd[( |T)HH:mm[:ss[.zzz]]]" and "yyyyMMdd[ HH:mm[:ss]]"; invalid
// QDateTime for anything else.
QDateTime ParseIsoDateTime(const QString& text);
QDateTime ParseIsoDateTime(const char* s, int n);
// The same forms read into a date and a time of day, which costs no time
// zone lookup; false for anything else.
bool ParseIsoDateParts(const char* s, int n, QDate* date, QTime* time);
// The form dates are stored in on the embedded engine.
QString SqliteDateText(const QDateTime& dt);

// A value typed by its column (as the recordset gives it).
QVariant ValueForColumn(const QVariant& raw, int adoType);
// A value assigned by the program, converted to its column's type (text
// into a date column is read with the Argentine rules). Throws
// runtime::Error DB_E_CANTCONVERTVALUE when it cannot.
QVariant AssignedValue(const QVariant& value, const FieldInfo& column);

// The single table a SELECT reads (FROM one table, no join, no comma, no
// DISTINCT/GROUP BY/UNION), or "" when it reads anything else. fromPos gets
// the position of the top-level FROM keyword.
QString SingleBaseTable(const QString& select, int* fromPos = nullptr);
// An identifier without its [..] or ".." quotes and owner prefix.
QString BareIdentifier(const QString& identifier);

}  // namespace ado

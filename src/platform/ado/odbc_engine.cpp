#include "odbc_engine.h"

#include "error_map.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

namespace ado {

namespace {

QAtomicInt connectionSerial;

runtime::Error withLead(runtime::Error e, const QString& lead) {
    e.Description = lead + e.Description;
    return e;
}

}  // namespace

OdbcEngine::OdbcEngine() = default;
OdbcEngine::~OdbcEngine() { Close(); }

QString OdbcEngine::Source() const { return QString::fromLatin1(kSourceOdbc); }

int OdbcEngine::AdoTypeFromOdbc(int sqlType, int length, int precision) {
    switch (sqlType) {
    case 1: return adChar;                 // SQL_CHAR
    case 12: return length > 0 && length < 1073741823 ? adVarChar : adLongVarChar;  // SQL_VARCHAR
    case -1: return adLongVarChar;         // SQL_LONGVARCHAR
    case -8: return adWChar;               // SQL_WCHAR
    case -9: return length > 0 && length < 1073741823 ? adVarWChar : adLongVarWChar;
    case -10: return adLongVarWChar;
    case 2: case 3:                        // SQL_NUMERIC, SQL_DECIMAL (money: 19,4)
        return (length == 19 || length == 10) && precision == 4 ? adCurrency : adNumeric;
    case 4: return adInteger;
    case 5: return adSmallInt;
    case -6: return adTinyInt;
    case -5: return adBigInt;
    case 7: return adSingle;
    case 6: case 8: return adDouble;
    case -7: case 16: return adBoolean;    // SQL_BIT
    case 9: case 91: return adDBTimeStamp; // dates read as date-times, as the embedded engine does
    case 10: case 92: return adDBTime;
    case 11: case 93: return adDBTimeStamp;
    case -2: return adBinary;
    case -3: return adVarBinary;
    case -4: return adLongVarBinary;
    case -11: return adVarChar;            // SQL_GUID, read as text
    default: return adEmpty;
    }
}

namespace {

int adoTypeFromMeta(int metaType) {
    switch (metaType) {
    case QMetaType::Int: case QMetaType::UInt: return adInteger;
    case QMetaType::LongLong: case QMetaType::ULongLong: return adBigInt;
    case QMetaType::Double: return adDouble;
    case QMetaType::Bool: return adBoolean;
    case QMetaType::QDateTime: case QMetaType::QDate: return adDBTimeStamp;
    case QMetaType::QTime: return adDBTime;
    case QMetaType::QByteArray: return adLongVarBinary;
    default: return adVarChar;
    }
}

FieldInfo fieldInfo(const QSqlField& f) {
    FieldInfo info;
    info.name = f.name();
    info.type = OdbcEngine::AdoTypeFromOdbc(f.typeID(), f.length(), f.precision());
    if (info.type == adEmpty) info.type = adoTypeFromMeta(f.metaType().id());
    info.definedSize = (IsTextType(info.type) || info.type == adBinary || info.type == adVarBinary) &&
                               f.length() > 0 && info.type != adLongVarChar && info.type != adLongVarWChar
                           ? f.length()
                           : DefaultDefinedSize(info.type);
    // QODBC hands the driver's whole buffer: the name ends at the first NUL.
    info.baseTable = f.tableName();
    const qsizetype nul = info.baseTable.indexOf(QChar(u'\0'));
    if (nul >= 0) info.baseTable.truncate(nul);
    return info;
}

}  // namespace

void OdbcEngine::Open(const ConnectionTarget& target, int connectionTimeout) {
    Close();
    name_ = QStringLiteral("ado_odbc_%1").arg(connectionSerial.fetchAndAddRelaxed(1));
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name_);
    if (!db_.isValid()) {
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        name_.clear();
        throw runtime::Error(runtime::err::adErrProviderNotFound,
                             QStringLiteral("No se encuentra el controlador ODBC de Qt (QODBC)."),
                             Source());
    }
    // QODBC puts "DSN=" in front of a string without DRIVER= or SERVER=:
    // a data-source string goes without its own "DSN=".
    QString name = target.odbcString;
    if (!name.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive) &&
        !name.contains(QLatin1String("SERVER="), Qt::CaseInsensitive) &&
        name.startsWith(QLatin1String("DSN="), Qt::CaseInsensitive))
        name = name.mid(4);
    db_.setDatabaseName(name);
    if (connectionTimeout > 0)
        db_.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(connectionTimeout));
    if (!db_.open()) {
        runtime::Error e = withLead(MapOdbcError(db_.lastError()),
                                    QStringLiteral("No se puede conectar con la base de datos: "));
        Close();
        throw e;
    }
    open_ = true;
}

void OdbcEngine::Close() {
    if (open_ && level_ > 0) db_.rollback();
    level_ = 0;
    open_ = false;
    if (!name_.isEmpty()) {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        name_.clear();
    }
}

void OdbcEngine::fill(QSqlQuery& q, Recordset& rs) {
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    QList<FieldInfo> cols;
    QVector<int> types(n);
    for (int i = 0; i < n; ++i) {
        cols << fieldInfo(rec.field(i));
        types[i] = cols.last().type;
    }
    rs.SetColumns(cols);
    while (q.next()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i) row[i] = ValueForColumn(q.value(i), types[i]);
        rs.AppendRow(std::move(row));
    }
    if (q.lastError().isValid()) throw MapOdbcError(q.lastError());
}

bool OdbcEngine::Run(const QString& sql, Recordset* rows, long* affected, bool keyed,
                     QList<runtime::Error>& errors) {
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(sql)) {
        errors.append(MapOdbcError(q.lastError()));
        if (affected) *affected = 0;
        return false;
    }
    bool filled = false;
    try {
        if (q.isSelect() && rows) {
            fill(q, *rows);
            filled = true;
            if (keyed) {
                const QString table = SingleBaseTable(sql);
                if (!table.isEmpty()) rows->SetUpdateTarget(table, false, PrimaryKey(table));
            }
        }
    } catch (const runtime::Error& e) {
        errors.append(e);
    }
    if (affected) *affected = q.isSelect() ? -1 : long(q.numRowsAffected());
    return filled;
}

void OdbcEngine::BeginTrans() {
    if (level_ == 0 && !db_.transaction())
        throw MapOdbcError(db_.lastError());
    ++level_;
}

void OdbcEngine::CommitTrans() {
    if (level_ == 1 && !db_.commit()) throw MapOdbcError(db_.lastError());
    if (level_ > 0) --level_;
}

void OdbcEngine::RollbackTrans() {
    if (level_ > 0 && !db_.rollback()) throw MapOdbcError(db_.lastError());
    level_ = 0;
}

QStringList OdbcEngine::PrimaryKey(const QString& table) {
    const QSqlIndex idx = db_.primaryIndex(table);
    QStringList out;
    for (int i = 0; i < idx.count(); ++i) out << idx.fieldName(i);
    return out;
}

long OdbcEngine::Write(const QString& sql, const QVariantList& params) {
    QSqlQuery q(db_);
    if (!q.prepare(sql)) throw MapOdbcError(q.lastError());
    for (const QVariant& p : params) q.addBindValue(p);
    if (!q.exec()) throw MapOdbcError(q.lastError());
    return long(q.numRowsAffected());
}

QVariant OdbcEngine::LastInsertKey() {
    // SQL Server's identity; SQLite's rowid through its ODBC driver.
    for (const char* sql : {"SELECT @@IDENTITY", "SELECT last_insert_rowid()"}) {
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        if (q.exec(QString::fromLatin1(sql)) && q.next() && !q.value(0).isNull()) return q.value(0);
    }
    return {};
}

QList<QVariantList> OdbcEngine::Read(const QString& sql, const QVariantList& params,
                                     QStringList* columnNames) {
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql)) throw MapOdbcError(q.lastError());
    for (const QVariant& p : params) q.addBindValue(p);
    if (!q.exec()) throw MapOdbcError(q.lastError());
    const QSqlRecord rec = q.record();
    if (columnNames) {
        columnNames->clear();
        for (int i = 0; i < rec.count(); ++i) *columnNames << rec.fieldName(i);
    }
    QList<QVariantList> out;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < rec.count(); ++i) row << q.value(i);
        out << row;
    }
    return out;
}

QString OdbcEngine::Quote(const QString& identifier) const {
    return db_.driver() ? db_.driver()->escapeIdentifier(identifier, QSqlDriver::FieldName)
                        : u'"' + identifier + u'"';
}

QVariant OdbcEngine::Bindable(const QVariant& value, int) const {
    if (value.isNull() || !value.isValid()) return {};
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? 1 : 0;
    if (value.typeId() == QMetaType::QDate) return QDateTime(value.toDate(), QTime(0, 0));
    return value;
}

QList<QPair<QString, QString>> OdbcEngine::Tables() {
    QList<QPair<QString, QString>> out;
    for (const QString& t : db_.tables(QSql::Tables)) out.append({t, QStringLiteral("TABLE")});
    for (const QString& v : db_.tables(QSql::Views)) out.append({v, QStringLiteral("VIEW")});
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    return out;
}

QList<ColumnDescription> OdbcEngine::Columns(const QString& table) {
    QList<ColumnDescription> out;
    const QSqlRecord rec = db_.record(table);
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        const FieldInfo info = fieldInfo(f);
        ColumnDescription c;
        c.name = info.name;
        c.type = info.type;
        c.definedSize = IsTextType(info.type) ? info.definedSize : 0;
        c.nullable = f.requiredStatus() != QSqlField::Required;
        out << c;
    }
    return out;
}

}  // namespace ado

#include "odbc_engine.h"

#include "error_map.h"
#include "recordset_p.h"
#include "platform/runtime/blocking_job.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <cstdlib>
#include <mutex>
#include <sql.h>
#include <sqlext.h>
#include <thread>

namespace ado {

namespace {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC wide text is UTF-16");

QAtomicInt connectionSerial;

SQLHANDLE handleOf(const QVariant& v) {
    if (!v.isValid() || v.metaType().sizeOf() != int(sizeof(SQLHANDLE))) return SQL_NULL_HANDLE;
    return *static_cast<const SQLHANDLE*>(v.constData());
}

const SQLWCHAR* wide(const QString& s) { return reinterpret_cast<const SQLWCHAR*>(s.utf16()); }

// The diagnostic records of a handle, as QODBC joins them: native codes
// by ";", texts by " ".
runtime::Error diagnostics(SQLSMALLINT type, SQLHANDLE h) {
    QStringList natives, texts;
    for (SQLSMALLINT i = 1; i < 10; ++i) {
        SQLWCHAR state[6];
        SQLINTEGER native = 0;
        SQLWCHAR msg[1024];
        SQLSMALLINT len = 0;
        const SQLRETURN r = SQLGetDiagRecW(type, h, i, state, &native, msg, SQLSMALLINT(std::size(msg)), &len);
        if (!SQL_SUCCEEDED(r)) break;
        natives << QString::number(native);
        texts << QString::fromUtf16(reinterpret_cast<const char16_t*>(msg),
                                    std::min<qsizetype>(len, qsizetype(std::size(msg)) - 1));
    }
    if (texts.isEmpty()) texts << QStringLiteral("Error del controlador ODBC sin descripción.");
    return MapOdbcError(natives.join(u';'), texts.join(u' '), QString());
}

// Cancels a running statement when its time-out passes: the time-out for a
// driver that does not keep SQL_ATTR_QUERY_TIMEOUT itself.
class CancelAfter {
public:
    CancelAfter(SQLHSTMT st, int seconds) : st_(st) {
        if (st_ && seconds > 0)
            thread_ = std::thread([this, seconds] {
                std::unique_lock<std::mutex> lock(mutex_);
                if (!wake_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
                    SQLCancel(st_);
                    fired_ = true;
                }
            });
    }
    ~CancelAfter() { Stop(); }
    // True when the statement was cancelled for its time-out.
    bool Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
        return fired_;
    }

private:
    SQLHSTMT st_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    bool fired_ = false;
    std::thread thread_;
};

// Sets the statement's time-out (0: none). Returns the seconds the engine
// itself must watch: 0 when the driver keeps the attribute.
int applyTimeout(SQLHSTMT st, int seconds) {
    if (!st) return 0;
    const SQLULEN want = seconds > 0 ? SQLULEN(seconds) : 0;
    SQLSetStmtAttr(st, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(want), SQL_IS_UINTEGER);
    SQLULEN got = 0;
    if (SQL_SUCCEEDED(SQLGetStmtAttr(st, SQL_ATTR_QUERY_TIMEOUT, &got, SQL_IS_UINTEGER, nullptr)) && got == want)
        return 0;
    return seconds > 0 ? seconds : 0;
}

// Runs a query of QODBC's that is already prepared, under the time-out.
bool execWithin(QSqlQuery& q, int seconds) {
    const SQLHSTMT st = q.result() ? handleOf(q.result()->handle()) : SQL_NULL_HANDLE;
    CancelAfter watch(st, applyTimeout(st, seconds));
    const bool ok = q.exec();
    if (watch.Stop()) throw QueryTimeoutError(seconds, QString::fromLatin1(kSourceOdbc));
    return ok;
}

// A statement of the engine's own on QODBC's connection handle: SQL goes to
// the driver as written (never prepared, so that a batch's temporary
// tables and its CREATE statements behave as in a plain batch), under the
// connection's time-out.
class Statement {
public:
    explicit Statement(SQLHDBC dbc) {
        if (!dbc || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st_))) {
            st_ = SQL_NULL_HANDLE;
            throw dbc ? diagnostics(SQL_HANDLE_DBC, dbc)
                      : runtime::Error(runtime::err::adErrObjectNotOpen,
                                       QStringLiteral("La conexión ODBC no entrega su acceso al controlador."),
                                       QString::fromLatin1(kSourceOdbc));
        }
        SQLSetStmtAttr(st_, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_FORWARD_ONLY),
                       SQL_IS_UINTEGER);
    }
    ~Statement() {
        if (st_) SQLFreeHandle(SQL_HANDLE_STMT, st_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    SQLHSTMT handle() const { return st_; }

    void ExecDirect(const QString& sql, int timeoutSeconds) {
        CancelAfter watch(st_, applyTimeout(st_, timeoutSeconds));
        const SQLRETURN r = SQLExecDirectW(st_, const_cast<SQLWCHAR*>(wide(sql)), SQLINTEGER(sql.size()));
        if (watch.Stop()) throw QueryTimeoutError(timeoutSeconds, QString::fromLatin1(kSourceOdbc));
        if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) throw diagnostics(SQL_HANDLE_STMT, st_);
    }
    int ColumnCount() const {
        SQLSMALLINT n = 0;
        SQLNumResultCols(st_, &n);
        return n;
    }
    long RowCount() const {
        SQLLEN n = -1;
        SQLRowCount(st_, &n);
        return long(n);
    }
    FieldInfo Describe(int column) const {
        SQLWCHAR name[256];
        SQLSMALLINT nameLen = 0, sqlType = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        FieldInfo info;
        if (SQL_SUCCEEDED(SQLDescribeColW(st_, SQLUSMALLINT(column + 1), name, SQLSMALLINT(std::size(name)),
                                          &nameLen, &sqlType, &size, &digits, &nullable)))
            info.name = QString::fromUtf16(reinterpret_cast<const char16_t*>(name),
                                           std::min<qsizetype>(nameLen, qsizetype(std::size(name)) - 1));
        const int length = size > 0x7fffffff ? 0x7fffffff : int(size);
        info.type = OdbcEngine::AdoTypeFromOdbc(sqlType, length, digits);
        if (info.type == adEmpty) info.type = adVarChar;
        info.definedSize = (IsTextType(info.type) || info.type == adBinary || info.type == adVarBinary) &&
                                   length > 0 && info.type != adLongVarChar && info.type != adLongVarWChar
                               ? length
                               : DefaultDefinedSize(info.type);
        SQLWCHAR table[256];
        SQLSMALLINT tableLen = 0;
        if (SQL_SUCCEEDED(SQLColAttributeW(st_, SQLUSMALLINT(column + 1), SQL_DESC_BASE_TABLE_NAME, table,
                                           SQLSMALLINT(sizeof(table)), &tableLen, nullptr)) &&
            tableLen > 0) {
            info.baseTable = QString::fromUtf16(reinterpret_cast<const char16_t*>(table),
                                                std::min<qsizetype>(tableLen / qsizetype(sizeof(SQLWCHAR)),
                                                                    qsizetype(std::size(table)) - 1));
            const qsizetype nul = info.baseTable.indexOf(QChar(u'\0'));
            if (nul >= 0) info.baseTable.truncate(nul);
        }
        return info;
    }
    // False after the last row; throws on an error.
    bool Fetch() {
        const SQLRETURN r = SQLFetch(st_);
        if (r == SQL_NO_DATA) return false;
        if (!SQL_SUCCEEDED(r)) throw diagnostics(SQL_HANDLE_STMT, st_);
        return true;
    }
    // The cell of the current row, read in the form its ADO type wants.
    QVariant Cell(int column, int adoType) {
        const SQLUSMALLINT c = SQLUSMALLINT(column + 1);
        SQLLEN ind = 0;
        if (IsIntegerType(adoType) || adoType == adBoolean) {
            SQLBIGINT v = 0;
            check(SQLGetData(st_, c, SQL_C_SBIGINT, &v, 0, &ind));
            if (ind == SQL_NULL_DATA) return {};
            return ValueForColumn(QVariant(qlonglong(v)), adoType);
        }
        if (adoType == adDouble || adoType == adSingle) {
            double v = 0;
            check(SQLGetData(st_, c, SQL_C_DOUBLE, &v, 0, &ind));
            if (ind == SQL_NULL_DATA) return {};
            return v;
        }
        if (adoType == adBinary || adoType == adVarBinary || adoType == adLongVarBinary) {
            QByteArray out;
            char buf[8192];
            for (;;) {
                const SQLRETURN r = SQLGetData(st_, c, SQL_C_BINARY, buf, sizeof(buf), &ind);
                if (r == SQL_NO_DATA) break;
                check(r);
                if (ind == SQL_NULL_DATA) return {};
                const qsizetype got = (ind == SQL_NO_TOTAL || ind > SQLLEN(sizeof(buf))) ? qsizetype(sizeof(buf)) : ind;
                out.append(buf, got);
                if (r == SQL_SUCCESS) break;
            }
            return out;
        }
        if (adoType == adDBTime) {
            SQL_TIME_STRUCT t{};
            check(SQLGetData(st_, c, SQL_C_TYPE_TIME, &t, sizeof(t), &ind));
            if (ind == SQL_NULL_DATA) return {};
            return QTime(t.hour, t.minute, t.second);
        }
        if (IsDateType(adoType)) {
            SQL_TIMESTAMP_STRUCT t{};
            check(SQLGetData(st_, c, SQL_C_TYPE_TIMESTAMP, &t, sizeof(t), &ind));
            if (ind == SQL_NULL_DATA) return {};
            return QDateTime(QDate(t.year, t.month, t.day),
                             QTime(t.hour, t.minute, t.second, int(t.fraction / 1000000)));
        }
        // Text, and the rest (decimals) as text for ValueForColumn: decimals
        // keep every digit that way.
        QString out = QStringLiteral("");  // empty text is not Null
        SQLWCHAR buf[4096];
        for (;;) {
            const SQLRETURN r = SQLGetData(st_, c, SQL_C_WCHAR, buf, sizeof(buf), &ind);
            if (r == SQL_NO_DATA) break;
            check(r);
            if (ind == SQL_NULL_DATA) return {};
            const qsizetype room = qsizetype(std::size(buf)) - 1;
            const qsizetype got = (ind == SQL_NO_TOTAL || ind / qsizetype(sizeof(SQLWCHAR)) > room)
                                      ? room
                                      : ind / qsizetype(sizeof(SQLWCHAR));
            out.append(QStringView(reinterpret_cast<const char16_t*>(buf), got));
            if (r == SQL_SUCCESS) break;
        }
        return ValueForColumn(out, adoType);
    }
    // Reads what is left of a batch, so that its later statements run and
    // their errors show. Returns the first error.
    void Drain(QList<runtime::Error>& errors) {
        for (;;) {
            const SQLRETURN r = SQLMoreResults(st_);
            if (r == SQL_NO_DATA) return;
            if (!SQL_SUCCEEDED(r)) {
                errors.append(diagnostics(SQL_HANDLE_STMT, st_));
                return;
            }
        }
    }

private:
    void check(SQLRETURN r) {
        if (!SQL_SUCCEEDED(r)) throw diagnostics(SQL_HANDLE_STMT, st_);
    }
    SQLHSTMT st_ = SQL_NULL_HANDLE;
};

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

// What the driver gets beyond the waiting time of its own: the connect ends
// on our side this long after the login time-out, whatever the driver does.
constexpr std::chrono::seconds kOwnConnectMargin{3};

// One connect on a thread of its own. The thread makes the QODBC connection
// and opens it; the side that waits takes it over once open (the driver
// object is moved to the waiting side's thread), or leaves it to the thread,
// which closes and removes it, when the user cancels or the time runs out.
struct PendingConnect {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    bool driverMissing = false;
    QSqlDatabase db;      // open, once finished without error
    QSqlError error;
};

// A connect left to its thread may come back from the driver while the
// process ends, after Qt's connection list is gone. The thread touches that
// list only under this lock and while the process goes on; the exit takes
// the lock (waiting out a removal under way) before the list is destroyed.
std::mutex& exitMutex() {
    static std::mutex m;
    return m;
}
bool processEnding = false;

void connectOnItsThread(const std::shared_ptr<PendingConnect>& p, const QString& name,
                        const QString& odbcName, int loginTimeout, QThread* owner) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
    // Registered after the list exists, so it runs before the list is destroyed.
    static std::once_flag registered;
    std::call_once(registered, [] {
        std::atexit([] {
            std::lock_guard<std::mutex> exit(exitMutex());
            processEnding = true;
        });
    });
    const bool valid = db.isValid();
    bool opened = false;
    QSqlError error;
    if (valid) {
        db.setDatabaseName(odbcName);
        if (loginTimeout > 0)
            db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(loginTimeout));
        opened = db.open();
        if (!opened) error = db.lastError();
    }
    std::unique_lock<std::mutex> lock(p->mutex);
    p->finished = true;
    if (opened && !p->abandoned) {
        // Only the thread a QObject lives in may give it away.
        db.driver()->moveToThread(owner);
        p->db = db;
        // Only the waiting side holds it now: its close finds it unused.
        db = QSqlDatabase();
    } else {
        p->driverMissing = !valid;
        p->error = error;
        lock.unlock();
        {
            std::lock_guard<std::mutex> exit(exitMutex());
            if (!processEnding) {
                db.close();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(name);
            } else {
                // Left as it is: releasing it would reach into what the exit tore down.
                (void)new QSqlDatabase(db);
            }
        }
        lock.lock();
    }
    p->done.notify_all();
}

// A failed connect as ADO gives it, its cause read from the driver's numbers and text.
runtime::Error connectError(const QSqlError& error) {
    return MapOdbcConnectError(error.nativeErrorCode(), error.databaseText(), error.driverText());
}

}  // namespace

void OdbcEngine::Open(const ConnectionTarget& target, int connectionTimeout) {
    Close();
    const QString name = QStringLiteral("ado_odbc_%1").arg(connectionSerial.fetchAndAddRelaxed(1));
    // QODBC puts "DSN=" in front of a string without DRIVER= or SERVER=:
    // a data-source string goes without its own "DSN=".
    QString odbcName = target.odbcString;
    if (!odbcName.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive) &&
        !odbcName.contains(QLatin1String("SERVER="), Qt::CaseInsensitive) &&
        odbcName.startsWith(QLatin1String("DSN="), Qt::CaseInsensitive))
        odbcName = odbcName.mid(4);

    // The driver may wait on a silent server without end: the connect runs on
    // a thread of its own, while this side waits (behind the banner, when the
    // program has one) for it, the user's Cancelar or the time-out.
    auto pending = std::make_shared<PendingConnect>();
    std::thread(connectOnItsThread, pending, name, odbcName, connectionTimeout, QThread::currentThread())
        .detach();
    const auto deadline = connectionTimeout > 0
                              ? std::chrono::steady_clock::now() + std::chrono::seconds(connectionTimeout) +
                                    kOwnConnectMargin
                              : std::chrono::steady_clock::time_point::max();
    // Steps of at most 50 ms: the banner's Cancelar ends the wait between two.
    bool timedOut = false;
    runtime::RunBlockingUntil(QStringLiteral("Conectando con la base de datos"), [&] {
        std::unique_lock<std::mutex> lock(pending->mutex);
        if (!pending->finished) pending->done.wait_for(lock, std::chrono::milliseconds(50));
        timedOut = !pending->finished && std::chrono::steady_clock::now() >= deadline;
        return pending->finished || timedOut;
    });
    // A connect that finished meanwhile is taken as it is; one still under
    // way is left to its thread, which closes what it opens.
    bool abandoned = false;
    {
        std::lock_guard<std::mutex> lock(pending->mutex);
        abandoned = pending->abandoned = !pending->finished;
    }
    if (abandoned && timedOut)
        throw runtime::Error(runtime::err::E_FAIL,
                             QStringLiteral("No se puede conectar con la base de datos: el servidor no "
                                            "respondió en %1 segundos.")
                                 .arg(connectionTimeout),
                             Source(), 0, QStringLiteral("HYT00"));
    if (abandoned)
        throw runtime::Error(runtime::err::E_FAIL,
                             QStringLiteral("No se puede conectar con la base de datos: el usuario canceló "
                                            "la conexión."),
                             Source(), 0, QStringLiteral("HY008"));
    std::lock_guard<std::mutex> lock(pending->mutex);
    if (pending->driverMissing)
        throw runtime::Error(runtime::err::adErrProviderNotFound,
                             QStringLiteral("No se encuentra el controlador ODBC de Qt (QODBC)."),
                             Source());
    if (!pending->db.isValid()) throw connectError(pending->error);
    db_ = pending->db;
    pending->db = QSqlDatabase();
    name_ = name;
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

bool OdbcEngine::Run(const QString& sql, Recordset* rows, long* affected, bool keyed,
                     QList<runtime::Error>& errors) {
    if (affected) *affected = 0;
    bool filled = false;
    try {
        Statement st(handleOf(db_.driver() ? db_.driver()->handle() : QVariant()));
        st.ExecDirect(sql, commandTimeout_);
        const int n = st.ColumnCount();
        if (n > 0) {
            if (affected) *affected = -1;
            if (rows) {
                QList<FieldInfo> cols;
                for (int i = 0; i < n; ++i) cols << st.Describe(i);
                RecordsetFill fill(*rows);
                fill.SetColumns(cols);
                while (st.Fetch()) {
                    QVector<QVariant> row(n);
                    for (int i = 0; i < n; ++i) row[i] = st.Cell(i, cols[i].type);
                    fill.AppendRow(std::move(row));
                }
                filled = true;
                if (keyed) {
                    const QString table = SingleBaseTable(sql);
                    if (!table.isEmpty()) fill.SetUpdateTarget(table, false, PrimaryKey(table));
                }
            }
        } else if (affected) {
            *affected = st.RowCount();
        }
        st.Drain(errors);
    } catch (const runtime::Error& e) {
        errors.append(e);
    }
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
    if (!execWithin(q, commandTimeout_)) throw MapOdbcError(q.lastError());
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
    if (!execWithin(q, commandTimeout_)) throw MapOdbcError(q.lastError());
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

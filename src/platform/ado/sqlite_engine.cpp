#include "sqlite_engine.h"

#include "error_map.h"
#include "recordset_p.h"
#include "sqlite_dialect.h"
#include "sqlite_functions.h"
#include "sql_tokens.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <functional>
#include <limits>
#include <utility>
#include <sqlite3.h>

namespace ado {

namespace {

// How long a statement waits for a lock another program holds before the
// operator is asked (or the statement fails).
constexpr int kEsperaBloqueoMs = 5000;

// A statement of the engine's cache in use: reset and unbound when it
// leaves scope (finalized when it was made outside the cache).
struct CachedStmt {
    sqlite3_stmt* st = nullptr;
    bool uncached = false;
    CachedStmt() = default;
    CachedStmt(const CachedStmt&) = delete;
    CachedStmt& operator=(const CachedStmt&) = delete;
    ~CachedStmt() {
        if (!st) return;
        if (uncached) {
            sqlite3_finalize(st);
        } else {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    }
};

// Statements kept prepared on one connection. A builder's statements of one
// shape repeat; more than this many different texts in turn only costs a
// prepare each.
constexpr qsizetype kCachedStatements = 64;

// Why a file is no embedded database, read from its first bytes before
// SQLite sees it ("" when it may be one): SQLite would take an empty file for
// a new database and write one into it.
QString NoEsBaseDeDatos(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("no se puede leer el archivo.");
    const QByteArray cabecera = f.read(16);
    if (cabecera.isEmpty()) return QStringLiteral("el archivo está vacío: no es una base de datos válida.");
    if (cabecera != QByteArrayLiteral("SQLite format 3\0"))
        return QStringLiteral("el archivo no es una base de datos válida.");
    return {};
}

// How a column's cells are read, chosen once per column.
enum class CellKind { Int, BigInt, Bool, Float, Date, Text, Blob, Natural };

CellKind cellKind(int type) {
    if (type == adBigInt) return CellKind::BigInt;
    if (IsIntegerType(type)) return CellKind::Int;
    if (type == adBoolean) return CellKind::Bool;
    if (IsFloatType(type)) return CellKind::Float;
    if (IsDateType(type)) return CellKind::Date;
    if (IsTextType(type)) return CellKind::Text;
    if (type == adLongVarBinary || type == adVarBinary || type == adBinary) return CellKind::Blob;
    return CellKind::Natural;
}

inline QString cellText(sqlite3_stmt* st, int i) {
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return QString::fromUtf8(p, sqlite3_column_bytes(st, i));
}

QVariant naturalCell(sqlite3_stmt* st, int i, int storage) {
    switch (storage) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(st, i);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return QVariant(int(v));
        return QVariant(qlonglong(v));
    }
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT: return QVariant(cellText(st, i));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                   sqlite3_column_bytes(st, i)));
    default: return QVariant();
    }
}

// Adds one cell to the row being filled.
void addCell(RecordsetFill& out, sqlite3_stmt* st, int i, CellKind kind) {
    const int storage = sqlite3_column_type(st, i);
    switch (storage) {
    case SQLITE_NULL: return out.AddNull();
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(st, i);
        switch (kind) {
        case CellKind::BigInt: return out.AddBigInt(v);
        case CellKind::Bool: return out.AddBool(v != 0);
        case CellKind::Float: return out.AddDouble(double(v));
        case CellKind::Text: break;
        default: return out.AddInt(v);
        }
        break;
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(st, i);
        if (kind == CellKind::Bool) return out.AddBool(v != 0);
        if (kind != CellKind::Text) return out.AddDouble(v);
        break;
    }
    case SQLITE_BLOB:
        return out.AddBytes(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
    default: break;
    }
    // Text, and a number in a text column, as SQLite writes it. A date stays
    // text here: the recordset makes the QDateTime when the field is read
    // (a local date-time costs more to build than the whole row).
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    out.AddText(p, sqlite3_column_bytes(st, i));
}

// The names a SELECT gives its columns as SQL Server names them: a plain
// column reference ("IDARTICULO", "a.Descripcion", "[Codigo]") is named as
// written, where SQLite would give the table's own spelling. One entry per
// item of the select list, "" for an item named otherwise; the list stops
// at a "*".
QStringList writtenColumnNames(const QString& sql) {
    QList<sql::Token> all;
    try {
        all = sql::Tokenize(sql, QString());
    } catch (const runtime::Error&) {
        return {};
    }
    QList<sql::Token> t;
    for (const sql::Token& k : all)
        if (k.IsSignificant()) t.append(k);
    qsizetype i = 0;
    if (t.isEmpty() || !t[0].IsWord(u"SELECT")) return {};
    ++i;
    if (i < t.size() && (t[i].IsWord(u"DISTINCT") || t[i].IsWord(u"ALL"))) ++i;
    QStringList names;
    while (i < t.size()) {
        // One item: its tokens up to a comma or FROM at its own level.
        const qsizetype from = i;
        int depth = 0;
        for (; i < t.size(); ++i) {
            if (t[i].IsOp(u'(')) ++depth;
            else if (t[i].IsOp(u')')) --depth;
            else if (depth == 0 && (t[i].IsOp(u',') || t[i].IsWord(u"FROM"))) break;
        }
        const qsizetype n = i - from;
        bool plain = n % 2 == 1;
        for (qsizetype k = 0; plain && k < n; ++k) {
            const sql::Token& x = t[from + k];
            plain = k % 2 == 0 ? (x.kind == sql::TokenKind::Word || x.kind == sql::TokenKind::QuotedIdentifier)
                               : x.IsOp(u'.');
        }
        if (n > 0 && t[i - 1].IsOp(u'*')) break;
        const sql::Token& last = t[i - 1];
        names << (plain ? (last.kind == sql::TokenKind::QuotedIdentifier ? sql::LiteralValue(last)
                                                                         : last.text.toString())
                        : QString());
        if (i >= t.size() || !t[i].IsOp(u',')) break;
        ++i;
    }
    return names;
}

constexpr qsizetype kMostValues = 2000;

// The token after the first `word` outside parentheses from `first` on, or
// -1; -1 as well when `refused` stands before it at any depth.
qsizetype AfterOuterWord(const QList<sql::Token>& t, qsizetype first, QStringView word, QStringView refused = {}) {
    int depth = 0;
    for (qsizetype i = first; i < t.size(); ++i) {
        if (t[i].IsOp(u'(')) ++depth;
        else if (t[i].IsOp(u')')) --depth;
        else if (depth == 0 && t[i].IsWord(word)) return i + 1;
        else if (!refused.isEmpty() && t[i].IsWord(refused)) return -1;
    }
    return -1;
}

// A SELECT in the shape of a prepared statement: each text literal after
// its first FROM (joins, WHERE, HAVING, ORDER BY, later members of a union)
// becomes a "?" and its value goes to `values`. The select list keeps its
// literals: they name and type the columns.
bool TextsAfterFromAsParameters(const QList<sql::Token>& t, qsizetype first, const QString& sql, QString* shape,
                                QVariantList* values) {
    const qsizetype from = AfterOuterWord(t, first, u"FROM");
    if (from < 0) return false;
    QString out = sql.left(t[from - 1].pos + t[from - 1].text.size());
    out.reserve(sql.size());
    QVariantList vals;
    for (qsizetype i = from; i < t.size(); ++i) {
        const sql::Token& k = t[i];
        // X'..' (a blob) is a word joined to a text.
        if (k.kind == sql::TokenKind::String && t[i - 1].kind != sql::TokenKind::Word) {
            vals << sql::LiteralValue(k);
            out += u'?';
            if (vals.size() > kMostValues) return false;
        } else {
            out += k.text;
        }
    }
    if (vals.isEmpty()) return false;
    *shape = out;
    *values = vals;
    return true;
}

// A statement in the shape of a prepared statement, its literal values
// taken out as parameters, so that statements of one shape share one
// prepared statement however their values differ: an INSERT ... VALUES
// (each text or decimal number of the VALUES list) or a SELECT (see
// above). False (nothing to do) for any other statement, and for a VALUES
// list holding a subquery, a cast or anything else whose literals are not
// plain values.
bool LiteralsAsParameters(const QString& sql, QString* shape, QVariantList* values) {
    QList<sql::Token> t;
    try {
        t = sql::Tokenize(sql, QString());
    } catch (const runtime::Error&) {
        return false;
    }
    const qsizetype first = sql::NextSignificant(t, -1);
    if (first >= 0 && t[first].IsWord(u"SELECT")) return TextsAfterFromAsParameters(t, first, sql, shape, values);
    if (first < 0 || !(t[first].IsWord(u"INSERT") || t[first].IsWord(u"REPLACE"))) return false;
    const qsizetype from = AfterOuterWord(t, first, u"VALUES", u"SELECT");
    if (from < 0) return false;
    QString out = sql.left(t[from - 1].pos + t[from - 1].text.size());
    out.reserve(sql.size());
    QVariantList vals;
    for (qsizetype i = from; i < t.size(); ++i) {
        const sql::Token& k = t[i];
        if (k.kind == sql::TokenKind::Word) {
            for (const char16_t* w : {u"SELECT", u"AS", u"ORDER", u"GROUP", u"LIMIT", u"ON", u"RETURNING",
                                      u"WHERE", u"COLLATE"})
                if (k.IsWord(QStringView(w))) return false;
        }
        bool asValue = false;
        if (k.kind == sql::TokenKind::String) {
            // X'..' (a blob) is a word joined to a text.
            if (i > 0 && t[i - 1].kind == sql::TokenKind::Word) return false;
            vals << sql::LiteralValue(k);
            asValue = true;
        } else if (k.kind == sql::TokenKind::Number && !k.text.startsWith(u"0x") && !k.text.startsWith(u"0X")) {
            bool ok = false;
            if (k.text.contains(u'.') || k.text.contains(u'e') || k.text.contains(u'E')) {
                const double d = k.text.toDouble(&ok);
                if (ok) vals << d;
            } else {
                const qlonglong n = k.text.toLongLong(&ok);
                if (ok) vals << n;
            }
            asValue = ok;
        }
        out += asValue ? QStringView(u"?") : k.text;
        if (vals.size() > kMostValues) return false;
    }
    if (vals.isEmpty()) return false;
    *shape = out;
    *values = vals;
    return true;
}

}  // namespace

SqliteEngine::SqliteEngine() = default;

SqliteEngine::~SqliteEngine() { Close(); }

QString SqliteEngine::Source() const { return QString::fromLatin1(kSourceSqlite); }

void SqliteEngine::CreateFile(const QString& path) {
    QFileInfo fi(path);
    if (fi.exists())
        throw runtime::Error(runtime::err::E_FAIL,
                             QStringLiteral("No se puede crear la base de datos \"%1\": el archivo ya existe.")
                                 .arg(path),
                             QString::fromLatin1(kSourceSqlite));
    sqlite3* h = nullptr;
    const QByteArray p = path.toUtf8();
    int rc = sqlite3_open_v2(p.constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(h, "PRAGMA user_version = 0", nullptr, nullptr, nullptr);
    QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("sin memoria");
    sqlite3_close_v2(h);
    if (rc != SQLITE_OK)
        throw runtime::Error(runtime::err::E_FAIL,
                             QStringLiteral("No se puede crear la base de datos \"%1\": %2").arg(path, msg),
                             QString::fromLatin1(kSourceSqlite));
}

void SqliteEngine::Open(const ConnectionTarget& target, int) {
    Close();
    const QString path = target.sqlitePath;
    QFileInfo fi(path);
    // Never create a database by opening it: a missing file is an error,
    // and so is a file that is no database (left as it is).
    if (!fi.exists()) throw EmbeddedFileError(path, QStringLiteral("el archivo no existe."));
    if (!fi.isFile()) throw EmbeddedFileError(path, QStringLiteral("no es un archivo."));
    if (!fi.isReadable()) throw EmbeddedFileError(path, QStringLiteral("no se puede leer el archivo."));
    if (const QString motivo = NoEsBaseDeDatos(path); !motivo.isEmpty()) throw EmbeddedFileError(path, motivo);

    // READWRITE without CREATE: SQLite itself refuses to make the file,
    // should it vanish meanwhile (a write-protected file opens read-only).
    // NOMUTEX: a connection is used by one thread at a time, so SQLite need
    // not lock the handle around every call.
    const QByteArray p = fi.absoluteFilePath().toUtf8();  // SQLite takes UTF-8 names
    const int rc = sqlite3_open_v2(p.constData(), &handle_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = handle_ ? QString::fromUtf8(sqlite3_errmsg(handle_)) : QStringLiteral("sin memoria.");
        Close();
        throw EmbeddedFileError(path, text);
    }
    // Another program writing the same file is waited for a few seconds,
    // then the operator is asked (see withWait); from the first read on.
    busyLimitMs_ = kEsperaBloqueoMs;
    sqlite3_busy_handler(handle_, &SqliteEngine::busyWait, this);
    firstRead(path);
    if (RegisterSqliteFunctions(handle_) != SQLITE_OK ||
        sqlite3_exec(handle_, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const QString text = QString::fromUtf8(sqlite3_errmsg(handle_));
        Close();
        throw EmbeddedFileError(path, text);
    }
    // Write-ahead log with a sync at checkpoints only: a committed statement
    // survives a crash of the program; a power cut may lose the last
    // commits before a checkpoint, never the file's consistency. A file
    // that opened read-only stays in the journal mode it has (a WAL file
    // left by a killed program is recovered by SQLite at the first read).
    if (!sqlite3_db_readonly(handle_, "main")) {
        sqlite3_exec(handle_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(handle_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    }
}

void SqliteEngine::firstRead(const QString& path) {
    // A file held by another program waits as a statement does; a damaged
    // file or one that is no database is said so, never as a server.
    try {
        withWait([&] { exec("SELECT count(*) FROM sqlite_master"); });
    } catch (runtime::Error& e) {
        const int code = sqlite3_extended_errcode(handle_) & 0xff;
        Close();
        if (IsDatabaseInUse(e)) throw;
        if (code == SQLITE_NOTADB) throw EmbeddedFileError(path, QStringLiteral("el archivo no es una base de datos válida."));
        if (code == SQLITE_CORRUPT) throw EmbeddedFileError(path, QStringLiteral("la base de datos está dañada."));
        throw EmbeddedFileError(path, e.Description);
    }
}

int SqliteEngine::busyWait(void* self, int count) {
    auto* engine = static_cast<SqliteEngine*>(self);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (count == 0) {
        engine->busySinceMs_ = now;
        engine->waitedOut_ = false;
    }
    const qint64 waited = now - engine->busySinceMs_;
    // The operator gave the operation up: no more waiting in it.
    if (waited >= engine->busyLimitMs_ || EsperasAbandonadasAhora()) {
        engine->waitedOut_ = true;
        return 0;
    }
    // Short naps first (a commit of another program takes milliseconds).
    const qint64 nap = std::min<qint64>({count < 10 ? 2 : 25, engine->busyLimitMs_ - waited});
    QThread::msleep(static_cast<unsigned long>(std::max<qint64>(nap, 1)));
    return 1;
}

bool SqliteEngine::waitAgain(runtime::Error& e) {
    if (!IsDatabaseInUse(e) || IsWaitGivenUp(e)) return false;
    // SQLite ended the transaction by itself: waiting cannot bring it back.
    if (tranCount_ > 0 && handle_ && sqlite3_get_autocommit(handle_)) return false;
    const auto& pregunta = PreguntaBaseEnUso();
    if (!pregunta) return false;
    if (!EsperasAbandonadasAhora() && pregunta(e)) return true;
    EsperasAbandonadas();
    e = WaitGivenUp(e);
    return false;
}

template <typename F>
auto SqliteEngine::withWait(F step) -> decltype(step()) {
    for (;;) {
        try {
            return step();
        } catch (runtime::Error& e) {
            if (!waitAgain(e)) throw;
        }
    }
}

void SqliteEngine::Close() {
    if (handle_ && tranCount_ > 0 && !sqlite3_get_autocommit(handle_))
        sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
    tranCount_ = 0;
    clearCache();
    if (handle_) sqlite3_close_v2(handle_);
    handle_ = nullptr;
}

void SqliteEngine::clearCache() {
    for (const Kept& k : std::as_const(cache_)) sqlite3_finalize(k.st);
    cache_.clear();
    columns_.clear();
    shapes_.clear();
}

void SqliteEngine::dropStatement(sqlite3_stmt* st) {
    columns_.remove(st);
    sqlite3_finalize(st);
}

sqlite3_stmt* SqliteEngine::tryCached(const QString& sql, bool& uncached) {
    uncached = false;
    const auto found = cache_.find(sql);
    if (found != cache_.end()) {
        // The same text may run again inside a call of its own (a function
        // that queries): that call gets a statement of its own.
        if (sqlite3_stmt_busy(found->st)) {
            uncached = true;
        } else {
            found->used = ++tick_;
            return found->st;
        }
    }
    const QByteArray u = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(handle_, u.constData(), int(u.size()), uncached ? 0 : SQLITE_PREPARE_PERSISTENT,
                           &st, nullptr) != SQLITE_OK) {
        if (st) sqlite3_finalize(st);
        return nullptr;
    }
    if (!st || uncached) return st;
    if (cache_.size() >= kCachedStatements) {
        auto oldest = cache_.begin();
        for (auto it = cache_.begin(); it != cache_.end(); ++it)
            if (it->used < oldest->used) oldest = it;
        dropStatement(oldest->st);
        cache_.erase(oldest);
    }
    cache_.insert(sql, {st, ++tick_});
    return st;
}

sqlite3_stmt* SqliteEngine::cached(const QString& sql, bool& uncached) {
    sqlite3_stmt* st = tryCached(sql, uncached);
    if (!st && sqlite3_errcode(handle_) != SQLITE_OK) throw lastError();
    return st;
}

void SqliteEngine::SetCommandTimeout(int seconds) {
    // A lock is waited for a few seconds, never the session's time-out
    // (minutes): a shorter time-out shortens the wait.
    busyLimitMs_ = seconds > 0 ? std::min(seconds * 1000, kEsperaBloqueoMs) : kEsperaBloqueoMs;
}

runtime::Error SqliteEngine::lastError() {
    const int code = sqlite3_extended_errcode(handle_);
    const QString message = QString::fromUtf8(sqlite3_errmsg(handle_));
    // Busy without the wait: SQLite saw that no wait could mend it.
    if ((code & 0xff) == SQLITE_BUSY && !std::exchange(waitedOut_, false)) return SqliteConflictError(message);
    return MapSqliteError(code, message);
}

void SqliteEngine::exec(const char* sql) {
    if (sqlite3_exec(handle_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw lastError();
}

void SqliteEngine::bind(sqlite3_stmt* st, const QVariantList& params) {
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        const int n = i + 1;
        int rc;
        if (v.isNull() || !v.isValid()) {
            rc = sqlite3_bind_null(st, n);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt:
            case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long:
                rc = sqlite3_bind_int64(st, n, v.toLongLong());
                break;
            case QMetaType::Bool: rc = sqlite3_bind_int(st, n, v.toBool() ? 1 : 0); break;
            case QMetaType::Double: case QMetaType::Float:
                rc = sqlite3_bind_double(st, n, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(st, n, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDateTime: {
                const QByteArray t = SqliteDateText(v.toDateTime()).toUtf8();
                rc = sqlite3_bind_text(st, n, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(st, n, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK) throw lastError();
    }
}

void SqliteEngine::syncTransactionState() {
    // SQLite ends a transaction by itself after some errors.
    if (tranCount_ > 0 && handle_ && sqlite3_get_autocommit(handle_)) tranCount_ = 0;
}

void SqliteEngine::BeginTrans() {
    syncTransactionState();
    // The write lock at once: a database another program holds is met here,
    // before anything is read or written, where waiting again can succeed.
    // A file open read-only takes no write lock.
    if (tranCount_ == 0)
        withWait([&] { exec(sqlite3_db_readonly(handle_, "main") ? "BEGIN" : "BEGIN IMMEDIATE"); });
    ++tranCount_;
}

void SqliteEngine::CommitTrans() {
    syncTransactionState();
    if (tranCount_ == 0)
        throw runtime::Error(runtime::err::DB_E_ERRORSINCOMMAND,
                             QStringLiteral("La solicitud COMMIT TRANSACTION no tiene la "
                                            "correspondiente BEGIN TRANSACTION."),
                             Source(), 3902, QStringLiteral("25000"));
    if (tranCount_ == 1) withWait([&] { exec("COMMIT"); });
    --tranCount_;
}

void SqliteEngine::RollbackTrans() {
    syncTransactionState();
    if (tranCount_ == 0)
        throw runtime::Error(runtime::err::DB_E_ERRORSINCOMMAND,
                             QStringLiteral("La solicitud ROLLBACK TRANSACTION no tiene la "
                                            "correspondiente BEGIN TRANSACTION."),
                             Source(), 3903, QStringLiteral("25000"));
    exec("ROLLBACK");
    tranCount_ = 0;
}

bool SqliteEngine::Run(const QString& sql, Recordset* rows, long* affected, bool keyed,
                       QList<runtime::Error>& errors) {
    // The rewrite depends on the text only, and on its literals only where
    // they are: a statement that comes again (a setting read on every line
    // of a voucher, a row written per line) is rewritten once.
    QList<dialect::Piece> pieces;
    QList<dialect::RewriteCache::Shared> shared;
    try {
        pieces = rewritten_.Rewrite(sql, &shared);
    } catch (const runtime::Error& e) {
        errors.append(e);
        return false;
    }
    bool filled = false, changed = false;
    long count = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        try {
            runPiece(pieces[i], shared.value(i), rows, keyed, filled, count, changed);
        } catch (runtime::Error& e) {
            if (waitAgain(e)) {
                --i;  // the same statement, in the same transaction
                continue;
            }
            errors.append(e);
            syncTransactionState();
            // As a SQL Server batch: a broken constraint ends its statement only.
            if (e.Number != runtime::err::DB_E_INTEGRITYVIOLATION) break;
        }
    }
    if (affected) *affected = changed ? count : (filled ? -1 : 0);
    return filled;
}

void SqliteEngine::runPiece(const dialect::Piece& piece, const dialect::RewriteCache::Shared& shared,
                            Recordset* rows, bool keyed, bool& filled, long& affected, bool& changed) {
    switch (piece.kind) {
    case dialect::Kind::BeginTran: BeginTrans(); return;
    case dialect::Kind::CommitTran: CommitTrans(); return;
    case dialect::Kind::RollbackTran: RollbackTrans(); return;
    case dialect::Kind::Statement: break;
    }
    if (!piece.guard.isEmpty()) {
        CachedStmt g;
        g.st = cached(piece.guard, g.uncached);
        const int rc = sqlite3_step(g.st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw lastError();
        const bool value = rc == SQLITE_ROW && sqlite3_column_int64(g.st, 0) != 0;
        if (value != piece.guardWants) return;
    }
    if (!piece.sql.trimmed().isEmpty()) runStatement(piece.sql, shared, rows, keyed, filled, affected, changed);
}

// The prepared shape of a statement whose literals were masked: LiteralsAs-
// Parameters of the masked text, each masked literal one of the parameters.
struct SqliteEngine::ShapeOfMasked {
    bool usable = false;   // false: every literal was not a parameter; prepare the text itself
    QString shape;
    QVariantList values;   // the parameters, a masked literal's place holding Null
    QVector<int> takes;    // per parameter, the index of the literal it takes (-1 none)
};

bool SqliteEngine::prepareMasked(const dialect::RewriteCache::Shared& shared, sqlite3_stmt*& st, bool& uncached) {
    if (shared.masked.isEmpty() || shared.literals.isEmpty()) return false;
    auto it = shapes_.constFind(shared.masked);
    if (it == shapes_.constEnd()) {
        auto made = std::make_shared<ShapeOfMasked>();
        QString shape;
        QVariantList values;
        if (LiteralsAsParameters(shared.masked, &shape, &values)) {
            int next = 0;
            for (QVariant& v : values) {
                const bool masked = v.typeId() == QMetaType::QString && dialect::RewriteCache::IsMaskedValue(v.toString());
                made->takes << (masked ? next++ : -1);
                if (masked) v = QVariant();
            }
            made->usable = next == shared.literals.size();
            made->shape = shape;
            made->values = values;
        }
        if (shapes_.size() >= 256) shapes_.clear();
        it = shapes_.insert(shared.masked, made);
    }
    const ShapeOfMasked& m = **it;
    if (!m.usable || m.takes.size() != m.values.size()) return false;
    st = tryCached(m.shape, uncached);
    if (!st) return false;
    // The shape's own values, then each masked literal's text in its place.
    bind(st, m.values);
    for (qsizetype i = 0; i < m.takes.size(); ++i) {
        if (m.takes[i] < 0) continue;
        const QByteArray t = sql::LiteralValue(sql::TokenKind::String, shared.literals[m.takes[i]]).toUtf8();
        if (sqlite3_bind_text(st, int(i + 1), t.constData(), int(t.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            throw lastError();
    }
    return true;
}

void SqliteEngine::runStatement(const QString& sql, const dialect::RewriteCache::Shared& shared, Recordset* rows,
                                bool keyed, bool& filled, long& affected, bool& changed) {
    CachedStmt s;
    bool hidden = false;
    QString table;
    const bool wantRows = rows && !filled;
    // Statements of one shape share one prepared statement, their literal
    // values bound (a builder's thousand INSERTs are prepared once). A text
    // SQLite refuses in that shape is prepared as it is, and its error is
    // the statement's own.
    const auto prepara = [&](const QString& texto, bool callado) {
        QString shape;
        QVariantList values;
        if (LiteralsAsParameters(texto, &shape, &values)) {
            s.st = tryCached(shape, s.uncached);
            if (s.st) {
                bind(s.st, values);
                return;
            }
        }
        s.st = callado ? tryCached(texto, s.uncached) : cached(texto, s.uncached);
    };
    if (wantRows && keyed) {
        int fromPos = -1;
        table = SingleBaseTable(sql, &fromPos);
        if (!table.isEmpty() && fromPos > 0) {
            // The rowid rides along, unseen, so that updates find the row.
            prepara(sql.left(fromPos) + QStringLiteral(", rowid AS __rowid ") + sql.mid(fromPos), true);
            hidden = s.st != nullptr;
        }
    }
    // A statement seen before with other literal values: its shape is known.
    if (!s.st && !(wantRows && keyed)) prepareMasked(shared, s.st, s.uncached);
    if (!s.st) prepara(sql, false);
    if (!s.st) return;  // only a comment
    const sqlite3_int64 before = sqlite3_total_changes64(handle_);
    if (wantRows && sqlite3_column_count(s.st) > 0) {
        fill(s.st, sql, *rows, hidden, keyed ? table : QString(), !s.uncached);
        filled = true;
    } else {
        int rc;
        while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {}
        if (rc != SQLITE_DONE) throw lastError();
    }
    if (sqlite3_total_changes64(handle_) != before && !sqlite3_stmt_readonly(s.st)) {
        affected += long(sqlite3_changes64(handle_));
        changed = true;
    }
}

// What fill() learns of a statement's columns. The raw texts SQLite gives
// tell whether a kept statement still has these columns (SQLite prepares a
// statement again when its tables change).
struct SqliteEngine::StatementColumns {
    QList<QByteArray> names, declared, tables, origins;
    QList<FieldInfo> cols;
    QHash<QString, int> byName;  // RecordsetFill::NameIndex(cols)
    QVector<CellKind> kinds;
    QVector<bool> untyped;
    int reprepared = 0;  // SQLite's count of the statement's new preparations when these were read

    static QByteArray Raw(const char* s) { return s ? QByteArray(s) : QByteArray(); }
    static bool Same(const QByteArray& kept, const char* s) {
        return s ? kept == s : kept.isNull();
    }
    bool Fits(sqlite3_stmt* st, int visible) const {
        if (cols.size() != visible) return false;
        // Not prepared again since: the same columns.
        if (sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0) == reprepared) return true;
        for (int i = 0; i < visible; ++i) {
            if (!Same(names[i], sqlite3_column_name(st, i)) || !Same(declared[i], sqlite3_column_decltype(st, i)) ||
                !Same(tables[i], sqlite3_column_table_name(st, i)) ||
                !Same(origins[i], sqlite3_column_origin_name(st, i)))
                return false;
        }
        return true;
    }
};

void SqliteEngine::fill(sqlite3_stmt* st, const QString& sql, Recordset& rs, bool hiddenRowid,
                        const QString& table, bool kept) {
    // The first step comes before the columns are read: a kept statement
    // whose tables changed is prepared again by it, columns included.
    int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw lastError();
    const int n = sqlite3_column_count(st);
    const int visible = hiddenRowid ? n - 1 : n;
    std::shared_ptr<const StatementColumns> known = kept ? columns_.value(st) : nullptr;
    if (!known || !known->Fits(st, visible)) {
        // The names of plain column references as written: the same for
        // every text a kept statement runs, whose literals differ only
        // after the select list.
        const QStringList written = writtenColumnNames(sql);
        auto c = std::make_shared<StatementColumns>();
        c->reprepared = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
        c->kinds.resize(visible);
        c->untyped.fill(false, visible);
        c->cols.reserve(visible);
        for (int i = 0; i < visible; ++i) {
            c->names << StatementColumns::Raw(sqlite3_column_name(st, i));
            c->declared << StatementColumns::Raw(sqlite3_column_decltype(st, i));
            c->tables << StatementColumns::Raw(sqlite3_column_table_name(st, i));
            c->origins << StatementColumns::Raw(sqlite3_column_origin_name(st, i));
            FieldInfo f;
            f.name = QString::fromUtf8(c->names[i]);
            if (i < written.size() && !written[i].isEmpty() &&
                written[i].compare(f.name, Qt::CaseInsensitive) == 0)
                f.name = written[i];
            int size = 0;
            f.type = AdoTypeFromDeclared(QString::fromUtf8(c->declared[i]), &size);
            f.definedSize = size;
            if (!c->tables[i].isNull()) f.baseTable = QString::fromUtf8(c->tables[i]);
            if (!c->origins[i].isNull()) f.baseColumn = QString::fromUtf8(c->origins[i]);
            if (!c->tables[i].isNull() && !c->origins[i].isNull()) {
                const char* collation = nullptr;
                if (sqlite3_table_column_metadata(handle_, sqlite3_column_database_name(st, i), c->tables[i].constData(),
                                                  c->origins[i].constData(), nullptr, &collation, nullptr, nullptr,
                                                  nullptr) == SQLITE_OK &&
                    collation)
                    f.collation = QString::fromUtf8(collation);
            }
            if (f.type == adEmpty) c->untyped[i] = true;
            c->kinds[i] = cellKind(f.type);
            c->cols.append(f);
        }
        c->byName = RecordsetFill::NameIndex(c->cols);
        known = c;
        if (kept) columns_.insert(st, known);
    }
    const QList<FieldInfo>& cols = known->cols;
    const QVector<CellKind>& kinds = known->kinds;
    const QVector<bool>& untyped = known->untyped;
    RecordsetFill snapshot(rs);
    snapshot.SetColumns(cols, hiddenRowid, known->byName);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
        for (int i = 0; i < visible; ++i) addCell(snapshot, st, i, kinds[i]);
        if (hiddenRowid) snapshot.AddBigInt(sqlite3_column_int64(st, visible));
    }
    if (rc != SQLITE_DONE) throw lastError();
    // Computed columns take their type from their values.
    for (int i = 0; i < visible; ++i)
        if (untyped[i]) snapshot.InferColumnType(i);
    if (!table.isEmpty()) {
        const QStringList key = PrimaryKey(table);
        snapshot.SetUpdateTarget(table, hiddenRowid, key);
    }
}

QStringList SqliteEngine::PrimaryKey(const QString& table) {
    CachedStmt s;
    s.st = cached(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"), s.uncached);
    bind(s.st, {table});
    QStringList out;
    while (sqlite3_step(s.st) == SQLITE_ROW) out << cellText(s.st, 0);
    return out;
}

long SqliteEngine::Write(const QString& sql, const QVariantList& params) {
    return withWait([&] { return writeOnce(sql, params); });
}

long SqliteEngine::writeOnce(const QString& sql, const QVariantList& params) {
    CachedStmt s;
    s.st = cached(sql, s.uncached);
    if (!s.st) return 0;
    bind(s.st, params);
    int rc;
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) throw lastError();
    return long(sqlite3_changes64(handle_));
}

QVariant SqliteEngine::LastInsertKey() { return qlonglong(sqlite3_last_insert_rowid(handle_)); }

QList<QVariantList> SqliteEngine::Read(const QString& sql, const QVariantList& params,
                                       QStringList* columnNames) {
    CachedStmt s;
    s.st = cached(sql, s.uncached);
    if (!s.st) return {};
    bind(s.st, params);
    // Columns after the first step, as in fill().
    int rc = sqlite3_step(s.st);
    const int n = sqlite3_column_count(s.st);
    if (columnNames) {
        columnNames->clear();
        for (int i = 0; i < n; ++i) *columnNames << QString::fromUtf8(sqlite3_column_name(s.st, i));
    }
    QList<QVariantList> out;
    for (; rc == SQLITE_ROW; rc = sqlite3_step(s.st)) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row << naturalCell(s.st, i, sqlite3_column_type(s.st, i));
        out << row;
    }
    if (rc != SQLITE_DONE) throw lastError();
    return out;
}

QString SqliteEngine::Quote(const QString& identifier) const {
    return u'"' + QString(identifier).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

QVariant SqliteEngine::Bindable(const QVariant& value, int) const {
    if (value.isNull() || !value.isValid()) return {};
    if (value.typeId() == QMetaType::QDateTime) return SqliteDateText(value.toDateTime());
    if (value.typeId() == QMetaType::QDate) return SqliteDateText(QDateTime(value.toDate(), QTime(0, 0)));
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? 1 : 0;
    return value;
}

QList<QPair<QString, QString>> SqliteEngine::Tables() {
    CachedStmt s;
    s.st = cached(QStringLiteral("SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view') "
                                  "AND substr(name, 1, 7) <> 'sqlite_' ORDER BY name"),
                  s.uncached);
    QList<QPair<QString, QString>> out;
    int rc;
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW)
        out.append({cellText(s.st, 0), cellText(s.st, 1) == QLatin1String("view")
                                           ? QStringLiteral("VIEW") : QStringLiteral("TABLE")});
    if (rc != SQLITE_DONE) throw lastError();
    return out;
}

QList<ColumnDescription> SqliteEngine::Columns(const QString& table) {
    CachedStmt s;
    s.st = cached(QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?) ORDER BY cid"), s.uncached);
    bind(s.st, {table});
    QList<ColumnDescription> out;
    int rc;
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
        ColumnDescription c;
        c.name = cellText(s.st, 0);
        int size = 0;
        c.type = AdoTypeFromDeclared(cellText(s.st, 1), &size);
        if (c.type == adEmpty) c.type = adVariant;
        c.definedSize = IsTextType(c.type) ? size : 0;
        c.nullable = sqlite3_column_int(s.st, 2) == 0;
        out << c;
    }
    if (rc != SQLITE_DONE) throw lastError();
    return out;
}

}  // namespace ado

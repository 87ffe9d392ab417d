/*
 * Turns the failures of SQLite and ODBC into runtime::Error values with an ADO number, a native
 * number, an SQLSTATE and a Spanish description. For statements, codes are generally looked at
 * before message text; the match picks a Kind and make() builds the error from it. Connect
 * failures go through a table of causes of their own. A locked database gets a native number that
 * IsDatabaseInUse recognises, and the callback and flag kept here for the whole program let
 * callers share what is to be done about such waits. The remaining functions build fixed errors
 * for closed, open or missing objects.
 */
#include "error_map.h"

#include <QRegularExpression>
#include <QSqlError>
#include <algorithm>
#include <iterator>
#include <sqlite3.h>

namespace ado {

namespace {

// One class of failure. The native numbers are mostly SQL Server's, so code that tests NativeError
// works alike for an SQLite failure and a server's.
struct Kind {
    long number;
    long native;
    const char* sqlState;
    const char* prefix;  // Spanish lead-in; the engine's own text follows
};

constexpr Kind kDuplicate{runtime::err::DB_E_INTEGRITYVIOLATION, runtime::err::NativeDuplicateKey,
                          "23000", "Clave duplicada"};
constexpr Kind kForeignKey{runtime::err::DB_E_INTEGRITYVIOLATION, runtime::err::NativeForeignKey,
                           "23000", "Conflicto con una restricción de clave foránea"};
// Shares number, native number and state with kForeignKey; only the description tells the two
// apart.
constexpr Kind kCheck{runtime::err::DB_E_INTEGRITYVIOLATION, runtime::err::NativeForeignKey, "23000",
                      "Conflicto con una restricción de comprobación"};
constexpr Kind kNotNull{runtime::err::DB_E_INTEGRITYVIOLATION, 515, "23000",
                        "Falta un valor obligatorio (la columna no admite Null)"};
constexpr Kind kNoTable{runtime::err::DB_E_NOTABLE, 208, "42S02", "No existe la tabla o vista"};
constexpr Kind kNoColumn{runtime::err::DB_E_ERRORSINCOMMAND, 207, "42S22",
                         "Nombre de columna no válido"};
constexpr Kind kNoFunction{runtime::err::DB_E_ERRORSINCOMMAND, 195, "42000",
                           "Función no reconocida"};
constexpr Kind kAmbiguous{runtime::err::DB_E_ERRORSINCOMMAND, 209, "42000",
                          "Nombre de columna ambiguo"};
constexpr Kind kExists{runtime::err::DB_E_ERRORSINCOMMAND, 2714, "42S01", "El objeto ya existe"};
constexpr Kind kSyntax{runtime::err::DB_E_ERRORSINCOMMAND, 102, "42000", "Error de sintaxis"};
constexpr Kind kConversion{runtime::err::DB_E_CANTCONVERTVALUE, 245, "22018",
                           "Error de conversión"};
// Has the same number and state as kEnUso but native 0, so IsDatabaseInUse does not take a plain
// timeout for a lock.
constexpr Kind kTimeout{runtime::err::DB_E_ABORTLIMITREACHED, 0, "HYT00",
                        "Tiempo de espera agotado: la base de datos está ocupada"};
// A lock another program holds: said so, whatever the engine.
constexpr Kind kEnUso{runtime::err::DB_E_ABORTLIMITREACHED, kNativoBaseEnUso, "HYT00",
                      "Tiempo de espera agotado: la base de datos está en uso por otro programa"};
// A lock held by another statement of this program's own connection
// (SQLite's "database table is locked"): no other program is involved.
constexpr Kind kBloqueoPropio{runtime::err::E_FAIL, 0, "HY000",
                              "La tabla está ocupada por otra operación de este mismo programa"};
constexpr Kind kConflicto{runtime::err::E_FAIL, 1205, "40001",
                          "Otro programa cambió la base de datos durante esta operación, que no puede seguir: "
                          "vuelva a empezarla"};
constexpr Kind kTruncation{runtime::err::DB_E_DATAOVERFLOW, runtime::err::NativeTruncation, "22001",
                           "Los datos de texto o binarios se truncarían"};
constexpr Kind kReadOnly{runtime::err::E_FAIL, 3906, "25006",
                         "No se puede escribir en la base de datos: el archivo o su carpeta son de sólo lectura"};
constexpr Kind kFull{runtime::err::E_FAIL, 1105, "HY000",
                     "No se puede escribir en la base de datos: el disco está lleno"};
constexpr Kind kDamaged{runtime::err::E_FAIL, 0, "HY000", "La base de datos está dañada o no es una base de datos válida"};
constexpr Kind kOther{runtime::err::E_FAIL, 0, "HY000", "Error de la base de datos"};

// A native of -1 means the kind's own number; 0 or more replaces it, so an ODBC failure without a
// code passes 0 and is reported with 0. "no such table: Clientes" under kNoTable becomes "No
// existe la tabla o vista: no such table: Clientes".
runtime::Error make(const Kind& k, const QString& text, const QString& source, long native = -1) {
    QString t = text.trimmed();
    // Our own SQL functions already speak Spanish; keep their text alone.
    const QString prefix = QString::fromUtf8(k.prefix);
    QString d = t.startsWith(prefix) ? t : prefix + QStringLiteral(": ") + t;
    return runtime::Error(k.number, d, source, native >= 0 ? native : k.native,
                          QString::fromLatin1(k.sqlState));
}

// SQLite's messages (from the library or through its ODBC driver).
const Kind* kindFromSqliteText(const QString& m) {
    // Substring tests in any case, the first match winning. The words are read as UTF-8 because
    // "Error de conversión" has an accent. A null result leaves the choice of a general kind to
    // the caller.
    auto has = [&](const char* s) { return m.contains(QString::fromUtf8(s), Qt::CaseInsensitive); };
    if (has("UNIQUE constraint failed") || has("PRIMARY KEY must be unique") || has("is not unique"))
        return &kDuplicate;
    if (has("FOREIGN KEY constraint failed")) return &kForeignKey;
    if (has("NOT NULL constraint failed") || has("may not be NULL")) return &kNotNull;
    if (has("CHECK constraint failed")) return &kCheck;
    if (has("no such table") || has("no such view")) return &kNoTable;
    if (has("no such column") || has("has no column named")) return &kNoColumn;
    if (has("no such function") || has("wrong number of arguments to function")) return &kNoFunction;
    if (has("ambiguous column name")) return &kAmbiguous;
    if (has("already exists")) return &kExists;
    if (has("syntax error") || has("incomplete input") || has("unrecognized token")) return &kSyntax;
    if (has("Error de conversión") || has("datatype mismatch")) return &kConversion;
    // The lock messages differ by the word "table" alone: this one is a conflict within the
    // program, the next one a lock held by another, and only the latter counts as in use.
    if (has("database table is locked")) return &kBloqueoPropio;
    if (has("database is locked")) return &kEnUso;
    if (has("Error de sintaxis")) return &kSyntax;
    return nullptr;
}

}  // namespace

// Expects SQLite's extended code, which tells the constraints apart. Given only a primary code, a
// constraint failure is still sorted by its message further down.
runtime::Error MapSqliteError(int extendedCode, const QString& message) {
    const QString src = QString::fromLatin1(kSourceSqlite);
    switch (extendedCode) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE: return make(kDuplicate, message, src);
    case SQLITE_CONSTRAINT_FOREIGNKEY: return make(kForeignKey, message, src);
    case SQLITE_CONSTRAINT_NOTNULL: return make(kNotNull, message, src);
    case SQLITE_CONSTRAINT_CHECK: return make(kCheck, message, src);
    default: break;
    }
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and
    // 2067 & 0xff is 19, SQLITE_CONSTRAINT.
    const int primary = extendedCode & 0xff;
    // Must come before the SQLITE_BUSY test, since its primary code is SQLITE_BUSY as well (517 &
    // 0xff is 5). Waiting does not help here: the transaction reads an old snapshot and has to be
    // started again, so it must not be reported as in use.
    if (extendedCode == SQLITE_BUSY_SNAPSHOT) return make(kConflicto, message, src);
    if (primary == SQLITE_BUSY) return make(kEnUso, message, src);
    if (primary == SQLITE_LOCKED) return make(kBloqueoPropio, message, src);
    if (primary == SQLITE_MISMATCH) return make(kConversion, message, src);
    if (primary == SQLITE_READONLY) return make(kReadOnly, message, src);
    if (primary == SQLITE_FULL) return make(kFull, message, src);
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return make(kDamaged, message, src);
    // Missing tables, unknown columns and syntax errors all share SQLite's general error code, so
    // only the message separates them.
    if (const Kind* k = kindFromSqliteText(message)) return make(*k, message, src);
    // Constraint failures with a text of their own, such as those a trigger raises with
    // RAISE(ABORT, ...), end here and still count as integrity violations.
    if (primary == SQLITE_CONSTRAINT) return make(kCheck, message, src);
    return make(kOther, message, src);
}

runtime::Error MapOdbcError(const QSqlError& error) {
    return MapOdbcError(error.nativeErrorCode(), error.databaseText(), error.driverText());
}

// Tries the SQLite driver's text first, then the server's number, then the word timeout; what is
// left becomes kOther with the driver's number kept.
runtime::Error MapOdbcError(const QString& nativeCode, const QString& databaseText,
                            const QString& driverText) {
    const QString src = QString::fromLatin1(kSourceOdbc);
    // QODBC may join the codes of several diagnostic records; the first counts.
    static const QRegularExpression firstNumber(QStringLiteral("-?\\d+"));
    auto m = firstNumber.match(nativeCode);
    // A code list such as "208;3621" gives 208; a text without digits gives 0, which matches no
    // case below.
    const long native = m.hasMatch() ? m.captured().toLong() : 0;
    QString text = databaseText.trimmed().isEmpty() ? driverText : databaseText;
    // Drop the driver manager's bracketed prefixes ("[unixODBC][FreeTDS][SQL Server]").
    static const QRegularExpression prefixes(QStringLiteral("^(\\[[^\\]]*\\])+"));
    // remove() changes the string it is called on, hence the copy. Only brackets at the start go,
    // so "[FreeTDS][SQL Server]Invalid object name 'x'." keeps its message and any brackets inside
    // it.
    const QString bare = QString(text).remove(prefixes).trimmed();

    // Looks at the untouched text, as the tag searched for is one of those just removed from bare.
    if (databaseText.contains(QLatin1String("[SQLite]"), Qt::CaseInsensitive)) {
        // The SQLite ODBC driver: SQLite's text, with "(code)" at the end.
        static const QRegularExpression tailCode(QStringLiteral("\\s*\\(\\d+\\)\\s*$"));
        // "no such table: x (1)" becomes "no such table: x"; the code would otherwise end up in
        // the description.
        const QString msg = QString(bare).remove(tailCode);
        if (const Kind* k = kindFromSqliteText(msg)) return make(*k, msg, src);
        return make(kOther, msg, src, native);
    }
    // SQL Server's own numbers (through FreeTDS or another driver).
    switch (native) {
    // Where several numbers share a kind, the server's own is passed on: 2601 is reported as 2601.
    // Cases with a single number rely on the one in their Kind.
    case 2627: case 2601: return make(kDuplicate, bare, src, native);
    case 547: return make(kForeignKey, bare, src);
    case 515: return make(kNotNull, bare, src);
    case 208: return make(kNoTable, bare, src);
    case 207: return make(kNoColumn, bare, src);
    case 195: return make(kNoFunction, bare, src);
    case 209: return make(kAmbiguous, bare, src);
    case 2714: return make(kExists, bare, src);
    case 102: case 105: case 156: case 170: return make(kSyntax, bare, src, native);
    case 241: case 242: case 245: case 8114: return make(kConversion, bare, src, native);
    case 8152: return make(kTruncation, bare, src);
    // The server's number is deliberately not passed on: the error has to carry kNativoBaseEnUso,
    // or IsDatabaseInUse would miss it.
    case 1222: return make(kEnUso, bare, src);
    default: break;
    }
    // Reached only when no number matched, so a text that happens to mention a timeout cannot
    // override a known code.
    if (text.contains(QLatin1String("timeout"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("time-out"), Qt::CaseInsensitive))
        return make(kTimeout, bare, src, native);
    // bare is empty when the text held nothing but bracketed prefixes; the driver's text then
    // stands in.
    return make(kOther, bare.isEmpty() ? driverText : bare, src, native);
}

namespace {

// The causes of a failed connect, in the order they are looked for: a
// missing database comes with the login's refusal after it, so it goes first.
struct CausaConexion {
    // Entries not listed in a row are zero or null through aggregate initialisation, so a new row
    // needs no terminator, but it must stay within six numbers and three texts.
    long natives[6];         // 0 ends the list
    const char* texts[3];    // parts of the driver's text, any case; nullptr ends the list
    const char* sqlState;
    long native;  // reported when only the text told the cause
};
// A row matches by number or by text. "Error de inicio de sesi" stops short of its accented letter
// because the texts are compared as Latin-1, where the UTF-8 bytes of that letter would not match.
const CausaConexion kCausasConexion[] = {
    {{4060}, {"Cannot open database", "No se puede abrir la base de datos"}, "42000", 4060},
    {{18456, 18452, 18470, 18486, 18487, 18488}, {"Login failed", "Error de inicio de sesi"}, "28000", 18456},
    {{20003}, {"Timeout expired", "connection timed out"}, "HYT00", 20003},
    {{20009, 20012, 20013, 20017, 20020},
     {"Adaptive Server is unavailable", "Unknown host", "Server name not found"},
     "08001",
     20009},
};

}  // namespace

// Unlike MapOdbcError it weighs every code the driver gave, not the first alone. With "18456;4060"
// the first row already matches on 4060, so the error reports the missing database with state
// 42000 although the login failure was listed first.
runtime::Error MapOdbcConnectError(const QString& nativeCodes, const QString& databaseText,
                                   const QString& driverText) {
    // Not tied to the start of the text, unlike the prefixes in MapOdbcError, so the tags of
    // several joined records all disappear.
    static const QRegularExpression tags(QStringLiteral("\\[[^\\]]*\\]"));
    QList<long> natives;
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    for (auto it = number.globalMatch(nativeCodes); it.hasNext();) natives << it.next().captured().toLong();
    // Kept with its tags for the text search below; only the copy shown to the user is stripped.
    const QString raw = databaseText.trimmed().isEmpty() ? driverText : databaseText;
    QString text = QString(raw).remove(tags).simplified();
    if (text.isEmpty()) text = QStringLiteral("el controlador ODBC no dio el motivo.");

    // What is reported when no cause matches: the general state and the first code, or 0 when
    // there is none.
    QString state = QStringLiteral("HY000");
    long native = natives.value(0, 0);
    for (const CausaConexion& c : kCausasConexion) {
        const auto porNumero = std::find_if(natives.begin(), natives.end(), [&](long n) {
            // The zeros that fill up a row are searched too. Without the test for 0, a driver code
            // of 0 would match the first row and be reported as a missing database.
            return n != 0 && std::find(std::begin(c.natives), std::end(c.natives), n) != std::end(c.natives);
        });
        const bool porTexto = std::any_of(std::begin(c.texts), std::end(c.texts), [&](const char* t) {
            return t && raw.contains(QLatin1String(t), Qt::CaseInsensitive);
        });
        if (porNumero == natives.end() && !porTexto) continue;
        state = QString::fromLatin1(c.sqlState);
        // A number that matched is reported as the driver gave it, such as 18452; the row's own
        // number serves only when the text alone matched.
        native = porNumero != natives.end() ? *porNumero : c.native;
        break;
    }
    // The ADO number is E_FAIL for any cause, so code that reacts to one must look at the SQLSTATE
    // or the native number.
    return runtime::Error(runtime::err::E_FAIL, QStringLiteral("No se puede conectar con la base de datos: ") + text,
                          QString::fromLatin1(kSourceOdbc), native, state);
}

// Both numbers are needed: timeouts and cancelled queries share the first, and only the native
// number marks a lock held by another program. SQLITE_BUSY and SQL Server's 1222 both arrive in
// this form.
bool IsDatabaseInUse(const runtime::Error& e) {
    return e.Number == runtime::err::DB_E_ABORTLIMITREACHED && e.NativeError == kNativoBaseEnUso;
}

// True for errors that went through WaitGivenUp. They still count as in use, so a caller that
// treats the two cases differently must test this one first.
bool IsWaitGivenUp(const runtime::Error& e) {
    return IsDatabaseInUse(e) && e.SQLState == QLatin1String("HY008");
}

// Works on a copy and changes only state and description, so the numbers keep saying that the
// database is in use. Applying it twice adds the sentence once. It does not raise the flag of
// EsperasAbandonadas.
runtime::Error WaitGivenUp(const runtime::Error& inUse) {
    runtime::Error e = inUse;
    e.SQLState = QStringLiteral("HY008");
    if (!e.Description.contains(QLatin1String("Se canceló la operación")))
        e.Description += QStringLiteral(" Se canceló la operación.");
    return e;
}

namespace {
// The static inside the function is built at the first call, so it is ready even for code that
// runs during program start-up. It returns a reference, through which SetPreguntaBaseEnUso
// replaces the callback.
std::function<bool(const runtime::Error&)>& pregunta() {
    static std::function<bool(const runtime::Error&)> p;
    return p;
}
}  // namespace

namespace {
bool& abandonadas() {
    static bool a = false;
    return a;
}
}  // namespace

// Installing a callback also lowers the abandoned flag, so an earlier refusal does not carry over
// to the new one. An empty function removes the callback.
void SetPreguntaBaseEnUso(std::function<bool(const runtime::Error&)> p) {
    pregunta() = std::move(p);
    EsperasReanudadas();
}

// The flag stays up across operations until EsperasReanudadas or SetPreguntaBaseEnUso lowers it;
// nothing here resets it after a time.
void EsperasAbandonadas() { abandonadas() = true; }
void EsperasReanudadas() { abandonadas() = false; }
bool EsperasAbandonadasAhora() { return abandonadas(); }

// May refer to an empty function, which throws when called, so test it first. The reference
// follows later changes, as the callback is replaced in place.
const std::function<bool(const runtime::Error&)>& PreguntaBaseEnUso() { return pregunta(); }

// Gives the same error as SQLITE_BUSY_SNAPSHOT in MapSqliteError, for a caller that has found the
// conflict without that code.
runtime::Error SqliteConflictError(const QString& message) {
    return make(kConflicto, message, QString::fromLatin1(kSourceSqlite));
}

// Path and cause go in with a single arg() call, so a "%2" that is part of a file name stays as it
// is.
runtime::Error EmbeddedFileError(const QString& path, const QString& cause) {
    return runtime::Error(runtime::err::E_FAIL,
                          QStringLiteral("No se puede abrir la base de datos \"%1\": %2").arg(path, cause),
                          QString::fromLatin1(kSourceSqlite), 0, QStringLiteral("HY000"));
}

runtime::Error ConnectionClosedError() {
    return runtime::Error(runtime::err::adErrObjectNotOpen,
                          QStringLiteral("La conexión no puede usarse para realizar esta operación. "
                                         "Está cerrada o no es válida en este contexto."),
                          QString::fromLatin1(kSourceConnection));
}

// Closed objects of several kinds share this error, so the caller names the source; the number
// differs from the one ConnectionClosedError gives.
runtime::Error ObjectClosedError(const QString& source) {
    return runtime::Error(runtime::err::adErrObjectClosed,
                          QStringLiteral("No se permite realizar esta operación si el objeto está "
                                         "cerrado."),
                          source);
}

runtime::Error ObjectOpenError(const QString& source) {
    return runtime::Error(runtime::err::adErrObjectOpen,
                          QStringLiteral("No se permite realizar esta operación si el objeto está "
                                         "abierto."),
                          source);
}

runtime::Error NoCurrentRecordError() {
    return runtime::Error(runtime::err::adErrNoCurrentRecord,
                          QStringLiteral("BOF o EOF es True, o el registro actual se eliminó. La "
                                         "operación solicitada requiere un registro actual."),
                          QString::fromLatin1(kSourceRecordset));
}

runtime::Error ReadOnlyRecordsetError() {
    return runtime::Error(runtime::err::adErrFeatureNotAvailable,
                          QStringLiteral("El Recordset actual no admite actualizaciones. Puede ser "
                                         "una limitación del proveedor o del tipo de bloqueo "
                                         "seleccionado."),
                          QString::fromLatin1(kSourceRecordset));
}

// Shares number and state with kTimeout, and its native number is 0: the statement ran too long,
// which IsDatabaseInUse must not read as a lock.
runtime::Error QueryTimeoutError(int seconds, const QString& source) {
    return runtime::Error(runtime::err::DB_E_ABORTLIMITREACHED,
                          QStringLiteral("Tiempo de espera agotado: la instrucción no terminó en %1 "
                                         "segundos y se canceló.").arg(seconds),
                          source, 0, QStringLiteral("HYT00"));
}

runtime::Error ItemNotFoundError(const QString& name) {
    return runtime::Error(runtime::err::adErrItemNotFound,
                          QStringLiteral("No se encontró el elemento \"%1\" en la colección "
                                         "correspondiente al nombre o al ordinal pedido.")
                              .arg(name),
                          QString::fromLatin1(kSourceRecordset));
}

}  // namespace ado

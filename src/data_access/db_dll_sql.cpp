// Statement execution and the lost-connection policy of DB_Dll.
#include "db_dll.h"

#include "oracle_dialect.h"
#include "secured_views.h"

#include "error_log.h"
#include "platform/ado/sql_tokens.h"
#include "platform/runtime/operator.h"
#include "platform/runtime/steps.h"
#include "platform/runtime/vb.h"

using runtime::InStr;

DB_Dll::Reescritura DB_Dll::SinonimosSeguros = &::SinonimosSeguros;
DB_Dll::Reescritura DB_Dll::DialectoOracle = &::DialectoOracle;
std::function<void(DB_Dll&, QString&, long&)> DB_Dll::ScriptOracle = &::ScriptOracle;

namespace {

const QString kMarcaAdmin = QStringLiteral("@Admin_");
const QString CRLF = QStringLiteral("\r\n");

// Case-insensitive. A word of ASCII letters other than K and S (which a
// Kelvin sign and a long s fold to) can only match ASCII text, so it is
// looked for byte-wise; any other word the general way.
bool Contiene(const QString& text, const char* what) {
    const QLatin1String word(what);
    bool ascii = !word.isEmpty();
    for (const char c : word) {
        const char l = char(c | 0x20);
        if (l < 'a' || l > 'z' || l == 'k' || l == 's') ascii = false;
    }
    if (!ascii) return text.contains(word, Qt::CaseInsensitive);
    const qsizetype n = word.size();
    const char16_t* t = reinterpret_cast<const char16_t*>(text.constData());
    const char first = char(word[0].toLatin1() | 0x20);
    for (qsizetype i = 0; i + n <= text.size(); ++i) {
        if ((t[i] | 0x20) != first || t[i] > 0x7f) continue;
        qsizetype k = 1;
        while (k < n && t[i + k] <= 0x7f && (t[i + k] | 0x20) == char16_t(word[k].toLatin1() | 0x20)) ++k;
        if (k == n) return true;
    }
    return false;
}

}  // namespace

// ---- Rewrites ------------------------------------------------------------------------

QString DB_Dll::SS_TSinonimos(const QString& sql) const {
    return SinonimosSeguros ? SinonimosSeguros(*this, sql) : sql;
}

QString DB_Dll::ORACLE_Dicc(const QString& Valor) const {
    return DialectoOracle ? DialectoOracle(*this, Valor) : Valor;
}

QString DB_Dll::QuitaMarcaAdmin(const QString& sql) {
    // The marker starts with "@", which nothing else folds to: most texts have none.
    if (!sql.contains(QLatin1Char('@')) || !sql.contains(kMarcaAdmin, Qt::CaseInsensitive)) return sql;
    QList<ado::sql::Token> tokens;
    try {
        tokens = ado::sql::Tokenize(sql, QString());
    } catch (const runtime::Error&) {
        // An unclosed literal: the statement fails anyway; drop every marker.
        return runtime::Replace(sql, kMarcaAdmin, QString(), true);
    }
    QString out;
    out.reserve(sql.size());
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const auto& t = tokens[i];
        if (t.kind == ado::sql::TokenKind::String || t.kind == ado::sql::TokenKind::Comment) {
            out += t.text;
            continue;
        }
        // Character by character, so that a marker the removal brings
        // together ("@Adm@Admin_in_") goes too.
        const qsizetype desde = out.size();
        for (QChar c : t.text) {
            out += c;
            if (out.size() - desde >= kMarcaAdmin.size() &&
                QStringView(out).right(kMarcaAdmin.size()).compare(kMarcaAdmin, Qt::CaseInsensitive) == 0)
                out.chop(kMarcaAdmin.size());
        }
        // A token that was only markers leaves a blank: its neighbours
        // never merge ('a'@Admin_'b' is not the literal a'b).
        if (out.size() == desde && desde > 0 && !out.back().isSpace() && i + 1 < tokens.size() &&
            tokens[i + 1].kind != ado::sql::TokenKind::Whitespace)
            out += QLatin1Char(' ');
    }
    return out;
}

// DROP and CREATE scripts read the secured views unless they carry the
// marker or also DELETE; every other statement only loses its markers.
// A marker inside a quoted literal is data, not a marker.
QString DB_Dll::PreparaSentencia(const QString& sql) const {
    const QString sinMarca = QuitaMarcaAdmin(sql);
    if (Contiene(sql, "DROP") && Contiene(sql, "CREATE")) {
        if (sinMarca != sql) return sinMarca;
        if (Contiene(sql, "DELETE")) return sql;
        return SS_TSinonimos(sql);
    }
    return sinMarca;
}

// ---- Action statements ------------------------------------------------------------------

bool DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL, long* RecordsAffected,
                                std::shared_ptr<ado::Recordset>* Lrcs) {
    return EjecutaSentencia(SentenciaSQL, RecordsAffected, Lrcs, false);
}

bool DB_Dll::EjecutaConsultaSQL(const QString& SentenciaSQL) {
    QString sql = SentenciaSQL;
    return EjecutaSentencia(sql, nullptr, nullptr, false);
}

bool DB_Dll::EjecutaConsultaRSQL(QString& SentenciaSQL, long* RecordsAffected,
                                 std::shared_ptr<ado::Recordset>* Lrcs) {
    return EjecutaSentencia(SentenciaSQL, RecordsAffected, Lrcs, true);
}

bool DB_Dll::EjecutaSentencia(QString& sql, long* recordsAffected,
                              std::shared_ptr<ado::Recordset>* lrcs, bool avisa) {
    runtime::Steps steps(runtime::OnError::SkipSilently);
    const bool ok = steps([&] {
        // A caller that reads the errors afterwards sees only this statement's.
        gCnn->errors().Clear();
        sql = PreparaSentencia(sql);
        if (Dialecto() == ado::Dialect::Oracle) {
            long total = recordsAffected ? *recordsAffected : 0;
            EjecutaScriptOracle(sql, total);
            if (recordsAffected) *recordsAffected = total;
            return;
        }
        long ra = 0;
        auto rs = EjecutaEnConexion(sql, &ra);
        if (recordsAffected) *recordsAffected = ra;
        if (lrcs && *lrcs) *lrcs = rs ? rs : std::make_shared<ado::Recordset>();
    });
    if (!ok && avisa) {
        const long n = steps.lastError().Number;
        if (n != runtime::err::E_FAIL && n != runtime::err::DB_E_INTEGRITYVIOLATION &&
            n != runtime::err::DB_E_NOTABLE && n != runtime::err::DB_E_ERRORSINCOMMAND &&
            !Contiene(sql, "TRANS"))
            runtime::MsgBox(steps.lastError().Description, runtime::vbCritical,
                            QStringLiteral("Aviso al operador!!!"));
    }
    LimpiaAvisoTruncamiento(sql, !ok);
    return ok;
}

// A truncation warning (native 8152) left by a statement outside a
// transaction is dropped from this connection's errors.
void DB_Dll::LimpiaAvisoTruncamiento(const QString& sql, bool fallo) {
    ado::Errors& errores = gCnn->errors();
    const int n = errores.Count();
    const bool aplica = fallo ? n > 0 : (n > 0 && n <= 2);
    if (aplica && !Contiene(sql, "TRANS") &&
        errores.Item(0).NativeError == runtime::err::NativeTruncation)
        errores.Clear();
}

void DB_Dll::EjecutaScriptOracle(QString& script, long& recordsAffected) {
    if (ScriptOracle) {
        ScriptOracle(*this, script, recordsAffected);
        return;
    }
    const QString sentencia = ORACLE_Dicc(script);
    script.clear();
    if (runtime::Trim(sentencia).isEmpty()) return;
    long ra = 0;
    EjecutaEnConexion(sentencia, &ra);
    recordsAffected += ra;
}

// ---- Queries ------------------------------------------------------------------------------

bool DB_Dll::AbrirRecordset(QString& SentenciaSQL, std::shared_ptr<ado::Recordset>& Lrcs,
                            ado::Connection* Conexionactiva, int CursorType, int LockType,
                            int Options, bool ConvOracle) {
    if (!Lrcs) Lrcs = std::make_shared<ado::Recordset>();
    // A failure left by an earlier statement is no sign of a lost connection.
    gCnn->errors().Clear();
    runtime::Steps steps([this](const runtime::Error& e) { return AtiendeFalloApertura(e); });
    steps([&] { CierraRecordset(Lrcs); });
    steps([&] { SentenciaSQL = SS_TSinonimos(SentenciaSQL); });
    steps([&] {
        ado::Connection& cn = Conexionactiva ? *Conexionactiva : *gCnn;
        const bool oracle = ConvOracle && Dialecto() == ado::Dialect::Oracle;
        const QString texto = oracle ? ORACLE_Dicc(SentenciaSQL) : SentenciaSQL;
        cn.errors().Clear();
        AbreEnConexion(*Lrcs, texto, cn, CursorType, LockType, Options);
    });
    return Lrcs->State() != ado::adStateClosed;
}

std::shared_ptr<ado::Recordset> DB_Dll::AbrirRecordset(const QString& SentenciaSQL,
                                                       int CursorType, int LockType) {
    QString sql = SentenciaSQL;
    std::shared_ptr<ado::Recordset> rs = std::make_shared<ado::Recordset>();
    (void)AbrirRecordset(sql, rs, nullptr, CursorType, LockType, ado::adCmdUnspecified, true);
    return rs;
}

// A provider failure may be a lost connection: reopen it (asking the
// operator while it keeps failing; No ends the program), then report the
// failure, whose Retry repeats the open on the restored connection.
int DB_Dll::AtiendeFalloApertura(const runtime::Error& e) {
    if ((e.Number == runtime::err::E_FAIL || e.Number == runtime::err::adErrObjectNotOpen) &&
        gCnn->errors().Count() > 0) {
        ReintentaConectar();
        while (!gOpenFlag) {
            ReintentaConectar();
            if (gOpenFlag) break;
            const DB_Dll& main = DBPrincipal();
            const QString texto = CRLF + CRLF + CRLF +
                                  QStringLiteral("Se perdio la conexion con la base de datos ") +
                                  main.gDBName + CRLF + QStringLiteral(" Servidor ") + main.gServidor +
                                  CRLF + CRLF + QStringLiteral("Elija SI para reintentar conectarse") +
                                  CRLF + QStringLiteral("Elija NO para cerrar la aplicacion") + CRLF +
                                  CRLF + CRLF;
            if (runtime::MsgBox(texto, runtime::vbYesNo + runtime::vbCritical,
                                QStringLiteral("AVISO AL OPERADOR")) != runtime::vbYes)
                runtime::End();
        }
    }
    return TratamientoErrores(e, data_access::kEstiloErrorPorDefecto, QStringLiteral("AbrirRecordset"));
}

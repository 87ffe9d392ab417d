// Single-row lookups and aggregates.
#include "lookups.h"

#include "platform/quortex2/quortex2.h"
#include "platform/runtime/operator.h"
#include "platform/runtime/steps.h"
#include "platform/runtime/vb.h"

#include <cmath>

using runtime::InStr;
using runtime::Trim;

namespace {

const QString kAviso = QStringLiteral("Aviso al Operador");
constexpr int kEstiloAviso = runtime::vbAbortRetryIgnore + runtime::vbCritical;  // 18

// The type code carried by the variant; -1 when it carries none.
int CodigoTipo(const QVariant& tipo) {
    if (runtime::IsNull(tipo)) return -1;
    bool ok = false;
    const int n = tipo.toString().trimmed().toInt(&ok);
    return ok ? n : -1;
}

bool EsNumerico(int tipo) { return tipo == 3 || tipo == 4 || tipo == 5; }

// The leading number of the text, written with "." whatever the regional
// settings ("12,5" reads as 12).
QString NumeroSQL(const QString& valor) {
    const double v = runtime::Val(valor);
    if (std::abs(v) < 1e15 && v == std::trunc(v)) return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

// A text value as a quoted literal, apostrophes doubled.
QString Texto(const DB_Dll& db, const QString& valor) {
    return db.SQLValue(QVariant(valor.isNull() ? QStringLiteral("") : valor), QStringLiteral("'"));
}

// " " when the condition already holds " WHERE " (any case), else " WHERE ".
QString Union(const QString& condicion) {
    return InStr(condicion, QStringLiteral(" WHERE "), true) > 0 ? QStringLiteral(" ")
                                                                  : QStringLiteral(" WHERE ");
}

bool NombraOracle(const DB_Dll& db) {
    return InStr(db.gCnn->ConnectionString, QStringLiteral("ORACLE"), true) > 0;
}

int AvisoAlOperador(const runtime::Error& e) { return runtime::MsgBox(e.Description, kEstiloAviso, kAviso); }

// Opens the recordset of a lookup. With a caller's recordset: closed first
// when open, then opened read-only or with the types it holds.
void AbreConsulta(std::shared_ptr<ado::Recordset>& rs, const QString& sql, ado::Connection& cn,
                  bool soloLectura) {
    if (!rs) rs = std::make_shared<ado::Recordset>();
    if (rs->State() != ado::adStateClosed) rs->Close();
    const int cursor = soloLectura ? int(ado::adOpenForwardOnly) : rs->CursorType();
    const int bloqueo = soloLectura ? int(ado::adLockReadOnly) : rs->LockType();
    rs->Open(sql, cn, cursor, bloqueo, ado::adCmdUnspecified);
}

bool Existe(DB_Dll& db, ado::Connection& cn, QString sql, std::shared_ptr<ado::Recordset>* Lrcs,
            bool SoloLectura, bool reescribe) {
    bool existe = false;
    runtime::Steps steps(AvisoAlOperador);
    if (reescribe) steps([&] { sql = db.SS_TSinonimos(sql); });
    if (reescribe && NombraOracle(db)) steps([&] { sql = db.ORACLE_Dicc(sql); });
    if (!Lrcs) {
        auto rs = std::make_shared<ado::Recordset>();
        steps([&] { AbreConsulta(rs, sql, cn, true); });
        steps([&] { existe = !rs->Bof(); });
        steps([&] {
            if (rs->State() != ado::adStateClosed) rs->Close();
        });
        return existe;
    }
    steps([&] { AbreConsulta(*Lrcs, sql, cn, SoloLectura); });
    steps([&] { existe = !(*Lrcs)->Bof(); });
    return existe;
}

QString TextoCampo(ado::Recordset& rs, const QString& campo) {
    return quortex2::NullToText(rs.Fields(campo).Value());
}

// A field read as a number: the value itself when the engine gives a
// number, the leading number of its text otherwise (Null reads as 0).
double NumeroCampo(ado::Recordset& rs, const QString& campo) {
    const QVariant v = rs.Fields(campo).Value();
    if (runtime::IsNull(v)) return 0;
    double d = 0;
    return runtime::NumberOf(v, &d) ? d : runtime::Val(quortex2::NullToText(v));
}

std::shared_ptr<ado::Recordset> AbreAgregado(DB_Dll& db, const QString& sql) {
    auto rs = std::make_shared<ado::Recordset>();
    rs->Open(sql, *db.gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified);
    return rs;
}

}  // namespace

namespace data_access {

QString SentenciaExisteEnTablaST(const DB_Dll& db, const QString& Tabla,
                                 const QString& ValorBuscado, const QString& Campo,
                                 const QVariant& Tipodato, const QString& Condicion) {
    if (!Condicion.isEmpty())
        return QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  ") +
               Union(Condicion) + Condicion;
    const QString p = QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)   WHERE ") + Campo;
    const int tipo = CodigoTipo(Tipodato);
    if (tipo == 8) return p + QStringLiteral(" =") + Texto(db, ValorBuscado);
    if (tipo == 7) return p + QStringLiteral(" = ") + Trim(ValorBuscado) + QStringLiteral(" ");
    if (EsNumerico(tipo)) return p + QStringLiteral(" = ") + NumeroSQL(ValorBuscado);
    return p + QStringLiteral(" = ") + ValorBuscado;
}

QString SentenciaExisteEnTabla(const DB_Dll& db, const QString& Tabla, const QString& ValorBuscado,
                               const QString& Campo, const QVariant& Tipodato,
                               const QString& Condicion) {
    if (!Condicion.isEmpty())
        return QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock) ") +
               Union(Condicion) + Condicion;
    const int tipo = CodigoTipo(Tipodato);
    if (tipo == 8)
        return QStringLiteral("SELECT TOP 1  * FROM ") + Tabla +
               QStringLiteral(" with(nolock)  WHERE LTRIM(RTRIM(") + Campo + QStringLiteral(")) =") +
               Texto(db, Trim(ValorBuscado));
    const QString p = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ") + Campo;
    if (tipo == 7) return p + QStringLiteral(" = ") + Trim(ValorBuscado) + QStringLiteral(" ");
    if (EsNumerico(tipo)) return p + QStringLiteral(" = ") + NumeroSQL(ValorBuscado);
    return p + QStringLiteral(" = ") + ValorBuscado;
}

QString SentenciaDatosTabla(const DB_Dll& db, const QString& Tabla, const QString& ValorBuscado,
                            const QString& Campo, const QVariant& Tipodato,
                            const QString& Condicion, bool UsaTrim) {
    const QString p = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ") + Campo;
    const QString a = Trim(Condicion).isEmpty() ? QString() : QStringLiteral(" AND ");
    const int tipo = CodigoTipo(Tipodato);
    if (tipo == 8 && UsaTrim)
        return QStringLiteral("SELECT TOP 1 * FROM ") + Tabla +
               QStringLiteral(" with(nolock)  WHERE LTRIM(RTRIM(") + Campo + QStringLiteral(")) =") +
               Texto(db, Trim(ValorBuscado)) + QStringLiteral(" ") + a + Condicion;
    if (tipo == 8) return p + QStringLiteral(" =") + Texto(db, ValorBuscado) + QStringLiteral(" ") + a + Condicion;
    if (tipo == 7)
        return p + QStringLiteral(" = #") + Trim(ValorBuscado) + QStringLiteral("# ") + a + Condicion;
    if (EsNumerico(tipo)) return p + QStringLiteral(" = ") + NumeroSQL(ValorBuscado) + a + Condicion;
    return p + QStringLiteral(" = ") + ValorBuscado + a + Condicion;
}

}  // namespace data_access

bool ExisteEnTabla(DB_Dll& db, const QString& Tabla, const QString& ValorBuscado,
                   const QString& Campo, std::shared_ptr<ado::Recordset>* Lrcs,
                   const QVariant& Tipodato, const QString& Condicion, bool SoloLectura) {
    const QString sql =
        data_access::SentenciaExisteEnTabla(db, Tabla, ValorBuscado, Campo, Tipodato, Condicion);
    return Existe(db, *db.gCnn, sql, Lrcs, SoloLectura, true);
}

bool ExisteEnTablaST(DB_Dll& db, const QString& Tabla, const QString& ValorBuscado,
                     const QString& Campo, std::shared_ptr<ado::Recordset>* Lrcs,
                     const QVariant& Tipodato, const QString& Condicion, bool SoloLectura) {
    const QString sql =
        data_access::SentenciaExisteEnTablaST(db, Tabla, ValorBuscado, Campo, Tipodato, Condicion);
    DB_Dll& principal = DBPrincipal();
    return Existe(principal, *principal.gCnn, sql, Lrcs, SoloLectura, false);
}

QVariant DatosTabla(DB_Dll& db, const QString& Tabla, const QString& ValorBuscado,
                    const QString& CampoDevuelto, const QString& Campo, const QVariant& Tipodato,
                    const QString& Condicion, bool UsaTrim, bool IgnoraError) {
    QString sql =
        data_access::SentenciaDatosTabla(db, Tabla, ValorBuscado, Campo, Tipodato, Condicion, UsaTrim);
    QVariant resultado;
    auto rs = std::make_shared<ado::Recordset>();
    bool ignorado = false;
    runtime::Steps steps([&](const runtime::Error& e) {
        if (IgnoraError) {
            ignorado = true;
            return int(runtime::vbAbort);
        }
        return AvisoAlOperador(e);
    });
    steps([&] {
        db.AbrirRecordset(sql, rs, db.gCnn.get(), ado::adOpenForwardOnly, ado::adLockReadOnly,
                          ado::adCmdUnspecified, true);
    });
    if (ignorado) return QStringLiteral("");
    if (!db.gOpenFlag) return QVariant();
    steps([&] {
        resultado = rs->Bof() ? QStringLiteral("") : TextoCampo(*rs, CampoDevuelto);
    });
    steps([&] {
        if (rs->State() != ado::adStateClosed) rs->Close();
    });
    if (ignorado) return QStringLiteral("");
    return resultado;
}

QVariant BuscaMaximo(DB_Dll& db, const QString& QueTabla, const QString& QueCampo,
                     const QVariant& Tipo, QString* Condicion) {
    static const QString kSinCero = QStringLiteral("substring(ltrim(idarticulo),1,1)<>'0'");
    const bool articulos = QueTabla.compare(QStringLiteral("V_MA_ARTICULOS"), Qt::CaseInsensitive) == 0;
    QString condicion = Condicion ? *Condicion : QString();
    bool filtra = !Trim(condicion).isEmpty();
    // On the articles a largest code beginning with "0" is passed over by
    // one filtered pass, never more (the filter names idarticulo only).
    for (bool filtrado = false;; filtrado = true) {
        QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
        if (filtra) sql += QStringLiteral(" WHERE ") + Trim(condicion);
        auto rs = AbreAgregado(db, sql);
        if (rs->Bof()) return QVariant();
        rs->MoveFirst();
        const QString mayor = TextoCampo(*rs, QStringLiteral("MAYOR"));
        if (articulos && !filtrado && Trim(mayor).startsWith(QLatin1Char('0'))) {
            condicion = Trim(condicion).isEmpty() ? QStringLiteral(" ") + kSinCero
                                            : condicion + QStringLiteral(" and ") + kSinCero;
            if (Condicion) *Condicion = condicion;
            filtra = true;
            continue;
        }
        if (CodigoTipo(Tipo) == 7) return mayor;
        return NumeroCampo(*rs, QStringLiteral("MAYOR"));
    }
}

QVariant BuscaMinimo(DB_Dll& db, const QString& QueTabla, const QString& QueCampo,
                     const QVariant&, const QString* Condicion) {
    QString sql = QStringLiteral("SELECT MIN(") + QueCampo + QStringLiteral(") AS MENOR FROM ") + QueTabla +
                  QStringLiteral("  with(nolock) ");
    if (Condicion && !Trim(*Condicion).isEmpty()) sql += QStringLiteral(" WHERE ") + Trim(*Condicion);
    auto rs = AbreAgregado(db, sql);
    if (rs->Bof()) return QVariant();
    rs->MoveFirst();
    return NumeroCampo(*rs, QStringLiteral("MENOR"));
}

QVariant BuscaUltimoCodigo(DB_Dll& db, const QString& QueTabla, const QString& QueCampo,
                           const QVariant&, const QString& Condicion) {
    QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    if (!Trim(Condicion).isEmpty()) sql += QStringLiteral(" WHERE ") + Condicion;
    auto rs = AbreAgregado(db, sql);
    if (rs->Bof()) return QVariant();
    rs->MoveFirst();
    return NumeroCampo(*rs, QStringLiteral("MAYOR"));
}

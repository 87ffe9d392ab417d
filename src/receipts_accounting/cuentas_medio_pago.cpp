/*
 * Checks that an account of ma_cuentas carries the payment-means code a given use requires, and
 * returns its description on the way. The validators find one row by main or optional code, copy
 * fields out of it and then compare MedioDePago with the codes they accept. The withholding
 * lookups put that comparison into the query instead and hand back the code they were given.
 */
#include "cuentas_medio_pago.h"

#include "consultas.h"
#include "data_access/business.h"
#include "data_access/lookups.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/vb.h"

#include <initializer_list>

using receipts_accounting::detail::AbreLectura;
using runtime::Trim;

namespace {

using Rs = std::shared_ptr<ado::Recordset>;

// Needs an open recordset standing on a row. The trimming lets padded column values match the
// short codes compared below.
QString Campo(Rs& rs, const char* nombre) {
    return Trim(quortex2::NullToText(rs->Fields(QString::fromLatin1(nombre)).Value()));
}

bool EsUno(const QString& valor, std::initializer_list<const char*> codigos) {
    for (const char* c : codigos)
        if (valor.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Leaves the row found in rs, from which the callers then read their fields.
bool Busca(const QString& valor, const char* campo, Rs& rs) {
    return ExisteEnTabla(DBPrincipal(), QStringLiteral("ma_cuentas"), Trim(valor), QString::fromLatin1(campo),
                         &rs, 8);
}

// Codigo first, then the optional code.
bool FilaPorCodigo(const QString& opcional, const QString& codigo, Rs& rs) {
    // Just one lookup is made: a Codigo that is given but not found does not fall back to the
    // optional code.
    if (!codigo.isEmpty()) return Busca(codigo, "Codigo", rs);
    if (!Trim(opcional).isEmpty()) return Busca(opcional, "CodigoOpcional", rs);
    return false;
}

// The optional code first, then Codigo.
bool FilaPorOpcional(const QString& opcional, const QString& codigo, Rs& rs) {
    if (!opcional.isEmpty()) return Busca(opcional, "CodigoOpcional", rs);
    if (!Trim(codigo).isEmpty()) return Busca(codigo, "Codigo", rs);
    return false;
}

bool Medio(Rs& rs, std::initializer_list<const char*> codigos) {
    return EsUno(Campo(rs, "MedioDePago"), codigos);
}

// An empty code returns before any query. A failed open throws out of AbreLectura to the caller,
// so an empty result means that no account has both this code and this payment means.
QString BuscaRetencion(QString& codigo, const char* medio) {
    if (codigo.isEmpty()) return QString();
    DB_Dll& db = DBPrincipal();
    const QString sql = QStringLiteral("select * from ma_cuentas where codigo = ") + db.LiteralTexto(codigo) +
                        QStringLiteral(" and MedioDePago = '") + QLatin1String(medio) + QLatin1Char('\'');
    Rs rs = AbreLectura(db, sql);
    return rs->Bof() && rs->Eof() ? QString() : codigo;
}

}  // namespace

bool ValidaCuentaEfectivoRetencion(QString& CodigoOpcional, QString& Descripcion, QString& Codigo) {
    // Cleared before the search, so an account that is not found leaves no earlier description
    // behind.
    Descripcion.clear();
    Rs rs;
    bool hallada = false;
    if (!Codigo.isEmpty()) {
        hallada = Busca(Codigo, "Codigo", rs);
    } else if (!Trim(CodigoOpcional).isEmpty()) {
        // By the optional code first, then by the main code.
        QString codigo = Trim(CodigoOpcional);
        bool porOpcional = true;
        hallada = BuscaCuenta(codigo, &rs, true, porOpcional);
    }
    if (!hallada || !rs) return false;
    // Filled before the payment means is tested: an account marked "CH" gives false here but still
    // returns its description.
    Descripcion = Campo(rs, "Descripcion");
    return Medio(rs, {"EF", "RI", "RG", "RB", "RO"});
}

bool ValidaCuentaCheque(QString& CodigoOpcional, QString& Descripcion, QString& Codigo) {
    Rs rs;
    // When no row is found, Descripcion keeps what the caller had in it.
    if (!FilaPorCodigo(CodigoOpcional, Codigo, rs) || !rs) return false;
    Descripcion = Campo(rs, "Descripcion");
    return Medio(rs, {"CH"});
}

bool ValidaCuentaTarjeta(QString& CodigoOpcional, QString& Descripcion, QString& Codigo) {
    Rs rs;
    if (!FilaPorCodigo(CodigoOpcional, Codigo, rs) || !rs) return false;
    Descripcion = Campo(rs, "Descripcion");
    return Medio(rs, {"TJ"});
}

bool ValidaCuentaBancoCheque(QString& CodigoOpcional, QString& Codigo, QString& /*Ignorado*/,
                             QString& Descripcion) {
    Rs rs;
    if (!FilaPorOpcional(CodigoOpcional, Codigo, rs) || !rs) return false;
    Descripcion = Campo(rs, "Descripcion");
    // Writes back the main code of the row, so a caller that gave just the optional code gets the
    // account's Codigo. This happens even when the test below gives false.
    Codigo = Campo(rs, "Codigo");
    // Both columns must match: a "CH" account whose TipoVista is not "BC" is refused, though
    // ValidaCuentaCheque would accept it.
    return EsUno(Campo(rs, "TipoVista"), {"BC"}) && Medio(rs, {"CH"});
}

bool ValidaCuentaDebito(QString& CodigoOpcional, QString& Codigo, QString& /*Ignorado*/,
                        QString& Descripcion) {
    Rs rs;
    if (!FilaPorOpcional(CodigoOpcional, Codigo, rs) || !rs) return false;
    Descripcion = Campo(rs, "Descripcion");
    Codigo = Campo(rs, "Codigo");
    return Medio(rs, {"DB"});
}

QString BuscaCuentaRetIVA(QString& Codigo) { return BuscaRetencion(Codigo, "RI"); }
QString BuscaCuentaRetGanancias(QString& Codigo) { return BuscaRetencion(Codigo, "RG"); }
QString BuscaCuentaRetIIBB(QString& Codigo) { return BuscaRetencion(Codigo, "RB"); }
QString BuscaCuentaRetOtra(QString& Codigo) { return BuscaRetencion(Codigo, "RO"); }

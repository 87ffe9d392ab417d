/*
 * Reads the print set-up of a voucher type and letter with at most two kinds of query, then offers
 * two stateless readings of the texts it yields. The database work runs as guarded steps whose
 * errors go to the operator, while the two readings touch only their arguments and the engine
 * handed in.
 */
#include "impresora_comprobante.h"

#include "data_access/db_dll.h"
#include "data_access/reporta_error.h"
#include "lectura.h"
#include "platform/quortex2/quortex2.h"
#include "platform/report/report_engine.h"
#include "platform/runtime/steps.h"
#include "platform/runtime/vb.h"

using namespace voucher_printing::detail;
using runtime::Trim;

namespace {

// The words of the default destination and the engine constant each selects.
struct PalabraDestino {
    const char* palabra;
    // Held as a member pointer so that the number comes from the engine passed at call time.
    int (report::ReportEngine::*constante)() const;
};
constexpr PalabraDestino kPalabrasDestino[] = {
    {"Pantalla", &report::ReportEngine::ConstantePantalla},
    {"Impresora", &report::ReportEngine::ConstanteImpresora},
    {"E-M@ail", &report::ReportEngine::ConstanteMail},
    {"Ninguno", &report::ReportEngine::ConstantePantalla},
};

int Cantidad(const Rs& rs, const char* columna) {
    return runtime::CInt(runtime::Val(Texto(rs, columna)));
}

// A null recordset counts as empty, so a first query that failed and was ignored still falls
// through to the general row.
bool SinFilas(const Rs& rs) {
    return !rs || (rs->Bof() && rs->Eof());
}

}  // namespace

// Results go straight into the caller's variables, so a false return can leave some of them
// already changed.
bool ObtieneImpresoraComprobante(const QString& TC, const QString& Letra, QString& Impresora,
                                 int& CantCopias, int& CantLineas, QString& DestinoDefault,
                                 QString& Usuario) {
    DB_Dll& db = DBPrincipal();
    runtime::Steps pasos([](const runtime::Error& e) {
        return ReportaError(e, QStringLiteral("ObtieneImpresoraComprobante"));
    });
    if (Trim(Usuario).isEmpty())
        Usuario = quortex2::WorkstationName() + QLatin1Char('|') + quortex2::SecondIdentity();

    // Orders (PEC) print with the set-up of their type PE.
    const QString tipo = Trim(TC).compare(QLatin1String("PEC"), Qt::CaseInsensitive) == 0
                             ? QStringLiteral("PE") : Trim(TC);
    const QString consulta = QStringLiteral("SELECT * FROM TA_CONFIG_IMP_CPTE  with(nolock)  WHERE TC = ") +
                             db.LiteralTexto(quortex2::PadCode(tipo, 4)) + QStringLiteral(" AND LETRA = ") +
                             db.LiteralTexto(Letra);
    std::shared_ptr<ado::Recordset> rs;
    pasos([&] { rs = AbreLectura(db, consulta + QStringLiteral(" AND USUARIO = ") + db.LiteralTexto(Usuario)); });
    pasos([&] {
        if (SinFilas(rs)) rs = AbreLectura(db, consulta + QStringLiteral(" AND USUARIO IS NULL"));
    });
    // Leaving must end here: the branch below would otherwise clear the printer as if no row
    // existed.
    if (pasos.left()) return false;
    if (SinFilas(rs)) {
        Impresora.clear();
        CantCopias = 0;
    } else {
        // One step per column: an ignored error keeps that output's earlier value and the other
        // columns are still read.
        pasos([&] { Impresora = Trim(Texto(rs, "impresora")); });
        pasos([&] { CantCopias = Cantidad(rs, "CantCopias"); });
        pasos([&] { CantLineas = Cantidad(rs, "CantLineas"); });
        pasos([&] { DestinoDefault = Trim(Texto(rs, "DestinoDefault")); });
    }
    if (rs) db.CierraRecordset(rs);
    return !pasos.left();
}

ImpresoraCpte DivideImpresora(const QString& Impresora) {
    const QString valor = Trim(Impresora);
    if (valor.isEmpty()) return {};
    const qsizetype barra = valor.indexOf(QLatin1Char('|'));
    // With barra at -1, left(-1) and mid(0) would each give the whole text, repeating the name as
    // second value.
    if (barra < 0) return {valor, QString()};
    return {Trim(valor.left(barra)), Trim(valor.mid(barra + 1))};
}

int DestinoPorDefecto(const QString& DestinoDefault, const report::ReportEngine& motor) {
    // The word is compared untrimmed, so " Impresora" matches nothing and gives 0.
    for (const PalabraDestino& p : kPalabrasDestino)
        if (DestinoDefault.compare(QLatin1String(p.palabra), Qt::CaseInsensitive) == 0)
            return (motor.*p.constante)();
    return 0;
}

/*
 * Checks that a voucher is stored and fills the print table its forms read. The lookup chooses a
 * table from the type, partly by fixed lists and partly by the SISTEMA value in V_TA_CPTE, and
 * throws when no row is found. The build chooses between the receipt builder and the sales-voucher
 * builder, and turns a failure count into an error that one handler shows to the operator. The two
 * are separate calls: the build does not run the lookup itself.
 */
#include "tabla_impresion.h"

#include "data_access/db_dll.h"
#include "data_access/lookups.h"
#include "data_access/reporta_error.h"
#include "data_access/settings_store.h"
#include "lectura.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/operator.h"
#include "platform/runtime/steps.h"
#include "platform/runtime/vb.h"
#include "receipts_accounting/genera_auxiliar_recibo.h"
#include "voucher_print_table/aux_mv_cpte.h"

using runtime::Trim;

namespace {

// Blanks are trimmed first, so a type padded to four characters matches the same as a bare one.
bool Es(const QString& tc, const QStringList& codigos) { return quortex2::InList(Trim(tc), codigos); }

const QStringList kCobranzas = {QStringLiteral("CB"), QStringLiteral("CBCT"), QStringLiteral("CBFP")};
// Besides choosing the receipt builder together with kCobranzas, this list decides whether
// CuentaPago is passed on. A type added here therefore gets the payment account too.
const QStringList kPagos = {QStringLiteral("PG"),  QStringLiteral("PGFP"), QStringLiteral("OPG"),
                            QStringLiteral("IBR"), QStringLiteral("IVA"),  QStringLiteral("GAN")};
const QStringList kCompras = {QStringLiteral("FCC"),  QStringLiteral("NCC"), QStringLiteral("LNCC"),
                              QStringLiteral("NDC"),  QStringLiteral("LNDC"), QStringLiteral("RMC"),
                              QStringLiteral("FPC"),  QStringLiteral("NCCP"), QStringLiteral("LQCO")};
const QStringList kPedidos = {QStringLiteral("PEC"), QStringLiteral("PECO"), QStringLiteral("PEBA"),
                              QStringLiteral("PEBR")};

// The code must arrive already padded, since it is compared with CODIGO as it stands.
bool SistemaEs(DB_Dll& db, const QString& tc4, const char* sistema) {
    return ExisteEnTabla(db, QStringLiteral("V_TA_CPTE"), tc4, QStringLiteral("CODIGO"), nullptr, 8,
                         QStringLiteral("CODIGO=") + db.LiteralTexto(tc4) + QStringLiteral(" AND SISTEMA='") +
                             QString::fromLatin1(sistema) + u'\'',
                         true);
}

}  // namespace

runtime::Error ComprobanteInexistente(const QString& TC, const QString& Id) {
    return runtime::Error(runtime::err::adErrNoCurrentRecord,
                          QStringLiteral("No existe el comprobante %1 %2.").arg(TC, Id));
}

void VerificaComprobante(const QString& TC, const QString& Id) {
    // The order types are replaced by PE before anything is looked up, so PECO is searched as PE
    // and an error names it as PE as well.
    const QString tipo = Es(TC, kPedidos) ? QStringLiteral("PE") : Trim(TC);
    if (tipo.compare(QLatin1String("@CJA"), Qt::CaseInsensitive) == 0) return;
    DB_Dll& db = DBPrincipal();
    const QString tc4 = quortex2::PadCode(tipo, 4);
    // NCPE and RN are tested first and return without a query. Any other type costs a read of
    // V_TA_CPTE here, and its failure reaches the caller.
    if (Es(tipo, {QStringLiteral("NCPE"), QStringLiteral("RN")}) || SistemaEs(db, tc4, "CONTABLE")) return;
    // The purchase list is tested before the stock query, so a purchase type goes to C_MV_CPTE
    // whatever its SISTEMA says. V_MV_CPTE takes what neither test claims.
    const QString tabla = Es(tipo, kCompras)              ? QStringLiteral("C_MV_CPTE")
                          : SistemaEs(db, tc4, "STOCK") ? QStringLiteral("V_MV_STOCK")
                                                         : QStringLiteral("V_MV_CPTE");
    voucher_printing::detail::Rs rs = voucher_printing::detail::AbreLectura(
        db, QStringLiteral("SELECT TC FROM ") + tabla + QStringLiteral(" WHERE TC = ") + db.LiteralTexto(tc4) +
                QStringLiteral(" AND IDCOMPROBANTE = ") + db.LiteralTexto(Id));
    // Both marks are true together only on an empty result. The answer is kept so that the
    // recordset can be closed before the throw.
    const bool existe = !(rs->Bof() && rs->Eof());
    db.CierraRecordset(rs);
    if (!existe) throw ComprobanteInexistente(tipo, Id);
}

bool ArmaTablaImpresion(const QString& TC, const QString& Id, const QString& CuentaPago, QStringList& Formulas,
                        const QString& Rutina) {
    if (TC.compare(QLatin1String("@CJA"), Qt::CaseInsensitive) == 0) return true;
    const QString sucursal = runtime::Mid(Id, 1, 4), numero = runtime::Mid(Id, 5, 8), letra = runtime::Mid(Id, 13, 1);
    // A builder that asked the operator itself (its own box) has had its
    // answer: the voucher is skipped without a second box.
    bool yaRespondido = false;
    runtime::Steps paso([&](const runtime::Error& fallo) {
        // Answering Abort here makes the step leave, so the function returns false with no second
        // box.
        if (yaRespondido) return int(runtime::vbAbort);
        // The wording is replaced by one that names the voucher, while the number, source and
        // database details of the failure are kept for the report.
        const runtime::Error aviso(fallo.Number,
                                   QStringLiteral("No se pudo armar la tabla de impresión del comprobante %1 %2; "
                                                  "no se imprime ni se envía: %3")
                                       .arg(Trim(TC), Id, Trim(fallo.Description)),
                                   fallo.Source, fallo.NativeError, fallo.SQLState);
        return ReportaError(aviso, runtime::vbCritical + runtime::vbAbortRetryIgnore, Rutina);
    });
    // Retry builds the whole table again; any other answer skips the voucher.
    return paso([&] {
        // Declared inside the step so that each Retry starts with no error and no count from the
        // previous build.
        runtime::Error fallo;
        int fallos = 0;
        if (Es(TC, kCobranzas) || Es(TC, kPagos)) {
            // A collection passes an empty account even when the caller gave one. Formulas is
            // filled on this branch alone; the other builder leaves it untouched.
            fallos = GeneraAuxiliarRecibo_PagoCobranza(
                TC, sucursal, numero, letra, Es(TC, kPagos) ? CuentaPago : QString(), Formulas,
                quortex2::TextToInteger(Cfg(QStringLiteral("CobranzasCopiasPorPagina"))),
                quortex2::TextToInteger(Cfg(QStringLiteral("CobranzasItems"))), &fallo);
        } else {
            // The builder writes its padded type back: the caller's TC stays as passed.
            QString tipo = TC;
            fallos = ArmarAuxMvCpte(tipo, sucursal, numero, letra, QStringLiteral("0"), 3, QString(), QString(),
                                    QString(), QString(), QString(), QString(), QString(), false, &fallo);
        }
        if (fallos == 0) return;
        // Failures counted with error number 0 mean the builder has already asked. With 2 failures
        // and number 0 the handler aborts silently; with 1 failure and number 3021 it shows the
        // box. The mark is set before the throw because the handler reads it, and once true it
        // ends in Abort, so it never carries over to a Retry.
        yaRespondido = fallo.Number == 0;
        throw fallo;
    });
}

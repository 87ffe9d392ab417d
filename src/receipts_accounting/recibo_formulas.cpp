// Header amounts and the receipt report's formulas.
#include "estado_recibo.h"

#include "data_access/sql_literals.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/vb.h"
#include "platform/runtime/importe_en_letras.h"

namespace receipts_accounting::detail {

namespace {

using Rs = std::shared_ptr<ado::Recordset>;

QString TextoMoneda(runtime::Currency importe) { return quortex2::NullToText(QVariant::fromValue(importe)); }

QString Dinero(runtime::Currency importe) { return EstadoRecibo::Dinero(TextoMoneda(importe)); }

// Opens the receipt's header and hands its first row to `lee`.
void LeeCabecera(EstadoRecibo& e, const std::function<void(ado::Recordset&)>& lee) {
    const QString sql = QStringLiteral("SELECT * From V_MV_CPTE ") + QStringLiteral(" WHERE TC = ") +
                        e.Texto(e.TCRelleno) + QStringLiteral(" AND IDCOMPROBANTE = ") + e.Texto(e.IdComprobante);
    Rs rs;
    if (!e.pasos([&] { rs = e.Abre(sql); })) return;
    if (rs && rs->State() == ado::adStateOpen && !rs->Bof() && !rs->Eof()) lee(*rs);
    e.db.CierraRecordset(rs);
}

void DeCabecera(EstadoRecibo& e, ado::Recordset& rs, runtime::Currency& total, const char* columna) {
    e.pasos([&] { total = quortex2::TextToCurrency(quortex2::FieldText(rs, QLatin1String(columna))); });
}

}  // namespace

void MontosYFormulasRecibo(EstadoRecibo& e, QStringList& Formulas) {
    // The header's withholdings and discount when the entry gave none of
    // them (and has no lines); its SUSS withholding whenever the lines gave none.
    bool deCabecera = false;
    e.pasos([&] {
        const runtime::Currency suma =
            e.TotalRetGanancias + e.TotalRetIVA + e.TotalRetIBrutos + e.TotalDescuentos;
        deCabecera = suma == runtime::Currency() && e.CantidadAsientos == 0;
    });
    if (deCabecera) {
        LeeCabecera(e, [&](ado::Recordset& rs) {
            DeCabecera(e, rs, e.TotalRetGanancias, "RetGan_Importe");
            DeCabecera(e, rs, e.TotalRetIVA, "RetIVA_importe");
            DeCabecera(e, rs, e.TotalRetIBrutos, "RETIBR_Importe");
            DeCabecera(e, rs, e.TotalDescuentos, "ImpDescuento1");
            DeCabecera(e, rs, e.TotalRetSUSS, "retsuss_importe");
        });
    }
    if (e.TotalRetSUSS == runtime::Currency())
        LeeCabecera(e, [&](ado::Recordset& rs) { DeCabecera(e, rs, e.TotalRetSUSS, "retsuss_importe"); });

    // Entries 1 to 11; entry 0 stays as the caller left it. The values go
    // quoted, so an apostrophe in them is doubled.
    QStringList f{Formulas.isEmpty() ? QString() : Formulas.first()};
    const auto formula = [&](const char* nombre, const std::function<QString()>& valor) {
        f << QString();
        e.pasos([&] { f.last() = QLatin1String(nombre) + QStringLiteral(" = ") + data_access::LiteralTexto(valor()); });
    };
    formula("Prm_ImporteCpte", [&] { return Dinero(e.TotalComprobantes); });
    formula("Prm_ImporteAplicado", [&] { return Dinero(e.TotalAplicado).replace(QLatin1Char(','), QLatin1Char('.')); });
    formula("Prm_ImporteSaldo", [&] { return Dinero(e.TotalSaldos); });
    formula("Prm_ImporteEnLetras", [&] {
        return runtime::ProperCase(ImporteEnLetras(TextoMoneda(e.TotalMediosPago), 0, QStringLiteral(" Pesos ")));
    });
    formula("Prm_ImporteMP", [&] { return Dinero(e.TotalMediosPago); });
    formula("Prm_RetGanancias", [&] { return Dinero(e.TotalRetGanancias); });
    formula("Prm_RetIVA", [&] { return Dinero(e.TotalRetIVA + e.TotalRetOtras); });
    formula("Prm_RetIBrtos", [&] { return Dinero(e.TotalRetIBrutos); });
    formula("Prm_RetSUSS", [&] { return Dinero(e.TotalRetSUSS); });
    formula("Prm_DescuentosOtorgados", [&] { return Dinero(e.TotalDescuentos); });
    formula("Prm_Concepto", [&] { return e.Concepto; });
    // A routine left on the way leaves the caller's formulas as they were.
    if (!e.pasos.left()) Formulas = f;
}

}  // namespace receipts_accounting::detail

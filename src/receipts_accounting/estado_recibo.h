// The receipt builder's working state, shared by the files of its steps:
// the frame (genera_auxiliar_recibo.cpp), the left half of each row
// (recibo_mitad_izquierda.cpp), the payment-line step (recibo_linea_pago.cpp)
// and the header amounts and formulas (recibo_formulas.cpp).
//
// Error policy: one Steps object per call. Every statement and every cell is
// one step: e.pasos([&] { ... }). A failing step is passed over silently
// (401, invalid command: one log line) or reported; Retry runs it again,
// Ignore goes on with the next step, any other answer leaves the routine:
// every later step is skipped, so loops test e.pasos.left(). A test whose
// step failed does not hold. Recordset moves are not steps.
#pragma once

#include "data_access/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/runtime/currency.h"
#include "platform/runtime/steps.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace receipts_accounting::detail {

inline constexpr char kRutinaRecibo[] = "GeneraAuxiliarRecibo_PagoCobranza";

struct EstadoRecibo {
    explicit EstadoRecibo(DB_Dll& base);

    DB_Dll& db;
    runtime::Steps pasos;
    // While set, the policy reports every error, the silent ones too.
    bool InformarTodo = false;
    // Steps that did not complete (passed over or left), and the first of
    // them that was passed over without a box.
    int Incompletos = 0;
    runtime::Error FalloSinAviso;

    // ---- Arguments and derived keys
    QString TC;             // as passed
    QString TCRelleno;      // Trim(TC) padded to four ("  CB"): every query and every row written
    QString Sucursal, Numero, Letra;
    QString IdComprobante;  // Sucursal + Numero + Letra, as passed
    QString Cuenta;         // as passed ("" for collections)
    QString FiltroCuenta;   // " AND CUENTA = '<Trim(Cuenta)>' " or "" (value quoted)
    bool EsCobranza = false;
    bool IncluirCuitLibrador = false;

    // ---- Accounts of CuentaIVADF (the discount one may be emptied by the payment-line step)
    QString CuentaIVA, CuentaIIBB, CuentaGanancias, CuentaDescuento;

    // ---- Recordsets
    std::shared_ptr<ado::Recordset> Aplicaciones;  // MV_APLICACION grouped by origin voucher
    std::shared_ptr<ado::Recordset> Asientos;      // the receipt's entry lines (MV_ASIENTOS)
    std::shared_ptr<ado::Recordset> Fila;          // AUX_MV_CPTE: the row being written (AddNew)
    long CantidadAplicaciones = 0;
    long CantidadAsientos = 0;
    bool ConducenAplicaciones = true;  // the applications drive (else the entry lines)

    // At its end (EOF), or not open at all.
    static bool Fin(const std::shared_ptr<ado::Recordset>& rs);
    bool FinAplicaciones() const { return Fin(Aplicaciones); }
    bool FinAsientos() const { return Fin(Asientos); }

    // ---- Running totals and the concept
    runtime::Currency TotalComprobantes, TotalAplicado, TotalSaldos, TotalMediosPago;
    runtime::Currency TotalRetIVA, TotalRetOtras, TotalRetIBrutos, TotalRetGanancias, TotalRetSUSS,
        TotalDescuentos;
    QString Concepto;

    // ---- Helpers
    // The five keys of the row being written (user, type, voucher,
    // complement 0, copy 1): one step each.
    void Claves();
    // One step: the cell of the row being written gets the value the
    // function gives (computed inside the step, so a failing read skips
    // the cell). A null QVariant writes Null.
    void Celda(const QString& columna, const std::function<QVariant()>& valor);
    void Celda(const QString& columna, const QVariant& valor);
    // The cell of the row being written as text ("" for Null or unset);
    // readable before the row is stored. Throws like a field read.
    QString TextoCelda(const QString& columna) const;
    // Runs a statement on the open main connection, past the data layer's
    // rewriting (the engine's dialect still applies). The rows it gives,
    // or null. Throws the failure.
    std::shared_ptr<ado::Recordset> Ejecuta(const QString& sql);
    // Opens a query read-only through the data layer (secured views
    // applied). A failure has already shown the data layer's box; it is
    // thrown for the routine's policy.
    std::shared_ptr<ado::Recordset> Abre(const QString& sql);
    // A value as a quoted SQL text literal (apostrophes doubled).
    QString Texto(const QString& valor) const;
    // Money text: FmtMoneda(texto, -1, False).
    static QString Dinero(const QString& texto);
};

// ---- The cells of each pass and the last two stages
// The left half of the row being written: COLUMNA2, the applied voucher's
// date, total and balance, COLUMNA3 and the three left totals.
void LlenaMitadIzquierda(EstadoRecibo& e);
// The payment-line step on the current entry line: the right half of the
// row, or a withholding/discount total; lines no case fits are passed over.
void PasoLineaDePago(EstadoRecibo& e);
// After the paired loop: rows for applications the loop left unprinted.
void FilasAplicacionesRestantes(EstadoRecibo& e);
// Header amounts and the eleven formulas (entries 1 to 11; entry 0 kept).
void MontosYFormulasRecibo(EstadoRecibo& e, QStringList& Formulas);

}  // namespace receipts_accounting::detail

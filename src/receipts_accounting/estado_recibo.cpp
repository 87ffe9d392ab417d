/*
 * Carries out the work behind the receipt builder's state: opening queries, writing cells as
 * separate steps and deciding what a failing step means. AbreLectura turns a failed open into a
 * thrown runtime::Error. When that happens inside a step, the handler built in the constructor
 * asks PoliticaRecibo for the answer and counts the step as incomplete unless it is to be retried.
 */
#include "estado_recibo.h"

#include "consultas.h"
#include "data_access/business.h"
#include "data_access/error_log.h"
#include "data_access/settings_record.h"
#include "data_access/reporta_error.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/operator.h"
#include "platform/runtime/vb.h"

namespace receipts_accounting::detail {

std::shared_ptr<ado::Recordset> AbreLectura(DB_Dll& db, const QString& sql) {
    QString s = sql;
    std::shared_ptr<ado::Recordset> rs;
    if (!db.AbrirRecordset(s, rs) || !rs) LanzaErrorConexion(db, QStringLiteral("la consulta"));
    return rs;
}

// Throws the first error the connection holds. Only when its list is empty does it throw E_FAIL
// with que in the text, as in "No se pudo abrir la consulta."
void LanzaErrorConexion(DB_Dll& db, const QString& que) {
    const ado::Errors& errs = db.gCnn->errors();
    if (errs.Count() > 0) {
        const ado::ErrorItem& e = errs.Item(0);
        throw runtime::Error(e.Number, e.Description, e.Source, e.NativeError, e.SQLState);
    }
    throw runtime::Error(runtime::err::E_FAIL, QStringLiteral("No se pudo abrir ") + que + QLatin1Char('.'));
}

namespace {

// 401 and the invalid-command error pass without a box: one log line,
// answered Ignore. Any other error goes to the central report.
int PoliticaRecibo(const runtime::Error& e, bool informarTodo, bool& callado) {
    const QString rutina = QString::fromLatin1(kRutinaRecibo);
    callado = !informarTodo && (e.Number == 401 || e.Number == runtime::err::DB_E_ERRORSINCOMMAND);
    if (callado) {
        data_access::AnotaError(rutina, data_access::MensajeError(e), runtime::vbIgnore);
        return runtime::vbIgnore;
    }
    return ReportaError(e, rutina);
}

}  // namespace

EstadoRecibo::EstadoRecibo(DB_Dll& base)
    : db(base), pasos([this](const runtime::Error& e) {
          bool callado = false;
          const int respuesta = PoliticaRecibo(e, InformarTodo, callado);
          // A retry is not counted: a step retried twice and then ignored adds one. Later silent
          // failures do not replace the first.
          if (respuesta != runtime::vbRetry) {
              ++Incompletos;
              if (callado && FalloSinAviso.Number == 0) FalloSinAviso = e;
          }
          return respuesta;
      }) {}

bool EstadoRecibo::Fin(const std::shared_ptr<ado::Recordset>& rs) {
    // The order matters: Eof is asked only of a recordset that exists and is open.
    return !rs || rs->State() != ado::adStateOpen || rs->Eof();
}

void EstadoRecibo::Claves() {
    Celda(QStringLiteral("Usuario"), ClavePuesto);
    Celda(QStringLiteral("TC"), TCRelleno);
    Celda(QStringLiteral("IdComprobante"), IdComprobante);
    Celda(QStringLiteral("IdComplemento"), QStringLiteral("0"));
    Celda(QStringLiteral("Tipo"), QStringLiteral("1"));
}

void EstadoRecibo::Celda(const QString& columna, const std::function<QVariant()>& valor) {
    pasos([&] { Fila->Fields(columna).SetValue(valor()); });
}

void EstadoRecibo::Celda(const QString& columna, const QVariant& valor) {
    // The caller has already computed valor, so only the write is covered by the step.
    pasos([&] { Fila->Fields(columna).SetValue(valor); });
}

QString EstadoRecibo::TextoCelda(const QString& columna) const { return quortex2::FieldText(*Fila, columna); }

std::shared_ptr<ado::Recordset> EstadoRecibo::Ejecuta(const QString& sql) {
    if (!db.gCnn) throw runtime::Error(runtime::err::adErrObjectNotOpen, QStringLiteral("La conexión no está abierta."));
    return db.gCnn->Execute(sql, nullptr, ado::adCmdText);
}

std::shared_ptr<ado::Recordset> EstadoRecibo::Abre(const QString& sql) { return AbreLectura(db, sql); }

QString EstadoRecibo::Texto(const QString& valor) const { return db.LiteralTexto(valor); }

QString EstadoRecibo::Dinero(const QString& texto) { return FmtMoneda(texto, -1, false); }

}  // namespace receipts_accounting::detail

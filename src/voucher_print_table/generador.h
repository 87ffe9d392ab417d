// The builder's working object: one per build, shared by the files of its
// section steps (tareas, insumos, pendientes, observaciones).
#pragma once

#include "data_access/db_dll.h"
#include "data_access/sql_builders.h"
#include "platform/ado/recordset.h"
#include "platform/runtime/steps.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace voucher_print_table::detail {

struct Argumentos {
    QString tc;
    QString sucursalDesde, numeroDesde, letraDesde, complementoDesde;
    int altoTitulo = 3;
    QString sucursalHasta, numeroHasta, letraHasta, complementoHasta;
    QString listaIds, listaComprobantes, idTarea;
    bool agregar = false;
    // A refused article row is shown to the operator; off when the caller
    // takes the failure and tells it itself.
    bool avisaFilaRechazada = true;
};

class Generador {
public:
    Generador(DB_Dll& db, Argumentos args);
    // Runs the build; the number of failures.
    int Ejecuta();
    const QString& TC() const { return tc_; }
    // The first failure of the build (an empty error when none).
    const runtime::Error& PrimerFallo() const { return primerFallo_; }

private:
    // ---- entry, selection, header and QR row (genera_auxiliar.cpp)
    QString ArmaSeleccion();
    void Comprobante(ado::Recordset& cpte);
    void FilaEncabezado();
    void FilaQr(ado::Recordset& cpte);
    // ---- tasks and section-title block (seccion_tareas.cpp)
    void Tareas();
    void FilaTarea(ado::Recordset& rs, bool diario);
    void BloqueTitulo(const QString& titulo);
    // ---- article rows, lots and dispatch (seccion_insumos.cpp)
    void Insumos(ado::Recordset& cpte);
    void LoteFila(ado::Recordset& rs, QString& llave);
    void DescripcionDespacho(QString& llave);
    void OrigenDespacho(QString llave);
    // ---- pending order supplies (seccion_pendientes.cpp)
    void Pendientes(ado::Recordset& cpte);
    // ---- other concepts, footer, finishing (seccion_observaciones.cpp)
    void OtrosConceptos();
    void PieDePagina();
    void ImporteEnLetrasFilas();
    void EncabezadoFilas();

    // ---- helpers
    // The user key of Aux_MV_Cpte rows, read anew each time.
    static QString Usuario();
    QString Texto(const QString& s) const { return db_.LiteralTexto(s); }
    QString Numero(const QString& s) const;
    // Runs a statement; a refusal is thrown as the connection's error.
    void Ejecuta(const QString& sql);
    // Opens a query (read-only unless asked); a failure is thrown.
    std::shared_ptr<ado::Recordset> Abre(const QString& sql, bool actualizable = false);
    // The voucher's identity columns of a row, as field/value pairs.
    void ParesIdentidad(const QString& tipo);
    void Par(const QString& campo, const QString& valor) { pares_.append({campo, valor}); }
    QString InsertPares();
    // The values of the voucher's rows: " WHERE TC = ... AND IDCOMPLEMENTO = n".
    QString WhereFilas() const;
    // One failure: a log line and the count; the answer for the steps.
    int Falla(const runtime::Error& e, bool terminaPasoQr);
    DB_Dll& db_;
    Argumentos args_;
    QString tc_;               // the padded voucher type of the voucher in hand
    bool todo_ = false;        // "Todo": each voucher keeps its own type
    bool noMostrarImportesOT_ = false;
    QString logo_ = QStringLiteral("NO");
    int fallos_ = 0;
    runtime::Error primerFallo_;  // the first failure, for the caller to tell
    runtime::Steps pasos_;
    QList<ParCampoValor> pares_;

    // per voucher
    QString idComprobante_;    // point of sale + number + letter
    QString sucursal_, numero_, letra_;
    QString idComplemento_;
    QString whereCpte_;
    QString moneda_;
    QString importeEnLetras_;
    QString cae_;
    bool fce_ = false;
    QString lotesUnidos_;
};

// Yes/no settings: on when the value without its trailing blanks is "SI", any case.
bool SwitchActivo(const QString& valor);
// The type code without blanks equals one of the codes, any case.
bool EsTipo(const QString& tc, std::initializer_list<const char*> codigos);

}  // namespace voucher_print_table::detail

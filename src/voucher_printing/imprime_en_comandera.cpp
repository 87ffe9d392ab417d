#include "imprime_en_comandera.h"

#include "comanderas.h"
#include "data_access/db_dll.h"
#include "data_access/lookups.h"
#include "data_access/reporta_error.h"
#include "data_access/settings_store.h"
#include "lectura.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/operator.h"
#include "platform/runtime/steps.h"
#include "platform/runtime/vb.h"
#include "platform/serial/serial_port.h"
#include "tabla_impresion.h"
#include "ticket_comanda.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

using namespace voucher_printing::detail;
using runtime::Trim;

namespace {

// The voucher's row: table, waiter code, customer and, for the customer's
// ticket, the total (the only ticket that prints it).
void LeeComprobante(DB_Dll& db, const QString& tc, const QString& id, bool conTotal, ComprobanteComanda& c,
                    QString& idVendedor) {
    Rs rs = AbreLectura(db, QStringLiteral("SELECT * FROM V_MV_CPTE WITH(NOLOCK) WHERE TC = ") + tc +
                                QStringLiteral(" AND IDCOMPROBANTE = ") + id);
    if (rs->Bof() && rs->Eof()) throw ComprobanteInexistente(c.tc, c.idComprobante);
    c.transporte = Texto(rs, "transporte");
    idVendedor = Trim(Texto(rs, "IdVendedor"));
    c.cliente = Texto(rs, "Nombre");
    if (conTotal) c.importe = Importe(rs, "Importe");
    db.CierraRecordset(rs);
}

// Null or blanks: a column that holds no amount at all. Only a text can be
// blanks; any other value is written out whole (a number is never blank).
bool SinValor(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return true;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return false;
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->trimmed().isEmpty();
    default:
        return quortex2::NullToText(v).trimmed().isEmpty();
    }
}

// The order's lines. A customer ticket reads only the description, the
// quantity and the unit amount: it selects nothing of the article, and the
// engine then leaves the join out (the article key is unique: one row per
// line either way). A kitchen or bar ticket also reads the article's
// station and, only for the lines of its own station, the quantity ordered
// and the part already prepared (kitchen) or served (bar): a line the
// ticket does not list is not read further, and no unit amount is read. A
// line of the station without a quantity is left out and its description
// added to sinCantidad.
QList<ItemComanda> LeeItems(DB_Dll& db, const QString& tc, const QString& id, bool Cocina, bool Barra,
                            QStringList& sinCantidad) {
    const bool preparacion = Cocina || Barra;
    // Only the columns this ticket reads: every one costs its conversion on
    // each line of a long order.
    Rs rs = AbreLectura(
        db, QStringLiteral("SELECT V_MV_CpteInsumos.DESCRIPCION,V_MV_CpteInsumos.CANTIDAD") +
                (Cocina ? QStringLiteral(",V_MV_CpteInsumos.Cantidadpreparada") : QString()) +
                (Barra ? QStringLiteral(",V_MV_CpteInsumos.CANTIDADAFACTURAR") : QString()) +
                (preparacion ? QStringLiteral(", v_ma_articulos.talledefault")
                             : QStringLiteral(",V_MV_CpteInsumos.IMPORTE")) +
                QStringLiteral(" FROM V_MV_CPTEINSUMOS LEFT OUTER JOIN dbo.V_MA_ARTICULOS ON "
                               "dbo.V_MV_CpteInsumos.IDARTICULO = dbo.V_MA_ARTICULOS.IDARTICULO WHERE TC = ") +
                tc + QStringLiteral(" AND IDCOMPROBANTE = ") + id + QStringLiteral(" ORDER BY V_MV_CpteInsumos.ID"));
    // A weighable article prints its own quantity like any other line.
    const int descripcion = Columna(rs, "DESCRIPCION"), cantidad = Columna(rs, "CANTIDAD");
    const int importe = preparacion ? -1 : Columna(rs, "IMPORTE");
    const int preparada = Cocina ? Columna(rs, "Cantidadpreparada") : -1,
              aFacturar = Barra ? Columna(rs, "CANTIDADAFACTURAR") : -1,
              talle = preparacion ? Columna(rs, "talledefault") : -1;
    QList<ItemComanda> items;
    items.reserve(std::max(0, rs->RecordCount()));
    for (; !rs->Eof(); rs->MoveNext()) {
        ItemComanda item;
        item.descripcion = Texto(rs, descripcion);
        if (!preparacion) {
            item.importe = Importe(rs, importe);
            item.cantidad = Importe(rs, cantidad);
            items.append(std::move(item));
            continue;
        }
        item.talleDefault = Texto(rs, talle);
        if (!EsDeLaEstacion(item.talleDefault, Cocina, Barra)) continue;
        const QVariant pedida = rs->Fields(cantidad).Value();
        if (SinValor(pedida)) {
            sinCantidad.append(Trim(item.descripcion));
            continue;
        }
        item.cantidad = Importe(rs, cantidad, pedida);
        if (Cocina) item.cantidadPreparada = Importe(rs, preparada);
        if (Barra) item.cantidadAFacturar = Importe(rs, aFacturar);
        items.append(std::move(item));
    }
    db.CierraRecordset(rs);
    return items;
}

}  // namespace

int NumeroPuertoComandera(const QString& Puerto) {
    const QString numero = Trim(quortex2::FixedTrim(runtime::Replace(Puerto, QStringLiteral("COM"), QString(), true)));
    static const QRegularExpression kDigitos(QStringLiteral("^[0-9]{1,5}$"));
    const int n = kDigitos.match(numero).hasMatch() ? numero.toInt() : 0;
    if (n < 1 || n > 32767)
        throw runtime::Error(380, QStringLiteral("El puerto de la comandera (%1) no es válido: debe ser COM seguido "
                                                 "de un número de 1 a 32767.")
                                      .arg(quortex2::FixedTrim(Puerto)));
    return n;
}

QString AvisoSinCantidad() {
    return QStringLiteral("Los artículos sin cantidad no se imprimen en la comanda del comprobante ");
}

bool ImprimeEnComandera(const QString& TC, const QString& IdComprobante, const QString& DestinoDefault,
                        bool Cocina, bool Barra) {
    const QString nombre = Trim(runtime::Replace(DestinoDefault, QStringLiteral("Comandera :"), QString(), true));
    const std::optional<RegistroComandera> registro = ComanderaConfigurada(nombre);
    if (!registro) {
        runtime::MsgBox(QStringLiteral("No se ha configurado una comandera en este equipo, verifiquelo y vuelva a "
                                       "intentarlo!!!"),
                        runtime::vbCritical, QStringLiteral("Aviso al operador!!! - 7"));
        return false;
    }
    DB_Dll& db = DBPrincipal();
    runtime::Steps pasos([](const runtime::Error& e) { return ReportaError(e, QStringLiteral("ImprimeEnComandera")); });
    int puerto = 0;
    pasos([&] { puerto = NumeroPuertoComandera(registro->Puerto); });

    // Everything is read and the ticket built before the port opens.
    ComprobanteComanda c;
    c.tc = TC;
    c.idComprobante = IdComprobante;
    const QString tc = db.LiteralTexto(quortex2::PadCode(Trim(TC), 4));
    const QString id = db.LiteralTexto(IdComprobante);
    QString idVendedor;
    QStringList sinCantidad;
    // Without the voucher's row or the lines the ticket lists (a failing
    // query, an amount it prints or counts that is not one) there is no
    // ticket to print, whatever the answer.
    if (!pasos([&] { LeeComprobante(db, tc, id, !(Cocina || Barra), c, idVendedor); })) return false;
    if (!pasos([&] {
            sinCantidad.clear();
            c.items = LeeItems(db, tc, id, Cocina, Barra, sinCantidad);
        }))
        return false;
    pasos([&] {
        c.mozo = DatosTabla(db, QStringLiteral("V_TA_VENDEDORES"), idVendedor, QStringLiteral("NOMBRE"),
                            QStringLiteral("IdVendedor"), 8, QString(), true, false)
                     .toString();
    });
    if (RegistroComandera::Activo(registro->MuestraEncabezado1) && Trim(quortex2::FixedTrim(registro->Encabezado1)).isEmpty())
        pasos([&] { c.empresa = Cfg(QStringLiteral("NOMBRE")); });
    if (RegistroComandera::Activo(registro->MuestraEncabezado2) && Trim(quortex2::FixedTrim(registro->Encabezado2)).isEmpty())
        pasos([&] {
            c.calle = Cfg(QStringLiteral("CALLE"));
            c.numero = Cfg(QStringLiteral("NUMERO"));
            c.localidad = Cfg(QStringLiteral("LOCALIDAD"));
        });
    QByteArray ticket;
    pasos([&] { ticket = ArmaTicketComanda(c, *registro, Cocina, Barra, runtime::Now()); });
    if (pasos.left()) return false;
    // The kitchen cannot prepare a line without a quantity: the rest goes
    // out, and the operator is told which lines stayed off the ticket.
    if (!sinCantidad.isEmpty())
        runtime::MsgBox(AvisoSinCantidad() +
                            Trim(TC) + QLatin1Char(' ') + IdComprobante + QStringLiteral(": ") +
                            sinCantidad.join(QStringLiteral(", ")) + QLatin1Char('.'),
                        runtime::vbExclamation, QStringLiteral("Aviso al operador!!"));

    // Opened, written and closed off the GUI thread under the wait banner. A
    // port that cannot be opened gets the station's own box; a write that
    // fails, stalls or is cancelled is the routine's error (Retry sends the
    // whole ticket again).
    bool sinPuerto = false;
    pasos([&] {
        try {
            serial::Enviar(serial::DispositivoCOM(puerto), ticket, QStringLiteral("COM%1").arg(puerto));
        } catch (const runtime::Error& e) {
            if (e.Number != serial::kErrorDispositivo) throw;
            sinPuerto = true;
        }
    });
    if (!sinPuerto) return !pasos.incomplete();
    QString comoEsta = registro->Puerto;
    comoEsta.replace(QChar(0), QLatin1Char(' '));
    runtime::MsgBox(QStringLiteral("Error de Comunicacion con el Puerto seleccionado (") + comoEsta +
                        QStringLiteral(") verifiquelo y vuelva a intentarlo. EL COMPROBANTE NO SE HA IMPRESO"),
                    runtime::vbCritical, QStringLiteral("Aviso al operador!!"));
    return false;
}

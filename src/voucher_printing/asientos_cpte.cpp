// The accounting entries of a voucher, each printed to the screen.
#include "imprimir_comprobante.h"

#include "data_access/db_dll.h"
#include "data_access/sql_literals.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/vb.h"
#include "receipts_accounting/imprimir_asiento.h"

using data_access::LiteralTexto;
using runtime::Trim;

void ImprimirAsientosCpte(const QString& TC, const QString& IdComprobante, const QString& FechaAsientos,
                          bool CentroCosto) {
    // A voucher given without its date has no entries to look for.
    if (Trim(FechaAsientos).isEmpty()) return;
    DB_Dll& db = DBPrincipal();
    const QString sucursal = IdComprobante.mid(0, 4);
    const QString numero = IdComprobante.mid(4, 8);
    const QString letra = IdComprobante.mid(12, 1);
    // The date is a date literal of the connection, so that it meets FECHA as stored.
    const QString sql =
        QStringLiteral("SELECT TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO FROM "
                       "@ADMIN_MV_ASIENTOS with(nolock) WHERE TC=") +
        LiteralTexto(quortex2::PadCode(Trim(TC), 4)) + QStringLiteral(" AND SUCURSAL=") + LiteralTexto(sucursal) +
        QStringLiteral(" AND NUMERO=") + LiteralTexto(numero) + QStringLiteral(" AND LETRA=") + LiteralTexto(letra) +
        QStringLiteral(" AND FECHA=") + db.LiteralFecha(FechaAsientos) +
        QStringLiteral(" GROUP BY TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO");
    auto rs = db.AbrirRecordset(sql);
    struct Cierra {
        DB_Dll& db;
        std::shared_ptr<ado::Recordset>& rs;
        ~Cierra() { db.CierraRecordset(rs); }
    } cierra{db, rs};
    if (rs->State() == 0) return;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString mes = quortex2::NullToText(rs->Fields(QStringLiteral("Mes_Operativo")).Value());
        const QString asiento = quortex2::NullToText(rs->Fields(QStringLiteral("numero asiento")).Value());
        const QString periodo = quortex2::NullToText(rs->Fields(QStringLiteral("Periodo")).Value());
        ImprimirAsiento(TC, sucursal, numero, letra, mes, asiento, periodo, CentroCosto, true, false);
    }
}

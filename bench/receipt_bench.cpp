// The receipt print rows: receipts of 500 and 2,000 applications with as
// many entry lines (cash, cheque, card, debit, four withholdings and the
// discount, in turn; origins in V_MV_CPTE) over a chart of 2,000 accounts,
// built by the receipt builder, against a baseline in the same run: the
// same per-row queries (the origin, its type and balance, the account
// checks and withholding lookups each line asks, the setting or bank it
// reads) and one INSERT per row, in SQLite form through the sqlite3 C API,
// on a copy of the same database. Targets: the builder at most 3 times the
// baseline; its time per row at 2,000 at most 1.5 times that at 500.
// Run a Release build:
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-rel --target receipt_bench
//   build-rel/bin/receipt_bench
#include "bench_sqlite.h"
#include "data_access/db_dll.h"
#include "data_access/settings_record.h"
#include "platform/ado/sqlite_dialect.h"
#include "platform/quortex2/quortex2.h"
#include "receipts_accounting/genera_auxiliar_recibo.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <iterator>

namespace {

constexpr int kCuentas = 2000;
const QString kRecibo = QStringLiteral("000100000045X");

// The kinds of the entry lines, in turn: account and payment medium.
struct Clase {
    const char* cuenta;
    const char* medio;
};
constexpr Clase kClases[] = {{"1.1.01", "EF"}, {"1.1.02", "CH"}, {"1.1.04", "TJ"}, {"1.1.05", "DB"},
                             {"2.1.05", "RI"}, {"2.1.08", "RO"}, {"2.1.06", "RB"}, {"2.1.07", "RG"},
                             {"5.1.01", nullptr}};

using bench::Abre;
using bench::Exec;
using bench::Segundos;

QString Origen(int i) { return QStringLiteral("0001%1A").arg(i, 8, 10, QLatin1Char('0')); }

bool Siembra(const QString& path, int filas) {
    sqlite3* db = bench::CreaConEsquema(path);
    if (!db) return false;
    bool ok = Exec(db, QStringLiteral("BEGIN"));
    ok = ok && Exec(db, QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('CANTIDADDECIMALES', '2')"));
    ok = ok && Exec(db, QStringLiteral("INSERT INTO TA_CUENTASIVA (CB_DESCUENTO) VALUES ('5.1.01')"));
    ok = ok && Exec(db, QStringLiteral("INSERT INTO V_TA_CPTE (Codigo, SISTEMA) VALUES ('  FC', 'VENTAS')"));
    ok = ok && Exec(db, QStringLiteral("INSERT INTO V_TA_BANCOS VALUES ('011', 'BANCO UNO')"));
    for (const Clase& c : kClases)
        ok = ok && Exec(db, QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion, MedioDePago) VALUES ('%1', "
                                           "'CUENTA %1', %2)")
                                .arg(QLatin1String(c.cuenta),
                                     c.medio ? QStringLiteral("'%1'").arg(QLatin1String(c.medio))
                                             : QStringLiteral("NULL")));
    for (int i = std::size(kClases); i < kCuentas; ++i)
        ok = ok && Exec(db, QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('9.%1', 'OTRA %1')")
                                .arg(i, 4, 10, QLatin1Char('0')));
    for (int i = 0; i < filas && ok; ++i) {
        const QString o = Origen(i);
        const Clase& c = kClases[i % std::size(kClases)];
        ok = Exec(db, QStringLiteral("INSERT INTO MV_APLICACION (TC_PRINT, IDCOMPROBANTE_PRINT, TC, IDCOMPROBANTE, "
                                     "TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, "
                                     "CUENTA, IMPORTE) VALUES ('  CB', '%1', '  CB', '%1', '  FC', '%2', '%3', '%4', "
                                     "'A', 'C001', 100)")
                          .arg(kRecibo, o, o.mid(0, 4), o.mid(4, 8))) &&
             Exec(db, QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, Fecha, Importe) VALUES "
                                     "('  FC', '%1', 'C001', '2024-03-01 00:00:00', 150)")
                          .arg(o)) &&
             Exec(db, QStringLiteral("INSERT INTO VE_SALDOAPLICACION VALUES ('  FC', '%1', '%2', 'A', 'C001', 50)")
                          .arg(o.mid(0, 4), o.mid(4, 8))) &&
             Exec(db, QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, IMPORTE, "
                                     "ChPropio, NROCOMPROBANTEBANCARIO, IdBanco, Vencimiento, TJ_NroCupon, "
                                     "TJ_NroSocio, TJ_cuotas) VALUES ('  CB', '0001', '00000045', 'X', '%1', 10, 1, "
                                     "'ch%2', '011', '2024-03-15 00:00:00', 'c%2', '4540', 3)")
                          .arg(QLatin1String(c.cuenta))
                          .arg(i));
    }
    ok = ok && Exec(db, QStringLiteral("COMMIT"));
    sqlite3_close(db);
    return ok;
}

// The statements one row costs, in the form the builder sends them.
QStringList ConsultasDeFila(int i) {
    const QString o = Origen(i);
    const Clase& c = kClases[i % std::size(kClases)];
    const QString cuenta = QLatin1String(c.cuenta);
    const QString medio = c.medio ? QLatin1String(c.medio) : QString();
    const QString porCodigo =
        QStringLiteral("SELECT TOP 1 * FROM ma_cuentas with(nolock)  WHERE LTRIM(RTRIM(Codigo)) ='%1' ").arg(cuenta);
    QStringList q{
        QStringLiteral("SELECT TOP 1 * FROM V_TA_CPTE with(nolock)  WHERE LTRIM(RTRIM(Codigo)) ='FC' "),
        QStringLiteral("SELECT FECHA,IMPORTE FROM V_MV_CPTE WHERE TC = '  FC' AND IDCOMPROBANTE = '%1' ").arg(o),
        QStringLiteral("SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = '  FC' AND SUCURSAL_ORIGEN = '%1' AND "
                       "NUMERO_ORIGEN = '%2' AND LETRA_ORIGEN = 'A' ")
            .arg(o.mid(0, 4), o.mid(4, 8)),
        porCodigo,  // the skip test's cash check
    };
    for (const char* ret : {"RO", "RI", "RB", "RG"}) {
        q << QStringLiteral("select * from ma_cuentas where codigo = '%1' and MedioDePago = '%2'")
                 .arg(cuenta, QLatin1String(ret));
        if (medio == QLatin1String(ret)) {
            if (medio == QLatin1String("RO"))
                q << QStringLiteral("SELECT VALOR, valoraux FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = "
                                    "'CTA_RET_OTRA_%1'")
                         .arg(cuenta);
            return q;
        }
    }
    if (medio.isEmpty()) return q;  // the discount line
    q << porCodigo;                 // cash
    if (medio == QLatin1String("EF")) return q;
    q << porCodigo << porCodigo << porCodigo;  // cheque, bank cheque, debit
    if (medio == QLatin1String("CH") || medio == QLatin1String("DB")) {
        q << QStringLiteral("SELECT TOP 1 * FROM V_TA_BANCOS with(nolock)  WHERE LTRIM(RTRIM(IDBANCO)) ='011' ");
        return q;
    }
    q << porCodigo;  // card
    return q;
}

QString Sqlite(const QString& sql) { return ado::dialect::ToSqlite(sql).value(0).sql; }

struct Medida {
    double builder = 0, base = 0;
    int filas = 0;
};

Medida Mide(QTemporaryDir& dir, int n) {
    Medida m;
    const QString base = dir.filePath(QStringLiteral("base%1.db").arg(n));
    const QString copia = dir.filePath(QStringLiteral("copia%1.db").arg(n));
    if (!Siembra(base, n) || !QFile::copy(base, copia)) return m;

    DB_Dll& db = DBPrincipal();
    db.gServidor = QStringLiteral("SQLITE");
    db.gDBName = base;
    db.gUsuario = QStringLiteral("U");
    db.OpenServerADODB(false, 3, QString(), false, false);
    if (!db.gOpenFlag) return m;
    Configuracion.CantidadDecimales = QStringLiteral("2");
    ClavePuesto = QStringLiteral("BENCH|USUARIO");

    QStringList formulas;
    auto t0 = std::chrono::steady_clock::now();
    GeneraAuxiliarRecibo_PagoCobranza(QStringLiteral("CB"), kRecibo.mid(0, 4), kRecibo.mid(4, 8), kRecibo.mid(12, 1),
                                      QString(), formulas, 1, -1);
    m.builder = Segundos(t0);
    auto rs = db.AbrirRecordset(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE"));
    m.filas = rs && rs->State() == ado::adStateOpen && !rs->Eof() ? rs->Fields(0).Value().toInt() : 0;
    ReemplazaDBGlobal(SlotDB::Principal);

    // The baseline: each row's queries and its INSERT, texts rewritten beforehand.
    QList<QStringList> sentencias;
    for (int i = 0; i < n; ++i) {
        QStringList s;
        for (const QString& q : ConsultasDeFila(i)) s << Sqlite(q);
        s << QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE, IDCOMPLEMENTO, Tipo, COLUMNA1, "
                            "COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, COLUMNA9, COLUMNA10, "
                            "COLUMNA11) VALUES ('BENCH|USUARIO', '  CB', '%1', 0, '1', '01/03/2024', '  FC-%2', "
                            "'100,00', 'CUENTA', 'CH%3', '011-BANCO UNO', '15/03/2024', '10,00', '150,00', '   1', "
                            "'50,00')")
                 .arg(kRecibo, Origen(i))
                 .arg(i);
        sentencias << s;
    }
    sqlite3* c = Abre(copia);
    t0 = std::chrono::steady_clock::now();
    for (const QStringList& fila : sentencias)
        for (const QString& s : fila) Exec(c, s);
    m.base = Segundos(t0);
    sqlite3_close(c);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("TRESQUEL_HOME", dir.path().toUtf8());
    qputenv("TEMP", dir.path().toUtf8());
    quortex2::SetSessionIdentity(QStringLiteral("BENCH"), QStringLiteral("usuario"));

    const Medida chica = Mide(dir, 500);
    const Medida grande = Mide(dir, 2000);
    bool ok = true;
    for (const Medida* m : {&chica, &grande}) {
        std::printf("receipt, %d rows: builder %.3f s, baseline %.3f s, ratio %.2f (target <= 3)\n", m->filas,
                    m->builder, m->base, m->base > 0 ? m->builder / m->base : 0.0);
        ok = ok && m->base > 0 && m->builder / m->base <= 3;
    }
    const double porFila500 = chica.builder / 500, porFila2000 = grande.builder / 2000;
    std::printf("time per row: %.3f ms at 500, %.3f ms at 2000, ratio %.2f (target <= 1.5)\n", porFila500 * 1e3,
                porFila2000 * 1e3, porFila2000 / porFila500);
    std::fflush(stdout);
    ok = ok && chica.filas == 500 && grande.filas == 2000 && porFila2000 / porFila500 <= 1.5;
    return ok ? 0 : 2;
}

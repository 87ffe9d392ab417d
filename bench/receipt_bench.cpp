// The receipt print rows as the user waits for them: receipts of 500 and
// 2,000 applications with as many entry lines (cash, cheque, card, debit,
// four withholdings and the discount, in turn; origins in V_MV_CPTE) over a
// chart of 2,000 accounts, built by the receipt builder on the embedded
// database (a file on disk, opened by the program's engine), against a
// baseline in the same run: the same per-row queries (the origin, its type
// and balance, the account checks and withholding lookups each line asks,
// the setting or bank it reads) in SQLite form, and the rows written by one
// INSERT prepared once and bound per row, each committed on its own, through
// the sqlite3 C API with the program's journal and sync settings, on a copy
// of the same database in the same folder. Seven pairs of the two sides at
// each size, sizes and sides in alternation, each run on a fresh copy.
// Targets, on the median of the pairs' ratios: the builder at most 2 times
// the baseline at each size; its time per row at 2,000 at most 1.5 times
// that at 500 (each round's run at 2,000 over the same round's at 500).
// Built in Release with TRESQUEL_BENCH; scripts/bench runs it.
#include "bench_programa.h"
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
#include <vector>

namespace {

constexpr int kCuentas = 2000;
constexpr int kRondas = 7;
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

// The builder on its own copy; -1 when the database does not open.
double Builder(const QString& path, int* filas) {
    if (!bench::AbrePrincipal(path)) return -1;
    DB_Dll& db = DBPrincipal();
    ClavePuesto = QStringLiteral("BENCH|USUARIO");
    QStringList formulas;
    const auto t0 = std::chrono::steady_clock::now();
    GeneraAuxiliarRecibo_PagoCobranza(QStringLiteral("CB"), kRecibo.mid(0, 4), kRecibo.mid(4, 8), kRecibo.mid(12, 1),
                                      QString(), formulas, 1, -1);
    const double s = Segundos(t0);
    auto rs = db.AbrirRecordset(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE"));
    *filas = rs && rs->State() == ado::adStateOpen && !rs->Eof() ? rs->Fields(0).Value().toInt() : 0;
    rs.reset();
    ReemplazaDBGlobal(SlotDB::Principal);
    return s;
}

// The baseline on the other copy: each row's queries (texts rewritten
// beforehand) and its row through the prepared INSERT.
double Base(const QString& path, const QList<QStringList>& consultas) {
    sqlite3* c = Abre(path);
    double s = -1;
    {
        bench::Preparada insert(
            c, QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE, IDCOMPLEMENTO, Tipo, COLUMNA1, "
                              "COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, COLUMNA9, "
                              "COLUMNA10, COLUMNA11) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        bool ok = true;
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < consultas.size() && ok; ++i) {
            for (const QString& q : consultas[i]) ok = ok && Exec(c, q);
            const QByteArray n = QByteArray::number(i);
            ok = ok && insert.Ejecuta({"BENCH|USUARIO", "  CB", kRecibo.toUtf8(), "0", "1", "01/03/2024",
                                       "  FC-" + Origen(i).toUtf8(), "100,00", "CUENTA", "CH" + n,
                                       "011-BANCO UNO", "15/03/2024", "10,00", "150,00", "   1", "50,00"});
        }
        if (ok) s = Segundos(t0);
    }
    sqlite3_close(c);
    return s;
}

struct Tamanio {
    int n = 0;
    QString base;
    QList<QStringList> consultas;
    std::vector<double> builder, baseline;
    int filas = 0;
};

}  // namespace

int main(int argc, char** argv) {
    bench::PreparaPrograma();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    bench::EntornoPrograma(dir);

    Tamanio tamanios[2];
    tamanios[0].n = 500;
    tamanios[1].n = 2000;
    for (Tamanio& t : tamanios) {
        t.base = dir.filePath(QStringLiteral("base%1.db").arg(t.n));
        if (!Siembra(t.base, t.n)) return 1;
        for (int i = 0; i < t.n; ++i) {
            QStringList q;
            for (const QString& c : ConsultasDeFila(i)) q << Sqlite(c);
            t.consultas << q;
        }
    }
    for (int r = 0; r < kRondas; ++r) {
        for (int k = 0; k < 2; ++k) {
            Tamanio& t = tamanios[(k + r) % 2];
            const QString b = dir.filePath(QStringLiteral("builder%1_%2.db").arg(t.n).arg(r));
            const QString p = dir.filePath(QStringLiteral("base%1_%2.db").arg(t.n).arg(r));
            if (!QFile::copy(t.base, b) || !QFile::copy(t.base, p)) return 1;
            for (int lado = 0; lado < 2; ++lado) {
                if ((lado + r) % 2 == 0)
                    t.builder.push_back(Builder(b, &t.filas));
                else
                    t.baseline.push_back(Base(p, t.consultas));
            }
            QFile::remove(b);
            QFile::remove(p);
        }
    }
    bool ok = true;
    for (Tamanio& t : tamanios) {
        bool corrio = t.filas == t.n;
        for (double s : t.builder) corrio = corrio && s >= 0;
        for (double s : t.baseline) corrio = corrio && s >= 0;
        if (!corrio) {
            std::fprintf(stderr, "receipt of %d: a run failed (%d rows)\n", t.n, t.filas);
            return 1;
        }
        std::printf("receipt, %d rows, median of %d: builder %.3f s, baseline %.3f s\n", t.n, kRondas,
                    bench::Mediana(t.builder), bench::Mediana(t.baseline));
        const QByteArray nombre = QStringLiteral("receipt %1 rows builder / baseline").arg(t.n).toUtf8();
        ok = bench::Objetivo(nombre.constData(), bench::Razones(t.builder, t.baseline), 2.0) && ok;
    }
    std::printf("receipt time per row: %.3f ms at 500, %.3f ms at 2000\n",
                bench::Mediana(tamanios[0].builder) / tamanios[0].n * 1e3,
                bench::Mediana(tamanios[1].builder) / tamanios[1].n * 1e3);
    ok = bench::Objetivo("receipt time per row 2000 / 500",
                         bench::Razones(tamanios[1].builder, tamanios[0].builder, double(tamanios[0].n) / tamanios[1].n),
                         1.5) &&
         ok;
    return ok ? 0 : 2;
}

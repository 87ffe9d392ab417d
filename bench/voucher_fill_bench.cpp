// The voucher print-table fill as the user waits for it: a 500-line invoice
// built by the builder on the embedded database (a file on disk, opened by
// the program's engine), against a baseline through the sqlite3 C API with
// the program's journal and sync settings, on a copy of the same database in
// the same folder: the lookups each line needs (the setting for proforma
// VAT, the article's supplier code, the lot's customs dispatch for the lot
// text and again for the origin row), each a statement prepared once and
// bound per line with every row and column read, and the rows written by
// one INSERT prepared once and bound per row, each committed on its own.
// 31 pairs, the side going first alternating, each run on a fresh copy;
// the processor time of the thread doing the work (the wall clock beside).
// Targets: the builder at most 2 times the prepared INSERTs (the median of
// the pairs' ratios); the 500-line fill itself (a printed figure, its
// median wall clock) at most 0.5 s on this kind of machine.
// Built in Release with TRESQUEL_BENCH; scripts/bench runs it.
#include "bench_programa.h"
#include "bench_sqlite.h"
#include "data_access/db_dll.h"
#include "data_access/settings_record.h"
#include "platform/quortex2/quortex2.h"
#include "voucher_print_table/aux_mv_cpte.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

constexpr int kLineas = 500;
// Pairs: a run takes a few hundredths of a second, so that on a busy
// machine one pair's ratio may stray far; the median of many holds.
constexpr int kRondas = 31;

using bench::Exec;
using bench::Segundos;

bool Siembra(const QString& path) {
    sqlite3* db = bench::CreaConEsquema(path);
    if (!db) return false;
    bool ok = Exec(db, QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('CANTIDADDECIMALES', '2')")) &&
              Exec(db, QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, ID, IDCOMPLEMENTO, Fecha, Importe, "
                                      "CodCpteAfip) VALUES ('  FC', '000100000045A', 1, 0, '2024-03-15 00:00:00', "
                                      "60500, 1)")) &&
              Exec(db, QStringLiteral("BEGIN"));
    for (int i = 0; i < kLineas && ok; ++i)
        ok = Exec(db, QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, "
                                     "Descripcion, IdUnidad, Cantidad, Importe, Importe_S_IVA, Total, AlicIVA, "
                                     "Nro_Lote, Nro_Serie, PorcDto, Impuestos, CantidadUd, IdUnidadBase, "
                                     "Equiv_UDBase, CANTIDAD_ORIGEN) VALUES ('  FC', '000100000045A', 0, 'A%1', "
                                     "'Artículo %1', 'UN', 1, 121, 100, 121, 21, 'L%1', '1', 0, 0, 1, 'UN', 1, 1)")
                          .arg(i));
    ok = ok && Exec(db, QStringLiteral("COMMIT"));
    sqlite3_close(db);
    return ok;
}

// The builder's fill on its own copy; -1 when the database does not open.
bench::Medida Builder(const QString& path, int* filas) {
    if (!bench::AbrePrincipal(path)) return {};
    DB_Dll& db = DBPrincipal();
    QString tc = QStringLiteral("FC");
    const bench::Cronometro t0;
    GeneraAuxiliarComprobantes(tc, QStringLiteral("0001"), QStringLiteral("00000045"), QStringLiteral("A"),
                               QStringLiteral("0"), 3, {}, {}, {}, {}, {}, {}, {}, false);
    const bench::Medida s = t0.Ahora();
    auto rs = db.AbrirRecordset(QStringLiteral("SELECT COUNT(*) FROM Aux_MV_Cpte"));
    *filas = rs && !rs->Eof() ? rs->Fields(0).Value().toInt() : 0;
    rs.reset();
    // The main connection closes before Qt's database registry goes.
    ReemplazaDBGlobal(SlotDB::Principal);
    return s;
}

// Steps a prepared statement with one value bound, reading every column
// of every row as a recordset does; then resets it.
bool Lee(sqlite3_stmt* st, const QByteArray& valor) {
    if (!valor.isNull()) sqlite3_bind_text(st, 1, valor.constData(), int(valor.size()), SQLITE_STATIC);
    int rc;
    long long suma = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(st); ++i) suma += sqlite3_column_bytes(st, i);
    sqlite3_reset(st);
    return rc == SQLITE_DONE && suma >= 0;
}

// The same work the plain way on the other copy: each line's lookups and its
// row; the other rows (header, words, QR) through the same INSERT.
bench::Medida Preparadas(const QString& path, int filas) {
    sqlite3* c = bench::Abre(path);
    bench::Medida s;
    {
        bench::Preparada insert(
            c, QStringLiteral("INSERT INTO Aux_MV_Cpte (USUARIO, TC, IDCOMPROBANTE, IDCOMPLEMENTO, Tipo, COLUMNA1, "
                              "COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, COLUMNA9, "
                              "COLUMNA10, COLUMNA11, COLUMNA12, COLUMNA13, COLUMNA14, COLUMNA15, CANTIDAD_ORIGEN, "
                              "COLUMNA17, COLUMNA16, PieDePagina) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        sqlite3_stmt* consultas[3] = {};
        const char* textos[3] = {
            "SELECT VALOR, valoraux FROM TA_CONFIGURACION WHERE CLAVE = 'RobaIvaProforma'",
            "SELECT * FROM V_MA_ARTICULOS WHERE LTRIM(RTRIM(idarticulo)) = ?1 LIMIT 1",
            "SELECT * FROM stk_despachos WHERE NroLote = ?1",
        };
        for (int q = 0; q < 3; ++q) sqlite3_prepare_v2(c, textos[q], -1, &consultas[q], nullptr);
        bool ok = consultas[0] && consultas[1] && consultas[2];
        const bench::Cronometro t0;
        for (int i = 0; i < filas && ok; ++i) {
            const QByteArray n = QByteArray::number(i);
            if (i < kLineas) {
                ok = Lee(consultas[0], QByteArray()) && Lee(consultas[1], "A" + n) && Lee(consultas[2], "L" + n) &&
                     Lee(consultas[2], "L" + n);
            }
            ok = ok && insert.Ejecuta({"BENCH|usuario", "  FC", "000100000045A", "0", "IN", "A" + n,
                                       "Artículo " + n, "UN", "1", "121,00", "121,00", "100,00", "L" + n, "1", "0",
                                       "0", "0", "1", "UN", "1", "1", "21", "Artículo " + n, ""});
        }
        if (ok) s = t0.Ahora();
        for (sqlite3_stmt* st : consultas) sqlite3_finalize(st);
    }
    sqlite3_close(c);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    bench::PreparaPrograma();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    bench::EntornoPrograma(dir);
    const QString base = dir.filePath(QStringLiteral("base.db"));
    if (!Siembra(base)) return 1;

    std::vector<bench::Medida> builder, preparadas;
    int filas = 0;
    for (int r = 0; r < kRondas; ++r) {
        const QString b = dir.filePath(QStringLiteral("builder%1.db").arg(r));
        const QString p = dir.filePath(QStringLiteral("preparadas%1.db").arg(r));
        if (!QFile::copy(base, b) || !QFile::copy(base, p)) return 1;
        // Which side goes first alternates, so that a busy machine weighs on both alike.
        for (int lado = 0; lado < 2; ++lado) {
            if ((lado + r) % 2 == 0) {
                builder.push_back(Builder(b, &filas));
            } else {
                // The builder's row count, once known; the lines otherwise.
                preparadas.push_back(Preparadas(p, filas > 0 ? filas : kLineas));
            }
        }
        QFile::remove(b);
        QFile::remove(p);
    }
    std::vector<double> cpuB, cpuP, paredB, paredP;
    for (const bench::Medida& m : builder) {
        if (m.cpu < 0) return 1;
        cpuB.push_back(m.cpu);
        paredB.push_back(m.pared);
    }
    for (const bench::Medida& m : preparadas) {
        if (m.cpu < 0) return 1;
        cpuP.push_back(m.cpu);
        paredP.push_back(m.pared);
    }
    const double mb = bench::Mediana(cpuB), mp = bench::Mediana(cpuP);
    const double wb = bench::Mediana(paredB), wp = bench::Mediana(paredP);
    std::printf("voucher fill, %d lines (%d rows), median of %d, processor time (wall clock): builder %.3f s "
                "(%.3f), prepared statements %.3f s (%.3f)\n",
                kLineas, filas, kRondas, mb, wb, mp, wp);
    const bool ok = bench::Objetivo("voucher fill builder / prepared statements", bench::Razones(cpuB, cpuP), 2.0);
    // A figure for this kind of machine, printed; the exit status follows the ratio only.
    bench::Objetivo("voucher fill 500 lines, seconds", paredB, 0.5);
    return ok ? 0 : 2;
}

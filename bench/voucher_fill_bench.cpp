// The voucher print-table fill: a 500-line invoice built by the builder
// against as many rows written by single autocommitted INSERTs through the
// sqlite3 C API on a copy of the same database. Target: at most 3 times.
// Run a Release build:
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-rel --target voucher_fill_bench
//   build-rel/bin/voucher_fill_bench
#include "bench_sqlite.h"
#include "data_access/db_dll.h"
#include "data_access/settings_record.h"
#include "platform/quortex2/quortex2.h"
#include "voucher_print_table/aux_mv_cpte.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kLineas = 500;

using bench::Abre;
using bench::Exec;
using bench::Segundos;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("TRESQUEL_HOME", dir.path().toUtf8());
    qputenv("TEMP", dir.path().toUtf8());
    const QString base = dir.filePath(QStringLiteral("base.db"));
    const QString copia = dir.filePath(QStringLiteral("copia.db"));
    {
        sqlite3* db = bench::CreaConEsquema(base);
        if (!db) return 1;
        Exec(db, QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('CANTIDADDECIMALES', '2')"));
        Exec(db, QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, ID, IDCOMPLEMENTO, Fecha, Importe, CodCpteAfip) "
                                "VALUES ('  FC', '000100000045A', 1, 0, '2024-03-15 00:00:00', 60500, 1)"));
        Exec(db, QStringLiteral("BEGIN"));
        for (int i = 0; i < kLineas; ++i)
            Exec(db, QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, "
                                    "Descripcion, IdUnidad, Cantidad, Importe, Importe_S_IVA, Total, AlicIVA, "
                                    "Nro_Lote, Nro_Serie, PorcDto, Impuestos, CantidadUd, IdUnidadBase, Equiv_UDBase, "
                                    "CANTIDAD_ORIGEN) VALUES ('  FC', '000100000045A', 0, 'A%1', 'Artículo %1', "
                                    "'UN', 1, 121, 100, 121, 21, 'L%1', '1', 0, 0, 1, 'UN', 1, 1)")
                             .arg(i));
        Exec(db, QStringLiteral("COMMIT"));
        sqlite3_close(db);
        QFile::copy(base, copia);
    }

    quortex2::SetSessionIdentity(QStringLiteral("BENCH"), QStringLiteral("usuario"));
    DB_Dll& db = DBPrincipal();
    db.gServidor = QStringLiteral("SQLITE");
    db.gDBName = base;
    db.gUsuario = QStringLiteral("U");
    db.OpenServerADODB(false, 3, QString(), false, false);
    if (!db.gOpenFlag) return 1;
    Configuracion.CantidadDecimales = QStringLiteral("2");

    auto t0 = std::chrono::steady_clock::now();
    QString tc = QStringLiteral("FC");
    const int fallos = GeneraAuxiliarComprobantes(tc, QStringLiteral("0001"), QStringLiteral("00000045"),
                                                  QStringLiteral("A"), QStringLiteral("0"), 3, {}, {}, {}, {},
                                                  {}, {}, {}, false);
    const double builder = Segundos(t0);

    sqlite3* c = Abre(copia);
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kLineas; ++i)
        Exec(c, QStringLiteral("INSERT INTO Aux_MV_Cpte (USUARIO, TC, IDCOMPROBANTE, IDCOMPLEMENTO, Tipo, COLUMNA1, "
                               "COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, COLUMNA9, "
                               "COLUMNA10, COLUMNA11, COLUMNA12, COLUMNA13, COLUMNA14, COLUMNA15, CANTIDAD_ORIGEN, "
                               "COLUMNA17, COLUMNA16, PieDePagina) VALUES ('BENCH|usuario', '  FC', '000100000045A', "
                               "0, 'IN', 'A%1', 'Artículo %1', 'UN', '1', '121,00', '121,00', '100,00', 'L%1', '1', "
                               "'0', '0', '0', '1', 'UN', '1', 1, 21, 'Artículo %1', '')")
                        .arg(i));
    const double directo = Segundos(t0);
    sqlite3_close(c);

    std::printf("voucher fill, %d lines: builder %.3f s (%d failures), single INSERTs %.3f s, ratio %.2f (target <= 3)\n",
                kLineas, builder, fallos, directo, builder / directo);
    std::fflush(stdout);
    // The main connection closes before Qt's database registry goes.
    ReemplazaDBGlobal(SlotDB::Principal);
    return builder / directo <= 3 ? 0 : 2;
}

// Voucher printing to PDF: invoices of 500 and 2,000 lines, their print rows
// filled by the builder, printed by ImprimirComprobante with reports/FC.rpt
// (printer output redirected to a PDF file), against the engine drawing the
// same Aux_MV_Cpte rows with a plain columns-only definition in the same run.
// Sizes alternate; after a pair of each not counted, 24 pairs each (the
// voucher and the plain drawing, which goes first alternating), in
// processor time. Targets, on the median of the
// pairs' ratios: the voucher at most 1.5 times the plain drawing; its time
// per line at 2,000 at most 1.5 times that at 500 (the k-th voucher at
// 2,000 over the k-th at 500, printed in the same round).
// Run a Release build:
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-rel --target voucher_print_bench
//   build-rel/bin/voucher_print_bench
#include "bench_programa.h"
#include "bench_sqlite.h"
#include "bench_target.h"
#include "data_access/db_dll.h"
#include "data_access/settings_record.h"
#include "platform/quortex2/quortex2.h"
#include "platform/report/report_engine.h"
#include "platform/runtime/operator.h"
#include "voucher_print_table/aux_mv_cpte.h"
#include "voucher_printing/imprimir_comprobante.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using bench::Exec;

const char *kPlano =
    R"({ "formato": "tresquel-reporte", "version": 1, "titulo": "Plano",
  "consulta": "SELECT a.ID AS [Aux_MV_Cpte.ID], a.USUARIO AS [Aux_MV_Cpte.USUARIO], a.COLUMNA1 AS [Aux_MV_Cpte.COLUMNA1], a.COLUMNA2 AS [Aux_MV_Cpte.COLUMNA2], a.COLUMNA3 AS [Aux_MV_Cpte.COLUMNA3], a.COLUMNA4 AS [Aux_MV_Cpte.COLUMNA4], a.COLUMNA5 AS [Aux_MV_Cpte.COLUMNA5], a.COLUMNA6 AS [Aux_MV_Cpte.COLUMNA6], a.COLUMNA7 AS [Aux_MV_Cpte.COLUMNA7], a.COLUMNA8 AS [Aux_MV_Cpte.COLUMNA8] FROM Aux_MV_Cpte a",
  "columnas": [
    { "campo": "Aux_MV_Cpte.COLUMNA1", "titulo": "", "ancho": 1100 }, { "campo": "Aux_MV_Cpte.COLUMNA2", "titulo": "", "ancho": 3600 },
    { "campo": "Aux_MV_Cpte.COLUMNA3", "titulo": "", "ancho": 900 }, { "campo": "Aux_MV_Cpte.COLUMNA4", "titulo": "", "ancho": 1000 },
    { "campo": "Aux_MV_Cpte.COLUMNA5", "titulo": "", "ancho": 1000 }, { "campo": "Aux_MV_Cpte.COLUMNA6", "titulo": "", "ancho": 900 },
    { "campo": "Aux_MV_Cpte.COLUMNA7", "titulo": "", "ancho": 1000 }, { "campo": "Aux_MV_Cpte.COLUMNA8", "titulo": "", "ancho": 1200 } ],
  "orden": [ "+{Aux_MV_Cpte.ID}" ] })";

// Counted rounds; 24 pairs a size.
constexpr int kVueltas = 6;

QString Id(int lineas) {
  return QStringLiteral("0001%1A").arg(lineas, 8, 10, QLatin1Char('0'));
}

void Llena(int lineas) {
  QString tc = QStringLiteral("FC");
  GeneraAuxiliarComprobantes(tc, QStringLiteral("0001"), Id(lineas).mid(4, 8),
                             QStringLiteral("A"), QStringLiteral("0"), 3, {},
                             {}, {}, {}, {}, {}, {}, false);
}

// A job's processor time on this thread: the file writes and the other
// processes of a shared machine stay out of the figure, for both sides.
double Mide(const std::function<void()> &f) {
  const double t0 = bench::CpuHilo();
  f();
  return bench::CpuHilo() - t0;
}

} // namespace

int main(int argc, char **argv) {
  bench::PreparaPrograma(); // the allocator as the program sets it, for both sides
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  bench::EntornoPrograma(dir);
  QFile::copy(QStringLiteral(TRESQUEL_SOURCE_DIR "/reports/FC.rpt"),
              dir.filePath(QStringLiteral("FC.rpt")));
  {
    QFile plano(dir.filePath(QStringLiteral("Plano.rpt")));
    if (!plano.open(QIODevice::WriteOnly))
      return 1;
    plano.write(kPlano);
  }
  const QString base = dir.filePath(QStringLiteral("base.db"));
  const QList<int> tamanos = {500, 2000};
  {
    sqlite3 *db = bench::CreaConEsquema(base);
    if (!db)
      return 1;
    Exec(db, QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) "
                            "VALUES ('CANTIDADDECIMALES', '2'), "
                            "('NOMBRE', 'Empresa'), ('CALLE', 'Calle'), "
                            "('LOCALIDAD', 'Ciudad')"));
    Exec(db, QStringLiteral(
                 "INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('FC-A', ") +
                 QStringLiteral("'%1'").arg(
                     dir.filePath(QStringLiteral("FC.rpt"))
                         .replace(u'\'', QStringLiteral("''"))) +
                 QStringLiteral(")"));
    Exec(db, QStringLiteral("BEGIN"));
    for (int n : tamanos) {
      Exec(db, QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, ID, "
                              "IDCOMPLEMENTO, Fecha, Importe, "
                              "CodCpteAfip) VALUES ('  FC', '%1', %2, 0, "
                              "'2024-03-15 00:00:00', 60500, 1)")
                   .arg(Id(n))
                   .arg(n));
      for (int i = 0; i < n; ++i)
        Exec(db, QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, "
                                "IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, "
                                "Descripcion, IdUnidad, Cantidad, Importe, "
                                "Importe_S_IVA, Total, AlicIVA, "
                                "CantidadUd, IdUnidadBase, Equiv_UDBase, "
                                "CANTIDAD_ORIGEN) VALUES ('  FC', "
                                "'%1', 0, 'A%2', 'Artículo %2', 'UN', 1, 121, "
                                "100, 121, 21, 1, 'UN', 1, 1)")
                     .arg(Id(n))
                     .arg(i));
    }
    Exec(db, QStringLiteral("COMMIT"));
    sqlite3_close(db);
  }

  if (!bench::AbrePrincipal(base))
    return 1;
  report::ReportEngine &motor = report::Engine();
  motor.SetCarpetaAplicacion(dir.path());
  motor.SetQueryRunner(
      [](const QString &sql) { return DBPrincipal().AbrirRecordset(sql); });
  const QString pdf = dir.filePath(QStringLiteral("salida.pdf"));

  // Each pair is the voucher and the plain drawing, back to back: the ratio
  // of a pair sees one state of the machine on both sides.
  QMap<int, std::vector<double>> comprobante, plano, razon;
  QMap<int, qint64> bytesComprobante, bytesPlano;
  // The builder keeps one voucher's rows per user: each size is filled once
  // per round and printed four times both ways. A first round of one pair
  // a size is not counted: the first print of a run reads the fonts and the
  // forms that every later one finds ready.
  for (int vuelta = -1; vuelta < kVueltas; ++vuelta)
    for (int n : tamanos) {
      Llena(n);
      for (int vez = 0; vez < (vuelta < 0 ? 1 : 4); ++vez) {
        // Each job to the same file, so that its size below is this job's
        // (under the redirect, later jobs get numbered files of their own).
        const auto voucher = [&] {
          motor.RedirectPrinterToPdf(pdf);
          const double t = Mide([&] {
            QStringList orden{QString()};
            QString seleccion;
            int destino = motor.ConstanteImpresora();
            bool contable = false;
            ImprimirComprobante(QStringLiteral("FC"), Id(n), QStringLiteral("0"),
                                QStringLiteral("FC"), orden, seleccion,
                                {QString()}, destino, false, QString(),
                                QStringLiteral("Todos"), contable, true);
          });
          bytesComprobante[n] = QFileInfo(pdf).size();
          return t;
        };
        const auto plain = [&] {
          motor.RedirectPrinterToPdf(pdf);
          const double t = Mide([&] {
            motor.SetDestinoReporte(motor.ConstanteImpresora());
            motor.FijarFormulas({QString()});
            motor.Imprimir(
                dir.filePath(QStringLiteral("Plano.rpt")), {QString()},
                QStringLiteral("{Aux_MV_Cpte.USUARIO} = 'BENCH|usuario'"),
                QString());
            motor.Finalizar(30);
          });
          bytesPlano[n] = QFileInfo(pdf).size();
          return t;
        };
        // Which side goes first alternates from pair to pair.
        double c = 0, p = 0;
        if (vez % 2 == 0) {
          c = voucher();
          p = plain();
        } else {
          p = plain();
          c = voucher();
        }
        if (bytesComprobante[n] == 0 || bytesPlano[n] == 0) {
          std::fprintf(stderr, "no PDF for %d lines\n", n);
          return 1;
        }
        if (vuelta < 0)
          continue;
        comprobante[n].push_back(c);
        plano[n].push_back(p);
        razon[n].push_back(c / p);
      }
    }

  bool ok = true;
  for (int n : tamanos) {
    std::printf("%5d lines: ImprimirComprobante %.3f s, plain columns %.3f s "
                "(medians); PDF %lld / %lld bytes\n",
                n, bench::Mediana(comprobante[n]), bench::Mediana(plano[n]),
                static_cast<long long>(bytesComprobante[n]),
                static_cast<long long>(bytesPlano[n]));
    const QByteArray nombre =
        QStringLiteral("ImprimirComprobante / plain columns at %1 lines")
            .arg(n)
            .toUtf8();
    ok = bench::Objetivo(nombre.constData(), razon[n], 1.5) && ok;
  }
  ok = bench::Objetivo("ImprimirComprobante per line at 2,000 / at 500",
                       bench::Razones(comprobante[2000], comprobante[500],
                                      500.0 / 2000),
                       1.5) &&
       ok;
  ReemplazaDBGlobal(SlotDB::Principal);
  return ok ? 0 : 2;
}

// Order tickets on a kitchen printer: ImprimeEnComandera for orders of 500
// and 2,000 items (database reads, the ticket built, one write drained
// through the serial port) over a pseudo-terminal pair whose other end a
// reader thread drains, against a baseline in the same run: the same bytes,
// built beforehand, written by serial::Puerto to the same pty. Targets: the
// customer ticket at most 3 times the baseline at both sizes, the kitchen
// ticket of the same orders (the article read with each line, half the
// descriptions wrapped at blanks over two or three lines) at most 3 times
// at 2,000 items; the time per item at 2,000 at most 1.5 times that at 500.
// Two hundred rounds, each run timed by its own wall clock (bench::RelojPropio:
// the turns other programs take the processor from it left out, the port's
// draining kept), sizes alternating and each program run paired
// with a baseline run, the one going first alternating, with the program's
// allocator and database settings on both sides; each target is the median
// of the rounds' ratios, printed with its spread.
// Prints one line per target (bench_target.h) and ends with status 1 when
// one is missed or the two sides' bytes differ.
// Run a Release build:
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRESQUEL_BENCH=ON
//   cmake --build build-release --target comanda_bench
//   QT_QPA_PLATFORM=offscreen build-release/bin/comanda_bench
#include "bench_programa.h"
#include "bench_sqlite.h"
#include "data_access/db_dll.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/clock.h"
#include "platform/serial/serial_port.h"
#include "support/comanderas_file.h"
#include "support/pty_pair.h"
#include "voucher_printing/imprime_en_comandera.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <thread>
#include <vector>

namespace {

using bench::Exec;

const QByteArray kCorte = QByteArrayLiteral("\x1d\x56\x00");

QString Pedido(int n) { return QStringLiteral("0001%1X").arg(n, 8, 10, QLatin1Char('0')); }

bool Siembra(const QString& path) {
    sqlite3* db = bench::CreaConEsquema(path);
    if (!db) return false;
    bool ok = Exec(db, QStringLiteral("BEGIN"));
    ok = ok && Exec(db, QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('NOMBRE', 'Resto SA')"));
    ok = ok && Exec(db, QStringLiteral("INSERT INTO V_TA_VENDEDORES VALUES ('   1', 'Juan')"));
    for (int n : {500, 2000}) {
        ok = ok && Exec(db, QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, transporte, IdVendedor, Importe) "
                                           "VALUES ('  PE', '%1', '5', '   1', %2)")
                                .arg(Pedido(n))
                                .arg(n * 150));
        for (int i = 0; i < n && ok; ++i)
            ok = Exec(db, QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, "
                                         "Importe, Cantidad) VALUES ('  PE', '%1', '%2', '%3', 150, 1)")
                             .arg(Pedido(n), QString::number(i % 50).rightJustified(25),
                                  i % 2 ? QStringLiteral("Plato del dia numero %1").arg(i)
                                        : QStringLiteral("Milanesa napolitana numero %1 con papas fritas y ensalada")
                                              .arg(i)));
    }
    for (int i = 0; i < 50 && ok; ++i)
        ok = Exec(db, QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, Pesable, talledefault) "
                                     "VALUES ('%1', 'Art %2', 0, 'C')")
                          .arg(QString::number(i).rightJustified(25))
                          .arg(i));
    ok = ok && Exec(db, QStringLiteral("COMMIT"));
    sqlite3_close(db);
    return ok;
}

// Rounds of both sizes and both tickets.
// Rounds: a run takes a few milliseconds of wall clock, so that on a busy
// machine one pair's ratio may stray far (its interquartile range spans a
// factor of two beside eight busy loops); the median of many holds. Two
// hundred take a few seconds.
constexpr int kVueltas = 200;

struct Medida {
    std::vector<double> programa, base;
    QByteArray ticket;  // the program's bytes
    bool iguales = true;
};

}  // namespace

int main(int argc, char** argv) {
    bench::PreparaPrograma();  // the allocator as the program sets it, for both sides
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    bench::EntornoPrograma(dir);
    runtime::SetClock([] { return QDateTime(QDate(2026, 12, 9), QTime(10, 15)); });
    testing_support::ComanderaArchivo estacion;
    estacion.puesto = QStringLiteral("BENCH|usuario");
    estacion.nombre = QStringLiteral("COCINA");
    estacion.puerto = QStringLiteral("COM3");
    estacion.encabezado1Sw = estacion.comprobanteSw = estacion.pieSw = QStringLiteral("S");
    estacion.pie = QStringLiteral("Gracias");
    testing_support::EscribeComanderas(dir.filePath(QStringLiteral("Comanderas.cfg")), {estacion});

    const QString base = dir.filePath(QStringLiteral("base.db"));
    if (!Siembra(base)) return 2;
    if (!bench::AbrePrincipal(base)) return 2;

    testing_support::PtyPair pty;
    if (!pty.ok()) return 2;
    qputenv("TRESQUEL_COM3", pty.slavePath().toLocal8Bit());

    // [0] the customer ticket (the targets), [1] the kitchen ticket of the
    // same orders (every line is the kitchen's: printed as a figure only).
    Medida medidas[2][2];
    const int tamanos[2] = {500, 2000};
    for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
        for (int i = 0; i < 2; ++i) {
            const int k = vuelta % 2 ? 1 - i : i;  // sizes alternate
            for (int cocina = 0; cocina < 2; ++cocina) {
                Medida& m = medidas[cocina][k];
                const auto programa = [&] {
                    const bench::RelojPropio reloj;
                    ImprimeEnComandera(QStringLiteral("PE"), Pedido(tamanos[k]), QStringLiteral("Comandera : COCINA"),
                                       cocina == 1, false);
                    const QByteArray ticket = pty.take(kCorte, 30000);
                    m.programa.push_back(reloj.Segundos());
                    // The clock is fixed: every run of an order gives the same bytes.
                    m.iguales = m.iguales && (m.ticket.isEmpty() || ticket == m.ticket) && ticket.endsWith(kCorte);
                    m.ticket = ticket;
                };
                // The baseline: the order's bytes through the same port and pty.
                const auto baseline = [&] {
                    const bench::RelojPropio reloj;
                    serial::Puerto puerto(pty.slavePath());
                    puerto.Abrir();
                    puerto.Escribir(m.ticket);
                    puerto.Cerrar();
                    const QByteArray otra = pty.take(kCorte, 30000);
                    m.base.push_back(reloj.Segundos());
                    m.iguales = m.iguales && otra == m.ticket;
                };
                // The program first in the first round: the baseline writes its bytes.
                bench::Alterna(vuelta, programa, baseline);
            }
        }
    }
    bool ok = true;
    for (int cocina = 0; cocina < 2; ++cocina) {
        for (int k = 0; k < 2; ++k) {
            const Medida& m = medidas[cocina][k];
            const char* que = cocina ? "kitchen ticket" : "order";
            std::printf("%s of %d items (%lld bytes), median of %d: ImprimeEnComandera %.2f ms, baseline %.2f ms%s\n",
                        que, tamanos[k], static_cast<long long>(m.ticket.size()), kVueltas,
                        bench::Mediana(m.programa) * 1e3, bench::Mediana(m.base) * 1e3,
                        m.iguales ? "" : ", BYTES DIFFER");
            ok = m.iguales && m.ticket.size() > 200 && ok;
            if (cocina && k == 0) continue;  // the kitchen's target is at 2,000
            const QByteArray nombre = QStringLiteral("ImprimeEnComandera %1 / baseline at %2 items")
                                          .arg(QLatin1String(cocina ? "kitchen ticket" : "customer ticket"))
                                          .arg(tamanos[k])
                                          .toUtf8();
            ok = bench::Objetivo(nombre.constData(), bench::Razones(m.programa, m.base), 3.0) && ok;
        }
    }
    std::printf("time per item, median of %d: %.4f ms at 500, %.4f ms at 2000\n", kVueltas,
                bench::Mediana(medidas[0][0].programa) / tamanos[0] * 1e3,
                bench::Mediana(medidas[0][1].programa) / tamanos[1] * 1e3);
    ok = bench::Objetivo("ImprimeEnComandera time per item 2000 / 500",
                         bench::Razones(medidas[0][1].programa, medidas[0][0].programa, double(tamanos[0]) / tamanos[1]),
                         1.5) &&
         ok;
    ReemplazaDBGlobal(SlotDB::Principal);
    return ok ? 0 : 1;
}

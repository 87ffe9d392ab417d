// The article lookup over a large table, as long as a user waits for it:
// ConsultaSearch("V_MA_ARTICULOS") with the default definitions and no
// "TopConsArt" (1,000 rows), until its list window is filled, shown and
// painted, then closed by the bench's operator and released. The baseline
// does what a plain program would for the same sight: the same rewritten
// statement read through the sqlite3 C API into a QStandardItemModel, a
// QTableView over it shown and painted, then closed and released.
// 100,000 and 1,000,000 articles built from db/schema.sql, a tenth of them
// suspended, each in a database of its own. Ten rounds; in each, a block
// of ten runs at each size (the size going first alternating), the main
// connection opened on that size's database and one untimed lookup and
// baseline first (the first lookup on a connection loads fonts and fills
// the caches every later one finds); within a block the two sides in
// alternation. Each target is the median of run-by-run ratios (a busy
// moment slows both sides of a run), printed with their spread.
// Targets: the lookup at most 2 times the baseline at both sizes, and the
// 1,000,000-row lookup at most 1.5 times the 100,000-row one (run i of one
// size's block over run i of the other size's block of the same round).
// Built in Release with TRESQUEL_BENCH; scripts/bench runs it.
#include "data_access/db_dll.h"
#include "lookup/consultas_kvx.h"
#include "lookup/lib_cls_cons3.h"
#include "lookup/lib_frm_cons3.h"
#include "platform/ado/schema_loader.h"
#include "platform/ado/sqlite_dialect.h"
#include "platform/ado/sqlite_functions.h"
#include "platform/runtime/allocator.h"
#include "platform/runtime/operator.h"
#include "bench_target.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

// The lookup window's size, given to the baseline's view so both paint the
// same area.
QSize tamanioVentana(640, 400);

// Shows a window and waits until it is laid out and painted, as a user
// would see it. The bench may run the event loop; the program never does.
void MuestraYPinta(QWidget& w) {
    w.show();
    QCoreApplication::processEvents();
    w.repaint();
}

// Shows every form until painted, then closes it; any box counts as a
// failure of the bench.
class OperadorBench : public runtime::Operator {
public:
    int cajas = 0;
    int MsgBox(const QString& prompt, int, const QString&) override {
        ++cajas;
        std::fprintf(stderr, "box: %s\n", prompt.toUtf8().constData());
        return runtime::vbIgnore;
    }
    QString InputBox(const QString&, const QString&, const QString&, bool* c) override {
        if (c) *c = true;
        return {};
    }
    int RunModal(QDialog& form) override {
        MuestraYPinta(form);
        tamanioVentana = form.size();
        form.reject();
        return QDialog::Rejected;
    }
    void EsperaNoModal(QDialog& form, std::function<bool()>) override { form.reject(); }
    void End() override {}
};

void Llena(const QString& ruta, int desde, int hasta) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    ado::RegisterSqliteFunctions(h);
    const QByteArray sql = QStringLiteral(
        "BEGIN; WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
        "INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, CuentaProveedor, Suspendido, PuntoPedido, "
        "Stock, Precio1) SELECT printf('%25d', i), 'Articulo ' || ((i * 7919) % 1000003), 'P' || (i % 300), "
        "CASE WHEN i % 10 = 0 THEN 1 ELSE 0 END, i % 20, i % 37, i * 1.5 FROM n; COMMIT;")
                               .arg(desde)
                               .arg(hasta)
                               .toUtf8();
    char* error = nullptr;
    if (sqlite3_exec(h, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "fill: %s\n", error);
        sqlite3_free(error);
    }
    sqlite3_close(h);
}

// The rewritten statement read row by row into a plain item model, and a
// table view over it shown until painted, on a connection kept open like
// the program's.
double Base(sqlite3* h, const QString& sql, long long* filas) {
    const QByteArray texto = ado::dialect::RewriteStatement(sql).toUtf8();
    const auto t0 = std::chrono::steady_clock::now();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, texto.constData(), -1, &st, nullptr);
    const int columnas = sqlite3_column_count(st);
    QStandardItemModel modelo(0, columnas);
    for (int i = 0; i < columnas; ++i)
        modelo.setHorizontalHeaderItem(i, new QStandardItem(QString::fromUtf8(sqlite3_column_name(st, i))));
    while (sqlite3_step(st) == SQLITE_ROW) {
        QList<QStandardItem*> fila;
        fila.reserve(columnas);
        for (int i = 0; i < columnas; ++i)
            fila << new QStandardItem(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                                        sqlite3_column_bytes(st, i)));
        modelo.appendRow(fila);
    }
    sqlite3_finalize(st);
    {
        QTableView vista;
        vista.setModel(&modelo);
        vista.verticalHeader()->hide();
        vista.resize(tamanioVentana);
        MuestraYPinta(vista);
        vista.close();
    }
    const double s = bench::Segundos(t0);
    *filas = modelo.rowCount();
    return s;
}

double Consulta() {
    const auto t0 = std::chrono::steady_clock::now();
    Lib_ClsCons3& c = ClsCons3();
    c.CampoDevuelto = QStringLiteral("IdArticulo");
    QString campo, where;
    c.ConsultaSearch(QStringLiteral("V_MA_ARTICULOS"), nullptr, QString(), campo, where);
    return bench::Segundos(t0);
}

// What a lookup cannot do without, timed apart to show where its floor lies:
// the list form made and released with nothing loaded, and the statement
// read through the program's own data access (every row, every field).
double FormaSola() {
    const auto t0 = std::chrono::steady_clock::now();
    { Lib_FrmCons3 forma; }
    return bench::Segundos(t0);
}

double SentenciaPrograma(const QString& sql) {
    const auto t0 = std::chrono::steady_clock::now();
    auto rs = DBPrincipal().AbrirRecordset(sql);
    long long suma = 0;
    if (rs->State() == ado::adStateOpen) {
        for (; !rs->Eof(); rs->MoveNext())
            for (int i = 0; i < rs->FieldCount(); ++i) suma += rs->Fields(i).Value().toString().size();
        DBPrincipal().CierraRecordset(rs);
    }
    return bench::Segundos(t0) + (suma < 0);
}

}  // namespace

int main(int argc, char** argv) {
    runtime::TuneAllocator();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir carpeta;
    qputenv("TRESQUEL_HOME", carpeta.path().toUtf8());
    qputenv("TEMP", carpeta.path().toUtf8());
    QApplication app(argc, argv);
    OperadorBench operador;
    runtime::SetOperator(&operador);

    struct Tamanio {
        int articulos = 0;
        QString ruta;
        sqlite3* h = nullptr;
        std::vector<double> consultas, bases, formas, programa;
        long long filas = 0;
    };
    Tamanio tamanios[2];
    for (int k = 0; k < 2; ++k) {
        tamanios[k].articulos = k == 0 ? 100000 : 1000000;
        tamanios[k].ruta = carpeta.filePath(QStringLiteral("bench-%1.db").arg(tamanios[k].articulos));
    }
    ado::CreateDatabase(tamanios[0].ruta, {QStringLiteral(TRESQUEL_SOURCE_DIR "/db/schema.sql")});
    Llena(tamanios[0].ruta, 1, tamanios[0].articulos);
    if (!QFile::copy(tamanios[0].ruta, tamanios[1].ruta)) return 1;
    Llena(tamanios[1].ruta, tamanios[0].articulos + 1, tamanios[1].articulos);

    DB_Dll& db = DBPrincipal();
    db.gServidor = QStringLiteral("SQLITE");
    db.gUsuario = QStringLiteral("U");

    const QString sql = QStringLiteral(
        "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  with(nolock)  WHERE SUSPENDIDO = 0 "
        "ORDER BY DESCRIPCION");
    for (Tamanio& t : tamanios) {
        sqlite3_open_v2(t.ruta.toUtf8().constData(), &t.h, SQLITE_OPEN_READONLY, nullptr);
        ado::RegisterSqliteFunctions(t.h);
    }
    constexpr int kRondas = 10, kBloque = 10;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        for (int i = 0; i < 2; ++i) {
            Tamanio& t = tamanios[ronda % 2 ? 1 - i : i];
            db.gDBName = t.ruta;
            db.OpenServerADODB(false, 3, QString(), false, false);
            ReemplazaClsCons3();
            ClsCons3().gRutaMascaraConsultas = carpeta.filePath(QStringLiteral("consultas.kvx"));
            ClsCons3().gUsarMascarasConsultas = true;
            QFile::remove(ClsCons3().gRutaMascaraConsultas);
            CreaConsultasDefault();
            // Untimed: the first lookup on the connection.
            Consulta();
            Base(t.h, sql, &t.filas);
            for (int k = 0; k < kBloque; ++k) {
                t.consultas.push_back(Consulta());
                t.bases.push_back(Base(t.h, sql, &t.filas));
                t.formas.push_back(FormaSola());
                t.programa.push_back(SentenciaPrograma(sql));
            }
        }
    }
    bool bien = true;
    for (Tamanio& t : tamanios) {
        sqlite3_close(t.h);
        const double consulta = bench::Mediana(t.consultas), base = bench::Mediana(t.bases);
        std::printf("%8d articles: lookup %.2f ms (best %.2f), baseline %.2f ms (best %.2f) (%lld rows)\n",
                    t.articulos, consulta * 1000, *std::min_element(t.consultas.begin(), t.consultas.end()) * 1000,
                    base * 1000, *std::min_element(t.bases.begin(), t.bases.end()) * 1000, t.filas);
        std::printf("%8d articles: the list form alone %.2f ms; the statement through the program's data access %.2f ms\n",
                    t.articulos, bench::Mediana(t.formas) * 1000, bench::Mediana(t.programa) * 1000);
        const QByteArray nombre =
            QStringLiteral("article lookup window / plain table view, %1 articles").arg(t.articulos).toUtf8();
        bien = bench::Objetivo(nombre.constData(), bench::Razones(t.consultas, t.bases), 2.0) && bien;
    }
    bien = bench::Objetivo("article lookup 1,000,000 / 100,000",
                           bench::Razones(tamanios[1].consultas, tamanios[0].consultas), 1.5) &&
           bien;
    if (operador.cajas) bien = false;
    runtime::SetOperator(nullptr);
    return bien ? 0 : 1;
}

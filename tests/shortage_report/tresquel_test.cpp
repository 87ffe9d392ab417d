// The main form on the embedded database: its load runs the start-up, the
// fields drive the real lookups through the scripted operator, and the
// report goes to a preview, to the printer redirected to a PDF, or saved
// for the send form.
#include "program/inicio_fixture.h"

#include "lookup/lib_frm_cons3.h"
#include "messaging/frm_enviar.h"
#include "platform/quortex2/date_picker.h"
#include "platform/report/qt_report_engine.h"
#include "platform/runtime/keys.h"
#include "platform/runtime/qt_operator.h"
#include "shortage_report/t_bar_rep.h"
#include "shortage_report/tresquel.h"
#include "support/pdf_text.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <memory>

namespace shortage_report_test {
namespace {

using runtime::vbKeyEscape;
using runtime::vbKeyF2;
using runtime::vbKeyF5;
using runtime::vbKeyF6;
using runtime::vbKeyF7;

using testing_support::PdfText;

// Makes an SQL text literal: D'Alessio becomes 'D''Alessio'. The data here holds apostrophes, so
// values that may contain one go through it.
QString Lit(const QString& v) { return u'\'' + QString(v).replace(u'\'', QStringLiteral("''")) + u'\''; }

// Gives each test a small set of articles and shortages, its own copy of the report and a printer
// that writes to a PDF. The form is not made here: a test first adds the settings or files it
// needs and then calls Carga, which runs the load. The report engine and the mail hook are shared
// beyond one test, so TearDown puts them back.
class TresquelTest : public program_test::InicioTest {
protected:
    void SetUp() override {
        InicioTest::SetUp();
        // The report is copied into the test's folder, so a test can delete or replace it without
        // touching the source tree.
        QFile rpt(testing_support::SourceDir() + QStringLiteral("/reports/TresquelManual.rpt"));
        ASSERT_TRUE(rpt.open(QIODevice::ReadOnly));
        folder.write(QStringLiteral("TresquelManual.rpt"), rpt.readAll());
        Config(QStringLiteral("NOMBRE"), QStringLiteral("D'Alessio Hnos. S.A."));
        // Category codes are stored right-aligned to four characters, so 1 is kept as '   1'.
        for (const char* r : {"   1", "   2", "   3"})
            base.exec(QStringLiteral("INSERT INTO V_TA_RUBROS VALUES ('%1', 'Rubro %2')").arg(QLatin1String(r), QString::fromLatin1(r).trimmed()));
        base.exec(QStringLiteral("INSERT INTO V_TA_TIPOARTICULO VALUES ('   1', 'Reventa')"));
        for (int p = 1; p <= 4; ++p)
            base.exec(QStringLiteral("INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL) VALUES ('211000%1', 'Proveedor %1')").arg(p));
        // Articles 10001..10010: supplier 2110001..2110004 in turn, category 1..3.
        for (int a = 10001; a <= 10010; ++a)
            base.exec(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor) "
                                     "VALUES (%1, 'Faltante %2', '   %3', '   1', '211000%4')")
                          .arg(Lit(QString::number(a).rightJustified(25)), QString::number(a))
                          .arg((a - 10001) % 3 + 1)
                          .arg((a - 10001) % 4 + 1));
        // "In" and "out" refer to suppliers 2110001 to 2110003 in June 2021. The rows sit close to
        // the limits: 15:40 on the last day must be included, five minutes past midnight on 1 July
        // must not. Articles 10006 to 10009 have no shortage at all.
        Falta(QStringLiteral("2021-06-30 15:40:00"), 10001);  // supplier 1: in
        Falta(QStringLiteral("2021-07-01 00:05:00"), 10002);  // supplier 2, July: out
        Falta(QStringLiteral("2021-06-01 08:00:00"), 10003);  // supplier 3: in
        Falta(QStringLiteral("2021-06-15 10:00:00"), 10004);  // supplier 4: out
        Falta(QStringLiteral("2021-05-31 23:59:00"), 10005);  // supplier 1, May: out
        Falta(QStringLiteral("2021-06-10 11:00:00"), 10010);  // supplier 2: in
        pdf = folder.file(QStringLiteral("impresora.pdf"));
        report::Engine().RedirectPrinterToPdf(pdf);
    }
    void TearDown() override {
        // A preview is not modal and can still be open when a test ends, so it is deleted before
        // the form goes.
        if (QWidget* v = Motor().UltimaVistaPrevia()) delete v;
        form.reset();
        // The engine serves the following tests too; an empty path ends the redirection to this
        // test's file.
        report::Engine().RedirectPrinterToPdf(QString());
        report::Engine().Opcion(QStringLiteral("PrintFileName"), QString());
        // A test's hook may refer to its local variables, which no longer exist at this point.
        SetEnvioCorreoReporte(nullptr);
        InicioTest::TearDown();
    }

    // The cast is unchecked, so the installed engine has to be a QtReportEngine. It gives access
    // to the preview and other state that the general interface does not show.
    static report::QtReportEngine& Motor() { return static_cast<report::QtReportEngine&>(report::Engine()); }

    // Adds a row and replaces none. The tests call it before Carga, so that the form finds the
    // setting when it loads.
    void Config(const QString& clave, const QString& valor) {
        base.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES (%1, %2)").arg(Lit(clave), Lit(valor)));
    }
    // The code is padded to 25 characters as in the article table, 20 blanks before 10001, or the
    // two would not join. The description is the text that Articulos later searches for.
    void Falta(const QString& fecha, int articulo) {
        base.exec(QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) "
                                 "VALUES ('%1', %2, 'Faltante %3', 'MGOMEZ')")
                      .arg(fecha, Lit(QString::number(articulo).rightJustified(25)))
                      .arg(articulo));
    }

    // The new form replaces the previous one, so a reference from an earlier call is dead after
    // this.
    Tresquel& Carga() {
        form = std::make_unique<Tresquel>();
        form->Form_Load();
        return *form;
    }
    // Finds a field by name whatever the case: "fecha_hasta" gives 9, the place of FECHA_Hasta. An
    // unknown name gives -1.
    int Indice(const QString& nombre) const {
        for (int i = 0; i < form->CantidadCampos(); ++i)
            if (form->txtFields(i)->objectName().compare(nombre, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    // Hands the event straight to the field, so the form reacts as if focused even when its window
    // was never shown. The real keyboard focus does not move.
    void Foco(int index) {
        QFocusEvent entra(QEvent::FocusIn);
        QApplication::sendEvent(form->txtFields(index), &entra);
    }
    // The shortages a PDF lists, by article code.
    static QList<int> Articulos(const QString& texto) {
        // The search goes through the codes in ascending order, so the result is sorted and free
        // of repeats however the report orders its lines.
        QList<int> vistos;
        for (int a = 10001; a <= 10010; ++a)
            if (texto.contains(QStringLiteral("Faltante %1").arg(a))) vistos << a;
        return vistos;
    }

    std::unique_ptr<Tresquel> form;
    QString pdf;
};

TEST_F(TresquelTest, LoadRunsTheStartUpAndSetsTheForm) {
    // Set before the load, this 120 is the value the wait further down looks for. Until the window
    // is shown the time-out must stay at 360.
    Estadisticas().exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('TIMEOUT', '120')"));
    Tresquel& f = Carga();
    EXPECT_EQ(f.windowTitle(), "Faltantes de Stock REGISTRADOS MANUALMENTE");
    EXPECT_EQ(f.height(), 333);
    EXPECT_EQ(f.Marco("frmCodigo")->title(), "Código");
    EXPECT_FALSE(f.TBarRep1()->BotonConsulta());
    // Only the statistics connection waits for the first paint: a window
    // never shown has its access-log row, and the start-up ran under the
    // session's time-out.
    EXPECT_EQ(Filas("Control_Acceso"), 1);
    EXPECT_EQ(DBPrincipal().gCnn->CommandTimeout, 360);
    f.show();
    // The wait runs the event loop, which the late connection needs, and returns as soon as the
    // value appears. Ten seconds is only the limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return DBPrincipal().gCnn->CommandTimeout == 120; }, 10000));
    // Showing the window must not add a second access row.
    EXPECT_EQ(Filas("Control_Acceso"), 1);
    EXPECT_NE(f.findChild<QObject*>("SkinFramework1"), nullptr);
    // The fields: names, lookup tables, lengths, each wide enough for its longest value.
    const QStringList nombres{"codigo_desde", "codigo_Hasta", "rubros_desde", "rubros_Hasta", "prov_desde",
                              "prov_Hasta",   "TIPO_desde",   "TIPO_hasta",   "FECHA_desde", "FECHA_Hasta"};
    const QList<int> largos{25, 25, 4, 4, 15, 15, 4, 4, 10, 10};
    ASSERT_EQ(f.CantidadCampos(), 10);
    for (int i = 0; i < 10; ++i) {
        QLineEdit* c = f.txtFields(i);
        EXPECT_EQ(c->objectName(), nombres[i]);
        EXPECT_EQ(c->maxLength(), largos[i]);
        // The last two fields hold dates and are measured with a date, the others with as many
        // zeros as they accept characters.
        const QString muestra = i >= 8 ? QStringLiteral("30/06/2021") : QString(largos[i], u'0');
        EXPECT_GE(c->width(), c->fontMetrics().horizontalAdvance(muestra)) << i;
    }
    EXPECT_EQ(f.txtFields(2)->property("Tag").toString(), "V_TA_RUBROS");
    f.AjustaAlto(true);
    EXPECT_EQ(f.height(), 391);
    // The layout fits the short height: nothing below the last frame is cut.
    f.AjustaAlto(false);
    f.show();
    // The layout has to settle before positions are measured.
    QApplication::processEvents();
    EXPECT_EQ(f.height(), 333);
    // The point at the frame's full height is its lower edge, mapped into the form's coordinates.
    // It may touch the form's bottom but not pass it.
    const QWidget* ultimo = f.Marco("Frame5");
    EXPECT_LE(ultimo->mapTo(&f, QPoint(0, ultimo->height())).y(), f.height());
}

TEST_F(TresquelTest, TheCodeFrameTakesTheArticleNameInProperCase) {
    // Without this setting the frame reads "Código", as the load test shows.
    Config(QStringLiteral("NombreArticulos"), QStringLiteral("ARTÍCULOS"));
    EXPECT_EQ(Carga().Marco("frmCodigo")->title(), "Artículos");
}

// A database made as the README says (schema.sql, then inicial.sql) shows
// the main window with the same titles as the demo database.
TEST_F(TresquelTest, ANewDatabaseShowsTheDemosTitles) {
    // Builds a database from the given scripts, loads the form on it and returns the window title
    // plus each frame and label as name=text. It runs twice on the same file name, so it has to
    // let go of everything it opened.
    const auto titulos = [&](const QStringList& scripts) {
        Limpia();
        // The global connection is replaced before the old file is removed and built again.
        ReemplazaDBGlobal(SlotDB::Principal);
        const QString archivo = folder.file(QStringLiteral("titulos.db"));
        QFile::remove(archivo);
        testing_support::TestDatabase nueva(archivo);
        for (const QString& s : scripts) nueva.loadScript(s);
        // Points the next load at the file just built instead of the fixture's own database.
        linea = QStringLiteral("@server=SQLITE; @dbname=%1; @usuario=ADMIN; @Password=;").arg(archivo);
        Tresquel& f = Carga();
        QStringList vistos{f.windowTitle()};
        for (const QGroupBox* g : f.findChildren<QGroupBox*>()) vistos << g->objectName() + u'=' + g->title();
        for (const QLabel* l : f.findChildren<QLabel*>()) vistos << l->objectName() + u'=' + l->text();
        form.reset();
        // Closed so that the file is free for the next run.
        DBPrincipal().gCnn->Close();
        return vistos;
    };
    const QStringList demo = titulos({QStringLiteral("db/demo.sql")});
    const QStringList nueva = titulos({QStringLiteral("db/inicial.sql")});
    // Guards the comparison below: two databases that both lacked the setting would also agree
    // with each other.
    EXPECT_TRUE(demo.contains(QStringLiteral("frmCodigo=Artículos")));
    EXPECT_EQ(nueva, demo);
}

TEST_F(TresquelTest, ToolbarKeysAndCaptions) {
    Tresquel& f = Carga();
    // The captions stand in the same order as the keys that TBarRep::Claves() returns, as the loop
    // pairs them by index.
    const QStringList textos{"[F5] Pantalla", "[F6] Impresora", "[F7] Mensaje", "[F2] Consultar", "[ESC] Cerrar"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f.TBarRep1()->Boton(TBarRep::Claves()[i])->text(), textos[i]);
    // Style 0 draws raised buttons and style 1 flat ones, seen here through autoRaise.
    f.TBarRep1()->setProperty("StyleBar", 0);
    EXPECT_FALSE(f.TBarRep1()->Boton("PANTALLA")->autoRaise());
    f.TBarRep1()->setProperty("StyleBar", 1);
    EXPECT_TRUE(f.TBarRep1()->Boton("PANTALLA")->autoRaise());
    // Consultar follows the focused field's lookup table.
    Foco(0);
    EXPECT_TRUE(f.TBarRep1()->Boton("CONSULTAR")->isEnabled());
}

TEST_F(TresquelTest, TheFocusedFieldShowsTheSettingsColours) {
    // The number holds blue, green and red from the high byte down: 12648447 is C0FFFF in
    // hexadecimal, so red and green are 255 and blue is 192. As a web colour that reads #ffffc0.
    Config(QStringLiteral("CFONDO"), QStringLiteral("12648447"));
    Tresquel& f = Carga();
    Foco(4);
    EXPECT_EQ(f.CampoActual(), 4);
    EXPECT_EQ(f.txtFields(4)->palette().color(QPalette::Base), QColor(255, 255, 192));
    EXPECT_TRUE(f.txtFields(4)->styleSheet().contains("#ffffc0"));
    // Losing the focus has to bring back black on white, or the colours would stay on each field
    // visited.
    QFocusEvent sale(QEvent::FocusOut);
    QApplication::sendEvent(f.txtFields(4), &sale);
    EXPECT_EQ(f.txtFields(4)->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(f.txtFields(4)->palette().color(QPalette::Text), QColor(Qt::black));
}

TEST_F(TresquelTest, PrinterGivesExactlyTheShortagesOfTheRanges) {
    Tresquel& f = Carga();
    f.SetCampo("prov_desde", "2110001");
    f.SetCampo("prov_hasta", "2110003");
    f.SetCampo("fecha_desde", "01/06/2021");
    f.SetCampo("fecha_hasta", "30/06/2021");
    // The key is pressed in the last field filled in, so the request must work from there and use
    // the values just set.
    f.PulsaTecla(Indice("fecha_hasta"), vbKeyF6);
    const QString texto = PdfText(pdf);
    EXPECT_EQ(Articulos(texto), (QList<int>{10001, 10003, 10010})) << texto.toStdString();
    // The upper bound is typed as a bare date, yet a shortage at 15:40 on that day belongs to the
    // range.
    EXPECT_TRUE(texto.contains("30/06/2021 15:40"));
    EXPECT_TRUE(texto.contains("D'Alessio Hnos. S.A."));
    EXPECT_TRUE(texto.contains("Página 1 de 1"));
    EXPECT_EQ(Motor().ValorNumerico(), 20);
    EXPECT_TRUE(Motor().Interruptor1() && Motor().Interruptor2());
    EXPECT_TRUE(op.boxes.isEmpty());
}

// The wrapped columns break between words: the longest single words of the
// demo's article types fit the type column on the printed page.
TEST_F(TresquelTest, ThePrintedTypeColumnKeepsItsWordsWhole) {
    base.exec(QStringLiteral("INSERT INTO V_TA_TIPOARTICULO VALUES ('   2', 'Mercadería de reventa')"));
    base.exec(QStringLiteral("INSERT INTO V_TA_TIPOARTICULO VALUES ('   3', 'Promociones')"));
    // Articles 10001 and 10003 both have shortages and no range is typed, so both types are
    // certain to be printed.
    base.exec(QStringLiteral("UPDATE V_MA_ARTICULOS SET IdTipo = '   2' WHERE IdArticulo = %1").arg(Lit(QString::number(10001).rightJustified(25))));
    base.exec(QStringLiteral("UPDATE V_MA_ARTICULOS SET IdTipo = '   3' WHERE IdArticulo = %1").arg(Lit(QString::number(10003).rightJustified(25))));
    Tresquel& f = Carga();
    f.PulsaBoton("impresora");
    const QString texto = PdfText(pdf);
    // A word split over two lines would not be found whole in the extracted text.
    for (const char* palabra : {"Mercadería", "reventa", "Promociones"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(palabra))) << palabra << "\n" << texto.toStdString();
}

TEST_F(TresquelTest, CodePatternsAndAwkwardCodes) {
    Tresquel& f = Carga();
    struct Caso {
        QString desde, hasta;
        QList<int> esperados;
    };
    // Typed codes are matched against codes padded with blanks to 25 characters, so "10002" has to
    // be padded before it is compared. Twenty-five nines fill the width and sort after every
    // padded code, which gives an empty report.
    const QList<Caso> casos{
        {"1000*", "", {10001, 10002, 10003, 10004, 10005}},   // a pattern is not padded
        {"10002", "10004", {10002, 10003, 10004}},
        {"", "", {10001, 10002, 10003, 10004, 10005, 10010}},  // nothing typed: the whole report
        {"1'0", "1'0", {}},                                     // an apostrophe is only a value
        {QString(25, u'9'), "", {}},
    };
    for (const Caso& c : casos) {
        // Setting the redirection again starts over at the first file name; without it a second
        // print would go to impresora-2.pdf.
        report::Engine().RedirectPrinterToPdf(pdf);  // each case's print goes to the same file
        f.SetCampo("codigo_desde", c.desde);
        f.SetCampo("codigo_hasta", c.hasta);
        f.PulsaBoton("impresora");
        const QString texto = PdfText(pdf);
        EXPECT_EQ(Articulos(texto), c.esperados) << c.desde.toStdString();
        // An empty selection still prints a page, which tells it apart from a print that never
        // happened.
        EXPECT_TRUE(texto.contains("Página 1 de 1")) << c.desde.toStdString();
    }
    EXPECT_TRUE(op.boxes.isEmpty());
}

// A code holding the wildcard character: the typed pattern's "*" is a
// wildcard still, so "AB*" selects article "AB*1".
TEST_F(TresquelTest, APatternSelectsACodeHoldingAStar) {
    base.exec(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor) "
                             "VALUES (%1, 'Faltante AB*1', '   1', '   1', '2110001')")
                  .arg(Lit(QStringLiteral("AB*1").rightJustified(25))));
    base.exec(QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) "
                             "VALUES ('2021-06-20 09:00:00', %1, 'Faltante AB*1', 'MGOMEZ')")
                  .arg(Lit(QStringLiteral("AB*1").rightJustified(25))));
    Tresquel& f = Carga();
    // The last case shows that the pattern's end counts: AB*1 does not end in 2. In "*1" the
    // wildcard also covers the blanks that pad the stored code.
    const struct {
        const char* desde;
        bool incluido;
    } casos[] = {{"AB*", true}, {"A*", true}, {"*1", true}, {"AB*2", false}};
    for (const auto& c : casos) {
        report::Engine().RedirectPrinterToPdf(pdf);  // each case's print goes to the same file
        f.SetCampo("codigo_desde", QString::fromUtf8(c.desde));
        f.SetCampo("codigo_hasta", QString());
        f.PulsaBoton("impresora");
        const QString texto = PdfText(pdf);
        EXPECT_EQ(texto.contains("Faltante AB*1"), c.incluido) << c.desde;
        EXPECT_TRUE(texto.contains("Página 1 de 1")) << c.desde;
    }
    EXPECT_TRUE(op.boxes.isEmpty());
}

// Each bad range goes to both the printer and the screen, as the two must refuse it alike. The
// answer is scripted before the key is pressed, together with the text and title the message has
// to show.
TEST_F(TresquelTest, ARejectedRangeIsShownAndNothingIsPrinted) {
    Tresquel& f = Carga();
    struct Caso {
        QString desde, hasta, mensaje;
    };
    const QList<Caso> casos{
        {"30/06/2021", "01/06/2021", "Fecha Desde Mayor que Hasta , Campo : {v_mv_faltantes.Fechahora}"},
        {"31/02/2021", "", "Fecha Desde Incorrecta , Campo : {v_mv_faltantes.Fechahora}"},
        {"hoy", "30/06/2021", "Fecha Desde Incorrecta , Campo : {v_mv_faltantes.Fechahora}"},
    };
    for (const Caso& c : casos) {
        f.SetCampo("FECHA_desde", c.desde);
        f.SetCampo("FECHA_Hasta", c.hasta);
        for (int tecla : {vbKeyF6, vbKeyF5}) {
            op.Answer(runtime::vbOK, c.mensaje, "Aviso al Operador");
            f.PulsaTecla(8, tecla);
            // Stops here when no box appeared, since last() needs a list that is not empty.
            ASSERT_FALSE(op.boxes.isEmpty());
            EXPECT_EQ(op.boxes.last().style, runtime::vbExclamation);
        }
    }
    // A code range the wrong way round.
    f.SetCampo("FECHA_desde", "");
    // With the dates cleared, the category range is the only thing wrong.
    f.SetCampo("FECHA_Hasta", "");
    f.SetCampo("rubros_desde", "3");
    f.SetCampo("rubros_hasta", "1");
    op.Answer(runtime::vbOK, "Desde Mayor que Hasta, Campo : {V_MA_ARTICULOS.idrubro}");
    f.PulsaBoton("IMPRESORA");
    // None of the seven requests above may have left a file.
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(Motor().UltimaVistaPrevia(), nullptr);
    // A refused request must hand the form back ready for use.
    EXPECT_TRUE(f.isEnabled());
}

TEST_F(TresquelTest, ScreenOpensThePreviewAndTheFormStaysUsable) {
    Tresquel& f = Carga();
    f.SetCampo("FECHA_desde", "01/06/2021");
    f.PulsaTecla(0, vbKeyF5);
    // The preview is still open when the request returns, so it can be examined directly.
    QWidget* vista = Motor().UltimaVistaPrevia();
    ASSERT_NE(vista, nullptr);
    EXPECT_TRUE(vista->isVisible());
    EXPECT_FALSE(vista->isModal());
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // The form goes on: a second request prints, and says where.
    f.PulsaBoton("IMPRESORA");
    EXPECT_TRUE(PdfText(pdf).contains("Página 1 de 1"));
    // The status line names the file while the printer is redirected, and the next request clears
    // it.
    EXPECT_EQ(f.Estado(), "Reporte impreso en el archivo " + pdf);
    f.PulsaTecla(0, vbKeyF5);
    EXPECT_EQ(f.Estado(), "");
}

// The preview's toolbar in Spanish, and its print button under the printer
// redirect: the next PDF of the redirect, as F6 writes it, and no print
// dialog; the preview closes.
TEST_F(TresquelTest, ThePreviewsPrintButtonSpeaksSpanishAndPrintsToTheRedirect) {
    // The texts must be in place before the preview is built, because its print button is found
    // below by its Spanish tip.
    ASSERT_TRUE(runtime::InstalaTextosQtEnCastellano());
    Tresquel& f = Carga();
    f.SetCampo("FECHA_desde", "01/06/2021");
    // This print takes the first file name, so the preview's own print has to go to
    // impresora-2.pdf.
    f.PulsaBoton("IMPRESORA");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    f.PulsaTecla(0, vbKeyF5);
    // The guarded pointer turns null if the preview deletes itself on closing, where a plain one
    // would dangle.
    QPointer<QWidget> vista = Motor().UltimaVistaPrevia();
    ASSERT_NE(vista, nullptr);
    QAction* imprimir = nullptr;
    QStringList consejos;
    for (QToolBar* barra : vista->findChildren<QToolBar*>())
        for (QAction* a : barra->actions()) {
            if (a->isSeparator() || a->toolTip().isEmpty()) continue;
            consejos << a->toolTip();
            if (a->toolTip() == "Imprimir") imprimir = a;
        }
    ASSERT_NE(imprimir, nullptr) << consejos.join(", ").toStdString();
    EXPECT_TRUE(consejos.contains("Página siguiente")) << consejos.join(", ").toStdString();
    // A dialog that opens is closed and counted.
    int dialogos = 0;
    QTimer guardia;
    // A modal dialog would hold trigger() in its own event loop and hang the test. The timer still
    // fires inside that loop, closes the dialog and records that it appeared.
    QObject::connect(&guardia, &QTimer::timeout, [&] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            ++dialogos;
            m->close();
        }
    });
    guardia.start(50);
    imprimir->trigger();
    guardia.stop();
    EXPECT_EQ(dialogos, 0);
    const QString segundo = folder.file("impresora-2.pdf");
    EXPECT_TRUE(PdfText(segundo).contains("Faltante 10001")) << segundo.toStdString();
    EXPECT_EQ(f.Estado(), "Reporte impreso en el archivo " + segundo);
    // Deletions put off with deleteLater wait for an event loop, and none is running here, so they
    // are carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vista.isNull() || !vista->isVisible());
    EXPECT_TRUE(op.boxes.isEmpty());
}

TEST_F(TresquelTest, MailSavesTheReportAndHandsItToTheSendForm) {
    QString adjunto, asunto;
    bool mostrar = false;
    int llamadas = 0;
    // Stands in for the send form and keeps what it was given. It refers to local variables, so it
    // must not be called after this test; TearDown removes it.
    SetEnvioCorreoReporte([&](const QString& a, const QString& s, bool m) {
        adjunto = a;
        asunto = s;
        mostrar = m;
        ++llamadas;
        EXPECT_TRUE(QFileInfo::exists(a));  // written before the send form opens
    });
    Tresquel& f = Carga();
    f.SetCampo("prov_desde", "2110001");
    f.SetCampo("prov_hasta", "2110003");
    f.SetCampo("fecha_desde", "01/06/2021");
    f.SetCampo("fecha_hasta", "30/06/2021");
    f.PulsaTecla(0, vbKeyF7);
    // The saved report goes to the user's own temporary folder, and the form must remember the
    // same path that it passed on.
    const QString guardado = folder.userTempPath() + "/090530.RPT";
    EXPECT_EQ(llamadas, 1);
    EXPECT_EQ(adjunto, guardado);
    EXPECT_EQ(f.ArchivoReporteAdjunto(), guardado);
    EXPECT_EQ(asunto, "Faltantes de Stock REGISTRADOS MANUALMENTE");
    EXPECT_TRUE(mostrar);
    const QString exportado = folder.file("exportado.pdf");
    // Exporting the saved report to a PDF lets it be checked like a printed one. It has to hold
    // the same three articles as the printer test with these ranges.
    report::ExportSavedReport(guardado, exportado, report::kTipoPdf);
    const QString texto = PdfText(exportado);
    EXPECT_EQ(Articulos(texto), (QList<int>{10001, 10003, 10010}));
    EXPECT_TRUE(texto.contains("D'Alessio Hnos. S.A."));

    // A screen request afterwards shows a preview and writes no file.
    QFile::remove(guardado);
    f.PulsaTecla(0, vbKeyF5);
    EXPECT_NE(Motor().UltimaVistaPrevia(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(guardado));
    // The count stays at one: a screen request must not reach the send form.
    EXPECT_EQ(llamadas, 1);
}

// F7 through the program's own send form: the saved report becomes a PDF in
// the user's private temporary folder, and closing the form removes both.
TEST_F(TresquelTest, ClosingTheSendFormLeavesNoReportFileBehind) {
    // Uses the program's real function in place of a recording hook, so the actual dialog opens.
    SetEnvioCorreoReporte(AbrirEnvioCorreo);
    Tresquel& f = Carga();
    f.SetCampo("fecha_desde", "01/06/2021");
    f.SetCampo("fecha_hasta", "30/06/2021");
    op.AnswerAllWith(runtime::vbOK);  // whatever the mail settings lack
    QString adjunto;
    QStringList mientras;
    // Runs while the send form is open, the only moment when both files can be seen. They are gone
    // once the key press below returns.
    op.Modal([&](QDialog& d) {
        // Casting to a reference throws if some other dialog opened, so the test cannot go on with
        // the wrong one.
        auto& envio = dynamic_cast<FrmEnviar&>(d);
        adjunto = envio.archAdjunto;
        mientras = QDir(folder.userTempPath()).entryList(QDir::Files);
        envio.close();
        return int(QDialog::Rejected);
    });
    f.PulsaTecla(0, vbKeyF7);
    EXPECT_EQ(adjunto, folder.userTempPath() + "/090530.PDF");
    // entryList sorts by name, so the PDF comes before the RPT.
    EXPECT_EQ(mientras, (QStringList{"090530.PDF", "090530.RPT"}));
    // In Qt's permission flags 0x0077 covers group and others. No bit of it may be set, which
    // leaves the folder to its owner.
    EXPECT_EQ(QFile::permissions(folder.userTempPath()) & 0x0077, QFileDevice::Permissions());
    EXPECT_TRUE(QDir(folder.userTempPath()).isEmpty());
    // Nothing was written to the shared temporary folder either.
    EXPECT_EQ(QDir(folder.tempPath()).entryList(QDir::Files), QStringList());
}

TEST_F(TresquelTest, WithoutASendFormTheOperatorIsToldWhereTheReportIs) {
    // No hook is set in this test. The report must be saved all the same, and the message has to
    // give its full path.
    Tresquel& f = Carga();
    const QString guardado = folder.userTempPath() + "/090530.RPT";
    op.Answer(runtime::vbOK,
              "El envío por correo todavía no está disponible. El reporte quedó guardado en " + guardado,
              "Aviso al Operador");
    f.PulsaBoton("Mensaje");
    EXPECT_TRUE(QFileInfo::exists(guardado));
    ASSERT_EQ(op.boxes.size(), 1);
    EXPECT_EQ(op.boxes[0].style, runtime::vbInformation);
}

TEST_F(TresquelTest, EngineFailuresAreReportedAndTheFormGoesOn) {
    // The table sends the report's name to a file that exists but holds no report, so the failure
    // comes from reading it and not from a missing file.
    base.exec("INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('TresquelManual', " +
              Lit(folder.write("malo.rpt", "esto no es un reporte")) + ")");
    Tresquel& f = Carga();
    // Ignore gives up the request after a single box and leaves the form running.
    op.Answer(runtime::vbIgnore);
    f.PulsaBoton("IMPRESORA");
    ASSERT_EQ(op.boxes.size(), 1);
    // The name of the failing routine may stand in either the text or the title of the box.
    EXPECT_TRUE((op.boxes[0].prompt + op.boxes[0].title).contains("GeneraReporte")) << op.boxes[0].prompt.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // Retry runs the request again.
    op.boxes.clear();
    // Retry repeats the request, which fails again on the same file and takes the second answer.
    // Two boxes therefore prove the repetition, and Abort must not end the program.
    op.Answer(runtime::vbRetry).Answer(runtime::vbAbort);
    f.PulsaBoton("IMPRESORA");
    EXPECT_EQ(op.boxes.size(), 2);
    EXPECT_EQ(op.ended, 0);
}

TEST_F(TresquelTest, NoPrinterAndNoRedirection) {
    Tresquel& f = Carga();
    report::Engine().RedirectPrinterToPdf(QString());
    // The variable can name a PDF as well, so it is taken away along with the redirection. It
    // belongs to the whole process and is put back before the first ASSERT, which could leave the
    // test early.
    const QByteArray previo = qgetenv("TRESQUEL_PRINTER_PDF");
    qunsetenv("TRESQUEL_PRINTER_PDF");
    op.AnswerAllWith(runtime::vbIgnore);
    f.PulsaBoton("IMPRESORA");
    if (!previo.isEmpty()) qputenv("TRESQUEL_PRINTER_PDF", previo);
    ASSERT_EQ(op.boxes.size(), 1);
    EXPECT_TRUE(op.boxes[0].prompt.contains("No hay ninguna impresora instalada: el reporte no se imprimió"))
        << op.boxes[0].prompt.toStdString();
    // The message has to tell the operator which variable sends the print to a file.
    EXPECT_TRUE(op.boxes[0].prompt.contains("TRESQUEL_PRINTER_PDF")) << op.boxes[0].prompt.toStdString();
    EXPECT_EQ(f.Estado(), "");
}

TEST_F(TresquelTest, AMissingReportFileIsWarnedThenReported) {
    // Removes just the test's copy, before the form loads.
    QFile::remove(folder.file("TresquelManual.rpt"));
    Tresquel& f = Carga();
    op.AnswerAllWith(runtime::vbIgnore);
    f.PulsaBoton("PANTALLA");
    // Two boxes are expected: first the warning that names the missing file, then the failure of
    // the request itself.
    ASSERT_EQ(op.boxes.size(), 2);
    EXPECT_TRUE(op.boxes[0].prompt.startsWith("No se encuentra el Archivo"));
    EXPECT_EQ(Motor().UltimaVistaPrevia(), nullptr);
}

TEST_F(TresquelTest, EscapeAndClosingEndTheProgram) {
    Tresquel& f = Carga();
    f.show();
    f.PulsaTecla(3, vbKeyEscape);
    // The scripted operator counts the requests to end, so the test process goes on.
    EXPECT_EQ(op.ended, 1);
    EXPECT_TRUE(f.isHidden());
    // This destroys the first form, and f must not be used from here on.
    Tresquel& g = Carga();
    g.show();
    g.close();
    // Closing the window counts as one more end, like Escape.
    EXPECT_EQ(op.ended, 2);
}

// ---- Lookups from the fields ---------------------------------------------

// Chooses the list row whose some column reads `valor` (trimmed); cancels
// when valor is empty.
std::function<int(QDialog&)> EligeFila(const QString& valor, QString* sql = nullptr) {
    // The dialog handler keeps the sql pointer, so the caller's string has to live until the
    // lookup has been opened.
    return [valor, sql](QDialog& d) {
        auto& f = static_cast<Lib_FrmCons3&>(d);
        // The query is copied before a row is chosen, so a cancelled lookup reports it too.
        if (sql) *sql = f.sql;
        if (valor.isEmpty()) {
            f.CmdCancelar_Click();
            return int(QDialog::Rejected);
        }
        // Compares each cell without its padding and takes the first row that matches. "10007"
        // thus finds the article whose stored code has 20 blanks in front.
        QAbstractItemModel& m = f.Modelo();
        for (int r = 0; r < m.rowCount(); ++r)
            for (int c = 0; c < m.columnCount(); ++c)
                if (m.index(r, c).data().toString().trimmed() == valor.trimmed()) {
                    f.SeleccionaFila(r);
                    f.CmdAceptar_Click();
                    return int(QDialog::Accepted);
                }
        // With no such row the test fails, but the dialog is still cancelled so that the lookup
        // returns.
        ADD_FAILURE() << "no row " << valor.toStdString();
        f.CmdCancelar_Click();
        return int(QDialog::Rejected);
    };
}

TEST_F(TresquelTest, F2InACategoryFieldOpensTheCategoryLookup) {
    Tresquel& f = Carga();
    f.show();
    // This test checks where the keyboard focus goes, so the window must be shown and active; the
    // event that Foco sends would not do.
    QApplication::setActiveWindow(&f);
    f.txtFields(2)->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(f.CampoActual(), 2);
    QString sql;
    // Queued before the key press, because the lookup runs inside it.
    op.Modal(EligeFila("   3", &sql));
    f.PulsaTecla(2, vbKeyF2);
    EXPECT_TRUE(sql.contains("V_TA_RUBROS", Qt::CaseInsensitive)) << sql.toStdString();
    // The list holds the padded code, but the field receives it without the blanks.
    EXPECT_EQ(f.Campo("rubros_desde"), "3");
    QApplication::processEvents();
    EXPECT_TRUE(f.txtFields(3)->hasFocus());  // Enter moved the focus on
    EXPECT_EQ(f.CampoActual(), 3);
    EXPECT_EQ(op.modals, 1);
    // Cancelling keeps what the field holds.
    f.SetCampo("rubros_Hasta", "2");
    // Tells the form which field the toolbar's lookup has to work on.
    Foco(3);
    op.Modal(EligeFila(""));
    f.PulsaBoton("CONSULTAR");
    EXPECT_EQ(f.Campo("rubros_Hasta"), "2");
}

TEST_F(TresquelTest, RightClickInADateFieldOpensTheDatePicker) {
    Tresquel& f = Carga();
    f.SetCampo("FECHA_Hasta", "01/06/2021");
    op.Modal([](QDialog& d) {
        // The picker must open on the date the field already holds, read as day, month, year.
        auto& p = dynamic_cast<quortex2::DatePicker&>(d);
        EXPECT_EQ(p.Date(), QDate(2021, 6, 1));
        p.SetDate(QDate(2021, 6, 30));
        p.Accept();
        return int(QDialog::Accepted);
    });
    // Field 9 is the To date, and button 2 is the right one.
    f.txtFields_MouseDown(9, 2);
    EXPECT_EQ(f.Campo("FECHA_Hasta"), "30/06/2021");
    // A cancelled picker keeps the date.
    op.Modal([](QDialog& d) {
        static_cast<quortex2::DatePicker&>(d).Cancel();
        return int(QDialog::Rejected);
    });
    // Field 8 was empty, so after the cancelled picker it must still be empty and not hold the day
    // the picker opened on.
    f.txtFields_MouseDown(8, 2);
    EXPECT_EQ(op.modals, 2);
    EXPECT_EQ(f.Campo("FECHA_desde"), "");
}

TEST_F(TresquelTest, SupplierAndArticleLookups) {
    Tresquel& f = Carga();
    QString sql;
    // Consultar before any field had the focus works on the first field.
    op.Modal(EligeFila("10007"));
    // The toolbar action is called directly with its key in lower case.
    f.TBarRep1_Accion("consultar");
    EXPECT_EQ(f.Campo("codigo_desde"), "10007");
    op.Modal(EligeFila("2110002", &sql));
    f.txtFields_MouseDown(5, 2);
    EXPECT_EQ(f.Campo("prov_Hasta"), "2110002");
    EXPECT_TRUE(sql.contains("VT_PROVEEDORES", Qt::CaseInsensitive));
    op.Modal(EligeFila("10004", &sql));
    f.txtFields_MouseDown(0, 2);
    EXPECT_EQ(f.Campo("codigo_desde"), "10004");
    // Without the LIKE setting, the article lookup lists the articles by code.
    EXPECT_TRUE(sql.contains("ORDER BY IdArticulo", Qt::CaseInsensitive)) << sql.toStdString();
}

TEST_F(TresquelTest, UsaConsultaLikeSendsArticlesToTheLikeLookup) {
    // The setting is in place before the load, and its value is accepted in lower case.
    Config(QStringLiteral("UsaConsultaLIKE"), QStringLiteral("si"));
    Tresquel& f = Carga();
    // The text already typed is only part of a code; the row chosen in the lookup must replace it,
    // not extend it.
    f.SetCampo("codigo_Hasta", "1000");
    QString sql;
    op.Modal(EligeFila("10003", &sql));
    f.txtFields_MouseDown(1, 2);
    EXPECT_TRUE(sql.contains("LIKE", Qt::CaseInsensitive)) << sql.toStdString();
    EXPECT_EQ(f.Campo("codigo_Hasta"), "10003");
}

}  // namespace
}  // namespace shortage_report_test

// tresquel-comprobante: prints one stored voucher of a database the way the
// suite's programs print it: the voucher type's builder fills the print
// table, then the voucher's forms go to a PDF file or to the screen.
//
//   tresquel-comprobante [--db BASE] --tc TC --id NUMERO [--copias] [--pdf ARCHIVO | --pantalla]
//   tresquel-comprobante [--db BASE] --mail --cuenta CUENTA --tc TC --id NUMERO [--pantalla] [--forzar]
//
// BASE is an embedded database: a file path (relative to the working
// folder), or a bare name of the program folder ("demo", the default).
// --pdf sends the printer's output to that file (a second copy to
// ARCHIVO-2.pdf and so on); --copias prints every
// copy the voucher type asks for, else one. --pantalla shows the preview and
// waits until it is closed. Without either the voucher goes where its
// type's print settings send it (a kitchen order to its kitchen printer,
// the screen when they name none). --mail sends the voucher by mail to the account
// through its type's mail template: the send form shows it (F2 sends) or,
// when the template says so, it goes at once; with --pantalla the voucher
// is only previewed; --forzar needs no template.
//
//   tresquel-comprobante --grabar-comandera NOMBRE PUERTO
//
// writes this workstation's kitchen printer NOMBRE on the serial port PUERTO
// ("COM3") into the program folder's Comanderas.cfg.
#include "data_access/espera_cartel.h"
#include "data_access/reporta_error.h"
#include "data_access/settings_store.h"
#include "platform/quortex2/quortex2.h"
#include "platform/report/report_engine.h"
#include "platform/runtime/error.h"
#include "platform/runtime/operator.h"
#include "platform/runtime/qt_operator.h"
#include "platform/runtime/steps.h"
#include "platform/runtime/vb.h"
#include "program/inicia_sistema.h"
#include "receipts_accounting/genera_auxiliar_recibo.h"
#include "voucher_print_table/aux_mv_cpte.h"
#include "voucher_printing/comanderas.h"
#include "voucher_printing/imprimir_comprobante.h"
#include "voucher_printing/verifica_email.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>
#include <QWidget>
#include <algorithm>

namespace {

int Falla(const QString& texto) {
    QTextStream(stderr) << "tresquel-comprobante: " << texto << "\n";
    return 2;
}

// Fills the current user's print rows with the builder of the voucher's type.
QStringList LlenaTablaDeImpresion(const QString& tc, const QString& id) {
    QStringList formulas{QString()};
    const QString sucursal = runtime::Mid(id, 1, 4), numero = runtime::Mid(id, 5, 8), letra = runtime::Mid(id, 13, 1);
    const QStringList cobranzas = {QStringLiteral("CB"), QStringLiteral("CBCT"), QStringLiteral("CBFP")};
    const QStringList pagos = {QStringLiteral("PG"),  QStringLiteral("PGFP"), QStringLiteral("OPG"),
                               QStringLiteral("IBR"), QStringLiteral("IVA"),  QStringLiteral("GAN")};
    if (quortex2::InList(tc, cobranzas) || quortex2::InList(tc, pagos)) {
        GeneraAuxiliarRecibo_PagoCobranza(tc, sucursal, numero, letra, QString(), formulas,
                                          quortex2::TextToInteger(Cfg(QStringLiteral("CobranzasCopiasPorPagina"))),
                                          quortex2::TextToInteger(Cfg(QStringLiteral("CobranzasItems"))));
    } else if (tc.compare(QLatin1String("@CJA"), Qt::CaseInsensitive) != 0) {
        QString tipo = tc;
        ArmarAuxMvCpte(tipo, sucursal, numero, letra, QStringLiteral("0"), 3, QString(), QString(), QString(),
                       QString(), QString(), QString(), QString(), false);
    }
    return formulas;
}

// A preview left open by the print.
bool HayVentanaVisible() {
    const QWidgetList ventanas = QApplication::topLevelWidgets();
    return std::any_of(ventanas.cbegin(), ventanas.cend(), [](const QWidget* w) { return w->isVisible(); });
}

}  // namespace

// Writing a station record, printing to a file or the help shows no window: with no
// display to reach (a server, a shell over the network) the tool runs
// without one instead of refusing to start.
static void SinPantallaSiNoHaceFalta(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
        qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return;
    bool sinVentana = false, conVentana = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith("--grabar-comandera") || a.startsWith("--pdf") || a == "--help" || a == "-h")
            sinVentana = true;
        if (a == "--pantalla" || a == "--mail") conVentana = true;
    }
    if (sinVentana && !conVentana) qputenv("QT_QPA_PLATFORM", "offscreen");
}

int main(int argc, char** argv) {
    SinPantallaSiNoHaceFalta(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tresquel-comprobante"));
    QCommandLineParser opciones;
    opciones.setApplicationDescription(QStringLiteral("Imprime un comprobante guardado."));
    opciones.addHelpOption();
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("Base de datos embebida."), QStringLiteral("BASE"),
                                QStringLiteral("demo"));
    const QCommandLineOption tc(QStringLiteral("tc"), QStringLiteral("Tipo de comprobante."), QStringLiteral("TC"));
    const QCommandLineOption id(QStringLiteral("id"), QStringLiteral("Número de comprobante (13 caracteres)."),
                                QStringLiteral("NUMERO"));
    const QCommandLineOption copias(QStringLiteral("copias"), QStringLiteral("Todas las copias del tipo."));
    const QCommandLineOption pdf(QStringLiteral("pdf"), QStringLiteral("Imprime en este archivo PDF."),
                                 QStringLiteral("ARCHIVO"));
    const QCommandLineOption pantalla(QStringLiteral("pantalla"), QStringLiteral("Muestra la vista previa."));
    const QCommandLineOption grabarComandera(QStringLiteral("grabar-comandera"),
                                             QStringLiteral("Graba la comandera de este equipo y su puerto."),
                                             QStringLiteral("NOMBRE"));
    const QCommandLineOption correo(QStringLiteral("mail"), QStringLiteral("Envía el comprobante por correo."));
    const QCommandLineOption cuenta(QStringLiteral("cuenta"), QStringLiteral("Cuenta del comprobante (con --mail)."),
                                    QStringLiteral("CUENTA"));
    const QCommandLineOption forzar(QStringLiteral("forzar"),
                                    QStringLiteral("Arma el correo sin plantilla y lo muestra (con --mail)."));
    opciones.addOptions({db, tc, id, copias, pdf, pantalla, grabarComandera, correo, cuenta, forzar});
    opciones.addPositionalArgument(QStringLiteral("PUERTO"),
                                   QStringLiteral("Con --grabar-comandera: puerto serie de la comandera (COM3)."),
                                   QStringLiteral("[PUERTO]"));
    opciones.process(app);
    if (opciones.isSet(grabarComandera)) {
        if (opciones.positionalArguments().size() != 1)
            return Falla(QStringLiteral("indique --grabar-comandera NOMBRE PUERTO."));
        try {
            GrabaComandera(opciones.value(grabarComandera), opciones.positionalArguments().constFirst());
        } catch (const runtime::Error& e) {
            return Falla(e.Description);
        }
        return 0;
    }
    if (!opciones.isSet(tc) || !opciones.isSet(id)) return Falla(QStringLiteral("faltan --tc y --id."));
    const bool porCorreo = opciones.isSet(correo);
    if (porCorreo && opciones.isSet(pdf)) return Falla(QStringLiteral("--mail no lleva --pdf."));
    if (!porCorreo && opciones.isSet(pdf) && opciones.isSet(pantalla))
        return Falla(QStringLiteral("indique --pdf ARCHIVO o --pantalla, no ambos."));

    static runtime::QtOperator operador;
    runtime::SetOperator(&operador);
    data_access::InstalaReporteDeEventos();
    data_access::InstalaEsperaConCartel();
    // A path typed on the command line is the shell's, relative to the
    // working folder; only a bare name is one of the program folder.
    QString base = opciones.value(db);
    if (base.contains(QLatin1Char('/'))) base = QFileInfo(base).absoluteFilePath();
    try {
        QString conexion;
        IniciaSistema(false,
                      QStringLiteral(" ; @server=SQLITE; @dbname=%1; @usuario=ADMIN; @Password=; "
                                     "@UsuarioLogeado = ADMIN; @Caja=1;")
                          .arg(base),
                      conexion, 3);
        const QString tipo = opciones.value(tc);
        const QString numero = opciones.value(id);
        if (porCorreo) {
            QString laCuenta = opciones.value(cuenta);
            bool vistaPrevia = opciones.isSet(pantalla), forzado = opciones.isSet(forzar);
            VerificaeMail(laCuenta, tipo, numero, vistaPrevia, forzado);
            if (vistaPrevia && !QApplication::topLevelWidgets().isEmpty()) return app.exec();
            return 0;
        }
        QStringList formulas = LlenaTablaDeImpresion(tipo, numero);

        report::ReportEngine& motor = report::Engine();
        // -1: the type's own destination.
        int destino = opciones.isSet(pantalla) ? motor.ConstantePantalla() : -1;
        if (opciones.isSet(pdf)) {
            destino = motor.ConstanteImpresora();
            motor.RedirectPrinterToPdf(opciones.value(pdf));
        }
        QStringList orden{QString()};
        QString seleccion;
        bool contable = false;
        const QStringList conFormulario = {QStringLiteral("CB"), QStringLiteral("CBCT"), QStringLiteral("CBFP"),
                                           QStringLiteral("PG"), QStringLiteral("PGFP"), QStringLiteral("OPG"),
                                           QStringLiteral("IBR"), QStringLiteral("IVA"), QStringLiteral("GAN")};
        ImprimirComprobante(tipo, numero, QStringLiteral("0"), tipo, orden, seleccion, formulas, destino, false,
                            QString(), quortex2::InList(tipo, conFormulario) ? QString() : QStringLiteral("Todos"),
                            contable, !opciones.isSet(copias));
        if (!opciones.isSet(pdf) && HayVentanaVisible()) return app.exec();
        return 0;
    } catch (const runtime::ProgramEnded&) {
        return 0;
    } catch (const std::exception& e) {
        ReportaError(runtime::ToError(e), runtime::vbCritical + runtime::vbOKOnly, QStringLiteral("main"));
    }
    return 1;
}

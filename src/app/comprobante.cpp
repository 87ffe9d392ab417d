// tresquel-comprobante: prints one stored voucher of a database the way the
// suite's programs print it: the voucher type's builder fills the print
// table, then the voucher's forms go to a PDF file or to the screen.
//
//   tresquel-comprobante [--db BASE] --tc TC --id NUMERO [--copias] [--pdf ARCHIVO | --pantalla]
//   tresquel-comprobante [--db BASE] --mail --cuenta CUENTA --tc TC --id NUMERO [--pantalla] [--forzar]
//
// BASE is an embedded database file, a path as the shell gives it (relative
// to the working folder); without --db, demo.db of the program folder. A
// file that is not a database is refused and left as it is. NUMERO is the
// stored number (000100000045A) or the number as the voucher prints it
// (0001-00000045-A).
// --pdf sends the printer's output to that file (a second copy to
// ARCHIVO-2.pdf and so on); --copias prints every
// copy the voucher type asks for, else one. --pantalla shows the preview and
// waits until it is closed (an order routed to a kitchen printer has no
// preview: its ticket is sent all the same). Without either the voucher
// goes where its type's print settings send it (a kitchen order to its
// kitchen printer, the screen when they name none: without a display that
// is a usage error; a type a fiscal controller prints is said so on
// stderr, and nothing prints here). --mail sends the voucher by mail to the account
// through its type's mail template: the send form shows it (F2 sends) or,
// when the template says so, it goes at once; with --pantalla the voucher
// is only previewed; --forzar needs no template.
//
//   tresquel-comprobante --grabar-comandera NOMBRE PUERTO
//
// writes this workstation's kitchen printer NOMBRE on the serial port PUERTO
// ("COM3") into the program folder's Comanderas.cfg.
//
// Exit status: 0 done (a kitchen ticket that went out with lines left off
// too: they are named on stderr), 1 a failure (an error, an abort, a
// skipped copy, a mail not sent, a voucher that does not exist, a database
// another program holds), 2 a usage error (a screen route without a
// display, a number short of its 13 characters, a --pdf without a name
// too), found before any work. Without a
// display (or with --sin-ventanas) no window opens: every message goes to
// the standard error stream with its title, a question gets the answer
// that changes nothing, and the run ends with 1.
#include "herramientas.h"
#include "data_access/db_dll.h"
#include "data_access/espera_cartel.h"
#include "data_access/reporta_error.h"
#include "messaging/frm_msg_box.h"
#include "platform/ado/connection_string.h"
#include "platform/report/report_engine.h"
#include "platform/runtime/console_operator.h"
#include "platform/runtime/allocator.h"
#include "platform/runtime/error.h"
#include "platform/runtime/operator.h"
#include "platform/runtime/qt_operator.h"
#include "platform/runtime/steps.h"
#include "program/inicia_sistema.h"
#include "program/parametros.h"
#include "platform/quortex2/quortex2.h"
#include "voucher_printing/comanderas.h"
#include "voucher_printing/impresora_comprobante.h"
#include "voucher_printing/imprime_en_comandera.h"
#include "voucher_printing/imprimir_comprobante.h"
#include "voucher_printing/tabla_impresion.h"
#include "voucher_printing/verifica_email.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kFalla = 1;
constexpr int kUso = 2;
const QString kPrograma = QStringLiteral("tresquel-comprobante");

int Falla(const QString& texto, int codigo) {
    QTextStream(stderr) << kPrograma << ": " << texto << "\n";
    return codigo;
}

// A preview left open by the print.
bool HayVentanaVisible() {
    const QWidgetList ventanas = QApplication::topLevelWidgets();
    return std::any_of(ventanas.cbegin(), ventanas.cend(), [](const QWidget* w) { return w->isVisible(); });
}

bool Pide(int argc, char** argv, std::initializer_list<const char*> opciones) {
    for (int i = 1; i < argc; ++i)
        for (const char* o : opciones)
            if (qstrcmp(argv[i], o) == 0) return true;
    return false;
}

// Whether the run shows no window: asked for, or no display to reach (a
// server, a shell over the network, a platform with no screen). Such a run
// uses the offscreen platform; only the preview needs a real screen.
bool SinVentanas(int argc, char** argv) {
    if (Pide(argc, argv, {"--sin-ventanas"})) return true;
    const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
    if (plataforma.startsWith("offscreen") || plataforma.startsWith("minimal")) return true;
    return plataforma.isEmpty() && !qEnvironmentVariableIsSet("DISPLAY") &&
           !qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

// The number as the voucher prints it ("0001-00000045-A", "1-45-a") as it is
// stored ("000100000045A"); any other text as it came.
QString NumeroGuardado(const QString& numero) {
    static const QRegularExpression impreso(QStringLiteral("^\\s*(\\d{1,4})-(\\d{1,8})-([A-Za-z])\\s*$"));
    const QRegularExpressionMatch m = impreso.match(numero);
    if (!m.hasMatch()) return numero;
    return m.captured(1).rightJustified(4, u'0') + m.captured(2).rightJustified(8, u'0') + m.captured(3).toUpper();
}

// Whether any voucher, type list or print set-up names the type: a type
// nobody names is said to be unknown, not a number that is missing.
bool TipoConocido(const QString& tipo) {
    DB_Dll& db = DBPrincipal();
    const QString tc = db.LiteralTexto(quortex2::PadCode(tipo.trimmed(), 4));
    QString sql = QStringLiteral("SELECT Codigo FROM V_TA_CPTE WHERE Codigo = %1 UNION ALL "
                                 "SELECT TC FROM V_MV_CPTE WHERE TC = %1 UNION ALL "
                                 "SELECT TC FROM C_MV_CPTE WHERE TC = %1 UNION ALL "
                                 "SELECT TC FROM TA_CONFIG_IMP_CPTE WHERE TC = %1")
                      .arg(tc);
    std::shared_ptr<ado::Recordset> rs;
    // Unreadable: nothing is claimed about the type.
    if (!db.AbrirRecordset(sql, rs) || !rs) return true;
    const bool hay = !rs->Eof();
    db.CierraRecordset(rs);
    return hay;
}

// The route of the voucher type's print set-up ("Pantalla", "Comandera :
// COCINA", "Controlador Fiscal: EPSON", ...), as the print reads it.
QString RutaDelTipo(const QString& tipo, const QString& numero) {
    QString impresora, ruta, usuario;
    int copias = 0, lineas = 0;
    const QString tc = tipo.trimmed().compare(QLatin1String("PEC"), Qt::CaseInsensitive) == 0 ? QStringLiteral("PE")
                                                                                             : tipo;
    if (!ObtieneImpresoraComprobante(tc, numero.mid(12, 1), impresora, copias, lineas, ruta, usuario)) return {};
    return ruta;
}

bool EmpiezaCon(const QString& ruta, const char* inicio) {
    return ruta.trimmed().startsWith(QLatin1String(inicio), Qt::CaseInsensitive);
}

// Whether the route shows the voucher on the screen: the screen's words,
// or none; a kitchen printer, "Selectivo" or a fiscal controller do not.
bool RutaEnPantalla(const QString& ruta, const report::ReportEngine& motor) {
    if (ruta.contains(QLatin1String("Comandera"), Qt::CaseInsensitive) || EmpiezaCon(ruta, "Selectivo") ||
        EmpiezaCon(ruta, "Controlador Fiscal:"))
        return false;
    return DestinoPorDefecto(ruta, motor) == motor.ConstantePantalla();
}

// The operator of a run without windows: a notice that closes by itself
// (a mail sent) is written as its text; nothing was cancelled. It counts
// the waits given up (Cancelar of a Reintentar/Cancelar question: a
// database another program holds), and tells the messages that mean the
// run did not go as asked from the notice naming the lines left off a
// kitchen ticket that went out.
class OperadorConsola : public runtime::ConsoleOperator {
public:
    using ConsoleOperator::ConsoleOperator;
    int MsgBox(const QString& prompt, int style, const QString& title) override {
        const int respuesta = ConsoleOperator::MsgBox(prompt, style, title);
        if ((style & 7) == runtime::vbRetryCancel && respuesta == runtime::vbCancel) ++esperasAbandonadas_;
        if ((style & 7) == runtime::vbOKOnly && prompt.startsWith(AvisoSinCantidad())) ++avisos_;
        return respuesta;
    }
    int EsperasAbandonadas() const { return esperasAbandonadas_; }
    // Messages met that mean the run did not go as asked.
    int Fallas() const { return Mensajes() - avisos_; }
    int RunModal(QDialog& form) override {
        const auto* aviso = dynamic_cast<const FrmMsgBox*>(&form);
        if (!aviso) return ConsoleOperator::RunModal(form);
        QTextStream(stderr) << kPrograma << ": " << aviso->Titulo.trimmed() << ": " << aviso->mensaje << "\n";
        return QDialog::Accepted;
    }

private:
    int esperasAbandonadas_ = 0;
    int avisos_ = 0;
};

QString SinPantalla(const QString& tipo, const QString& numero) {
    return QStringLiteral("el comprobante %1 %2 se muestra en pantalla (así lo indica su tipo) y no hay pantalla: "
                          "indique --pdf ARCHIVO.")
        .arg(tipo, numero);
}

// What the command line asks for, read and checked before any work.
struct Orden {
    QString base;          // as the parameter string takes it
    QString tipo, numero;  // the number as stored
    QString pdf, cuenta;
    bool porPdf = false, porCorreo = false, pantalla = false, copias = false, forzar = false;
    bool sinVentanas = false;
};

// Reads the command line into `orden`: -1 when the run goes on, else the
// exit status of a run that ends here (help, --grabar-comandera, a usage
// error, a database file that cannot be used).
int LeeOrden(Orden& orden) {
    QCommandLineParser opciones;
    opciones.setApplicationDescription(QStringLiteral(
        "Imprime, muestra o envía por correo un comprobante guardado.\n"
        "\n"
        "Código de salida: 0 hecho (también una comanda que salió sin las líneas sin cantidad, "
        "que se nombran); 1 falla (un error, una impresión anulada, una copia sin formulario, "
        "un correo no enviado, un comprobante que no existe, una base de datos en uso por otro programa); "
        "2 error de uso (también un comprobante que va a la pantalla cuando no hay pantalla).\n"
        "Sin pantalla (sin DISPLAY ni WAYLAND_DISPLAY) o con --sin-ventanas no se abre ninguna ventana: "
        "cada mensaje va a la salida de errores con su título, una pregunta se responde Anular o No, "
        "y la ejecución termina con 1."));
    const QCommandLineOption ayuda(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                   QStringLiteral("Muestra esta ayuda."));
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("Archivo de la base de datos embebida, relativo a la carpeta de "
                                                        "trabajo (sin --db: demo.db de la carpeta del programa)."),
                                QStringLiteral("BASE"),
                                QStringLiteral("demo"));
    const QCommandLineOption tc(QStringLiteral("tc"), QStringLiteral("Tipo de comprobante."), QStringLiteral("TC"));
    const QCommandLineOption id(QStringLiteral("id"), QStringLiteral("Número de comprobante (000100000045A o 0001-00000045-A)."),
                                QStringLiteral("NUMERO"));
    const QCommandLineOption copias(QStringLiteral("copias"), QStringLiteral("Todas las copias del tipo."));
    const QCommandLineOption pdf(QStringLiteral("pdf"), QStringLiteral("Imprime en este archivo PDF."),
                                 QStringLiteral("ARCHIVO"));
    const QCommandLineOption pantalla(
        QStringLiteral("pantalla"),
        QStringLiteral("Muestra la vista previa (un pedido de cocina o barra igual se envía a su comandera)."));
    const QCommandLineOption grabarComandera(QStringLiteral("grabar-comandera"),
                                             QStringLiteral("Graba la comandera de este equipo y su puerto."),
                                             QStringLiteral("NOMBRE"));
    const QCommandLineOption correo(QStringLiteral("mail"), QStringLiteral("Envía el comprobante por correo."));
    const QCommandLineOption cuenta(QStringLiteral("cuenta"), QStringLiteral("Cuenta del comprobante (con --mail)."),
                                    QStringLiteral("CUENTA"));
    const QCommandLineOption forzar(QStringLiteral("forzar"),
                                    QStringLiteral("Arma el correo sin plantilla y lo muestra (con --mail)."));
    const QCommandLineOption sinVentanasOpcion(QStringLiteral("sin-ventanas"),
                                               QStringLiteral("No abre ninguna ventana, aunque haya pantalla."));
    opciones.addOptions(
        {ayuda, db, tc, id, copias, pdf, pantalla, grabarComandera, correo, cuenta, forzar, sinVentanasOpcion});
    opciones.addPositionalArgument(QStringLiteral("PUERTO"),
                                   QStringLiteral("Con --grabar-comandera: puerto serie de la comandera (COM3)."),
                                   QStringLiteral("[PUERTO]"));
    if (!opciones.parse(QApplication::arguments())) {
        const QStringList desconocidas = opciones.unknownOptionNames();
        if (!desconocidas.isEmpty())
            return Falla(QStringLiteral("opción desconocida: --") + desconocidas.join(QStringLiteral(", --")) +
                             QStringLiteral(" (vea --help)."),
                         kUso);
        return Falla(QStringLiteral("una opción no lleva su valor, o lleva uno que no admite (vea --help)."), kUso);
    }
    if (opciones.isSet(ayuda)) {
        QTextStream(stdout) << AyudaEnCastellano(
            QStringLiteral("tresquel-comprobante [opciones] | --grabar-comandera NOMBRE PUERTO"),
            opciones.applicationDescription(),
            {ayuda, db, tc, id, copias, pdf, pantalla, grabarComandera, correo, cuenta, forzar, sinVentanasOpcion},
            QStringLiteral("Argumentos:\n  PUERTO  Con --grabar-comandera: puerto serie de la comandera (COM3).\n"));
        return 0;
    }
    if (opciones.isSet(grabarComandera)) {
        if (opciones.positionalArguments().size() != 1)
            return Falla(QStringLiteral("indique --grabar-comandera NOMBRE PUERTO."), kUso);
        try {
            GrabaComandera(opciones.value(grabarComandera), opciones.positionalArguments().constFirst());
        } catch (const runtime::Error& e) {
            return Falla(e.Description, kFalla);
        }
        return 0;
    }
    if (!opciones.positionalArguments().isEmpty()) {
        const QString deMas = opciones.positionalArguments().constFirst();
        const QStringList argumentos = QApplication::arguments();
        const qsizetype donde = argumentos.indexOf(deMas);
        if (donde > 0 && argumentos.at(donde - 1) == QLatin1String("--copias"))
            return Falla(QStringLiteral("--copias no lleva número: imprime todas las copias que pide el tipo de "
                                        "comprobante; quite \"%1\".")
                             .arg(deMas),
                         kUso);
        return Falla(QStringLiteral("argumento de más: %1 (vea --help).").arg(deMas), kUso);
    }
    const QString ejemploId = QStringLiteral("000100000045A o 0001-00000045-A");
    if (!opciones.isSet(tc) && !opciones.isSet(id))
        return Falla(QStringLiteral("faltan --tc TC y --id NUMERO (por ejemplo --tc FC --id 0001-00000045-A)."), kUso);
    if (!opciones.isSet(id))
        return Falla(QStringLiteral("falta --id NUMERO, el número del comprobante (%1).").arg(ejemploId), kUso);
    if (!opciones.isSet(tc))
        return Falla(QStringLiteral("falta --tc TC, el tipo de comprobante (FC, CB, PECO...)."), kUso);
    orden.porCorreo = opciones.isSet(correo);
    orden.porPdf = opciones.isSet(pdf);
    orden.pantalla = opciones.isSet(pantalla);
    if (orden.porCorreo && orden.porPdf) return Falla(QStringLiteral("--mail no lleva --pdf."), kUso);
    if (!orden.porCorreo && orden.porPdf && orden.pantalla)
        return Falla(QStringLiteral("indique --pdf ARCHIVO o --pantalla, no ambos."), kUso);
    if (orden.sinVentanas && orden.pantalla)
        return Falla(QStringLiteral("--pantalla muestra una ventana: necesita una pantalla y no va con --sin-ventanas."),
                     kUso);
    orden.tipo = opciones.value(tc);
    orden.numero = NumeroGuardado(opciones.value(id));
    // A stored number has 13 characters: a shorter one cannot be found.
    static const QRegularExpression soloCifras(QStringLiteral("^\\d{1,12}$"));
    if (soloCifras.match(orden.numero.trimmed()).hasMatch())
        return Falla(QStringLiteral("el número %1 está incompleto: indique sus 13 caracteres, punto de venta, número "
                                    "y letra (%2).")
                         .arg(orden.numero.trimmed(), ejemploId),
                     kUso);
    orden.pdf = opciones.value(pdf);
    if (orden.porPdf && orden.pdf.trimmed().isEmpty())
        return Falla(QStringLiteral("--pdf necesita el nombre del archivo (--pdf ARCHIVO)."), kUso);
    if (orden.porPdf && !QFileInfo(QFileInfo(orden.pdf).absolutePath()).isDir())
        return Falla(QStringLiteral("no existe la carpeta %1 del archivo PDF.").arg(QFileInfo(orden.pdf).absolutePath()),
                     kUso);
    orden.cuenta = opciones.value(cuenta);
    orden.copias = opciones.isSet(copias);
    orden.forzar = opciones.isSet(forzar);

    // A path typed on the command line is the shell's, relative to the
    // working folder; only the default names the program folder's.
    orden.base = opciones.value(db);
    if (opciones.isSet(db)) orden.base = QFileInfo(orden.base).absoluteFilePath();
    const QString archivo = ado::EmbeddedDatabasePath(orden.base);
    if (!QFileInfo(archivo).isFile()) return Falla(QStringLiteral("no existe la base de datos %1.").arg(archivo), kFalla);
    if (const QString motivo = NoEsBase(archivo); !motivo.isEmpty())
        return Falla(QStringLiteral("el archivo %1 %2: no se usa como base de datos y queda como está.").arg(archivo, motivo),
                     kFalla);
    return -1;
}

// The mail flow: the voucher through its type's mail template.
int EnviaPorCorreo(const Orden& orden, const OperadorConsola& consola, QApplication& app) {
    QString laCuenta = orden.cuenta;
    bool vistaPrevia = orden.pantalla, forzado = orden.forzar;
    const bool hecho = VerificaeMail(laCuenta, orden.tipo, orden.numero, vistaPrevia, forzado);
    if (vistaPrevia && hecho && HayVentanaVisible()) return app.exec();
    if (!hecho && consola.Fallas() == 0)
        Falla(QStringLiteral("el comprobante %1 %2 no se envió.").arg(orden.tipo, orden.numero), kFalla);
    return hecho && consola.Fallas() == 0 ? 0 : kFalla;
}

// The print flow: the print table, then the voucher's forms where the
// command line or the type's print settings send them.
int Imprime(const Orden& orden, const OperadorConsola& consola, QApplication& app) {
    const QString& tipo = orden.tipo;
    const QString& numero = orden.numero;
    report::ReportEngine& motor = report::Engine();
    // The screen is the type's own destination: without a display the
    // preview would wait for ever, so nothing is printed.
    const QString ruta = RutaDelTipo(tipo, numero);
    if (orden.sinVentanas && !orden.porPdf && RutaEnPantalla(ruta, motor)) return Falla(SinPantalla(tipo, numero), kUso);

    // Whatever the print would do, a print table not whole prints nothing.
    QStringList formulas{QString()};
    if (!ArmaTablaImpresion(tipo, numero, QString(), formulas, QStringLiteral("main"))) return kFalla;

    // -1: the type's own destination.
    int destino = orden.pantalla ? motor.ConstantePantalla() : -1;
    if (orden.porPdf) {
        destino = motor.ConstanteImpresora();
        motor.RedirectPrinterToPdf(orden.pdf);
    }
    QStringList ordenDeCampos{QString()};
    QString seleccion;
    bool contable = false;
    const QStringList conFormulario = {QStringLiteral("CB"), QStringLiteral("CBCT"), QStringLiteral("CBFP"),
                                       QStringLiteral("PG"), QStringLiteral("PGFP"), QStringLiteral("OPG"),
                                       QStringLiteral("IBR"), QStringLiteral("IVA"), QStringLiteral("GAN")};
    const bool hecho = ImprimirComprobante(
        tipo, numero, QStringLiteral("0"), tipo, ordenDeCampos, seleccion, formulas, destino, false, QString(),
        quortex2::InList(tipo, conFormulario) ? QString() : QStringLiteral("Todos"), contable, !orden.copias);
    if (hecho && !orden.porPdf && HayVentanaVisible()) {
        // A route that reached the screen all the same (an accounting
        // entry, a form of its own): no display to show it on.
        if (orden.sinVentanas) return Falla(SinPantalla(tipo, numero), kUso);
        return app.exec();
    }
    if (hecho && EmpiezaCon(ruta, "Controlador Fiscal:"))
        QTextStream(stderr) << kPrograma << ": "
                            << QStringLiteral("el comprobante %1 %2 lo imprime el controlador fiscal (%3); "
                                              "aquí no se imprime.\n")
                                   .arg(tipo, numero, ruta.trimmed());
    // The stored order prints through its station's or the customer's type.
    if (!hecho && tipo.trimmed().compare(QLatin1String("PE"), Qt::CaseInsensitive) == 0)
        Falla(QStringLiteral("el pedido PE %1 se imprime con --tc PECO (cocina), --tc PEBA o --tc PEBR (barra) "
                             "o --tc PEC (el pedido entero).")
                  .arg(numero),
              kFalla);
    // A run nobody watches that met a message did not go as asked (a
    // kitchen ticket's lines left off are named, and the ticket went out).
    return hecho && consola.Fallas() == 0 ? 0 : kFalla;
}

// Whether the voucher is stored; one that is not prints nothing and is said so.
bool ComprobanteGuardado(const Orden& orden) {
    try {
        VerificaComprobante(orden.tipo, orden.numero);
        return true;
    } catch (const runtime::Error& e) {
        ReportaError(e.Number == runtime::err::adErrNoCurrentRecord && !TipoConocido(orden.tipo)
                         ? runtime::Error(e.Number, QStringLiteral("No existe el tipo de comprobante %1.").arg(orden.tipo),
                                          e.Source)
                         : e,
                     runtime::vbCritical + runtime::vbOKOnly, QStringLiteral("main"));
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    runtime::TuneAllocator();
    CallaAvisosDeQt();
    Orden orden;
    orden.sinVentanas = SinVentanas(argc, argv);
    if (orden.sinVentanas && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(kPrograma);
    if (const int fin = LeeOrden(orden); fin >= 0) return fin;
    QString parametros;
    try {
        parametros = ArmaCadenaParametros({QStringLiteral("SQLITE"), orden.base, QStringLiteral("ADMIN"), QString(),
                                           QString(), QStringLiteral("ADMIN"), QStringLiteral("1")});
    } catch (const runtime::Error& e) {
        return Falla(QStringLiteral("la base de datos \"%1\" no se puede usar: %2").arg(orden.base, e.Description), kUso);
    }

    // The program ends on a failed start-up (no connection): with 1 here.
    struct OperadorVentanas : runtime::QtOperator {
        void End() override { std::exit(kFalla); }
    };
    static OperadorVentanas ventanas;
    static OperadorConsola consola(kPrograma);
    runtime::SetOperator(orden.sinVentanas ? static_cast<runtime::Operator*>(&consola) : &ventanas);
    data_access::InstalaReporteDeEventos();
    data_access::InstalaEsperaConCartel();
    try {
        QString conexion;
        IniciaSistema(false, parametros, conexion, 3);
        // The start-up gave up waiting for a database another program
        // holds: nothing more is written. (Any other message it met ends the
        // run with 1 after the print.)
        if (consola.EsperasAbandonadas() > 0) return kFalla;
        if (!ComprobanteGuardado(orden)) return kFalla;
        return orden.porCorreo ? EnviaPorCorreo(orden, consola, app) : Imprime(orden, consola, app);
    } catch (const runtime::ProgramEnded&) {
        return kFalla;
    } catch (const std::exception& e) {
        ReportaError(runtime::ToError(e), runtime::vbCritical + runtime::vbOKOnly, QStringLiteral("main"));
    }
    return kFalla;
}

// The executable: starts the program on its main window.
#include "data_access/espera_cartel.h"
#include "data_access/frm_acceso.h"
#include "data_access/reporta_error.h"
#include "platform/runtime/allocator.h"
#include "platform/runtime/error.h"
#include "platform/runtime/evento.h"
#include "platform/runtime/fuentes_en_paralelo.h"
#include "platform/runtime/operator.h"
#include "platform/runtime/qt_operator.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/steps.h"
#include "messaging/frm_enviar.h"
#include "shortage_report/tresquel.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

namespace {

// The help asks for no window and no connection: it is answered before the
// application starts.
bool PideAyuda(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
    return false;
}

const char kAyuda[] =
    "Uso: tresquel [\"CADENA DE PARÁMETROS\"]\n"
    "\n"
    "Faltantes de stock. La cadena de parámetros de la suite indica la sesión:\n"
    "  \" ; @server=SERVIDOR; @dbname=BASE; @usuario=USUARIO; @Password=CLAVE; "
    "@UsuarioLogeado = USUARIO; @Caja=1;\"\n"
    "(@server=SQLITE abre la base embebida BASE). Sin ella, o sin servidor o base,\n"
    "se abre la ventana \"Control de Acceso\".\n"
    "\n"
    "  -h, --help   muestra esta ayuda y termina\n";

}  // namespace

int main(int argc, char** argv) {
    if (PideAyuda(argc, argv)) {
        std::fputs(kAyuda, stdout);
        return 0;
    }
    runtime::TuneAllocator();
    runtime::FuentesEnParalelo fuentes;
    QApplication app(argc, argv);
    fuentes.Espera();
    QApplication::setApplicationName(QStringLiteral("tresquel"));
    runtime::InstalaTextosQtEnCastellano();
    static runtime::QtOperator operador;
    runtime::SetOperator(&operador);
    data_access::InstalaReporteDeEventos();
    // Network calls run on a worker under the banner, never on this thread.
    data_access::InstalaEsperaConCartel();
    // Every handler reports its own errors (runtime::Evento); what reaches
    // here anyway is reported before the program ends.
    try {
        runtime::UseHostRegional();
        data_access::InstalaFrmAcceso();
        // The send form opens the saved report of the mail key.
        SetEnvioCorreoReporte(AbrirEnvioCorreo);
        Tresquel w;
        // The window's load runs the program's start-up.
        runtime::Evento("Form_Load", [&w] { w.Form_Load(); })();
        w.show();
        return app.exec();
    } catch (const runtime::ProgramEnded&) {
        return 0;
    } catch (const std::exception& e) {
        ReportaError(runtime::ToError(e), runtime::vbCritical + runtime::vbOKOnly, QStringLiteral("main"));
    } catch (...) {
        ReportaError(runtime::Error(runtime::err::E_FAIL, QStringLiteral("Error desconocido")),
                     runtime::vbCritical + runtime::vbOKOnly, QStringLiteral("main"));
    }
    return 1;
}

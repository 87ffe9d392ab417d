#include "reporta_error.h"

#include "error_log.h"
#include "platform/runtime/evento.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/operator.h"

int ReportaError(const runtime::Error& error, int buttons, const QString& routine) {
    // The temporary folder of the environment (runtime::SharedTempFolder ends in "/").
    const QString path = runtime::SharedTempFolder() + QStringLiteral("KVERR.LOG");
    return data_access::InformaError(error, buttons, routine, 2, path, true);
}

int ReportaError(const runtime::Error& error, const QString& routine) {
    return ReportaError(error, data_access::kEstiloErrorPorDefecto, routine);
}

namespace data_access {

void InstalaReporteDeEventos() {
    runtime::SetReporteDeEvento([](const runtime::Error& error, const QString& rutina) {
        ReportaError(error, runtime::vbCritical + runtime::vbOKOnly, rutina);
    });
}

}  // namespace data_access

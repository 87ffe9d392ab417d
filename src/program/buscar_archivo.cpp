/*
 * Turns a report path as written into the real file's name: quotes dropped, separators localised,
 * case matched, then kept only if it opens.
 */
#include "buscar_archivo.h"

#include "data_access/file_helpers.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/text_files.h"

namespace shortage_report {

QString BuscaArchivo(const QString& ruta) {
    const QString local = runtime::LocalPath(QString(ruta).remove(QLatin1Char('"')));
    if (local.isEmpty()) return QString();
    const QString hallada = runtime::ResolveNoCase(QString(), local);
    return PuedeAbrirArchivo(hallada) ? hallada : QString();
}

}  // namespace shortage_report

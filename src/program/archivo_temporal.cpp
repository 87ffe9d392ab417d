#include "archivo_temporal.h"

#include "platform/runtime/clock.h"

#include "data_access/file_helpers.h"
#include "data_access/server_date.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/folders.h"

#include <QFile>

QString ArchivoTemporal(const QString& Nombre, QString& Extension) {
    if (!Extension.startsWith(QLatin1Char('.'))) Extension.prepend(QLatin1Char('.'));
    // Two unnamed calls within the same second get the same path, and the
    // second deletes the first one's file: the callers are modal flows, one
    // at a time.
    const QString nombre = Nombre.isEmpty() ? runtime::Now().toString(QStringLiteral("HHmmss")) : Nombre;
    const QString ruta = quortex2::AddBackslash(runtime::TempFolder()) + nombre + Extension;
    if (ExisteArchivo(ruta)) QFile::remove(ruta);
    return ruta;
}

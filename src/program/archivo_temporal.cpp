#include "archivo_temporal.h"

#include "platform/runtime/clock.h"

#include "data_access/file_helpers.h"
#include "platform/runtime/folders.h"

#include <QFile>
#include <QMutex>
#include <QSet>

namespace {

QMutex mutex;
QSet<QString>& Entregados() {
    static QSet<QString> rutas;
    return rutas;
}

}  // namespace

QString ArchivoTemporal(const QString& Nombre, QString& Extension) {
    if (!Extension.startsWith(QLatin1Char('.'))) Extension.prepend(QLatin1Char('.'));
    // Two unnamed calls within the same second get the same path, and the
    // second deletes the first one's file: the callers are modal flows, one
    // at a time, of one user.
    const QString nombre = Nombre.isEmpty() ? runtime::Now().toString(QStringLiteral("HHmmss")) : Nombre;
    // A folder that cannot be made still gives the path: the caller's write
    // there fails and says so.
    QString motivo;
    const QString ruta = runtime::PrivateTempFolder(&motivo) + nombre + Extension;
    if (ExisteArchivo(ruta)) QFile::remove(ruta);
    QMutexLocker lock(&mutex);
    Entregados().insert(ruta);
    return ruta;
}

void BorraArchivoTemporal(const QString& ruta) {
    QMutexLocker lock(&mutex);
    if (!Entregados().remove(ruta)) return;
    QFile::remove(ruta);
}

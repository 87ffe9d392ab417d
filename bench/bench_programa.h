// What the builder benchmarks share: the program folder, temporary folder,
// session and allocator the program would have, and the main connection
// opened on an embedded database file as the program opens it.
#pragma once

#include "data_access/db_dll.h"
#include "data_access/settings_record.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/allocator.h"

#include <QTemporaryDir>

namespace bench {

// Call first in main(), before the application object.
inline void PreparaPrograma() { runtime::TuneAllocator(); }

// The program and temporary folders in `dir`; the workstation BENCH, user "usuario".
inline void EntornoPrograma(const QTemporaryDir& dir) {
    qputenv("TRESQUEL_HOME", dir.path().toUtf8());
    qputenv("TEMP", dir.path().toUtf8());
    quortex2::SetSessionIdentity(QStringLiteral("BENCH"), QStringLiteral("usuario"));
}

// The main connection on the database file at path, two decimals set; false
// when it does not open.
inline bool AbrePrincipal(const QString& path) {
    DB_Dll& db = DBPrincipal();
    db.gServidor = QStringLiteral("SQLITE");
    db.gDBName = path;
    db.gUsuario = QStringLiteral("U");
    db.OpenServerADODB(false, 3, QString(), false, false);
    Configuracion.CantidadDecimales = QStringLiteral("2");
    return db.gOpenFlag;
}

}  // namespace bench

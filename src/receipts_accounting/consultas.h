// Read-only queries of this folder through the data layer, with the failure
// thrown to the caller's own error handling.
#pragma once

#include "data_access/db_dll.h"
#include "platform/ado/recordset.h"

#include <QString>
#include <memory>

namespace receipts_accounting::detail {

// Opens the query read-only (forward-only) on the main connection through
// AbrirRecordset, which shows its own box on a failure; the failure is then
// thrown as the connection's error.
std::shared_ptr<ado::Recordset> AbreLectura(DB_Dll& db, const QString& sql);

// Throws the connection's last error, or a general failure naming what failed.
[[noreturn]] void LanzaErrorConexion(DB_Dll& db, const QString& que);

}  // namespace receipts_accounting::detail

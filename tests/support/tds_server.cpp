/*
 * Starts the peer script with "login" for Login and "base" for the other refusal.
 */
#include "tds_server.h"

namespace testing_support {

TdsServer::TdsServer(Rechazo rechazo) {
    Start(QStringLiteral("tds_server.py"), {rechazo == Login ? QStringLiteral("login") : QStringLiteral("base")},
          "SQL Server peer");
}

TdsServer::~TdsServer() { Kill(); }

}  // namespace testing_support

// A SQL Server that refuses every login: tests/support/tds_server.py on
// 127.0.0.1 and a free port. It answers the pre-login and the login as the
// server does for a wrong user or password, or for a database that does not
// exist. The constructor starts it and fails the running test (never skips
// it) when no port comes within 5 s; the destructor kills it.
#pragma once

#include "python_peer.h"

namespace testing_support {

class TdsServer : public PythonPeer {
public:
    enum Rechazo { Login, BaseInexistente };
    explicit TdsServer(Rechazo rechazo);
    ~TdsServer();
    // Log() holds "PRELOGIN" and "LOGIN <user> <database>" as they came.
};

}  // namespace testing_support

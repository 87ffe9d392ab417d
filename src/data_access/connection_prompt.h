// How DB_Dll::OpenServerADODB reaches the connection dialog frmAcceso: it
// fills the four texts and the platform list, shows the dialog modally and
// reads back what the operator left there and whether he accepted.
// The form installs its own prompt; until one is installed the dialog
// answers "cancelled".
#pragma once

#include <QString>

class DB_Dll;

namespace data_access {

struct ValoresAcceso {
    QString TxtDbName;
    QString TxtServidor;
    QString TxtUserId;
    QString TxtUserPassword;
    int CboPlataformaDB = 0;  // 0 SQL Server, above 0 Oracle
    bool Aceptar = false;
};

class DialogoAcceso {
public:
    virtual ~DialogoAcceso() = default;
    // Loads the dialog with the values, shows it modally, unloads it and
    // leaves in `valores` what it held; Aceptar tells whether it was accepted.
    // `quien` is the data-access object that asks (a registration works on it).
    virtual void Muestra(ValoresAcceso& valores, DB_Dll& quien) = 0;
};

// The installed dialog (one that answers "cancelled" when none is).
DialogoAcceso& Acceso();
// Installs a dialog; nullptr goes back to the cancelling one. Not owned.
void SetAcceso(DialogoAcceso* dialogo);

}  // namespace data_access

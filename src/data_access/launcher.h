// The launcher of the suite's sibling programs: starts a program with the
// present session (server, database, user, password, an extra parameter,
// the logged-in user and the cash desk) as its parameter string.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Starts the program without waiting; Proceso receives its identifier.
//   Programa: "SHELL:" (any case) followed by a name of the program folder
//   or by a path; a path (holding "/" or "\") is used as it is; a bare name
//   is a program of the program folder.
//   Extra: the value of "@ParametroAdicional"; when it holds a blank it
//   becomes the text after its first blank (also in the caller's variable).
// A start that fails goes to ReportaError ("MenuExes"); when no process
// was started the operator reads "Opcion no Implementada!".
void MenuExes(QString& Programa, QString& Extra, long& Proceso);

// The values a program of the suite is started with.
struct ParametrosSesion {
    QString servidor, base, usuario, password, adicional, usuarioLogeado, caja;
};

// The parameter string of the values, as the suite's programs read it:
// " ; @server=S; @dbname=D; @usuario=U; @Password=P; @ParametroAdicional=X;
//  quor@ ; @UsuarioLogeado = L; @Caja=C;" (one line). The values go in as
// they are.
QString CadenaParametros(const ParametrosSesion& p);
// That of the present session, with `Extra` as the additional parameter.
QString CadenaParametros(const QString& Extra);

namespace data_access {

// Starts a process detached: the program path, its arguments and the
// working folder; returns its identifier, 0 when it did not start.
using ArrancaProceso =
    std::function<qint64(const QString& programa, const QStringList& argumentos, const QString& carpeta)>;
// Replaces the process start (tests read the command line); nullptr puts
// the real one back.
void SetArrancaProceso(ArrancaProceso arranca);

}  // namespace data_access

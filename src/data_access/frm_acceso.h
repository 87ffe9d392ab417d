// frmAcceso, "Control de Acceso": the modal dialog in which the operator
// gives the connection values when the session brings no server or
// database. It lists the connections registered in BASES.TXT and copies a
// chosen one into its boxes, registers a new connection after testing it
// (then starts the suite's ODBC.exe when the program folder has it), and
// writes a desktop entry that starts the program.
//
// Only runtime::RunModal shows it. Tests fill the boxes, select list rows
// and press the buttons through the members below, without exec().
#pragma once

#include "connection_prompt.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class DB_Dll;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmAcceso : public QDialog {
    Q_OBJECT
public:
    // The data-access object whose values a failed test falls back to.
    explicit frmAcceso(DB_Dll& db, QWidget* parent = nullptr);
    explicit frmAcceso(QWidget* parent = nullptr);  // the main connection's
    ~frmAcceso() override;

    // True when the dialog was closed with "Aceptar".
    bool Aceptar = false;

    // Controls, named as the system names them.
    QLineEdit* TxtUserId = nullptr;
    QLineEdit* TxtUserPassword = nullptr;
    QLineEdit* TxtDbName = nullptr;
    QLineEdit* TxtServidor = nullptr;
    QLineEdit* TxtPuerto = nullptr;
    QComboBox* CboPlataformaDB = nullptr;
    QListWidget* lstBases = nullptr;
    QFrame* framAcceso = nullptr;
    QPushButton* bcAceptar = nullptr;
    QPushButton* bcCancelar = nullptr;
    QPushButton* CmdRegistrar = nullptr;
    QPushButton* CmdLineaComando = nullptr;
    QLabel* LblConexiones = nullptr;
    QLabel* LblDatos = nullptr;

    // ---- Seams -------------------------------------------------------------
    // Opens and closes a connection with the string; true when it opened.
    // By default a temporary connection of its own, never the main one.
    std::function<bool(const QString& connectionString)> ProbarConexion;
    // Starts a program without waiting; true when it started.
    std::function<bool(const QString& program, const QStringList& arguments)> IniciarPrograma;
    // The folder that receives the desktop entry; "" is the desktop.
    QString CarpetaEscritorio;

    // ---- Members of the form -------------------------------------------------
    // Runs the command line and waits for the program's end (its finished
    // signal); meanwhile the windows repaint but take no click or key.
    // False (with ErrDevuelto "Error al ejecutar el comando") when it cannot start.
    bool EjecutarCmdRegDB(const QString& Archivo, QString& ErrDevuelto);
    // Fills lstBases from BASES.TXT and selects (and copies) its first entry.
    void llenarlist();
    // Loads the registered connection named Nombre (exact) into the selected
    // connection; nothing changes when none has that name.
    void DatosBase(const QString& Nombre);
    // True when a connection with these values opens (then it is closed).
    bool ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname, const QString& Usuario,
                           const QString& Password, const QString& Proveedor);
    // Copies the list's current connection into the boxes.
    void AsignarDatosBase();
    // Gives the box its cue text, shown while the box is empty.
    void MensajeInicial(QLineEdit* ObjTxt);
    // The server as the connection takes it: for SQL Server the port box
    // joins the server box as "host,port" unless it holds the driver's 1433.
    // After a registered entry without a port, the box's port counts only
    // once the operator typed it: the entry goes to the default port.
    QString ServidorElegido() const;
    // Puts a "host,port" server into the server and port boxes.
    void MuestraServidor(const QString& servidor);
    // The port box as a port ("1433" when blank or 0); a null text when it is no port.
    QString PuertoElegido() const;

    // ---- What the operator does ---------------------------------------------
    void bcAceptar_Click();
    void bcCancelar_Click();
    void CmdRegistrar_Click();
    void CmdLineaComando_Click();
    void lstBases_Click();
    void lstBases_DblClick();
    // Selects a row of lstBases as a click does.
    void SeleccionaConexion(int row);

    // The state of the list (read by tests).
    QString ArchivoBasesActual;
    QString ServidorSeleccionado;
    QString BaseSeleccionada;
    QString UsuarioSeleccionado;
    QString PasswordSeleccionada;
    QString ValorPuerto;  // "" until a selection or a registration sets it

    // The path of the desktop entry that "Crear Acceso Directo" writes.
    QString ArchivoAccesoDirecto() const;

private:
    void ArmaFormulario();
    void Centra();
    void Registra();
    DB_Dll& db_;
    // The list's chosen entry names no port: the port box may still hold an
    // earlier entry's, which the connection does not take.
    bool entradaSinPuerto_ = false;
};

namespace data_access {

// The connection prompt of DB_Dll::OpenServerADODB shown as frmAcceso.
class AccesoConFormulario : public DialogoAcceso {
public:
    void Muestra(ValoresAcceso& valores, DB_Dll& quien) override;
};

// Installs frmAcceso as the connection prompt (for the rest of the process).
void InstalaFrmAcceso();

}  // namespace data_access

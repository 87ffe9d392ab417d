// FrmEnviar: the window through which a message leaves the system, by mail
// through the mail component or (in its WhatsApp mode) as a WhatsApp Web
// link. One global instance: its public variables keep their values across
// unloads; its widgets are built at each load, which happens on first use
// after an unload (Asegura()).
#pragma once

#include "platform/mail/mail_component.h"

#include <QDateTime>
#include <QDialog>
#include <QImage>
#include <QVariant>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTextBrowser;

// The addresses picked in the multi-select address lookup: element 0 holds
// nothing, 1..n the addresses. The account loading resets it to one empty
// element.
extern QStringList ListaDestinatarios;

class FrmEnviar : public QDialog {
    Q_OBJECT
public:
    FrmEnviar();
    ~FrmEnviar() override;

    // ---- Public variables (kept across unloads) -------------------------------
    QString IdEvento;
    bool desdeTablero = false;
    QString NroOT;
    bool seEnvio = false;
    bool MostrarAntes = false;
    QString ArchivoWeb;
    QString TC;
    QString IdComprobante;
    QString Cuenta;
    bool EnvioManual = false;
    QString archAdjunto;
    QString pTC;
    QString pIDCPTE;
    bool pSalir = false;
    // Mail messages recorded in the send log as sent and as not sent since
    // the caller last cleared them (a caller that waits for the form reads
    // whether its message went).
    int EnviosOK = 0;
    int EnviosFallidos = 0;
    // Sets pSalir and tells whoever waits for the form (salirPedido). Every
    // exit, unload and finished send goes through here.
    void Salir();

    // ---- Load and unload ------------------------------------------------------
    // Loads the form when it is not loaded (builds the widgets, runs Form_Load).
    void Asegura();
    bool Cargado() const { return cargado_; }
    // Runs Form_Unload and drops the widgets; the public variables stay.
    void Descargar();

    // ---- Fields -----------------------------------------------------------------
    // The text fields by their system index (0 "De", 1 "Para", 2 "Asunto",
    // 3 "Mensaje", 74 "RutaImagen"); the form is loaded first.
    QWidget* txtfields(int index);
    // A field's text and setting it, by field name.
    QString Texto(const QString& campo);
    void SetTexto(const QString& campo, const QString& valor);

    // ---- Public methods -----------------------------------------------------------
    void cmdSend_Click();
    void EnviarPyMail();
    std::unique_ptr<mail::Correo> getPyMail();
    void CargaMensaje();
    void RegistrarEnvio(bool HayError, const QString& TextoError, const QString& CodigoActivador,
                        bool esWhatsapp);
    void ActualizaContestado(const QString& Usuario, const QString& UIDL, const QString& CuentaEmail);
    void CargaCuentaCorreo();

    // The sending account loaded at the last load (read by tests and the log).
    struct CuentaCorreo {
        QString tipo, usuario, clave, autenticacion, nombre, hostOtro, puerto, de;
    };
    const CuentaCorreo& Cuenta_() const { return cuenta_; }

    // Host and port by server type: Hotmail always 587, Gmail 465 when the
    // port is 0, Otro the other-server host on 25, any other type no host.
    static void Presets(const QString& tipo, const QString& hostOtro, const QString& puertoTexto,
                        QString* host, int* puerto);

    // ---- Controls (null while unloaded) ----------------------------------------
    QGroupBox* fraMail = nullptr;
    QPushButton* cmdSend = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* CmdConsultar = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* txtServer = nullptr;
    QLabel* lblServer = nullptr;
    QLabel* lblFrom = nullptr;
    QLabel* lblTo = nullptr;
    QLabel* lblSubject = nullptr;
    QLabel* lblMsg = nullptr;
    QLabel* lblAttach = nullptr;
    QLineEdit* txtAttach = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* CmdAbrir = nullptr;
    QGroupBox* fraMensaje = nullptr;
    QTextBrowser* WebBrowser1 = nullptr;
    QGroupBox* fraEstado = nullptr;
    QListWidget* lstStatus = nullptr;
    QLabel* lblProgress = nullptr;
    QGroupBox* fraMetodo = nullptr;
    QList<QRadioButton*> optMetodoEnvio;
    QGroupBox* frameWhatsapp = nullptr;
    QLineEdit* txtParaWhatsapp = nullptr;
    QPlainTextEdit* txtMensajeWhatsapp = nullptr;
    QPushButton* cmdEnviarWhatsapp = nullptr;
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdConsultarContacto = nullptr;
    QPushButton* cmdPegar = nullptr;
    QPushButton* CmdBuscar = nullptr;
    QPushButton* cmdAbrirImg = nullptr;
    QLabel* PicLogo = nullptr;
    QLabel* imglogo = nullptr;
    QGroupBox* frmEspera = nullptr;
    QLabel* LblMailWSapp = nullptr;

    // The document link of the last upload that went through ("" after a
    // failed one; empty at each load).
    QString LinkDocumento;

    // ---- Document links -------------------------------------------------------------
    // Copies the file under a stamped name into the program folder, uploads it
    // to the customer's folder and sets LinkDocumento; always returns "".
    // NombreArchivo ("" becomes "DOCUMENTO_TMP") and ext (dots removed) are
    // normalised in place.
    QString uploadAdjuntoWeb(const QString& archivoOriginal, QString& NombreArchivo, QString& ext,
                             bool MantenerNombre);
    // The uploaded copy's name: name + "_" + yyyyMMddHHmmss + "." + ext, or
    // name + "." + ext when the name is kept.
    static QString NombreCopiaAdjunto(const QString& NombreArchivo, const QString& ext,
                                      bool MantenerNombre, const QDateTime& instante);
    // Writes dato as one Windows-1252 line (CR LF); NoAgrega replaces the file.
    static void crearArchivo(const QString& Ruta, const QString& dato, bool NoAgrega);
    // 0 e-mail mode, 1 WhatsApp mode (uploads the attachment, writes the text).
    void optMetodoEnvio_Click(int Index);
    // A URL-escaped file name decoded in place; returns it with blanks as "_".
    // A bad escape raises error 13.
    static QString GetStringFile(QString& Value, bool Force);
    static QVariant NombreDesdeURL(const QString& link);

    // ---- Attachments, contacts and images ----------------------------------------
    void cmdBrowse_Click();
    // "Abrir": each attachment opened with its program.
    void CmdAbrir_Click();
    void AbrirAdjunto(const QString& QueArchivo, bool MostrarVentana);
    void cmdConsultarContacto_Click();
    void CmdBuscar_Click();
    void cmdPegar_Click();
    void AsignarFoto(const QString& Imagen);
    // Reduces the working image Tmp to IMAGENES/thumbs5/<ID>.bmp (Tmp then
    // names it), uploads it and sets LinkDocumento.
    void GeneraThumb(QString& Tmp, const QString& ID);
    // Shows the image of "RutaImagen" in the viewer (also cmdAbrirImg).
    void imglogo_DblClick();
    // Readies the form to mail the HTML file Arch to the account (its
    // MA_CUENTASADIC address) and shows it without waiting. A missing file
    // raises error 53 to the caller.
    void EnviarMail_Especial(const QString& Cuenta, const QString& Arch);
    // The colour number as "#RRGGBB".
    static QString ColorARGB(const QString& Color);

signals:
    // The form was left: sent, exited or unloaded.
    void salirPedido();

public:
    // The picture shown in imglogo (null when none).
    QImage imagenLogo_;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // The widgets, one builder per frame, then every connection.
    void Construir();
    QWidget* ConstruyeMetodo();
    QWidget* ConstruyeMail();
    QWidget* ConstruyeMensaje();
    QWidget* ConstruyeEstado();
    QWidget* ConstruyeWhatsapp();
    void ConstruyeEspera();
    void Conecta();
    void Form_Load();
    void Form_Unload();
    void Form_KeyDown(int codigo);
    void cmdExit_Click();
    void CmdConsultar_Click();
    void cmdEnviarWhatsapp_Click();
    void cmdSalir_Click();
    void AgregaLinkAlMensaje();
    void MuestraProgreso(int n);
    void MuestraFalloEnvio(const QString& texto);
    void AgregaEstado(const QString& texto);
    // A failure of the mail server: its cause in "Estado" and a line in the
    // error log; the box that goes with it is the caller's.
    void AnotaFalloCorreo(const QString& causa);
    void FinalizaEnvioOK();
    void FinalizaEnvioError();
    // The user cancelled the wait on the server: the run ends, nothing logged.
    void EnvioCancelado();
    // One message to the present "Para"; false when the whole run must end.
    bool EnviarUno(mail::Correo& correo);
    bool RechazaDestinatario(const QString& pieza);
    // The attachments as the message carries them, for the send log: their
    // file names, ";" between them (a temporary one is gone after the send).
    QString AdjuntosEnviados() const;
    void SubeAdjuntosLink();
    void CursorEspera(bool espera);
    bool ModoEmail() const;

    bool cargado_ = false;
    QString carpetaTemporal_;
    QString adjuntoAdicional_;  // follows the ";" of the statement's attachment
    // The temporary report and its PDF, deleted when the form unloads.
    QStringList adjuntosTemporales_;
    QWidget* cuerpo_ = nullptr;
    QList<QWidget*> campos_;  // De, Para, Asunto, Mensaje, RutaImagen
    CuentaCorreo cuenta_;
    QString CuerpoHTML;
};

// The program's send form, made on first use (not loaded until touched).
FrmEnviar& FrmEnviarForm();

// The entry of the report's mail key: the attachment (a saved report is
// turned into a PDF at load), the subject and whether the form is shown to
// the user first; shows the form modally and returns when it is closed.
void AbrirEnvioCorreo(const QString& adjunto, const QString& asunto, bool mostrarAntes);

// The text of the send run's unexpected errors, by number: {title, text}.
std::pair<QString, QString> MensajeErrorEnvio(long numero, const QString& descripcion);

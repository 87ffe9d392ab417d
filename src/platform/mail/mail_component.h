// The mail component: one SMTP session over libcurl for a send run. The
// caller connects once, then per message creates it, sets sender, reply-to,
// subject and both bodies, adds recipients and attachments, and sends.
// Every call answers yes or no; LastError() keeps a Spanish text of the last
// failure (never the password): for the network, its cause in words (the
// connection refused, no answer in time, TLS refused, the login refused),
// then libcurl's own text in brackets. Nothing reaches out before Conectar, and an
// empty host never does. With a user the session must be encrypted (port
// 465, or STARTTLS with a verified certificate): the password never goes out
// in clear. Conectar and Enviar wait through runtime::RunBlocking, so the
// GUI thread never blocks and the user may cancel them.
#pragma once

#include "mime.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace mail {

// Why the last call failed, where a caller answers differently.
enum class Falla {
    Otra,
    Cancelada,  // the user cancelled the wait
    SinTLS,     // a login was due and the server offers no encryption
    Acceso,     // the server refused the user or the password
};

// The text of Falla::SinTLS.
QString TextoSinTLS();

class Correo {
public:
    virtual ~Correo() = default;
    // Logs in at once and keeps the session for the run: port 465 over TLS;
    // else STARTTLS, required when a user is given (refused: Falla::SinTLS),
    // used when offered otherwise.
    virtual bool Conectar(const QString& host, const QString& usuario, const QString& clave,
                          int puerto) = 0;
    // Starts a new message (sender, subject, bodies, recipients and attachments cleared).
    virtual bool Crear() = 0;
    virtual void SetRemitente(const QString& v) = 0;
    virtual void SetResponderA(const QString& v) = 0;
    virtual void SetMotivo(const QString& v) = 0;
    virtual void SetMensajeTexto(const QString& v) = 0;
    virtual void SetMensajeHTML(const QString& v) = 0;
    // One address ("dir" or "Nombre <dir>", as LeerDireccion reads it); a
    // blank one, an invalid one, one with text beside it or with CR or LF is
    // refused.
    virtual bool AgregarDestinatario(const QString& direccion) = 0;
    // One file; a blank path or a file that cannot be read is refused.
    virtual bool Adjuntar(const QString& ruta) = 0;
    // Sends the message; needs a connection, a sender and a recipient.
    virtual bool Enviar() = 0;
    virtual QString LastError() const = 0;
    virtual Falla UltimaFalla() const { return Falla::Otra; }
    // The last failure's cause alone, in words, and the library's own text
    // for a detail line ("" when it gave none). LastError() holds both.
    virtual QString Causa() const { return LastError(); }
    virtual QString Detalle() const { return {}; }
};

// The real component.
class CorreoSmtp : public Correo {
public:
    CorreoSmtp();
    ~CorreoSmtp() override;
    CorreoSmtp(const CorreoSmtp&) = delete;
    CorreoSmtp& operator=(const CorreoSmtp&) = delete;

    // Seconds to connect, and without progress, before a call fails (20 and 60).
    void SetTimeouts(int connectSeconds, int idleSeconds);

    bool Conectar(const QString& host, const QString& usuario, const QString& clave,
                  int puerto) override;
    bool Crear() override;
    void SetRemitente(const QString& v) override { mensaje_.remitente = v; }
    void SetResponderA(const QString& v) override { mensaje_.responderA = v; }
    void SetMotivo(const QString& v) override { mensaje_.motivo = v; }
    void SetMensajeTexto(const QString& v) override { mensaje_.texto = v; }
    void SetMensajeHTML(const QString& v) override { mensaje_.html = v; }
    bool AgregarDestinatario(const QString& direccion) override;
    bool Adjuntar(const QString& ruta) override;
    bool Enviar() override;
    QString LastError() const override { return lastError_; }
    Falla UltimaFalla() const override { return falla_; }
    QString Causa() const override { return causa_; }
    QString Detalle() const override { return detalle_; }

private:
    struct Curl;
    void Preparar();
    bool Fallo(const QString& text);
    bool FalloCurl(int code);
    // The cause of a failed call in words (refused, unreachable, time-out,
    // TLS, login; else a failed exchange with the server).
    QString CausaFalla(int code, long response) const;
    int Ejecutar(const QString& texto);

    std::unique_ptr<Curl> curl_;
    Mensaje mensaje_;
    QString url_;
    QString usuario_;
    QString clave_;
    bool conectado_ = false;
    int connectSeconds_ = 20;
    int idleSeconds_ = 60;
    QString lastError_;
    QString causa_;
    QString detalle_;
    Falla falla_ = Falla::Otra;
};

// The variable naming trusted certificates (PEM) for the mail server, in place
// of the system's own; set by the tests and by scripts/demo_smtp only.
inline constexpr const char* kVariableCertificados = "TRESQUEL_SMTP_CAINFO";

// The factory every caller uses. Tests install one that records calls, or
// one that gives nothing (the component missing); an empty function puts
// the real component back.
using FabricaCorreo = std::function<std::unique_ptr<Correo>()>;
void SetFabricaCorreo(FabricaCorreo fabrica);
std::unique_ptr<Correo> NuevoCorreo();

}  // namespace mail

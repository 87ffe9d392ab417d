// The mail component against a real SMTP server on 127.0.0.1.
#include "platform/mail/mail_component.h"
#include "support/cancelling_waiter.h"
#include "support/held_port.h"
#include "support/smtp_sink.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::CancellingWaiter;
using testing_support::HeldPort;
using testing_support::SmtpSink;

namespace {

// The shared texts hold accents, a dash and a euro sign, so headers and bodies cannot pass as
// plain ASCII.
const QString kDe = QStringLiteral("Ana Pérez <ana@example.com>");
const QString kAsunto = QStringLiteral("Facturación – Año 2024 € ñ");
// A line with a lone dot ends the message in SMTP. It has to be escaped on the way out, or the
// text would stop before "fin".
const QString kTexto = QStringLiteral("línea 1\r\n.\r\nfin");

// Options for a server that asks for a login, offers TLS and turns down one given recipient. Tests
// take a copy and change single fields where they need another kind of server.
SmtpSink::Options ConClave() {
    SmtpSink::Options o;
    o.user = QStringLiteral("ana@example.com");
    o.password = QStringLiteral("s3creta");
    o.refuse = {QStringLiteral("rechazado@example.com")};
    o.tls = true;
    return o;
}

// Writes a file into the temporary folder and returns its full path. The QFile closes when the
// function returns, so the bytes are on disk before the caller attaches the file.
QString Escribir(const QTemporaryDir& dir, const QString& name, const QByteArray& data) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return path;
}

// Starts a new message with Crear and fills in everything Enviar needs, so it can be called again
// on the same component for the next message. An ASSERT in here returns from this helper alone;
// the calling test carries on.
void Cargar(mail::Correo& c, const QString& para) {
    ASSERT_TRUE(c.Crear());
    c.SetRemitente(kDe);
    c.SetResponderA(kDe);
    c.SetMotivo(kAsunto);
    c.SetMensajeTexto(kTexto);
    // The HTML uses bare LF line ends and also has a line starting with a dot, unlike the CRLF
    // text above.
    c.SetMensajeHTML(QStringLiteral("<HTML><BODY>línea 1<BR>\n.<BR>\nfin</BODY></HTML>"));
    ASSERT_TRUE(c.AgregarDestinatario(para));
}

// Finds the first part of the given MIME type in the server's summary. A missing part gives an
// empty object, so the comparisons that follow fail with empty values instead of crashing.
QJsonObject Parte(const QJsonObject& summary, const QString& type) {
    for (const QJsonValue& p : summary.value(QStringLiteral("parts")).toArray())
        if (p.toObject().value(QStringLiteral("type")).toString() == type) return p.toObject();
    return {};
}

}  // namespace

TEST(CorreoSmtp, MessageArrivesWithHeadersBodiesAndAttachmentIntact) {
    SmtpSink sink(ConClave());
    ASSERT_TRUE(sink.Started());
    QTemporaryDir dir;
    QByteArray pdf("%PDF-1.4\n");
    // 7 and 256 share no factor, so the 5000 steps run through all 256 byte values, among them
    // NUL, CR and LF. For example, i = 37 gives 259 % 256 = 3. Any text conversion of the
    // attachment would change its digest.
    for (int i = 0; i < 5000; ++i) pdf += char(i * 7 % 256);
    const QString adjunto = Escribir(dir, QStringLiteral("Resumen ñ.pdf"), pdf);

    mail::CorreoSmtp c;
    // The connection and login happen here, before the message exists; Enviar then uses the same
    // session, which the log counts below confirm.
    ASSERT_TRUE(c.Conectar(sink.Host(), QStringLiteral("ana@example.com"), QStringLiteral("s3creta"),
                           sink.Port()))
        << c.LastError().toStdString();
    Cargar(c, QStringLiteral("bruno@example.com"));
    ASSERT_TRUE(c.Adjuntar(adjunto));
    ASSERT_TRUE(c.Enviar()) << c.LastError().toStdString();
    // Stops here if nothing arrived, since the checks below read message 1; messages are numbered
    // from 1.
    ASSERT_EQ(sink.Messages(), 1);
    // One session for the run: a single connection, encrypted before the login.
    EXPECT_EQ(sink.Log().filter(QStringLiteral("CONNECT")).size(), 1);
    EXPECT_EQ(sink.Log().filter(QStringLiteral("AUTH OK")).size(), 1);
    EXPECT_LT(sink.Log().indexOf("CMD STARTTLS"), sink.Log().indexOf("CMD AUTH"));

    const QJsonObject s = sink.Summary(1);
    EXPECT_EQ(s.value("mail_from").toString(), "ana@example.com");
    EXPECT_EQ(s.value("rcpt_tos").toArray().at(0).toString(), "bruno@example.com");
    EXPECT_TRUE(s.value("defects").toArray().isEmpty());
    EXPECT_EQ(SmtpSink::Header(s, "From"), kDe);
    EXPECT_EQ(SmtpSink::Header(s, "Reply-To"), kDe);
    EXPECT_EQ(SmtpSink::Header(s, "To"), "bruno@example.com");
    EXPECT_EQ(SmtpSink::Header(s, "Subject"), kAsunto);
    EXPECT_FALSE(SmtpSink::Header(s, "Message-ID").isEmpty());
    const QString date = SmtpSink::Header(s, "Date");
    // The date must parse in the RFC 2822 form; its value depends on the time of the run and is
    // not compared.
    EXPECT_TRUE(QDateTime::fromString(date, Qt::RFC2822Date).isValid()) << date.toStdString();

    const QJsonObject texto = Parte(s, "text/plain");
    const QJsonObject html = Parte(s, "text/html");
    EXPECT_EQ(texto.value("charset").toString(), "utf-8");
    EXPECT_EQ(html.value("charset").toString(), "utf-8");
    // Exact equality shows that the lone dot and the CRLF line ends survived the transfer.
    EXPECT_EQ(texto.value("text").toString(), kTexto);
    EXPECT_TRUE(html.value("text").toString().contains(QStringLiteral("línea 1<BR>")));
    const QJsonObject pdfPart = Parte(s, "application/pdf");
    // The recipient sees the bare file name, without the temporary folder it was attached from,
    // and with its blank and ñ intact.
    EXPECT_EQ(pdfPart.value("filename").toString(), QStringLiteral("Resumen ñ.pdf"));
    EXPECT_EQ(pdfPart.value("sha256").toString(),
              QCryptographicHash::hash(pdf, QCryptographicHash::Sha256).toHex());

    const QByteArray raw = sink.Raw(1);
    // Splitting at LF leaves the CR on each piece, so the limit of 998 characters per line becomes
    // 999 here.
    for (const QByteArray& line : raw.split('\n')) EXPECT_LE(line.size(), 999);
    // Matches a whole encoded word, =?charset?B or Q?text?=, which RFC 2047 limits to 75
    // characters including the delimiters.
    static const QRegularExpression word(QStringLiteral("=\\?[^?\\s]+\\?[BbQq]\\?[^?\\s]*\\?="));
    // Latin-1 turns every byte into one character, so the captured length is the length in bytes.
    auto it = word.globalMatch(QString::fromLatin1(raw));
    int words = 0;
    while (it.hasNext()) {
        EXPECT_LE(it.next().capturedLength(), 75);
        ++words;
    }
    // Without this check the loop would pass on a message that holds no encoded word at all.
    EXPECT_GT(words, 0);
    EXPECT_FALSE(raw.contains("s3creta"));
}

// The envelope carries each recipient's address, never the typed text.
TEST(CorreoSmtp, NamedRecipientsGoToTheirAddresses) {
    SmtpSink sink(ConClave());
    ASSERT_TRUE(sink.Started());
    mail::CorreoSmtp c;
    ASSERT_TRUE(c.Conectar(sink.Host(), QStringLiteral("ana@example.com"), QStringLiteral("s3creta"),
                           sink.Port()))
        << c.LastError().toStdString();
    Cargar(c, QStringLiteral("Bruno <bruno@example.com>"));
    // The comma sits inside the quoted name and must not split the entry in two. The blanks around
    // the entry are trimmed, as the To header below shows.
    ASSERT_TRUE(c.AgregarDestinatario(QStringLiteral(" \"Díaz, Carla\" <carla@example.com> ")));
    ASSERT_TRUE(c.Enviar()) << c.LastError().toStdString();
    ASSERT_EQ(sink.Messages(), 1);
    const QJsonObject s = sink.Summary(1);
    // The order of the envelope recipients is the order in which they were added.
    EXPECT_EQ(s.value("rcpt_tos").toArray(), QJsonArray({"bruno@example.com", "carla@example.com"}));
    EXPECT_EQ(SmtpSink::Header(s, "To"), QStringLiteral("Bruno <bruno@example.com>, \"Díaz, Carla\" <carla@example.com>"));
    EXPECT_TRUE(s.value("defects").toArray().isEmpty());
}

TEST(CorreoSmtp, CrLfInSubjectAddsNoHeader) {
    SmtpSink sink;
    ASSERT_TRUE(sink.Started());
    mail::CorreoSmtp c;
    // With an empty user and password no login is due, so this default server without the login
    // options is enough.
    ASSERT_TRUE(c.Conectar(sink.Host(), QString(), QString(), sink.Port()));
    Cargar(c, QStringLiteral("bruno@example.com"));
    // Replaces the subject set by Cargar. Written out as it is, the CR LF would end the Subject
    // line and turn the rest into a Bcc header of its own.
    c.SetMotivo(QStringLiteral("Hola\r\nBcc: x@example.com"));
    ASSERT_TRUE(c.Enviar()) << c.LastError().toStdString();
    ASSERT_EQ(sink.Messages(), 1);
    const QJsonObject s = sink.Summary(1);
    EXPECT_TRUE(SmtpSink::Headers(s, "Bcc").isEmpty());
    // The address in the subject must not reach the envelope either.
    EXPECT_EQ(s.value("rcpt_tos").toArray().size(), 1);
    EXPECT_TRUE(SmtpSink::Header(s, "Subject").startsWith("Hola"));
    // The text after the line break is kept as part of the subject, not cut off.
    EXPECT_TRUE(SmtpSink::Header(s, "Subject").contains("Bcc: x@example.com"));
}

// Every block uses a fresh component, so the error text and failure kind it reads come from its
// own Conectar.
TEST(CorreoSmtp, ConectarRefusals) {
    SmtpSink sink(ConClave());
    ASSERT_TRUE(sink.Started());
    {
        mail::CorreoSmtp c;
        EXPECT_FALSE(c.Conectar(sink.Host(), "ana@example.com", "mala", sink.Port()));
        // The error text may reach the user or a log, so it must not repeat the password.
        EXPECT_FALSE(c.LastError().contains("mala"));
        EXPECT_TRUE(c.LastError().startsWith(
            QString("El servidor de correo 127.0.0.1:%1 rechazó el usuario o la contraseña [Error SMTP ")
                .arg(sink.Port())))
            << c.LastError().toStdString();
        // A component whose Conectar failed has no session to send through, and Enviar must report
        // that as a failure.
        EXPECT_FALSE(c.Enviar());
    }
    // One failed login in the log means the wrong password was tried once and not repeated.
    EXPECT_EQ(sink.Log().filter("AUTH FAIL").size(), 1);
    {
        // A port held by the test, with nobody listening.
        const HeldPort cerrado(HeldPort::Closed);
        mail::CorreoSmtp c;
        EXPECT_FALSE(c.Conectar("127.0.0.1", "u", "p", cerrado.Number()));
        // Refused at once (libcurl's 7), not waited out to the time-out (28).
        EXPECT_TRUE(c.LastError().startsWith(
            QString("El servidor de correo 127.0.0.1:%1 rechazó la conexión").arg(cerrado.Number())))
            << c.LastError().toStdString();
        EXPECT_TRUE(c.LastError().contains("[Error SMTP 7:")) << c.LastError().toStdString();
        // A refused connection has no failure kind of its own; the caller tells it apart by the
        // text.
        EXPECT_EQ(c.UltimaFalla(), mail::Falla::Otra);
    }
    {
        // A port that takes the connection and never answers.
        const HeldPort mudo(HeldPort::Silent);
        mail::CorreoSmtp c;
        // Set before Conectar to keep the wait short, because this port would otherwise hold the
        // test for the default time-out.
        c.SetTimeouts(1, 1);
        EXPECT_FALSE(c.Conectar("127.0.0.1", "u", "s3creta", mudo.Number()));
        EXPECT_TRUE(c.LastError().startsWith(
            QString("El servidor de correo 127.0.0.1:%1 no respondió a tiempo").arg(mudo.Number())))
            << c.LastError().toStdString();
    }
    {
        // The length of the server's log is taken first, so that an unchanged length proves no
        // connection was made. A host of blanks counts as empty.
        const int before = int(sink.Log().size());
        mail::CorreoSmtp c;
        EXPECT_FALSE(c.Conectar("", "ana@example.com", "s3creta", sink.Port()));
        EXPECT_FALSE(c.Conectar("   ", "ana@example.com", "s3creta", sink.Port()));
        EXPECT_EQ(sink.Log().size(), before);  // no traffic
    }
}

TEST(CorreoSmtp, RefusedRecipientAndServerGoneFailEnviar) {
    SmtpSink sink(ConClave());
    ASSERT_TRUE(sink.Started());
    mail::CorreoSmtp c;
    c.SetTimeouts(5, 5);
    ASSERT_TRUE(c.Conectar(sink.Host(), "ana@example.com", "s3creta", sink.Port()));
    // The refused address is the sole recipient, so there is nobody left to deliver to and the
    // whole send fails.
    Cargar(c, QStringLiteral("rechazado@example.com"));
    EXPECT_FALSE(c.Enviar());
    EXPECT_EQ(sink.Messages(), 0);
    // The session still serves the next message.
    Cargar(c, QStringLiteral("bruno@example.com"));
    // The second message goes over the session that just saw a refusal. Cargar began it with
    // Crear, so the refused recipient must not carry over.
    EXPECT_TRUE(c.Enviar()) << c.LastError().toStdString();
    EXPECT_EQ(sink.Messages(), 1);

    // The server goes away while the component still holds its session, so the loss can show up no
    // earlier than the next Enviar.
    sink.Kill();
    Cargar(c, QStringLiteral("bruno@example.com"));
    EXPECT_FALSE(c.Enviar());
    // The lost session is seen as such, not waited out to the time-out (28).
    EXPECT_TRUE(c.LastError().contains("Error SMTP ")) << c.LastError().toStdString();
    EXPECT_FALSE(c.LastError().contains("Error SMTP 28:")) << c.LastError().toStdString();
    EXPECT_EQ(c.UltimaFalla(), mail::Falla::Otra);
}

// A login is due: without an encrypted, verified connection the password
// never goes out, whether the server offers no STARTTLS or a certificate
// the client cannot verify.
TEST(CorreoSmtp, NoLoginWithoutAVerifiedEncryptedConnection) {
    // One kind of server that must not receive the password, with the failure kind the caller
    // gets. The trusted flag concerns the certificate and so has no bearing on the row without
    // TLS.
    struct Case {
        const char* name;
        bool tls;
        bool trusted;
        mail::Falla falla;
    };
    const Case cases[] = {
        {"no STARTTLS", false, false, mail::Falla::SinTLS},
        {"untrusted certificate", true, false, mail::Falla::Otra},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Starts from the login options, because a password has to be due for the refusal to mean
        // anything.
        SmtpSink::Options o = ConClave();
        o.tls = k.tls;
        o.trusted = k.trusted;
        SmtpSink sink(o);
        ASSERT_TRUE(sink.Started());
        mail::CorreoSmtp c;
        EXPECT_FALSE(c.Conectar(sink.Host(), "ana@example.com", "s3creta", sink.Port()));
        EXPECT_EQ(c.UltimaFalla(), k.falla);
        // The two failures have different texts: the missing STARTTLS message is fixed and
        // compared whole, while the TLS one names host and port and is compared by its beginning.
        if (k.falla == mail::Falla::SinTLS) {
            EXPECT_EQ(c.LastError(),
                      "El servidor de correo no ofrece una conexión segura: el correo no se envió.");
        } else {
            EXPECT_TRUE(c.LastError().startsWith(
                QString("No se pudo establecer la conexión segura (TLS) con el servidor de correo 127.0.0.1:%1")
                    .arg(sink.Port())))
                << c.LastError().toStdString();
        }
        const QStringList log = sink.Log();
        // A single connection shows there was no second attempt, such as one without encryption.
        EXPECT_EQ(log.filter("CONNECT").size(), 1) << log.join(", ").toStdString();
        // The filter matches part of an entry, so it covers the AUTH command as well as the AUTH
        // OK and AUTH FAIL results.
        EXPECT_TRUE(log.filter("AUTH").isEmpty()) << log.join(", ").toStdString();
        EXPECT_FALSE(c.Enviar());
    }
}

// Without a user nothing secret goes out: a server without STARTTLS serves.
// (CrLfInSubjectAddsNoHeader sends that way.) A stalled server: the calls
// wait on a worker while the GUI thread's timers keep running, and the
// user's cancel ends them at once.
TEST(CorreoSmtp, AStalledServerLeavesTheGuiThreadFreeAndCancelEndsTheWait) {
    const HeldPort mudo(HeldPort::Silent);
    // Has to exist before Conectar, because it stands in for the waiting user and cancels after
    // 400 ms while the call is still blocked on the silent port.
    CancellingWaiter espera(400);
    mail::CorreoSmtp c;
    EXPECT_FALSE(c.Conectar("127.0.0.1", "ana@example.com", "s3creta", mudo.Number()));
    EXPECT_EQ(c.UltimaFalla(), mail::Falla::Cancelada);
    EXPECT_EQ(c.LastError(), "El envío fue cancelado por el usuario");
    // A single text shows there was one wait, and that the user is told the host without the port.
    EXPECT_EQ(espera.texts, QStringList{"Conectando con el servidor de correo 127.0.0.1"});
    EXPECT_GE(espera.ticks, 5);  // 400 ms of a 20 ms timer, on a loaded machine too
    EXPECT_GE(espera.cancelToEnd, 0);
    // Neither time-out was shortened here, so a quick end can be credited to the cancel.
    EXPECT_LT(espera.cancelToEnd, 1000);
}

TEST(CorreoSmtp, RefusesBadInputWithoutSending) {
    QTemporaryDir dir;
    mail::CorreoSmtp c;
    ASSERT_TRUE(c.Crear());
    // Text beside the one address is refused, never dropped or sent to.
    for (const char* bad : {"", "   ", "sin-arroba", "a@b.com\r\nRCPT TO:<x@y>", "a@b.com\n",
                            "Ana <a@example.com>, Evil <evil@x.org>",
                            "\"x\" <a@example.com> <evil@x.org>", "a@x.org,evil@y.org",
                            "a@example.com Evil <evil@x.org>"})
        EXPECT_FALSE(c.AgregarDestinatario(QString::fromUtf8(bad))) << bad;
    // The refusals before this leave the message usable, and a named address is still accepted.
    EXPECT_TRUE(c.AgregarDestinatario("Bruno <bruno@example.com>"));
    EXPECT_FALSE(c.Adjuntar(""));
    EXPECT_FALSE(c.Adjuntar("  "));
    EXPECT_FALSE(c.Adjuntar(dir.filePath("no-existe.pdf")));
    EXPECT_FALSE(c.Adjuntar(dir.path()));  // a folder
    // No sender, then no recipient: Enviar refuses before any connection.
    EXPECT_FALSE(c.Enviar());
    // Crear starts over and drops the recipient added above. The first Enviar therefore had a
    // recipient but no sender, and the next one has a sender but no recipient.
    ASSERT_TRUE(c.Crear());
    c.SetRemitente("ana@example.com");
    EXPECT_FALSE(c.Enviar());
}

TEST(FabricaCorreo, ReplacedAndRestored) {
    // The factory is shared by the whole process. NuevoCorreo passes on what it returns, even a
    // null pointer.
    mail::SetFabricaCorreo([] { return std::unique_ptr<mail::Correo>(); });
    EXPECT_EQ(mail::NuevoCorreo(), nullptr);
    // An empty function brings back the default factory. Without this step, later tests in the
    // same process would get null from NuevoCorreo.
    mail::SetFabricaCorreo({});
    // The temporary pointer lives until the end of this expression, long enough for the cast; the
    // result is just compared with null.
    EXPECT_NE(dynamic_cast<mail::CorreoSmtp*>(mail::NuevoCorreo().get()), nullptr);
}

// The MIME writer of the mail component: header values as RFC 2047 words,
// quoted-printable text bodies, base64 attachments, and the whole message
// with CRLF line ends, no line over 998 octets.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace mail {

// A header value with every CR and LF turned into a blank.
QString LimpiarEncabezado(const QString& value);

// A header value ready to follow "Name: ": printable ASCII without "=?" of at
// most 900 characters stays as it is, on one line; anything else becomes
// UTF-8 base64 encoded words of at most 75 characters, one per folded line.
// CR and LF become blanks first.
QByteArray CodificarEncabezado(const QString& value);

// One address: "Nombre <dir>" or "dir".
struct Direccion {
    QString nombre;
    QString direccion;
};
// Reads one recipient entry: an address alone, or a display name followed by
// one address in angle brackets and nothing after it. The name is kept as
// typed (a name that is one quoted string loses its quotes and escapes). An
// unquoted name may not hold "<", ">", ",", ";" or ":", nor "@" unless the
// name is the address itself, which would mean a second address or a header
// structure; a control character (CR or LF even at an end), an unclosed
// quote or an invalid address refuses the entry too. Blanks at the ends are
// dropped.
std::optional<Direccion> LeerDireccion(const QString& text);
// LeerDireccion, or for text it refuses no name and the whole text (CR and LF
// as blanks, trimmed) as the address, which DireccionValida then refuses.
Direccion SepararDireccion(const QString& text);
// The entries of a list of recipients: split at ";" and at "," except inside
// a quoted string or angle brackets. Empty pieces are kept.
QStringList SepararDestinatarios(const QString& text);
// Whether an address is a bare RFC 5322 mail address (local part @ domain) that goes into a header and the
// envelope as it is: a local part of at most 64 characters, dot-atom or quoted
// string of printable ASCII; "@"; a domain of letter-digit-hyphen labels or an
// address literal ("[192.0.2.1]", "[IPv6:...]"); at most 254 in all.
bool DireccionValida(const QString& address);
// "dir", or the name as a quoted string (short printable ASCII without "=?")
// or as encoded words, then " <dir>".
QByteArray CodificarDireccion(const Direccion& d);

// RFC 5322 date with English names and the offset ("Thu, 01 Feb 2024 10:20:30 -0300").
QByteArray FechaRfc5322(const QDateTime& when);

// Quoted-printable of UTF-8 text: lone CR or LF become CRLF, lines at most
// 76 characters with soft breaks, a "." starting a line is encoded.
QByteArray QuotedPrintable(const QString& text);

// Base64 in lines of 76 characters, each ending in CRLF.
QByteArray Base64Lineas(const QByteArray& data);

// The content type of an attachment, by the extension of its name.
QByteArray TipoPorExtension(const QString& fileName);
// The content type of an attachment: the content's own when its bytes show
// a PDF, an RTF or a workbook (an .xlsx package, whatever its name says:
// "CUENTA1.XLS"), else by the extension of its name.
QByteArray TipoDeAdjunto(const QString& fileName, const QByteArray& datos);

struct Adjunto {
    QString nombre;    // the file name shown to the receiver
    QByteArray datos;
};

struct Mensaje {
    QString remitente;      // "Nombre <dir>" or "dir"
    QString responderA;
    QStringList destinatarios;
    QString motivo;
    QString texto;
    QString html;
    QList<Adjunto> adjuntos;
    QDateTime fecha;
    QByteArray messageId;   // without the angle brackets
};

// The whole message, headers and body, CRLF line ends.
QByteArray EscribirMensaje(const Mensaje& m);

}  // namespace mail

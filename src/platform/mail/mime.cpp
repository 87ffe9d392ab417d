/*
 * Turns a Mensaje into the complete text of a multipart mail message, and reads and checks the
 * addresses typed for it. EscribirMensaje drives the writing: each header value, address, body and
 * attachment passes through its own encoder, so accents, line breaks and long values reach the
 * output in a form mail headers and bodies allow. On the reading side SepararDestinatarios cuts a
 * list into pieces, LeerDireccion parses one piece, and DireccionValida is the test both reading
 * and writing rely on. No function keeps state between calls; apart from the random part
 * boundaries, the result depends on the arguments alone.
 */
#include "mime.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cstring>

namespace mail {

namespace {

// The longest UTF-8 run in one encoded word: "=?UTF-8?B?" + 60 base64
// characters + "?=" is 72, under the limit of 75.
constexpr int kBytesPorPalabra = 45;
// A header value longer than this is written as encoded words, which fold.
constexpr int kLargoSinCodificar = 900;
// The longest display name written as a quoted string, quotes included.
constexpr int kLargoNombreCitado = 76;
// The longest parameter line of an attachment's name, blank and ";" included.
constexpr int kLargoParametro = 76;

// True for empty text too. Tabs, other control characters and DEL count as not printable. A true
// answer is what lets the callers use toLatin1() without losing a character.
bool EsAsciiImprimible(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
    return true;
}

// Shared by quoted-printable ('=') and RFC 2231 ('%'): byte 0xE9 with '=' gives "=E9". The digits
// are upper case because quoted-printable demands it, and the unsigned parameter keeps the shift
// within the table.
void AgregarHex(QByteArray& out, char mark, quint8 b) {
    static const char digits[] = "0123456789ABCDEF";
    out += mark;
    out += digits[b >> 4];
    out += digits[b & 15];
}

// Where each character of UTF-8 text ends: a byte that is not a
// continuation byte starts the next one.
qsizetype FinCaracter(const QByteArray& utf8, qsizetype i) {
    // The top bits 10 mark a continuation byte. For "ñ" (C3 B1) at i = 0 the loop steps over B1
    // and the result is 2. `i` must lie inside the text.
    for (++i; i < utf8.size() && (quint8(utf8[i]) & 0xC0) == 0x80; ++i) {
    }
    return i;
}

// Encodes the entire text, blanks included, because a reader drops the folding space between two
// adjacent encoded words; a blank left outside them would be lost. Empty text gives an empty
// result.
QByteArray PalabrasCodificadas(const QString& text) {
    QByteArray out;
    QByteArray chunk;
    auto flush = [&] {
        if (chunk.isEmpty()) return;
        if (!out.isEmpty()) out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    // Whole characters only: a word never splits a UTF-8 sequence.
    const QByteArray utf8 = text.toUtf8();
    for (qsizetype i = 0; i < utf8.size();) {
        const qsizetype e = FinCaracter(utf8, i);
        // Flushing before the append keeps each chunk at 45 bytes or less: with 44 bytes held, a
        // two-byte "é" would make 46, so the word is closed and "é" opens the next one.
        if (chunk.size() + (e - i) > kBytesPorPalabra) flush();
        chunk.append(utf8.constData() + i, e - i);
        i = e;
    }
    flush();
    return out;
}

// The "=_" at the start cannot occur in quoted-printable output, where "=" is followed by two hex
// digits or a line break, nor in base64, which has no "_". The two 64-bit random numbers keep the
// two boundaries of one message apart.
QByteArray Frontera() {
    return "=_tq_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) +
           QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

// A file name as Content-Type and Content-Disposition parameters: a short
// printable ASCII name without "=?" goes quoted; any other as RFC 2231 UTF-8,
// in numbered segments on folded lines when one line would be too long. A
// segment holds whole characters, so each decodes on its own.
QByteArray ParametroNombre(const char* param, const QString& name) {
    const QString clean = LimpiarEncabezado(name);
    const QByteArray p(param);
    if (EsAsciiImprimible(clean) && !clean.contains(QStringLiteral("=?"))) {
        QByteArray q = clean.toLatin1();
        q.replace("\\", "\\\\").replace("\"", "\\\"");
        // The sum counts the leading blank, the name, the three characters =" and ", the value
        // with its escapes, and the ";". For filename="factura.pdf" that is 1 + 8 + 3 + 11 + 1 =
        // 24. A longer value falls through to the RFC 2231 form below.
        if (1 + p.size() + 3 + q.size() + 1 <= kLargoParametro) return p + "=\"" + q + "\"";
    }
    // RFC 2231 attribute characters go as they are, every other octet as %XX.
    auto enClaro = [](char c) {
        // The test for 0 is needed because strchr also finds the terminating zero of its string.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               (c != 0 && std::strchr("!#$&+-.^_`|~", c));
    };
    const QByteArray utf8 = clean.toUtf8();
    qsizetype largo = 0;
    for (char c : utf8) largo += enClaro(c) ? 1 : 3;
    // `largo` is the length after escaping: "año.pdf" takes 12, since "ñ" becomes %C3%B1, so it
    // fits on one line as filename*=UTF-8''a%C3%B1o.pdf.
    const bool unaLinea = 1 + p.size() + 10 + largo + 1 <= kLargoParametro;
    QList<QByteArray> segments;
    QByteArray current = p + (unaLinea ? "*=UTF-8''" : "*0*=UTF-8''");
    qsizetype start = current.size();
    for (qsizetype i = 0; i < utf8.size();) {
        const qsizetype e = FinCaracter(utf8, i);
        qsizetype n = 0;
        for (qsizetype k = i; k < e; ++k) n += enClaro(utf8[k]) ? 1 : 3;
        // The first condition stops an empty segment from being written. The character is measured
        // whole, as `n`, before any of its bytes is added, so its escapes stay together.
        if (current.size() > start && 1 + current.size() + n + 1 > kLargoParametro) {
            segments << current;
            // Only segment 0 names the character set. The count of finished segments is the next
            // number, so they run 0, 1, 2 without a gap; the trailing "*" marks a segment that
            // holds escapes.
            current = p + "*" + QByteArray::number(segments.size()) + "*=";
            start = current.size();
        }
        for (; i < e; ++i) {
            if (enClaro(utf8[i])) current += utf8[i];
            else AgregarHex(current, '%', quint8(utf8[i]));
        }
    }
    segments << current;
    return segments.join(";\r\n ");
}

}  // namespace

// Each CR and each LF becomes one blank, so "a\r\nb" gives two blanks between the letters and the
// length stays the same. Without this a value could end its header line early and start another
// header.
QString LimpiarEncabezado(const QString& value) {
    QString t = value;
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

QByteArray CodificarEncabezado(const QString& value) {
    const QString clean = LimpiarEncabezado(value);
    // Text containing "=?" is encoded even when it is plain ASCII, because a reader could take it
    // for an encoded word and decode it.
    if (EsAsciiImprimible(clean) && !clean.contains(QStringLiteral("=?")) &&
        clean.size() <= kLargoSinCodificar)
        return clean.toLatin1();
    return PalabrasCodificadas(clean);
}

namespace {

// The characters allowed unquoted in the part before the "@", besides the dot, which
// ParteLocalValida checks by position. The range check comes before the cast to char, so a wider
// character cannot be cut down to an allowed one.
bool EsAtext(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
           (u < 0x80 && std::strchr("!#$%&'*+-/=?^_`{|}~", char(u)) && u != 0);
}

// The position just after the quoted string that opens at `i`, or -1 when
// it does not close.
qsizetype FinComillas(const QString& t, qsizetype i) {
    for (++i; i < t.size(); ++i) {
        // A backslash takes the next character with it, so an escaped quote does not close the
        // string: for "a\"b" opened at 0 the result is 6. A backslash at the very end leaves the
        // string unclosed.
        if (t[i] == u'\\') {
            if (++i == t.size()) return -1;
        } else if (t[i] == u'"') {
            return i + 1;
        }
    }
    return -1;
}

bool ParteLocalValida(const QString& local) {
    if (local.isEmpty() || local.size() > 64) return false;
    if (local.startsWith(u'"')) {
        // The closing quote must be the last character: "a b" in quotes passes, while "a"b is
        // refused because the quoted string ends at 3 and the text at 4.
        if (FinComillas(local, 0) != local.size()) return false;
        for (QChar c : local)
            if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
        return true;
    }
    if (local.startsWith(u'.') || local.endsWith(u'.') || local.contains(QLatin1String("..")))
        return false;
    for (QChar c : local)
        if (c != u'.' && !EsAtext(c)) return false;
    return true;
}

// Accepts an address literal in brackets or dot-separated labels of ASCII letters, digits and
// hyphens. An empty label is refused, so a leading, trailing or doubled dot fails. A name with
// accents fails too and has to arrive in its ASCII form.
bool DominioValido(const QString& domain) {
    if (domain.startsWith(u'[')) {
        static const QRegularExpression literal(QStringLiteral(
            R"(^\[(\d{1,3}(\.\d{1,3}){3}|IPv6:[0-9A-Fa-f:.]+)\]$)"));
        return literal.match(domain).hasMatch();
    }
    if (domain.isEmpty() || domain.size() > 253) return false;
    for (const QString& label : domain.split(u'.')) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-'))
            return false;
        for (QChar c : label)
            if (!(c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'-'))) return false;
    }
    return true;
}

// Needs a complete quoted string, as FinComillas confirms it; the step over a backslash relies on
// a character following it. "a\"b" in quotes comes out as a"b.
QString SinComillas(const QString& quoted) {
    QString out;
    for (qsizetype i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] == u'\\') ++i;
        out += quoted[i];
    }
    return out;
}

}  // namespace

std::optional<Direccion> LeerDireccion(const QString& text) {
    // CR or LF anywhere, at an end too: a line break in a recipient is never
    // blank to trim.
    if (text.contains(u'\r') || text.contains(u'\n')) return std::nullopt;
    const QString t = text.trimmed();
    for (QChar c : t)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return std::nullopt;
    // The bare form is tried first, so a quoted local part such as "a<b"@example.com is taken as
    // an address and its "<" does not start the search for a name.
    if (DireccionValida(t)) return Direccion{QString(), t};
    // The display name, up to the "<" that opens the address.
    qsizetype open = -1;
    bool arroba = false;
    for (qsizetype i = 0; i < t.size() && open < 0;) {
        const QChar c = t[i];
        if (c == u'"') {
            i = FinComillas(t, i);
            if (i < 0) return std::nullopt;
        } else if (c == u'<') {
            open = i;
        } else if (c == u'@') {
            arroba = true;
            ++i;
        } else if (c == u'>' || c == u',' || c == u';' || c == u':') {
            return std::nullopt;
        } else {
            ++i;
        }
    }
    if (open < 0) return std::nullopt;
    qsizetype close = -1;
    for (qsizetype i = open + 1; i < t.size() && close < 0;) {
        if (t[i] == u'"') {
            i = FinComillas(t, i);
            if (i < 0) return std::nullopt;
        } else if (t[i] == u'<') {
            return std::nullopt;
        } else if (t[i] == u'>') {
            close = i;
        } else {
            ++i;
        }
    }
    // Nothing may follow the address.
    if (close != t.size() - 1) return std::nullopt;
    const QString address = t.mid(open + 1, close - open - 1).trimmed();
    if (!DireccionValida(address)) return std::nullopt;
    QString name = t.left(open).trimmed();
    // The quotes come off only when they enclose the whole name; a name that is only partly quoted
    // keeps them as typed.
    if (name.startsWith(u'"') && FinComillas(name, 0) == name.size()) name = SinComillas(name).trimmed();
    // An unquoted "@" is a second address unless it is this one again
    // ("ana@example.com <ana@example.com>", as some programs write it).
    if (arroba && name.compare(address, Qt::CaseInsensitive) != 0) return std::nullopt;
    return Direccion{name, address};
}

// Gives a result for any text: what LeerDireccion refuses comes back whole as the address, with an
// empty name. The caller therefore cannot tell from the result that the text was valid.
Direccion SepararDireccion(const QString& text) {
    if (const auto d = LeerDireccion(text)) return *d;
    return {QString(), LimpiarEncabezado(text).trimmed()};
}

QStringList SepararDestinatarios(const QString& text) {
    QStringList out;
    QString current;
    bool quoted = false;
    bool escaped = false;
    bool angle = false;
    for (QChar c : text) {
        if (quoted) {
            if (escaped)
                escaped = false;
            else if (c == u'\\')
                escaped = true;
            else if (c == u'"')
                quoted = false;
        } else if (c == u'"') {
            // A quote that never closes holds the rest of the text in one piece, whatever
            // separators follow.
            quoted = true;
        } else if (c == u'<') {
            angle = true;
        } else if (c == u'>') {
            angle = false;
        } else if ((c == u';' || c == u',') && !angle) {
            out << current;
            current.clear();
            continue;
        }
        current += c;
    }
    out << current;
    return out;
}

bool DireccionValida(const QString& address) {
    // The total needs its own limit, because a local part of 64 and a domain of 253 would each
    // pass alone.
    if (address.isEmpty() || address.size() > 254) return false;
    // The last "@" is the divider, since a quoted local part may contain one. Both parts accept
    // only ASCII, which CodificarDireccion relies on when it converts a valid address with
    // toLatin1().
    const qsizetype at = address.lastIndexOf(u'@');
    return at > 0 && ParteLocalValida(address.left(at)) && DominioValido(address.mid(at + 1));
}

QByteArray CodificarDireccion(const Direccion& d) {
    const QString clean = LimpiarEncabezado(d.direccion).trimmed();
    // An address that cannot go as it is still leaves a well-formed header.
    const QByteArray address = DireccionValida(clean) ? clean.toLatin1() : PalabrasCodificadas(clean);
    const QString name = LimpiarEncabezado(d.nombre).trimmed();
    if (name.isEmpty()) return address;
    if (EsAsciiImprimible(name) && !name.contains(QStringLiteral("=?"))) {
        // Escaping comes before the length check, so the backslashes it adds are counted. A name
        // with accents skips this block: "José" is written as =?UTF-8?B?Sm9zw6k=?= before the
        // address.
        QByteArray q = name.toLatin1();
        q.replace("\\", "\\\\").replace("\"", "\\\"");
        // A long name goes as encoded words, which fold.
        if (q.size() + 2 <= kLargoNombreCitado) return "\"" + q + "\" <" + address + ">";
    }
    return PalabrasCodificadas(name) + " <" + address + ">";
}

// Takes the English names from its own tables, since the header must not follow the user's
// language. `when` must hold a valid date: dayOfWeek() and month() count from 1, and the table
// positions are derived from them.
QByteArray FechaRfc5322(const QDateTime& when) {
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = when.date();
    const QTime t = when.time();
    const int offset = when.offsetFromUtc() / 60;
    // The sign is split off before dividing, so hours and minutes are both positive: -210 minutes
    // gives 3 and 30, written "-0330".
    const int abs = offset < 0 ? -offset : offset;
    return QByteArray(days[d.dayOfWeek() - 1]) + ", " +
           QByteArray::number(d.day()).rightJustified(2, '0') + " " + months[d.month() - 1] + " " +
           QByteArray::number(d.year()) + " " + t.toString(QStringLiteral("HH:mm:ss")).toLatin1() +
           " " + (offset < 0 ? "-" : "+") + QByteArray::number(abs / 60).rightJustified(2, '0') +
           QByteArray::number(abs % 60).rightJustified(2, '0');
}

QByteArray QuotedPrintable(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QList<QByteArray> lines;
    QByteArray current;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        // CR LF, a lone CR and a lone LF each count as one line end, and the second pass writes
        // them all as CR LF. Text that ends in a line break leaves an empty last line, which keeps
        // that break.
        if (c == '\r' || c == '\n') {
            lines << current;
            current.clear();
            if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
        } else {
            current += c;
        }
    }
    lines << current;

    QByteArray out;
    for (qsizetype l = 0; l < lines.size(); ++l) {
        if (l) out += "\r\n";
        const QByteArray& line = lines[l];
        int column = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const quint8 b = quint8(line[i]);
            const bool last = i + 1 == line.size();
            // Room for the longest token and the soft break's "=".
            if (column + 3 > 75) {
                out += "=\r\n";
                column = 0;
            }
            // A blank at the end of a line is written as =20 or =09, since mail servers may strip
            // it. A dot at the start of an output line, after a soft break too, becomes =2E, so
            // that a line with a single dot cannot be read as the end of the SMTP data.
            const bool plain = ((b == ' ' || b == '\t') && !last) ||
                               (b >= 33 && b <= 126 && b != '=' && !(b == '.' && column == 0));
            if (plain) {
                out += char(b);
                ++column;
            } else {
                AgregarHex(out, '=', b);
                column += 3;
            }
        }
    }
    return out;
}

// Every line, the last one included, ends in CR LF, so the boundary written next starts on its own
// line. Empty data gives no lines.
QByteArray Base64Lineas(const QByteArray& data) {
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < b64.size(); i += 76) out += b64.mid(i, 76) + "\r\n";
    return out;
}

QByteArray TipoPorExtension(const QString& fileName) {
    static const struct {
        const char* ext;
        const char* type;
    } table[] = {
        {"pdf", "application/pdf"},   {"txt", "text/plain"},       {"csv", "text/csv"},
        {"htm", "text/html"},         {"html", "text/html"},       {"xml", "application/xml"},
        {"rtf", "application/rtf"},   {"jpg", "image/jpeg"},       {"jpeg", "image/jpeg"},
        {"png", "image/png"},         {"gif", "image/gif"},        {"bmp", "image/bmp"},
        {"zip", "application/zip"},   {"doc", "application/msword"},
        {"xls", "application/vnd.ms-excel"},
        {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    };
    // Only the text after the last dot counts, in any case: "Informe.v2.PDF" gives "pdf".
    const QString ext = QFileInfo(fileName).suffix().toLower();
    for (const auto& row : table)
        if (ext == QLatin1String(row.ext)) return row.type;
    return "application/octet-stream";
}

// The first bytes win over the extension, so a PDF named "informe.dat" is still sent as
// application/pdf. Anything not recognised by content goes by its name.
QByteArray TipoDeAdjunto(const QString& fileName, const QByteArray& datos) {
    if (datos.startsWith("%PDF-")) return "application/pdf";
    if (datos.startsWith("{\\rtf")) return "application/rtf";
    // A zip package whose parts are a workbook's.
    if (datos.startsWith("PK\x03\x04") && datos.contains("[Content_Types].xml") && datos.contains("xl/workbook.xml"))
        return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    return TipoPorExtension(fileName);
}

// Nests a multipart/alternative part with both bodies inside a multipart/mixed one, where the
// attachments follow it. Each level needs its own boundary so that the end of the bodies does not
// end the message. `fecha` and `messageId` must be filled in beforehand; the id is given without
// its angle brackets.
QByteArray EscribirMensaje(const Mensaje& m) {
    const QByteArray mixed = Frontera();
    const QByteArray alternative = Frontera();
    QByteArray out;
    out += "Date: " + FechaRfc5322(m.fecha) + "\r\n";
    out += "Message-ID: <" + m.messageId + ">\r\n";
    out += "From: " + CodificarDireccion(SepararDireccion(m.remitente)) + "\r\n";
    if (!m.responderA.trimmed().isEmpty())
        out += "Reply-To: " + CodificarDireccion(SepararDireccion(m.responderA)) + "\r\n";
    QByteArray to;
    for (const QString& d : m.destinatarios) {
        // One recipient per line: the line break followed by a blank folds the header, which keeps
        // a long list from making one overlong line.
        if (!to.isEmpty()) to += ",\r\n ";
        to += CodificarDireccion(SepararDireccion(d));
    }
    out += "To: " + to + "\r\n";
    out += "Subject: " + CodificarEncabezado(m.motivo) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + mixed + "\"\r\n\r\n";

    out += "--" + mixed + "\r\n";
    out += "Content-Type: multipart/alternative; boundary=\"" + alternative + "\"\r\n\r\n";
    out += "--" + alternative + "\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n"
           "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
    // The line break added here belongs to the boundary that follows, so it does not add an empty
    // line to the body.
    out += QuotedPrintable(m.texto) + "\r\n";
    out += "--" + alternative + "\r\n";
    // HTML goes last because readers show the last alternative they can display; swapping the two
    // would make them prefer the plain text.
    out += "Content-Type: text/html; charset=UTF-8\r\n"
           "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
    out += QuotedPrintable(m.html) + "\r\n";
    out += "--" + alternative + "--\r\n";

    for (const Adjunto& a : m.adjuntos) {
        out += "--" + mixed + "\r\n";
        out += "Content-Type: " + TipoDeAdjunto(a.nombre, a.datos) + ";\r\n " +
               ParametroNombre("name", a.nombre) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment;\r\n " + ParametroNombre("filename", a.nombre) +
               "\r\n\r\n";
        out += Base64Lineas(a.datos);
    }
    // The closing "--" ends the outer level and must come after the last attachment, as readers
    // ignore whatever follows it.
    out += "--" + mixed + "--\r\n";
    return out;
}

}  // namespace mail

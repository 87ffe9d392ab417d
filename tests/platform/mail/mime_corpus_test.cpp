// The MIME writer read back by Python's email parser: each message of the
// table below (inputs that once gave a wrong or an over-long header) must
// come back with the same recipients, subject, bodies, attachment names and
// bytes, without a defect and without a line over 998 octets.
#include "platform/mail/mime.h"
#include "support/python_peer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace mail;

namespace {

// One message to write and what must be read back from it. Recipients are held twice because the
// typed form has quotes and escapes that the parsed name no longer shows.
struct Caso {
    const char* que;
    QStringList para;                      // entries as typed
    // The name is empty when the entry was a bare address. Quotes around a local part belong to
    // the address and stay in it.
    QList<QStringList> leidos;             // [name, address] as read back
    QString motivo;
    QString texto;
    QList<Adjunto> adjuntos;
};

// A name typed as a quoted string, whatever it holds.
QString Citado(const QString& name, const QString& address) {
    QString q = name;
    // Backslashes are doubled first. In the other order, the backslash put before a quote would
    // itself be doubled and the quote would end the string early. The name a"b becomes a\"b, and a
    // single backslash becomes two.
    q.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("\""), QLatin1String("\\\""));
    return "\"" + q + "\" <" + address + ">";
}

// Arrays are compared as compact JSON text, so a failed check prints both sides in readable form.
std::string Json(const QJsonArray& a) {
    return QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString();
}

// Lowercase hexadecimal, to be compared as text with the digest taken by the reader.
QString Sha256(const QByteArray& data) {
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

QList<Caso> Casos() {
    // The parts add up to 64 + 1 + 60 + 1 + 60 + 1 + 55 + 4 = 246 characters, with a local part of
    // 64 and domain labels below the limit of 63.
    const QString largaDir = QString(64, QLatin1Char('l')) + "@" + QString(60, QLatin1Char('d')) + "." +
                             QString(60, QLatin1Char('d')) + "." + QString(55, QLatin1Char('d')) + ".org";
    // Citado escapes every quote, so these 900 characters become 1800 and cannot fit on one line
    // of 998.
    const QString comillas(900, QLatin1Char('"'));
    // A run without blanks offers no place to fold the header.
    const QString equis(899, QLatin1Char('x'));
    const QString barras(600, QLatin1Char('\\'));
    // Each ñ takes two bytes in UTF-8, so 400 of them make 800 bytes before any encoding.
    const QString enies(400, QChar(0xF1));
    QByteArray binario;
    // 31 is odd, so the products run through all 256 byte values, including NUL, CR and LF.
    for (int i = 0; i < 3000; ++i) binario += char(i * 31 % 256);
    // Names that look like encoded words or like extra parameters are expected back letter for
    // letter: if the writer left them bare, a reader would decode the first kind and could take
    // filename="evil.exe" for the real name. The subject with CR LF checks that no Bcc header
    // appears, and one attachment is empty.
    return {
        {"a non-ASCII attachment name of 300 characters", {"b@example.com"}, {{"", "b@example.com"}},
         "Adjunto", "hola", {{QString(300, QChar(0xF1)) + ".pdf", binario}}},
        {"an ASCII attachment name of 1,000 characters", {"b@example.com"}, {{"", "b@example.com"}},
         "Adjunto", "hola", {{QString(1000, QLatin1Char('x')) + ".pdf", "datos"}}},
        {"an attachment name that looks like an encoded word", {"b@example.com"},
         {{"", "b@example.com"}}, "Adjunto", "hola", {{"=?UTF-8?B?ZXZpbC5leGU=?=.pdf", "pdf"}}},
        {"attachment names with quotes, a backslash, a semicolon and an equals sign",
         {"b@example.com"}, {{"", "b@example.com"}}, "Adjunto", "hola",
         {{"a\"; filename=\"evil.exe", "1"}, {"c\\d = e.txt", "2"}, {"Resumen ñ 2024.pdf", ""}}},
        {"a display name of 900 double quotes", {Citado(comillas, "a@example.com")},
         {{comillas, "a@example.com"}}, "Nombres", "hola", {}},
        {"a display name of 899 characters and an address of 246", {Citado(equis, largaDir)},
         {{equis, largaDir}}, "Nombres", "hola", {}},
        {"a display name of 600 backslashes and one of 400 eñes",
         {Citado(barras, "a@example.com"), enies + " <e@example.com>"},
         {{barras, "a@example.com"}, {enies, "e@example.com"}}, "Nombres", "hola", {}},
        {"names with a comma, quotes and an encoded-word look",
         {"\"Pérez, Ana\" <ana@example.com>", "Ana \"A\" <a@example.com>",
          "\"=?UTF-8?B?RXZpbA==?=\" <evil@example.com>"},
         {{"Pérez, Ana", "ana@example.com"}, {"Ana \"A\"", "a@example.com"},
          {"=?UTF-8?B?RXZpbA==?=", "evil@example.com"}},
         "Nombres", "hola", {}},
        {"quoted local parts, one with an escaped quote, before another recipient",
         {"\"a b\"@example.com", "\"q\\\"q\"@x.org", "Bea <b@x.org>"},
         {{"", "\"a b\"@example.com"}, {"", "\"q\\\"q\"@x.org"}, {"Bea", "b@x.org"}}, "Locales", "hola",
         {}},
        {"long subjects, CR and LF in a subject, bodies with dots and long lines",
         {"b@example.com"}, {{"", "b@example.com"}},
         QString(300, QChar(0x20AC)) + " =?x?= " + QString(900, QLatin1Char('s')) + "\r\nBcc: x@y.org",
         ".\r\n" + QString(2000, QLatin1Char('t')) + "\rfin ñ\n. \n", {}},
        {"an ASCII subject of 900 characters", {"b@example.com"}, {{"", "b@example.com"}},
         QString(900, QLatin1Char('s')), "hola", {}},
    };
}

}  // namespace

// All messages are written first, then Python runs once over all the files, and its answers are
// matched to the cases by position.
TEST(MimeCorpus, PythonReadsBackWhatWasWritten) {
    const QList<Caso> casos = Casos();
    QTemporaryDir dir;
    QStringList files;
    for (qsizetype i = 0; i < casos.size(); ++i) {
        const Caso& c = casos[i];
        Mensaje m;
        m.remitente = QStringLiteral("Ana Pérez <ana@example.com>");
        m.responderA = m.remitente;
        for (const QString& p : c.para) {
            // The reader of typed addresses must accept the entry first, so a failure here is told
            // apart from a fault in writing the header.
            ASSERT_TRUE(LeerDireccion(p)) << c.que << ": " << p.toStdString();
            m.destinatarios << p;
        }
        m.motivo = c.motivo;
        m.texto = c.texto;
        // The HTML body wraps the same text, so long lines, dots and mixed line ends are tried in
        // both bodies.
        m.html = "<p>" + c.texto + "</p>";
        m.adjuntos = c.adjuntos;
        // Date and message id are fixed, so neither depends on the moment or the machine of the
        // run.
        m.fecha = QDateTime(QDate(2024, 1, 1), QTime(0, 0), QTimeZone(0));
        m.messageId = "1@example.com";
        files << dir.filePath(QString::number(i) + ".eml");
        // The file closes at the end of each round, which puts its bytes on disk before Python
        // opens it.
        QFile f(files.last());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(EscribirMensaje(m));
    }
    // Output that is not a JSON array reads as an empty one, so a failed script is caught by the
    // size check below and not by indexing past the end.
    const QJsonArray read = QJsonDocument::fromJson(testing_support::RunPython("mime_read.py", files)).array();
    ASSERT_EQ(read.size(), casos.size());

    for (qsizetype i = 0; i < casos.size(); ++i) {
        const Caso& c = casos[i];
        const QJsonObject r = read[i].toObject();
        SCOPED_TRACE(c.que);
        EXPECT_EQ(Json(r.value("defects").toArray()), "[]");
        EXPECT_LE(r.value("longest").toInt(), 998);
        // A CR or LF standing alone is not a valid line end in a message.
        EXPECT_FALSE(r.value("bare_cr_lf").toBool());
        const QJsonArray ana{QJsonArray{QStringLiteral("Ana Pérez"), QStringLiteral("ana@example.com")}};
        EXPECT_EQ(Json(r.value("from").toArray()), Json(ana));
        EXPECT_EQ(Json(r.value("reply_to").toArray()), Json(ana));
        // Both readers find the same addresses; names are compared as the
        // legacy reader decodes them, since the other keeps a blank between
        // the encoded words of a long name.
        QJsonArray to, direcciones, leidas;
        for (const QStringList& pair : c.leidos) {
            to.append(QJsonArray::fromStringList(pair));
            direcciones.append(pair[1]);
        }
        // Takes the address from each pair and leaves the name aside; the names are checked
        // through to_rfc2047.
        for (const QJsonValue& pair : r.value("to").toArray()) leidas.append(pair.toArray().at(1));
        EXPECT_EQ(Json(leidas), Json(direcciones));
        EXPECT_EQ(Json(r.value("to_rfc2047").toArray()), Json(to));
        // A header cannot carry a raw line break, so the expected subject is the typed one after
        // LimpiarEncabezado.
        EXPECT_EQ(r.value("subject").toString(), LimpiarEncabezado(c.motivo));

        // The bodies come back with CRLF line ends, then each attachment.
        QString texto = c.texto;
        // Every kind of line end is first reduced to LF and then widened to CRLF. Turning lone CRs
        // into LF before handling CRLF pairs would make two line ends out of one.
        texto.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
        const QJsonArray parts = r.value("parts").toArray();
        // The text and HTML bodies come first, so attachment a is part 2 + a. Stopping on a wrong
        // count keeps the indexes below in range.
        ASSERT_EQ(parts.size(), 2 + c.adjuntos.size());
        EXPECT_EQ(parts[0].toObject().value("text").toString(), texto);
        EXPECT_EQ(parts[1].toObject().value("text").toString(), "<p>" + texto + "</p>");
        for (qsizetype a = 0; a < c.adjuntos.size(); ++a) {
            const QJsonObject p = parts[2 + a].toObject();
            EXPECT_EQ(p.value("filename").toString(), c.adjuntos[a].nombre);
            // The name is reported under two keys, and both must hold it whole, since mail
            // programs differ in which one they show.
            EXPECT_EQ(p.value("name").toString(), c.adjuntos[a].nombre);
            EXPECT_EQ(p.value("sha256").toString(), Sha256(c.adjuntos[a].datos));
        }
    }
}

// Link texts: the WhatsApp Web link (the contact's number and the message,
// encoded) and the file name carried by a document link.
#pragma once

#include <QByteArray>
#include <QString>

// The number as the link carries it: its digits only (blanks, "-", "/",
// "+", parentheses and anything else dropped), "549" put in front when they
// do not begin with it.
QString NumeroWhatsapp(const QString& numero);
// True when the typed number has a digit and no letter.
bool NumeroWhatsappValido(const QString& numero);

// The message percent-encoded as UTF-8; CR LF, CR or LF become one "%0A".
QByteArray TextoWhatsapp(const QString& mensaje);

// "https://" + host + "/send?phone=" + number + "&text=" + message, each
// part percent-encoded: nothing typed in the number or the message can
// change the link's other parts.
QByteArray LinkWhatsapp(const QString& host, const QString& numero, const QString& mensaje);

// A URL-escaped file name decoded in place ("+" a blank when Force, "%25" a
// literal "%", "/" becomes "\\"); returns it with blanks as "_". An escape
// that is no two hexadecimal digits raises error 13.
QString DecodificaNombreURL(QString& Value, bool Force);

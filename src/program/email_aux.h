// Text services for HTML mail bodies: the style sheet of the account
// statement, database colours as HTML colours, and plain text as a minimal
// HTML page.
#pragma once

#include <QString>

// Writes <Carpeta>/Style_CtrlDIFF.css (Windows-1252, CRLF), replacing an
// existing file: the fixed rules plus one ".TableRowClasificacion<code>"
// rule per ta_clasificaciones row with a colour. Throws runtime::Error when
// the query or the file fails.
void CrearHojaEstilos(const QString& Carpeta);

// A stored colour number (red in the lowest byte) as "#RRGGBB"; text that
// is not a number gives "#000000".
QString ColorAHtml(const QString& Color);

// Every CR of Texto becomes "<BR>" (also in the caller's variable) and the
// result is wrapped in <HTML><BODY>...</BODY></HTML>. No escaping: callers
// may pass markup.
QString TextoAHtml(QString& Texto);

// The column-width file CONSULTASLEN.kvx of the program folder: one line per
// lookup key, "key","w1|w2|...|" with CR LF, Windows-1252. Widths are in
// twips; they are written with "." and read with "." or ",". Keys are
// compared without regard to case. A rewrite replaces the whole file at once
// (runtime::WriteFileSafely) and leaves at most one line per key, the
// rewritten key's line last.
#pragma once

#include <QList>
#include <QString>

QString RutaAnchosConsulta();

// Splits a line into its two fields, as the sequential input statement
// reads them (a quoted field ends at its closing quote, an open quote at
// the line end). False for a line without two fields.
bool LeeLineaAnchos(const QString& linea, QString* clave, QString* anchos);

// The widths stored for the key, in twips: every matching line applied in
// order over the earlier ones, each up to its first entry that is no
// number. Empty when the file or the key is missing.
QList<double> LeeAnchosConsulta(const QString& clave);

// The widths as the file stores them: each one with "." and a "|" after it.
QString TextoAnchos(const QList<double>& twips);

// Replaces the key's line by one with these widths. Throws runtime::Error
// when the files cannot be written; the width file is left as it was.
void ReescribeAnchosConsulta(const QString& clave, const QString& anchos);
// The same, ignoring any failure.
void GrabaAnchosConsulta(const QString& clave, const QString& anchos);

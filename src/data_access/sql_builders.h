// SQL text built from field and value pairs: INSERT and UPDATE statements
// collected for the transactional script runner, column and value lists,
// a TOP query adapted to Oracle and the regional decimal separator.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One field and its value as SQL text (a literal, a number or "Null").
struct ParCampoValor {
    QString Campo;
    QString Valor;
};

// The module's pair list (filled by ValorSQLONull) and statement list
// (filled by ArmaSQLInsertUpdate, run by GActualizarDatoScript).
extern QList<ParCampoValor> ParesCampoValor;
extern QStringList SentenciasScript;

// Empties both lists (tests start from here).
void ReiniciaParesYSentencias();

// Adds a pair to ParesCampoValor (a new list of one pair when NuevaLista).
// Apostrophes are removed from Valor, also in the caller's variable; "null"
// in any case gives Null, anything else the main object's SQLValue of the
// value with Tipo ("'" quoted, "@" number, other as it is).
void ValorSQLONull(const QString& Campo, QString& Valor, const QString& Tipo, bool NuevaLista);

// Appends "UPDATE <Tabla> SET a = x,b = y <Condicion>" (a WHERE is put in
// front of a condition that holds none, also in the caller's variable) or
// "INSERT INTO <Tabla> (a,b) VALUES (x,y)" to Sentencias, followed by an
// empty entry. The pairs are reset to one empty pair unless MantienePares.
void ArmaSQLInsertUpdate(QList<ParCampoValor>& Pares, QStringList& Sentencias,
                         const QString& Tabla, bool Update, QString& Condicion,
                         bool MantienePares);

// Appends "(a,b) VALUES (x,y)" to Texto; BorraPares empties the pair list.
void ArmaListaValores(QString& Texto, QList<ParCampoValor>& Pares, bool BorraPares);

// On an Oracle main connection, "select top n * from t" becomes
// "select  *  from t WHERE ROWNUM <=  n " and a lone "LEN" becomes
// "LENGTH"; shapes it does not handle go to the Oracle dialect. Other
// connections get the statement unchanged.
QString AdaptaSQLTop(const QString& Sentencia);

// "," or ".": the decimal separator of the regional settings.
QString NumeroASQL();

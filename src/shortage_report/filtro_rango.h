// Report filters as from-to rows, and the selection formula built from them
// in the report engine's formula language ({View.Field} comparisons joined
// by AND or OR).
#pragma once

#include <QList>
#include <QString>
#include <cstdint>

// One from-to row of a report filter.
struct FiltroRango {
    QString Desde;           // from-value as typed; may hold the wildcard "*"
    QString Hasta;           // to-value, same rules
    QString Campo;           // report field "{View.Field}", into the formula unchanged
    std::int16_t Tipo = 0;   // 7 date; 20, 2, 6 integers; 5, 4 decimals; anything else text
    std::int16_t SinRecorte = 0;  // text rows: 0 compares the field trimmed
    QString Operador;        // "AND" or "OR" (any case, blanks around); empty is "AND"
};

// Checks the rows and builds the selection formula into Formula ("" when no
// row gives a clause). On a failed check Formula keeps its value and
// MensajeError, when given, receives the message, which ends in the row's
// Campo:
//   "Operador logico incorrecto"              operator not AND or OR (blank rows too)
//   "Fecha Desde Incorrecta , Campo : "       a date that is not a date (from or to)
//   "Fecha Desde Mayor que Hasta , Campo : "  to-date before from-date
//   "Desde Mayor que Hasta, Campo : "         from after to (numbers; texts as typed, by the
//                                             database's comparison: case and trailing blanks
//                                             ignored; a value with "*" is a pattern, no bound)
//   "Valor Incorrecto , Campo : "             a number row's value that is no number of its type
// Values enter the formula as typed (blanks kept); in quotes and LIKE
// patterns their apostrophes are doubled. Each row's clause is joined with
// " " + its operator as typed + " "; the first clause's operator has no effect.
void ArmaFormulaFiltro(const QList<FiltroRango>& Filtros, QString& Formula,
                       QString* MensajeError = nullptr);

// The voucher print-table builder: fills the per-user print work tables
// Aux_MV_Cpte and Aux_MV_CpteQR with the printable rows of sales vouchers
// (header, QR row, tasks, articles with their lot and dispatch texts,
// pending order supplies, other concepts, footer, amount in words).
//
//   QString tc = "FC";
//   GeneraAuxiliarComprobantes(tc, "0001", "00000045", "A", "0", 3,
//                              "", "", "", "", "", "", "", false);
//
// The build never stops on a failure and shows nothing but the box of a
// refused article row: a failing operation only loses its own effect. Each
// failure adds one line to KVERR.LOG (routine "GeneraAuxiliarComprobantes");
// the number of failures is returned, and the first one in PrimerFallo
// when given (an empty error when there was none); a caller that takes it
// tells it itself, so the refused row's box is not shown then. Rows left
// by a build that failed are not whole: a caller prints or sends nothing
// from them.
#pragma once

#include "platform/runtime/error.h"

#include <QString>

// TC is written back padded to four characters ("  RM"); with "Todo" and a
// list of IDs every voucher keeps its own type. An empty "to" voucher means
// the "from" voucher. ListaIds holds whole numbers separated by commas,
// ListaComprobantes 13-character voucher numbers (quoted or not). IdTarea
// selects one task: the header, article, other-concepts and footer rows are
// then left out. Agregar keeps the user's earlier rows.
int GeneraAuxiliarComprobantes(QString& TC, const QString& SucursalDesde, const QString& NumeroDesde,
                               const QString& LetraDesde, const QString& ComplementoDesde,
                               int AltoTitulo, const QString& SucursalHasta,
                               const QString& NumeroHasta, const QString& LetraHasta,
                               const QString& ComplementoHasta, const QString& ListaIds,
                               const QString& ListaComprobantes, const QString& IdTarea,
                               bool Agregar = false, runtime::Error* PrimerFallo = nullptr);

// The same builder under the name the voucher printing uses.
int ArmarAuxMvCpte(QString& TC, const QString& SucursalDesde, const QString& NumeroDesde,
                   const QString& LetraDesde, const QString& ComplementoDesde, int AltoTitulo,
                   const QString& SucursalHasta, const QString& NumeroHasta,
                   const QString& LetraHasta, const QString& ComplementoHasta,
                   const QString& ListaIds, const QString& ListaComprobantes,
                   const QString& IdTarea, bool Agregar = false, runtime::Error* PrimerFallo = nullptr);

// The left half of a receipt row: the applied voucher.
#include "estado_recibo.h"

namespace receipts_accounting::detail {

void LlenaMitadIzquierda(EstadoRecibo&) {}

void FilasAplicacionesRestantes(EstadoRecibo&) {}

}  // namespace receipts_accounting::detail

// The payment-line step: withholdings, discounts and payment means.
#include "estado_recibo.h"

namespace receipts_accounting::detail {

void PasoLineaDePago(EstadoRecibo&) {}

}  // namespace receipts_accounting::detail

// The digit-only numbers and the tax authority's codes of the
// electronic-voucher QR data.
#pragma once

#include <QString>

// The number as digits without a separator: the whole part zero-padded on
// the left to `enteros` digits (a longer one keeps its digits; 0 pads
// nothing; a negative keeps its "-" in front of the zeros), then exactly
// `decimales` decimals, cut (never rounded) or completed with zeros; the
// decimals are the digits after the mark up to the first other character
// (blanks skipped), so the result holds digits only.
// The decimal mark looked for is the regional one; the whole part is read
// by runtime::ParseNumber (its group marks dropped: "1.234,56" gives
// 123456 with 2 decimals), else as runtime::Val reads it; a fraction
// reaching it ("1234.56" under ",") rounded halves away from zero.
// FormatoNumeroFijo("-12,5", 13, 2) gives "-000000000001250".
QString FormatoNumeroFijo(const QString& texto, int enteros, int decimales);

// The voucher-type code of the type (FC, ND, NC; "FCE" for the credit
// invoice) and letter (A, B, C, M, E), trimmed, any case. The credit-invoice
// flag (or the type "FCE") gives the credit-invoice codes of A, B and C.
// Anything else gives 0.
int CodigoTipoComprobante(const QString& tc, const QString& letra, bool fce = false);

// The document-type code of a document type, stored as a name (CUIT, CUIL,
// CDI, LE, LC, PASAPORTE, DNI, any case) or as the code itself; blank gives
// 99 (final consumer), anything else 0.
int CodigoTipoDocumento(const QString& tipo);

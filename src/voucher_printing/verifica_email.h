// A stored voucher by mail: the mail template of its type, the print table
// filled by the type's builder, the voucher rendered to files of a folder of
// its own, the attachment turned into PDF when so set, and the send form
// filled and either sent at once or shown until the user is done with it.
#pragma once

#include <QString>
#include <QVariant>

// Mails voucher TC / IdComprobante (point of sale 4, number 8, letter 1) of
// the account Cuenta through the send form FrmEnviarForm().
//   Cuenta       in/out: when blank it becomes the voucher number, here too.
//   PorPantalla  preview: the voucher is shown once on the screen and
//                nothing else happens.
//   ForzarEnvio  no template is read; the form is always shown. Clears
//                PorPantalla in the caller's variable.
// Without ForzarEnvio, the first active template of v_ma_email whose
// codigoactivador contains TC decides; no template: nothing happens and
// nothing is said. The files go to <temp>/E-MAILS/ENVIOS/<dd-MM-yyyy>/
// <HH.mm.ss>/ as Cuenta + ".htm" (removed at the end) and Cuenta + "1." +
// the setting "eMail_formatoadjunto" (empty: PDF through a saved report
// Cuenta + "1.RPT", which stays). When the attachment was not written (a
// failed render or export, a format the engine does not write) the operator
// is told and nothing is sent; a cash closing ("@CJA") goes without one.
// Errors go to ReportaError as "VerificaeMail": Retry repeats the failing
// step, Ignore goes on, any other answer leaves at once with the form as it
// is. A voucher whose print table did not come out whole is not rendered
// or sent (the builder's failure is told once, Retry builds again); the
// send log gets a row saying it was not sent.
// True when the mail went to every recipient (a preview: when the voucher
// was shown); false when nothing was sent, or not to everyone.
bool VerificaeMail(QString& Cuenta, const QString& TC, const QVariant& IdComprobante, bool& PorPantalla,
                   bool& ForzarEnvio);

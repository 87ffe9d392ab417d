// Kitchen printer stations: the records of Comanderas.cfg in the program
// folder, read when a ticket is printed and written by the station set-up. A record is 910
// bytes of 17 fixed-width Windows-1252 text fields (a shorter text is
// followed by blanks or NULs); a trailing partial record is never read.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QIODevice;

// One station record, each field as stored (its full width, padding kept).
struct RegistroComandera {
    QString PuestoComandera;     // station key: workstation name "|" identity
    QString NombreImpresora;     // the printer this record serves; blank: unused
    QString Puerto;              // "COM" and the port number
    QString Reservado1;
    QString MuestraEncabezado1;  // switches hold "S" (any case) when on
    QString Encabezado1;
    QString MuestraEncabezado2;
    QString Encabezado2;
    QString MuestraComprobante;
    QString MuestraCliente;
    QString MuestraPie;
    QString Pie;
    QString Reservado2;
    QString Reservado3;
    QString Reservado4;
    QString DetalleItems;
    QString Reservado5;

    static constexpr int kLargo = 910;
    // Whether a switch field is on ("S" or "s").
    static bool Activo(const QString& interruptor);
};

// The record of bytes (kLargo of them).
RegistroComandera LeeRegistroComandera(const QByteArray& bytes);
// The record's kLargo bytes: each field in Windows-1252, cut to its width
// and followed by blanks.
QByteArray BytesRegistroComandera(const RegistroComandera& registro);

// The first record, in file order, whose station key (without trailing
// blanks and NULs) equals clavePuesto without regard to case, whose printer
// name is not blank and, when nombreComandera is not empty, equals it
// without regard to case. Reads the device from where it stands.
std::optional<RegistroComandera> BuscaComandera(QIODevice& archivo, const QString& clavePuesto,
                                                const QString& nombreComandera);

// This workstation's record for the printer (any printer when the name is
// empty) in the program folder's Comanderas.cfg (name found without regard
// to case). The station key is WorkstationName "|" SecondIdentity, trimmed,
// neither upper-cased nor cut. A missing file is created empty (when the
// folder lets it); a file that cannot be read gives no record. Never raises.
std::optional<RegistroComandera> ComanderaConfigurada(const QString& NombreComandera);

// Writes this workstation's record for the printer NombreComandera on the
// serial port Puerto ("COM3") into the program folder's Comanderas.cfg: it
// replaces the station's record of that name (case ignored) or is added
// after the last whole record; other records and a trailing partial record
// stay as they are. The ticket shows header 1 (blank: the company's name)
// and the voucher line; the other switches are off and the reserved fields
// blank. Raises runtime::Error when the file cannot be written, and error 5
// naming the text when the station key, the printer name or the port would
// not read back as itself (longer than its field, characters Windows-1252
// lacks): such a record could never be found again.
void GrabaComandera(const QString& NombreComandera, const QString& Puerto);

// Kitchen printer stations: the records of Comanderas.cfg in the program
// folder, prepared outside this program and only read here. A record is 910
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

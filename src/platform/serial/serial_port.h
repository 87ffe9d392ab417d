// The serial port of a ticket printer: a device opened for writing at 9600
// baud, no parity, 8 data bits, 1 stop bit ("9600,n,8,1"), no flow control.
// Every failure raises runtime::Error with a Spanish description naming the
// port (source "Puerto serie"): 68 the device cannot be opened, 57 a write
// that fails or does not leave the port in time, 18 a write the user
// cancelled.
#pragma once

#include "platform/runtime/error.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QSerialPort;

namespace serial {

// The device of port n (COMn): the environment variable TRESQUEL_COM<n>
// when set and not empty, else "/dev/ttyS<n-1>".
QString DispositivoCOM(int n);

inline constexpr long kErrorDispositivo = 68;
inline constexpr long kErrorCancelado = 18;

// Opens the port, writes every byte (as Puerto::Escribir) and closes it, all
// on a worker thread while the user waits (runtime::RunBlocking, with its
// Cancelar): the window stays alive however slow the printer.
void Enviar(const QString& dispositivo, const QByteArray& bytes, const QString& nombre = {});

class Puerto {
public:
    // The device path ("/dev/ttyS2", a pseudo-terminal, a link to one); the
    // port's name for the user ("COM3"), when given, goes before it in errors.
    explicit Puerto(const QString& dispositivo, const QString& nombre = {});
    ~Puerto();  // closes the port
    Puerto(const Puerto&) = delete;
    Puerto& operator=(const Puerto&) = delete;

    void Abrir();
    // Writes every byte and waits until none is left in the port's buffer;
    // a write that has not drained after esperaMs milliseconds without
    // progress, or that the user cancels (runtime::WorkCancelled, looked at
    // every 100 ms), is an error, and what it had not sent is dropped (a
    // retry sends the whole text again, nothing of the failed one after it).
    void Escribir(const QByteArray& bytes, int esperaMs = 5000);
    void Cerrar();
    bool Abierto() const;
    const QString& Dispositivo() const { return dispositivo_; }

private:
    // "COM3 (/dev/ttyS2)", or the device alone.
    QString Nombre() const;
    runtime::Error Abandona(long numero, const QString& plantilla, const QString& motivo = {});

    QString dispositivo_;
    QString nombre_;
    std::unique_ptr<QSerialPort> puerto_;
};

}  // namespace serial

// The serial port of a ticket printer: a device opened for writing at 9600
// baud, no parity, 8 data bits, 1 stop bit ("9600,n,8,1"), no flow control.
// Every failure raises runtime::Error with a Spanish description (source
// "Puerto serie"): 68 the device cannot be opened, 57 a write that fails or
// does not leave the port in time.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QSerialPort;

namespace serial {

// The device of port n (COMn): the environment variable TRESQUEL_COM<n>
// when set and not empty, else "/dev/ttyS<n-1>".
QString DispositivoCOM(int n);

class Puerto {
public:
    // The device path ("/dev/ttyS2", a pseudo-terminal, a link to one).
    explicit Puerto(const QString& dispositivo);
    ~Puerto();  // closes the port
    Puerto(const Puerto&) = delete;
    Puerto& operator=(const Puerto&) = delete;

    void Abrir();
    // Writes every byte and waits until none is left in the port's buffer;
    // a write that has not drained after esperaMs milliseconds without
    // progress is an error, and what it had not sent is dropped (a retry
    // sends the whole text again, nothing of the failed one after it).
    void Escribir(const QByteArray& bytes, int esperaMs = 5000);
    void Cerrar();
    bool Abierto() const;
    const QString& Dispositivo() const { return dispositivo_; }

private:
    QString dispositivo_;
    std::unique_ptr<QSerialPort> puerto_;
};

}  // namespace serial

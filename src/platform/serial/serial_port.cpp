#include "serial_port.h"

#include "platform/runtime/blocking_job.h"
#include "platform/runtime/system_texts.h"

#include <QElapsedTimer>
#include <QSerialPort>

namespace serial {

namespace {

constexpr long kErrorEntradaSalida = 57;  // the device failed while writing
constexpr int kRondaMs = 100;  // how often a write looks at the user's cancel

runtime::Error Falla(long numero, const QString& descripcion) {
    return runtime::Error(numero, descripcion, QStringLiteral("Puerto serie"));
}

}  // namespace

QString DispositivoCOM(int n) {
    const QString propio = qEnvironmentVariable(qPrintable(QStringLiteral("TRESQUEL_COM%1").arg(n)));
    if (!propio.isEmpty()) return propio;
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

void Enviar(const QString& dispositivo, const QByteArray& bytes, const QString& nombre) {
    // The port is made, used and closed on the thread that runs the work:
    // a serial port object belongs to the thread that made it.
    runtime::RunBlocking(QStringLiteral("Enviando al puerto serie ") + (nombre.isEmpty() ? dispositivo : nombre),
                         [&] {
                             Puerto puerto(dispositivo, nombre);
                             puerto.Abrir();
                             puerto.Escribir(bytes);
                             puerto.Cerrar();
                         });
}

Puerto::Puerto(const QString& dispositivo, const QString& nombre) : dispositivo_(dispositivo), nombre_(nombre) {}

QString Puerto::Nombre() const {
    return nombre_.isEmpty() ? dispositivo_ : nombre_ + QStringLiteral(" (") + dispositivo_ + QLatin1Char(')');
}

// What was not sent is dropped, from the object's buffer and the device's,
// so that a retry sends the text whole and closing does not wait for it.
runtime::Error Puerto::Abandona(long numero, const QString& plantilla, const QString& motivo) {
    const qint64 pendientes = puerto_->bytesToWrite();
    puerto_->clear(QSerialPort::Output);
    return Falla(numero, plantilla.arg(Nombre(), QString::number(pendientes)) + motivo);
}

Puerto::~Puerto() { Cerrar(); }

void Puerto::Abrir() {
    if (Abierto()) return;
    if (dispositivo_.isEmpty())
        throw Falla(kErrorDispositivo, QStringLiteral("No se indicó el dispositivo del puerto serie."));
    auto puerto = std::make_unique<QSerialPort>();
    puerto->setPortName(dispositivo_);
    puerto->setBaudRate(QSerialPort::Baud9600);
    puerto->setParity(QSerialPort::NoParity);
    puerto->setDataBits(QSerialPort::Data8);
    puerto->setStopBits(QSerialPort::OneStop);
    puerto->setFlowControl(QSerialPort::NoFlowControl);
    if (!puerto->open(QIODevice::WriteOnly))
        throw Falla(kErrorDispositivo, QStringLiteral("No se pudo abrir el puerto serie %1: %2")
                                           .arg(Nombre(), runtime::CausaEnCastellano(puerto->errorString())));
    puerto_ = std::move(puerto);
}

void Puerto::Escribir(const QByteArray& bytes, int esperaMs) {
    if (!Abierto())
        throw Falla(kErrorEntradaSalida, QStringLiteral("El puerto serie %1 no está abierto.").arg(Nombre()));
    if (puerto_->write(bytes) != bytes.size())
        throw Falla(kErrorEntradaSalida, QStringLiteral("No se pudo escribir en el puerto serie %1: %2")
                                             .arg(Nombre(), runtime::CausaEnCastellano(puerto_->errorString())));
    // Short waits: between them the user's cancel is looked at. The wait for
    // progress starts again whenever the port took bytes (fewer are left to
    // write), so a slow printer gets the whole text however long it takes;
    // a port that takes nothing for esperaMs is given up.
    QElapsedTimer sinAvance;
    sinAvance.start();
    qint64 pendientes = puerto_->bytesToWrite();
    while (pendientes > 0) {
        if (runtime::WorkCancelled())
            throw Abandona(kErrorCancelado, QStringLiteral("Se canceló el envío al puerto serie %1 (%2 bytes sin enviar)."));
        const bool escribio = puerto_->waitForBytesWritten(kRondaMs);
        const qint64 quedan = puerto_->bytesToWrite();
        if (quedan < pendientes) {
            pendientes = quedan;
            sinAvance.restart();
            continue;
        }
        const QSerialPort::SerialPortError error = puerto_->error();
        if (!escribio && error != QSerialPort::NoError && error != QSerialPort::TimeoutError)
            throw Abandona(kErrorEntradaSalida,
                           QStringLiteral("No se pudo escribir en el puerto serie %1 (%2 bytes sin enviar): "),
                           runtime::CausaEnCastellano(puerto_->errorString()));
        puerto_->clearError();
        if (sinAvance.elapsed() >= esperaMs)
            throw Abandona(kErrorEntradaSalida,
                           QStringLiteral("El puerto serie %1 no aceptó los datos a tiempo (%2 bytes sin enviar)."));
    }
}

void Puerto::Cerrar() {
    if (puerto_) puerto_->close();
    puerto_.reset();
}

bool Puerto::Abierto() const { return puerto_ && puerto_->isOpen(); }

}  // namespace serial

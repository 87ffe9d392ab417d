#include "serial_port.h"

#include "platform/runtime/error.h"

#include <QSerialPort>

namespace serial {

namespace {

constexpr long kErrorDispositivo = 68;  // the device is not available
constexpr long kErrorEntradaSalida = 57;  // the device failed while writing

runtime::Error Falla(long numero, const QString& descripcion) {
    return runtime::Error(numero, descripcion, QStringLiteral("Puerto serie"));
}

}  // namespace

QString DispositivoCOM(int n) {
    const QString propio = qEnvironmentVariable(qPrintable(QStringLiteral("TRESQUEL_COM%1").arg(n)));
    if (!propio.isEmpty()) return propio;
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

Puerto::Puerto(const QString& dispositivo) : dispositivo_(dispositivo) {}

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
                                           .arg(dispositivo_, puerto->errorString()));
    puerto_ = std::move(puerto);
}

void Puerto::Escribir(const QByteArray& bytes, int esperaMs) {
    if (!Abierto())
        throw Falla(kErrorEntradaSalida, QStringLiteral("El puerto serie %1 no está abierto.").arg(dispositivo_));
    if (puerto_->write(bytes) != bytes.size())
        throw Falla(kErrorEntradaSalida, QStringLiteral("No se pudo escribir en el puerto serie %1: %2")
                                             .arg(dispositivo_, puerto_->errorString()));
    // Each wait returns when some bytes left; a wait that sees none leave is a
    // time-out. What was not sent is dropped, so that a retry sends it whole.
    while (puerto_->bytesToWrite() > 0) {
        if (!puerto_->waitForBytesWritten(esperaMs)) {
            const qint64 pendientes = puerto_->bytesToWrite();
            puerto_->clear(QSerialPort::Output);
            throw Falla(kErrorEntradaSalida,
                        QStringLiteral("El puerto serie %1 no aceptó los datos a tiempo (%2 bytes sin enviar).")
                            .arg(dispositivo_)
                            .arg(pendientes));
        }
    }
}

void Puerto::Cerrar() {
    if (puerto_) puerto_->close();
    puerto_.reset();
}

bool Puerto::Abierto() const { return puerto_ && puerto_->isOpen(); }

}  // namespace serial

// Writes Comanderas.cfg records for tests: 910 bytes each, every field at
// its byte offset, texts in Windows-1252, followed by the padding byte (a
// blank, or NUL as some writers leave it). Reserved fields hold padding.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace testing_support {

struct ComanderaArchivo {
    QString puesto;          // offset 0, 254 bytes
    QString nombre;          // 254, 150
    QString puerto;          // 404, 5
    QString encabezado1Sw;   // 411, 1
    QString encabezado1;     // 412, 150
    QString encabezado2Sw;   // 562, 1
    QString encabezado2;     // 563, 150
    QString comprobanteSw;   // 713, 1
    QString clienteSw;       // 714, 1
    QString pieSw;           // 715, 1
    QString pie;             // 716, 150
    QString detalleSw;       // 907, 1
    char relleno = ' ';
};

// The record's 910 bytes.
QByteArray BytesComandera(const ComanderaArchivo& r);
// Writes the records, followed by `cola` (stray bytes), as the file path.
void EscribeComanderas(const QString& path, const QList<ComanderaArchivo>& registros,
                       const QByteArray& cola = {});

}  // namespace testing_support

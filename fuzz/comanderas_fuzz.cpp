// Comanderas.cfg and the station's port. The input is one byte n, n bytes
// of the printer name asked for (Latin-1), then the file's bytes.
// Properties, against an independent scan of the bytes: the record found is
// the first whole 910-byte record whose key (bytes 0-253) and printer name
// (254-403), without trailing blanks and NULs, match as the lookup says;
// its port is bytes 404-408; no partial record is ever found. The port
// number, when read, is the record's digits after "COM" and lies in 1-32767.
#include "fuzz_support.h"
#include "platform/runtime/text_files.h"
#include "voucher_printing/comanderas.h"
#include "voucher_printing/imprime_en_comandera.h"

#include <QBuffer>

namespace {

QString SinRelleno(const QByteArray& campo) {
    qsizetype fin = campo.size();
    while (fin > 0 && (campo[fin - 1] == ' ' || campo[fin - 1] == '\0')) --fin;
    return runtime::FromCp1252(campo.left(fin));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const QByteArray todo = fuzz::Bytes(data, size);
    const int n = static_cast<unsigned char>(todo[0]);
    const QString pedido = QString::fromLatin1(todo.mid(1, n));
    QByteArray archivo = todo.mid(1 + n);
    const QString clave = QStringLiteral("PC1|juan");

    int esperado = -1;
    for (int i = 0; (i + 1) * 910 <= archivo.size() && esperado < 0; ++i) {
        const QByteArray r = archivo.mid(i * 910, 910);
        const QString nombre = SinRelleno(r.mid(254, 150));
        if (SinRelleno(r.left(254)).compare(clave, Qt::CaseInsensitive) == 0 && !nombre.isEmpty() &&
            (pedido.isEmpty() || nombre.compare(pedido, Qt::CaseInsensitive) == 0))
            esperado = i;
    }
    QBuffer buffer(&archivo);
    buffer.open(QIODevice::ReadOnly);
    const std::optional<RegistroComandera> hallado = BuscaComandera(buffer, clave, pedido);
    if (hallado.has_value() != (esperado >= 0))
        fuzz::Broken("a record found where none matches, or none where one does", pedido,
                     QString::number(esperado));
    if (!hallado) return 0;
    const QByteArray registro = archivo.mid(esperado * 910, 910);
    if (hallado->Puerto != runtime::FromCp1252(registro.mid(404, 5)) ||
        hallado->Pie != runtime::FromCp1252(registro.mid(716, 150)) ||
        hallado->DetalleItems != runtime::FromCp1252(registro.mid(907, 1)))
        fuzz::Broken("the fields are not the record's bytes at their offsets", hallado->Puerto,
                     QString::number(esperado));
    try {
        const int puerto = NumeroPuertoComandera(hallado->Puerto);
        const QString digitos = SinRelleno(registro.mid(404, 5)).remove(QStringLiteral("COM"), Qt::CaseInsensitive).trimmed();
        if (puerto < 1 || puerto > 32767 || digitos.toInt() != puerto)
            fuzz::Broken("the port number is not the record's digits", hallado->Puerto, QString::number(puerto));
    } catch (const runtime::Error& e) {
        if (e.Number != 380) fuzz::Broken("a bad port raised another error", hallado->Puerto, e.Description);
    }
    return 0;
}

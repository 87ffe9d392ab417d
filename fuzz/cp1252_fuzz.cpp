// Windows-1252 text and files. Properties: bytes read as text and written
// back are the same bytes; a fixed field has exactly its width; lines
// written to a file read back as written. A text fitted to a width for a
// ticket or a fixed-width field (FixedWidth, FixedWidthRight) goes out as
// exactly that many bytes (the right fit never cuts: at least that many),
// and holds the text's first code points, then blanks.
#include "fuzz_support.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/text_files.h"

#include <QDir>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QString texto = runtime::FromCp1252(bytes);
    if (runtime::ToCp1252(texto) != bytes) fuzz::Broken("bytes do not survive a round trip", texto);
    const int ancho = size > 0 ? data[0] % 64 : 0;
    if (runtime::FixedCp1252(texto, ancho).size() != ancho)
        fuzz::Broken("a fixed field of the wrong width", texto, QString::number(ancho));
    const QString unicode = fuzz::Text(data, size);
    if (runtime::FixedCp1252(unicode, ancho).size() != ancho)
        fuzz::Broken("a fixed field of the wrong width", unicode, QString::number(ancho));

    for (const QString& t : {texto, unicode}) {
        const QList<uint> puntos = t.toUcs4();
        const QString fijo = quortex2::FixedWidth(t, ancho);
        if (runtime::ToCp1252(fijo).size() != ancho)
            fuzz::Broken("a fitted text is not its width in bytes", t, QString::number(ancho));
        QList<uint> esperado = puntos.mid(0, ancho);
        while (esperado.size() < ancho) esperado << ' ';
        if (fijo.toUcs4() != esperado) fuzz::Broken("a fitted text is not the text's start and blanks", t, fijo);
        const QByteArray derecha = runtime::ToCp1252(quortex2::FixedWidthRight(t, ancho));
        if (derecha.size() != std::max<qsizetype>(ancho, puntos.size()) || !derecha.endsWith(runtime::ToCp1252(t)))
            fuzz::Broken("a right fit is not the text after blanks", t, QString::number(ancho));
    }

    // Lines without line ends, written and read back.
    static const QString ruta = QDir::tempPath() + QStringLiteral("/tresquel_cp1252_fuzz_%1.txt").arg(::getpid());
    QString sinFines = texto;
    sinFines.replace(u'\r', u'\n');
    const QStringList lineas = sinFines.split(u'\n');
    if (!runtime::WriteCp1252Lines(ruta, lineas)) return 0;
    bool ok = false;
    const QStringList leidas = runtime::ReadCp1252Lines(ruta, &ok);
    if (!ok || leidas != lineas)
        fuzz::Broken("lines do not read back as written", texto, leidas.join(QStringLiteral("|")));
    return 0;
}

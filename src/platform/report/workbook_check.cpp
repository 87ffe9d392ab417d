#include "workbook_check.h"

#include <QXmlStreamReader>
#include <zlib.h>

namespace report {

namespace {

quint32 U16(const QByteArray& b, qsizetype at) {
    return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8;
}
quint32 U32(const QByteArray& b, qsizetype at) { return U16(b, at) | U16(b, at + 2) << 16; }

bool Inflate(const char* data, qsizetype size, qsizetype expected, QByteArray& out) {
    out.resize(expected);
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = uInt(size);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(expected);
    const int result = inflate(&z, Z_FINISH);
    const bool whole = result == Z_STREAM_END && z.total_out == uLong(expected) && z.avail_in == 0;
    inflateEnd(&z);
    return whole;
}

bool WellFormed(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    bool root = false;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) root = true;
    }
    return root && !reader.hasError();
}

}  // namespace

bool WholeWorkbook(const QByteArray& zip) {
    constexpr qsizetype kEnd = 22, kCentral = 46, kLocal = 30;
    const qsizetype n = zip.size();
    if (n < kEnd) return false;
    // The end record: the last one, before a comment of at most 65535 bytes.
    qsizetype end = -1;
    for (qsizetype at = n - kEnd; at >= 0 && at >= n - kEnd - 65535; --at)
        if (U32(zip, at) == 0x06054b50 && at + kEnd + qsizetype(U16(zip, at + 20)) == n) {
            end = at;
            break;
        }
    if (end < 0) return false;
    const quint32 entries = U16(zip, end + 10), directorySize = U32(zip, end + 12), directory = U32(zip, end + 16);
    if (entries == 0 || entries == 0xffff || directory == 0xffffffff || qsizetype(directory) + directorySize != end)
        return false;
    qsizetype at = directory;
    for (quint32 i = 0; i < entries; ++i) {
        if (at + kCentral > end || U32(zip, at) != 0x02014b50) return false;
        const quint32 method = U16(zip, at + 10), crc = U32(zip, at + 16), packed = U32(zip, at + 20),
                      size = U32(zip, at + 24), nameLength = U16(zip, at + 28), local = U32(zip, at + 42);
        const qsizetype next = at + kCentral + nameLength + U16(zip, at + 30) + U16(zip, at + 32);
        if (next > end || packed == 0xffffffff || size == 0xffffffff || size > (1u << 30)) return false;
        const QByteArray name = zip.mid(at + kCentral, nameLength);
        if (qsizetype(local) + kLocal > directory || U32(zip, local) != 0x04034b50) return false;
        const qsizetype data = qsizetype(local) + kLocal + U16(zip, local + 26) + U16(zip, local + 28);
        if (data + qsizetype(packed) > directory) return false;
        QByteArray content;
        if (method == 0) {
            if (packed != size) return false;
            content = zip.mid(data, size);
        } else if (method != 8 || !Inflate(zip.constData() + data, packed, size, content)) {
            return false;
        }
        if (crc32(0, reinterpret_cast<const Bytef*>(content.constData()), uInt(content.size())) != crc) return false;
        if ((name.endsWith(".xml") || name.endsWith(".rels")) && !WellFormed(content)) return false;
        at = next;
    }
    return at == end;
}

QString WorkbookText(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() == 0xfffe || c.unicode() == 0xffff) c = QChar::ReplacementCharacter;
    return out;
}

}  // namespace report

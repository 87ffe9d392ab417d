#include "workbook_check.h"

#include <QHash>
#include <QList>
#include <QXmlStreamReader>
#include <cctype>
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


// One entry of a zip, as its central directory records it.
struct Entry {
    QByteArray name;
    quint32 method = 0, crc = 0, packed = 0, size = 0, time = 0, date = 0;
    qsizetype data = 0;  // where its packed bytes begin
};

// The parts that hold texts: the shared strings, and the sheets' own
// (inline) strings.
bool HoldsTexts(const QByteArray& name) {
    return name == "xl/sharedStrings.xml" || (name.startsWith("xl/worksheets/") && name.endsWith(".xml"));
}

// Every entry read back and checked (WholeWorkbook's rules); `escaped` gets
// each part holding texts with a "_x000D_" in it, by name. False on anything
// else.
bool ReadEntries(const QByteArray& zip, QList<Entry>* out, QHash<QByteArray, QByteArray>* escaped) {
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
        Entry e;
        e.method = U16(zip, at + 10);
        e.time = U16(zip, at + 12);
        e.date = U16(zip, at + 14);
        e.crc = U32(zip, at + 16);
        e.packed = U32(zip, at + 20);
        e.size = U32(zip, at + 24);
        const quint32 nameLength = U16(zip, at + 28), local = U32(zip, at + 42);
        const qsizetype next = at + kCentral + nameLength + U16(zip, at + 30) + U16(zip, at + 32);
        if (next > end || e.packed == 0xffffffff || e.size == 0xffffffff || e.size > (1u << 30)) return false;
        e.name = zip.mid(at + kCentral, nameLength);
        if (qsizetype(local) + kLocal > directory || U32(zip, local) != 0x04034b50) return false;
        e.data = qsizetype(local) + kLocal + U16(zip, local + 26) + U16(zip, local + 28);
        if (e.data + qsizetype(e.packed) > directory) return false;
        QByteArray content;
        if (e.method == 0) {
            if (e.packed != e.size) return false;
            content = zip.mid(e.data, e.size);
        } else if (e.method != 8 || !Inflate(zip.constData() + e.data, e.packed, e.size, content)) {
            return false;
        }
        if (crc32(0, reinterpret_cast<const Bytef*>(content.constData()), uInt(content.size())) != e.crc) return false;
        if ((e.name.endsWith(".xml") || e.name.endsWith(".rels")) && !WellFormed(content)) return false;
        if (escaped && HoldsTexts(e.name) && content.contains("_x000D_")) escaped->insert(e.name, content);
        if (out) *out << e;
        at = next;
    }
    return at == end;
}

QByteArray Deflate(const QByteArray& in) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    QByteArray out(qsizetype(deflateBound(&z, uLong(in.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return done ? out : QByteArray();
}

void Put16(QByteArray& out, quint32 v) {
    out += char(v & 0xff);
    out += char((v >> 8) & 0xff);
}
void Put32(QByteArray& out, quint32 v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// The XML with each "_x000D_" escape as "&#13;", read left to right as a
// reader reads escapes ("_x005F_x000D_" is "_" and then "x000D_").
QByteArray CarriageReturnReferences(const QByteArray& xml) {
    const auto hex = [](char c) { return std::isxdigit(uchar(c)) != 0; };
    QByteArray out;
    out.reserve(xml.size());
    for (qsizetype i = 0; i < xml.size();) {
        if (xml[i] == '_' && i + 6 < xml.size() && xml[i + 1] == 'x' && hex(xml[i + 2]) && hex(xml[i + 3]) &&
            hex(xml[i + 4]) && hex(xml[i + 5]) && xml[i + 6] == '_') {
            const QByteArray token = xml.mid(i, 7);
            out += token.mid(2, 4).toUInt(nullptr, 16) == 0x0d ? QByteArrayLiteral("&#13;") : token;
            i += 7;
        } else {
            out += xml[i++];
        }
    }
    return out;
}

}  // namespace

bool WholeWorkbook(const QByteArray& zip) { return ReadEntries(zip, nullptr, nullptr); }

QByteArray CarriageReturnsAsReferences(const QByteArray& zip) {
    QList<Entry> entries;
    QHash<QByteArray, QByteArray> escaped;
    if (!ReadEntries(zip, &entries, &escaped)) return {};
    bool changed = false;
    for (auto it = escaped.begin(); it != escaped.end(); ++it) {
        const QByteArray xml = CarriageReturnReferences(it.value());
        changed = changed || xml != it.value();
        it.value() = xml;
    }
    if (!changed) return zip;
    QByteArray out, directory;
    for (const Entry& e : entries) {
        QByteArray packed = zip.mid(e.data, e.packed);
        quint32 method = e.method, crc = e.crc, size = e.size;
        if (escaped.contains(e.name)) {
            const QByteArray& xml = escaped[e.name];
            packed = Deflate(xml);
            if (packed.isEmpty()) return {};
            method = 8;
            crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(xml.constData()), uInt(xml.size())));
            size = quint32(xml.size());
        }
        const quint32 offset = quint32(out.size());
        // The fields both headers share, from the version needed on.
        QByteArray common;
        Put16(common, 20);
        Put16(common, 0);  // no flags: sizes and CRC are in the headers
        Put16(common, method);
        Put16(common, e.time);
        Put16(common, e.date);
        Put32(common, crc);
        Put32(common, quint32(packed.size()));
        Put32(common, size);
        Put16(common, quint32(e.name.size()));
        Put16(common, 0);  // no extra field
        Put32(out, 0x04034b50);
        out += common + e.name + packed;
        Put32(directory, 0x02014b50);
        Put16(directory, 20);
        directory += common;
        Put16(directory, 0);  // comment
        Put16(directory, 0);  // disk
        Put16(directory, 0);  // internal attributes
        Put32(directory, 0);  // external attributes
        Put32(directory, offset);
        directory += e.name;
    }
    const quint32 at = quint32(out.size());
    out += directory;
    Put32(out, 0x06054b50);
    Put32(out, 0);  // disks
    Put16(out, quint32(entries.size()));
    Put16(out, quint32(entries.size()));
    Put32(out, quint32(directory.size()));
    Put32(out, at);
    Put16(out, 0);
    return out;
}

QString WorkbookText(const QString& text) {
    const auto hex = [](QChar c) { return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f'); };
    const auto escapeAt = [&](qsizetype i) {
        if (i + 6 >= text.size() || text[i + 1].toLower() != u'x' || text[i + 6] != u'_') return false;
        for (qsizetype k = i + 2; k < i + 6; ++k)
            if (!hex(text[k])) return false;
        return true;
    };
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (c.unicode() == 0 || c.unicode() == 0xfffe || c.unicode() == 0xffff || c.isSurrogate()) {
            out += QChar::ReplacementCharacter;
        } else if (c == u'_' && escapeAt(i)) {
            out += QStringLiteral("_x005F_");
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace report

/*
 * Checks a zip held in memory and, when asked, writes a changed copy of it. ReadEntries does the
 * checking for both zip functions: it finds the end record, walks the central directory and sends
 * each entry's unpacked bytes through one callback that feeds the CRC, the XML parser and the
 * escape search. CarriageReturnsAsReferences then builds a new zip from the entries gathered,
 * compressing again the parts where the search hit and copying the rest still packed. WorkbookText
 * works at the other end, on texts before they enter a workbook, so that a literal escape is not
 * later taken for a carriage return.
 */
#include "workbook_check.h"

#include <QHash>
#include <QList>
#include <QXmlStreamReader>
#include <cctype>
#include <functional>
#include <zlib.h>

namespace report {

namespace {

// Zip numbers are little-endian: the bytes 50 4b read as 0x4b50. The caller makes sure that both
// bytes lie inside the array.
quint32 U16(const QByteArray& b, qsizetype at) {
    return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8;
}
quint32 U32(const QByteArray& b, qsizetype at) { return U16(b, at) | U16(b, at + 2) << 16; }

bool Inflate(const char* data, qsizetype size, qsizetype expected, QByteArray& out) {
    out.resize(expected);
    z_stream z{};
    // Negative window bits mean raw deflate data, without the zlib header and checksum, which is
    // how a zip holds it.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = uInt(size);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(expected);
    const int result = inflate(&z, Z_FINISH);
    // All three are needed: the stream reached its own end, gave the recorded size, and left no
    // packed bytes over.
    const bool whole = result == Z_STREAM_END && z.total_out == uLong(expected) && z.avail_in == 0;
    inflateEnd(&z);
    return whole;
}

// Inflates deflated bytes a piece at a time, each handed to `piece`, so a
// part of any size costs one piece; false unless they inflate whole to
// `expected` bytes.
bool InflatePieces(const char* data, qsizetype size, qsizetype expected,
                   const std::function<void(const char*, qsizetype)>& piece) {
    constexpr qsizetype kPiece = 1 << 16;
    QByteArray buffer(kPiece, Qt::Uninitialized);
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = uInt(size);
    int result = Z_OK;
    // Packed data cut short ends the loop too: with no input left and nothing more to give,
    // inflate returns Z_BUF_ERROR with no output, and the stream end is never reached.
    while (result == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer.data());
        z.avail_out = uInt(kPiece);
        result = inflate(&z, Z_NO_FLUSH);
        const qsizetype got = kPiece - qsizetype(z.avail_out);
        // Pieces are handed on before the whole is known to be good, so what the callback gathered
        // counts only when this function returns true.
        if (got > 0) piece(buffer.constData(), got);
        if (result == Z_BUF_ERROR && got > 0) result = Z_OK;  // the output was full: go on
    }
    const bool whole = result == Z_STREAM_END && z.total_out == uLong(expected) && z.avail_in == 0;
    inflateEnd(&z);
    return whole;
}

// Whether XML fed in pieces is well-formed: read as it comes, never whole.
class XmlCheck {
public:
    void Add(const char* data, qsizetype size) {
        // The bytes are copied because the caller fills the same buffer again for the next piece.
        reader_.addData(QByteArray(data, size));
        Read();
    }
    bool WellFormed() {
        Read();
        // The error is asked for separately, since atEnd() is also true after one; a part that
        // breaks off inside an element fails here.
        return root_ && reader_.atEnd() && !reader_.hasError();
    }

private:
    void Read() {
        while (!reader_.atEnd()) {
            if (reader_.readNext() == QXmlStreamReader::StartElement) root_ = true;
            // Running out of data is the one error the reader recovers from: the next addData lets
            // it go on where it stopped.
            if (reader_.error() == QXmlStreamReader::PrematureEndOfDocumentError) return;
        }
    }
    QXmlStreamReader reader_;
    bool root_ = false;
};


// One entry of a zip, as its central directory records it.
struct Entry {
    QByteArray name;
    // method is 0 for stored and 8 for deflated; time and date stay in their raw zip form, only to
    // be copied into a rewritten file.
    quint32 method = 0, crc = 0, packed = 0, size = 0, time = 0, date = 0;
    qsizetype data = 0;  // where its packed bytes begin
};

// The parts that hold texts: the shared strings, and the sheets' own
// (inline) strings.
bool HoldsTexts(const QByteArray& name) {
    // A sheet's relationships, such as "xl/worksheets/_rels/sheet1.xml.rels", end in ".rels" and
    // so stay out.
    return name == "xl/sharedStrings.xml" || (name.startsWith("xl/worksheets/") && name.endsWith(".xml"));
}

// Every entry read back and checked (WholeWorkbook's rules), a piece at a
// time; `escaped` gets the names of the parts holding texts with a
// "_x000D_" in them. False on anything else.
bool ReadEntries(const QByteArray& zip, QList<Entry>* out, QList<QByteArray>* escaped) {
    // The fixed lengths of the end record, a directory record and a local header, before their
    // names and other variable fields.
    constexpr qsizetype kEnd = 22, kCentral = 46, kLocal = 30;
    const qsizetype n = zip.size();
    if (n < kEnd) return false;
    // The end record: the last one, before a comment of at most 65535 bytes.
    qsizetype end = -1;
    // The comment length must lead exactly to the end of the file, so a chance signature elsewhere
    // is passed over. Without a comment the first try, at n - 22, matches.
    for (qsizetype at = n - kEnd; at >= 0 && at >= n - kEnd - 65535; --at)
        if (U32(zip, at) == 0x06054b50 && at + kEnd + qsizetype(U16(zip, at + 20)) == n) {
            end = at;
            break;
        }
    if (end < 0) return false;
    const quint32 entries = U16(zip, end + 10), directorySize = U32(zip, end + 12), directory = U32(zip, end + 16);
    // The all-ones values are ZIP64 marks. The directory must also end right where the end record
    // starts, which keeps the offsets below within the array.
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
        // An entry may unpack to 1 GiB (1 << 30) at most, which bounds the work and the memory a
        // recorded size can ask for.
        if (next > end || e.packed == 0xffffffff || e.size == 0xffffffff || e.size > (1u << 30)) return false;
        e.name = zip.mid(at + kCentral, nameLength);
        if (qsizetype(local) + kLocal > directory || U32(zip, local) != 0x04034b50) return false;
        // The name and extra lengths come from the local header, as its extra field may differ in
        // length from the directory's.
        e.data = qsizetype(local) + kLocal + U16(zip, local + 26) + U16(zip, local + 28);
        if (e.data + qsizetype(e.packed) > directory) return false;
        const bool xml = e.name.endsWith(".xml") || e.name.endsWith(".rels");
        XmlCheck check;
        uLong crc = crc32(0, nullptr, 0);
        QByteArray tail;  // the end of the pieces so far, to find "_x000D_" across two
        bool escapes = false;
        const auto piece = [&](const char* data, qsizetype size) {
            crc = crc32(crc, reinterpret_cast<const Bytef*>(data), uInt(size));
            if (xml) check.Add(data, size);
            if (escaped && !escapes && HoldsTexts(e.name)) {
                const QByteArray seen = tail + QByteArray::fromRawData(data, size);
                escapes = seen.contains("_x000D_");
                // Six bytes are one less than the escape's seven: with "_x00" ending one piece and
                // "0D_" starting the next, the joined bytes show it whole.
                tail = seen.right(6);
            }
        };
        if (e.method == 0) {
            if (e.packed != e.size) return false;
            piece(zip.constData() + e.data, e.size);
        } else if (e.method != 8 || !InflatePieces(zip.constData() + e.data, e.packed, e.size, piece)) {
            return false;
        }
        if (crc != e.crc) return false;
        if (xml && !check.WellFormed()) return false;
        // Added only once the entry has passed. If a later entry fails, both lists stay partly
        // filled, and the caller must drop them.
        if (escapes) *escaped << e.name;
        if (out) *out << e;
        at = next;
    }
    // Bytes left between the last counted record and the end record make the file fail.
    return at == end;
}

QByteArray Deflate(const QByteArray& in) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // deflateBound gives room for the worst case, so a single call with Z_FINISH can complete.
    QByteArray out(qsizetype(deflateBound(&z, uLong(in.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    // Empty can stand for failure because even empty input deflates to a few bytes.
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
            // Any other escape is copied whole, so its closing "_" cannot open the next one.
            // "A_x000D_B" becomes "A&#13;B", while "_x000A_" stays.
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
    QList<QByteArray> names;
    if (!ReadEntries(zip, &entries, &names)) return {};
    // Only the parts with the escape are inflated whole, to be written again.
    QHash<QByteArray, QByteArray> escaped;
    bool changed = false;
    for (const Entry& e : entries) {
        if (!names.contains(e.name)) continue;
        QByteArray content;
        // ReadEntries has already checked these offsets and sizes.
        if (e.method == 0) content = zip.mid(e.data, e.size);
        else if (!Inflate(zip.constData() + e.data, e.packed, e.size, content)) return {};
        const QByteArray xml = CarriageReturnReferences(content);
        changed = changed || xml != content;
        escaped.insert(e.name, xml);
    }
    // The search also hits the "_x000D_" inside a literal "_x005F_x000D_", which is left alone, so
    // a part found there may need no change.
    if (!changed) return zip;
    QByteArray out, directory;
    for (const Entry& e : entries) {
        // An entry without the escape keeps its packed bytes, method, CRC and sizes as they were.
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
        // Taken before the local header is written, since the directory record must point at that
        // header's first byte.
        const quint32 offset = quint32(out.size());
        // The fields both headers share, from the version needed on.
        QByteArray common;
        // These fields come to 26 bytes in a fixed order: with the signature they make the 30 of a
        // local header, and with the directory's own fields the 46 of its record.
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
    // The directory's start, taken before it is appended.
    const quint32 at = quint32(out.size());
    out += directory;
    Put32(out, 0x06054b50);
    Put32(out, 0);  // disks
    // Written twice: the entries on this disk and the entries in all, the same for a single file.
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
        // The caller has already seen the "_" at i. Seven characters must remain, and an "x" of
        // either case counts.
        if (i + 6 >= text.size() || text[i + 1].toLower() != u'x' || text[i + 6] != u'_') return false;
        for (qsizetype k = i + 2; k < i + 6; ++k)
            if (!hex(text[k])) return false;
        return true;
    };
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Both halves are copied in one step, so a surrogate that reaches the next test is a lone
        // one.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (c.unicode() == 0 || c.unicode() == 0xfffe || c.unicode() == 0xffff || c.isSurrogate()) {
            out += QChar::ReplacementCharacter;
        } else if (c == u'_' && escapeAt(i)) {
            // Only the "_" is replaced; the rest follows in later turns, where a closing "_" may
            // itself start an escape. "_x0041_x0042_" becomes "_x005F_x0041_x005F_x0042_"; with
            // only the first one escaped, a reader would turn "_x0042_" into "B".
            out += QStringLiteral("_x005F_");
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace report

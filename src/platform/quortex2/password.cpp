// Reversible encoding of the user name and password kept in the settings
// file: the UTF-8 bytes XOR a fixed key, then URL-safe base64 without padding.
#include "quortex2.h"

#include <QByteArray>
#include <QStringDecoder>

namespace quortex2 {

namespace {

const QByteArray& Key() {
    static const QByteArray key = QByteArrayLiteral("Tq7#kV2r!Lm9$Zx4");
    return key;
}

QByteArray Xor(QByteArray bytes) {
    const QByteArray& key = Key();
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char(bytes[i] ^ key[i % key.size()]);
    return bytes;
}

constexpr auto kBase64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

}  // namespace

QString EncodePassword(const QString& text) {
    return QString::fromLatin1(Xor(text.toUtf8()).toBase64(kBase64));
}

QString DecodePassword(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return QString();
    for (QChar c : trimmed) {
        // Only the alphabet that EncodePassword writes ("=" tolerated at the end).
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-')
            && c != QLatin1Char('_') && c != QLatin1Char('=')) {
            return QString();
        }
    }
    const auto decoded = QByteArray::fromBase64Encoding(
        trimmed.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return QString();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString result = utf8(Xor(*decoded));
    if (utf8.hasError()) return QString();
    return result;
}

}  // namespace quortex2

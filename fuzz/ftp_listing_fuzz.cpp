// The FTP listing readers and the name pattern. Two properties.
//
// On the input as text: read as an MLSD line and as a LIST line; split at
// 0x01 it is a name and a pattern. An entry read has a name other than "."
// and ".." and no negative size; a name matches itself as a pattern, "*"
// and itself with "*" before or after; a name that matches a pattern other
// than "*.*" (every name, dotted or not) matches it with "*" added at its
// end.
//
// On the input as choices: a Unix LIST line is written as servers write
// it (owner and group, or no group, or neither; owners and groups named
// like months or numbers; names with blanks, leading too, and words that
// look like dates; a time for the last six months, a year before that) and
// it reads back to the same name, size, kind and time.
#include "fuzz_support.h"
#include "platform/inet/ftp_listing.h"

namespace {

void Entrada(const char* lector, const std::optional<inet::FindData>& d, const QString& linea) {
    if (!d) return;
    if (d->name.isEmpty() || d->name == u"." || d->name == u"..")
        fuzz::Broken(lector, linea, QStringLiteral("name: ") + d->name);
    if (d->size < 0) fuzz::Broken(lector, linea, QStringLiteral("size: %1").arg(d->size));
}

const QDateTime kAhora(QDate(2026, 12, 12), QTime(19, 0), Qt::UTC);

void AsText(const QString& texto) {
    Entrada("an MLSD entry without a proper name or size", inet::ParseMlsdLine(texto), texto);
    Entrada("a LIST entry without a proper name or size", inet::ParseListLine(texto, kAhora), texto);

    const auto [nombre, patron] = fuzz::Split(texto, QChar(1));
    for (const QString& p : {nombre, QStringLiteral("*"), u'*' + nombre, nombre + u'*'})
        if (!inet::MatchesPattern(nombre, p)) fuzz::Broken("a name does not match a pattern that holds it", nombre, p);
    if (patron != u"*.*" && inet::MatchesPattern(nombre, patron) && !inet::MatchesPattern(nombre, patron + u'*'))
        fuzz::Broken("a trailing \"*\" lost a match", nombre, patron);
}

const char* const kMeses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Owners and groups: plain, numeric, and named like months (in any case).
const char* const kDuenos[] = {"root", "ftp", "1000", "0", "jan", "dec", "May", "mar", "12", "2024", "19:00", "ana"};

// Pieces of names: words, blanks, dots, words like a listing's fields.
const char* const kPiezas[] = {"a", "informe", ".txt", " ", " ", "Dec", "12", "19:00", "2024", "-rw-r--r--",
                               "ñandú", "->", "x", "total", "_", "1"};

void AsChoices(const uint8_t* data, size_t size) {
    fuzz::Choices c(data, size);
    const bool carpeta = c.Pick(4) == 0;
    const qint64 tamano = carpeta ? 4096 : qint64(c.Pick(256)) * c.Pick(256) * (c.Pick(3) == 0 ? 1000003 : 1);
    // A moment up to some three years back, on whole minutes.
    const QDateTime cuando = kAhora.addSecs(-qint64(c.Pick(256) * 256 + c.Pick(256)) * 60 * 23);
    // Servers write the time for the last six months, the year before that.
    const bool conHora = cuando > kAhora.addDays(-180);
    const QDateTime leido = conHora ? cuando : QDateTime(cuando.date(), QTime(0, 0), Qt::UTC);

    QString nombre;
    for (int k = 1 + c.Pick(5); k > 0; --k) nombre += QString::fromUtf8(c.From(kPiezas));
    if (nombre.trimmed().isEmpty() || nombre == u"." || nombre == u"..") nombre += u'n';
    if (nombre.contains(QStringLiteral(" -> "))) nombre.replace(QStringLiteral(" -> "), QStringLiteral(" > "));

    QStringList campos{carpeta ? QStringLiteral("drwxr-xr-x") : QStringLiteral("-rw-r--r--"),
                       QString::number(1 + c.Pick(3))};
    switch (c.Pick(3)) {
    case 0: campos << QString::fromUtf8(c.From(kDuenos)) << QString::fromUtf8(c.From(kDuenos)); break;
    case 1: campos << QString::fromUtf8(c.From(kDuenos)); break;  // no group
    default: break;                                             // neither
    }
    QString linea = campos.join(QString(1 + c.Pick(3), u' '));
    const QString dia = QString::number(cuando.date().day());
    linea += QString(1 + c.Pick(8), u' ') + QString::number(tamano) + u' ' +
             QString::fromLatin1(kMeses[cuando.date().month() - 1]) + u' ' +
             (c.Pick(2) ? dia.rightJustified(2) : dia) + u' ' +
             (conHora ? cuando.toString(QStringLiteral("HH:mm")) : u' ' + QString::number(cuando.date().year())) +
             u' ' + nombre + (c.Pick(4) == 0 ? QStringLiteral("\r\n") : QString());

    const auto d = inet::ParseListLine(linea, kAhora);
    if (!d) fuzz::Broken("a LIST line as servers write it was not read", linea);
    const QString esperado = QStringLiteral("name «%1» size %2 folder %3 time %4")
                                 .arg(nombre)
                                 .arg(carpeta ? 0 : tamano)
                                 .arg(carpeta)
                                 .arg(leido.toString(Qt::ISODate));
    const QString visto = QStringLiteral("name «%1» size %2 folder %3 time %4")
                              .arg(d->name)
                              .arg(d->size)
                              .arg((d->attributes & inet::attr::Directory) != 0)
                              .arg(inet::FromFileTime(d->lastWriteTime).toString(Qt::ISODate));
    if (esperado != visto) fuzz::Broken("a LIST line read back otherwise", linea, visto + QStringLiteral("\nexpected ") + esperado);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AsText(fuzz::Text(data, size));
    AsChoices(data, size);
    return 0;
}

#include "bases_txt.h"

#include "platform/quortex2/quortex2.h"
#include "platform/runtime/error.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/text_files.h"
#include "platform/runtime/vb.h"

#include <QFile>
#include <QFileInfo>

namespace data_access {

namespace {

constexpr int kCamposPorRegistro = 5;

bool EsBlanco(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QString SinBlancos(QStringView s) {
    qsizetype a = 0, b = s.size();
    while (a < b && EsBlanco(s[a])) ++a;
    while (b > a && EsBlanco(s[b - 1])) --b;
    return s.mid(a, b - a).toString();
}

// The items of one line.
void ItemsDeLinea(QStringView linea, QStringList& items) {
    qsizetype i = 0;
    const qsizetype n = linea.size();
    for (;;) {
        while (i < n && EsBlanco(linea[i])) ++i;
        if (i < n && linea[i] == QLatin1Char('"')) {
            const qsizetype cierre = linea.indexOf(QLatin1Char('"'), i + 1);
            if (cierre < 0) {  // unterminated: the rest of the line
                items.append(linea.mid(i + 1).toString());
                return;
            }
            items.append(linea.mid(i + 1, cierre - i - 1).toString());
            // Whatever stands between the closing quote and the comma is dropped.
            const qsizetype coma = linea.indexOf(QLatin1Char(','), cierre + 1);
            if (coma < 0) return;
            i = coma + 1;
            continue;
        }
        const qsizetype coma = linea.indexOf(QLatin1Char(','), i);
        if (coma < 0) {
            items.append(SinBlancos(linea.mid(i)));
            return;
        }
        items.append(SinBlancos(linea.mid(i, coma - i)));
        i = coma + 1;
    }
}

QString CampoEscrito(const QString& valor) {
    const QString v = runtime::Trim(valor);
    if (v.contains(QLatin1Char(','))) return QLatin1Char('"') + v + QLatin1Char('"');
    return v;
}

}  // namespace

QString ArchivoBases() { return runtime::ReadablePath(ArchivoBasesDelPrograma()); }

QString ArchivoBasesDelPrograma() {
    return runtime::ResolveNoCase(runtime::ProgramFolder(), QStringLiteral("BASES.TXT"));
}

QStringList ItemsBases(const QString& text) {
    // A line ends at CR LF, LF or a lone CR; the empty line between the CR
    // and LF of a CR LF is skipped with the other empty lines.
    QStringList items;
    const QStringView todo(text);
    qsizetype desde = 0;
    for (qsizetype i = 0; i <= todo.size(); ++i) {
        if (i < todo.size() && todo[i] != QLatin1Char('\n') && todo[i] != QLatin1Char('\r')) continue;
        const QStringView linea = todo.mid(desde, i - desde);
        desde = i + 1;
        if (SinBlancos(linea).isEmpty()) continue;
        ItemsDeLinea(linea, items);
    }
    return items;
}

LecturaBases LeeBases(const QByteArray& bytes) {
    const QStringList items = ItemsBases(runtime::FromCp1252(bytes));
    LecturaBases lectura;
    qsizetype i = 0;
    for (; i + kCamposPorRegistro <= items.size(); i += kCamposPorRegistro)
        lectura.Registros.append(
            RegistroBase{items[i], items[i + 1], items[i + 2], items[i + 3], items[i + 4]});
    lectura.Sobrantes = items.mid(i);
    return lectura;
}

LecturaBases LeeArchivoBases(const QString& path) {
    if (!QFileInfo(path).isFile()) return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw runtime::Error(75, QStringLiteral("Error de acceso a la ruta o el archivo: ") + path);
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw runtime::Error(75, QStringLiteral("Error de acceso a la ruta o el archivo: ") + path);
    return LeeBases(bytes);
}

void ErrorFinDeArchivo() {
    throw runtime::Error(62, QStringLiteral("La entrada pasó del final del archivo"));
}

namespace {

// The five values of a line as written, before any quoting.
QStringList CamposLinea(const QString& name, const QString& database, const QString& user,
                        const QString& password, const QString& server,
                        const QString& secondServer, bool oracle) {
    const QString sufijo =
        secondServer.isEmpty() ? QString() : QLatin1Char('/') + secondServer + QLatin1Char(':');
    const QString servidor = oracle ? QLatin1Char('#') + server : server;
    return {runtime::Trim(name), runtime::Trim(database), runtime::Trim(user),
            runtime::Trim(quortex2::EncodePassword(password)), runtime::Trim(servidor) + sufijo};
}

QString UneCampos(const QStringList& campos) {
    QStringList escritos;
    for (const QString& c : campos) escritos << CampoEscrito(c);
    return escritos.join(QLatin1Char(','));
}

// True when the value, written as a field, reads back as itself: a quote
// next to a comma, a leading quote, a line break or a character that
// Windows-1252 cannot hold would shift or change the records.
bool SeLeeIgual(const QString& valor) {
    const QString esperado = SinBlancos(valor);
    if (esperado.isEmpty()) return true;
    return ItemsBases(runtime::FromCp1252(runtime::ToCp1252(CampoEscrito(valor)))) ==
           QStringList{esperado};
}

}  // namespace

QString LineaBase(const QString& name, const QString& database, const QString& user,
                  const QString& password, const QString& server, const QString& secondServer,
                  bool oracle) {
    return UneCampos(CamposLinea(name, database, user, password, server, secondServer, oracle));
}

void AgregaBaseEnArchivo(const QString& name, const QString& database, const QString& user,
                         const QString& password, const QString& server,
                         const QString& secondServer, bool oracle) {
    const QStringList campos =
        CamposLinea(name, database, user, password, server, secondServer, oracle);
    for (const QString& c : campos)
        if (!SeLeeIgual(c))
            throw runtime::Error(
                5, QStringLiteral("No se puede guardar la conexion en BASES.TXT: el valor \"%1\" "
                                  "tiene comillas, saltos de linea o caracteres que el archivo "
                                  "no admite.")
                       .arg(c));
    // An installed program folder is never written: the user's copy is.
    const QString path = runtime::WritablePath(ArchivoBasesDelPrograma());
    QByteArray bytes = runtime::ToCp1252(UneCampos(campos));
    bytes += "\r\n";
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite | QIODevice::Append))
        throw runtime::Error(75, QStringLiteral("Error de acceso a la ruta o el archivo: ") + path);
    if (f.size() > 0) {
        // A last line without its line end (another program wrote it) is
        // closed first, so the new line is not glued to it. A lone CR is a
        // line end, as the reader takes it.
        f.seek(f.size() - 1);
        char ultimo = 0;
        if (f.getChar(&ultimo) && ultimo != '\n' && ultimo != '\r') bytes.prepend("\r\n");
    }
    f.seek(f.size());
    const bool escrito = f.write(bytes) == bytes.size();
    f.close();
    if (!escrito || f.error() != QFileDevice::NoError)
        throw runtime::Error(75, QStringLiteral("Error de acceso a la ruta o el archivo: ") + path);
}

}  // namespace data_access

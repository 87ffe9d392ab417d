#include "comanderas.h"

#include "platform/quortex2/quortex2.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/text_files.h"
#include "platform/runtime/vb.h"

#include <QFile>
#include <QIODevice>

namespace {

// The fields in record order with their widths; the offsets follow.
struct Campo {
    QString RegistroComandera::*miembro;
    int ancho;
};
constexpr Campo kCampos[] = {
    {&RegistroComandera::PuestoComandera, 254},   {&RegistroComandera::NombreImpresora, 150},
    {&RegistroComandera::Puerto, 5},              {&RegistroComandera::Reservado1, 2},
    {&RegistroComandera::MuestraEncabezado1, 1},  {&RegistroComandera::Encabezado1, 150},
    {&RegistroComandera::MuestraEncabezado2, 1},  {&RegistroComandera::Encabezado2, 150},
    {&RegistroComandera::MuestraComprobante, 1},  {&RegistroComandera::MuestraCliente, 1},
    {&RegistroComandera::MuestraPie, 1},          {&RegistroComandera::Pie, 150},
    {&RegistroComandera::Reservado2, 1},          {&RegistroComandera::Reservado3, 20},
    {&RegistroComandera::Reservado4, 20},         {&RegistroComandera::DetalleItems, 1},
    {&RegistroComandera::Reservado5, 2},
};

constexpr int SumaAnchos() {
    int total = 0;
    for (const Campo& c : kCampos) total += c.ancho;
    return total;
}
static_assert(SumaAnchos() == RegistroComandera::kLargo, "the fields fill the record");

}  // namespace

bool RegistroComandera::Activo(const QString& interruptor) {
    return interruptor.startsWith(QLatin1Char('S'), Qt::CaseInsensitive);
}

RegistroComandera LeeRegistroComandera(const QByteArray& bytes) {
    RegistroComandera r;
    int desde = 0;
    for (const Campo& c : kCampos) {
        r.*c.miembro = runtime::FromCp1252(bytes.mid(desde, c.ancho));
        desde += c.ancho;
    }
    return r;
}

std::optional<RegistroComandera> BuscaComandera(QIODevice& archivo, const QString& clavePuesto,
                                                const QString& nombreComandera) {
    for (;;) {
        const QByteArray bytes = archivo.read(RegistroComandera::kLargo);
        if (bytes.size() < RegistroComandera::kLargo) return std::nullopt;  // end, or a partial record
        RegistroComandera r = LeeRegistroComandera(bytes);
        if (quortex2::FixedTrim(r.PuestoComandera).compare(clavePuesto, Qt::CaseInsensitive) != 0) continue;
        const QString nombre = quortex2::FixedTrim(r.NombreImpresora);
        if (nombre.isEmpty()) continue;
        if (nombreComandera.isEmpty() || nombre.compare(nombreComandera, Qt::CaseInsensitive) == 0) return r;
    }
}

std::optional<RegistroComandera> ComanderaConfigurada(const QString& NombreComandera) {
    QFile archivo(runtime::ResolveNoCase(runtime::ProgramFolder(), QStringLiteral("Comanderas.cfg")));
    if (!archivo.exists()) {
        // As the suite does: the lookup leaves an empty file behind.
        if (archivo.open(QIODevice::WriteOnly | QIODevice::NewOnly)) archivo.close();
        return std::nullopt;
    }
    if (!archivo.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString clave =
        runtime::Trim(quortex2::WorkstationName() + QLatin1Char('|') + quortex2::SecondIdentity());
    return BuscaComandera(archivo, clave, NombreComandera);
}

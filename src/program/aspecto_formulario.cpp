#include "aspecto_formulario.h"

#include "inicia_sistema.h"

#include "data_access/db_dll.h"
#include "data_access/settings_record.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/steps.h"
#include "platform/runtime/vb.h"
#include "platform/skin/icono_png.h"
#include "platform/skin/skin_framework.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QWidget>
#include <cmath>

// The icon resource lives in this static library: it must be registered
// by name, from the global namespace.
static void RegistraRecursos() {
    static const bool hecho = [] {
        Q_INIT_RESOURCE(korvane);
        return true;
    }();
    (void)hecho;
}

void AplicaIconoYBarras(QWidget* form) {
    if (!form) return;
    runtime::Steps paso(runtime::OnError::SkipSilently);
    paso([&] {
        RegistraRecursos();
        // One PNG per size, read as PNG: no image plugin is loaded before
        // the window shows.
        QStringList archivos;
        for (const int lado : {64, 32, 16}) archivos << QStringLiteral(":/icons/ICONKORVANE-%1.png").arg(lado);
        const QIcon icono = skin::IconoPng(archivos);
        if (!icono.isNull()) form->setWindowIcon(icono);
    });
    paso([&] {
        // The form's own icon, not the application's it falls back to.
        if (!form->windowIcon().isNull() && form->testAttribute(Qt::WA_SetWindowIcon)) return;
        const QString archivo = QDir::currentPath() + QStringLiteral("/korvane.ico");
        if (!QFile::exists(archivo)) return;
        const QIcon icono(archivo);
        if (!icono.availableSizes().isEmpty()) form->setWindowIcon(icono);
    });
    // A form's type name is its class, or the name it was given.
    for (const QString& tipo : {QString::fromLatin1(form->metaObject()->className()), form->objectName()})
        if (tipo.compare(QLatin1String("FRMMDI"), Qt::CaseInsensitive) == 0) return;
    for (const char* nombre : {"Trovix1", "TBarRep1", "Util0011"}) {
        paso([&] {
            if (QObject* barra = form->findChild<QObject*>(QString::fromLatin1(nombre)))
                barra->setProperty("StyleBar", FlatToolbars);
        });
    }
}

QString SeccionEstilos(const QString& identidad, const QString& base) {
    return identidad.toUpper() + u'_' + base.toUpper() + QStringLiteral("Styles");
}

SkinElegido SkinDeNumero(std::int16_t numero, const QString& carpetaPrograma) {
    const QString estilos = carpetaPrograma + QStringLiteral("Styles/");
    switch (numero) {
    case 1: return {estilos + QStringLiteral("Vista.cjstyles"), QString()};
    case 2: return {estilos + QStringLiteral("WinXP.Luna.cjstyles"), QString()};
    case 3: return {estilos + QStringLiteral("WinXP.Royale.cjstyles"), QString()};
    case 4: return {estilos + QStringLiteral("iTunes"), QStringLiteral("Normalitunes.ini")};
    default: return {estilos + QStringLiteral("Office2007.cjstyles"), QString()};
    }
}

std::int16_t NumeroSkin() {
    const QString seccion = SeccionEstilos(quortex2::SecondIdentity(), DBPrincipal().gDBName);
    const double v = std::nearbyint(
        runtime::Val(quortex2::ReadIni(ArchivoIniPuesto(), seccion, QStringLiteral("Styles"), QStringLiteral("4"))));
    // A number beyond 16 bits is no skin of the table: the fifth.
    if (!std::isfinite(v) || v < -32768 || v > 32767) return 5;
    return static_cast<std::int16_t>(v);
}

void AplicaSkinFormulario(QWidget* form) {
    if (!form) return;
    const SkinElegido skin = SkinDeNumero(NumeroSkin(), quortex2::AddBackslash(runtime::ProgramFolder()));
    auto* control = form->findChild<skin::SkinFramework*>(QStringLiteral("SkinFramework1"));
    if (!control) return;
    control->LoadSkin(skin.ruta, skin.ini);
    control->ApplyWindow(form);
    control->ApplyOptions |= 1;
}

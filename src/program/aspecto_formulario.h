// The suite's look on a form: its icon, the style of its report toolbars
// and the workstation's skin.
#pragma once

#include <QString>
#include <cstdint>

class QWidget;

// The icon of the program's resource "ICONKORVANE" (when the program
// carries it); a form left without an icon then takes "korvane.ico" of the
// current folder. Unless the form's class is "FRMMDI" (any case), its
// children Trovix1, TBarRep1 and Util0011, where present, get the property
// "StyleBar" = FlatToolbars. No event is pumped: the caller's event loop
// paints the form when it is shown. Never fails.
void AplicaIconoYBarras(QWidget* form);

// Loads the workstation's skin (TV310HK.INI, section SeccionEstilos(),
// key "Styles", default 4) into the form's child "SkinFramework1" (a
// skin::SkinFramework) and applies it to the form. A missing skin file
// leaves the plain look.
void AplicaSkinFormulario(QWidget* form);

// "<SECOND IDENTITY>_<DATABASE>Styles": the settings-file section of the
// skin number ("PC01_VENTASStyles").
QString SeccionEstilos(const QString& identidad, const QString& base);

// The skin path (under the program folder, which ends in "/") and ini name
// of a skin number: 1 Vista, 2 WinXP.Luna, 3 WinXP.Royale, 4 the folder
// skin iTunes with "Normalitunes.ini", any other Office2007.
struct SkinElegido {
    QString ruta;
    QString ini;
};
SkinElegido SkinDeNumero(std::int16_t numero, const QString& carpetaPrograma);

// The skin number the workstation reads for the main database.
std::int16_t NumeroSkin();

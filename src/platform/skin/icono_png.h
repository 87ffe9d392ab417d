// Icons read from PNG files without probing image plugins. Qt reads an image
// file by asking every image plugin first whether it can (loading the GIF,
// ICO and JPEG readers and the libraries behind them), even for a PNG it
// reads itself; the start-up would wait for that before the main window
// shows. These read PNG files as PNG, so no plugin is loaded.
#pragma once

#include <QIcon>
#include <QStringList>

namespace skin {

// An icon of the PNG files, one pixmap per file at the file's own size; a
// file that does not read as PNG is left out (all of them: a null icon).
QIcon IconoPng(const QStringList& archivos);

}  // namespace skin

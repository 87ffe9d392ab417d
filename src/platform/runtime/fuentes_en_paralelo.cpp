#include "fuentes_en_paralelo.h"

#include <dlfcn.h>

namespace runtime {

FuentesEnParalelo::FuentesEnParalelo() {
    // RTLD_NOLOAD: the library the program already has, or none.
    void* fontconfig = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!fontconfig) return;
    // FcInit is safe on any thread: the first configuration made is the one
    // kept, so a Qt call that comes meanwhile loses nothing.
    const auto inicia = reinterpret_cast<int (*)()>(dlsym(fontconfig, "FcInit"));
    if (inicia) hilo_ = std::thread([inicia] { inicia(); });
    // The handle stays open: Qt holds the library for the program's life.
}

}  // namespace runtime

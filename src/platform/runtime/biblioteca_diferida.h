#pragma once
// A C library opened at its first use instead of at the program's start:
// the loader file of such a library defines the functions the program calls,
// and each forwards to the library through these two. Header only: it needs
// nothing but the dynamic loader.
#include <dlfcn.h>

namespace runtime {

// The library of that file name, or null when it does not open. The name
// carries the version the build's headers describe ("libcurl.so.4"): an
// unversioned name may find another version, whose functions would be called
// through this build's prototypes.
inline void* AbreBiblioteca(const char* nombre) { return dlopen(nombre, RTLD_NOW | RTLD_LOCAL); }

// The function `nombre` of an opened library; null when the library did not
// open. A null library is never handed to dlsym: that would search the whole
// program and find the program's own forwarder of the same name.
template <typename F>
F FuncionDe(void* biblioteca, const char* nombre) {
    return biblioteca ? reinterpret_cast<F>(dlsym(biblioteca, nombre)) : nullptr;
}

}  // namespace runtime

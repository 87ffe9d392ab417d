#pragma once
// A C library opened at its first use instead of at the program's start:
// the loader files of such libraries (libcurl, the ODBC manager,
// libxlsxwriter) define the functions the program calls, and each forwards
// to the library through these two. Header only: it needs nothing but the
// dynamic loader.
#include <dlfcn.h>
#include <initializer_list>

namespace runtime {

// The first of the names that opens, or null when none does.
inline void* AbreBiblioteca(std::initializer_list<const char*> nombres) {
    for (const char* n : nombres)
        if (void* b = dlopen(n, RTLD_NOW | RTLD_LOCAL)) return b;
    return nullptr;
}

// The function `nombre` of an opened library, or null.
template <typename F>
F FuncionDe(void* biblioteca, const char* nombre) {
    return biblioteca ? reinterpret_cast<F>(dlsym(biblioteca, nombre)) : nullptr;
}

}  // namespace runtime

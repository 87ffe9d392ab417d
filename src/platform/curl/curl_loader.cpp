// libcurl loaded at its first use, not at the program's start: FTP and mail
// are the only users, and libcurl brings some thirty libraries (TLS, Kerberos,
// LDAP, SSH...) whose loading the start-up would otherwise wait for. This
// file defines the libcurl functions the program calls; each forwards to the
// library, opened once by its versioned name. When the library cannot be
// opened or set up the calls fail as libcurl's own do (a null handle,
// CURLE_FAILED_INIT), so callers report the failure through their usual path.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include "platform/runtime/biblioteca_diferida.h"

#include <cstdarg>

namespace {

// The library, opened and set up once (curl_global_init, which is not safe
// to run on two threads at once, runs here and nowhere else).
void* Biblioteca() {
    static void* const h = [] {
        void* b = runtime::AbreBiblioteca("libcurl.so.4");
        const auto inicia = runtime::FuncionDe<decltype(&curl_global_init)>(b, "curl_global_init");
        return inicia && inicia(CURL_GLOBAL_DEFAULT) == CURLE_OK ? b : nullptr;
    }();
    return h;
}

// The function `nombre` of the library, looked up once per call site.
#define CURL_REAL(nombre) \
    static const auto real = runtime::FuncionDe<decltype(&nombre)>(Biblioteca(), #nombre)

using Generica = void (*)();

}  // namespace

extern "C" {

CURL* curl_easy_init(void) {
    CURL_REAL(curl_easy_init);
    return real ? real() : nullptr;
}

void curl_easy_cleanup(CURL* h) {
    CURL_REAL(curl_easy_cleanup);
    if (real) real(h);
}

void curl_easy_reset(CURL* h) {
    CURL_REAL(curl_easy_reset);
    if (real) real(h);
}

// The option's one argument is read by its type, as libcurl reads it: the
// option number's range says whether it is a long, a pointer, a function or
// a file offset.
CURLcode curl_easy_setopt(CURL* h, CURLoption opcion, ...) {
    CURL_REAL(curl_easy_setopt);
    if (!real) return CURLE_FAILED_INIT;
    va_list a;
    va_start(a, opcion);
    CURLcode r;
    if (opcion < CURLOPTTYPE_OBJECTPOINT)
        r = real(h, opcion, va_arg(a, long));
    else if (opcion < CURLOPTTYPE_FUNCTIONPOINT)
        r = real(h, opcion, va_arg(a, void*));
    else if (opcion < CURLOPTTYPE_OFF_T)
        r = real(h, opcion, va_arg(a, Generica));
    else if (opcion < CURLOPTTYPE_BLOB)
        r = real(h, opcion, va_arg(a, curl_off_t));
    else
        r = real(h, opcion, va_arg(a, void*));
    va_end(a);
    return r;
}

// Every piece of information the program asks for is written through a pointer.
CURLcode curl_easy_getinfo(CURL* h, CURLINFO dato, ...) {
    CURL_REAL(curl_easy_getinfo);
    if (!real) return CURLE_FAILED_INIT;
    va_list a;
    va_start(a, dato);
    const CURLcode r = real(h, dato, va_arg(a, void*));
    va_end(a);
    return r;
}

CURLcode curl_easy_pause(CURL* h, int bits) {
    CURL_REAL(curl_easy_pause);
    return real ? real(h, bits) : CURLE_FAILED_INIT;
}

const char* curl_easy_strerror(CURLcode codigo) {
    CURL_REAL(curl_easy_strerror);
    return real ? real(codigo) : "no se encuentra la biblioteca libcurl";
}

curl_slist* curl_slist_append(curl_slist* lista, const char* texto) {
    CURL_REAL(curl_slist_append);
    return real ? real(lista, texto) : nullptr;
}

void curl_slist_free_all(curl_slist* lista) {
    CURL_REAL(curl_slist_free_all);
    if (real) real(lista);
}

CURLM* curl_multi_init(void) {
    CURL_REAL(curl_multi_init);
    return real ? real() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* m) {
    CURL_REAL(curl_multi_cleanup);
    return real ? real(m) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_add_handle(CURLM* m, CURL* h) {
    CURL_REAL(curl_multi_add_handle);
    return real ? real(m, h) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_remove_handle(CURLM* m, CURL* h) {
    CURL_REAL(curl_multi_remove_handle);
    return real ? real(m, h) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_perform(CURLM* m, int* activos) {
    CURL_REAL(curl_multi_perform);
    return real ? real(m, activos) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_poll(CURLM* m, curl_waitfd extra[], unsigned int n, int ms, int* listos) {
    CURL_REAL(curl_multi_poll);
    return real ? real(m, extra, n, ms, listos) : CURLM_INTERNAL_ERROR;
}

CURLMsg* curl_multi_info_read(CURLM* m, int* quedan) {
    CURL_REAL(curl_multi_info_read);
    return real ? real(m, quedan) : nullptr;
}

}  // extern "C"

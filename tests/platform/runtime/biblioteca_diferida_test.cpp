// A library opened at its first use: a missing one gives null, and so does
// every function looked up in it, even a name the program itself has (a
// search of the whole program would find the program's own forwarder).
#include "platform/runtime/biblioteca_diferida.h"

#include <gtest/gtest.h>

namespace {

TEST(BibliotecaDiferida, AMissingLibraryGivesNoFunctionAtAll) {
    void* const biblioteca = runtime::AbreBiblioteca("libtresquel-no-existe.so.4");
    EXPECT_EQ(biblioteca, nullptr);
    // Names every process has: found only by a search of the whole program.
    for (const char* nombre : {"dlopen", "malloc", "main"})
        EXPECT_EQ(runtime::FuncionDe<void (*)()>(biblioteca, nombre), nullptr) << nombre;
}

TEST(BibliotecaDiferida, AnOpenedLibraryGivesItsOwnFunctions) {
    void* const biblioteca = runtime::AbreBiblioteca("libc.so.6");
    ASSERT_NE(biblioteca, nullptr);
    const auto largo = runtime::FuncionDe<size_t (*)(const char*)>(biblioteca, "strlen");
    ASSERT_NE(largo, nullptr);
    EXPECT_EQ(largo("tresquel"), 8u);
    EXPECT_EQ(runtime::FuncionDe<void (*)()>(biblioteca, "tresquel_no_existe"), nullptr);
}

}  // namespace

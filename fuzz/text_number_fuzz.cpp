// Reading the leading number of a text (TextToNumber, TextToCurrency,
// TextToInteger). Oracle: the same rules written a second way, with
// std::regex over ASCII and strtod: an optional sign, a run of digits and
// marks ("," and "."; with both, the last kind is the decimal mark, one kind
// alone is the decimal mark when it stands once), a second decimal mark ends
// the number, and an exponent of up to four digits right after the run.
// Properties: the three readers agree with the oracle's value.
// A typed number (runtime::ParseNumber, es-AR): a second oracle of regular
// expressions, "," the decimal mark, "." grouping thousands in groups of
// three after a first group of 1-3 digits not starting with 0, a lone "."
// that groups nothing a decimal point; anything else is refused. The reader
// gives that value, or refuses exactly what the oracle refuses.
#include "fuzz_support.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/regional.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>

namespace {

// The fuzz bytes as a text of the characters that matter, so the oracle
// meets every case often.
std::string Alfabeto(const uint8_t* data, size_t size) {
    static const char kLetras[] = "0123456789.,.,+-eE k\t";
    std::string s;
    for (size_t i = 0; i < size && i < 64; ++i) s += kLetras[data[i] % (sizeof kLetras - 1)];
    return s;
}

// The number as C reads it ("-1234.5e-3"), or "" when there is none.
std::string Oraculo(std::string s) {
    const auto a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    s = a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    std::smatch m;
    static const std::regex kRun("^([+-]?)([0-9.,]*)");
    std::regex_search(s, m, kRun);
    const std::string signo = m[1], run = m[2], resto = m.suffix();
    const auto comas = std::count(run.begin(), run.end(), ','), puntos = std::count(run.begin(), run.end(), '.');
    char decimal = 0;
    if (comas && puntos) decimal = run.rfind(',') > run.rfind('.') ? ',' : '.';
    else if (comas == 1) decimal = ',';
    else if (puntos == 1) decimal = '.';
    std::string numero;
    bool digitos = false, punto = false;
    for (char c : run) {
        if (c >= '0' && c <= '9') { numero += c; digitos = true; }
        else if (c == decimal) { if (punto) break; numero += '.'; punto = true; }
    }
    if (!digitos) return {};
    std::smatch e;
    static const std::regex kExponente("^[eE]([+-]?)([0-9]{1,4})");
    if (std::regex_search(resto, e, kExponente))
        numero += "e" + e[1].str() + e[2].str();
    return (signo == "-" ? "-" : "") + numero;
}

// The typed number as C reads it, or "" when the text is not one.
std::string OraculoTecleado(std::string s) {
    const auto a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    s = a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    std::string signo;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        signo = s[0] == '-' ? "-" : "";
        const auto c = s.find_first_not_of(" \t", 1);
        s = c == std::string::npos ? std::string() : s.substr(c);
    }
    static const std::regex kComa("^([0-9]*|[1-9][0-9]{0,2}(?:\\.[0-9]{3})+),([0-9]*)$");
    static const std::regex kGrupos("^[1-9][0-9]{0,2}(?:\\.[0-9]{3})+$");
    static const std::regex kPunto("^([0-9]*)\\.([0-9]*)$");
    static const std::regex kEntero("^[0-9]+$");
    std::smatch m;
    std::string entero, fraccion;
    if (std::regex_match(s, m, kComa)) {
        entero = m[1];
        fraccion = m[2];
    } else if (std::regex_match(s, kGrupos) || std::regex_match(s, kEntero)) {
        entero = s;
    } else if (std::regex_match(s, m, kPunto)) {
        entero = m[1];
        fraccion = m[2];
    } else {
        return {};
    }
    entero.erase(std::remove(entero.begin(), entero.end(), '.'), entero.end());
    if (entero.empty() && fraccion.empty()) return {};
    return signo + (entero.empty() ? "0" : entero) + "." + (fraccion.empty() ? "0" : fraccion);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string entrada = Alfabeto(data, size);
    const QString texto = QString::fromStdString(entrada);
    const std::string oraculo = Oraculo(entrada);
    const double esperado = oraculo.empty() ? 0.0 : std::strtod(oraculo.c_str(), nullptr);
    const double leido = quortex2::TextToNumber(texto);
    if (std::isfinite(esperado) ? leido != esperado : leido != 0.0)
        fuzz::Broken("TextToNumber differs from the oracle", texto, QString::fromStdString(oraculo));
    // Within the currency's range the amount is the value to four decimals
    if (std::fabs(esperado) < 1e14) {
        // (a double holds the ten-thousandths of a large amount only to
        // about 16 digits, so the comparison allows that much)
        const double raw = static_cast<double>(quortex2::TextToCurrency(texto).raw());
        if (std::fabs(raw - esperado * 10000.0) > std::max(1.0, std::fabs(esperado) * 10000.0 * 1e-15))
            fuzz::Broken("TextToCurrency differs from the oracle", texto, QString::fromStdString(oraculo));
    }
    if (std::fabs(esperado) < 2e9) {
        // The whole part: the digits before the mark (a double would round
        // 944,99999999999999999 up), the value truncated when it has an exponent.
        long long entero = static_cast<long long>(std::trunc(esperado));
        if (oraculo.find('e') == std::string::npos) {
            const std::string antes = oraculo.substr(0, oraculo.find('.'));
            entero = antes.empty() || antes == "-" ? 0 : std::strtoll(antes.c_str(), nullptr, 10);
        }
        try {
            if (quortex2::TextToInteger(texto) != entero)
                fuzz::Broken("TextToInteger differs from the oracle", texto, QString::fromStdString(oraculo));
        } catch (const runtime::Error&) {
            if (entero >= -2147483648LL && entero <= 2147483647LL)
                fuzz::Broken("TextToInteger overflows within range", texto);
        }
    }
    const std::string tecleado = OraculoTecleado(entrada);
    bool ok = false;
    const double numero = runtime::ParseNumber(texto, &ok);
    const double valor = tecleado.empty() ? 0.0 : std::strtod(tecleado.c_str(), nullptr);
    if (ok != (!tecleado.empty() && std::isfinite(valor)) || numero != (ok ? valor : 0.0))
        fuzz::Broken("ParseNumber differs from the typed-number oracle", texto, QString::fromStdString(tecleado));
    return 0;
}

// Reading the leading number of a text (TextToNumber, TextToCurrency,
// TextToInteger). Oracle: the same rules written a second way, with
// std::regex over ASCII and strtod: an optional sign, a run of digits and
// marks ("," and "."; with both, the last kind is the decimal mark, one kind
// alone is the decimal mark when it stands once), a second decimal mark ends
// the number, and an exponent of up to four digits right after the run.
// Properties: the three readers agree with the oracle's value.
#include "fuzz_support.h"
#include "platform/quortex2/quortex2.h"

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
    return 0;
}

// Start-up as a user waits for it: from the process's start to its main
// window mapped on an X server. The program on a demo program folder (the
// demo database, the forms and the skins, as scripts/demo makes it) against
// an empty Qt window holding one label (ventana_vacia --etiqueta: the floor
// of any window with text, the font set-up included), both on a private
// Xvfb, twenty rounds: the program and the labelled window back to back,
// the one going first alternating. The empty window without the label is
// timed too, after them, and printed beside them, and so is the resident
// memory of each, one second after its window mapped.
// Target: the median over the runs of the program's time over the labelled
// window's time of the same run at most 1.3, printed with its spread.
// Built in Release with TRESQUEL_BENCH; scripts/bench runs it.
#include "bench_target.h"

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs of each: on a loaded machine the median of ten still moved by a
// tenth of the ratio from one run of the bench to the next.
constexpr int kVueltas = 20;

pid_t Lanza(const std::vector<std::string>& args, const std::vector<std::string>& entorno, int salida = -1) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v(*e);
        bool reemplazada = false;
        for (const std::string& n : entorno)
            if (v.compare(0, v.find('=') + 1, n.substr(0, n.find('=') + 1)) == 0) reemplazada = true;
        if (!reemplazada) env.push_back(v);
    }
    env.insert(env.end(), entorno.begin(), entorno.end());
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    const int nulo = ::open("/dev/null", O_WRONLY);
    if (salida < 0) posix_spawn_file_actions_adddup2(&acciones, nulo, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&acciones, nulo, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &acciones, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&acciones);
    ::close(nulo);
    return pid;
}

bool Corre(const std::vector<std::string>& args, const std::vector<std::string>& entorno = {}) {
    const pid_t pid = Lanza(args, entorno);
    int estado = 0;
    return pid > 0 && waitpid(pid, &estado, 0) == pid && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

// The demo program folder, made as scripts/demo makes it.
bool ArmaCarpeta(const fs::path& bin, const fs::path& carpeta) {
    const std::string fuente = TRESQUEL_SOURCE_DIR;
    const std::string sql = (bin / "tresquel-sql").string();
    if (!Corre({sql, "--db", (carpeta / "demo.db").string(), "--create", "--load", fuente + "/db/schema.sql", "--load",
                fuente + "/db/demo.sql"}))
        return false;
    if (!Corre({sql, "--db", (carpeta / "QX_RENDIMIENTOS.db").string(), "--create", "--load",
                fuente + "/db/schema.sql", "--run",
                "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, Grupo) VALUES ('TIMEOUT', '360', 'BaseDeDatos')"}))
        return false;
    fs::create_directories(carpeta / "Styles");
    for (const auto& e : fs::directory_iterator(fuente + "/reports")) fs::copy_file(e.path(), carpeta / e.path().filename());
    for (const auto& e : fs::directory_iterator(fuente + "/styles"))
        fs::copy_file(e.path(), carpeta / "Styles" / e.path().filename());
    return true;
}

// A private X server; its display number, or -1.
int ArrancaXvfb(pid_t* pid) {
    int tubo[2];
    if (pipe(tubo) != 0) return -1;
    *pid = Lanza({"/usr/bin/Xvfb", "-displayfd", std::to_string(tubo[1]), "-screen", "0", "1280x1024x24", "-nolisten",
                  "tcp"},
                 {}, tubo[1]);
    ::close(tubo[1]);
    char texto[32] = {};
    pollfd p{tubo[0], POLLIN, 0};
    int n = 0;
    if (poll(&p, 1, 10000) > 0) n = int(read(tubo[0], texto, sizeof texto - 1));
    ::close(tubo[0]);
    return n > 0 ? std::atoi(texto) : -1;
}

std::string NombreVentana(xcb_connection_t* c, xcb_window_t w) {
    const auto cookie = xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, cookie, nullptr);
    std::string nombre;
    if (r) {
        nombre.assign(static_cast<const char*>(xcb_get_property_value(r)), size_t(xcb_get_property_value_length(r)));
        std::free(r);
    }
    return nombre;
}

long RssKb(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string linea;
    while (std::getline(f, linea))
        if (linea.rfind("VmRSS:", 0) == 0) return std::atol(linea.c_str() + 6);
    return -1;
}

struct Medida {
    double segundos = -1;
    long rssKb = -1;
};

// Starts the program and times it until a window of that title is mapped.
Medida Mide(xcb_connection_t* c, const std::vector<std::string>& args, const std::vector<std::string>& entorno,
            const std::string& titulo) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) std::free(e);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = Lanza(args, entorno);
    Medida m;
    if (pid <= 0) return m;
    const int fd = xcb_get_file_descriptor(c);
    while (m.segundos < 0 && bench::Segundos(t0) < 30) {
        xcb_generic_event_t* e = xcb_poll_for_event(c);
        if (!e) {
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 50);
            continue;
        }
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto* mapa = reinterpret_cast<xcb_map_notify_event_t*>(e);
            if (NombreVentana(c, mapa->window) == titulo) m.segundos = bench::Segundos(t0);
        }
        std::free(e);
    }
    if (m.segundos >= 0) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        m.rssKb = RssKb(pid);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return m;
}

}  // namespace

int main(int, char** argv) {
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
    char plantilla[] = "/tmp/arranque-XXXXXX";
    if (!mkdtemp(plantilla)) return 1;
    const fs::path carpeta = plantilla;
    if (!ArmaCarpeta(bin, carpeta)) {
        std::fprintf(stderr, "%s: could not make the demo folder\n", argv[0]);
        return 1;
    }
    pid_t xvfb = -1;
    const int pantalla = ArrancaXvfb(&xvfb);
    if (pantalla < 0) {
        std::fprintf(stderr, "%s: Xvfb did not start\n", argv[0]);
        return 1;
    }
    const std::string display = ":" + std::to_string(pantalla);
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    xcb_screen_t* raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mascara = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, raiz->root, XCB_CW_EVENT_MASK, &mascara);
    xcb_flush(c);

    const std::vector<std::string> entorno = {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb",
                                              "TRESQUEL_HOME=" + carpeta.string(), "TEMP=" + carpeta.string()};
    const std::vector<std::string> programa = {
        (bin / "tresquel").string(),
        " ; @server=SQLITE; @dbname=demo; @usuario=ADMIN; @Password=; @ParametroAdicional=; quor@ ; "
        "@UsuarioLogeado = ADMIN; @Caja=1;"};
    const std::vector<std::string> vacia = {(bin / "ventana_vacia").string()};
    const std::vector<std::string> conEtiqueta = {(bin / "ventana_vacia").string(), "--etiqueta"};
    struct Lado {
        const char* nombre;
        const std::vector<std::string>* args;
        const char* titulo;
        std::vector<double> tiempos, rss;
    };
    Lado lados[] = {{"program", &programa, "Faltantes de Stock REGISTRADOS MANUALMENTE", {}, {}},
                    {"empty window", &vacia, "ventana vacia", {}, {}},
                    {"window with a label", &conEtiqueta, "ventana con etiqueta", {}, {}}};
    bool bien = true;
    const auto corre = [&](Lado& l) {
        if (!bien) return;
        const Medida m = Mide(c, *l.args, entorno, l.titulo);
        if (m.segundos < 0) {
            std::fprintf(stderr, "%s: the %s's window did not map within 30 s\n", argv[0], l.nombre);
            bien = false;
            return;
        }
        l.tiempos.push_back(m.segundos);
        l.rss.push_back(double(m.rssKb));
    };
    for (int i = 0; i < kVueltas && bien; ++i) {
        // The program and the labelled window (the target's pair) back to
        // back, the one going first alternating; the empty window after them.
        bench::Alterna(i, [&] { corre(lados[0]); }, [&] { corre(lados[2]); });
        corre(lados[1]);
    }
    xcb_disconnect(c);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    fs::remove_all(carpeta);
    if (!bien) return 1;

    const double programa_s = bench::Mediana(lados[0].tiempos), vacia_s = bench::Mediana(lados[1].tiempos),
                 etiqueta_s = bench::Mediana(lados[2].tiempos);
    std::printf("to the mapped window: program %.3f s, empty window %.3f s, window with a label %.3f s (median of %d)\n",
                programa_s, vacia_s, etiqueta_s, kVueltas);
    std::printf("resident once mapped: program %.1f MB, empty window %.1f MB, window with a label %.1f MB\n",
                bench::Mediana(lados[0].rss) / 1024, bench::Mediana(lados[1].rss) / 1024,
                bench::Mediana(lados[2].rss) / 1024);
    std::printf("the window with a label / the empty window: %.2f\n",
                bench::Mediana(bench::Razones(lados[2].tiempos, lados[1].tiempos)));
    return bench::Objetivo("start-up to the mapped main window / a window with one label",
                           bench::Razones(lados[0].tiempos, lados[2].tiempos), 1.3)
               ? 0
               : 1;
}

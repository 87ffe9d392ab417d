// File transfer over FTP on loopback, 100 MB (10^8 bytes) each way:
//   curl -T / curl -o             the reference client
//   SimpleFTPPutFile / GetFile    target: at least 0.9x curl's throughput
//   FTPUploadFile / DownloadFile  with a visible progress bar; target: at most
//                                 1.5x a loop of the same 392,157 event, bar
//                                 and yield steps without network
// Both sides of the first comparison count the same work: connect, log in,
// transfer (curl's own clock, --write-out %{time_total}, so that its
// process start is not counted; it stops before the QUIT of curl's
// clean-up, and the program's side stops before CloseConnection). 81
// rounds, the two sides' uploads back to back and then their downloads,
// the side going first alternating;
// the figure is the median of the rounds' ratios. Both sides' files (the
// server's folder and the local one) are in memory when /dev/shm has room:
// on disk, the kernel's writeback of the hundreds of MB a round writes
// lands on whichever transfer happens to run, a figure of neither client.
// The chunked transfers and the loop: five rounds, the two transfers and
// the loop in alternating order; the median of the rounds' ratios.
// The server is Debian's pyftpdlib (tests/support/ftp_server.py). The
// program's side runs with the program's allocator settings, as it runs in
// the program.
// Built in Release with TRESQUEL_BENCH; scripts/bench runs it.
#include "ftp/c_ftp.h"
#include "ftp/frm_msg.h"
#include "bench_target.h"
#include "platform/runtime/allocator.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

qint64 kSize = 100000000;  // an argument in MB changes it
// One pair's ratio strays by a tenth or more from the server's own pace;
// the median of 81 settles within a few hundredths.
constexpr int kRondas = 81;

class Ticker : public QObject {
    Q_OBJECT
signals:
    void Tick(qint64 cur, qint64 total);
};

// One run's wall clock; -1 when it fails.
double Seconds(const std::function<bool()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!f()) {
        std::fprintf(stderr, "a run failed\n");
        return -1;
    }
    return bench::Segundos(t0);
}

// curl's own time for connect, login and transfer; -1 when it fails.
double Curl(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("curl"), QStringList{"-s", "-S", "--user", "u:p", "-w", "%{time_total}"} + args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0) return -1;
    bool ok = false;
    const double s = QString::fromUtf8(p.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? s : -1;
}

// Where a run's folders go: /dev/shm when it has room for every file of the
// run (the source, the download and the server's copies), else the
// system's temporary folder.
QString PlantillaCarpeta() {
    const QStorageInfo memoria(QStringLiteral("/dev/shm"));
    const bool enMemoria = memoria.isValid() && memoria.isReady() && !memoria.isReadOnly() &&
                           memoria.bytesAvailable() > 8 * kSize;
    return (enMemoria ? QStringLiteral("/dev/shm") : QDir::tempPath()) + QStringLiteral("/ftp_bench-XXXXXX");
}

}  // namespace

int main(int argc, char** argv) {
    runtime::TuneAllocator();  // the allocator as the program sets it: its side reuses its transfer buffers
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const char* proxy : {"ftp_proxy", "FTP_PROXY", "all_proxy", "ALL_PROXY"}) qunsetenv(proxy);
    QApplication app(argc, argv);
    if (argc > 1) kSize = qint64(QByteArray(argv[1]).toDouble() * 1e6);
    QTemporaryDir remote(PlantillaCarpeta()), local(PlantillaCarpeta());
    if (!remote.isValid() || !local.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    {
        QFile f(local.filePath("src.bin"));
        f.open(QIODevice::WriteOnly);
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (int i = 0; i < block.size(); ++i) block[i] = char(i * 131 + 7);
        for (qint64 left = kSize; left > 0; left -= block.size())
            f.write(block.constData(), std::min<qint64>(left, block.size()));
    }
    QProcess server;
    server.start(QStringLiteral(TRESQUEL_PYTHON3),
                 {QStringLiteral(TRESQUEL_SOURCE_DIR "/tests/support/ftp_server.py"), remote.path(),
                  "u", "p"});
    if (!server.waitForReadyRead(5000)) {
        std::fprintf(stderr, "the FTP server did not start\n");
        return 1;
    }
    const QString port = QString::fromUtf8(server.readLine().trimmed());
    const QString url = "ftp://127.0.0.1:" + port + "/";
    const QString src = local.filePath("src.bin"), dst = local.filePath("dst.bin");

    // Connect, log in, move the file: what curl's clock counts, from the
    // start of its transfer (its handle made) to the transfer's end (before
    // the QUIT of its clean-up).
    const auto propio = [&](bool subida, const QString& remoto) {
        cFTP f;
        f.SetModePassive();
        f.SetTransferBinary();
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = f.OpenConnection("127.0.0.1", "u", "p", port) &&
                        (subida ? f.SimpleFTPPutFile(src, remoto) : f.SimpleFTPGetFile(dst, remoto));
        const double segundos = bench::Segundos(t0);
        f.CloseConnection();
        return ok ? segundos : -1.0;
    };
    std::vector<double> curlPuts, curlGets, simplePuts, simpleGets;
    // Each upload of one side right beside the other's, then each download:
    // a transfer takes a few tenths of a second, and a pair sees one state
    // of the machine only when its two runs are next to each other.
    for (int r = 0; r < kRondas; ++r) {
        bench::Alterna(
            r, [&] { curlPuts.push_back(Curl({"-T", src, url + "c.bin"})); },
            [&] { simplePuts.push_back(propio(true, "s.bin")); });
        bench::Alterna(
            r, [&] { curlGets.push_back(Curl({"-o", dst, url + "c.bin"})); },
            [&] { simpleGets.push_back(propio(false, "s.bin")); });
    }
    for (const auto* v : {&curlPuts, &curlGets, &simplePuts, &simpleGets})
        for (double x : *v)
            if (x < 0) {
                std::fprintf(stderr, "a transfer failed\n");
                return 1;
            }
    const double curlPut = bench::Mediana(curlPuts), curlGet = bench::Mediana(curlGets);
    const double simplePut = bench::Mediana(simplePuts), simpleGet = bench::Mediana(simpleGets);
    // Throughput ratios of each round's two sides, taken next to each other:
    // the server's speed drifts between rounds, and a pair sees one state.
    std::vector<double> razonPut, razonGet;
    if (qEnvironmentVariableIsSet("FTP_BENCH_RONDAS"))
        for (size_t r = 0; r < curlPuts.size(); ++r)
            std::printf("round %zu: put curl %.3f own %.3f; get curl %.3f own %.3f\n", r, curlPuts[r], simplePuts[r], curlGets[r], simpleGets[r]);
    for (size_t r = 0; r < curlPuts.size(); ++r) {
        razonPut.push_back(curlPuts[r] / simplePuts[r]);
        razonGet.push_back(curlGets[r] / simpleGets[r]);
    }

    cFTP ftp;
    ftp.SetModePassive();
    ftp.SetTransferBinary();
    if (!ftp.OpenConnection("127.0.0.1", "u", "p", port)) {
        std::fprintf(stderr, "%s\n", qPrintable(ftp.GetLastErrorMessage()));
        return 1;
    }
    FrmMsgForm().show();  // its bar is the one the chunked transfers drive
    qint64 seen = 0;
    QObject::connect(&ftp, &cFTP::FileTransferProgress, [&](qint64 cur, qint64) { seen = cur; });
    // The same steps without network: yield, bar, event.
    Ticker ticker;
    QObject::connect(&ticker, &Ticker::Tick, [&](qint64 cur, qint64) { seen = cur; });
    QProgressBar* bar = FrmMsgForm().pb;
    const auto loopRun = [&] {
        bar->setRange(0, int(kSize));
        bar->setValue(0);
        qint64 done = 0;
        for (qint64 i = 0, n = kSize / 255; i < n; ++i) {
            QApplication::processEvents();
            done += 255;
            bar->setValue(int(done));
            emit ticker.Tick(done, kSize);
        }
        emit ticker.Tick(kSize, kSize);
        return true;
    };
    std::vector<double> chunkPuts, chunkGets, loops;
    for (int r = 0; r < 5; ++r)
        bench::Alterna(
            r,
            [&] {
                chunkPuts.push_back(Seconds([&] { return ftp.FTPUploadFile(src, "k.bin"); }));
                chunkGets.push_back(Seconds([&] { return ftp.FTPDownloadFile(dst, "k.bin"); }));
            },
            [&] { loops.push_back(Seconds(loopRun)); });
    for (const auto* v : {&chunkPuts, &chunkGets, &loops})
        for (double x : *v)
            if (x < 0) return 1;
    const double chunkPut = bench::Mediana(chunkPuts), chunkGet = bench::Mediana(chunkGets),
                 loop = bench::Mediana(loops);

    const double mb = kSize / 1e6;
    std::printf("%.0f MB over loopback (seconds, MB/s); with connect and login, median of %zu\n", mb,
                curlPuts.size());
    std::printf("curl -T            %7.3f  %8.1f\n", curlPut, mb / curlPut);
    std::printf("curl -o            %7.3f  %8.1f\n", curlGet, mb / curlGet);
    std::printf("SimpleFTPPutFile   %7.3f  %8.1f\n", simplePut, mb / simplePut);
    std::printf("SimpleFTPGetFile   %7.3f  %8.1f\n", simpleGet, mb / simpleGet);
    std::printf("medians of %zu: without network, %lld-step loop %.3f s\n", loops.size(), kSize / 255 + 1, loop);
    std::printf("FTPUploadFile      %7.3f  %8.1f\n", chunkPut, mb / chunkPut);
    std::printf("FTPDownloadFile    %7.3f  %8.1f\n", chunkGet, mb / chunkGet);
    bool ok = bench::Objetivo("SimpleFTPPutFile / curl throughput", razonPut, 0.9, true);
    ok = bench::Objetivo("SimpleFTPGetFile / curl throughput", razonGet, 0.9, true) && ok;
    ok = bench::Objetivo("FTPUploadFile / loop", bench::Razones(chunkPuts, loops), 1.5) && ok;
    ok = bench::Objetivo("FTPDownloadFile / loop", bench::Razones(chunkGets, loops), 1.5) && ok;
    server.kill();
    server.waitForFinished();
    return ok ? 0 : 2;
}

#include "ftp_bench.moc"

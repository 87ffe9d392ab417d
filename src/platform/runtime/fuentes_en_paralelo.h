// The system's font configuration read ahead, on a thread of its own.
#pragma once

#include <thread>

namespace runtime {

// Reads fontconfig's configuration and font cache while the application
// connects to the display: the first window with text would otherwise read
// them on the GUI thread before it shows (several milliseconds), and Qt then
// finds them read. Only where Qt's own fontconfig is already loaded; nothing
// else changes. Made before the QApplication, waited for once it is made.
class FuentesEnParalelo {
public:
    FuentesEnParalelo();
    ~FuentesEnParalelo() { Espera(); }
    FuentesEnParalelo(const FuentesEnParalelo&) = delete;
    FuentesEnParalelo& operator=(const FuentesEnParalelo&) = delete;

    void Espera() {
        if (hilo_.joinable()) hilo_.join();
    }

private:
    std::thread hilo_;
};

}  // namespace runtime

// A pseudo-terminal pair standing in for a serial printer: the program
// writes to the slave's path as to a serial device; a reader thread drains
// the master (the pty's buffer holds only a few KB) until a given end
// sequence arrives or a time-out passes.
#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace testing_support {

class PtyPair {
public:
    // Opens the pair and, when drain, starts the reader (without it the
    // pty fills up like a printer that stopped taking bytes). ok() tells
    // whether it opened.
    explicit PtyPair(bool drain = true);
    // A slow printer: the reader takes at most `chunk` bytes, then rests
    // `everyMs` before it reads again.
    PtyPair(int chunk, int everyMs);
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return master_ >= 0; }
    // Starts the reader of a pair made without it (the printer comes back).
    void startReading();
    // Fills the pty of a pair made without the reader with `byte` until it
    // takes no more (a printer whose buffer is full); returns how many went in.
    qsizetype fill(char byte);
    // The slave's device path ("/dev/pts/N").
    const QString& slavePath() const { return slave_; }

    // Waits until the bytes read end with `end` (or hold it, when
    // anywhere is true) or until timeoutMs passes; returns what was read.
    QByteArray waitFor(const QByteArray& end, int timeoutMs = 5000, bool anywhere = true);
    // waitFor with the end at the end, then empties what was read: one
    // ticket at a time.
    QByteArray take(const QByteArray& end, int timeoutMs = 5000);
    // What was read so far, after waiting quietMs without new bytes.
    QByteArray settle(int quietMs = 200);
    QByteArray received();

private:
    void readLoop();

    int master_ = -1;
    int slaveKeep_ = -1;  // keeps the slave open, so that a closing writer never hangs it up
    QString slave_;
    std::mutex mutex_;
    std::condition_variable arrived_;  // new bytes were read
    QByteArray data_;
    std::atomic<bool> stop_{false};
    int chunk_ = 4096;
    int restMs_ = 0;
    std::thread reader_;
};

}  // namespace testing_support

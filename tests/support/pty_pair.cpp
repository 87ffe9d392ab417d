/*
 * Opens a pseudo-terminal and collects what is written to the slave in data_, through a reader
 * thread that polls the master. The thread appends under mutex_ and signals arrived_; the waiting
 * and reading methods look at data_ from the test's thread under the same mutex. fill works only
 * before a reader exists, so a test that wants a full pty calls it ahead of startReading.
 */
#include "pty_pair.h"

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace testing_support {

PtyPair::PtyPair(bool drain) {
    const int m = posix_openpt(O_RDWR | O_NOCTTY);
    if (m < 0) return;
    if (grantpt(m) != 0 || unlockpt(m) != 0 || !ptsname(m)) {
        ::close(m);
        // master_ is still -1 here, so ok() is false and startReading does nothing.
        return;
    }
    slave_ = QString::fromLocal8Bit(ptsname(m));
    slaveKeep_ = ::open(ptsname(m), O_RDWR | O_NOCTTY);
    if (slaveKeep_ >= 0) {
        // Raw from the start: no line-end translation, whoever opens it.
        termios t{};
        if (tcgetattr(slaveKeep_, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(slaveKeep_, TCSANOW, &t);
        }
    }
    master_ = m;
    if (drain) reader_ = std::thread([this] { readLoop(); });
}

// Delegates with drain false so that the thread starts after chunk_ and restMs_ are set: readLoop
// sizes its buffer from chunk_ once, at its start.
PtyPair::PtyPair(int chunk, int everyMs) : PtyPair(false) {
    chunk_ = chunk;
    restMs_ = everyMs;
    startReading();
}

PtyPair::~PtyPair() {
    stop_ = true;
    // Joined before the descriptors close, since the reader still polls master_. It looks at stop_
    // again after a poll of at most 20 ms, plus any rest after a read.
    if (reader_.joinable()) reader_.join();
    if (slaveKeep_ >= 0) ::close(slaveKeep_);
    if (master_ >= 0) ::close(master_);
}

void PtyPair::startReading() {
    if (master_ >= 0 && !reader_.joinable()) reader_ = std::thread([this] { readLoop(); });
}

qsizetype PtyPair::fill(char byte) {
    if (slaveKeep_ < 0 || reader_.joinable()) return 0;
    // Non-blocking for the while, so that write returns at once on a full pty instead of hanging
    // the test.
    const int flags = ::fcntl(slaveKeep_, F_GETFL);
    ::fcntl(slaveKeep_, F_SETFL, flags | O_NONBLOCK);
    const QByteArray bloque(4096, byte);
    qsizetype total = 0;
    // The kernel frees room a moment after it says it is full: full is when
    // no room comes back for a while.
    for (;;) {
        const ssize_t n = ::write(slaveKeep_, bloque.constData(), size_t(bloque.size()));
        if (n > 0) {
            total += n;
            continue;
        }
        pollfd p{slaveKeep_, POLLOUT, 0};
        if (::poll(&p, 1, 200) <= 0 || !(p.revents & POLLOUT)) break;
    }
    ::fcntl(slaveKeep_, F_SETFL, flags);
    return total;
}

void PtyPair::readLoop() {
    QByteArray buffer(chunk_, Qt::Uninitialized);
    while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN)) continue;
        const ssize_t n = ::read(master_, buffer.data(), size_t(buffer.size()));
        if (n > 0) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                data_.append(buffer.constData(), n);
            }
            arrived_.notify_all();
            if (restMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(restMs_));
        }
    }
}

QByteArray PtyPair::received() {
    std::lock_guard<std::mutex> lock(mutex_);
    return data_;
}

QByteArray PtyPair::waitFor(const QByteArray& end, int timeoutMs, bool anywhere) {
    std::unique_lock<std::mutex> lock(mutex_);
    arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                      [&] { return anywhere ? data_.contains(end) : data_.endsWith(end); });
    return data_;
}

QByteArray PtyPair::take(const QByteArray& end, int timeoutMs) {
    const QByteArray d = waitFor(end, timeoutMs, false);
    std::lock_guard<std::mutex> lock(mutex_);
    // Removes just the bytes returned: what the reader appended between the two locks stays for
    // the next call. After a time-out the incomplete data is taken as well.
    data_.remove(0, d.size());
    return d;
}

QByteArray PtyPair::settle(int quietMs) {
    // No size equals -1, so at least one quiet wait happens even when nothing has come yet.
    qsizetype size = -1;
    QByteArray d = received();
    while (d.size() != size) {
        size = d.size();
        std::this_thread::sleep_for(std::chrono::milliseconds(quietMs));
        d = received();
    }
    return d;
}

}  // namespace testing_support

/*
 * Binds a loopback socket to a port the kernel picks and holds it until destruction, together with
 * the connections Accept has taken, which the destructor closes first.
 */
#include "held_port.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

HeldPort::HeldPort(Mode mode) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    EXPECT_GE(fd_, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    if (mode == Silent) {
        EXPECT_EQ(listen(fd_, 4), 0);
    }
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
}

HeldPort::~HeldPort() {
    for (int c : taken_) close(c);
    if (fd_ >= 0) close(fd_);
}

int HeldPort::Accept(int waitMs) {
    pollfd p{fd_, POLLIN, 0};
    // The first poll may wait; the later ones use 0 ms and just empty the queue. With two
    // connections queued, a fresh object takes both and returns 2.
    for (int wait = waitMs; poll(&p, 1, wait) > 0; wait = 0) {
        const int c = accept(fd_, nullptr, nullptr);
        if (c < 0) break;
        taken_ << c;
    }
    return int(taken_.size());
}

}  // namespace testing_support

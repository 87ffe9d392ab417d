// A loopback port of the test's own, bound and held while the object lives,
// so that no other process can take it. Closed: nobody listens, a connection
// is refused. Silent: it listens and takes connections, and never says a word
// (a stalled server).
#pragma once

#include <QList>
#include <QtGlobal>

namespace testing_support {

class HeldPort {
public:
    enum Mode { Closed, Silent };
    explicit HeldPort(Mode mode);
    ~HeldPort();
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;
    quint16 Number() const { return port_; }
    // Silent: takes the connections that came, waiting up to waitMs for the
    // first one, and keeps them open without a word. How many it has taken.
    int Accept(int waitMs);

private:
    int fd_ = -1;
    QList<int> taken_;
    quint16 port_ = 0;
};

}  // namespace testing_support

/*
 * Wraps one IPv4 stream socket whose descriptor, -1 while closed, is the only state. Connect works
 * on a local descriptor and stores it once the connection stands, so a failed attempt leaves the
 * object closed. Send then blocks until the kernel has taken all the bytes, while PollReadable and
 * Receive return at once. A failed Send or Receive leaves the descriptor open until Close, the
 * next Connect or the destructor.
 */
#include "platform/PlatSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat
{

TcpSocket::~TcpSocket()
{
    Close();
}

bool TcpSocket::Connect(const char* address, int port, int timeoutMs)
{
    Close();
    sockaddr_in a{};
    a.sin_family = AF_INET;
    if (!address || port <= 0 || port > 65535 || inet_pton(AF_INET, address, &a.sin_addr) != 1)
        return false;
    a.sin_port = htons((uint16_t)port);
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    bool ok = connect(fd, (sockaddr*)&a, sizeof(a)) == 0;
    // The connection attempt goes on in the background. The socket turns writable on success and
    // on failure alike, so SO_ERROR has to tell which it was.
    if (!ok && errno == EINPROGRESS)
    {
        pollfd p = {fd, POLLOUT, 0};
        int err = 0;
        socklen_t len = sizeof(err);
        ok = poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs) == 1 &&
             getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
    }
    if (!ok)
    {
        close(fd);
        return false;
    }
    // Blocking from here on, small packets sent at once.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    m_fd = fd;
    return true;
}

bool TcpSocket::Send(const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (m_fd >= 0 && size > 0)
    {
        // MSG_NOSIGNAL turns a send to a closed peer into an error return; otherwise SIGPIPE would
        // by default end the process.
        ssize_t n = send(m_fd, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= (size_t)n;
    }
    return m_fd >= 0;
}

bool TcpSocket::PollReadable()
{
    if (m_fd < 0)
        return false;
    pollfd p = {m_fd, POLLIN, 0};
    // A hang-up or error counts as readable, so the caller goes on to Receive and learns of it
    // there.
    return poll(&p, 1, 0) == 1 && (p.revents & (POLLIN | POLLHUP | POLLERR));
}

int TcpSocket::Receive(void* out, size_t max)
{
    if (m_fd < 0 || !out)
        return -1;
    if (max == 0)
        return 0;
    ssize_t n;
    do
        n = recv(m_fd, out, max, MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return 0;
    // recv gives 0 for the peer's orderly close; that becomes -1, because 0 already means that
    // nothing waits.
    return n > 0 ? (int)n : -1;
}

void TcpSocket::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

} // namespace plat

// A TCP connection to a numeric IPv4 address: connect, send, receive, and a
// poll that never waits. Blocking sends; one owner thread.
#pragma once

#include <cstddef>

namespace plat
{

class TcpSocket
{
public:
    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // A dotted address ("127.0.0.1") and port; no name lookup. False when the
    // address is not numeric or the connection fails within timeoutMs.
    bool Connect(const char* address, int port, int timeoutMs);
    // Sends every byte; false on failure.
    bool Send(const void* data, size_t size);
    // True when bytes (or the peer's close) wait; never waits.
    bool PollReadable();
    // Bytes received (at most max), 0 when none wait, -1 on failure or when
    // the peer closed the connection.
    int Receive(void* out, size_t max);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace plat

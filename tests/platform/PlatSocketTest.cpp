/*
 * Runs plat::TcpSocket against real loopback connections. Listener binds a free port, the socket
 * under test connects to it, and accept gives the other end, so that bytes can be checked in both
 * directions. The refusal cases need no peer.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/PlatSocket.h"

namespace
{

// A loopback listener on a free port.
struct Listener
{
    int fd = -1;
    int port = 0;
    Listener()
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so sin_port is 0 and bind picks a free port, which getsockname then reads back.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(a);
        if (bind(fd, (sockaddr*)&a, sizeof(a)) == 0 && listen(fd, 1) == 0 &&
            getsockname(fd, (sockaddr*)&a, &len) == 0)
            port = ntohs(a.sin_port);
    }
    ~Listener() { close(fd); }
};

TEST(PlatSocketTest, ConnectSendReceive)
{
    Listener l;
    ASSERT_GT(l.port, 0);
    plat::TcpSocket s;
    ASSERT_TRUE(s.Connect("127.0.0.1", l.port, 2000));
    int peer = accept(l.fd, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    char buf[16];
    EXPECT_FALSE(s.PollReadable());
    // Open but with nothing waiting gives 0; -1 is kept for a closed or failed socket.
    EXPECT_EQ(s.Receive(buf, sizeof(buf)), 0);
    ASSERT_TRUE(s.Send("hello", 5));
    ASSERT_EQ(read(peer, buf, sizeof(buf)), 5);
    EXPECT_EQ(std::string(buf, 5), "hello");
    ASSERT_EQ(write(peer, "abc", 3), 3);
    for (int i = 0; i < 200 && !s.PollReadable(); i++)
        usleep(5000);
    // Three bytes wait: the first call is limited to 2, the second asks for 8 and gets the 1 left.
    ASSERT_EQ(s.Receive(buf, 2), 2);
    EXPECT_EQ(s.Receive(buf + 2, 8), 1);
    EXPECT_EQ(std::string(buf, 3), "abc");
    // The peer closes: readable, then a failure.
    close(peer);
    for (int i = 0; i < 200 && !s.PollReadable(); i++)
        usleep(5000);
    EXPECT_EQ(s.Receive(buf, sizeof(buf)), -1);
}

TEST(PlatSocketTest, Refusals)
{
    plat::TcpSocket s;
    EXPECT_FALSE(s.Connect("localhost", 80, 100)); // no name lookup
    EXPECT_FALSE(s.Connect("127.0.0.1", 0, 100));
    EXPECT_FALSE(s.Connect(nullptr, 80, 100));
    int port;
    {
        Listener l;
        // The port outlives its Listener, whose destructor closes it before the connect below.
        port = l.port;
    }
    EXPECT_FALSE(s.Connect("127.0.0.1", port, 1000)); // nothing listens
    EXPECT_FALSE(s.IsOpen());
    EXPECT_FALSE(s.Send("x", 1));
    EXPECT_EQ(s.Receive(&port, 1), -1);
}

} // namespace

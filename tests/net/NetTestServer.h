// Test support: tests/net/testserver.py on a free loopback port for the life of
// the object, and the transfer policy pointed at it (hosts under "net.test",
// its certificate trusted, every connection routed to it).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/PlatHttp.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace tvtest
{

class NetTestServer
{
public:
    explicit NetTestServer(bool plain = false)
    {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return;
        std::string script = std::string(TV_SOURCE_DIR) + "/tests/net/testserver.py";
        m_pid = fork();
        if (m_pid == 0)
        {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            const char* argv[] = {"python3",
                                  script.c_str(),
                                  m_dir.Path().c_str(),
                                  plain ? "--plain" : "--lifetime",
                                  plain ? "--lifetime" : "120",
                                  plain ? "120" : nullptr,
                                  nullptr};
            execvp("python3", const_cast<char**>(argv));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        m_stdin = in[1];
        FILE* f = fdopen(out[0], "r");
        char line[64] = "";
        if (f && std::fgets(line, sizeof(line), f))
            std::sscanf(line, "PORT %d", &m_port);
        if (f)
            std::fclose(f);
        Apply();
    }
    ~NetTestServer()
    {
        plat::HttpSetConnectTo(nullptr);
        plat::HttpSetPolicy(plat::HttpPolicy());
        if (m_stdin >= 0)
            close(m_stdin);
        if (m_pid > 0)
        {
            int status = 0;
            for (int i = 0; i < 200 && waitpid(m_pid, &status, WNOHANG) == 0; ++i)
                usleep(10000);
            if (waitpid(m_pid, &status, WNOHANG) == 0)
            {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
            }
        }
    }

    int Port() const { return m_port; }
    const std::string& Dir() const { return m_dir.Path(); }
    std::string CertFile() const { return m_dir.Path() + "/cert.pem"; }
    std::string ConnectTo() const { return "127.0.0.1:" + std::to_string(m_port); }

    // The policy for the tests: hosts under net.test, the certificate trusted.
    void Apply(bool trustCert = true, std::vector<std::string> plainHttp = {})
    {
        plat::HttpPolicy p;
        p.allow = {"net.test"};
        p.plainHttp = plainHttp;
        if (trustCert)
            p.caFile = CertFile();
        plat::HttpSetPolicy(p);
        plat::HttpSetConnectTo(ConnectTo().c_str());
    }

    // A reply file the server hands out at /file/NAME.
    void WriteFile(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(m_dir.Path() + "/" + name, std::ios::binary) << bytes;
    }

    // The recorded requests' lines and bodies, oldest first.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::ifstream in(m_dir.Path() + "/requests.log");
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }
    std::string Body(int n) const
    {
        return ReadText(m_dir.Path() + "/req-" + std::to_string(n) + ".body");
    }

private:
    TempDir m_dir;
    pid_t m_pid = -1;
    int m_stdin = -1;
    int m_port = 0;
};

// A loopback port nothing listens on: connections to it are refused.
inline int ClosedPort()
{
    // A port the system just handed out and that was closed again.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(a);
    int port = 1;
    if (fd >= 0 && bind(fd, (sockaddr*)&a, sizeof(a)) == 0 &&
        getsockname(fd, (sockaddr*)&a, &len) == 0)
        port = ntohs(a.sin_port);
    if (fd >= 0)
        close(fd);
    return port;
}

} // namespace tvtest

// Makes Ogg Vorbis and WAVE fixtures at test time with sox and oggenc.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/Files.h"

class OggFixtures
{
public:
    OggFixtures()
    {
        char tmpl[] = "/tmp/tv_ogg_XXXXXX";
        const char* d = mkdtemp(tmpl);
        m_dir = d ? d : "/tmp";
    }
    ~OggFixtures() { std::system(("rm -rf '" + m_dir + "'").c_str()); }

    std::string Path(const std::string& name) const { return m_dir + "/" + name; }

    static bool Run(const std::string& cmd)
    {
        return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0;
    }

    // sox synthesises name.wav: "synth" arguments after the length, or
    // silence when synth is empty.
    std::string Wav(const std::string& name, int rate, int channels, const std::string& seconds,
                    const std::string& synth) const
    {
        std::string out = Path(name + ".wav");
        std::string cmd = "sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) +
                          " -b 16 '" + out + "' " +
                          (synth.empty() ? "trim 0 " + seconds : "synth " + seconds + " " + synth);
        EXPECT_TRUE(Run(cmd)) << cmd;
        return out;
    }

    // oggenc encodes a WAV file; origSize < 0 leaves the comment out, and a
    // text origSize is written as it stands. Each file has its own stream
    // serial (oggenc's own pick can repeat between two runs).
    std::string Ogg(const std::string& wav, const std::string& origSize) const
    {
        const int n = m_count++;
        std::string out = wav.substr(0, wav.size() - 4) + "_" + std::to_string(n) + ".ogg";
        std::string cmd = "oggenc -Q -s " + std::to_string(1000 + n) + " " +
                          (origSize.empty() ? std::string() : "-c 'ORIGSIZE=" + origSize + "' ") +
                          "-o '" + out + "' '" + wav + "'";
        EXPECT_TRUE(Run(cmd)) << cmd;
        return out;
    }

    static std::vector<unsigned char> Read(const std::string& path)
    {
        return tvtest::ReadBytes(path);
    }

private:
    std::string m_dir;
    mutable int m_count = 0;
};

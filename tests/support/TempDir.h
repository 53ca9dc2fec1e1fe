// Test support: a fresh folder under the system's temporary folder, removed
// with its contents.
#pragma once

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace tvtest
{

class TempDir
{
public:
    TempDir()
    {
        std::random_device rd;
        for (;;)
        {
            m_path = (std::filesystem::temp_directory_path() /
                      ("tv_test_" + std::to_string(rd()) + std::to_string(rd())))
                         .string();
            std::error_code ec;
            if (std::filesystem::create_directory(m_path, ec))
                break;
        }
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

    // Writes a file (its folders made) with the given content.
    void Write(const std::string& name, const std::string& content) const
    {
        std::filesystem::path p = *this / name;
        std::error_code ec;
        std::filesystem::create_directories(p.parent_path(), ec);
        FILE* f = std::fopen(p.c_str(), "wb");
        if (f)
        {
            std::fwrite(content.data(), 1, content.size(), f);
            std::fclose(f);
        }
    }

    // A file's content; "<missing>" when it cannot be opened.
    std::string Read(const std::string& name) const
    {
        std::string out;
        FILE* f = std::fopen((*this / name).c_str(), "rb");
        if (!f)
            return "<missing>";
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
            out.append(buf, n);
        std::fclose(f);
        return out;
    }

private:
    std::string m_path;
};

} // namespace tvtest

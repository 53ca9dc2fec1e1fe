// A fresh folder under the system's temporary folder, removed with its contents.
#pragma once

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

class TempDir
{
public:
    TempDir()
    {
        std::random_device rd;
        for (;;)
        {
            // The loop ends only when create_directory has made the folder itself. It returns
            // false for a folder that already exists, so another run's folder is not taken over
            // and a new random name is tried.
            m_path = std::filesystem::temp_directory_path() /
                     ("tv_mfc_" + std::to_string(rd()) + std::to_string(rd()));
            std::error_code ec;
            if (std::filesystem::create_directory(m_path, ec))
                break;
        }
    }
    ~TempDir()
    {
        // The error_code form reports failures without throwing, which matters inside a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }

    std::string Path() const { return m_path.string(); }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

    // Writes a file with the given content.
    void Write(const std::string& name, const std::string& content) const
    {
        FILE* f = std::fopen((*this / name).c_str(), "wb");
        if (f)
        {
            std::fwrite(content.data(), 1, content.size(), f);
            std::fclose(f);
        }
    }

    std::string Read(const std::string& name) const
    {
        std::string out;
        FILE* f = std::fopen((*this / name).c_str(), "rb");
        // A missing file gives this marker, so a test can tell it from an empty file, which gives
        // "".
        if (!f)
            return "<missing>";
        char buf[256];
        size_t n;
        // Appending exactly n bytes keeps zero bytes in the content.
        while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
            out.append(buf, n);
        std::fclose(f);
        return out;
    }

private:
    std::filesystem::path m_path;
};

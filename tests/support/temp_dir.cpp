/*
 * TempDir makes a unique folder under the system temp path and removes it with all its contents on
 * destruction. The free functions read or write whole files as bytes, throwing std::runtime_error
 * when they cannot, and also check existence and list a folder.
 */
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <stdlib.h>

namespace fs = std::filesystem;

namespace testsupport {

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "korvane-test-XXXXXX").string();
    // mkdtemp replaces the X's in place in the string's buffer and creates the folder with mode
    // 0700; the constructor throws rather than leave an object without a folder.
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    FPath = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing if removal fails.
    fs::remove_all(FPath, ec);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a failed open is caught here as well.
    if (!f) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        throw std::runtime_error("cannot read " + path);
    }
    // istreambuf_iterator reads every byte, whitespace included, until end of file.
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::string ReadText(const std::string& path) {
    auto bytes = ReadFile(path);
    return {bytes.begin(), bytes.end()};
}

bool Exists(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as existing; on an error the
    // status is not-found and the result is false.
    return fs::exists(fs::symlink_status(path, ec));
}

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    // Throws filesystem_error if the folder cannot be read; only file names are kept, sorted so
    // the order does not depend on the file system.
    for (const auto& e : fs::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace testsupport

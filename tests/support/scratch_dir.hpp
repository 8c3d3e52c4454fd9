// A fresh, empty folder under /tmp for one test (a working directory for
// docview's export, a place for files), removed with everything in it when
// the test ends. The one scratch folder of every test binary.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

class ScratchDir {
  public:
    ScratchDir() {
        char name[] = "/tmp/docview-test-XXXXXX";
        if (mkdtemp(name) == nullptr)
            throw std::runtime_error("no scratch folder under /tmp");
        path = name;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // The path of a file in the folder.
    std::string file(const std::string& name) const { return (path / name).string(); }

    std::filesystem::path path;
};

// A fresh, empty folder under /tmp for one test (a working directory for
// docview's export, a place for files), removed with everything in it when
// the test ends.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace e2e {

class ScratchDir {
  public:
    ScratchDir() {
        char name[] = "/tmp/docview-e2e-XXXXXX";
        if (mkdtemp(name) != nullptr)
            path = name;
    }
    ~ScratchDir() { std::filesystem::remove_all(path); }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::filesystem::path path;
};

} // namespace e2e

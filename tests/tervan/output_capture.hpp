#pragma once

#include <cstdio>
#include <string>

// A stdio stream whose bytes the test can read back.
class OutputCapture {
  public:
    OutputCapture();
    ~OutputCapture();
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;
    std::FILE* stream() const { return file; }
    std::string text();

  private:
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* file;
};

#include "output_capture.hpp"

#include <cstdlib>
#include <stdexcept>

OutputCapture::OutputCapture() : file(open_memstream(&buffer, &size)) {
    if (file == nullptr) {
        throw std::runtime_error("open_memstream failed");
    }
}

OutputCapture::~OutputCapture() {
    std::fclose(file);
    std::free(buffer);
}

std::string OutputCapture::text() {
    std::fflush(file);
    return std::string(buffer, size);
}

/*
 * Collects stdio output in memory through open_memstream. text() flushes before it copies, because
 * buffer and size are current only after a flush or close, and the destructor closes the stream
 * before freeing its buffer.
 */
#include "output_capture.hpp"

#include <cstdlib>
#include <stdexcept>

OutputCapture::OutputCapture() : file(open_memstream(&buffer, &size)) {
    if (file == nullptr) {
        throw std::runtime_error("open_memstream failed");
    }
}

OutputCapture::~OutputCapture() {
    static_cast<void>(std::fclose(file));
    std::free(buffer);
}

std::string OutputCapture::text() {
    if (std::fflush(file) != 0) {
        throw std::runtime_error("cannot flush the captured output");
    }
    return std::string(buffer, size);
}

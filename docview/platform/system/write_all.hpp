// The one way docview writes bytes to a descriptor: the terminal, the export
// file and the printer all go through it, and so does docpack's store.
#pragma once

#include <cstddef>
#include <functional>

namespace io {

// Waits until fd can take more bytes; false to give up (errno tells why).
using WaitWritable = std::function<bool(int fd)>;

// Waits in poll, without limit.
bool pollWritable(int fd);

// Writes every byte, going on after an interrupted or partial write and,
// where the descriptor would block, after waitWritable. False on any failure,
// with errno set; a write that takes no byte at all is a failure (EIO), so a
// device that stops taking bytes cannot keep it looping.
bool writeAll(int fd, const void* bytes, size_t count,
              const WaitWritable& waitWritable = pollWritable);

} // namespace io

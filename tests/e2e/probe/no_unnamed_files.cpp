// Loaded into a program with LD_PRELOAD, makes its file system one that has
// no files without a name: open with O_TMPFILE fails as it does there.

#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>

namespace {

using OpenFunction = int (*)(const char*, int, ...);

// Only these flags come with a mode.
bool takesMode(int flags) {
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

int openWithout(OpenFunction real, const char* path, int flags, mode_t mode) {
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return real(path, flags, mode);
}

OpenFunction next(const char* symbol) {
    return reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, symbol));
}

} // namespace

extern "C" int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = takesMode(flags) ? va_arg(arguments, mode_t) : 0;
    va_end(arguments);
    static const OpenFunction real = next("open");
    return openWithout(real, path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = takesMode(flags) ? va_arg(arguments, mode_t) : 0;
    va_end(arguments);
    static const OpenFunction real = next("open64");
    return openWithout(real, path, flags, mode);
}

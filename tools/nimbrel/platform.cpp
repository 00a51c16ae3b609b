// SPDX-License-Identifier: MIT
#include "platform.hpp"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cerrno>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace nimbrel::tool {

// Wraps the system calls whose names or behaviour differ between Windows and POSIX, choosing the
// branch at compile time. Each function stands alone and reports failure through its return value
// or errno, except the stream setup, which ignores errors and does nothing outside Windows.
bool StdinIsTerminal() {
#if defined(_WIN32)
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(STDIN_FILENO) != 0;
#endif
}

void UseBinaryStandardStreams() {
#if defined(_WIN32)
    (void)_setmode(_fileno(stdout), _O_BINARY);
    (void)_setmode(_fileno(stderr), _O_BINARY);
    (void)_setmode(_fileno(stdin), _O_BINARY);
#endif
}

std::FILE* OpenForReading(const std::string& path) {
#if defined(_WIN32)
    // The C runtime refuses to open a folder with EACCES.
    struct _stat64 status {};
    if (_stat64(path.c_str(), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFDIR) {
        // Set by hand because no call failed here; a caller that reads errno after the null result
        // sees a folder.
        errno = EISDIR;
        return nullptr;
    }
#endif
    return std::fopen(path.c_str(), "rb");
}

std::optional<std::uint64_t> SizeOfRegularFile(std::FILE* file) {
#if defined(_WIN32)
    struct _stat64 status {};
    if (_fstat64(_fileno(file), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG) {
        return static_cast<std::uint64_t>(status.st_size);
    }
#else
    struct stat status {};
    // Asks about the open stream, not a path, and a failed fstat also ends in none.
    if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode)) {
        return static_cast<std::uint64_t>(status.st_size);
    }
#endif
    return std::nullopt;
}

bool IsIPv6Address(const std::string& text) {
    in6_addr address{};
    // inet_pton gives 0 for malformed text and -1 for an error, so only 1 counts as an address.
    return inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

bool IsIPv4Address(const std::string& text) {
    in_addr address{};
    return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

}  // namespace nimbrel::tool

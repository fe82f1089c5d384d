// A server that is stuck: it takes every connection and never reads or answers, as a sound
// server, an X server or a compositor can. Or an X server that is full: it refuses each client.
//
//   silent_server SOCKET           listens on the unix socket SOCKET and prints "listening" once
//                                  it does, then "connection N" as it accepts the Nth client. The
//                                  clients stay connected, waiting, until it is ended.
//   silent_server SOCKET REASON    answers each client's X connection setup with a refusal that
//                                  gives REASON, as an X server does that has no room for more.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool readFully(int fd, char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t got = read(fd, data, size);
        if (got <= 0)
            return false;
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// The X protocol's refusal of a connection setup, in the client's byte order: status 0, the
// reason's length, protocol 11.0, the length of what follows in 4-byte units, the reason padded.
void refuse(int client, const std::string& reason) {
    char request[12]; // byte order, protocol version, lengths of the authorisation
    if (!readFully(client, request, sizeof request))
        return;
    const bool big = request[0] == 'B';
    std::string reply;
    const auto card16 = [&](std::uint16_t v) {
        reply += static_cast<char>(big ? v >> 8 : v & 0xFF);
        reply += static_cast<char>(big ? v & 0xFF : v >> 8);
    };
    const std::size_t padded = (reason.size() + 3) / 4 * 4;
    reply += '\0';
    reply += static_cast<char>(reason.size());
    card16(11);
    card16(0);
    card16(static_cast<std::uint16_t>(padded / 4));
    reply += reason;
    reply.append(padded - reason.size(), '\0');
    if (write(client, reply.data(), reply.size()) < 0)
        std::perror("silent_server: write");
}

} // namespace

int main(int argc, char* argv[]) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (argc < 2 || argc > 3 || std::strlen(argv[1]) >= sizeof address.sun_path ||
        (argc == 3 && std::strlen(argv[2]) > 255)) {
        std::fprintf(stderr,
                     "usage: silent_server SOCKET [REASON] (a path of under %zu bytes, a reason of "
                     "at most 255)\n",
                     sizeof address.sun_path);
        return 2;
    }
    std::strcpy(address.sun_path, argv[1]);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 ||
        listen(listener, 16) < 0) {
        std::perror("silent_server");
        return 1;
    }
    std::printf("listening\n");
    std::fflush(stdout);
    // Accepted and left open: a client's request sits unread, and it waits for an answer.
    for (int n = 1;; ++n) {
        const int client = accept(listener, nullptr, nullptr);
        if (client < 0) {
            std::perror("silent_server: accept");
            return 1;
        }
        std::printf("connection %d\n", n);
        std::fflush(stdout);
        if (argc == 3) {
            refuse(client, argv[2]);
            close(client);
        }
    }
}

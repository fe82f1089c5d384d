// A sound server that is stuck: it takes every connection and never reads or answers.
//
//   silent_server SOCKET    listens on the unix socket SOCKET and prints "listening" once it
//                           does, then "connection N" as it accepts the Nth client. The clients
//                           stay connected, waiting, until it is ended.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (argc != 2 || std::strlen(argv[1]) >= sizeof address.sun_path) {
        std::fprintf(stderr, "usage: silent_server SOCKET (a path of under %zu bytes)\n",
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
        if (accept(listener, nullptr, nullptr) < 0) {
            std::perror("silent_server: accept");
            return 1;
        }
        std::printf("connection %d\n", n);
        std::fflush(stdout);
    }
}

// A stand-in libcanberra for the tests, under its name (libcanberra.so.0), which the game's
// loader then finds loaded: contexts tied to the sound server as it was when they were made, as a
// real one's connection is, so that after a restart only a new context plays.
#include "fakecanberra.h"

#include <atomic>
#include <cstdint>

struct ca_context {
    int server;
};

namespace {

std::atomic<int> server{0}, created{0}, destroyed{0}, plays{0};

constexpr int Success = 0, Disconnected = -15; // CA_SUCCESS, CA_ERROR_DISCONNECTED

} // namespace

extern "C" {

// libcanberra's own three, as the game uses them.
int ca_context_create(ca_context** context) {
    *context = new ca_context{server.load()};
    ++created;
    return Success;
}

int ca_context_play(ca_context* context, std::uint32_t, ...) {
    ++plays;
    return context->server == server.load() ? Success : Disconnected;
}

int ca_context_destroy(ca_context* context) {
    delete context;
    ++destroyed;
    return Success;
}

void fake_canberra_restart_server() { ++server; }
int fake_canberra_contexts_created() { return created; }
int fake_canberra_contexts_destroyed() { return destroyed; }
int fake_canberra_plays() { return plays; }
}

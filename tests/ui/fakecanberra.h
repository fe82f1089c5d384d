// The stand-in libcanberra's controls, for the tests: a sound server that restarts when told, and
// counts of what was asked of it.
#pragma once

extern "C" {
// The server goes away and comes back: a context made before no longer plays, a new one does.
void fake_canberra_restart_server();
int fake_canberra_contexts_created();
int fake_canberra_contexts_destroyed();
int fake_canberra_plays();
}

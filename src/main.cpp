// Starts the game: the application, its one window, the event loop.
#include "application.h"
#include "form1.h"

int main(int, char*[]) {
    ui::Application application;
    ui::Form1 window;
    return application.run(window);
}

// quellbay's entry: the one application object, the screens' handlers, then the application
// base's entry function (Init, Run, log shut-down). A failed start-up exits with status 1.
#include "MainMenuHandler.h"
#include "Quellbay.h"

int main(int argc, char** argv)
{
    RegisterMenuScreens();
    Quellbay application;
    return XApplicationMain(argc, argv);
}

#include "app/application.h"

int main(int argc, char *argv[])
{
    return runVeridan3PanaLaAutentificare(argc, argv);
}

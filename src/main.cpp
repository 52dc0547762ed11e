/*
 * Hands the process arguments to runVeridan3 and returns its result as the exit code.
 */
#include "app/application.h"

int main(int argc, char *argv[])
{
    return runVeridan3(argc, argv);
}

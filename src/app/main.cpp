/*
 * Hands the arguments and the standard streams to runCommandLine and returns its exit code.
 */
#include <iostream>

#include "app/command_line.h"

int main(int argc, char** argv) { return app::runCommandLine(argc, argv, std::cout, std::cerr); }

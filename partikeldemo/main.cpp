/*
 * Runs the demo by passing DemoMain, with the command line, to plat::RunProgram.
 */
#include "demo.h"
#include "platform/platform.h"

int main(int argc, char** argv) { return plat::RunProgram(argc, argv, DemoMain); }

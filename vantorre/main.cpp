/*
 * Passes ShooterMain to plat::RunProgram and returns its result as the exit code.
 */
#include "platform/platform.h"
#include "shooter.h"

int main(int argc, char** argv) { return plat::RunProgram(argc, argv, ShooterMain); }

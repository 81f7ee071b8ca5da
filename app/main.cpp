// Program entry.
#include "shell/ProgramStartup.h"

int main(int argc, char** argv) {
    return runProgram(argc, argv);
}

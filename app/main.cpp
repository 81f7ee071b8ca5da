// Program entry.
#include "app/ProgramStartup.h"

int main(int argc, char** argv) {
    return runProgram(argc, argv);
}

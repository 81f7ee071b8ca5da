// Program entry.
#include "app/ProgramStartup.h"
#include "engine/foundation/ThreadHandover.h"

int main(int argc, char** argv) {
    installThreadHandoverMarks();
    return runProgram(argc, argv);
}

// Program entry.
#include "app/ProgramStartup.h"
#include "engine/foundation/TempFileRemover.h"
#include "engine/foundation/ThreadHandover.h"

int main(int argc, char** argv) {
    installThreadHandoverMarks();
    const int code = runProgram(argc, argv);
    // The windows' temporary files go before the program does, but after its
    // window and instance mark: the close shows at once.
    tempfileremover::drain();
    return code;
}

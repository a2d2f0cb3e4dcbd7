// The Windows console program that runs the cue command table on the system's own winmm.
#include "cue_table.h"

int main(int argc, char** argv)
{
    const std::unique_ptr<Mci> mci = createSystemMci();
    return runCueProgram(*mci, argc, argv);
}

// The game's record code in a process of its own, for the fault tests to run side by side or
// kill: "append COPY COUNT" ends COUNT games of copy COPY, each telling itself by its clock
// (COPY * 100000 + n seconds); "loop" ends games until it is killed, saying "saved N" after each.
#include "hiscore/record_file.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <cstdlib>

namespace {

GameRecord gameOf(int seconds)
{
    return {seconds % 2 ? Ending::Won : Ending::GaveUp, seconds % 2 ? 1 + seconds % 8 : 3, seconds,
            {0, 1, 2, 3}};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "append") == 0) {
        const int copy = std::atoi(argv[2]);
        const int count = std::atoi(argv[3]);
        for (int n = 0; n < count; ++n)
            if (!SaveGameRecord(gameOf(copy * 100000 + n))) {
                std::fprintf(stderr, "game %d of copy %d not saved\n", n, copy);
                return 1;
            }
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "loop") == 0) {
        for (int n = 0;; ++n) {
            if (!SaveGameRecord(gameOf(n)))
                return 1;
            std::printf("saved %d\n", n + 1);
            std::fflush(stdout);
        }
    }
    std::fprintf(stderr, "usage: record_probe append COPY COUNT | loop\n");
    return 2;
}

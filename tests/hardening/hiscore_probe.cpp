// A stand-in for the game around the hall-of-fame file, run by the fault tests as a process of
// its own: it loads the table or saves table B (optionally as an unprivileged player), or saves
// tables in a loop until it is killed.
#include "hiscore/hiscore.h"
#include "tables.h"

#include <cstdio>
#include <cstring>
#include <grp.h>
#include <unistd.h>

namespace {

// Prints the table and the label texts, one entry a line, for the test to compare.
int load()
{
    LoadHiScore();
    for (int i = 0; i < kHiScoreEntries; ++i) {
        std::printf("entry %d|%s|%s\n", i, HiScore[i].Name.toUtf8().constData(),
                    HiScore[i].Time.toUtf8().constData());
    }
    for (int i = 0; i < kHiScoreEntries; ++i) {
        std::printf("label %d|%s|%s\n", i, hiScoreLabelTexts().Label3[i].toUtf8().constData(),
                    hiScoreLabelTexts().Label4[i].toUtf8().constData());
    }
    return 0;
}

// Saves table B and table A in turn, for ever; prints "saving" once the first save begins.
int saveLoop()
{
    std::printf("saving\n");
    std::fflush(stdout);
    for (unsigned n = 0;; ++n) {
        HiScore = n % 2 ? hardening::tableA() : hardening::tableB();
        if (!SaveHiScore()) {
            std::fprintf(stderr, "save %u failed\n", n);
            return 1;
        }
    }
}

// Root reads any file; a player does not.
bool becomeNobody()
{
    const gid_t nogroup = 65534;
    const uid_t nobody = 65534;
    return setgroups(0, nullptr) == 0 && setgid(nogroup) == 0 && setuid(nobody) == 0
        && geteuid() == nobody;
}

} // namespace

int main(int argc, char** argv)
{
    const bool load = argc >= 2 && std::strcmp(argv[1], "load") == 0;
    const bool save = argc >= 2 && std::strcmp(argv[1], "save") == 0;
    if (load || save) {
        if (argc >= 3 && std::strcmp(argv[2], "--as-nobody") == 0 && !becomeNobody()) {
            std::fprintf(stderr, "cannot become an unprivileged user\n");
            return 3;
        }
        if (load)
            return ::load();
        HiScore = hardening::tableB();
        return SaveHiScore() ? 0 : 1;
    }
    if (argc >= 2 && std::strcmp(argv[1], "saveloop") == 0)
        return saveLoop();
    std::fprintf(stderr, "usage: hiscore_probe load|save [--as-nobody] | saveloop\n");
    return 2;
}

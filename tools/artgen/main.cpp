// Writes the game's generated pictures as XPM files into the folder named on the command line.
#include "pictures.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace {
bool write(const std::string& folder, const std::string& name, const art::Canvas& picture)
{
    // Binary mode keeps the line ends as plain \n on every platform. The folder must exist, since
    // opening a stream does not create it.
    std::ofstream out(folder + "/" + name + ".xpm", std::ios::binary);
    // The prefix makes a valid C identifier out of names such as "21", which start with a digit.
    out << picture.toXpm("tovrask_" + name);
    // Closing flushes the buffer, so the check below also catches a late failure such as a full
    // disk.
    out.close();
    if (!out) {
        std::cerr << "artgen: cannot write " << folder << "/" << name << ".xpm\n";
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: artgen OUTPUT_FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = write(folder, "21", art::hiddenCode());
    // write stands left of && so that it still runs after an earlier failure.
    ok = write(folder, "24", art::board()) && ok;
    for (const int size : art::kIconSizes)
        ok = write(folder, "icon" + std::to_string(size), art::icon(size)) && ok;
    ok = write(folder, "title", art::title()) && ok;
    ok = write(folder, "fighter", art::fighter()) && ok;
    return ok ? 0 : 1;
}

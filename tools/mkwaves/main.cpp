// mkwaves: synthesises the game's four cue sounds as 16-bit mono 22050 Hz PCM wave files.
// (Usage: mkwaves OUTPUT_DIR; writes start.wav, guess.wav, timeup.wav and exit.wav there.)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
// Loud enough to hear over a game, well clear of clipping.
constexpr double kPeak = 0.5;

struct Partial {
    double ratio; // of the note's frequency
    double level;
};

// A struck, bell-like tone: mostly the fundamental with a little of the octave and twelfth.
const std::vector<Partial> kBell = {{1.0, 1.0}, {2.0, 0.25}, {3.0, 0.08}};
// A soft buzzer: odd harmonics, rolled off, so it reads as a warning without rasping.
const std::vector<Partial> kBuzzer = {{1.0, 1.0}, {3.0, 0.22}, {5.0, 0.08}};
// A wooden tick: a high fundamental and an inharmonic overtone.
const std::vector<Partial> kWood = {{1.0, 1.0}, {2.76, 0.35}};

struct Note {
    double start;    // seconds
    double length;   // seconds
    double freq;     // Hz
    double decay;    // time constant in seconds; 0 holds the level
    double attack;   // seconds of raised-cosine fade-in
    double release;  // seconds of raised-cosine fade-out at the end of the note
    const std::vector<Partial>* partials;
};

double fade(double t, double span)
{
    if (span <= 0 || t >= span)
        return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * std::max(t, 0.0) / span);
}

// Mixes the notes and scales the result to kPeak; every note begins and ends at zero level,
// so the file has no clicks.
std::vector<int16_t> render(const std::vector<Note>& notes)
{
    double total = 0;
    for (const Note& n : notes)
        total = std::max(total, n.start + n.length);
    std::vector<double> mix(size_t(std::ceil(total * kRate)), 0.0);
    for (const Note& n : notes) {
        const size_t first = size_t(n.start * kRate);
        const size_t count = size_t(n.length * kRate);
        for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
            const double t = double(i) / kRate;
            double level = fade(t, n.attack) * fade(n.length - t, n.release);
            if (n.decay > 0)
                level *= std::exp(-t / n.decay);
            double s = 0;
            for (const Partial& p : *n.partials)
                s += p.level * std::sin(2 * kPi * n.freq * p.ratio * t);
            mix[first + i] += level * s;
        }
    }
    double peak = 0;
    for (double s : mix)
        peak = std::max(peak, std::abs(s));
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = int16_t(std::lround(mix[i] / peak * kPeak * 32767));
    return out;
}

void putU32(std::string& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(char((v >> (8 * i)) & 0xff));
}

void putU16(std::string& b, uint16_t v)
{
    b.push_back(char(v & 0xff));
    b.push_back(char(v >> 8));
}

bool writeWave(const std::string& path, const std::vector<int16_t>& samples)
{
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::string b = "RIFF";
    putU32(b, 36 + dataBytes);
    b += "WAVEfmt ";
    putU32(b, 16);
    putU16(b, 1); // PCM
    putU16(b, 1); // mono
    putU32(b, kRate);
    putU32(b, kRate * 2);
    putU16(b, 2);
    putU16(b, 16);
    b += "data";
    putU32(b, dataBytes);
    for (int16_t s : samples)
        putU16(b, uint16_t(s));
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(b.data(), std::streamsize(b.size()));
    return bool(f);
}

// Four bell notes `step` seconds apart, each `length` long but the last, which rings for `last`.
std::vector<Note> bellRun(const double (&freqs)[4], double step, double length, double last,
                          double decay, double release)
{
    std::vector<Note> notes;
    for (int i = 0; i < 4; ++i)
        notes.push_back(
            {step * i, i == 3 ? last : length, freqs[i], decay, 0.006, release, &kBell});
    return notes;
}

// C major, rising: the game begins.
std::vector<Note> startCue()
{
    return bellRun({523.25, 659.26, 783.99, 1046.50}, 0.09, 0.30, 0.42, 0.16, 0.04);
}

// One short tick: a line has been placed.
std::vector<Note> guessCue()
{
    return {{0.0, 0.09, 1318.5, 0.025, 0.002, 0.02, &kWood}};
}

// Two-tone alarm, twice: the line has run out of time.
std::vector<Note> timeupCue()
{
    std::vector<Note> notes;
    for (int i = 0; i < 4; ++i)
        notes.push_back({0.14 * i, 0.12, i % 2 ? 659.26 : 880.0, 0.0, 0.008, 0.012, &kBuzzer});
    return notes;
}

// Falling back down: the game is over.
std::vector<Note> exitCue()
{
    return bellRun({783.99, 659.26, 523.25, 392.00}, 0.13, 0.32, 0.45, 0.2, 0.05);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkwaves OUTPUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const struct {
        const char* name;
        std::vector<Note> notes;
    } cues[] = {{"start.wav", startCue()},
                {"guess.wav", guessCue()},
                {"timeup.wav", timeupCue()},
                {"exit.wav", exitCue()}};
    for (const auto& cue : cues) {
        const std::string path = dir + "/" + cue.name;
        if (!writeWave(path, render(cue.notes))) {
            std::fprintf(stderr, "mkwaves: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

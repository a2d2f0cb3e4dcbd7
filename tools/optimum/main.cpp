// Finds the strategy that takes the fewest lines on average over all 1,680 codes, always within
// eight lines, by a complete branch and bound that proves no strategy takes fewer; also proves
// that no strategy finds every code within five lines. Writes the strategy as a text file.
//
//   optimum [--threads N] [--greedy] [--out FILE]
//   optimum --check
//
// --greedy writes the quick strategy that seeds the search, without the search. --check holds
// the search to a plain one that tries every guess, on small sets, and says if they agree.
//
// The search: cost(S) is the fewest lines, summed over the codes of S, that finding every code
// of S takes from here (this line counted), with the lines left. cost(S) = |S| + the least,
// over every guess g (a code of S or not), of the sum of cost() over the sets that g's answers
// leave (the winning answer leaves nothing to pay). It is a depth-first branch and bound:
// - a set of m codes costs at least what a tree pays in which each guess finds at most one code
//   and has at most 13 answers other than the win (the most any guess gets), line by line;
// - a guess on S is bounded by |S| plus that bound of each of its answers' sets; before any of
//   those sets is searched, the larger ones are bounded one guess further (the least, over every
//   next guess, of its own such bound); then they are searched largest first, each with what is
//   left of the best guess's cost so far, and the guess is dropped as soon as the sum reaches it;
// - guesses that the earlier guesses' symmetries make alike are tried once: pieces in no earlier
//   guess are interchangeable, and cell permutations go with relabellings of the pieces that fix
//   every earlier guess; so are guesses that split the set into the same parts, and a guess that
//   splits nothing is never tried;
// - every first guess is alike, so the search starts from 0123; each of its answers is a search
//   of its own, and threads take its second guesses in turn.
// Nothing is left out that could do better, so the cost found is the least there is. Where
// guesses cost the same, the strategy keeps the one the search tries first: the best bound,
// then a code still possible, then the most answers, then the order of their splits.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kCells = 4;
constexpr int kPieces = 8;
constexpr int kCodes = 1680;
constexpr int kMaxLines = 8;
constexpr int kKeys = 25;            // exact * 5 + common
constexpr int kWin = 4 * 5 + 4;      // four in their places
constexpr int kInf = 1 << 28;

using Code = std::array<int, kCells>;
using Set = std::vector<std::uint16_t>; // places in `codes`, ascending

std::vector<Code> codes;                 // every code, its pieces read left to right ascending
std::vector<std::uint8_t> answerTable;   // answerTable[g * kCodes + s]
int maxOtherAnswers = 0;                 // answers a guess can get other than the win

const std::uint8_t* row(int guess) { return answerTable.data() + static_cast<size_t>(guess) * kCodes; }

int score(const Code& g, const Code& s)
{
    int exact = 0, common = 0;
    for (int i = 0; i < kCells; ++i) {
        exact += g[i] == s[i];
        for (int j = 0; j < kCells; ++j)
            common += g[i] == s[j];
    }
    return exact * 5 + common;
}

void makeTables()
{
    for (int a = 0; a < kPieces; ++a)
        for (int b = 0; b < kPieces; ++b)
            for (int c = 0; c < kPieces; ++c)
                for (int d = 0; d < kPieces; ++d)
                    if (a != b && a != c && a != d && b != c && b != d && c != d)
                        codes.push_back({a, b, c, d});
    answerTable.resize(static_cast<size_t>(kCodes) * kCodes);
    std::array<bool, kKeys> seen{};
    for (int g = 0; g < kCodes; ++g)
        for (int s = 0; s < kCodes; ++s)
            seen[answerTable[static_cast<size_t>(g) * kCodes + s] = score(codes[g], codes[s])] = true;
    for (int k = 0; k < kKeys; ++k)
        maxOtherAnswers += seen[k] && k != kWin;
}

// lowerBound[d][m]: the fewest lines m codes can take with d lines left, in a tree where each
// guess finds at most one code and has at most maxOtherAnswers other answers; kInf if no such
// tree fits in d lines.
std::array<std::vector<int>, kMaxLines + 1> lowerBound;

void makeBounds()
{
    for (int d = 0; d <= kMaxLines; ++d) {
        lowerBound[d].assign(kCodes + 1, kInf);
        lowerBound[d][0] = 0;
        for (int m = 1; m <= kCodes; ++m) {
            long sum = 0, level = 1;
            int left = m, line = 1;
            while (left > 0 && line <= d) {
                const long here = std::min<long>(left, level);
                sum += here * line;
                left -= static_cast<int>(here);
                level = std::min<long>(level * maxOtherAnswers, kCodes);
                ++line;
            }
            if (left == 0)
                lowerBound[d][m] = static_cast<int>(sum);
        }
    }
}

int bound(size_t m, int linesLeft) { return lowerBound[linesLeft][m]; }

// A sum of costs that stays at kInf once a part of it cannot be done.
int plus(int a, int b) { return std::min(kInf, a + b); }

// ---- symmetry ----------------------------------------------------------------------------

// A cell permutation with the piece relabelling it needs to fix every earlier guess; pieces in
// no earlier guess (tau -1) may go to any such piece.
struct Symmetry {
    std::array<int, kCells> cell;  // cell i goes to cell[i]
    std::array<int, kPieces> tau;  // piece p goes to tau[p]; -1 for a free piece
};

std::vector<std::array<int, kCells>> cellPermutations()
{
    std::vector<std::array<int, kCells>> out;
    std::array<int, kCells> p{0, 1, 2, 3};
    do
        out.push_back(p);
    while (std::next_permutation(p.begin(), p.end()));
    return out;
}

std::vector<Symmetry> symmetries(const std::vector<int>& path, unsigned& used)
{
    static const std::vector<std::array<int, kCells>> perms = cellPermutations();
    used = 0;
    for (int g : path)
        for (int p : codes[g])
            used |= 1u << p;
    std::vector<Symmetry> out;
    for (const auto& perm : perms) {
        Symmetry s{perm, {}};
        s.tau.fill(-1);
        std::array<int, kPieces> inverse;
        inverse.fill(-1);
        bool ok = true;
        for (int g : path) {
            const Code& c = codes[g];
            for (int i = 0; i < kCells && ok; ++i) {
                const int from = c[i], to = c[perm[i]];
                if (s.tau[from] < 0 && inverse[to] < 0) {
                    s.tau[from] = to;
                    inverse[to] = from;
                } else {
                    ok = s.tau[from] == to && inverse[to] == from;
                }
            }
        }
        if (ok)
            out.push_back(s);
    }
    return out;
}

int codeNumber(const Code& c) { return ((c[0] * 8 + c[1]) * 8 + c[2]) * 8 + c[3]; }

// The guesses, one of each class of guesses the symmetries make alike: the least of its class.
std::vector<int> distinctGuesses(const std::vector<int>& path)
{
    unsigned used = 0;
    const std::vector<Symmetry> syms = symmetries(path, used);
    std::vector<int> freePieces;
    for (int p = 0; p < kPieces; ++p)
        if (!(used >> p & 1))
            freePieces.push_back(p);
    std::vector<int> out;
    for (int x = 0; x < kCodes; ++x) {
        const Code& c = codes[x];
        const int self = codeNumber(c);
        bool least = true;
        for (const Symmetry& s : syms) {
            Code y;
            for (int i = 0; i < kCells; ++i)
                y[s.cell[i]] = s.tau[c[i]] >= 0 ? s.tau[c[i]] : -1;
            size_t next = 0;
            for (int i = 0; i < kCells; ++i)
                if (y[i] < 0)
                    y[i] = freePieces[next++];
            if (codeNumber(y) < self) {
                least = false;
                break;
            }
        }
        if (least)
            out.push_back(x);
    }
    return out;
}

// ---- the search --------------------------------------------------------------------------

struct Candidate {
    int guess;
    int lower;    // |S| plus the bounds of its answers' sets
    int parts;
    const std::uint8_t* keys; // the answer of each code of S
    bool mayWin = false;      // the guess is a code of S
};

struct MemoKey {
    int linesLeft;
    Set set;
    bool operator==(const MemoKey&) const = default;
};
struct MemoHash {
    size_t operator()(const MemoKey& k) const
    {
        std::uint64_t h = 1469598103934665603ull ^ static_cast<unsigned>(k.linesLeft);
        for (std::uint16_t c : k.set)
            h = (h ^ c) * 1099511628211ull;
        return static_cast<size_t>(h);
    }
};
struct MemoEntry {
    int lower = 0;    // the set costs at least this
    bool exact = false;
    int guess = -1;   // with exact: a guess that costs `lower`
};

struct Stats {
    long nodes = 0; // sets searched
};

// One thread's search: its own memory of sets already solved or bounded.
class Searcher {
public:
    Stats stats;

    // Thrown from a search whose budget is out of date: the value watched has changed.
    struct Outdated {};
    void watch(const std::atomic<std::int64_t>* value, std::int64_t seen)
    {
        watched_ = value;
        seen_ = seen;
    }

    // The cost of S with linesLeft lines left if it is below `budget`, with a guess that reaches
    // it in *guess; otherwise a number at least `budget` that S is proven to cost at least.
    int solve(const Set& s, int linesLeft, int budget, std::vector<int>& path, int* guess = nullptr)
    {
        const size_t n = s.size();
        const int floor0 = bound(n, linesLeft);
        if (n == 1) {
            if (guess)
                *guess = s[0];
            return floor0;
        }
        if (floor0 >= budget)
            return floor0;
        if (n == 2) {
            // The lower code: found at once, or the other one on the next line.
            if (guess)
                *guess = s[0];
            return floor0;
        }
        ++stats.nodes;
        const bool remember = n >= 3 && n <= kMemoLargest;
        int known = floor0;
        if (remember) {
            auto it = memo_.find(MemoKey{linesLeft, s});
            if (it != memo_.end()) {
                const MemoEntry& e = it->second;
                if (e.exact || e.lower >= budget) {
                    if (guess)
                        *guess = e.guess;
                    return e.lower;
                }
                known = std::max(known, e.lower);
            }
        }

        std::vector<std::uint8_t> keys;
        std::vector<Candidate> cands;
        candidates(s, linesLeft, path, keys, cands);

        int best = budget;
        int bestGuess = -1;
        int lower = kInf; // the least any guess was shown to cost
        for (const Candidate& c : cands) {
            if (c.lower >= best) {
                lower = std::min(lower, c.lower);
                break;
            }
            if (watched_ && watched_->load(std::memory_order_relaxed) != seen_)
                throw Outdated{};
            const int cost = tryGuess(s, linesLeft, c, best, path);
            lower = std::min(lower, cost);
            if (cost < best) {
                best = cost;
                bestGuess = c.guess;
                if (best <= known)
                    break; // no guess does better than the bound
            }
        }
        const bool exact = bestGuess >= 0;
        const int result = exact ? best : std::max(lower, budget);
        if (remember) {
            if (memo_.size() > kMemoEntries)
                memo_.clear();
            MemoEntry& e = memo_[MemoKey{linesLeft, s}];
            e.lower = std::max(e.lower, result);
            e.exact = exact;
            e.guess = bestGuess;
        }
        if (guess)
            *guess = bestGuess;
        return result;
    }

    // The cost of guess c on S if it is below `best`, otherwise a number at least `best` that
    // it is proven to cost at least.
    int tryGuess(const Set& s, int linesLeft, const Candidate& c, int best, std::vector<int>& path)
    {
        std::array<Set, kKeys> parts;
        split(s, c, parts);
        std::array<int, kKeys> order;
        int count = 0;
        for (int k = 0; k < kKeys; ++k)
            if (k != kWin && !parts[k].empty())
                order[count++] = k;
        std::stable_sort(order.begin(), order.begin() + count,
                         [&](int a, int b) { return parts[a].size() > parts[b].size(); });
        int total = c.lower;
        path.push_back(c.guess);
        // First what one more guess is sure to cost on each larger answer: most guesses that
        // lose, lose there, before any answer is searched through.
        std::array<int, kKeys> floors;
        for (int i = 0; i < count; ++i) {
            const Set& part = parts[order[i]];
            floors[i] = bound(part.size(), linesLeft - 1);
            if (part.size() >= kLookAhead && total < best) {
                const int ahead = oneGuessBound(part, linesLeft - 1, path);
                total += ahead - floors[i];
                floors[i] = ahead;
            }
        }
        for (int i = 0; i < count && total < best; ++i) {
            const Set& part = parts[order[i]];
            const int cost = solve(part, linesLeft - 1, best - (total - floors[i]), path);
            total += cost - floors[i];
        }
        path.pop_back();
        return total;
    }

    // The least that S costs whatever the next guess: |S| plus the bounds of its answers' sets,
    // for the guess that makes that least.
    int oneGuessBound(const Set& s, int linesLeft, const std::vector<int>& path)
    {
        const size_t n = s.size();
        if (bound(n, linesLeft) >= kInf)
            return kInf;
        int least = kInf;
        for (int g : guessesAfter(path)) {
            const std::uint8_t* r = row(g);
            std::array<int, kKeys> counts{};
            for (size_t i = 0; i < n; ++i)
                ++counts[r[s[i]]];
            int lower = static_cast<int>(n);
            for (int key = 0; key < kKeys; ++key)
                if (counts[key] && key != kWin)
                    lower = plus(lower, counts[key] == static_cast<int>(n) ? kInf : bound(counts[key], linesLeft - 1));
            least = std::min(least, lower);
        }
        return std::max(least, bound(n, linesLeft));
    }

    static void split(const Set& s, const Candidate& c, std::array<Set, kKeys>& parts)
    {
        for (size_t i = 0; i < s.size(); ++i)
            parts[c.keys[i]].push_back(s[i]);
    }

    // Every guess worth trying on S, one of each symmetry class and of each split; `keys` holds
    // their answers. In the order the search tries them, which decides between guesses that
    // cost the same: the best bound first, then a guess of S, then the most answers.
    void candidates(const Set& s, int linesLeft, const std::vector<int>& path,
                    std::vector<std::uint8_t>& keys, std::vector<Candidate>& out)
    {
        const size_t n = s.size();
        const std::vector<int>& guesses = guessesAfter(path);
        keys.resize(guesses.size() * n);
        out.clear();
        for (size_t gi = 0; gi < guesses.size(); ++gi) {
            const int g = guesses[gi];
            std::uint8_t* k = keys.data() + gi * n;
            const std::uint8_t* r = row(g);
            std::array<int, kKeys> counts{};
            for (size_t i = 0; i < n; ++i)
                ++counts[k[i] = r[s[i]]];
            int lower = static_cast<int>(n), parts = 0;
            bool useless = false;
            for (int key = 0; key < kKeys; ++key) {
                if (!counts[key])
                    continue;
                ++parts;
                if (key == kWin)
                    continue;
                if (counts[key] == static_cast<int>(n))
                    useless = true; // learns nothing
                lower = plus(lower, bound(counts[key], linesLeft - 1));
            }
            if (useless || lower >= kInf)
                continue;
            out.push_back({g, lower, parts, k, counts[kWin] > 0});
        }
        std::sort(out.begin(), out.end(), [n](const Candidate& a, const Candidate& b) {
            if (a.lower != b.lower)
                return a.lower < b.lower;
            // A guess that may win goes first, as the game's reference strategy would have it.
            if (a.mayWin != b.mayWin)
                return a.mayWin;
            if (a.parts != b.parts)
                return a.parts > b.parts;
            return std::memcmp(a.keys, b.keys, n) < 0;
        });
        out.erase(std::unique(out.begin(), out.end(),
                              [n](const Candidate& a, const Candidate& b) {
                                  return std::memcmp(a.keys, b.keys, n) == 0;
                              }),
                  out.end());
    }

private:
    const std::atomic<std::int64_t>* watched_ = nullptr;
    std::int64_t seen_ = 0;

    // distinctGuesses(path), kept for the sets that follow the same guesses, one path a length.
    const std::vector<int>& guessesAfter(const std::vector<int>& path)
    {
        if (guessCache_.size() <= path.size())
            guessCache_.resize(path.size() + 1);
        auto& [cachedPath, guesses] = guessCache_[path.size()];
        if (guesses.empty() || cachedPath != path) {
            cachedPath = path;
            guesses = distinctGuesses(path);
        }
        return guesses;
    }

    // Answers' sets at least this large are bounded a guess ahead before any is searched.
    static constexpr size_t kLookAhead = 8;
    std::vector<std::pair<std::vector<int>, std::vector<int>>> guessCache_; // by path length
    static constexpr size_t kMemoLargest = 120;
    static constexpr size_t kMemoEntries = 4'000'000;
    std::unordered_map<MemoKey, MemoEntry, MemoHash> memo_;
};

// ---- the strategy ------------------------------------------------------------------------

struct Node {
    int guess = -1;
    std::vector<std::pair<int, std::unique_ptr<Node>>> children; // by answer, ascending
};

// The strategy the searcher proves for S: the guess it found at each set, and its answers.
std::unique_ptr<Node> build(Searcher& searcher, const Set& s, int linesLeft, std::vector<int>& path)
{
    auto node = std::make_unique<Node>();
    searcher.solve(s, linesLeft, kInf, path, &node->guess);
    std::array<Set, kKeys> parts;
    for (std::uint16_t c : s)
        parts[row(node->guess)[c]].push_back(c);
    path.push_back(node->guess);
    for (int k = 0; k < kKeys; ++k)
        if (k != kWin && !parts[k].empty())
            node->children.emplace_back(k, build(searcher, parts[k], linesLeft - 1, path));
    path.pop_back();
    return node;
}

// A quick strategy: at each set the guess the search would try first; the search starts from
// its cost.
std::unique_ptr<Node> greedy(const Set& s, int linesLeft, std::vector<int>& path, int& cost)
{
    auto node = std::make_unique<Node>();
    if (s.size() == 1) {
        node->guess = s[0];
        cost = 1;
        return node;
    }
    Searcher scratch;
    std::vector<std::uint8_t> keys;
    std::vector<Candidate> cands;
    scratch.candidates(s, linesLeft, path, keys, cands);
    if (cands.empty()) {
        std::fprintf(stderr, "the quick strategy finds no guess for %zu codes with %d lines left\n",
                     s.size(), linesLeft);
        std::exit(1);
    }
    const Candidate* pick = &cands.front();
    node->guess = pick->guess;
    std::array<Set, kKeys> parts;
    Searcher::split(s, *pick, parts);
    cost = static_cast<int>(s.size());
    path.push_back(node->guess);
    for (int k = 0; k < kKeys; ++k) {
        if (k != kWin && !parts[k].empty()) {
            int c = 0;
            node->children.emplace_back(k, greedy(parts[k], linesLeft - 1, path, c));
            cost += c;
        }
    }
    path.pop_back();
    return node;
}

// Plays the strategy against every code, with the scorer above, and counts on which line each
// is found; false if some code is not found within eight lines.
bool replay(const Node& root, std::vector<int>& foundOn)
{
    foundOn.assign(kMaxLines + 1, 0);
    for (int secret = 0; secret < kCodes; ++secret) {
        const Node* node = &root;
        int line = 1;
        for (;; ++line) {
            if (line > kMaxLines || !node)
                return false;
            if (node->guess == secret)
                break;
            const int key = score(codes[node->guess], codes[secret]);
            const Node* next = nullptr;
            for (const auto& [k, child] : node->children)
                if (k == key)
                    next = child.get();
            node = next;
        }
        ++foundOn[line];
    }
    return true;
}

std::string codeText(int c)
{
    std::string t;
    for (int p : codes[c])
        t += static_cast<char>('0' + p);
    return t;
}

void writeNode(std::FILE* f, const Node& node, int depth, int key)
{
    std::fprintf(f, "%*s", 2 * depth, "");
    if (depth > 0)
        std::fprintf(f, "r%dy%d ", key / 5, key % 5 - key / 5);
    std::fprintf(f, "%s\n", codeText(node.guess).c_str());
    for (const auto& [k, child] : node.children)
        writeNode(f, *child, depth + 1, k);
}

// Feasibility: can every code of S be found within linesLeft lines?
bool feasible(const Set& s, int linesLeft, std::vector<int>& path, Searcher& scratch)
{
    if (bound(s.size(), linesLeft) >= kInf)
        return false;
    if (s.size() <= 1)
        return true;
    std::vector<std::uint8_t> keys;
    std::vector<Candidate> cands;
    scratch.candidates(s, linesLeft, path, keys, cands);
    for (const Candidate& c : cands) {
        std::array<Set, kKeys> parts;
        Searcher::split(s, c, parts);
        path.push_back(c.guess);
        bool all = true;
        for (int k = 0; k < kKeys && all; ++k)
            if (k != kWin && !parts[k].empty())
                all = feasible(parts[k], linesLeft - 1, path, scratch);
        path.pop_back();
        if (all)
            return true;
    }
    return false;
}

// The cost of S the slow way, for --check: every guess tried, with no bound but the best guess
// so far, no symmetry, each set once.
int plainCost(const Set& s, int linesLeft, std::map<std::pair<int, Set>, int>& seen)
{
    if (s.empty())
        return 0;
    if (linesLeft == 0)
        return kInf;
    if (s.size() == 1)
        return 1;
    const auto key = std::make_pair(linesLeft, s);
    if (const auto it = seen.find(key); it != seen.end())
        return it->second;
    int best = kInf;
    for (int g = 0; g < kCodes; ++g) {
        std::array<Set, kKeys> parts;
        for (std::uint16_t c : s)
            parts[row(g)[c]].push_back(c);
        if (parts[row(g)[s[0]]].size() == s.size() && row(g)[s[0]] != kWin)
            continue; // learns nothing: the same set, a line later
        long total = static_cast<long>(s.size());
        for (int k = 0; k < kKeys && total < best; ++k)
            if (k != kWin)
                total += plainCost(parts[k], linesLeft - 1, seen);
        best = static_cast<int>(std::min<long>(best, total));
    }
    seen[key] = best;
    return best;
}

// --check: the search against plainCost() on sets of up to nine codes that a few random
// guesses leave, with few and many lines left; true if they all agree.
bool selfCheck()
{
    std::uint64_t random = 88172645463325252ull;
    auto next = [&random](int below) {
        random ^= random << 13, random ^= random >> 7, random ^= random << 17;
        return static_cast<int>(random % static_cast<std::uint64_t>(below));
    };
    int checked = 0, wrong = 0;
    while (checked < 150) {
        std::vector<int> path;
        const int secret = next(kCodes);
        Set s;
        const int lines = 2 + next(2);
        for (int i = 0; i < lines; ++i)
            path.push_back(i == 0 ? 0 : next(kCodes));
        for (int c = 0; c < kCodes; ++c) {
            bool agrees = true;
            for (int g : path)
                agrees = agrees && row(g)[c] == row(g)[secret];
            if (agrees)
                s.push_back(static_cast<std::uint16_t>(c));
        }
        if (s.size() < 3 || s.size() > 9)
            continue;
        const int linesLeft = 2 + checked % 3;
        std::map<std::pair<int, Set>, int> seen;
        const int plain = plainCost(s, linesLeft, seen);
        Searcher searcher;
        const int found = searcher.solve(s, linesLeft, kInf, path);
        // Below a budget the search either finds the cost or proves the budget too low.
        const int tight = searcher.solve(s, linesLeft, plain, path);
        const bool ok = found == plain && (plain >= kInf || tight >= plain);
        if (!ok)
            std::printf("%zu codes, %d lines left: the search says %d, every guess tried %d\n",
                        s.size(), linesLeft, found, plain);
        wrong += !ok;
        ++checked;
    }
    std::printf("checked %d sets against a search of every guess: %d disagree\n", checked, wrong);
    return wrong == 0;
}

double secondsSince(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

} // namespace

int main(int argc, char** argv)
{
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool greedyOnly = false;
    bool check = false;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--threads" && i + 1 < argc)
            threads = std::max(1, std::atoi(argv[++i]));
        else if (a == "--greedy")
            greedyOnly = true;
        else if (a == "--check")
            check = true;
        else if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else {
            std::fprintf(stderr, "usage: optimum [--threads N] [--greedy] [--out FILE] | --check\n");
            return 2;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    makeTables();
    makeBounds();
    if (check)
        return selfCheck() ? 0 : 1;

    // Every first guess is the same as any other up to the symmetries: 0123.
    std::vector<int> path;
    if (distinctGuesses(path).size() != 1) {
        std::fprintf(stderr, "the first guesses are not all alike\n");
        return 1;
    }
    const int first = 0;
    Set all(kCodes);
    for (int i = 0; i < kCodes; ++i)
        all[i] = static_cast<std::uint16_t>(i);
    std::array<Set, kKeys> parts;
    for (std::uint16_t c : all)
        parts[row(first)[c]].push_back(c);
    std::vector<int> keys;
    for (int k = 0; k < kKeys; ++k)
        if (k != kWin && !parts[k].empty())
            keys.push_back(k);

    // The quick strategy for each answer to the first guess: the bound to beat.
    const std::vector<int> rootPath{first};
    std::vector<std::unique_ptr<Node>> best(kKeys);
    std::vector<std::atomic<int>> bestCost(kKeys);
    int greedyTotal = kCodes;
    for (int k : keys) {
        std::vector<int> p = rootPath;
        int cost = 0;
        best[k] = greedy(parts[k], kMaxLines - 1, p, cost);
        bestCost[k] = cost;
        greedyTotal += cost;
    }
    std::printf("quick strategy: %d lines\n", greedyTotal);

    bool proven = false;
    bool withinFive = true;
    if (!greedyOnly) {
        // Tasks: each answer to the first guess with each second guess worth trying on it,
        // largest sets first, best bound first; threads take them in turn. Each answer keeps
        // its best cost with the first task (in this order) that reaches it, so that the
        // strategy written does not depend on which thread was quicker.
        struct Task {
            int key;
            int guess;
            int lower;
        };
        std::vector<Task> tasks;
        Searcher planner;
        for (int k : keys) {
            std::vector<std::uint8_t> kk;
            std::vector<Candidate> cands;
            std::vector<int> p = rootPath;
            planner.candidates(parts[k], kMaxLines - 1, p, kk, cands);
            for (const Candidate& c : cands)
                tasks.push_back({k, c.guess, c.lower});
        }
        std::stable_sort(tasks.begin(), tasks.end(), [&](const Task& a, const Task& b) {
            return parts[a.key].size() > parts[b.key].size();
        });
        std::printf("%zu second guesses to try over %zu answers, %d threads\n", tasks.size(),
                    keys.size(), threads);
        // cost << 20 | task, for each answer; the quick strategy's cost comes with no task.
        constexpr std::int64_t kNoTask = (1 << 20) - 1;
        std::vector<std::atomic<std::int64_t>> record(kKeys);
        for (int k : keys)
            record[k] = static_cast<std::int64_t>(bestCost[k]) << 20 | kNoTask;
        std::atomic<size_t> next{0};
        std::mutex lock;
        std::atomic<long> nodes{0};
        std::atomic<int> restarts{0};
        auto work = [&] {
            Searcher searcher;
            for (size_t t; (t = next.fetch_add(1)) < tasks.size();) {
                const Task& task = tasks[t];
                const Set& s = parts[task.key];
                const std::int64_t at = static_cast<std::int64_t>(t);
                std::vector<int> p;
                std::vector<std::uint8_t> answers(s.size());
                for (size_t i = 0; i < s.size(); ++i)
                    answers[i] = row(task.guess)[s[i]];
                const Candidate c{task.guess, task.lower, 0, answers.data()};
                // Another thread's better guess for the same answer lowers what this one must
                // beat: the search starts again with it, from what it remembers.
                int cost = kInf, beat = 0;
                for (bool done = false; !done;) {
                    // The cost to come under to be recorded: a tie goes to the earlier task.
                    const std::int64_t seen = record[task.key];
                    beat = static_cast<int>(seen >> 20) + (at < (seen & kNoTask) ? 1 : 0);
                    if (task.lower >= beat)
                        break;
                    searcher.watch(&record[task.key], seen);
                    try {
                        p = rootPath;
                        cost = searcher.tryGuess(s, kMaxLines - 1, c, beat, p);
                        done = true;
                    } catch (const Searcher::Outdated&) {
                        ++restarts;
                    }
                }
                searcher.watch(nullptr, 0);
                if (cost >= beat)
                    continue;
                const std::int64_t mine = static_cast<std::int64_t>(cost) << 20 | at;
                bool recorded = false;
                for (std::int64_t r = record[task.key];
                     mine < r && !(recorded = record[task.key].compare_exchange_weak(r, mine));)
                    ;
                if (recorded) {
                    std::lock_guard<std::mutex> g(lock);
                    std::printf("  answer r%dy%d (%zu codes), guess %s: %d lines (at %.1f s)\n",
                                task.key / 5, task.key % 5 - task.key / 5, s.size(),
                                codeText(task.guess).c_str(), cost, secondsSince(start));
                    std::fflush(stdout);
                }
            }
            nodes += searcher.stats.nodes;
        };
        {
            std::vector<std::thread> pool;
            for (int i = 0; i < threads; ++i)
                pool.emplace_back(work);
            for (auto& t : pool)
                t.join();
        }
        std::printf("search done: %.1f s, %ld sets searched, %d searches started again\n",
                    secondsSince(start), nodes.load(), restarts.load());

        // The strategy written down: for each answer the second guess recorded, and below it
        // what a fresh search finds, one answer to a thread.
        std::atomic<size_t> nextKey{0};
        auto write = [&] {
            for (size_t i; (i = nextKey.fetch_add(1)) < keys.size();) {
                const int key = keys[i];
                // Some second guess is the quick strategy's, and reaches at least its cost.
                const Task& task = tasks.at(static_cast<size_t>(record[key] & kNoTask));
                Searcher searcher;
                std::vector<int> p = rootPath;
                auto node = std::make_unique<Node>();
                node->guess = task.guess;
                std::array<Set, kKeys> sub;
                for (std::uint16_t c : parts[key])
                    sub[row(task.guess)[c]].push_back(c);
                p.push_back(task.guess);
                int cost = static_cast<int>(parts[key].size());
                for (int k = 0; k < kKeys; ++k) {
                    if (k != kWin && !sub[k].empty()) {
                        node->children.emplace_back(k, build(searcher, sub[k], kMaxLines - 2, p));
                        cost += searcher.solve(sub[k], kMaxLines - 2, kInf, p);
                    }
                }
                if (cost != static_cast<int>(record[key] >> 20)) {
                    std::fprintf(stderr, "the strategy written costs %d, not %d\n", cost,
                                 static_cast<int>(record[key] >> 20));
                    std::abort();
                }
                best[key] = std::move(node);
            }
        };
        {
            std::vector<std::thread> pool;
            for (int i = 0; i < threads; ++i)
                pool.emplace_back(write);
            for (auto& t : pool)
                t.join();
        }
        proven = true;
        std::printf("strategy written down: %.1f s\n", secondsSince(start));

        // No strategy finds every code within five lines: the first guess is alike for all.
        Searcher scratch;
        for (int k : keys) {
            std::vector<int> p = rootPath;
            if (!feasible(parts[k], 4, p, scratch)) {
                withinFive = false;
                std::printf("answer r%dy%d to the first guess (%zu codes) cannot all be found "
                            "within five lines\n", k / 5, k % 5 - k / 5, parts[k].size());
                break;
            }
        }
        std::printf("within five: %s (%.1f s)\n", withinFive ? "possible" : "impossible",
                    secondsSince(start));
    }

    Node root;
    root.guess = first;
    for (int k : keys)
        root.children.emplace_back(k, std::move(best[k]));
    std::vector<int> foundOn;
    if (!replay(root, foundOn)) {
        std::fprintf(stderr, "the strategy misses a code\n");
        return 1;
    }
    long total = 0;
    int worst = 0;
    for (int line = 1; line <= kMaxLines; ++line) {
        total += static_cast<long>(line) * foundOn[line];
        if (foundOn[line])
            worst = line;
    }
    for (int line = 1; line <= worst; ++line)
        std::printf("lines %d: %d\n", line, foundOn[line]);
    std::printf("total: %ld\naverage: %.4f\nworst: %d\n", total,
                static_cast<double>(total) / kCodes, worst);

    if (!out.empty()) {
        std::FILE* f = std::fopen(out.c_str(), "w");
        if (!f) {
            std::perror(out.c_str());
            return 1;
        }
        if (proven)
            std::fprintf(f, "# The strategy that finds a code in the fewest lines on average over "
                            "all 1,680 codes, always\n# within eight lines, written by "
                            "tools/optimum. Its complete branch and bound proves that\n# no "
                            "strategy takes fewer lines in all%s.\n",
                         withinFive ? "" : ", and that none finds every code within five lines");
        else
            std::fprintf(f, "# A quick strategy written by tools/optimum --greedy, not proven the "
                            "best.\n");
        std::fprintf(f, "# Where guesses cost the same, it keeps the one its search tries first "
                        "(tools/optimum\n# says which).\n");
        std::fprintf(f, "# total %ld lines over %d codes, average %.4f, worst %d\n", total, kCodes,
                     static_cast<double>(total) / kCodes, worst);
        std::fprintf(f, "# codes found on line 1..%d:", worst);
        for (int line = 1; line <= worst; ++line)
            std::fprintf(f, " %d", foundOn[line]);
        std::fprintf(f, "\n#\n"
                        "# One guess a line, its pieces 0..7 from the left cell; the guesses "
                        "after it follow,\n"
                        "# indented two spaces more, each after the answer that leads to it: "
                        "rXyY is X red pegs\n"
                        "# (right piece, right cell) and Y yellow ones (right piece, other cell). "
                        "A guess that\n"
                        "# is the code wins; every other answer it can get has a line below it.\n");
        writeNode(f, root, 0, 0);
        std::fclose(f);
    }
    return 0;
}

// Reads the saved strategy (the resource :/rules/optimum.txt) once, on first use, and counts the
// lines it takes to find each code.
#include "rules/optimum.h"

#include <QFile>

#include <vector>

namespace {

// A guess of the strategy, with the guess that follows each answer (-1: none).
struct StrategyNode {
    Code guess{};
    std::array<int, kAnswerKeys> next{};
};

// "0123" as a code; false for anything else.
bool readCode(QByteArrayView text, Code& code)
{
    if (text.size() != kCells)
        return false;
    for (int i = 0; i < kCells; ++i)
        code[i] = text[i] - '0';
    return codeIndex(code) >= 0;
}

// "r1y2" as an answer key; -1 for anything else.
int readAnswer(QByteArrayView text)
{
    if (text.size() != 4 || text[0] != 'r' || text[2] != 'y')
        return -1;
    const int red = text[1] - '0', yellow = text[3] - '0';
    if (red < 0 || yellow < 0 || red + yellow > kCells || red == kCells)
        return -1;
    return answerKey({red, red + yellow});
}

// The strategy's guesses, the first one first; empty if the file is not as tools/optimum
// writes it: a guess a line, each after the answer that leads to it, indented two spaces for
// each guess before it.
std::vector<StrategyNode> readStrategy()
{
    QFile file(QStringLiteral(":/rules/optimum.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<StrategyNode> nodes;
    std::vector<int> open; // open[d]: the latest guess at depth d
    const QByteArray text = file.readAll();
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        const QByteArrayView line(text.constData() + at, end - at);
        at = end + 1;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        qsizetype indent = 0;
        while (indent < line.size() && line[indent] == ' ')
            ++indent;
        const int depth = static_cast<int>(indent / 2);
        // "0123" for the first guess, "r1y2 0145" for any other.
        const QByteArrayView words = line.sliced(indent);
        StrategyNode node;
        node.next.fill(-1);
        if (indent % 2 != 0 || words.size() != (depth == 0 ? kCells : kCells + 5)
            || (depth > 0 && words[4] != ' ') || !readCode(words.last(kCells), node.guess)
            || depth > static_cast<int>(open.size()) || (depth == 0 && !nodes.empty()))
            return {};
        const int id = static_cast<int>(nodes.size());
        if (depth > 0) {
            const int answer = readAnswer(words.first(4));
            int& slot = nodes[open[depth - 1]].next[answer < 0 ? 0 : answer];
            if (answer < 0 || slot >= 0)
                return {};
            slot = id;
        }
        open.resize(depth);
        open.push_back(id);
        nodes.push_back(node);
    }
    return nodes;
}

// The lines the strategy takes for each code, by its place in allCodes(); 0 where it does not
// find the code within eight lines.
std::vector<int> linesForEveryCode()
{
    const std::vector<StrategyNode> nodes = readStrategy();
    std::vector<int> out(kCodes, 0);
    if (nodes.empty())
        return out;
    const std::vector<Code>& codes = allCodes();
    for (int c = 0; c < kCodes; ++c) {
        int at = 0;
        for (int line = 1; line <= kLines && at >= 0; ++line) {
            if (nodes[at].guess == codes[c]) {
                out[c] = line;
                break;
            }
            at = nodes[at].next[answerKey(scoreGuess(nodes[at].guess, codes[c]))];
        }
    }
    return out;
}

} // namespace

int optimumLines(const Code& secret)
{
    static const std::vector<int> lines = linesForEveryCode();
    const int index = codeIndex(secret);
    return index < 0 ? 0 : lines[index];
}

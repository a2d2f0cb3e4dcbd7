// The lines the saved optimal strategy (rules/optimum.txt) takes for each code, read by the tests
// on their own, with nothing of the game's reader: the figures of the record are held to it.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace testsupport {

// The saved strategy read here on its own: each line "  ... rXyY GGGG" at two spaces a level;
// the lines it takes for a code are the depth at which the code is itself the guess, following
// the answers the code gives.
inline std::map<QString, int> parFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    struct Node {
        QString guess;
        std::map<QString, int> next;
    };
    std::vector<Node> nodes;
    std::vector<int> atDepth;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        if (raw.isEmpty() || raw.startsWith('#'))
            continue;
        const QString line = QString::fromLatin1(raw);
        const int depth = int(line.size() - line.trimmed().size()) / 2;
        const QStringList words = line.trimmed().split(u' ');
        nodes.push_back({words.last(), {}});
        if (depth > 0)
            nodes[atDepth[depth - 1]].next[words.first()] = int(nodes.size()) - 1;
        atDepth.resize(depth);
        atDepth.push_back(int(nodes.size()) - 1);
    }
    std::map<QString, int> par;
    for (int a = 0; a < 8; ++a)
        for (int b = 0; b < 8; ++b)
            for (int c = 0; c < 8; ++c)
                for (int d = 0; d < 8; ++d) {
                    if (a == b || a == c || a == d || b == c || b == d || c == d)
                        continue;
                    const QString code = QStringLiteral("%1%2%3%4").arg(a).arg(b).arg(c).arg(d);
                    int at = 0;
                    for (int n = 1; n <= 8; ++n) {
                        const QString& g = nodes[at].guess;
                        if (g == code) {
                            par[code] = n;
                            break;
                        }
                        int red = 0, yellow = 0;
                        for (int i = 0; i < 4; ++i)
                            red += g[i] == code[i], yellow += g[i] != code[i] && code.contains(g[i]);
                        at = nodes[at].next[QStringLiteral("r%1y%2").arg(red).arg(yellow)];
                    }
                }
    return par;
}

} // namespace testsupport

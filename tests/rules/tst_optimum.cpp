// The saved optimal strategy (rules/optimum.txt) replayed here against every code, with a
// reader and a scorer of this test's own: it finds each code within eight lines, its figures
// are those that rules/optimum.h and the README state, and the game's reading agrees.
#include "rules/optimum.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <map>
#include <memory>

namespace {

struct Guess {
    QString pieces;                          // "0123"
    std::map<QString, Guess*> after;         // "r1y2" -> the guess after that answer
    int reached = 0;                         // codes that came to this guess
};

// The pegs as a player counts them, written as the file writes an answer: "r1y2".
QString pegs(const QString& guess, const QString& secret)
{
    int red = 0, yellow = 0;
    for (int i = 0; i < 4; ++i) {
        if (guess[i] == secret[i])
            ++red;
        else if (secret.contains(guess[i]))
            ++yellow;
    }
    return QStringLiteral("r%1y%2").arg(red).arg(yellow);
}

// Every code written out again here: four different pieces 0..7, as text.
QStringList everyCode()
{
    QStringList out;
    for (int n = 0; n < 8 * 8 * 8 * 8; ++n) {
        const QString c = QStringLiteral("%1%2%3%4").arg(n / 512).arg(n / 64 % 8).arg(n / 8 % 8).arg(n % 8);
        if (QSet<QChar>(c.begin(), c.end()).size() == 4)
            out << c;
    }
    return out;
}

struct Strategy {
    std::vector<std::unique_ptr<Guess>> guesses; // the first guess first
    QStringList header;                          // the comment lines
    QString fault;                               // why the file does not read, if it does not
};

// The file as the tool writes it: a guess a line, indented two spaces a level, each guess but
// the first after the answer that leads to it.
Strategy readFile(const QString& path)
{
    Strategy s;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        s.fault = path + QStringLiteral(" does not open");
        return s;
    }
    const QRegularExpression node(QStringLiteral("^((?:  )*)(?:(r[0-4]y[0-4]) )?([0-7]{4})$"));
    std::vector<Guess*> open;
    int number = 0;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        ++number;
        if (line.startsWith(u'#')) {
            s.header << line;
            continue;
        }
        if (line.isEmpty())
            continue;
        const QRegularExpressionMatch m = node.match(line);
        const size_t depth = m.captured(1).size() / 2;
        if (!m.hasMatch() || depth > open.size() || (depth == 0) != m.captured(2).isEmpty()
            || (depth == 0 && !s.guesses.empty())) {
            s.fault = QStringLiteral("line %1 does not read: %2").arg(number).arg(line);
            return s;
        }
        auto guess = std::make_unique<Guess>();
        guess->pieces = m.captured(3);
        if (depth > 0) {
            Guess*& slot = open[depth - 1]->after[m.captured(2)];
            if (slot) {
                s.fault = QStringLiteral("line %1 repeats an answer").arg(number);
                return s;
            }
            slot = guess.get();
        }
        open.resize(depth);
        open.push_back(guess.get());
        s.guesses.push_back(std::move(guess));
    }
    if (s.guesses.empty())
        s.fault = QStringLiteral("no guess");
    return s;
}

// How many lines the strategy takes for each code; 0 where it does not find it in eight.
std::map<QString, int> replay(const Strategy& s)
{
    std::map<QString, int> lines;
    for (const QString& code : everyCode()) {
        Guess* at = s.guesses.front().get();
        lines[code] = 0;
        for (int line = 1; line <= 8 && at; ++line) {
            ++at->reached;
            if (at->pieces == code) {
                lines[code] = line;
                break;
            }
            const auto next = at->after.find(pegs(at->pieces, code));
            at = next == at->after.end() ? nullptr : next->second;
        }
    }
    return lines;
}

} // namespace

class TstOptimum : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyCodeFoundWithinEightLines();
    void figuresAreThoseOfTheHeaderAndTheFile();
    void gameReadsTheSameLines();
    void readmeStatesTheFigures();

private:
    Strategy strategy_;
    std::map<QString, int> lines_;
    std::map<int, int> foundOn_; // line -> codes found on it
    int total_ = 0;
    int worst_ = 0;
};

void TstOptimum::initTestCase()
{
    strategy_ = readFile(QStringLiteral(TOVRASK_OPTIMUM_FILE));
    QVERIFY2(strategy_.fault.isEmpty(), qPrintable(strategy_.fault));
    lines_ = replay(strategy_);
    for (const auto& [code, n] : lines_) {
        if (n > 0) {
            ++foundOn_[n];
            total_ += n;
            worst_ = std::max(worst_, n);
        }
    }
}

void TstOptimum::everyCodeFoundWithinEightLines()
{
    // Each of the 1,680 codes is found, within the eight lines of the board, and every guess
    // of the file is one of four different pieces that some code reaches.
    QCOMPARE(static_cast<int>(lines_.size()), 1680);
    QStringList missed;
    for (const auto& [code, n] : lines_)
        if (n == 0)
            missed << code;
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(u' ')));
    for (const auto& g : strategy_.guesses) {
        QVERIFY2(QSet<QChar>(g->pieces.begin(), g->pieces.end()).size() == 4, qPrintable(g->pieces));
        QVERIFY2(g->reached > 0, qPrintable(g->pieces + QStringLiteral(" is reached by no code")));
    }
}

void TstOptimum::figuresAreThoseOfTheHeaderAndTheFile()
{
    // The replay's total, worst case and lines are those the header of rules/optimum.h and the
    // file's own comment state.
    QCOMPARE(total_, kOptimumTotalLines);
    QCOMPARE(worst_, kOptimumWorstLines);
    QString found;
    for (int line = 1; line <= worst_; ++line)
        found += QStringLiteral(" %1").arg(foundOn_[line]);
    const QString figures = QStringLiteral("# total %1 lines over 1680 codes, average %2, worst %3")
                                .arg(total_).arg(QString::number(total_ / 1680.0, 'f', 4)).arg(worst_);
    QVERIFY2(strategy_.header.contains(figures), qPrintable(figures));
    const QString table = QStringLiteral("# codes found on line 1..%1:%2").arg(worst_).arg(found);
    QVERIFY2(strategy_.header.contains(table), qPrintable(table));
}

void TstOptimum::gameReadsTheSameLines()
{
    // The game's reading of the strategy it carries gives each code the lines of the replay.
    QStringList wrong;
    for (const auto& [code, n] : lines_) {
        const Code c{code[0].digitValue(), code[1].digitValue(), code[2].digitValue(),
                     code[3].digitValue()};
        if (optimumLines(c) != n)
            wrong << QStringLiteral("%1: %2, not %3").arg(code).arg(optimumLines(c)).arg(n);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 10).join(QStringLiteral("; "))));
}

void TstOptimum::readmeStatesTheFigures()
{
    // The README's table of the best strategy is the replay's, row for row, and its text gives
    // the total, the average and the worst case.
    QFile readme(QStringLiteral(TOVRASK_README));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const QString head = QStringLiteral("| Lines | Codes found by the best strategy |");
    const qsizetype at = text.indexOf(head);
    QVERIFY2(at >= 0, qPrintable(head + QStringLiteral(" is not in the README")));
    QStringList rows;
    for (const QString& line : text.mid(at).split(u'\n').mid(2)) {
        if (!line.startsWith(u'|'))
            break;
        rows << line;
    }
    QStringList expected;
    for (const auto& [line, codes] : foundOn_)
        expected << QStringLiteral("| %1 | %2 |").arg(line).arg(codes);
    QCOMPARE(rows, expected);
    const QString summary = QStringLiteral("%1 lines over all 1,680 codes, on average %2 lines, at worst %3")
                                .arg(QLocale(QLocale::English).toString(total_))
                                .arg(QString::number(total_ / 1680.0, 'f', 2))
                                .arg(worst_);
    // The text wraps where it likes.
    QVERIFY2(text.simplified().contains(summary), qPrintable(summary + QStringLiteral(" is not in the README")));
}

QTEST_GUILESS_MAIN(TstOptimum)
#include "tst_optimum.moc"

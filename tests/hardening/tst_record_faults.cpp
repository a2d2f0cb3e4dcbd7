// The player's record under real processes: copies of the game that end games at once keep every
// game, and a save killed at any moment, or after any number of its bytes, loses at most the game
// being saved while the record still reads.
#include "hiscore/record_file.h"
#include "rules/record.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <map>
#include <memory>
#include <set>

namespace {

QByteArray recordBytes(const QString& dir)
{
    QFile f(dir + QStringLiteral("/RECORD.TXT"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::unique_ptr<QProcess> probe(const QString& dir, const QStringList& args,
                                const QString& cut = QString())
{
    auto p = std::make_unique<QProcess>();
    p->setWorkingDirectory(dir);
    if (!cut.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(RECORD_WRITE_CUT));
        env.insert(QStringLiteral("TOVRASK_RECORD_CUT"), cut);
        // Under AddressSanitizer the module comes before its runtime, which is then to allow.
        const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), (asan.isEmpty() ? QString() : asan + u':')
                                                       + QStringLiteral("verify_asan_link_order=0"));
        p->setProcessEnvironment(env);
    }
    p->start(QStringLiteral(RECORD_PROBE), args);
    return p;
}

} // namespace

class TstRecordFaults : public QObject {
    Q_OBJECT
private slots:
    void init();
    void copiesEndingGamesAtOnceKeepThemAll();
    void killedAtRandomMoments();
    void cutAfterAnyByte_data();
    void cutAfterAnyByte();

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

void TstRecordFaults::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TstRecordFaults::copiesEndingGamesAtOnceKeepThemAll()
{
    // Four copies start on a folder with no record and end games as fast as they can: every
    // game of every copy is there once, each copy's in the order it played them. Rounds start
    // afresh, since the first save of all, which makes the file, is where copies meet hardest.
    constexpr int kCopies = 4;
    constexpr int kGames = 150;
    for (int round = 0; round < 8; ++round) {
        QDir(dir_->path()).remove(QStringLiteral("RECORD.TXT"));
        std::vector<std::unique_ptr<QProcess>> copies;
        for (int c = 1; c <= kCopies; ++c)
            copies.push_back(probe(dir_->path(), {QStringLiteral("append"), QString::number(c),
                                                  QString::number(kGames)}));
        for (auto& p : copies) {
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        }
        const RecordRead read = parseRecord(recordBytes(dir_->path()));
        QVERIFY2(!read.bad, qPrintable(QStringLiteral("round %1: the record does not read").arg(round)));
        QCOMPARE(int(read.games.size()), kCopies * kGames);
        std::map<int, int> next; // copy -> its next game
        for (const GameRecord& g : read.games) {
            const int copy = g.seconds / 100000;
            QCOMPARE(g.seconds % 100000, next[copy]++);
        }
        for (int c = 1; c <= kCopies; ++c)
            QCOMPARE(next[c], kGames);
    }
}

void TstRecordFaults::killedAtRandomMoments()
{
    // A copy killed at a random moment while it ends game after game: the record always reads,
    // holds every game it said was saved, and at most the one it was saving besides.
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("kill delays drawn with seed %u", seed);
    QRandomGenerator random(seed);
    size_t kept = 0;
    int lostOne = 0;
    for (int n = 0; n < 300; ++n) {
        auto p = probe(dir_->path(), {QStringLiteral("loop")});
        QVERIFY(p->waitForStarted(10000));
        QTest::qSleep(int(random.bounded(2u, 20u)));
        ::kill(pid_t(p->processId()), SIGKILL);
        QVERIFY(p->waitForFinished(10000));
        int said = 0;
        for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
            if (line.startsWith("saved "))
                said = line.mid(6).toInt();
        const RecordRead read = parseRecord(recordBytes(dir_->path()));
        QVERIFY2(!read.bad, qPrintable(QStringLiteral("after kill %1 the record does not read").arg(n)));
        QVERIFY2(read.games.size() >= kept + size_t(said) && read.games.size() <= kept + said + 1,
                 qPrintable(QStringLiteral("kill %1: %2 games, %3 before and %4 said saved")
                                .arg(n).arg(read.games.size()).arg(kept).arg(said)));
        lostOne += read.games.size() == kept + said;
        kept = read.games.size();
    }
    qInfo("%zu games kept over 300 kills; %d kills left no game beyond those said saved", kept, lostOne);
}

void TstRecordFaults::cutAfterAnyByte_data()
{
    QTest::addColumn<bool>("first");
    QTest::addColumn<int>("bytes");
    // The first save writes the header too; a later one its line only: the probe's first game
    // of a copy is "G 3 0 0123\n".
    const int line = int(recordLine({Ending::GaveUp, 3, 0, {0, 1, 2, 3}}).size());
    for (int n = 0; n < int(kRecordHeader.size()) + line; ++n)
        QTest::addRow("first save, %d bytes", n) << true << n;
    for (int n = 0; n < line; ++n)
        QTest::addRow("later save, %d bytes", n) << false << n;
}

void TstRecordFaults::cutAfterAnyByte()
{
    // A save killed after any number of its bytes loses that game only: the record reads with
    // the games before it, and the next game is saved whole after them.
    QFETCH(bool, first);
    QFETCH(int, bytes);
    if (!first) {
        auto before = probe(dir_->path(), {QStringLiteral("append"), QStringLiteral("0"), QStringLiteral("3")});
        QVERIFY(before->waitForFinished(10000));
        QCOMPARE(before->exitCode(), 0);
    }
    const size_t games = first ? 0 : 3;
    auto cut = probe(dir_->path(), {QStringLiteral("append"), QStringLiteral("0"), QStringLiteral("1")},
                     QString::number(bytes));
    QVERIFY(cut->waitForFinished(10000));
    QCOMPARE(cut->exitStatus(), QProcess::CrashExit);
    const QByteArray left = recordBytes(dir_->path());
    const RecordRead read = parseRecord(left);
    QVERIFY2(!read.bad, left.constData());
    QCOMPARE(read.games.size(), games);

    auto next = probe(dir_->path(), {QStringLiteral("append"), QStringLiteral("2"), QStringLiteral("1")});
    QVERIFY(next->waitForFinished(10000));
    QCOMPARE(next->exitCode(), 0);
    const RecordRead after = parseRecord(recordBytes(dir_->path()));
    QVERIFY2(!after.bad, recordBytes(dir_->path()).constData());
    QCOMPARE(after.games.size(), games + 1);
    QCOMPARE(after.games.back().seconds, 200000);
}

QTEST_GUILESS_MAIN(TstRecordFaults)
#include "tst_record_faults.moc"

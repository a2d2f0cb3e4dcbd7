// The record's file in the play folder: a game added at its end, a cut-off save mended by the
// next one, a file that is no record kept aside whole under a free name, and the reset.
#include "hiscore/record_file.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray readAll(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

void write(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

const QByteArray kHeader(kRecordHeader.data(), kRecordHeader.size());
const GameRecord kWin{Ending::Won, 5, 113, {6, 7, 0, 1}};
const GameRecord kGiveUp{Ending::GaveUp, 2, 40, {0, 1, 2, 3}};

} // namespace

class TstRecordFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstGameMakesTheFile();
    void gamesFollowInOrder();
    void cutOffSaveIsMendedByTheNext_data();
    void cutOffSaveIsMendedByTheNext();
    void unreadableFileIsKeptAside_data();
    void unreadableFileIsKeptAside();
    void foreignFileIsNeverAddedTo();
    void keptUnderTheFirstFreeName();
    void resetEmptiesTheRecord();
    void noFileNoRecord();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString home_;
};

void TstRecordFile::init()
{
    home_ = QDir::currentPath();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(dir_->path()));
}

void TstRecordFile::cleanup()
{
    QDir::setCurrent(home_);
    dir_.reset();
}

void TstRecordFile::firstGameMakesTheFile()
{
    // The first save writes the header and the game, and nothing else in the folder.
    QVERIFY(SaveGameRecord(kWin));
    QCOMPARE(readAll(kRecordFileName), kHeader + "W 5 113 6701\n");
    QCOMPARE(QDir().entryList(QDir::Files), QStringList{kRecordFileName});
}

void TstRecordFile::gamesFollowInOrder()
{
    // Each save adds one line at the end; the record reads them in the order played.
    QVERIFY(SaveGameRecord(kWin));
    QVERIFY(SaveGameRecord(kGiveUp));
    QVERIFY(SaveGameRecord(kWin));
    const RecordLoaded loaded = LoadGameRecord();
    QVERIFY(!loaded.unreadable);
    QVERIFY(loaded.games == (std::vector<GameRecord>{kWin, kGiveUp, kWin}));
}

void TstRecordFile::cutOffSaveIsMendedByTheNext_data()
{
    QTest::addColumn<QByteArray>("cutOff");
    QTest::addColumn<int>("kept");
    const QByteArray one = kHeader + "G 2 40 0123\n";
    QTest::newRow("nothing of the header") << QByteArray() << 0;
    QTest::newRow("part of the header") << kHeader.left(5) << 0;
    QTest::newRow("all of the header but its line feed") << kHeader.chopped(1) << 0;
    QTest::newRow("one letter of a line") << one + "W" << 1;
    QTest::newRow("a line but its line feed") << one + "W 5 113 6701" << 1;
    QTest::newRow("a new record's aside line but its end")
        << freshRecordStart("RECORD.TXT.bad-1234567").chopped(3) << 0;
}

void TstRecordFile::cutOffSaveIsMendedByTheNext()
{
    // A save cut off anywhere costs that game only: the next one starts on a line of its own,
    // and the record reads.
    QFETCH(QByteArray, cutOff);
    QFETCH(int, kept);
    write(kRecordFileName, cutOff);
    QVERIFY(SaveGameRecord(kWin));
    const RecordLoaded loaded = LoadGameRecord();
    QVERIFY(!loaded.unreadable);
    QCOMPARE(int(loaded.games.size()), kept + 1);
    QCOMPARE(loaded.games.back(), kWin);
    QVERIFY(readAll(kRecordFileName).startsWith(kHeader));
}

void TstRecordFile::unreadableFileIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("a bad line") << kHeader + "W 5 113 6701\nW 9 1 0123\n";
    QTest::newRow("short garbage") << QByteArray("garbage\n");
    QTest::newRow("binary") << QByteArray("\x00\xff\x10TOVRASK", 10);
}

void TstRecordFile::unreadableFileIsKeptAside()
{
    // A record that does not read is renamed, byte for byte, and a new one takes its place that
    // says where the old one went, until the player resets it.
    QFETCH(QByteArray, bytes);
    write(kRecordFileName, bytes);
    const RecordLoaded loaded = LoadGameRecord();
    QVERIFY(loaded.unreadable);
    QCOMPARE(loaded.keptAs, QStringLiteral("RECORD.TXT.bad-1"));
    QVERIFY(loaded.games.empty());
    QCOMPARE(readAll(QStringLiteral("RECORD.TXT.bad-1")), bytes);
    QVERIFY(SaveGameRecord(kWin));
    const RecordLoaded again = LoadGameRecord();
    QCOMPARE(again.keptAs, QStringLiteral("RECORD.TXT.bad-1"));
    QVERIFY(again.games == std::vector<GameRecord>{kWin});
    QCOMPARE(readAll(QStringLiteral("RECORD.TXT.bad-1")), bytes);
}

void TstRecordFile::foreignFileIsNeverAddedTo()
{
    // A file by the record's name that is not one (the player's own notes) is kept aside by the
    // save that finds it, never written to, and the game goes to a new record.
    const QByteArray notes = "my notes about the game\n";
    write(kRecordFileName, notes);
    QVERIFY(SaveGameRecord(kWin));
    QCOMPARE(readAll(QStringLiteral("RECORD.TXT.bad-1")), notes);
    const RecordLoaded loaded = LoadGameRecord();
    QCOMPARE(loaded.keptAs, QStringLiteral("RECORD.TXT.bad-1"));
    QVERIFY(loaded.games == std::vector<GameRecord>{kWin});
}

void TstRecordFile::keptUnderTheFirstFreeName()
{
    // Files kept before are never overwritten: the next free number is taken.
    write(QStringLiteral("RECORD.TXT.bad-1"), "one");
    write(QStringLiteral("RECORD.TXT.bad-2"), "two");
    write(kRecordFileName, "three");
    QCOMPARE(LoadGameRecord().keptAs, QStringLiteral("RECORD.TXT.bad-3"));
    QCOMPARE(readAll(QStringLiteral("RECORD.TXT.bad-1")), QByteArray("one"));
    QCOMPARE(readAll(QStringLiteral("RECORD.TXT.bad-2")), QByteArray("two"));
    QCOMPARE(readAll(QStringLiteral("RECORD.TXT.bad-3")), QByteArray("three"));
}

void TstRecordFile::resetEmptiesTheRecord()
{
    // A reset leaves a record with no game, and no word of an old unreadable one.
    write(kRecordFileName, "junk");
    QVERIFY(LoadGameRecord().unreadable);
    QVERIFY(SaveGameRecord(kWin));
    QVERIFY(ResetGameRecord());
    const RecordLoaded loaded = LoadGameRecord();
    QVERIFY(!loaded.unreadable);
    QVERIFY(loaded.games.empty());
    QVERIFY(SaveGameRecord(kGiveUp));
    QVERIFY(LoadGameRecord().games == std::vector<GameRecord>{kGiveUp});
}

void TstRecordFile::noFileNoRecord()
{
    // No file is an empty record, and reading it makes none; a directory by that name is left
    // alone.
    QVERIFY(LoadGameRecord().games.empty());
    QVERIFY(!QFile::exists(kRecordFileName));
    QVERIFY(QDir().mkdir(kRecordFileName));
    QVERIFY(!SaveGameRecord(kWin));
    QVERIFY(!LoadGameRecord().unreadable);
    QVERIFY(QFileInfo(kRecordFileName).isDir());
}

QTEST_GUILESS_MAIN(TstRecordFile)
#include "tst_record_file.moc"

// The file "HISCORE.TXT": reading its records, writing them back, and loading and saving it.
#include "hiscore/hiscore.h"
#include "hiscore/hiscore_file.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QByteArray fixture(const QString& name)
{
    QFile f(QStringLiteral(TOVRASK_HISCORE_FIXTURES "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

const QByteArray kEmptyRecord = QByteArrayLiteral("\"\",\"\"\r\n");

void writeFile(const QByteArray& bytes)
{
    QFile f(QStringLiteral("HISCORE.TXT"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readFile()
{
    QFile f(QStringLiteral("HISCORE.TXT"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Name and time of each entry as "name|time", for one comparison of a whole table.
QStringList rows(const HiScoreTable& table)
{
    QStringList out;
    for (const HiScoreEntry& e : table)
        out << e.Name + u'|' + e.Time;
    return out;
}

QStringList padded(QStringList rows)
{
    while (rows.size() < kHiScoreEntries)
        rows << QStringLiteral("|");
    return rows;
}

} // namespace

class TstHiScoreFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void read_data();
    void read();
    void writeAndReadBack_data();
    void writeAndReadBack();
    void nameOutsideCodePageWritesUtf8();
    void cleanName_data();
    void cleanName();
    void typedQuoteLoadsBackAsStored();
    void hugeOrJunkFileGivesUp();
    void loadFillsTableAndLabels_data();
    void loadFillsTableAndLabels();
    void saveThenLoadGivesTheSameTable();
    void starterTableIsFullAndBeatable();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString home_;
};

void TstHiScoreFile::init()
{
    home_ = QDir::currentPath();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir::setCurrent(dir_->path()));
    HiScore = {};
}

void TstHiScoreFile::cleanup()
{
    QDir::setCurrent(home_);
    dir_.reset();
}

void TstHiScoreFile::read_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QStringList>("expected"); // the entries read, from 0 on

    const QStringList ten{"Nok|01:53", "|02:10", "Pim|",     "Lek|03:00", "|03:30",
                          "Som|04:00", "Noi|05:15", "Ton|07:45", "Ann|09:09", "|"};
    QTest::newRow("Nok example line") << "nok.txt" << true << QStringList{"Nok|01:53"};
    QTest::newRow("ten with empty fields") << "ten.txt" << true << ten;
    QTest::newRow("fewer than ten") << "three.txt" << true << ten.mid(0, 3);
    QTest::newRow("eleventh record stops") << "eleven.txt" << false << ten;
    QTest::newRow("record cut inside a quote") << "cut.txt" << false << ten.mid(0, 4);
    QTest::newRow("record cut after its name") << "cut_after_name.txt" << false
                                               << QStringList{"Nok|01:53"};
    QTest::newRow("unquoted fields with blanks") << "unquoted.txt" << true
                                                 << QStringList{"Nok Noi|01:53", "Pim|02:00"};
    QTest::newRow("Thai in code page 874") << "thai874.txt" << true
                                           << QStringList{QStringLiteral("สมชาย|01:53")};
    QTest::newRow("UTF-8 behind the mark") << "utf8bom.txt" << true
                                           << QStringList{QStringLiteral("Zoë สมชาย|01:53")};
    QTest::newRow("comma in a name") << "comma.txt" << true << QStringList{"Nok, Noi|01:53"};
    QTest::newRow("stored double quote") << "quote.txt" << true
                                         << QStringList{QStringLiteral("Say ”hi”|01:53")};
}

void TstHiScoreFile::read()
{
    // Each record fills the next entry; an eleventh record or a cut record ends the read with
    // the whole records read so far.
    QFETCH(QString, file);
    QFETCH(bool, complete);
    QFETCH(QStringList, expected);
    const HiScoreRead r = parseHiScore(fixture(file));
    QCOMPARE(r.complete, complete);
    QCOMPARE(r.records, int(std::min<qsizetype>(expected.size(), kHiScoreEntries)));
    QCOMPARE(rows(r.table), padded(expected));
}

void TstHiScoreFile::writeAndReadBack_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("Nok example line") << "nok.txt";
    QTest::newRow("ten with empty fields") << "ten.txt";
    QTest::newRow("Thai in code page 874") << "thai874.txt";
    QTest::newRow("UTF-8 behind the mark") << "utf8bom.txt";
    QTest::newRow("comma in a name") << "comma.txt";
    QTest::newRow("stored double quote") << "quote.txt";
}

void TstHiScoreFile::writeAndReadBack()
{
    // The game writes a table it read as the very same bytes (the missing records as two
    // empty quoted fields), and reads that back as the same table.
    QFETCH(QString, file);
    const QByteArray bytes = fixture(file);
    const HiScoreRead first = parseHiScore(bytes);
    QVERIFY(first.complete);
    QByteArray expected = bytes;
    for (int i = first.records; i < kHiScoreEntries; ++i)
        expected += kEmptyRecord;
    const QByteArray written = serializeHiScore(first.table);
    QCOMPARE(written, expected);
    const HiScoreRead back = parseHiScore(written);
    QVERIFY(back.complete);
    QCOMPARE(back.records, kHiScoreEntries);
    QCOMPARE(rows(back.table), rows(first.table));
}

void TstHiScoreFile::nameOutsideCodePageWritesUtf8()
{
    // One name that code page 874 cannot hold makes the whole file UTF-8 behind a byte-order
    // mark, Thai names included; a table of Thai and ASCII names stays in code page 874.
    HiScoreTable table;
    table[0] = {QStringLiteral("สมชาย"), QStringLiteral("01:00")};
    table[5] = {QStringLiteral("李雷 😀"), QStringLiteral("05:00")};
    const QByteArray utf8 = serializeHiScore(table);
    QVERIFY(utf8.startsWith("\xEF\xBB\xBF\"\xE0\xB8\xAA"));
    QCOMPARE(rows(parseHiScore(utf8).table), rows(table));

    table[5].Name = QStringLiteral("Lek");
    const QByteArray cp874 = serializeHiScore(table);
    QVERIFY(cp874.startsWith("\"\xCA\xC1\xAA\xD2\xC2\",\"01:00\"\r\n"));
    QCOMPARE(rows(parseHiScore(cp874).table), rows(table));
}

void TstHiScoreFile::cleanName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << "Nok" << "Nok";
    QTest::newRow("Thai") << QStringLiteral("น้ำฝน") << QStringLiteral("น้ำฝน");
    QTest::newRow("comma and blanks kept") << "  Nok, Noi " << "  Nok, Noi ";
    QTest::newRow("double quotes") << "Say \"hi\"" << QStringLiteral("Say ”hi”");
    QTest::newRow("line breaks and tab") << "No\r\nk\tX\n" << "NokX";
    QTest::newRow("emoji kept whole") << QStringLiteral("a😀b") << QStringLiteral("a😀b");
    QTest::newRow("lone surrogate") << (QStringLiteral("a") + QChar(0xD800) + u'b') << "ab";
}

void TstHiScoreFile::cleanName()
{
    // A typed name loses only what would break the file: quotes turn to U+201D, control
    // characters go.
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(cleanHiScoreName(typed), stored);
}

void TstHiScoreFile::typedQuoteLoadsBackAsStored()
{
    // A quote typed in a name no longer shifts the later records: every entry loads back.
    HiScoreTable table;
    for (int i = 0; i < kHiScoreEntries; ++i)
        table[i] = {QStringLiteral("P%1").arg(i), QStringLiteral("0%1:00").arg(i)};
    table[2].Name = QStringLiteral("\"Big\" Joe,\r\n Jr");
    const HiScoreRead back = parseHiScore(serializeHiScore(table));
    QVERIFY(back.complete);
    table[2].Name = QStringLiteral("”Big” Joe, Jr");
    QCOMPARE(rows(back.table), rows(table));

    // A name longer than the input box allows is cut there, so the file stays within the
    // reader's limit.
    table.fill({QString(kHiScoreNameLimit + 50, QChar(0x0E01)), QStringLiteral("01:00")});
    const QByteArray big = serializeHiScore(table);
    QVERIFY(big.size() <= kHiScoreFileLimit);
    QCOMPARE(parseHiScore(big).table[9].Name.size(), kHiScoreNameLimit);
}

void TstHiScoreFile::hugeOrJunkFileGivesUp()
{
    // A 50 MB file or binary junk is not a table: the load gives up, leaving the labels empty.
    writeFile(QByteArray(50 * 1024 * 1024, 'A'));
    LoadHiScore();
    QCOMPARE(rows(HiScore), padded({}));
    QCOMPARE(hiScoreLabelTexts().Label3[0], QString());

    // Ten good records followed by a long tail: the table is read, the labels stay empty.
    writeFile(fixture(QStringLiteral("ten.txt")) + QByteArray(kHiScoreFileLimit, ' '));
    LoadHiScore();
    QCOMPARE(HiScore[0].Name, QStringLiteral("Nok"));
    QCOMPARE(hiScoreLabelTexts().Label3[0], QString());

    QByteArray junk;
    for (int i = 0; i < 4096; ++i)
        junk.append(char((i * 7919) & 0xFF));
    writeFile(junk);
    LoadHiScore();
    QCOMPARE(hiScoreLabelTexts().Label4, (std::array<QString, kHiScoreEntries>{}));
}

void TstHiScoreFile::loadFillsTableAndLabels_data()
{
    QTest::addColumn<QString>("file"); // empty: no file at all
    QTest::addColumn<QStringList>("table");
    QTest::addColumn<bool>("labelled");
    const QStringList ten{"Nok|01:53", "|02:10", "Pim|",     "Lek|03:00", "|03:30",
                          "Som|04:00", "Noi|05:15", "Ton|07:45", "Ann|09:09", "|"};
    QTest::newRow("no file") << "" << QStringList{} << true;
    QTest::newRow("ten") << "ten.txt" << ten << true;
    QTest::newRow("fewer than ten") << "three.txt" << ten.mid(0, 3) << true;
    QTest::newRow("more than ten") << "eleven.txt" << ten << false;
    QTest::newRow("cut in the middle") << "cut.txt" << ten.mid(0, 4) << false;
}

void TstHiScoreFile::loadFillsTableAndLabels()
{
    // The load fills the table from the file in the current directory, and the labels only
    // when it read the file to its end; a table loaded before is replaced in full.
    QFETCH(QString, file);
    QFETCH(QStringList, table);
    QFETCH(bool, labelled);
    HiScore.fill({QStringLiteral("old"), QStringLiteral("00:01")});
    if (!file.isEmpty())
        writeFile(fixture(file));
    LoadHiScore();
    QCOMPARE(rows(HiScore), padded(table));
    for (int i = 0; i < kHiScoreEntries; ++i) {
        QCOMPARE(hiScoreLabelTexts().Label3[i], labelled ? HiScore[i].Name : QString());
        QCOMPARE(hiScoreLabelTexts().Label4[i], labelled ? HiScore[i].Time : QString());
    }
}

void TstHiScoreFile::saveThenLoadGivesTheSameTable()
{
    // A save replaces the file with exactly the written table, leaves no temporary file
    // behind, and loads back unchanged.
    writeFile(QByteArrayLiteral("an old table\r\n"));
    HiScoreTable table;
    for (int i = 0; i < kHiScoreEntries; ++i)
        table[i] = {i % 2 ? QStringLiteral("ผู้เล่น %1").arg(i) : QStringLiteral("P, %1").arg(i),
                    QStringLiteral("%1:30").arg(10 + i)};
    HiScore = table;
    QVERIFY(SaveHiScore());
    QCOMPARE(readFile(), serializeHiScore(table));
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{"HISCORE.TXT"});
    HiScore = {};
    LoadHiScore();
    QCOMPARE(rows(HiScore), rows(table));
    QCOMPARE(hiScoreLabelTexts().Label3[9], table[9].Name);
}

void TstHiScoreFile::starterTableIsFullAndBeatable()
{
    // The first table the build stages is ten records in code page 874, best first, from
    // 10:00 to 19:00, so a first win under 19:00 enters.
    QCOMPARE(QProcess::execute(QStringLiteral(TOVRASK_STARTER_TOOL), {QDir::currentPath()}), 0);
    const QByteArray bytes = readFile();
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(bytes.count("\r\n"), kHiScoreEntries);
    LoadHiScore();
    QCOMPARE(hiScoreLabelTexts().Label4[9], QStringLiteral("19:00"));
    for (int i = 0; i < kHiScoreEntries; ++i) {
        QCOMPARE(HiScore[i].Time, QStringLiteral("%1:00").arg(10 + i));
        QVERIFY(!HiScore[i].Name.isEmpty());
    }
    QCOMPARE(serializeHiScore(HiScore), bytes);
}

QTEST_GUILESS_MAIN(TstHiScoreFile)
#include "tst_hiscore_file.moc"

// Reading wave files: what plays, and every way a file can be refused.
#include "runtime/wavefile.h"

#include "wavebytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace wavebytes;

// Lets WaveError be a column type for QTest::addColumn and QFETCH in the files test.
Q_DECLARE_METATYPE(WaveError)

class TestWaveFile : public QObject {
    Q_OBJECT

private slots:
    void playable_data();
    void playable();
    void refused_data();
    void refused();
    void everyCutIsRefused();
    void files_data();
    void files();
};

void TestWaveFile::playable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("frames");

    QTest::newRow("16-bit mono 22050") << goodWave(100) << 1 << 22050 << 16 << 100;
    // Frame size is channels times bits divided by 8, here 2 * 8 / 8 = 2, the second argument of
    // data. The 16-bit stereo row below needs 4.
    QTest::newRow("8-bit stereo 11025")
        << riff({fmt(1, 2, 11025, 8), data(30, 2)}) << 2 << 11025 << 8 << 30;
    QTest::newRow("16-bit stereo 44100")
        << riff({fmt(1, 2, 44100, 16), data(25, 4)}) << 2 << 44100 << 16 << 25;
    QTest::newRow("8-bit mono 8000") << riff({fmt(1, 1, 8000, 8), data(11, 1)}) << 1 << 8000 << 8 << 11;
    QTest::newRow("16-bit mono 48000") << riff({fmt(1, 1, 48000, 16), data(7, 2)}) << 1 << 48000 << 16 << 7;
    // An empty data chunk is playable: it gives 0 frames and no error.
    QTest::newRow("no samples") << riff({fmt(1, 1, 22050, 16), data(0, 2)}) << 1 << 22050 << 16 << 0;
    QTest::newRow("fmt with cbSize")
        << riff({fmt(1, 1, 22050, 16, -1, u16(0)), data(5, 2)}) << 1 << 22050 << 16 << 5;
    // "INFOabc" is 7 bytes, and RIFF pads an odd chunk to an even length. A reader that forgot the
    // pad byte would look for the data header one byte too early.
    QTest::newRow("odd list chunk before data, padded")
        << riff({fmt(1, 1, 22050, 16), chunk("LIST", "INFOabc"), data(9, 2)}) << 1 << 22050 << 16 << 9;
    QTest::newRow("unknown chunk before fmt")
        << riff({chunk("junk", QByteArray(6, 'j')), fmt(1, 1, 22050, 16), data(4, 2)}) << 1 << 22050
        << 16 << 4;
    // The extra text lies beyond the size the RIFF header states, so it is ignored and adds no
    // frames.
    QTest::newRow("bytes after the RIFF") << goodWave(3) + "trailing" << 1 << 22050 << 16 << 3;
    // Three one-byte frames are followed by a pad byte, which must not be counted as a fourth
    // sample.
    QTest::newRow("8-bit odd data, padded")
        << riff({fmt(1, 1, 22050, 8), data(3, 1)}) << 1 << 22050 << 8 << 3;
}

void TestWaveFile::playable()
{
    // A well-formed 8- or 16-bit mono or stereo PCM file gives its format and exactly its samples.
    QFETCH(QByteArray, bytes);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(int, bits);
    QFETCH(int, frames);

    const WaveReadResult r = parseWave(bytes);
    QCOMPARE(r.error, WaveError::None);
    QCOMPARE(r.wave.channels, channels);
    QCOMPARE(r.wave.sampleRate, rate);
    QCOMPARE(r.wave.bitsPerSample, bits);
    // QCOMPARE wants the same type on both sides, hence the cast of the int column.
    QCOMPARE(r.wave.frames(), qint64(frames));
    // Compares the bytes themselves, so a pad byte or part of another chunk among the samples
    // fails. For 25 frames of 16-bit stereo that is 25 * 4 = 100 bytes.
    QCOMPARE(r.wave.samples, samples(frames, channels * bits / 8));
}

void TestWaveFile::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // A complete fmt chunk including its 8-byte header, which is why the rows that build their own
    // header take it from byte 8 on.
    const QByteArray pcm = fmt(1, 1, 22050, 16);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("this is not a wave file at all");
    QTest::newRow("RIFX") << QByteArray("RIFX") + goodWave().mid(4);
    QTest::newRow("RIFF AVI") << QByteArray("RIFF") + u32(4) + "AVI ";
    QTest::newRow("header only") << goodWave().left(20);
    // The last argument replaces the true RIFF size, which is 4 + 24 + 28 = 56 for WAVE, fmt and
    // 20 bytes of samples with their header.
    QTest::newRow("RIFF claims more than there is") << riff({pcm, data(10, 2)}, 5000);
    // The size must cover at least the four bytes of "WAVE".
    QTest::newRow("RIFF size below WAVE") << QByteArray("RIFF") + u32(2) + "WAVE" + pcm + data(1, 2);
    QTest::newRow("data claims more than the RIFF")
        << riff({pcm, chunk("data", samples(10, 2), 400)});
    // The samples start at byte 44, and 44 + 0xFFFFFFF0 wraps to 28 in 32 bits, which would look
    // as if it fitted in the 64-byte file. The end of a chunk needs wider arithmetic or a check
    // against the bytes left.
    QTest::newRow("data size near 4 GB") << riff({pcm, chunk("data", samples(10, 2), 0xFFFFFFF0)});
    // This size is odd as well, so rounding it up for the pad byte would wrap to 0 in 32 bits.
    QTest::newRow("fmt size near 4 GB")
        << riff({chunk("fmt ", fmt(1, 1, 22050, 16).mid(8), 0xFFFFFFFF), data(2, 2)});
    // 14 bytes end just before the bits per sample, the last field a PCM format needs.
    QTest::newRow("fmt too short") << riff({chunk("fmt ", pcm.mid(8, 14)), data(2, 2)});
    QTest::newRow("24-bit") << riff({fmt(1, 1, 22050, 24), data(4, 3)});
    QTest::newRow("32-bit") << riff({fmt(1, 1, 22050, 32), data(4, 4)});
    QTest::newRow("float") << riff({fmt(3, 1, 22050, 32), data(4, 4)});
    QTest::newRow("ADPCM") << riff({fmt(2, 1, 22050, 4, 256), data(2, 256)});
    // Channels, rate and bits would all pass; the format tag alone rules it out.
    QTest::newRow("extensible") << riff({fmt(0xFFFE, 2, 44100, 16, -1, QByteArray(24, '\0')), data(2, 4)});
    QTest::newRow("no channels") << riff({fmt(1, 0, 22050, 16, 2), data(4, 2)});
    QTest::newRow("three channels") << riff({fmt(1, 3, 22050, 16), data(4, 6)});
    QTest::newRow("rate 0") << riff({fmt(1, 1, 0, 16), data(4, 2)});
    QTest::newRow("rate 1 MHz") << riff({fmt(1, 1, 1000000, 16), data(4, 2)});
    // 16-bit stereo needs 4 bytes a frame but the chunk says 2. The 16 bytes of data divide evenly
    // by both, so the mismatch itself has to be noticed.
    QTest::newRow("block align wrong") << riff({fmt(1, 2, 22050, 16, 2), data(4, 4)});
    QTest::newRow("no data") << riff({pcm});
    QTest::newRow("no fmt") << riff({data(4, 2)});
    // Both chunks are good, but the format has to be known before the data is reached.
    QTest::newRow("data before fmt") << riff({data(4, 2), pcm});
    // Three bytes make one and a half frames of 16-bit mono; the rest is not rounded away.
    QTest::newRow("half a frame") << riff({pcm, chunk("data", samples(1, 3))});
    QTest::newRow("chunk header cut") << riff({pcm, QByteArray("dat")});
}

void TestWaveFile::refused()
{
    // A file that is not RIFF/WAVE, is cut short, lies about a size or holds another format is
    // refused as not playable.
    QFETCH(QByteArray, bytes);
    QCOMPARE(parseWave(bytes).error, WaveError::NotPlayable);
}

void TestWaveFile::everyCutIsRefused()
{
    // However a good file is cut short, the rest is refused, never read past its end.
    const QByteArray whole = riff({fmt(1, 2, 22050, 16), chunk("LIST", "INFOx"), data(8, 4)});
    // The uncut file must pass first, or the refusals below would prove nothing about the cuts.
    QCOMPARE(parseWave(whole).error, WaveError::None);
    // Runs from the empty file to one byte short of the whole. The RIFF size inside stays that of
    // the whole file, so every cut holds less than it claims.
    for (qsizetype n = 0; n < whole.size(); ++n) {
        // A copy of exactly n bytes, so that a read past the end meets nothing of the original.
        const QByteArray cut(whole.constData(), n);
        QVERIFY2(parseWave(cut).error == WaveError::NotPlayable, qPrintable(QString::number(n)));
    }
}

void TestWaveFile::files_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<WaveError>("error");

    QTest::newRow("good") << "good.wav" << WaveError::None;
    // CannotOpen means that there is no regular file to read; a file that opens but has unusable
    // content, even an empty one, gives NotPlayable.
    QTest::newRow("missing") << "missing.wav" << WaveError::CannotOpen;
    QTest::newRow("directory") << "folder.wav" << WaveError::CannotOpen;
    QTest::newRow("empty") << "empty.wav" << WaveError::NotPlayable;
    QTest::newRow("over the size cap") << "huge.wav" << WaveError::NotPlayable;
    QTest::newRow("not a wave") << "text.wav" << WaveError::NotPlayable;
}

void TestWaveFile::files()
{
    // Reading from disk: only a regular file is opened, and one past the size cap is refused.
    QFETCH(QString, name);
    QFETCH(WaveError, error);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto write = [&](const QString& file, const QByteArray& bytes) {
        QFile f(dir.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(QStringLiteral("good.wav"), goodWave());
    write(QStringLiteral("empty.wav"), {});
    write(QStringLiteral("text.wav"), "hello");
    // A good header with more samples than the cap allows.
    const qint64 frames = kMaxWaveFileBytes / 2 + 10;
    // Both sizes already describe the final length: 36 is WAVE, the fmt chunk and the data header
    // (4 + 24 + 8), so the headers do not contradict the file once it has grown.
    write(QStringLiteral("huge.wav"),
          riff({fmt(1, 1, 22050, 16), chunk("data", {}, frames * 2)}, 36 + frames * 2));
    {
        QFile huge(dir.filePath(QStringLiteral("huge.wav")));
        // Growing the file supplies the samples without building them in memory. 44 is the 36
        // above plus the 8 bytes of the RIFF id and size.
        QVERIFY(huge.resize(44 + frames * 2));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.wav")));

    const WaveReadResult r = readWaveFile(dir.filePath(name));
    QCOMPARE(r.error, error);
    // A refused file is checked by its error alone; samples are compared only for the good one.
    if (error == WaveError::None)
        QCOMPARE(r.wave.samples, samples(100, 2));
}

QTEST_GUILESS_MAIN(TestWaveFile)
#include "tst_wavefile.moc"

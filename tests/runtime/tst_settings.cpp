// The player's choices file: nothing written until a choice is made, each choice read back as
// kept, other lines left alone, and a file that is not one read as the defaults.
#include "runtime/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TstSettings : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        dir_.emplace();
        QVERIFY(dir_->isValid());
        QVERIFY(QDir::setCurrent(dir_->path()));
    }
    void cleanup() { dir_.reset(); }

    // Reading the choices writes nothing: a player who never chooses keeps no file.
    void readingWritesNothing()
    {
        QCOMPARE(settings::flag(settings::kPegShapes), false);
        QCOMPARE(settings::flag(settings::kEnglish, true), true);
        QVERIFY(!QFile::exists(QString::fromLatin1(settings::kFileName)));
    }

    // A choice is read back as kept, and keeping one leaves the other as it was.
    void choicesKept()
    {
        QVERIFY(settings::setFlag(settings::kPegShapes, true));
        QCOMPARE(settings::flag(settings::kPegShapes), true);
        QCOMPARE(settings::flag(settings::kEnglish), false);
        QVERIFY(settings::setFlag(settings::kEnglish, true));
        QVERIFY(settings::setFlag(settings::kPegShapes, false));
        QCOMPARE(settings::flag(settings::kPegShapes, true), false);
        QCOMPARE(settings::flag(settings::kEnglish), true);
        QCOMPARE(contents(), QByteArray("pegshapes=0\nenglish=1\n"));
    }

    void fileAsFound_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("shapes");
        QTest::addColumn<QByteArray>("afterEnglish");
        QTest::newRow("crlf") << QByteArray("pegshapes=1\r\n") << true
                              << QByteArray("pegshapes=1\nenglish=1\n");
        QTest::newRow("unknown line kept") << QByteArray("volume=7\npegshapes=1\n") << true
                                           << QByteArray("volume=7\npegshapes=1\nenglish=1\n");
        QTest::newRow("not a choice") << QByteArray("pegshapes=yes\n") << false
                                      << QByteArray("pegshapes=yes\nenglish=1\n");
        QTest::newRow("binary") << QByteArray("\0\xff\xfe=1", 5) << false
                                << QByteArray("\0\xff\xfe=1\nenglish=1\n", 16);
        QTest::newRow("too long") << QByteArray(70 * 1024, 'x') << false
                                  << QByteArray("english=1\n");
    }
    // Whatever the file holds is data: what is not a choice reads as the default and is kept.
    void fileAsFound()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, shapes);
        QFETCH(QByteArray, afterEnglish);
        write(bytes);
        QCOMPARE(settings::flag(settings::kPegShapes), shapes);
        QVERIFY(settings::setFlag(settings::kEnglish, true));
        QCOMPARE(contents(), afterEnglish);
    }

private:
    static QByteArray contents()
    {
        QFile file(QString::fromLatin1(settings::kFileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void write(const QByteArray& bytes)
    {
        QFile file(QString::fromLatin1(settings::kFileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    std::optional<QTemporaryDir> dir_;
};

QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"

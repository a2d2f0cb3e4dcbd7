// Code page 874 on our own table: the same characters for every byte, and the same bytes for
// every text, as Debian's Qt reads and writes "windows-874" through ICU.
#include "runtime/codepage874.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

class TstCodePage874 : public QObject {
    Q_OBJECT

private slots:
    void knownTexts_data();
    void knownTexts();
    void everyByteAsIcuReadsIt();
    void everyCharacterAsIcuWritesIt();
    void charactersOutsideTheCodePage_data();
    void charactersOutsideTheCodePage();
};

// A few texts of the hall of fame and their bytes, written out by hand.
void TstCodePage874::knownTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII") << QStringLiteral("\"Nok\",\"01:02\"\r\n")
                           << QByteArray("\"Nok\",\"01:02\"\r\n");
    QTest::newRow("Thai name") << QStringLiteral("สมชาย") << QByteArray("\xCA\xC1\xAA\xD2\xC2");
    QTest::newRow("Thai tone marks and digits")
        << QStringLiteral("น้ำ๑๙") << QByteArray("\xB9\xE9\xD3\xF1\xF9");
    QTest::newRow("baht sign and last digit") << QStringLiteral("฿๛") << QByteArray("\xDF\xFB");
    QTest::newRow("typographic quotes and euro")
        << QStringLiteral("\u201C\u201D\u20AC\u2026") << QByteArray("\x93\x94\x80\x85");
    QTest::newRow("no-break space") << QStringLiteral("\u00A0") << QByteArray("\xA0");
    QTest::newRow("unused bytes") << QStringLiteral("\u0081\uF8C1\uF8C4\uF8C5\uF8C8")
                                  << QByteArray("\x81\xDB\xDE\xFC\xFF");
}

void TstCodePage874::knownTexts()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(decodeCodePage874(bytes), text);
    const std::optional<QByteArray> written = encodeCodePage874(text);
    QVERIFY(written);
    QCOMPARE(*written, bytes);
}

void TstCodePage874::everyByteAsIcuReadsIt()
{
    QStringDecoder icu("windows-874");
    QVERIFY2(icu.isValid(), "Qt has no windows-874 converter here: it is built without ICU");
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const QString expected = icu.decode(all);
    QVERIFY(!icu.hasError());
    QCOMPARE(decodeCodePage874(all), expected);
}

void TstCodePage874::everyCharacterAsIcuWritesIt()
{
    // ICU writes a character it has no byte for as a substitute and says so; our table has no
    // substitute, so a text is written only when it reads back unchanged.
    int written = 0;
    for (int u = 0; u <= 0xFFFF; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        const QString text(QChar(static_cast<char16_t>(u)));
        QStringEncoder encoder("windows-874");
        const QByteArray icuBytes = encoder.encode(text);
        QStringDecoder decoder("windows-874");
        const bool icuKeeps = !encoder.hasError() && decoder.decode(icuBytes) == text;
        const std::optional<QByteArray> ours = encodeCodePage874(text);
        if (ours.has_value() != icuKeeps || (ours && *ours != icuBytes))
            QFAIL(qPrintable(QStringLiteral("U+%1: ICU %2 (%3), ours %4")
                                 .arg(u, 4, 16, QLatin1Char('0'))
                                 .arg(icuKeeps ? "keeps it" : "does not keep it",
                                      icuBytes.toHex(),
                                      ours ? ours->toHex() : QByteArray("none"))));
        written += ours ? 1 : 0;
    }
    QCOMPARE(written, 256);
}

void TstCodePage874::charactersOutsideTheCodePage_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("Latin letter with accent") << QStringLiteral("Nok\u00E9");
    QTest::newRow("Thai code point TIS-620 leaves unused") << QStringLiteral("\u0E3B");
    QTest::newRow("beyond U+FFFF") << QStringLiteral("ok\U0001F600");
    QTest::newRow("lone half of a pair") << QString(QChar(0xD83D));
    QTest::newRow("replacement character") << QStringLiteral("\uFFFD");
}

void TstCodePage874::charactersOutsideTheCodePage()
{
    QFETCH(QString, text);
    QVERIFY(!encodeCodePage874(text));
}

QTEST_APPLESS_MAIN(TstCodePage874)
#include "tst_codepage874.moc"

// Every text the game shows or speaks beyond its original messages and menus: what a screen
// reader hears of the board, the clock and its news, and the texts of the review window. The
// rules that choose which text is due live with the moves (rules/selection.*, rules/analysis.*);
// here each text is made once, so that a line's pieces and pegs read the same everywhere.
#include "rules/texts.h"

#include "rules/optimum.h"

#include <QCoreApplication>

namespace {

QString pieceName(const QStringList& names, int piece)
{
    return piece == kEmpty ? QStringLiteral("ว่าง") : names.value(piece);
}

QString piecesText(const QStringList& names, const std::array<int, kCells>& pieces)
{
    QStringList out;
    for (int piece : pieces)
        out << pieceName(names, piece);
    return out.join(QStringLiteral(", "));
}

} // namespace

QString selectedCellText(const GameState& state, const QStringList& names, int line, int cell)
{
    return QStringLiteral("แถว %1 ช่อง %2: %3")
        .arg(line)
        .arg(cell + 1)
        .arg(pieceName(names, state.guess(line, cell)));
}

QString pegsText(const LineScore& score)
{
    return QStringLiteral("แดง %1 เหลือง %2").arg(score.exact).arg(score.common - score.exact);
}

QString pegText(Peg peg)
{
    switch (peg) {
    case Peg::Red:
        return QStringLiteral("ถูกตัว ถูกตำแหน่ง");
    case Peg::Yellow:
        return QStringLiteral("ถูกตัว");
    case Peg::None:
        break;
    }
    return QString();
}

QString lineResultText(int line, const LineScore& score)
{
    return QStringLiteral("แถว %1: %2").arg(line).arg(pegsText(score));
}

QString playedLineText(const QStringList& names, int line, const std::array<int, kCells>& pieces,
                       const LineScore& score)
{
    return QStringLiteral("แถว %1: %2; %3").arg(line).arg(piecesText(names, pieces), pegsText(score));
}

QString scoredLineText(const GameState& state, const QStringList& names, int line)
{
    std::array<int, kCells> pieces{};
    for (int cell = 0; cell < kCells; ++cell)
        pieces[cell] = state.guess(line, cell);
    return playedLineText(names, line, pieces, scoreLine(state, line));
}

QString paletteSlotText(const GameState& state, const QStringList& names, int slot)
{
    const QString text = QStringLiteral("ตัวละคร %1: %2").arg(slot + 1).arg(names.value(slot));
    if (state.onBoard(slot))
        return text + QStringLiteral(" อยู่บนกระดาน");
    return text;
}

QString codeText(const GameState& state, const QStringList& names)
{
    return QStringLiteral("รหัสลับ: %1").arg(piecesText(names, state.nSecret));
}

QString codeCellText(const GameState& state, const QStringList& names, int cell)
{
    return QStringLiteral("รหัสลับ ช่อง %1: %2").arg(cell + 1).arg(names.value(state.nSecret[cell]));
}

QString clockText(const QString& timeText)
{
    // "MM:SS [00:LL]": the game time before the bracket, the line time inside it.
    const qsizetype open = timeText.indexOf(QLatin1Char('['));
    const qsizetype close = timeText.indexOf(QLatin1Char(']'), open);
    if (open < 0 || close < 0)
        return QStringLiteral("เวลา %1").arg(timeText);
    return QStringLiteral("เวลา %1 แถวนี้ %2")
        .arg(timeText.left(open).trimmed(), timeText.mid(open + 1, close - open - 1));
}

QString line8Text(bool covered)
{
    return covered ? QStringLiteral("แถว 8 หายไป") : QStringLiteral("แถว 8 กลับมาแล้ว");
}

QString tenSecondsLeftText()
{
    return QStringLiteral("เหลือ 10 วินาที");
}

QString spokenAsOne(const QString& first, const QString& second)
{
    return first + QStringLiteral(". ") + second;
}

QString takenBackText(const QStringList& names, int piece)
{
    return QStringLiteral("เอาคืน: %1").arg(names.value(piece));
}

QString noLongerEntersText()
{
    return QStringLiteral("เสียดายจัง มีคนทำเวลาดีกว่าคุณครบสิบคนไปก่อนแล้ว");
}

QString hiScoreNotSavedText(bool maybeDamaged)
{
    return QStringLiteral("บันทึกประวัติคนเก่งลงแฟ้ม HISCORE.TXT ไม่ได้") + u'\n'
        + (maybeDamaged ? QStringLiteral("ประวัติเดิมในแฟ้มอาจเสียหาย")
                        : QStringLiteral("ประวัติเดิมยังอยู่ครบเหมือนเดิม"));
}

QString reviewMenuText()
{
    return QStringLiteral("ทบทวนเกม...");
}

QString reviewTitleText()
{
    return QStringLiteral("ทบทวนเกม");
}

QString reviewFrameText()
{
    return QStringLiteral("แถวที่เล่น");
}

QString reviewCloseText()
{
    return QStringLiteral("ปิด");
}

QString remainingText(int codes)
{
    return QStringLiteral("เหลือ %1 รหัส").arg(codes);
}

QString bestWorstText(int codes)
{
    return QStringLiteral("ดีที่สุดไม่เกิน %1 รหัส").arg(codes);
}

QString ruledOutText()
{
    return QStringLiteral("ตัดไปแล้ว");
}

QString reviewLineText(const ReviewedLine& line, const QStringList& names)
{
    const PlayedLine& played = line.played;
    QStringList parts{playedLineText(names, played.line, played.guess, played.score),
                      remainingText(line.remaining)};
    if (line.ruledOut)
        parts << ruledOutText();
    parts << bestWorstText(line.bestWorst) << bestGuessText(line, names);
    return parts.join(QStringLiteral(", "));
}

QString linesUsedText(const GameReview& review)
{
    return QStringLiteral("ใช้ไป %1 แถว %2")
        .arg(review.lines.size())
        .arg(review.won ? QStringLiteral("พบรหัส") : QStringLiteral("ไม่พบรหัส"));
}

QString referenceText(const StrategyFigures& figures)
{
    return QStringLiteral("วิธีอ้างอิงใช้เฉลี่ย %1 แถว มากที่สุด %2 แถว")
        .arg(QString::number(figures.average, 'f', 2))
        .arg(figures.worst);
}

QString tryHeadingText()
{
    return QStringLiteral("ควรลอง");
}

QString asGoodText()
{
    return QStringLiteral("เก่ง");
}

QString bestGuessText(const ReviewedLine& line, const QStringList& names)
{
    if (line.asGood)
        return asGoodText();
    return tryHeadingText() + u' ' + piecesText(names, allCodes()[line.bestGuess]);
}

QString optimumText(const GameReview& review)
{
    return QStringLiteral("วิธีที่ดีที่สุดใช้เฉลี่ย %1 แถว; รหัสนี้ใช้ %2 แถว")
        .arg(QString::number(static_cast<double>(kOptimumTotalLines) / kCodes, 'f', 2))
        .arg(review.optimumLines);
}

// The record window's texts.

namespace {

// A game time in seconds as the clock shows it, "03:07"; "--:--" for no time.
QString gameTimeText(int seconds)
{
    if (seconds < 0)
        return QStringLiteral("--:--");
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString recordMenuText()
{
    return QCoreApplication::translate("Texts", "สถิติ...");
}

QString recordTitleText()
{
    return QCoreApplication::translate("Texts", "สถิติ");
}

QString recordFrameText()
{
    return QCoreApplication::translate("Texts", "สถิติของคุณ");
}

QString recordResetText()
{
    return QCoreApplication::translate("Texts", "ล้างสถิติ");
}

QString recordCloseText()
{
    return QCoreApplication::translate("Texts", "ปิด");
}

QString recordResetQuestionText()
{
    return QCoreApplication::translate("Texts", "ล้างสถิติทั้งหมด แล้วเริ่มนับใหม่หรือไม่?");
}

QString playedText(int games)
{
    return QCoreApplication::translate("Texts", "เล่น %n เกม", nullptr, games);
}

QString wonText(int games)
{
    return QCoreApplication::translate("Texts", "ชนะ %n เกม", nullptr, games);
}

QString wonShareText(int percent)
{
    return QCoreApplication::translate("Texts", "ชนะ %1% ของเกมที่เล่น").arg(percent);
}

QString currentStreakText(int games)
{
    return QCoreApplication::translate("Texts", "ชนะติดกันตอนนี้ %n เกม", nullptr, games);
}

QString bestStreakText(int games)
{
    return QCoreApplication::translate("Texts", "ชนะติดกันมากที่สุด %n เกม", nullptr, games);
}

QString wonOnLineHeadingText()
{
    return QCoreApplication::translate("Texts", "ชนะในแถวที่");
}

QString wonOnLineText(int line, int games)
{
    return QCoreApplication::translate("Texts", "ชนะในแถว %1: %n เกม", nullptr, games).arg(line);
}

QString averageAgainstParText(const RecordFigures& figures)
{
    if (figures.won == 0)
        return QCoreApplication::translate("Texts", "ยังไม่มีเกมที่ชนะ");
    return QCoreApplication::translate("Texts",
                                       "เฉลี่ย %1 แถว; วิธีที่ดีที่สุดใช้ %2 แถวกับรหัสชุดเดียวกัน")
        .arg(QString::number(figures.averageLines, 'f', 1),
             QString::number(figures.averagePar, 'f', 1));
}

QString bestTimeText(int seconds)
{
    return QCoreApplication::translate("Texts", "เวลาดีที่สุด %1").arg(gameTimeText(seconds));
}

QString medianTimeText(int seconds)
{
    return QCoreApplication::translate("Texts", "เวลากลาง %1").arg(gameTimeText(seconds));
}

QString recordUnreadableText(const QString& keptAs)
{
    if (keptAs.isEmpty())
        return QCoreApplication::translate("Texts", "อ่านสถิติเดิมไม่ได้ จึงเริ่มนับใหม่");
    // The file's name is the file's: it is never translated.
    return QCoreApplication::translate("Texts", "อ่านสถิติเดิมไม่ได้ เก็บไว้ที่ %1 แล้วเริ่มนับใหม่")
        .arg(keptAs);
}

QString recordNotResetText()
{
    return QCoreApplication::translate("Texts", "ล้างสถิติไม่ได้");
}

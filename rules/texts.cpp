// Every text the game shows or speaks beyond its original messages and menus: what a screen
// reader hears of the board, the clock and its news, and the texts of the review window. The
// rules that choose which text is due live with the moves (rules/selection.*, rules/analysis.*);
// here each text is made once, so that a line's pieces and pegs read the same everywhere. Each is
// written in Thai and translated in the context "Texts" (i18n/tovrask_en.ts); counts take %n,
// so that English has its plural forms.
#include "rules/texts.h"

#include "rules/optimum.h"

#include <QCoreApplication>

namespace {

// The kEmpty test comes first because an empty cell has a word of its own and is not looked up.
// For all other values names.value() gives an empty string when the index is outside the list,
// where operator[] would need a valid one.
QString pieceName(const QStringList& names, int piece)
{
    return piece == kEmpty ? QCoreApplication::translate("Texts", "ว่าง") : names.value(piece);
}

// Names follow the array's order, cell 0 first, and an empty cell is spoken as a word rather than
// left out, so a listener can count the cells. Guesses, the secret and the review's suggested code
// all pass through here.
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
    return QCoreApplication::translate("Texts", "แถว %1 ช่อง %2: %3")
        .arg(line)
        .arg(cell + 1)
        .arg(pieceName(names, state.guess(line, cell)));
}

QString pegsText(const LineScore& score)
{
    // common already includes the exact ones, so yellow is the difference: exact 1 and common 3
    // read as red 1, yellow 2. Both numbers are spoken even when they are 0.
    return QCoreApplication::translate("Texts", "แดง %1 เหลือง %2")
        .arg(score.exact)
        .arg(score.common - score.exact);
}

QString pegText(Peg peg)
{
    switch (peg) {
    case Peg::Red:
        return QCoreApplication::translate("Texts", "ถูกตัว ถูกตำแหน่ง");
    case Peg::Yellow:
        return QCoreApplication::translate("Texts", "ถูกตัว");
    case Peg::None:
        break;
    }
    // Peg::None ends here: an empty place gives an empty string, and a caller that joins pegs has
    // to expect it.
    return QString();
}

QString lineResultText(int line, const LineScore& score)
{
    return QCoreApplication::translate("Texts", "แถว %1: %2").arg(line).arg(pegsText(score));
}

QString playedLineText(const QStringList& names, int line, const std::array<int, kCells>& pieces,
                       const LineScore& score)
{
    // The number goes in first, then both texts in one arg() call, which fills %2 and %3 in a
    // single pass. With two chained calls, a place marker inside a piece's name would be taken for
    // one of the sentence's own.
    return QCoreApplication::translate("Texts", "แถว %1: %2; %3")
        .arg(line)
        .arg(piecesText(names, pieces), pegsText(score));
}

// The pegs are worked out again from the guesses and the secret on each call. Ask only for a line
// that has been scored, as selectionText does by checking scoredLines; for another line the pegs
// would give away something about the secret.
QString scoredLineText(const GameState& state, const QStringList& names, int line)
{
    std::array<int, kCells> pieces{};
    for (int cell = 0; cell < kCells; ++cell)
        pieces[cell] = state.guess(line, cell);
    return playedLineText(names, line, pieces, scoreLine(state, line));
}

QString paletteSlotText(const GameState& state, const QStringList& names, int slot)
{
    // A slot's index is also the number of its piece, so it serves both as the spoken position
    // (slot 0 is heard as 1) and as the index into names.
    const QString text =
        QCoreApplication::translate("Texts", "ตัวละคร %1: %2").arg(slot + 1).arg(names.value(slot));
    // The addition brings its own leading space, which a translation must keep or the two parts
    // run together.
    if (state.onBoard(slot))
        return text + QCoreApplication::translate("Texts", " อยู่บนกระดาน");
    return text;
}

// Speaks the secret without asking whether the game is over; that is up to the caller. In
// moveSelection the selection reaches the code only when no game is running.
QString codeText(const GameState& state, const QStringList& names)
{
    return QCoreApplication::translate("Texts", "รหัสลับ: %1").arg(piecesText(names, state.nSecret));
}

QString codeCellText(const GameState& state, const QStringList& names, int cell)
{
    // The cell must be 0..3, as the array is indexed without a check; the name lookup does accept
    // any index.
    return QCoreApplication::translate("Texts", "รหัสลับ ช่อง %1: %2")
        .arg(cell + 1)
        .arg(names.value(state.nSecret[cell]));
}

QString clockText(const QString& timeText)
{
    // "MM:SS [00:LL]": the game time before the bracket, the line time inside it.
    const qsizetype open = timeText.indexOf(QLatin1Char('['));
    // Searching from the opening bracket finds only a closing one after it. When open is -1 the
    // search merely starts at the last character, and the test below rejects the result.
    const qsizetype close = timeText.indexOf(QLatin1Char(']'), open);
    if (open < 0 || close < 0)
        return QCoreApplication::translate("Texts", "เวลา %1").arg(timeText);
    // For "12:05 [00:40]", open is 6 and close is 12: left(6) trimmed gives "12:05", and mid(7, 5)
    // gives "00:40".
    return QCoreApplication::translate("Texts", "เวลา %1 แถวนี้ %2")
        .arg(timeText.left(open).trimmed(), timeText.mid(open + 1, close - open - 1));
}

QString line8Text(bool covered)
{
    return covered ? QCoreApplication::translate("Texts", "แถว 8 หายไป")
                   : QCoreApplication::translate("Texts", "แถว 8 กลับมาแล้ว");
}

// The ten is written into the text, so it has to agree with the moment that tenSecondsLeft picks.
QString tenSecondsLeftText()
{
    return QCoreApplication::translate("Texts", "เหลือ 10 วินาที");
}

// The full stop stands only between the two parts, so results can be nested, as selectionText does
// for a scored line. An empty part would leave a stray stop.
QString spokenAsOne(const QString& first, const QString& second)
{
    return first + QStringLiteral(". ") + second;
}

QString takenBackText(const QStringList& names, int piece)
{
    return QCoreApplication::translate("Texts", "เอาคืน: %1").arg(names.value(piece));
}

QString noLongerEntersText()
{
    return QCoreApplication::translate("Texts", "เสียดายจัง มีคนทำเวลาดีกว่าคุณครบสิบคนไปก่อนแล้ว");
}

// The second line makes a promise about the old scores: false states that they are all still
// there, so pass it only when the file is known to be intact.
QString hiScoreNotSavedText(bool maybeDamaged)
{
    return QCoreApplication::translate("Texts", "บันทึกประวัติคนเก่งลงแฟ้ม HISCORE.TXT ไม่ได้") + u'\n'
        + (maybeDamaged ? QCoreApplication::translate("Texts", "ประวัติเดิมในแฟ้มอาจเสียหาย")
                        : QCoreApplication::translate("Texts", "ประวัติเดิมยังอยู่ครบเหมือนเดิม"));
}

QString reviewMenuText()
{
    return QCoreApplication::translate("Texts", "ทบทวนเกม...");
}

QString reviewTitleText()
{
    return QCoreApplication::translate("Texts", "ทบทวนเกม");
}

QString reviewFrameText()
{
    return QCoreApplication::translate("Texts", "แถวที่เล่น");
}

QString reviewCloseText()
{
    return QCoreApplication::translate("Texts", "ปิด");
}

QString remainingText(int codes)
{
    // The last argument both replaces %n and selects the plural form in a translation; the nullptr
    // before it is the unused disambiguation text.
    return QCoreApplication::translate("Texts", "เหลือ %n รหัส", nullptr, codes);
}

QString bestWorstText(int codes)
{
    return QCoreApplication::translate("Texts", "ดีที่สุดไม่เกิน %n รหัส", nullptr, codes);
}

QString ruledOutText()
{
    return QCoreApplication::translate("Texts", "ตัดไปแล้ว");
}

QString reviewLineText(const ReviewedLine& line, const QStringList& names)
{
    const PlayedLine& played = line.played;
    QStringList parts{playedLineText(names, played.line, played.guess, played.score),
                      remainingText(line.remaining)};
    // Heard, the mark and "เก่ง" would contradict each other: the row says what the mark means,
    // and that a line which could not win still narrowed the codes as well.
    if (line.ruledOut)
        parts << ruledOutSpokenText();
    // Four cases meet here. A guess that is not as good gets the suggested code, ruled out or not;
    // a good one gets the praise, unless it was ruled out. That last text begins with "but" and
    // leans on the ruled-out words added just before, so the order of the parts matters.
    parts << bestWorstText(line.bestWorst)
          << (line.ruledOut && line.asGood ? ruledOutAsGoodText() : bestGuessText(line, names));
    return parts.join(QStringLiteral(", "));
}

QString linesUsedText(const GameReview& review)
{
    const int lines = static_cast<int>(review.lines.size());
    // Won and lost are two whole sentences, not one with a word swapped, so each can have its own
    // plural forms and word order.
    return review.won ? QCoreApplication::translate("Texts", "ใช้ไป %n แถว พบรหัส", nullptr, lines)
                      : QCoreApplication::translate("Texts", "ใช้ไป %n แถว ไม่พบรหัส", nullptr, lines);
}

QString referenceText(const StrategyFigures& figures)
{
    // translate() puts the worst case into %n first, and arg() then fills %1 with the average,
    // already rounded to two decimals.
    return QCoreApplication::translate("Texts", "วิธีอ้างอิงใช้เฉลี่ย %1 แถว มากที่สุด %n แถว", nullptr,
                                       figures.worst)
        .arg(QString::number(figures.average, 'f', 2));
}

QString tryHeadingText()
{
    return QCoreApplication::translate("Texts", "ควรลอง");
}

QString asGoodText()
{
    return QCoreApplication::translate("Texts", "เก่ง");
}

// bestGuess is a place in allCodes(), read only when the guess was not as good; it must then be a
// valid index, since the lookup is unchecked.
QString bestGuessText(const ReviewedLine& line, const QStringList& names)
{
    if (line.asGood)
        return asGoodText();
    return tryHeadingText() + u' ' + piecesText(names, allCodes()[line.bestGuess]);
}

QString optimumText(const GameReview& review)
{
    // The cast keeps the fraction: four different pieces out of eight make 1680 codes, and 7817 /
    // 1680 is spoken as 4.65, where whole numbers would give 4. The average rests on a constant
    // and the code's own count on the review, so a new strategy file needs the constant changed
    // too.
    return QCoreApplication::translate("Texts", "วิธีที่ดีที่สุดใช้เฉลี่ย %1 แถว; รหัสนี้ใช้ %n แถว", nullptr,
                                       review.optimumLines)
        .arg(QString::number(static_cast<double>(kOptimumTotalLines) / kCodes, 'f', 2));
}

QString pegShapesMenuText()
{
    return QCoreApplication::translate("Texts", "หมุดมีรูปทรง");
}

// --- What a key refused, how a game ended, the last line, giving up from the menu ---

QString refusalText(const GameState& state, const QStringList& names, Refusal refusal, int piece,
                    int cell)
{
    // piece matters only for PieceInLine and cell only for CellFilled, which names the piece
    // already standing in that cell, not the one just typed. The line is the current one
    // throughout.
    switch (refusal) {
    case Refusal::CellFilled:
        return QCoreApplication::translate("Texts", "แถว %1 ช่อง %2 มี %3 อยู่แล้ว")
            .arg(state.nLine)
            .arg(cell + 1)
            .arg(pieceName(names, state.guess(state.nLine, cell)));
    case Refusal::PieceInLine:
        return QCoreApplication::translate("Texts", "%1 อยู่ในแถวนี้แล้ว").arg(names.value(piece));
    case Refusal::NothingToTakeBack:
        return QCoreApplication::translate("Texts", "แถว %1 ยังไม่มีตัวให้เอาคืน").arg(state.nLine);
    case Refusal::GameRunning:
        return QCoreApplication::translate("Texts", "เกมยังเล่นอยู่ ยอมแพ้ได้ด้วย F4");
    case Refusal::GameOver:
        return QCoreApplication::translate("Texts", "เกมจบแล้ว กด F2 เพื่อเริ่มเล่นใหม่");
    case Refusal::None:
        break;
    }
    return QString();
}

QString endingText(Ending ending, int lines, const QString& time)
{
    // Only a win uses lines and time; the other endings ignore both, and the 8 and 7 in their
    // texts are fixed words that do not follow kLines.
    switch (ending) {
    case Ending::Won:
        return QCoreApplication::translate("Texts", "พบรหัสใน %n แถว เวลา %1", nullptr, lines)
            .arg(time);
    case Ending::GaveUp:
        // The menu item in giveUpMenuText has the same source word. The disambiguation text keeps
        // the two translations apart and is part of the lookup key, so changing it here alone
        // loses the translation.
        return QCoreApplication::translate("Texts", "ยอมแพ้", "how the game ended");
    case Ending::LostByLines:
        return QCoreApplication::translate("Texts", "ใช้ครบ 8 แถว");
    case Ending::LostCovered:
        return QCoreApplication::translate("Texts", "แถว 8 หายไป ใช้ครบ 7 แถว");
    }
    return QString();
}

QString lastLineText(int line)
{
    return QCoreApplication::translate("Texts", "แถว %1 เป็นแถวสุดท้าย").arg(line);
}

QString giveUpMenuText()
{
    return QCoreApplication::translate("Texts", "ยอมแพ้", "menu item");
}

// ---- The hall of fame and the review by ear, and the main window's first words.

QString hallOfFameRowText(int rank, const QString& name, const QString& time)
{
    // One arg() for the table's two texts: a "%1" typed as a name stays as typed.
    if (name.isEmpty() && time.isEmpty())
        return QCoreApplication::translate("Texts", "อันดับ %1: ว่าง").arg(rank);
    // The row with neither text must be ruled out before this test, or an empty place would be
    // announced as a nameless player with no time.
    if (name.isEmpty())
        return QCoreApplication::translate("Texts", "อันดับ %1: ไม่มีชื่อ %2").arg(rank).arg(time);
    if (time.isEmpty())
        return QCoreApplication::translate("Texts", "อันดับ %1: %2").arg(rank).arg(name);
    return QCoreApplication::translate("Texts", "อันดับ %1: %2 %3").arg(rank).arg(name, time);
}

QString ruledOutSpokenText()
{
    return QCoreApplication::translate("Texts", "เป็นรหัสไม่ได้แล้ว");
}

QString ruledOutAsGoodText()
{
    return QCoreApplication::translate("Texts", "แต่ดีเท่าที่ควรลอง");
}

QString startHelpText()
{
    return QCoreApplication::translate(
        "Texts", "กด F2 เพื่อเริ่มเล่น ปุ่มทั้งหมดอยู่ในตารางปุ่ม หัวข้อ \"เล่นด้วยแป้นพิมพ์\" ของ README");
}

// The record window's texts.

namespace {

// A game time in seconds as the clock shows it, "03:07"; "--:--" for no time.
QString gameTimeText(int seconds)
{
    // RecordFigures holds -1 for its times until a game is won, which lands here.
    if (seconds < 0)
        return QStringLiteral("--:--");
    // Width 2 is a minimum and there are no hours: 187 gives "03:07", 6000 gives "100:00", and the
    // longest time a record holds, 9999999, gives "166666:39".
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
    // The second percent sign is literal: no digit follows it, so arg() leaves it in the text.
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
    // line is the spoken number, 1 to 8, while RecordFigures keeps that count at wonOnLine[line -
    // 1].
    return QCoreApplication::translate("Texts", "ชนะในแถว %1: %n เกม", nullptr, games).arg(line);
}

QString averageAgainstParText(const RecordFigures& figures)
{
    // Without a win both averages are still 0, and would read as a result of zero lines.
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
    // With no name to give, the text says only that counting starts again and does not claim that
    // the old record was kept.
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

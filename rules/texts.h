// Every text the game shows or speaks beyond its original messages and menus, each made in one
// place: the board and its pegs read aloud, the clock and its news, the review window and the
// menu item that opens it.
#pragma once

#include "rules/analysis.h"
#include "rules/gamestate.h"
#include "rules/record.h"
#include "rules/rules.h"
#include "rules/selection.h"

#include <QString>
#include <QStringList>

#include <array>

// The selected cell as a screen reader reads it: "แถว 3 ช่อง 2: Quenna", or "... ว่าง" when it
// is empty. Cells count from 1 here, as a player counts them.
QString selectedCellText(const GameState& state, const QStringList& names, int line, int cell);

// The pegs a line got, as a player reads them: "แดง 1 เหลือง 2".
QString pegsText(const LineScore& score);
// A peg for assistive technology: "ถูกตัว ถูกตำแหน่ง" (red), "ถูกตัว" (yellow), nothing for an
// empty place.
QString pegText(Peg peg);
// A scored line's result as the pegs show it: "แถว 3: แดง 1 เหลือง 2".
QString lineResultText(int line, const LineScore& score);

// A whole line, its pieces in order and its pegs, as the board and the review both read it:
// "แถว 2: Bram, Quenna, Joro, Pock; แดง 1 เหลือง 2".
QString playedLineText(const QStringList& names, int line, const std::array<int, kCells>& pieces,
                       const LineScore& score);
// Line N of the board read whole, once it is scored.
QString scoredLineText(const GameState& state, const QStringList& names, int line);

// A palette slot by its key and its piece: "ตัวละคร 3: Quenna", or, while the piece stands in
// the current line, "ตัวละคร 3: Quenna อยู่บนกระดาน".
QString paletteSlotText(const GameState& state, const QStringList& names, int slot);

// The revealed code, whole ("รหัสลับ: Bram, Quenna, Joro, Pock") and by cell
// ("รหัสลับ ช่อง 1: Bram").
QString codeText(const GameState& state, const QStringList& names);
QString codeCellText(const GameState& state, const QStringList& names, int cell);

// The clock read aloud from the time text as it shows: "03:07 [00:45]" reads
// "เวลา 03:07 แถวนี้ 00:45".
QString clockText(const QString& timeText);

// The news of line 8: "แถว 8 หายไป" when it is covered, "แถว 8 กลับมาแล้ว" when it is back.
QString line8Text(bool covered);

// "เหลือ 10 วินาที"
QString tenSecondsLeftText();

// Two pieces of news read out as one notice, so that the second does not cut off the first.
QString spokenAsOne(const QString& first, const QString& second);

// A piece taken back off the board by its key, back to the palette: "เอาคืน: Bram".
QString takenBackText(const QStringList& names, int piece);

// The hall of fame could not take a win. Other copies of the game filled the table with ten
// faster times while the player typed the name: the win stays out.
QString noLongerEntersText();
// The table could not be saved; the old one is whole, or may be damaged.
QString hiScoreNotSavedText(bool maybeDamaged);

// The texts of the review window: its menu item, its title, its frame, its button.
QString reviewMenuText();  // "ทบทวนเกม..."
QString reviewTitleText(); // "ทบทวนเกม"
QString reviewFrameText(); // "แถวที่เล่น"
QString reviewCloseText(); // "ปิด"
QString remainingText(int codes);   // "เหลือ 12 รหัส"
QString bestWorstText(int codes);   // "ดีที่สุดไม่เกิน 8 รหัส"
QString ruledOutText();             // "ตัดไปแล้ว"
// A row as one text for assistive technology, holding all that the row shows, the best guess
// last: "แถว 2: Bram, Joro, Quenna, Orlis; แดง 1 เหลือง 2, เหลือ 12 รหัส, เป็นรหัสไม่ได้แล้ว,
// ดีที่สุดไม่เกิน 8 รหัส, ควรลอง Bram, Quenna, Mivette, Pock", or "..., เก่ง" when the line's
// own guess was as good ("..., แต่ดีเท่าที่ควรลอง" for a line that could no longer be the code).
QString reviewLineText(const ReviewedLine& line, const QStringList& names);
// "ใช้ไป 5 แถว พบรหัส" or "ใช้ไป 8 แถว ไม่พบรหัส".
QString linesUsedText(const GameReview& review);
// "วิธีอ้างอิงใช้เฉลี่ย 4.68 แถว มากที่สุด 6 แถว".
QString referenceText(const StrategyFigures& figures);
// The heading over each row's best guess: "ควรลอง".
QString tryHeadingText();
// What a row shows instead of the best guess when its own guess was as good: "เก่ง".
QString asGoodText();
// A row's best guess as its text reads it: "ควรลอง Bram, Quenna, Mivette, Pock", or "เก่ง".
QString bestGuessText(const ReviewedLine& line, const QStringList& names);
// The saved optimal strategy, on average and against this game's code:
// "วิธีที่ดีที่สุดใช้เฉลี่ย 4.65 แถว; รหัสนี้ใช้ 5 แถว".
QString optimumText(const GameReview& review);

// The option that tells the pegs apart by shape as well as by colour: "หมุดมีรูปทรง".
QString pegShapesMenuText();

// --- What a key refused, how a game ended, the last line, giving up from the menu ---

// Why a key of the board did nothing, as the player is told: "Bram อยู่ในแถวนี้แล้ว",
// "แถว 1 ช่อง 2 มี Joro อยู่แล้ว", ... `piece` is the key's piece; the cell is the current
// line's selected cell. Empty for Refusal::None.
QString refusalText(const GameState& state, const QStringList& names, Refusal refusal, int piece,
                    int cell);

// Why the game ended, told with the revealed code once its messages are closed: "ใช้ครบ 8 แถว",
// "ยอมแพ้", "แถว 8 หายไป ใช้ครบ 7 แถว", or for a win "พบรหัสใน 3 แถว เวลา 01:23" (`time` as
// the hall of fame reads it, minutes and seconds).
QString endingText(Ending ending, int lines, const QString& time);

// "แถว 7 เป็นแถวสุดท้าย": line 8 is covered and this is the player's last line.
QString lastLineText(int line);

// The menu item that gives up the running game, as the button does: "ยอมแพ้".
QString giveUpMenuText();

// ---- The hall of fame and the review by ear, and the main window's first words.

// A row of the hall of fame as a screen reader reads it: "อันดับ 1: น้ำฝน 19:00". The name and
// the time are the table's own, never translated; a row that holds neither reads
// "อันดับ 10: ว่าง", a time without a name "อันดับ 3: ไม่มีชื่อ 19:00".
QString hallOfFameRowText(int rank, const QString& name, const QString& time);

// What a review row says, where its mark "ตัดไปแล้ว" shows, of a line that could no longer be
// the code: "เป็นรหัสไม่ได้แล้ว".
QString ruledOutSpokenText();
// What a row says in place of "เก่ง" when its line could no longer be the code yet narrowed the
// codes as well as the best guess: "แต่ดีเท่าที่ควรลอง".
QString ruledOutAsGoodText();

// The main window's description, heard when the game starts: how to begin and where the keys
// are listed.
QString startHelpText();

// The texts of the record window "สถิติ": its menu item, its title, its frame, its buttons, its
// confirmation, and each figure as it shows and as a screen reader reads it.
QString recordMenuText();   // "สถิติ..."
QString recordTitleText();  // "สถิติ"
QString recordFrameText();  // "สถิติของคุณ"
QString recordResetText();  // "ล้างสถิติ"
QString recordCloseText();  // "ปิด"
QString recordResetQuestionText(); // "ล้างสถิติทั้งหมด แล้วเริ่มนับใหม่หรือไม่?"
QString playedText(int games);     // "เล่น 12 เกม"
QString wonText(int games);        // "ชนะ 7 เกม"
QString wonShareText(int percent); // "ชนะ 58% ของเกมที่เล่น"
QString currentStreakText(int games); // "ชนะติดกันตอนนี้ 2 เกม"
QString bestStreakText(int games);    // "ชนะติดกันมากที่สุด 4 เกม"
QString wonOnLineHeadingText();       // "ชนะในแถวที่"
// A bar as a screen reader reads it: "ชนะในแถว 3: 2 เกม".
QString wonOnLineText(int line, int games);
// "เฉลี่ย 5.2 แถว; วิธีที่ดีที่สุดใช้ 4.6 แถวกับรหัสชุดเดียวกัน", or, with no win yet,
// "ยังไม่มีเกมที่ชนะ".
QString averageAgainstParText(const RecordFigures& figures);
// "เวลาดีที่สุด 01:53" and "เวลากลาง 03:10" ("--:--" with no win yet).
QString bestTimeText(int seconds);
QString medianTimeText(int seconds);
// The one line that says the old figures could not be read: "อ่านสถิติเดิมไม่ได้
// เก็บไว้ที่ RECORD.TXT.bad-1 แล้วเริ่มนับใหม่", or without the name when it could not be kept.
QString recordUnreadableText(const QString& keptAs);
// The record could not be emptied.
QString recordNotResetText(); // "ล้างสถิติไม่ได้"

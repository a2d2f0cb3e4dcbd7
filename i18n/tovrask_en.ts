<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="th">
<context>
    <name>AboutBox</name>
    <message>
        <source>เกี่ยวกับ Tovrask</source>
        <translation>About Tovrask</translation>
    </message>
    <message>
        <source>รุ่น %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>ซอฟต์แวร์เสรี ตามสัญญาอนุญาต MIT</source>
        <translation>Free software under the MIT licence</translation>
    </message>
    <message>
        <source>สัญญาอนุญาต:</source>
        <translation>Licence:</translation>
    </message>
    <message>
        <source>สัญญาอนุญาตและประกาศของส่วนที่มากับเกม:</source>
        <translation>Licences and notices of the parts shipped with the game:</translation>
    </message>
    <message>
        <source>ปิด</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>ตกลง</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ยกเลิก</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>เก่งจริง ๆ ลองเล่นอีกทีซิ จะเก่งจริงหรือเปล่า</source>
        <translation>Brilliant! Now play again and see if you&apos;re really that good.</translation>
    </message>
    <message>
        <source>ห่วยจริง ๆ แค่นี้ก็คิดไม่ออก แล้วจะไปทำอะไรกิน</source>
        <translation>Hopeless! You couldn&apos;t even work that out? How will you ever make a living?</translation>
    </message>
    <message>
        <source>กติกาการเล่น:</source>
        <translation>Rules:</translation>
    </message>
    <message>
        <source>คุณมีจำนวนแถวให้ทาย ทั้งหมด 8 แถว ในแต่ละ แถวจะมีเวลาให้ 45 วินาที ถ้าภายใน 45 วินาที่ยัง ทายไม่หมด แถวที่ 8 จะ หายไป แต่จะยังสามารถ เล่นต่อไปได้ และถ้าแถว ต่อไปวางได้ภายใน 45 วินาที แถวที่ 8 จะปรากฎ ขึ้นมา</source>
        <translation>You have 8 lines to guess in, and 45 seconds for each line. If a line is not finished within 45 seconds, line 8 disappears, but you can still play on. If you then fill the next line within 45 seconds, line 8 comes back.</translation>
    </message>
    <message>
        <source>สีแดง=ถูกตัว,ถูกตำแหน่ง สีเหลือง=ถูกตัวอย่างเดียว</source>
        <translation>Red = right piece, right place. Yellow = right piece only.</translation>
    </message>
    <message>
        <source>เริ่มเล่น</source>
        <translation>New Game</translation>
    </message>
    <message>
        <source>ยอมแพ้</source>
        <translation>Give Up</translation>
    </message>
    <message>
        <source>เกมส์</source>
        <translation>Game</translation>
    </message>
    <message>
        <source>ประวัติคนเก่ง...</source>
        <translation>Best Times...</translation>
    </message>
    <message>
        <source>จบ</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>ตัวเลือก</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>มีเสียง</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>เกี่ยวกับ Tovrask...</source>
        <translation>About Tovrask...</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>ประวัติคนเก่ง</source>
        <translation>Best Times</translation>
    </message>
    <message>
        <source>คนเก่งของเรา</source>
        <translation>Our Best Players</translation>
    </message>
    <message>
        <source>อันดับ</source>
        <translation>Rank</translation>
    </message>
    <message>
        <source>ชื่อ</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>เวลา</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>ปิด</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>คุณใช้เวลาไป </source>
        <translation>Your time: </translation>
    </message>
    <message>
        <source>ขอชื่อของคุณ:</source>
        <translation>Please enter your name:</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>ว่าง</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>แถว %1 ช่อง %2: %3</source>
        <translation>Line %1, cell %2: %3</translation>
    </message>
    <message>
        <source>แดง %1 เหลือง %2</source>
        <translation>red %1, yellow %2</translation>
    </message>
    <message>
        <source>ถูกตัว ถูกตำแหน่ง</source>
        <translation>right piece, right place</translation>
    </message>
    <message>
        <source>ถูกตัว</source>
        <translation>right piece, wrong place</translation>
    </message>
    <message>
        <source>แถว %1: %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>แถว %1: %2; %3</source>
        <translation>Line %1: %2; %3</translation>
    </message>
    <message>
        <source>ตัวละคร %1: %2</source>
        <translation>Piece %1: %2</translation>
    </message>
    <message>
        <source> อยู่บนกระดาน</source>
        <translation>, on the board</translation>
    </message>
    <message>
        <source>รหัสลับ: %1</source>
        <translation>Secret code: %1</translation>
    </message>
    <message>
        <source>รหัสลับ ช่อง %1: %2</source>
        <translation>Secret code, cell %1: %2</translation>
    </message>
    <message>
        <source>เวลา %1</source>
        <translation>Time %1</translation>
    </message>
    <message>
        <source>เวลา %1 แถวนี้ %2</source>
        <translation>Time %1, this line %2</translation>
    </message>
    <message>
        <source>แถว 8 หายไป</source>
        <translation>Line 8 is gone</translation>
    </message>
    <message>
        <source>แถว 8 กลับมาแล้ว</source>
        <translation>Line 8 is back</translation>
    </message>
    <message>
        <source>เหลือ 10 วินาที</source>
        <translation>10 seconds left</translation>
    </message>
    <message>
        <source>เอาคืน: %1</source>
        <translation>Taken back: %1</translation>
    </message>
    <message>
        <source>เสียดายจัง มีคนทำเวลาดีกว่าคุณครบสิบคนไปก่อนแล้ว</source>
        <translation>Too bad! Ten other players have already beaten your time.</translation>
    </message>
    <message>
        <source>บันทึกประวัติคนเก่งลงแฟ้ม HISCORE.TXT ไม่ได้</source>
        <translation>The hall of fame could not be saved to HISCORE.TXT.</translation>
    </message>
    <message>
        <source>ประวัติเดิมในแฟ้มอาจเสียหาย</source>
        <translation>The hall of fame in the file may be damaged.</translation>
    </message>
    <message>
        <source>ประวัติเดิมยังอยู่ครบเหมือนเดิม</source>
        <translation>The hall of fame in the file is as it was.</translation>
    </message>
    <message>
        <source>ทบทวนเกม...</source>
        <translation>Review Game...</translation>
    </message>
    <message>
        <source>ทบทวนเกม</source>
        <translation>Game Review</translation>
    </message>
    <message>
        <source>แถวที่เล่น</source>
        <translation>Lines played</translation>
    </message>
    <message>
        <source>ปิด</source>
        <translation>Close</translation>
    </message>
    <message numerus="yes">
        <source>เหลือ %n รหัส</source>
        <translation>
            <numerusform>%n code left</numerusform>
            <numerusform>%n codes left</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>ดีที่สุดไม่เกิน %n รหัส</source>
        <translation>
            <numerusform>Best: at most %n code</numerusform>
            <numerusform>Best: at most %n codes</numerusform>
        </translation>
    </message>
    <message>
        <source>ตัดไปแล้ว</source>
        <translation>ruled out</translation>
    </message>
    <message numerus="yes">
        <source>ใช้ไป %n แถว พบรหัส</source>
        <translation>
            <numerusform>%n line used, code found</numerusform>
            <numerusform>%n lines used, code found</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>ใช้ไป %n แถว ไม่พบรหัส</source>
        <translation>
            <numerusform>%n line used, code not found</numerusform>
            <numerusform>%n lines used, code not found</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>วิธีอ้างอิงใช้เฉลี่ย %1 แถว มากที่สุด %n แถว</source>
        <translation>
            <numerusform>The reference strategy takes %1 lines on average, %n line at most</numerusform>
            <numerusform>The reference strategy takes %1 lines on average, %n lines at most</numerusform>
        </translation>
    </message>
    <message>
        <source>ควรลอง</source>
        <translation>Try</translation>
    </message>
    <message>
        <source>เก่ง</source>
        <translation>Well played</translation>
    </message>
    <message numerus="yes">
        <source>วิธีที่ดีที่สุดใช้เฉลี่ย %1 แถว; รหัสนี้ใช้ %n แถว</source>
        <translation>
            <numerusform>The best strategy takes %1 lines on average; %n line for this code</numerusform>
            <numerusform>The best strategy takes %1 lines on average; %n lines for this code</numerusform>
        </translation>
    </message>
    <message>
        <source>หมุดมีรูปทรง</source>
        <translation>Shaped Pegs</translation>
    </message>
    <message>
        <source>แถว %1 ช่อง %2 มี %3 อยู่แล้ว</source>
        <translation>Line %1, cell %2 already holds %3</translation>
    </message>
    <message>
        <source>%1 อยู่ในแถวนี้แล้ว</source>
        <translation>%1 is already in this line</translation>
    </message>
    <message>
        <source>แถว %1 ยังไม่มีตัวให้เอาคืน</source>
        <translation>Line %1 has no piece to take back</translation>
    </message>
    <message>
        <source>เกมยังเล่นอยู่ ยอมแพ้ได้ด้วย F4</source>
        <translation>A game is running; F4 gives up</translation>
    </message>
    <message>
        <source>เกมจบแล้ว กด F2 เพื่อเริ่มเล่นใหม่</source>
        <translation>The game is over; press F2 to play again</translation>
    </message>
    <message numerus="yes">
        <source>พบรหัสใน %n แถว เวลา %1</source>
        <translation>
            <numerusform>Code found in %n line, time %1</numerusform>
            <numerusform>Code found in %n lines, time %1</numerusform>
        </translation>
    </message>
    <message>
        <source>ยอมแพ้</source>
        <comment>how the game ended</comment>
        <translation>You gave up</translation>
    </message>
    <message>
        <source>ใช้ครบ 8 แถว</source>
        <translation>All 8 lines used</translation>
    </message>
    <message>
        <source>แถว 8 หายไป ใช้ครบ 7 แถว</source>
        <translation>Line 8 gone, all 7 lines used</translation>
    </message>
    <message>
        <source>แถว %1 เป็นแถวสุดท้าย</source>
        <translation>Line %1 is the last line</translation>
    </message>
    <message>
        <source>ยอมแพ้</source>
        <comment>menu item</comment>
        <translation>Give Up</translation>
    </message>
    <message>
        <source>อันดับ %1: ว่าง</source>
        <translation>Rank %1: empty</translation>
    </message>
    <message>
        <source>อันดับ %1: ไม่มีชื่อ %2</source>
        <translation>Rank %1: no name, %2</translation>
    </message>
    <message>
        <source>อันดับ %1: %2</source>
        <translation>Rank %1: %2</translation>
    </message>
    <message>
        <source>อันดับ %1: %2 %3</source>
        <translation>Rank %1: %2, %3</translation>
    </message>
    <message>
        <source>เป็นรหัสไม่ได้แล้ว</source>
        <translation>could no longer be the code</translation>
    </message>
    <message>
        <source>แต่ดีเท่าที่ควรลอง</source>
        <translation>but as good as the best guess</translation>
    </message>
    <message>
        <source>กด F2 เพื่อเริ่มเล่น ปุ่มทั้งหมดอยู่ในตารางปุ่ม หัวข้อ &quot;เล่นด้วยแป้นพิมพ์&quot; ของ README</source>
        <translation>Press F2 to start a game. Every key is listed in the README, under &quot;Playing with the keyboard&quot;</translation>
    </message>
    <message>
        <source>สถิติ...</source>
        <translation>Statistics...</translation>
    </message>
    <message>
        <source>สถิติ</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>สถิติของคุณ</source>
        <translation>Your record</translation>
    </message>
    <message>
        <source>ล้างสถิติ</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>ล้างสถิติทั้งหมด แล้วเริ่มนับใหม่หรือไม่?</source>
        <translation>Clear your whole record and start counting again?</translation>
    </message>
    <message numerus="yes">
        <source>เล่น %n เกม</source>
        <translation>
            <numerusform>%n game played</numerusform>
            <numerusform>%n games played</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>ชนะ %n เกม</source>
        <translation>
            <numerusform>%n game won</numerusform>
            <numerusform>%n games won</numerusform>
        </translation>
    </message>
    <message>
        <source>ชนะ %1% ของเกมที่เล่น</source>
        <translation>%1% of games won</translation>
    </message>
    <message numerus="yes">
        <source>ชนะติดกันตอนนี้ %n เกม</source>
        <translation>
            <numerusform>Current streak: %n win</numerusform>
            <numerusform>Current streak: %n wins</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>ชนะติดกันมากที่สุด %n เกม</source>
        <translation>
            <numerusform>Best streak: %n win</numerusform>
            <numerusform>Best streak: %n wins</numerusform>
        </translation>
    </message>
    <message>
        <source>ชนะในแถวที่</source>
        <translation>Wins by line</translation>
    </message>
    <message numerus="yes">
        <source>ชนะในแถว %1: %n เกม</source>
        <translation>
            <numerusform>Won on line %1: %n game</numerusform>
            <numerusform>Won on line %1: %n games</numerusform>
        </translation>
    </message>
    <message>
        <source>ยังไม่มีเกมที่ชนะ</source>
        <translation>No game won yet</translation>
    </message>
    <message>
        <source>เฉลี่ย %1 แถว; วิธีที่ดีที่สุดใช้ %2 แถวกับรหัสชุดเดียวกัน</source>
        <translation>Average %1 lines; the best strategy takes %2 for the same codes</translation>
    </message>
    <message>
        <source>เวลาดีที่สุด %1</source>
        <translation>Best time %1</translation>
    </message>
    <message>
        <source>เวลากลาง %1</source>
        <translation>Median time %1</translation>
    </message>
    <message>
        <source>อ่านสถิติเดิมไม่ได้ จึงเริ่มนับใหม่</source>
        <translation>The old record could not be read, so counting starts afresh</translation>
    </message>
    <message>
        <source>อ่านสถิติเดิมไม่ได้ เก็บไว้ที่ %1 แล้วเริ่มนับใหม่</source>
        <translation>The old record could not be read; it is kept as %1 and counting starts afresh</translation>
    </message>
    <message>
        <source>ล้างสถิติไม่ได้</source>
        <translation>The record could not be reset</translation>
    </message>
</context>
</TS>

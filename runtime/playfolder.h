// Where the game plays. It reads its cues and reads and writes its hall of fame "HISCORE.TXT" in
// its current directory, which is the folder of a portable copy.
//
// On Windows a portable copy is made current in the folder that holds tovrask.exe, whatever
// directory it was started in (a shortcut with no "Start in", a command prompt, a launcher):
// its hall of fame is the one beside it, never one in a folder the player does not look in.
//
// A copy installed on Windows cannot write beside its program, so it plays in a folder of the
// player's own, %APPDATA%\Tovrask (it roams with the player's profile, as their hall of fame
// should), filled in from the installed files: the cues whenever they differ from the installed
// ones (so an upgrade's cues reach the player), the table only when it is missing, so that a
// player's table is never overwritten. The installer marks its copy with the file
// tovrask.installed beside the program; a copy without it plays in its own folder.
// On Linux the launcher (packaging/tovrask.sh.in) does the same before the game starts.
#pragma once

// Makes the play folder ready and current: the installed copy's folder of the player's own, or a
// portable copy's own folder. Returns false, after telling the player why, when it cannot; true
// at once everywhere but Windows.
bool enterPlayFolder();

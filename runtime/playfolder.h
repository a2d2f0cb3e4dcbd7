// Where the game plays. It reads its cues and reads and writes its hall of fame "HISCORE.TXT" in
// its current directory, which is the folder of a portable copy.
//
// A copy installed on Windows cannot write beside its program, so it plays in a folder of the
// player's own, %APPDATA%\Tovrask (it roams with the player's profile, as their hall of fame
// should), filled in from the installed files: the cues whenever they differ from the installed
// ones (so an upgrade's cues reach the player), the table only when it is missing, so that a
// player's table is never overwritten. The installer marks its copy with the file
// tovrask.installed beside the program; a copy without it plays where it was started, as always.
// On Linux the launcher (packaging/tovrask.sh.in) does the same before the game starts.
#pragma once

// Makes the installed copy's folder ready and current. Returns false, after telling the player
// why, when it cannot; true at once for a portable copy and everywhere but Windows.
bool enterPlayFolder();

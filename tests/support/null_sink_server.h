// A PulseAudio server of the test's own with a null sink, for tests that must hear real playback.
#pragma once

#include <QString>

class QProcess;

// Run in a child process: it dies with the test, even when the test itself is killed.
void dieWithParent();

// Starts `pulseaudio` with a null sink "test_null" listening on `socket`. The server gets its
// own HOME and XDG_RUNTIME_DIR under `dir` (made here), so that it neither meets a desktop's
// server nor leaves anything behind, and logs to dir/server.log. As root it must be told it is
// no system server. True when the process has started; whether it is ready is the caller's to
// poll.
bool startNullSinkServer(QProcess& server, const QString& pulseaudio, const QString& dir,
                         const QString& socket);

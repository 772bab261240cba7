#pragma once

// Starting helper programs (phone tools, the signing helper, the file opener) as child
// processes. A program always gets an argument list, never a shell string: outside text
// such as a path or a package name reaches the program as one argument, whatever it
// holds, and an empty argument stays an argument. Nothing here blocks the UI thread: a
// run returns a future that is finished when the process has ended and both of its
// streams are drained.
//
//   ProcessRunner::run("/bin/sh", {script, adb}).then(this, [this](const ProcessResult& r) {
//     if (!r.started) ...r.error...;   else ...r.exitCode, r.out, r.err...
//   });
//   ProcessRunner::stream(program, args, {}, this, [this](ProcessChannel c, const QString& piece) {...});

#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// How the bytes of a stream become text.
enum class ProcessDecoding {
  System,      // the system's code page (the locale's encoding); never fails
  StrictUtf8,  // UTF-8; an invalid or cut-off sequence makes the run an error
};

enum class ProcessChannel { Out, Err };

struct ProcessOptions {
  QString workingDir;  // empty: the caller's working folder
  ProcessDecoding decoding = ProcessDecoding::System;
  // A program still running this long after its start is killed, and its result says
  // `timedOut` (0: no limit). A helper that hangs cannot hold its caller for ever.
  int timeLimitMs = 0;
};

struct ProcessResult {
  // False when the program could not be started (or its output could not be decoded):
  // `error` says why, and exitCode/out/err mean nothing.
  bool started = false;
  int exitCode = -1;
  // Exit by a signal or a crash rather than by exit().
  bool crashed = false;
  // Killed because it passed ProcessOptions::timeLimitMs (then also `crashed`).
  bool timedOut = false;
  QString out;
  QString err;
  QString error;

  bool ok() const { return started && !crashed && exitCode == 0; }
};

namespace ProcessRunner {

using PieceHandler = std::function<void(ProcessChannel channel, const QString& piece)>;

// Runs the program to its end and collects both streams whole.
QFuture<ProcessResult> run(const QString& program, const QStringList& arguments, const ProcessOptions& options = {});

// Runs the program and hands each piece of output to `onPiece` as it arrives (one
// stateful decoder per stream, so a character split across two reads stays whole).
// Every piece has been handed over before the future finishes, so a caller's verdict
// line written in the continuation is always last. Pieces stop once `context` is gone.
// The result's out/err hold the whole output as well.
QFuture<ProcessResult> stream(const QString& program, const QStringList& arguments, const ProcessOptions& options,
                              QObject* context, PieceHandler onPiece);

// Starts the program without waiting for it (an opener, a terminal window). False with
// `error` when it cannot be started.
bool startDetached(const QString& program, const QStringList& arguments, const QString& workingDir = {},
                   QString* error = nullptr);

}  // namespace ProcessRunner

/*
 * Runs helper programs through QProcess without blocking, and reports the result through a
 * QPromise. Each run's state lives in a shared Run that only the process's signal handlers hold.
 * Output is read as it arrives: the raw bytes are kept, the text is decoded and, when streaming,
 * passed on piece by piece. The finished handler reads what is left, builds the result and hands
 * it to finish(). finish() settles the promise once and schedules the process for deletion. A
 * failed start and the optional time limit feed into the same path.
 */
#include "config/process_runner.h"

#include <QPointer>
#include <QProcess>
#include <QPromise>
#include <QStringDecoder>
#include <QTimer>
#include <memory>

namespace {

// Each call gives a fresh decoder. A decoder carries a split multibyte sequence from one read to
// the next, so every stream needs its own.
QStringDecoder makeDecoder(ProcessDecoding decoding) {
  return decoding == ProcessDecoding::StrictUtf8 ? QStringDecoder(QStringDecoder::Utf8)
                                                 : QStringDecoder(QStringDecoder::System);
}

// The whole output is valid UTF-8 when it survives the round trip: an invalid or
// cut-off sequence turns into U+FFFD, which encodes to other bytes.
bool validUtf8(const QByteArray& bytes) { return QString::fromUtf8(bytes).toUtf8() == bytes; }

// The state of one run, shared by the process's signal handlers; it goes with the
// process (the handlers hold the only references).
struct Run {
  QProcess* process = nullptr;
  QPromise<ProcessResult> promise;
  ProcessDecoding decoding;
  QStringDecoder outDecoder;
  QStringDecoder errDecoder;
  QByteArray outBytes;
  QByteArray errBytes;
  QPointer<QObject> context;
  bool streaming = false;
  ProcessRunner::PieceHandler onPiece;
  ProcessResult result;
  bool done = false;
  bool timedOut = false;

  // Separate decoders for stdout and stderr, so a sequence cut in one stream is never joined to
  // bytes from the other.
  explicit Run(ProcessDecoding d) : decoding(d), outDecoder(makeDecoder(d)), errDecoder(makeDecoder(d)) {}

  // Takes everything buffered on one channel. The raw bytes are kept for the strict UTF-8 check at
  // the end; the decoded text goes into the result. A read that ends mid-character decodes to an
  // empty piece, and empty pieces are not passed on.
  void drain(ProcessChannel channel) {
    const bool isOut = channel == ProcessChannel::Out;
    const QByteArray bytes = isOut ? process->readAllStandardOutput() : process->readAllStandardError();
    if (bytes.isEmpty()) return;
    (isOut ? outBytes : errBytes) += bytes;
    const QString piece = (isOut ? outDecoder : errDecoder)(bytes);
    (isOut ? result.out : result.err) += piece;
    if (streaming && onPiece && context && !piece.isEmpty()) onPiece(channel, piece);
  }

  // Only the first call counts, so the promise gets exactly one result. Disconnecting stops any
  // further signal from reaching the handlers. deleteLater is used because this runs inside one of
  // the process's own signal handlers.
  void finish(ProcessResult r) {
    if (done) return;
    done = true;
    promise.addResult(std::move(r));
    promise.finish();
    process->disconnect();
    process->deleteLater();
  }
};

QFuture<ProcessResult> start(const QString& program, const QStringList& arguments, const ProcessOptions& options,
                             QObject* context, ProcessRunner::PieceHandler onPiece, bool streaming) {
  // Each lambda copies this pointer, so the Run lasts until the connections are dropped.
  auto run = std::make_shared<Run>(options.decoding);
  // No parent: finish() is what frees the process.
  run->process = new QProcess;
  run->context = context;
  run->streaming = streaming;
  run->onPiece = std::move(onPiece);
  run->promise.start();
  QFuture<ProcessResult> future = run->promise.future();

  QProcess* p = run->process;
  p->setProgram(program);
  p->setArguments(arguments);
  if (!options.workingDir.isEmpty()) p->setWorkingDirectory(options.workingDir);
  // Keeps the two streams apart, so out and err fill separately.
  p->setProcessChannelMode(QProcess::SeparateChannels);

  QObject::connect(p, &QProcess::readyReadStandardOutput, p, [run] { run->drain(ProcessChannel::Out); });
  QObject::connect(p, &QProcess::readyReadStandardError, p, [run] { run->drain(ProcessChannel::Err); });
  QObject::connect(p, &QProcess::finished, p, [run](int code, QProcess::ExitStatus status) {
    // Both streams are drained before the result is given, so no piece comes later.
    run->drain(ProcessChannel::Out);
    run->drain(ProcessChannel::Err);
    ProcessResult r = run->result;
    r.started = true;
    r.exitCode = code;
    r.crashed = status == QProcess::CrashExit;
    r.timedOut = run->timedOut;
    if (r.timedOut) r.error = QStringLiteral("%1 was stopped after its time limit").arg(run->process->program());
    // The round trip over the whole output catches a sequence cut off at the very end. The decoder
    // only holds such a sequence back and never reports it. This error replaces the time-limit
    // message.
    if (run->decoding == ProcessDecoding::StrictUtf8 && (!validUtf8(run->outBytes) || !validUtf8(run->errBytes))) {
      r.started = false;
      r.error = QStringLiteral("invalid UTF-8 in the output of %1").arg(run->process->program());
    }
    run->finish(std::move(r));
  });
  QObject::connect(p, &QProcess::errorOccurred, p, [run](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;  // a crash still ends in finished()
    ProcessResult r;
    // started stays false and exitCode stays -1, as the defaults set them.
    r.error = run->process->errorString();
    run->finish(std::move(r));
  });
  if (options.timeLimitMs > 0) {
    // Owned by the process, so it goes with it; the kill ends in finished() as a crash.
    auto* limit = new QTimer(p);
    limit->setSingleShot(true);
    QObject::connect(limit, &QTimer::timeout, p, [run] {
      // The timer can fire after the process has already ended; then there is nothing to kill.
      if (run->done || run->process->state() == QProcess::NotRunning) return;
      run->timedOut = true;
      run->process->kill();
    });
    // The timer starts on started(), so the limit counts from the process's start. A failed start
    // never arms it.
    QObject::connect(p, &QProcess::started, limit, [limit, ms = options.timeLimitMs] { limit->start(ms); });
  }
  p->start();
  return future;
}

}  // namespace

namespace ProcessRunner {

// No context and no handler: pieces are only collected.
QFuture<ProcessResult> run(const QString& program, const QStringList& arguments, const ProcessOptions& options) {
  return start(program, arguments, options, nullptr, {}, false);
}

QFuture<ProcessResult> stream(const QString& program, const QStringList& arguments, const ProcessOptions& options,
                              QObject* context, PieceHandler onPiece) {
  return start(program, arguments, options, context, std::move(onPiece), true);
}

// The QProcess is local. A detached program does not depend on this object, so the program keeps
// running when the object is destroyed at return.
bool startDetached(const QString& program, const QStringList& arguments, const QString& workingDir, QString* error) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  if (!workingDir.isEmpty()) process.setWorkingDirectory(workingDir);
  if (process.startDetached()) return true;
  if (error) *error = process.errorString();
  return false;
}

}  // namespace ProcessRunner

#pragma once

#include <QByteArray>
#include <QStringList>

// Start-up of the real program (build/bin/POS-Korbi, offscreen) on the fixture's
// database: a private home whose data folder holds a copy of the database and whose
// preferences say the first-run setup is done. The program's CPU time (utime + stime of
// /proc/<pid>/stat) is sampled every 10 ms; it has settled when a 500 ms window passes
// with at most one clock tick of CPU. Gives the time from the program's start to the
// start of that window and the peak resident size (VmHWM) until then.
namespace StartupProbe {

QStringList keys();
int run(int products, const QString& cache, int limitMs);

// A size of /proc/<pid>/status in MB ("VmHWM:" the peak resident size, "VmRSS:" the
// resident size now); 0 when the process is gone.
double statusMb(qint64 pid, const QByteArray& field);

}  // namespace StartupProbe

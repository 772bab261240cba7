#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The measurements of the UI-answer tool. Each row runs in a child process of its own on a
// fresh copy of the fixture's database; it prints "BEGIN <key>" when a measurement starts
// and "RESULT <key>\t<value>" when it ends, so the parent can cut one that runs too long.
namespace AnswerRows {

struct Row {
  QString id;         // what the child runs ("list:/pos-product", "type:s", "xml", ...)
  QStringList keys;   // the table rows it gives, in order
};

QList<Row> all();

// Runs one row in this process; 0 when it ran (its results are on stdout). A measurement
// still running after `limitSeconds` while the window answers ends with its longest gap
// so far.
int run(const QString& id, int products, const QString& cache, int limitSeconds);

}  // namespace AnswerRows

#pragma once
// The large goods-receipt journals the benchmarks measure: generated once per run on the
// benchmark's own reference server.

#include "support/ReferenceServer.h"

#include <QString>

#include <functional>
#include <vector>

namespace bench {

struct Journal {
    QString fil;
    int receipts;
};

// Starts the server (with further start options) and generates each journal for the company
// over the days that end today, printing how long each took; the seconds of all generating.
// Raises std::runtime_error when the server fails.
double startWithJournals(testsupport::ReferenceServer &server, const QString &firma,
                         const std::vector<Journal> &journals, int days, const QStringList &startOptions = {});

// Runs a benchmark's body and turns a failure into a message and exit code 1.
int runReporting(const std::function<void()> &body);

} // namespace bench

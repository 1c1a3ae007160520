#pragma once
// The program log switched on for a test: entries of every level go to a file in a temporary
// folder, which the test reads back.

#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

class ProgramLog {
public:
    // Points TEMP at a temporary folder, switches the log file on and names the application.
    ProgramLog();
    // Forgets every entry written so far.
    void clear();
    // The lines of the file as written.
    QStringList lines() const;
    // The entries written since, as "name;phase;detail;level" (without quotes and time stamp).
    QStringList entries() const;

private:
    QString file() const;
    QTemporaryDir m_dir;
};

} // namespace testsupport

#pragma once

#include <QString>

#include <optional>

// The two thresholds of the scholarship-loss report, kept in the settings file and shared
// by the secretary's reports and the scholarships module. Nothing is cached.
class BursaPrefs
{
public:
    BursaPrefs() = delete;

    // Failing subjects, exactly; 2 when never stored.
    static int getPragCorig();
    static void setPragCorig(int prag);
    // Unexcused absences, at least; 20 when never stored.
    static int getPragAbs();
    static void setPragAbs(int prag);

    // What a threshold field holds: its trimmed text as a whole number of 0 or more, else
    // nothing (the threshold keeps its last valid value).
    static std::optional<int> citestePrag(const QString &text);
};

#pragma once

// What every benchmark reports: CPU time (fair on a busy machine) and peak memory.

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace bench {

inline double cpuSeconds(int who = RUSAGE_SELF)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Resident memory now (peak memory only grows, so a measure of what one step adds reads this).
inline long currentRssKb()
{
    long pagini = 0;
    long rezidente = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pagini, &rezidente) != 2)
            rezidente = 0;
        std::fclose(f);
    }
    return rezidente * (sysconf(_SC_PAGESIZE) / 1024);
}

// A figure of /proc/self/status in kB ("VmRSS", "RssAnon"); 0 when it is not there.
inline long statusKb(const char *camp)
{
    long kb = 0;
    if (FILE *f = std::fopen("/proc/self/status", "r")) {
        char linie[256];
        const size_t n = std::strlen(camp);
        while (std::fgets(linie, sizeof linie, f))
            if (std::strncmp(linie, camp, n) == 0 && linie[n] == ':' && std::sscanf(linie + n + 1, " %ld kB", &kb) == 1)
                break;
        std::fclose(f);
    }
    return kb;
}

// Anonymous resident memory now: what the process itself allocated (heap, buffers). The
// libraries' code pages a step first runs are file-backed and shared by every process that
// maps them, so they are left out.
inline long anonRssKb()
{
    return statusKb("RssAnon");
}

} // namespace bench

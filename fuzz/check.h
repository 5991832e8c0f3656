/*
 * FUZZ_CHECK prints the failed condition with its file and line, then each QString given after it,
 * quoted on its own line, then aborts. The do-while(0) makes the macro a single statement, safe
 * after an unbraced if.
 */
#pragma once
// A failed property ends the run with a crash that libFuzzer reports and saves.

#include <QString>

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, ...)                                                                 \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            chronelle::fuzz::explain(__VA_ARGS__);                                                 \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace chronelle::fuzz
{
inline void explain() {}
// Recursion prints the first string and passes the rest on until the empty overload ends it.
template <typename... Rest> void explain(const QString& first, const Rest&... rest)
{
    std::fprintf(stderr, "  \"%s\"\n", first.toUtf8().constData());
    explain(rest...);
}
} // namespace chronelle::fuzz

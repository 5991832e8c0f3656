// The kill test's writer: performs writes `from` to the last of the sequence on
// the file, saying "ready" once started and each write's number once done.

#include "killsequence.h"

#include <cstdio>
#include <cstdlib>

using namespace chronelle;

int main(int argc, char* argv[])
{
    if (argc != 3)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int from = std::atoi(argv[2]);
    std::printf("ready\n");
    std::fflush(stdout);
    for (int i = from; i <= test::kill::kWrites; ++i) {
        const test::kill::Step s = test::kill::step(i);
        if (!writeIniValue(s.section, s.key, s.value, path))
            return 1;
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
    return 0;
}

// The process entry of the flight program.
#include <cstdio>

int main()
{
    std::puts("z44: the flight program is not built yet.");
    return 0;
}

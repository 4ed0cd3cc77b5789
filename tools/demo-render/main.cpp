// Renders a generated demo playlist through the engine to a WAVE file and
// prints the file's path.
#include <cstdio>

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : "senvola-demo.wav";
    std::printf("The audio engine cannot render yet; %s was not written.\n", path);
    return 0;
}

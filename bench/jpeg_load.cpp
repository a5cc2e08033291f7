// Loads one JPEG file as Charger does and reports, on one line, the processor
// time (user and system: page faults are a large part of it), the wall time,
// the peak memory of the process and what became of the file: the measure
// that bench/hostile_jpeg.sh takes of each hostile file.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include <sys/resource.h>

#include "platform/bitmap.h"
#include "platform/jpeg_codec.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Utilisation : ondulix-jpeg-load FICHIER.jpg\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::string outcome;
    TBitmap bitmap;
    try {
        LoadJpegFile(argv[1], bitmap);
        outcome = "chargée, " + std::to_string(bitmap.Width()) + " x " + std::to_string(bitmap.Height());
    } catch (const std::exception& error) {
        outcome = error.what();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto cpu = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    std::printf("%.2f s\t%.2f s\t%ld Mo\t%s\n", cpu(usage.ru_utime) + cpu(usage.ru_stime), seconds,
                usage.ru_maxrss / 1024, outcome.c_str());
    return 0;
}

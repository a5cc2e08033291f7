// Writes the hostile JPEG files of HostileCorpus() into the folder given, or
// with --costliest those of CostliestMegabyteFiles().
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/hostile_jpeg.h"

int main(int argc, char** argv)
{
    const bool costliest = argc == 3 && std::string_view(argv[1]) == "--costliest";
    if (argc != 2 && !costliest) {
        std::fprintf(stderr, "Utilisation : make_hostile_jpegs [--costliest] DOSSIER\n");
        return 2;
    }
    const std::string folder = argv[argc - 1];
    for (const HostileJpeg& spec : costliest ? CostliestMegabyteFiles() : HostileCorpus()) {
        const auto bytes = MakeHostileJpeg(spec);
        const std::string path = folder + "/" + (costliest ? "costliest-" : "hostile-") + spec.Name + ".jpg";
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "Impossible de créer le fichier %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

// kavra-bench-pages: the in-process figures of the page benchmarks.
//
//   kavra-bench-pages load|change|frames|memory|idle|compat BASE_URL
//   kavra-bench-pages change BASE_URL small|full [CHANGES]   (one mode, for profiling)
//   kavra-bench-pages tree-start|tree-frames|tree-idle|tree-memory BASE_URL
//       (the whole process tree's figures, for an engine with processes of
//       its own: TreeScenario.h)
//
// BASE_URL is the loopback server that serves bench/data (ending in "/").
// Prints one "result KEY VALUE" line per figure; bench/run.sh builds the
// table from them. Exit status: 0 measured, 1 a load failed, 2 timed out,
// 3 bad arguments, 4 a surface did not show its page (tree figures).
#include "ChangeScenario.h"
#include "CompatibilityScenario.h"
#include "FramesScenario.h"
#include "IdleScenario.h"
#include "LoadScenario.h"
#include "MemoryScenario.h"
#include "TreeScenario.h"

#include <Kavra.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s load|change|frames|memory|idle|compat BASE_URL\n", argv[0]);
        return 3;
    }
    const std::string figure = argv[1];
    const std::string base = argv[2];

    KAVRA::BrowserManager manager;
    manager.Initialize(argc, argv);
    std::unique_ptr<Scenario> scenario;
    if (figure == "load")
        scenario = std::make_unique<LoadScenario>(manager, base,
            std::vector<std::string> { "article.html", "cards.html", "gallery.html", "long.html" },
            7);
    else if (figure == "change") {
        const std::string only = argc > 3 ? argv[3] : "";
        const ChangeScenario::Modes modes = only == "small" ? ChangeScenario::Modes::SmallOnly
            : only == "full"                                ? ChangeScenario::Modes::FullOnly
                                                            : ChangeScenario::Modes::Both;
        const int changes = argc > 4 ? std::atoi(argv[4]) : 40;
        scenario
            = std::make_unique<ChangeScenario>(manager, base, changes > 0 ? changes : 40, modes);
    } else if (figure == "frames")
        scenario = std::make_unique<FramesScenario>(manager, base, 5);
    else if (figure == "memory")
        scenario = std::make_unique<MemoryScenario>(manager, base);
    else if (figure == "idle")
        scenario = std::make_unique<IdleScenario>(manager, base, 5000);
    else if (figure == "compat")
        scenario = std::make_unique<CompatibilityScenario>(manager, base, 20);
    else if (figure == "tree-start")
        scenario = std::make_unique<TreeScenario>(manager, base, TreeScenario::Figure::Start);
    else if (figure == "tree-frames")
        scenario = std::make_unique<TreeScenario>(manager, base, TreeScenario::Figure::Frames);
    else if (figure == "tree-idle")
        scenario = std::make_unique<TreeScenario>(manager, base, TreeScenario::Figure::Idle);
    else if (figure == "tree-memory")
        scenario = std::make_unique<TreeScenario>(manager, base, TreeScenario::Figure::Memory);
    if (!scenario) {
        std::fprintf(stderr, "unknown figure: %s\n", figure.c_str());
        manager.Shutdown(true);
        return 3;
    }
    return scenario->run();
}

// negozio: subcommands of the store terminal program.
#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/article_import.h"
#include "app/demo_store.h"
#include "app/screens.h"
#include "data/database.h"
#include "migrate/command.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "state/schermi.h"
#include "web/server.h"

namespace {

using Args = std::vector<std::string_view>;

struct UsageError {
  std::string message;
};

// The value after option `name` at args[i] (advancing i), or a usage error.
std::string_view optionValue(const Args& args, size_t& i) {
  if (i + 1 >= args.size()) throw UsageError{"manca il valore di " + std::string(args[i])};
  return args[++i];
}

// init --demo DIR [--articles N]
int runInit(const Args& args) {
  std::string_view dir;
  int articles = negozio::app::kDefaultDemoArticles;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--demo") {
      dir = optionValue(args, i);
    } else if (args[i] == "--articles") {
      const std::string_view v = optionValue(args, i);
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), articles);
      if (ec != std::errc() || end != v.data() + v.size() || articles < 1 ||
          articles > negozio::app::kMaxDemoArticles)
        throw UsageError{"--articles vuole un numero da 1 a " +
                         std::to_string(negozio::app::kMaxDemoArticles) + ", non \"" +
                         std::string(v) + "\""};
    } else {
      throw UsageError{"opzione sconosciuta: " + std::string(args[i])};
    }
  }
  if (dir.empty()) throw UsageError{"init vuole --demo CARTELLA"};
  negozio::app::createDemoStore(std::string(dir), articles,
                                negozio::platform::SystemClock().today());
  std::printf("Negozio dimostrativo creato in %s (%d articoli)\n", std::string(dir).c_str(),
              articles);
  return 0;
}

// import-articles --data DIR [--drive c:]: the start-up import alone, for back-office scripts.
int runImport(const Args& args) {
  std::string dir, drive = "c:";
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--data") {
      dir = optionValue(args, i);
    } else if (args[i] == "--drive") {
      drive = optionValue(args, i);
    } else {
      throw UsageError{"opzione sconosciuta: " + std::string(args[i])};
    }
  }
  if (dir.empty()) throw UsageError{"import-articles vuole --data CARTELLA"};
  negozio::platform::DataRoot root(dir, drive);
  negozio::Modulo1 m;
  m.dbTerminale = drive + "\\vovezavazud\\dati.mdb";
  negozio::data::Engine engine;
  auto r = negozio::importArticles(m, engine, root);
  std::printf("%s\n", negozio::describe(r).c_str());
  return r.found && !r.fileDeleted ? 1 : 0;
}

struct Command {
  std::string_view name;
  std::string_view usage;
  int (*run)(const Args&);
};

const Command kCommands[] = {
    {"init", "init --demo CARTELLA [--articles N]", runInit},
    {"import-articles", "import-articles --data CARTELLA [--drive c:]", runImport},
    {"migrate-mdb",
     "migrate-mdb --from CARTELLA --data CARTELLA [--dry-run] [--skip-bad-rows] | --raw FILE.mdb "
     "USCITA.sqlite",
     negozio::migrate::migrateMdbCommand},
    {"serve", "serve --data CARTELLA [--listen INDIRIZZO:PORTA] [--terminal NOME] [--drive c:]",
     nullptr},
};

int usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "negozio: %s\n", problem.c_str());
  std::fprintf(stderr, "uso:\n");
  for (const Command& c : kCommands)
    std::fprintf(stderr, "  negozio %.*s\n", static_cast<int>(c.usage.size()), c.usage.data());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage("");
  const std::string_view name = argv[1];
  const Args args(argv + 2, argv + argc);
  // The server reads its own options (and keeps running until it is stopped).
  if (name == "serve")
    return negozio::web::serveCommand(argc, argv,
                                      {negozio::app::registerScreens, negozio::schermi::quovam});
  for (const Command& c : kCommands) {
    if (c.name != name || !c.run) continue;
    try {
      return c.run(args);
    } catch (const UsageError& e) {
      return usage(e.message);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "negozio %s: %s\n", argv[1], e.what());
      return 1;
    }
  }
  return usage("comando sconosciuto: " + std::string(name));
}

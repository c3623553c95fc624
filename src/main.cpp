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

// Thrown by a command's option parsing; main catches it and prints the message followed by every
// usage line, exiting with 2.
struct UsageError {
  std::string message;
};

// The value after option `name` at args[i] (advancing i), or a usage error.
std::string_view optionValue(const Args& args, size_t& i) {
  // The option is the last argument, so it has no value; the message names the option, for example
  // "--demo".
  if (i + 1 >= args.size()) throw UsageError{"manca il valore di " + std::string(args[i])};
  return args[++i];
}

// init --demo DIR [--articles N]
int runInit(const Args& args) {
  std::string_view dir;
  int articles = negozio::app::kDefaultDemoArticles;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--demo") {
      // The view points into argv, which stays valid for the whole program, so keeping it beyond
      // the loop is sound.
      dir = optionValue(args, i);
    } else if (args[i] == "--articles") {
      const std::string_view v = optionValue(args, i);
      // The whole text must parse: "12x" stops before the "x" and is refused, as are 0 and
      // anything above kMaxDemoArticles.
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
  // Without --drive the drive is "c:", which also roots the terminal database path below.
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
  // With drive "c:" this gives "c:\vovezavazud\dati.mdb".
  m.dbTerminale = drive + "\\vovezavazud\\dati.mdb";
  negozio::data::Engine engine;
  auto r = negozio::importArticles(m, engine, root);
  std::printf("%s\n", negozio::describe(r).c_str());
  // Exits with 1 only when an import file was found but not deleted afterwards; finding no file at
  // all counts as success.
  return r.found && !r.fileDeleted ? 1 : 0;
}

struct Command {
  std::string_view name;
  std::string_view usage;
  // Null for commands that main dispatches itself before reaching this table; such entries serve
  // only for the usage text.
  int (*run)(const Args&);
};

const Command kCommands[] = {
    {"init", "init --demo CARTELLA [--articles N]", runInit},
    {"import-articles", "import-articles --data CARTELLA [--drive c:]", runImport},
    {"migrate-mdb",
     "migrate-mdb --from CARTELLA --data CARTELLA [--dry-run] [--skip-bad-rows] | --raw FILE.mdb "
     "USCITA.sqlite",
     negozio::migrate::migrateMdbCommand},
    {"terminal", "terminal add|remove|revoke|list [NOME] --data CARTELLA [--pin PIN]", nullptr},
    {"serve",
     "serve --data CARTELLA [--listen INDIRIZZO:PORTA] [--terminal NOME]\n"
     "                [--tls-cert FILE --tls-key FILE] [--drive c:]",
     nullptr},
};

void listCommands(std::FILE* out) {
  std::fprintf(out, "uso:\n");
  for (const Command& c : kCommands)
    std::fprintf(out, "  negozio %.*s\n", static_cast<int>(c.usage.size()), c.usage.data());
}

int usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "negozio: %s\n", problem.c_str());
  listCommands(stderr);
  // Exit status 2 marks wrong usage, the same as migrate-mdb's own usage errors.
  return 2;
}

int help() {
  std::printf("negozio: il terminale di negozio per i tablet del supermercato.\n");
  listCommands(stdout);
  std::printf(
      "\nPer cominciare: negozio init --demo CARTELLA, poi negozio serve --data CARTELLA e\n"
      "aprire sul tablet l'indirizzo che stampa. Per la rete del negozio: registrare i\n"
      "tablet con negozio terminal add, poi negozio serve --listen 0.0.0.0:8080.\n"
      "negozio COMANDO --help spiega un comando.\n");
  return 0;
}

// Looks at every argument, so "--help" anywhere after the command name counts.
bool wantsHelp(const Args& args) {
  for (std::string_view a : args)
    if (a == "--help" || a == "-h") return true;
  return false;
}

// The one usage line of command `name`, for its --help.
int commandHelp(std::string_view name) {
  for (const Command& c : kCommands)
    if (c.name == name) {
      std::printf("uso: negozio %.*s\n", static_cast<int>(c.usage.size()), c.usage.data());
      return 0;
    }
  return usage("comando sconosciuto: " + std::string(name));
}

}  // namespace

int main(int argc, char** argv) {
  // With no command at all, only the usage list is printed, with no problem line, and the program
  // exits with 2.
  if (argc < 2) return usage("");
  const std::string_view name = argv[1];
  const Args args(argv + 2, argv + argc);
  if (name == "--help" || name == "-h" || name == "help") return help();
  // The server and the accounts read their own options (and say their own --help).
  if (name == "serve")
    return negozio::web::serveCommand(argc, argv,
                                      {negozio::app::registerScreens, negozio::schermi::quovam});
  if (name == "terminal") return negozio::web::terminalCommand(argc, argv);
  // For the table's commands, a --help anywhere prints just that command's usage line and runs
  // nothing, for example "negozio init --demo x --help".
  if (wantsHelp(args)) return commandHelp(name);
  for (const Command& c : kCommands) {
    // Entries with a null runner are skipped, so a name that reaches here as "serve" or "terminal"
    // ends as an unknown command.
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

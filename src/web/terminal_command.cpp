// negozio terminal add|remove|revoke|list: the store's tablet accounts, from the command line.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "web/accounts.h"
#include "web/server.h"

namespace negozio::web {

namespace {

constexpr const char* kUsage =
    "uso: negozio terminal add NOME --data CARTELLA [--pin PIN]\n"
    "     negozio terminal remove NOME --data CARTELLA\n"
    "     negozio terminal revoke NOME --data CARTELLA\n"
    "     negozio terminal list --data CARTELLA\n";

// Prints the problem and the usage to standard error and returns 2, the exit code for a wrong
// command line.
int usage(const std::string& problem) {
  std::fprintf(stderr, "negozio terminal: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

// One line from standard input, without echo when it is a terminal.
std::string askPin(const char* prompt) {
  // From a pipe there is no prompt and no change to the terminal: the line is read as it comes.
  const bool tty = isatty(STDIN_FILENO);
  termios old{};
  if (tty) {
    std::fprintf(stderr, "%s", prompt);
    // Echo is turned off only on a terminal, and the saved settings are put back after the read so
    // the shell echoes again.
    tcgetattr(STDIN_FILENO, &old);
    termios quiet = old;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  std::string pin;
  std::getline(std::cin, pin);
  if (tty) {
    tcsetattr(STDIN_FILENO, TCSANOW, &old);
    std::fprintf(stderr, "\n");
  }
  // A line ending in CR LF leaves a trailing carriage return: "1234\r" becomes "1234".
  if (!pin.empty() && pin.back() == '\r') pin.pop_back();
  return pin;
}

}  // namespace

int terminalCommand(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  // Dropping a leading "terminal" lets the same parser take both "negozio terminal add ..." and
  // "add ..." after the program name.
  if (!args.empty() && args.front() == "terminal") args.erase(args.begin());
  std::string action, name, dir, pin;
  bool pinGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // Help exits 0 as soon as it is met, but an argument before it that was already wrong has
    // returned 2.
    if (a == "--help" || a == "-h") {
      std::printf(
          "%s\nI tablet del negozio: ciascuno accede una volta con il suo nome (TERM1 ... TERM6\n"
          "scelgono le proprie tabelle d'ordine) e il PIN, conservato solo come impronta in\n"
          "CARTELLA/terminali.sqlite. remove toglie il terminale, revoke obbliga i suoi\n"
          "dispositivi ad accedere di nuovo. Senza --pin il PIN si legge dall'ingresso.\n",
          kUsage);
      return 0;
    }
    if (a == "--data" || a == "--pin") {
      // The value is the next argument, whatever it looks like. pinGiven tells an empty --pin ""
      // apart from no --pin, so an empty PIN is not prompted for.
      if (i + 1 >= args.size()) return usage("manca il valore di " + std::string(a));
      (a == "--data" ? dir : pin) = args[++i];
      pinGiven |= a == "--pin";
    } else if (a.starts_with("--")) {
      return usage("opzione sconosciuta: " + std::string(a));
    } else if (action.empty()) {
      action = a;
    } else if (name.empty()) {
      name = a;
    } else {
      return usage("troppi argomenti: " + std::string(a));
    }
  }
  if (action != "add" && action != "remove" && action != "revoke" && action != "list")
    return usage(action.empty() ? "manca l'azione" : "azione sconosciuta: " + action);
  if (dir.empty()) return usage("serve --data CARTELLA");
  if (!std::filesystem::is_directory(dir)) return usage("la cartella dati " + dir + " non esiste");
  // list needs no name; a name given with list is read and not used.
  if (action != "list" && name.empty()) return usage(action + " vuole il NOME del terminale");
  const std::string file = accountsFile(dir);
  try {
    if (action == "list") {
      // With no accounts file yet, list prints nothing and succeeds.
      if (!std::filesystem::exists(file)) return 0;
      for (const auto& n : Accounts(file, false).list()) std::printf("%s\n", n.c_str());
      return 0;
    }
    if (action == "add") {
      const auto n = terminalName(name);
      if (!n) return usage("nome di terminale non valido: \"" + name + "\"");
      // Without --pin the PIN is asked for only after the name has passed terminalName, so a bad
      // name fails before any prompt; the account is stored and reported under the name
      // terminalName returns.
      if (!pinGiven) pin = askPin(("PIN per " + *n + " (da 4 a 12 cifre): ").c_str());
      Accounts(file, true).add(*n, pin);
      std::printf("Terminale %s aggiunto\n", n->c_str());
      return 0;
    }
    // remove and revoke on a store with no accounts file report that no terminal is registered and
    // exit 1.
    if (!std::filesystem::exists(file)) {
      std::fprintf(stderr, "negozio terminal: nessun terminale registrato\n");
      return 1;
    }
    Accounts accounts(file, false);
    const bool done = action == "remove" ? accounts.remove(name) : accounts.revoke(name);
    // False from remove or revoke means no such terminal: exit 1.
    if (!done) {
      std::fprintf(stderr, "negozio terminal: il terminale %s non esiste\n", name.c_str());
      return 1;
    }
    std::printf(action == "remove" ? "Terminale %s tolto\n"
                                   : "Terminale %s: i dispositivi devono accedere di nuovo\n",
                terminalName(name)->c_str());
    return 0;
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "negozio terminal: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "negozio terminal: %s\n", e.what());
    return 1;
  }
}

}  // namespace negozio::web

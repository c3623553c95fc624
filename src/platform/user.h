#pragma once
// Who runs the terminal server: its user name names the terminal unless one is given.
#include <string>

namespace negozio::platform {

// The operating-system user name of this process; $USER when the account database has no
// entry for it, "UTENTE" when neither gives a name.
std::string osUserName();

}  // namespace negozio::platform

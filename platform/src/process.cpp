#include <cstdio>
#include <cstdlib>
#include <string>

#include "core_state.h"
#include "platform/platform.h"
#include "utf8.h"

using plat::core::S;

namespace plat {

void Process::Fatal(const std::string& message, int exitCode) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  if (Dialogs* d = ActiveBackends().dialogs.get()) {
    const std::string& title = S().title.empty() ? std::string("Error") : S().title;
    d->Show(title, message, false, true);
  }
  Terminate(exitCode);
}

namespace {
std::string FitLines(const std::string& message) {
  std::string out;
  size_t start = 0;
  while (start <= message.size()) {
    size_t end = message.find('\n', start);
    if (end == std::string::npos) end = message.size();
    const std::string line = message.substr(start, end - start);
    const size_t colon = line.find(": ");
    if (static_cast<size_t>(text::CountCharacters(line)) > kFatalLineChars &&
        colon != std::string::npos)
      out += line.substr(0, colon + 1) + "\n    " + line.substr(colon + 2);
    else
      out += line;
    if (end < message.size()) out += '\n';
    start = end + 1;
  }
  return out;
}
}  // namespace

void FatalError(const std::string& message, int exitCode) {
  const std::string fitted = FitLines(message);
  if (Process* p = ActiveBackends().process.get()) {
    p->Fatal(fitted, exitCode);
    return;
  }
  std::fprintf(stderr, "%s\n", fitted.c_str());
  std::exit(exitCode);
}

}  // namespace plat

void TerminateProgram() {
  if (plat::Process* p = plat::ActiveBackends().process.get()) {
    p->Terminate(0);
    return;
  }
  std::exit(0);
}

// The clock wraps at 2^32; read as signed it passes 2^31 after 24.8 days.
int32_t ElapsedMillis() {
  plat::Clock* c = plat::ActiveBackends().clock.get();
  return c ? static_cast<int32_t>(c->Now()) : 0;
}

namespace {
int ShowBox(const std::string& text, bool confirm, int serious) {
  plat::Dialogs* d = plat::ActiveBackends().dialogs.get();
  if (!d) return 0;
  // Keys going down while the box is open belong to the box, not the game.
  S().keys.modalOpen = true;
  const int answer = d->Show(S().title, text, confirm, serious != 0);
  S().keys.modalOpen = false;
  return answer != 0 ? 1 : 0;
}
}  // namespace

void Notify(const std::string& text, int serious) { ShowBox(text, false, serious); }
int Confirm(const std::string& text, int serious) { return ShowBox(text, true, serious); }

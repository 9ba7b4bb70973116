#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core_state.h"
#include "platform/platform.h"
#include "platform/testing/utf8.h"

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
constexpr std::string_view kIndent = "    ";

bool InsideCharacter(std::string_view s, size_t i) {
  return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
}

// Bytes of the longest start of `s` that has at most `room` characters and
// ends between two of them; at least one character.
size_t FittingBytes(std::string_view s, size_t room) {
  size_t fits = 0;
  for (size_t end = 1; end <= s.size(); ++end) {
    if (InsideCharacter(s, end)) continue;
    if (fits && static_cast<size_t>(text::CountCharacters(s.substr(0, end))) > room) break;
    fits = end;
  }
  return fits;
}

// Just past the last `c` among the first `bytes` of `s`; 0 if there is none
// but at the very start.
size_t AfterLast(std::string_view s, char c, size_t bytes) {
  const size_t at = s.rfind(c, bytes - 1);
  return at == std::string_view::npos || at == 0 ? 0 : at + 1;
}

// Breaks after the first ": " (a file, then what is wrong with it), else
// after the last space or '/' that fits (a long path), else where the room
// ends. A space stays at the end of its line, so no character is lost.
void AppendFolded(std::string_view line, std::string& out) {
  size_t room = kFatalLineChars;
  for (bool first = true; static_cast<size_t>(text::CountCharacters(line)) > room; first = false) {
    const size_t fits = FittingBytes(line, room);
    const size_t colon = line.find(": ");
    size_t cut = first && colon != std::string_view::npos && colon + 2 <= fits ? colon + 2 : 0;
    if (cut == 0) cut = AfterLast(line, ' ', fits);
    if (cut == 0) cut = AfterLast(line, '/', fits);
    if (cut == 0) cut = fits;
    out.append(line.substr(0, cut)).append("\n").append(kIndent);
    line.remove_prefix(cut);
    room = kFatalLineChars - kIndent.size();
  }
  out.append(line);
}

std::string FitLines(std::string_view message) {
  std::string out;
  for (size_t start = 0;;) {
    const size_t end = std::min(message.find('\n', start), message.size());
    AppendFolded(message.substr(start, end - start), out);
    if (end == message.size()) return out;
    out += '\n';
    start = end + 1;
  }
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

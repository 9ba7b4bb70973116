/*
 * Drives the headless platform's input and dialog layer with simulated key events and checks what
 * the game-side queries report. KeyHitCount returns the presses made since the last call and then
 * resets. IsKeyDown follows press and release, and the generic Control code follows either side.
 * Repeats and presses made while a box is open are no hits, and a close request is reported once.
 * The last tests check how boxes are captioned and recorded, and that fatal messages fold into
 * lines of at most plat::kFatalLineChars characters without losing text.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/testing/headless.h"
#include "platform/platform.h"
#include "platform/testing/utf8.h"

namespace {

using namespace plat::headless;

class Keys : public ::testing::Test {
 protected:
  // Restarts the headless state before each test, so held keys, hits and records do not carry
  // over.
  void SetUp() override { Install(); }
};

TEST_F(Keys, SeveralPressesGiveOneAnswerAndReset) {
  TapKey(vk::F2);
  TapKey(vk::F2);
  TapKey(vk::F2);
  // Three taps between queries come back together as 3; reading resets the count, so the next
  // query gives 0.
  EXPECT_EQ(KeyHitCount(vk::F2), 3);
  EXPECT_EQ(KeyHitCount(vk::F2), 0);
}

TEST_F(Keys, HeldKeyIsDownUntilReleasedAndRepeatsAreNoPresses) {
  PressKey(vk::Left);
  // While the key is held, neither further KeyDown, whatever its flag, adds a press: the count
  // stays 1.
  plat::input::KeyDown(vk::Left, true);
  plat::input::KeyDown(vk::Left, false);  // already held: no new press
  EXPECT_EQ(IsKeyDown(vk::Left), 1);
  EXPECT_EQ(KeyHitCount(vk::Left), 1);
  ReleaseKey(vk::Left);
  EXPECT_EQ(IsKeyDown(vk::Left), 0);
}

TEST_F(Keys, QueriesOfOneKeyLeaveOthersAlone) {
  TapKey(vk::Space);
  TapKey(vk::Return);
  EXPECT_EQ(KeyHitCount(vk::Space), 1);
  EXPECT_EQ(KeyHitCount(vk::Return), 1);
}

TEST_F(Keys, LeftAndRightModifiersAreToldApart) {
  PressKey(vk::LControl);
  EXPECT_EQ(IsKeyDown(vk::LControl), 1);
  EXPECT_EQ(IsKeyDown(vk::RControl), 0);
  EXPECT_EQ(IsKeyDown(vk::Control), 1);  // the generic code follows either side
  PressKey(vk::RControl);
  ReleaseKey(vk::LControl);
  EXPECT_EQ(IsKeyDown(vk::Control), 1);
  ReleaseKey(vk::RControl);
  EXPECT_EQ(IsKeyDown(vk::Control), 0);
  // One hit only: RControl went down while LControl still held the generic code down.
  EXPECT_EQ(KeyHitCount(vk::Control), 1);
}

TEST_F(Keys, OutOfRangeCodesAreIgnored) {
  // Codes outside the key range are neither held nor counted.
  PressKey(-1);
  PressKey(5000);
  EXPECT_EQ(IsKeyDown(-1), 0);
  EXPECT_EQ(KeyHitCount(5000), 0);
}

TEST_F(Keys, ClearKeyStateKeepsAPendingCloseRequest) {
  PressKey(vk::Up);
  TapKey(vk::Escape);
  RequestClose();
  // Wipes held keys and pending hits, but the close request stays and is still read exactly once.
  ClearKeyState();
  EXPECT_EQ(IsKeyDown(vk::Up), 0);
  EXPECT_EQ(KeyHitCount(vk::Escape), 0);
  EXPECT_EQ(TerminateRequested(), 1);
  EXPECT_EQ(TerminateRequested(), 0);
}

TEST_F(Keys, FocusLossReleasesHeldKeysButKeepsHits) {
  PressKey(vk::Right);
  PressKey(vk::LMenu);
  plat::input::FocusLost();
  EXPECT_EQ(IsKeyDown(vk::Right), 0);
  EXPECT_EQ(IsKeyDown(vk::LMenu), 0);
  EXPECT_EQ(KeyHitCount(vk::Right), 1);
  // The earlier hit was read just above, so this 1 comes from the new press: a key let go by the
  // focus loss can be pressed anew.
  PressKey(vk::Right);
  EXPECT_EQ(KeyHitCount(vk::Right), 1) << "after focus came back a press counts again";
}

TEST_F(Keys, KeysPressedInABoxAreNoHitsAndAHeldOneNeedsARelease) {
  // onShow runs while Confirm's box is open, so these keys arrive during the box.
  TheDialogs().onShow = [](const DialogRecord&) {
    TapKey(vk::Space);
    PressKey(vk::Escape);  // still held when the box closes
  };
  // No planned answers are queued, so Confirm gives 1.
  EXPECT_EQ(Confirm("Wirklich beenden?"), 1);
  EXPECT_EQ(KeyHitCount(vk::Space), 0);
  EXPECT_EQ(KeyHitCount(vk::Escape), 0);
  EXPECT_EQ(IsKeyDown(vk::Escape), 1);
  // A repeat of the key still held from the box is no hit; only a release and a fresh press count.
  plat::input::KeyDown(vk::Escape, true);
  EXPECT_EQ(KeyHitCount(vk::Escape), 0) << "a repeat must not reopen the box";
  ReleaseKey(vk::Escape);
  TapKey(vk::Escape);
  EXPECT_EQ(KeyHitCount(vk::Escape), 1);
}

TEST_F(Keys, BoxesAreCaptionedWithTheTitleAndRecorded) {
  SetApplicationTitle("Jvq26# - Partikel Pellar");
  // Only Confirm takes planned answers; Notify takes none, so this 0 goes to the second box.
  TheDialogs().answers = {0};
  Notify("Info", 0);  // takes no planned answer
  // The extra argument 1 is what the record reports as serious.
  EXPECT_EQ(Confirm("Wirklich zum Men\xC3\xBC zur\xC3\xBC" "ckkehren?", 1), 0);
  EXPECT_EQ(Confirm("again"), 1) << "no answers left: OK";
  const auto& shown = TheDialogs().shown;
  // Notify is recorded too, so there are three boxes.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].title, "Jvq26# - Partikel Pellar");
  EXPECT_FALSE(shown[0].confirm);
  EXPECT_FALSE(shown[0].serious);
  EXPECT_TRUE(shown[1].confirm);
  EXPECT_TRUE(shown[1].serious);
  EXPECT_EQ(shown[1].answer, 0);
}

TEST_F(Keys, CloseRequestIsReportedOncePerRequest) {
  EXPECT_EQ(TerminateRequested(), 0);
  RequestClose();
  // Two requests before any query make one report.
  RequestClose();  // before it was asked: still one request
  EXPECT_EQ(TerminateRequested(), 1);
  EXPECT_EQ(TerminateRequested(), 0);
}

TEST_F(Keys, TerminateAndFatalErrorAreRecorded) {
  EXPECT_FALSE(TerminateCalled());
  TerminateProgram();
  EXPECT_TRUE(TerminateCalled());
  EXPECT_EQ(TerminateExitCode(), 0);
  plat::FatalError("Data/Bilder/x.png: missing", 3);
  ASSERT_EQ(FatalErrors().size(), 1u);
  // A message this short is recorded unchanged.
  EXPECT_EQ(FatalErrors()[0], "Data/Bilder/x.png: missing");
}

// The box must fit the screen: a line too long is folded, after the file it
// names where that fits, at spaces, a long path after a '/', and nothing is
// lost on the way.
TEST_F(Keys, LongFatalLinesFoldToFitTheBox) {
  const std::string a70(70, 'a');
  const std::string deep = "/home/" + a70 + "/Data/Bilder/Ships4x256.png";  // 103 characters
  std::string install;                                                     // 200 characters
  for (int i = 0; i < 20; ++i) install += "/" + std::string(9, 'd');
  const std::string r60(60, 'r'), s50(50, 's');
  std::string umlauts;  // 150 characters in 300 bytes
  for (int i = 0; i < 150; ++i) umlauts += "\xC3\xBC";
  // 1 + 40 + 2 + 40 + 17 = 100 characters, two of them two bytes long, so 102 bytes; it must not
  // be folded.
  const std::string hundredInMoreBytes =
      "/" + std::string(40, 'u') + "\xC3\xBC\xC3\xBC" + std::string(40, 'u') + ": truncated!!!!!!";
  // `shown` empty means the result is checked only by the rules below. `whole` names a piece that
  // must stand unbroken on one line. The expected texts assume 100 characters per line, as the
  // no-space case shows.
  const struct {
    const char* what;
    std::string message, shown;  // shown empty: checked for the rules alone
    std::string whole = {};      // what must stand whole on one line
  } cases[] = {
      {"short lines stay", "Cannot start.\n/a/b.png: truncated",
       "Cannot start.\n/a/b.png: truncated"},
      {"100 characters in 102 bytes stay", hundredInMoreBytes, hundredInMoreBytes},
      {"after the file, then at a space", "/a/b.png: " + r60 + " " + s50,
       "/a/b.png: \n    " + r60 + " \n    " + s50},
      {"a path too long for a line, after its folder",
       "Cannot start.\n" + deep + ": IDAT: CRC error",
       "Cannot start.\n/home/" + a70 + "/Data/Bilder/\n    Ships4x256.png: IDAT: CRC error"},
      {"a deep install", install + "/Data/Bilder/Shots4x128.png: file not found", "",
       "/Data/Bilder/Shots4x128.png: file not found"},
      {"no space or slash", std::string(120, 'x'),
       std::string(100, 'x') + "\n    " + std::string(20, 'x')},
      {"characters, not bytes", umlauts, umlauts.substr(0, 200) + "\n    " + umlauts.substr(200)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Restarting per case clears the recorded errors, so each case sees just its own.
    Install();
    plat::FatalError(c.message);
    ASSERT_EQ(FatalErrors().size(), 1u);
    const std::string& shown = FatalErrors()[0];
    if (!c.shown.empty()) {
      EXPECT_EQ(shown, c.shown);
    }
    std::string joined;
    bool whole = c.whole.empty();
    std::istringstream lines(shown);
    for (std::string line; std::getline(lines, line);) {
      // The limit counts characters, not bytes: the 300-byte line of two-byte characters folds
      // after 200 bytes, which is 100 characters.
      EXPECT_LE(static_cast<size_t>(plat::text::CountCharacters(line)), plat::kFatalLineChars)
          << line;
      // Passes once any line contains the piece; with no piece given it starts out true.
      whole = whole || line.find(c.whole) != std::string::npos;
      // Where a line was folded, the next goes on indented.
      if (line.starts_with("    ")) line.erase(0, 4);
      else if (!joined.empty()) joined += '\n';
      joined += line;
    }
    // Rejoining undoes the folding: indented lines are glued on without a newline, others after
    // one. Folds must keep their spaces, so "/a/b.png: \n    r… \n    s…" comes back as "/a/b.png:
    // r… s…".
    EXPECT_EQ(joined, c.message);
    EXPECT_TRUE(whole) << shown;
  }
}

}  // namespace

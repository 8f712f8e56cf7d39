// The program battlefx, driven through run_cli on stand-in scripts
// (tests/standins.h).
#include "app/cli.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/output.h"
#include "tests/standins.h"

namespace bfx::app {
namespace {

using nlohmann::json;

// What one run of the program leaves for a test to look at. A test that means to use `out` checks
// `code` first and prints `err` with the failure, because a refused command line leaves `out`
// empty and the checks on it would then fail without saying why.
struct Result {
  int code = 0;
  std::string out;
  std::string err;
};

// Where the program's standard output goes.
enum class Stdout { kept, full };

// `input`: standard input, for "-"; Stdout::full writes standard output to
// /dev/full, as the program writes it (app/output.h), and keeps nothing.
Result cli(std::vector<std::string> args, const std::string& input = {}, Stdout to = Stdout::kept) {
  // Both streams are local to the call, so one run's output cannot leak into the next one's
  // checks, and `in` is empty unless the test passes some input.
  std::ostringstream kept;
  std::ostringstream err;
  std::istringstream in(input);
  if (to == Stdout::full) {
    // On Linux /dev/full opens like a normal file but fails writes with ENOSPC, so the error
    // appears when output is written or flushed and not when the run begins. The check is an
    // EXPECT because gtest's ASSERT macros return without a value, which does not compile in a
    // function that returns a Result.
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0) << "/dev/full";
    int code = 0;
    {
      // The inner block ends the life of the stream and then of the buffer it points to, in that
      // order, while `fd` is still open. Moving the close into the block, ahead of their
      // destructors, would leave them holding a closed descriptor.
      FdOutput full(fd);
      std::ostream out(&full);
      code = run_cli(args, out, err, test::standin_scripts(), in);
    }
    ::close(fd);
    // Nothing can be read back from the device, so `out` is empty here whatever the program tried
    // to write. What such a run can show is its exit code and its stderr.
    return {code, "", err.str()};
  }
  const int code = run_cli(args, kept, err, test::standin_scripts(), in);
  return {code, kept.str(), err.str()};
}

// The path depends on `name` alone, so a second call with the same name and no content gives the
// path of the file written earlier and leaves that file as it is. The table of mistakes uses this
// to name one file twice, in the arguments and in the expected message. Tests that write different
// content need different names, since nothing here removes a file or makes its name unique.
std::string temp_file(const std::string& name, const std::string& content = {}) {
  const std::string path = testing::TempDir() + "bfx_cli_test_" + name;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the path is handed to a run. Empty content creates nothing, which is how a test
  // gets the path of a file for the program to write, or of one that is not there.
  if (!content.empty()) std::ofstream(path) << content;
  return path;
}

// Splits at newlines and drops them. A final newline adds no empty last item, so "a\nb\n" gives
// two items and an empty text gives none, while a blank line in the middle stays as an empty
// string. Counting the items therefore counts the printed lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Every mistake gets one line on stderr that says what is wrong and where,
// and nothing on stdout; 2 for a wrong command line, 1 for a document or a
// file at fault.
TEST(Cli, EachMistakeIsOneLineOnStderrWithItsExitCode) {
  // One wrong command line and the exact answer to it. The last two fields have defaults so that
  // most rows can stop after the error; a row that sets `to` must still write `{}` for the input
  // before it.
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string error;  // the whole line after "battlefx: error: "
    std::string input = {};  // standard input
    Stdout to = Stdout::kept;
  };
  // The second half is the system's own text for ENOSPC, so rows that write to /dev/full share it
  // whichever command produced the output.
  const std::string full = "standard output cannot be written: No space left on device";
  // 1 << 20 is 1048576 characters, far beyond what an error line may quote.
  const std::string megabyte(1 << 20, 'k');
  // Quoted input is expected to stop after 60 characters and gain three dots, so the megabyte
  // above shows as 63 characters inside the message.
  const std::string cut = std::string(60, 'k') + "...";
  // No content is given, so this names a file without creating it, and the row expects the
  // system's "No such file or directory".
  const std::string missing = temp_file("missing.json");
  const std::string broken = temp_file("broken.json", "{\"call\": ");
  // The files are written while this table is being built, so they exist before the first row
  // runs. In rows that name a file twice, the call with the content comes first and the later ones
  // just repeat its path. Number rows sit right past a bound where they can: 18446744073709551616
  // is one more than the largest 64-bit unsigned value, 2147483648 one more than the largest
  // 32-bit int, and 1000000000000001 one more than the limit for times. Positions count from 1: in
  // {"a" 1} the digit is the sixth character.
  const std::vector<Case> cases{
      // The commands and options.
      {{"fly"}, 2, "unknown command \"fly\" (the commands are demo, list, run)"},
      {{"rnu", "effect/test_burst"}, 2, "unknown command \"rnu\" (did you mean \"run\"?) (the commands are demo, list, run)"},
      {{"--bogus"}, 2, "unknown option \"--bogus\""},
      {{"run", "effect/test_burst", "--bogus"}, 2, "run: unknown option \"--bogus\""},
      {{"run", "effect/test_burst", "--stag", "fb_001"}, 2, "run: unknown option \"--stag\" (did you mean \"--stage\"?)"},
      {{"run", "effect/test_burst", "--sede=3"}, 2, "run: unknown option \"--sede\" (did you mean \"--seed\"?)"},
      {{"run", "effect/test_burst", "extra"}, 2, "run: unexpected argument \"extra\""},
      {{"run"}, 2, "run: give a script KEY or --scenario FILE"},
      {{"demo", "--trace"}, 2, "--trace: give a FILE, or - for standard output"},
      {{"--trace"}, 2, "--trace: give a FILE, or - for standard output"},
      {{"demo", "--at"}, 2, "--at: give it a value (MS)"},
      {{"run", "effect/test_burst", "--limit"}, 2, "--limit: give it a value (MS)"},
      {{"run", "skill/test_beam", "--args", "1,2", "--args", "3"}, 2, "--args: give it once"},
      {{"run", "skill/test_beam", "--screen", "800x480x3"}, 2, "--screen: give the screen as WxH, e.g. 800x480"},
      {{"--at", "100", "run", "effect/test_burst"}, 2, "--trace and --at go after the command: battlefx run ... --at MS"},
      {{"--at", "100", "list"}, 2, "list takes neither --trace nor --at"},
      // Keys and stages.
      {{"run", "skill/none"}, 2, "run: no script is registered under \"skill/none\" (battlefx list shows the keys)"},
      // "Did you mean": a key without its folder, a name in capitals or cut short, an object kind.
      {{"run", "hero_default"}, 2,
       "run: no script is registered under \"hero_default\" (did you mean \"hero/hero_default\"?) (battlefx list "
       "shows the keys)"},
      {{"run", "test_burst"}, 2,
       "run: no script is registered under \"test_burst\" (did you mean \"effect/test_burst\"?) (battlefx list "
       "shows the keys)"},
      {{"run", "skill_001"}, 2,
       "run: no script is registered under \"skill_001\" (did you mean \"skill/skill_001\"?) (battlefx list "
       "shows the keys)"},
      {{"RUN", "effect/test_burst"}, 2,
       "unknown command \"RUN\" (did you mean \"run\"?) (the commands are demo, list, run)"},
      {{"run", "effect/test_burst", "--wind"}, 2, "run: unknown option \"--wind\" (did you mean \"--wind-up\"?)"},
      {{"run", "--scenario", temp_file("imag.json", R"({"fighters": [{"objects": [{"kind": "imag", "content": "redcircle"}]}, {}],
        "call": {"callback": "obj_idle"}})")}, 1,
       "fighters[0].objects[0].kind: unknown object kind \"imag\" (did you mean \"image\"?)"},
      {{"run", "effect/test_brust"}, 2,
       "run: no script is registered under \"effect/test_brust\" (did you mean \"effect/test_burst\"?) (battlefx list shows the keys)"},
      {{"run", "effect/test_burst", "--stage", "fb_01"}, 2, "--stage: no stage is named \"fb_01\" (did you mean \"fb_001\"?)"},
      {{"run", "effect/test_burst", "--stage", "moon"}, 2, "--stage: no stage is named \"moon\""},
      {{"run", "effect/test_burst", "--wind-up"}, 2, "--wind-up: \"effect/test_burst\" is no skill script"},
      // Values out of range or of the wrong form.
      {{"run", "effect/test_burst", "--at", "-5"}, 2, "--at: must be a whole number of ms from 0 to 1000000000000000, not \"-5\""},
      {{"run", "effect/test_burst", "--at", "abc"}, 2, "--at: must be a whole number of ms from 0 to 1000000000000000, not \"abc\""},
      {{"run", "effect/test_burst", "--limit", "0"}, 2, "--limit: must be a whole number of ms from 1 to 1000000000000000, not \"0\""},
      {{"run", "effect/test_burst", "--seed", "-1"}, 2, "--seed: must be a whole number from 0 to 18446744073709551615, not \"-1\""},
      {{"run", "effect/test_burst", "--seed", "18446744073709551616"}, 2,
       "--seed: must be a whole number from 0 to 18446744073709551615, not \"18446744073709551616\""},
      {{"run", "effect/test_burst", "--skill-id", "1.5"}, 2, "--skill-id: must be a whole number from 0 to 2147483647, not \"1.5\""},
      {{"run", "hero/test_actor", "--callback", "obj_idle", "--caster-side", "3"}, 2,
       "--caster-side: must be 1 (facing +x) or -1 (facing -x), not \"3\""},
      {{"run", "effect/test_burst", "--screen", "wide"}, 2,
       "--screen: give the screen as WxH, both above 0, e.g. 800x480; \"wide\" is no size"},
      {{"run", "effect/test_burst", "--screen", "800x0"}, 2,
       "--screen: give the screen as WxH, both above 0, e.g. 800x480; \"0\" is no size"},
      {{"run", "effect/test_burst", "--screen", "800"}, 2, "--screen: give the screen as WxH, e.g. 800x480"},
      {{"run", "skill/test_beam", "--attack", "80"}, 2, "--attack: give the offset as X,Y, e.g. 80,-150"},
      {{"run", "effect/test_burst", "--args", "1,inf"}, 2, "--args: item 2, \"inf\", is not a number"},
      // A value the document's reader refuses is still the option's.
      {{"run", "hero/test_actor", "--callback", "obj_enter", "--args", "1,2"}, 2,
       "--args: obj_enter takes 6 arguments (begin_x, begin_y, end_x, end_y, scale, layer), not 2"},
      {{"run", "hero/test_actor", "--callback", "obj_hurt", "--skill-id", "-1"}, 2,
       "--skill-id: must be a whole number from 0 to 2147483647, not \"-1\""},
      {{"run", "hero/test_actor", "--callback", "obj_hurt", "--skill-id", "2147483648"}, 2,
       "--skill-id: must be a whole number from 0 to 2147483647, not \"2147483648\""},
      {{"run", "hero/test_actor", "--callback", "obj_idle", "--fighter", "green"}, 2,
       "--fighter: no fighter is named \"green\" (the fighters are \"caster\" and \"target\")"},
      {{"run", "--scenario", temp_file("red_blue.json", R"({"fighters": [{"name": "red"}, {"name": "blue"}],
        "call": {"callback": "obj_idle"}})"), "--fighter", "green"}, 2,
       "--fighter: no fighter is named \"green\" (the fighters are \"red\" and \"blue\")"},
      {{"run", "hero/test_actor", "--callback", "obj_atack"}, 2,
       "--callback: \"obj_atack\" is no actor callback (did you mean \"obj_attack\"?)"},
      {{"run", "hero/test_actor", "--callback", "fly"}, 2,
       "--callback: \"fly\" is no actor callback (battlefx run --help lists them)"},
      {{"run", "effect/test_burst", "--limit", "1000000000000001"}, 2,
       "--limit: must be a whole number of ms from 1 to 1000000000000000, not \"1000000000000001\""},
      {{"run", "effect/test_burst", "--limit", "9223372036854775807"}, 2,
       "--limit: must be a whole number of ms from 1 to 1000000000000000, not \"9223372036854775807\""},
      {{"run", "effect/test_burst", "--at", "1000000000000001"}, 2,
       "--at: must be a whole number of ms from 0 to 1000000000000000, not \"1000000000000001\""},
      {{"run", "skill/test_beam", "--launch-action", "0x10"}, 2,
       "--launch-action: must be a whole number from -2147483648 to 2147483647, not \"0x10\""},
      {{"run", "skill/test_beam", "--args", "240,,600,260,0.8"}, 2,
       "--args: item 2 is empty; give the arguments comma-separated, e.g. 240,320,600,260,0.8"},
      {{"run", "skill/test_beam", "--args", "0x10,320,600,260,0.8"}, 2, "--args: item 1, \"0x10\", is not a number"},
      {{"run", "skill/test_beam", "--args", "240;320;600;260;0.8"}, 2,
       "--args: item 1, \"240;320;600;260;0.8\", is not a number"},
      {{"run", "skill/test_beam", "--attack", "0x10,5"}, 2, "--attack: give the offset as X,Y, e.g. 80,-150, not \"0x10\""},
      {{"run", "hero/test_actor", "--callback", "obj_new_skill", "--args", "attack_1,1e400,200,400,1"}, 2,
       "--args: item 2, \"1e400\", is not a number"},
      {{"run", "hero/test_actor", "--callback", "obj_new_skill", "--args", "1,200,400,1"}, 2,
       "--args: item 1: must be a string, not 1.0"},
      {{"run", "effect/test_burst", "--trace", "-", "--at", "5"}, 2,
       "--trace -: the trace takes standard output; --at cannot print there too"},
      {{"run", "--scenario", "-", "--catalogue", "-"}, 2,
       "--scenario - and --catalogue -: only one of them can read standard input"},
      {{"run", "effect/test_burst", "--trace", ""}, 2, "--trace: give a FILE, or - for standard output"},
      {{"run", "--scenario", temp_file("own_trace.json", R"({"call": {"key": "effect/test_burst"}})"), "--trace",
        temp_file("own_trace.json")},
       2, "--trace: \"" + temp_file("own_trace.json") + "\" is the --scenario file this run reads; give the trace another FILE"},
      {{"run", "skill/test_beam", "--catalogue", temp_file("own_catalogue.json", "{}"), "--trace",
        temp_file("own_catalogue.json")},
       2, "--trace: \"" + temp_file("own_catalogue.json") + "\" is the --catalogue file this run reads; give the trace another FILE"},
      // Documents and files.
      {{"run", "--scenario", missing}, 1, missing + ": cannot be read: No such file or directory"},
      {{"run", "--scenario", testing::TempDir()}, 1, testing::TempDir() + ": is a directory, not a JSON document"},
      {{"run", "skill/test_beam", "--catalogue", testing::TempDir()}, 1,
       testing::TempDir() + ": is a directory, not a JSON document"},
      {{"run", "--scenario", broken}, 1, broken + ": not a JSON document: at line 1, column 9: the document ends before it is complete"},
      {{"run", "--scenario", "-"}, 1, "standard input: not a JSON document: at line 1, column 6: expected ':', not \"1\"",
       R"({"a" 1})"},
      {{"run", "--scenario", "-"}, 1,
       "standard input: not a JSON document: at line 2, column 11: \"fb_001\" is no JSON value (text takes double quotes; "
       "the words are true, false and null)",
       "{\"call\": {\"callback\": \"obj_idle\"},\n \"stage\": fb_001}"},
      {{"run", "--scenario", temp_file("bad_side.json", R"({"call": {"callback": "obj_idle"}, "fighters": [{}, {"side": 0}]})")},
       1, "fighters[1].side: must be 1 (facing +x) or -1 (facing -x), not 0"},
      {{"run", "--scenario", temp_file("bad_stage.json", R"({"call": {"key": "effect/test_burst"}, "stage": "fb_02"})")},
       1, "stage: no stage is named \"fb_02\" (did you mean \"fb_002\"?)"},
      {{"run", "effect/test_burst", "--trace", "/nonexistent/trace.jsonl"}, 1,
       "--trace: \"/nonexistent/trace.jsonl\" cannot be written: No such file or directory"},
      {{"run", "skill/test_beam", "--catalogue", temp_file("bad_catalogue.json", R"({"images": []})")}, 1,
       "--catalogue " + temp_file("bad_catalogue.json") + ": images: must be an object, not []"},
      // Input quoted in an error is cut short, and kept on one line.
      {{"run", "--scenario", temp_file("long_key.json", R"({"call": {"callback": "obj_idle"}, ")" + megabyte + R"(": 1})")},
       1, cut + ": unknown field (known: description, screen, seed, random, wall_clock, catalogue, stage, fighters, "
       "skills, call, battle, limit, stage_params)"},
      {{"run", megabyte}, 2, "run: no script is registered under \"" + cut + "\" (battlefx list shows the keys)"},
      {{"run", "effect/test_burst", "--stage", megabyte}, 2, "--stage: no stage is named \"" + cut + "\""},
      {{"run", "effect/test_burst", "--seed", megabyte}, 2,
       "--seed: must be a whole number from 0 to 18446744073709551615, not \"" + cut + "\""},
      {{"run", "effect/test\nburst"}, 2,
       "run: no script is registered under \"effect/test\\nburst\" (did you mean \"effect/test_burst\"?) (battlefx "
       "list shows the keys)"},
      // Output that cannot be written, however short.
      {{"demo"}, 1, full, {}, Stdout::full},
      {{"run", "effect/test_burst", "--at", "100"}, 1, full, {}, Stdout::full},
      {{"run", "effect/test_burst", "--trace", "-"}, 1, full, {}, Stdout::full},
      {{"list"}, 1, full, {}, Stdout::full},
      {{"--help"}, 1, full, {}, Stdout::full},
      {{"run", "effect/test_burst", "--trace", "/dev/full"}, 1,
       "--trace: \"/dev/full\" cannot be written: No space left on device"},
  };
  // Rows share no state but the files written above. A failed EXPECT lets the loop go on to the
  // next row, while a failed ASSERT ends the whole test, so the rows after it are not tried.
  for (const Case& c : cases) {
    const Result r = cli(c.args, c.input, c.to);
    // The arguments joined with spaces, as a label that tells which row failed; the table has no
    // names of its own.
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    EXPECT_EQ(r.code, c.code) << shown;
    const std::string prefix = "battlefx: error: ";
    // These two checks are ASSERTs because the substr below counts on them. With the prefix and
    // the final newline both in place, the length it computes cannot drop below zero and wrap
    // round to a huge unsigned number.
    ASSERT_TRUE(r.err.starts_with(prefix)) << shown << "\nstderr: " << r.err;
    ASSERT_TRUE(r.err.ends_with("\n")) << shown;
    // Together with the check on the ending, a single newline means a single line. The row whose
    // key holds a real newline passes only if the message writes it as backslash and n.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << "\nstderr: " << r.err;
    // Cuts the 17 characters of the prefix and the final newline. A stderr of 19 characters would
    // leave 19 - 17 - 1 = 1 character as the message.
    const std::string line = r.err.substr(prefix.size(), r.err.size() - prefix.size() - 1);
    EXPECT_EQ(line, c.error) << shown;
    // For the rows on the full device this holds by the way cli() builds its Result; for the
    // others it shows that nothing was printed before the mistake was found.
    EXPECT_EQ(r.out, "") << shown;
  }
}

// A document on standard input goes through the same reader, with the same
// limits, as one from a file: each limit is one row, run on every source.
TEST(Cli, EverySourceOfADocumentKeepsTheReadersLimits) {
  // One limit of the reader, broken once in a scenario and once in a catalogue. The expected
  // errors leave out the source's name, because the loop below puts the file's path or "standard
  // input" in front of the same text.
  struct Limit {
    const char* name;
    std::string scenario;         // as a scenario
    std::string scenario_error;   // after the source's name
    std::string catalogue;        // as a catalogue override
    std::string catalogue_error;
  };
  // 100000 open brackets, well past the 256 levels allowed and with none of them closed. The
  // expected error is the depth and not the missing end, so the reader has to stop at the limit
  // and not go on to the end of the text.
  const std::string deep(100000, '[');
  const std::vector<Limit> limits{
      {"nesting", R"({"call": )" + deep, "nested deeper than 256 levels",  //
       R"({"images": )" + deep, "nested deeper than 256 levels"},
      {"a key given twice", R"({"call": {"key": "effect/test_burst", "key": "effect/test_burst"}})",
       "call.key: the key is given twice in one object",  //
       R"({"images": {"redcircle": {"w": 1, "w": 2}}})", "images.redcircle.w: the key is given twice in one object"},
      {"a number beyond a double", "{\"call\": {\"key\": \"effect/test_burst\"},\n \"seed\": 1e400}",
       "not a JSON document: at line 2, column 14: the number 1e400 is beyond the range of a double",
       "{\"images\": {\"redcircle\": {\"w\":\n 1e400}}}",
       "not a JSON document: at line 2, column 6: the number 1e400 is beyond the range of a double"},
  };
  // Two kinds of document, two sources and three limits make twelve runs.
  for (const bool catalogue : {false, true}) {
    for (const bool standard_input : {false, true}) {
      for (std::size_t i = 0; i < limits.size(); ++i) {
        const Limit& l = limits[i];
        const std::string& text = catalogue ? l.catalogue : l.scenario;
        // The index and the kind are both part of the name, so no two texts share a file. It is
        // written for the standard input runs too, where just the text is used.
        const std::string file = temp_file(fmt::format("limit_{}_{}.json", i, catalogue), text);
        const std::string source = standard_input ? "-" : file;
        // A catalogue is an addition to some run, so that form needs a script key beside it, while
        // a scenario says by itself what to run.
        const std::vector<std::string> args = catalogue ? std::vector<std::string>{"run", "skill/test_beam", "--catalogue", source}
                                                        : std::vector<std::string>{"run", "--scenario", source};
        const std::string what = fmt::format("{} from {}", l.name, source);
        // When the document comes from a file, standard input is left empty. A run that read the
        // wrong source would then report a different error or another source name, and the check
        // below would fail.
        const Result r = cli(args, standard_input ? text : std::string());
        EXPECT_EQ(r.code, 1) << what;
        EXPECT_EQ(r.err, fmt::format("battlefx: error: {}: {}\n", standard_input ? "standard input" : file,
                                     catalogue ? l.catalogue_error : l.scenario_error))
            << what;
      }
    }
  }
}

TEST(Cli, VersionAndKindsAnswer) {
  const Result version = cli({"--version"});
  EXPECT_EQ(version.code, 0);
  // BFX_VERSION has to be defined as a string literal for the build, since the compiler joins it
  // to the literals on both sides of it.
  EXPECT_EQ(version.out, "battlefx " BFX_VERSION "\n");
  const Result kinds = cli({"list", "--kinds"});
  ASSERT_EQ(kinds.code, 0) << kinds.err;
  const auto listed = lines(kinds.out);
  // Whole lines are compared, so the padding counts: the key is filled up to 25 characters and the
  // kind follows. "effect/test_burst" has 17 characters and gets 8 spaces, "test_effect" has 11
  // and gets 14. The last row also shows a key without a folder that still has a kind.
  for (const char* row : {"effect/test_burst        effect", "hero/test_actor          actor",
                          "scene/fb_001_bg          stage", "skill/test_beam          skill",
                          "test_effect              effect"}) {
    EXPECT_NE(std::find(listed.begin(), listed.end(), row), listed.end()) << row << "\n" << kinds.out;
  }
  // As many lines as there are keys, so the listing has no heading, no closing line and no blank
  // one.
  EXPECT_EQ(listed.size(), test::standin_scripts().keys().size());
}

TEST(Cli, DashReadsStandardInputAndWritesStandardOutput) {
  std::istringstream scenario(R"({"call": {"key": "effect/test_burst", "args": [300, 200, 0.5, 0, 1, 1, 0.5, 0.25]}})");
  std::ostringstream out;
  std::ostringstream err;
  // The scenario comes in as the last argument, the stream that "-" stands for. Both directions
  // use "-" in this one run, which is allowed because one reads and the other writes.
  ASSERT_EQ(run_cli({"run", "--scenario", "-", "--trace", "-"}, out, err, test::standin_scripts(), scenario), 0)
      << err.str();
  // Standard output holds the trace alone, one JSON document per line.
  std::vector<std::string> callbacks;
  for (const std::string& line : lines(out.str())) {
    // json::parse throws on a line that is not a complete document, so a timeline line mixed into
    // the trace would fail the test here.
    const json j = json::parse(line);
    if (j["type"] == "callback") callbacks.push_back(j["key"].get<std::string>() + " " + j["cb"].get<std::string>());
  }
  // The scenario names no fighters, yet two are set up and initialised before the effect that is
  // called, hence two obj_init entries ahead of obj_creat.
  EXPECT_EQ(callbacks, (std::vector<std::string>{"hero/hero_default obj_init", "hero/hero_default obj_init",
                                                 "effect/test_burst obj_creat"}));

  std::istringstream overrides(R"({"images": {"redcircle": {"w": 64, "h": 32}}})");
  std::ostringstream state;
  ASSERT_EQ(run_cli({"run", "effect/test_burst", "--args", "300,200,1,0,0,1,1,1", "--catalogue", "-", "--at", "100"},
                    state, err, test::standin_scripts(), overrides),
            0)
      << err.str();
  // Without this flag the loop would pass when no object with that image is in the state at all.
  bool seen = false;
  const json doc = json::parse(state.str());
  for (const json& o : doc["objects"]) {
    // The content is an array even when it holds one name, so it is compared with a one-item array
    // and not with a plain string.
    if (o["content"] != json::array({"redcircle"})) continue;
    seen = true;
    EXPECT_EQ(o["size"], json::parse("[64, 32]"));
  }
  EXPECT_TRUE(seen) << state.str();
}

// The set-up leaves obj_init out of the fighter a call under test initialises,
// so each hero root holds one "body".
TEST(Cli, ACallOfObjInitMakesOneBody) {
  for (const std::string fighter : {"caster", "target"}) {
    // State at 0 ms is enough, since the set-up and the call both happen at that time.
    const Result r = cli({"run", "hero/hero_default", "--callback", "obj_init", "--fighter", fighter, "--at", "0"});
    ASSERT_EQ(r.code, 0) << r.err;
    const json state = json::parse(r.out);
    std::vector<std::string> bodies;  // the role of the parent of each "body"
    for (const json& o : state["objects"]) {
      // "parent" is an index into the same "objects" array, so the role of the parent is read by
      // looking that entry up.
      if (o["name"] == "body") bodies.push_back(state["objects"][o["parent"].get<std::size_t>()]["role"].get<std::string>());
    }
    // Sorted so that the check does not depend on which fighter was initialised first. A fighter
    // initialised twice would show as three entries, for example caster, caster, target.
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(bodies, (std::vector<std::string>{"caster", "target"})) << fighter;
  }
}

// Each option's value is named once, in words (no "FILE:FILE", "X,Y x 2",
// "WxH x 2" or "T ..."), and `demo --help` lists the options `demo` takes.
TEST(Cli, HelpNamesEachValueOnce) {
  // The help of one command and the line starts it must contain. The field `lines` has the same
  // name as the function that splits the text; inside the loop the function is called by its plain
  // name and the field is reached through `c`.
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> lines;  // the start of lines that must be in the help
  };
  // The two spaces after the value name are part of what is looked for. They make sure the name is
  // followed by the gap before the description, so "--at MS ..." or "--trace FILE:FILE" would not
  // match.
  const std::vector<Case> cases{
      {{"--help"}, {"  --trace FILE  ", "  --at MS  "}},
      {{"demo", "--help"}, {"Usage: battlefx demo [OPTIONS]", "  --trace FILE  ", "  --at MS  "}},
      {{"run", "--help"},
       {"Usage: battlefx run [OPTIONS] [KEY]", "  KEY  ", "  --scenario FILE  ", "  --callback NAME  ", "  --args LIST  ",
        "  --skill-id ID  ", "  --attack X,Y  ", "  --caster-side SIDE  ", "  --random LIST  ", "  --screen WxH  ",
        "  --limit MS  ", "  --trace FILE  ", "  --at MS  "}},
  };
  for (const Case& c : cases) {
    const Result r = cli(c.args);
    ASSERT_EQ(r.code, 0) << c.args.front();
    const auto help = lines(r.out);
    for (const std::string& start : c.lines) {
      EXPECT_TRUE(std::any_of(help.begin(), help.end(), [&](const std::string& l) { return l.starts_with(start); }))
          << "no line starts with \"" << start << "\" in\n" << r.out;
    }
    // These are searched for in the whole help text, descriptions included. A description that
    // used the word TEXT in capitals, or three dots after a space, would fail here as well.
    for (const char* parser_words : {"FILE:FILE", " x 2", " ...", "TEXT"}) {
      EXPECT_EQ(r.out.find(parser_words), std::string::npos) << parser_words << " in\n" << r.out;
    }
  }
  // The callbacks are listed in the help, so that an error need not list them.
  EXPECT_NE(cli({"run", "--help"}).out.find("obj_attack_lost_to_near"), std::string::npos);
}

TEST(Cli, HelpAndListSucceed) {
  const Result help = cli({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("run"), std::string::npos);
  const Result list = cli({"list"});
  EXPECT_EQ(list.code, 0);
  // Compares order as well as content: plain `list` prints the keys as the registry gives them,
  // without the kinds that --kinds adds.
  EXPECT_EQ(lines(list.out), test::standin_scripts().keys());
  EXPECT_EQ(list.err, "");
}

TEST(Cli, RunPrintsTheTimeline) {
  const Result r = cli({"run", "effect/test_burst", "--args", "300,200,0.5,0,1,1,0.5,0.25"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The effect is #3 because the two fighters of the set-up start before it. Object numbers do not
  // follow the order of attachment: obj7 goes on the stage at 0 ms and obj6 on the effect's root
  // at 100. The image then leaves at 100 + 300 = 400, after the callback has ended at 200.
  const std::vector<std::string> expected{
      "      0  step 1   effect/test_burst obj_creat(300, 200, 0.5, 0, 1, 1, 0.5, 0.25)",
      "      0  begin    effect/test_burst#3 obj_creat",
      "      0  attach   obj7 partical \"partical/par_baozha.xml\" on stage, layer 4",
      "    100  attach   obj6 image \"redcircle\" on effect/test_burst#3 root, layer 2",
      "    200  end      effect/test_burst#3 obj_creat",
      // The burst image lives 300 ms from its attachment.
      "    400  remove   obj6 image \"redcircle\": its life ran out",
  };
  for (const std::string& line : expected) {
    // The added newline pins the end of the line, so extra text after it would fail. The search
    // starts from the top for each line, so their order is not checked here.
    EXPECT_NE(r.out.find(line + "\n"), std::string::npos) << "missing: " << line << "\nout:\n" << r.out;
  }
  EXPECT_NE(r.out.find("no diagnostics"), std::string::npos) << r.out;
}

// The time column widens for times from 10^7 ms on, and keeps every line
// aligned; reals show with at most three decimals, or as the shortest text that reads
// back to them when they are smaller or larger than that reads well.
TEST(Cli, TheTimelineStaysAlignedBeyondTenMillionMs) {
  // The limit lies above the step's start, as the run has to get past 20000000 ms for the step to
  // show. That time has eight digits, one more than the seven of the usual column. The arguments
  // cover both ways to print a real: 616.6666666666666 is rounded to 616.667, while 1e-7 would
  // read as 0 with three decimals and so keeps its exponent.
  const std::string path = temp_file("late.json", R"({"limit": 30000000, "battle": {"steps": [
    {"key": "effect/test_burst", "args": [0.1, 616.6666666666666, 1e21, 0, 1, 1, 1e-7, 1], "at": 20000000}]}})");
  const Result r = cli({"run", "--scenario", path});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<std::string> expected{
      "       0  attach   obj1 root on stage, layer 2",
      "20000000  step 1   effect/test_burst obj_creat(0.1, 616.667, 1e+21, 0, 1, 1, 1e-07, 1)",
      "20000100  attach   obj6 image \"redcircle\" on effect/test_burst#3 root, layer 2",
  };
  for (const std::string& line : expected) {
    EXPECT_NE(r.out.find(line + "\n"), std::string::npos) << "missing: " << line << "\nout:\n" << r.out;
  }
  // Every line: the time right-aligned in 8 characters, two spaces, the tag.
  for (const std::string& line : lines(r.out.substr(0, r.out.find("\n\n")))) {
    const std::string time = line.substr(0, 8);
    const std::size_t digits = time.find_first_not_of(' ');
    // An ASSERT, because with no digit found the next search would start beyond the end, find
    // nothing and pass on a blank column.
    ASSERT_NE(digits, std::string::npos) << line;
    // From the first character that is no space up to the eighth there may be digits alone, so a
    // time set too far left fails on the space after it.
    EXPECT_EQ(time.find_first_not_of("0123456789", digits), std::string::npos) << line;
    EXPECT_EQ(line.substr(8, 2), "  ") << line;
    // In "20000000  step 1" the time takes positions 0 to 7, the gap 8 and 9, and the tag starts
    // at 10. A third space would mean that the tag column has moved.
    EXPECT_NE(line[10], ' ') << line;
  }
}

TEST(Cli, AWindUpRunsTheSkillKeyFromTheCastersObjSkill) {
  // The skill is launched from the caster's place plus the attack offset: (200, 400) and (80,
  // -150) give (280, 250), the first two numbers of obj_launch. The next two, 600 and 260, are the
  // point at which the target is hurt 600 ms later, and the skill id 4 is handed on to obj_hurt.
  const Result r = cli({"run", "skill/test_beam", "--wind-up", "--skill-id", "4", "--launch-action", "1",
                        "--bear-action", "2", "--attack", "80,-150", "--target-side", "1"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The caster at (200, 400); the target, now facing +x, keeps its place.
  for (const std::string& line : {
           std::string("      0  step 1   caster obj_skill(4, 200, 400, 1)"),
           std::string("      0  skill    caster obj_skill: offset (80, -150), scale 1"),
           std::string("      0  start    skill/test_beam#3 (skill) on \"skill\" from caster"),
           std::string("      0  call     skill/test_beam#3 obj_launch(280, 250, 600, 260, 1)"),
           std::string("    600  call     target obj_hurt(4, 600, 260, 1)"),
       }) {
    EXPECT_NE(r.out.find(line + "\n"), std::string::npos) << "missing: " << line << "\nout:\n" << r.out;
  }
}

TEST(Cli, AtPrintsTheStateAsJson) {
  // The two times are given with the later one first, and the documents are still expected in the
  // order of time, so docs[0] is the state at 50 ms.
  const Result r = cli({"run", "effect/test_burst", "--args", "300,200,0.5,0,1,1,0.5,0.25", "--at", "150", "--at", "50"});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto docs = lines(r.out);
  // Two lines for two times: with --at the timeline is not printed, and each state fits on one
  // line. An ASSERT, as both items are used below.
  ASSERT_EQ(docs.size(), 2u) << r.out;
  const json early = json::parse(docs[0]);
  const json late = json::parse(docs[1]);
  EXPECT_EQ(early["t"], 50);
  EXPECT_EQ(late["t"], 150);

  const json& objects = late["objects"];
  ASSERT_TRUE(objects.is_array());
  for (const json& o : objects) {
    for (const char* key : {"id", "kind", "content", "name", "parent", "role", "created", "attached_at", "layer",
                            "present", "shown", "params", "box", "draw"}) {
      EXPECT_TRUE(o.contains(key)) << key << " in " << o.dump();
    }
    // The number of parameters is the same for each object whatever its kind, so a reader of the
    // state need not ask which ones are there.
    EXPECT_EQ(o["params"].size(), 21u);
  }
  // Gives the first object whose content is exactly this one key, as a copy, or a null value when
  // there is none.
  const auto with_content = [](const json& objs, const std::string& key) {
    for (const json& o : objs) {
      if (o["content"] == json::array({key})) return o;
    }
    return json();
  };
  // The burst image: attached at 100 to the effect root, at (300, 200), life 300.
  const json early_burst = with_content(early["objects"], "redcircle");
  const json burst = with_content(objects, "redcircle");
  ASSERT_FALSE(burst.is_null());
  // At 50 ms the image is already listed though it has no place in the scene yet: it is not
  // present and its time of attachment is null. At 150 the same image is present, with 100 as that
  // time.
  EXPECT_EQ(early_burst["present"], false);
  EXPECT_EQ(early_burst["attached_at"], nullptr);
  EXPECT_EQ(burst["kind"], "image");
  EXPECT_EQ(burst["present"], true);
  EXPECT_EQ(burst["shown"], true);
  EXPECT_EQ(burst["attached_at"], 100);
  EXPECT_EQ(burst["layer"], 2);
  EXPECT_EQ(burst["params"]["posx"], 300);
  EXPECT_EQ(burst["params"]["life"], 300);
  EXPECT_EQ(burst["box"], json::parse("[300, 200, 428, 328]"));  // a 128 x 128 image from (300, 200)
  EXPECT_EQ(objects[burst["parent"].get<std::size_t>()]["role"], "effect");
  const json emitter = with_content(objects, "partical/par_baozha.xml");
  ASSERT_FALSE(emitter.is_null());
  EXPECT_EQ(emitter["emitting"], true);
  // Entry 0 is the stage, on which the timeline shows this emitter being attached, while the burst
  // image hangs under the effect's own root.
  EXPECT_EQ(emitter["parent"], 0);

  std::vector<std::string> messages;
  for (const json& m : late["messages"]) {
    for (const char* key : {"from", "posted_at", "delivered_at", "values", "order"}) {
      EXPECT_TRUE(m.contains(key)) << key << " in " << m.dump();
    }
    // dump() writes a missing time as the word null, so delivered and waiting messages can be
    // compared as plain text.
    messages.push_back(fmt::format("{} from {} posted {} delivered {}", m["name"].get<std::string>(),
                                   m["from"].get<std::string>(), m["posted_at"].dump(), m["delivered_at"].dump()));
  }
  // "end" is posted at 0 together with "begin" but is due when the callback ends at 200 ms. At 150
  // it is still waiting, so its delivery time is null.
  EXPECT_EQ(messages, (std::vector<std::string>{"begin from effect/test_burst posted 0 delivered 0",
                                                "end from effect/test_burst posted 0 delivered null"}));
  const json& scripts = late["scripts"];
  ASSERT_EQ(scripts.size(), 3u);  // two actors and the effect
  EXPECT_EQ(scripts[2]["key"], "effect/test_burst");
  EXPECT_EQ(scripts[2]["args"], json::parse("[300, 200, 0.5, 0, 1, 1, 0.5, 0.25]"));
}

TEST(Cli, SetUpOptionsReachTheHost) {
  const std::string overrides = temp_file("catalogue.json", R"({"images": {"redcircle": {"w": 64, "h": 32}}})");
  const Result r = cli({"run", "effect/test_burst", "--args", "300,200,1,0,0,1,1,1", "--screen", "1024x768",
                        "--catalogue", overrides, "--caster-side", "-1", "--stage", "fb_002", "--at", "100"});
  ASSERT_EQ(r.code, 0) << r.err;
  const json state = json::parse(r.out);
  EXPECT_EQ(state["screen"], json::parse("[1024, 768]"));
  std::vector<std::string> started;
  for (const json& s : state["scripts"]) started.push_back(s["key"].get<std::string>() + " " + s["kind"].get<std::string>());
  // The order matters: the fighters come first, then the stage, then the script under test.
  // Without --stage no stage script is in the list, and the effect takes the third place.
  EXPECT_EQ(started, (std::vector<std::string>{"hero/hero_default actor", "hero/hero_default actor",
                                               "scene/fb_002 stage", "effect/test_burst effect"}));
  // Both start as null and stay so when nothing matches, which the ASSERTs below catch before a
  // field is read.
  json burst, body;
  for (const json& o : state["objects"]) {
    if (o["content"] == json::array({"redcircle"})) burst = o;
    if (o["role"] == "caster body") body = o;
  }
  ASSERT_FALSE(burst.is_null());
  // The size comes from the catalogue file given on the command line, so the box below is 64 wide
  // and 32 high from (300, 200) and ends at (364, 232).
  EXPECT_EQ(burst["size"], json::parse("[64, 32]"));
  EXPECT_EQ(burst["box"], json::parse("[300, 200, 364, 232]"));
  // The caster, now facing -x, has its figure drawn mirrored.
  ASSERT_FALSE(body.is_null());
  EXPECT_EQ(body["mirrored"], true);
}

TEST(Cli, TraceWritesOneJsonDocumentPerLine) {
  // Just the path is made here; the program itself creates the file.
  const std::string path = temp_file("trace.jsonl");
  const Result r = cli({"run", "hero/test_actor", "--callback", "obj_attack", "--args", "200,400,1,-40,400", "--trace", path});
  ASSERT_EQ(r.code, 0) << r.err;
  // Read after cli() has returned, so this also expects the trace to be completely written out by
  // then.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const auto trace = lines(text.str());
  ASSERT_FALSE(trace.empty());
  std::vector<std::string> callbacks;
  for (const std::string& line : trace) {
    const json j = json::parse(line);
    ASSERT_TRUE(j.is_object()) << line;
    EXPECT_TRUE(j.contains("type")) << line;
    EXPECT_TRUE(j.contains("t")) << line;
    if (j["type"] == "callback") callbacks.push_back(j["cb"].get<std::string>() + j["args"].dump());
  }
  // The arguments appear as 200.0 and not 200, since the trace keeps the numbers from the command
  // line as reals. The two obj_init entries belong to the set-up of the fighters and have no
  // arguments.
  EXPECT_EQ(callbacks, (std::vector<std::string>{"obj_init[]", "obj_init[]", "obj_attack[200.0,400.0,1.0,-40.0,400.0]"}));
}

TEST(Cli, ScenarioFileWithOptionsWrittenOverIt) {
  const std::string path = temp_file("scenario.json", R"({
    "fighters": [{"name": "red"}, {"name": "blue"}],
    "call": {"key": "hero/test_actor", "callback": "obj_enter", "args": [0, 400, 200, 400, 1, 2]}
  })");
  // The option replaces the whole list from the file, here to change the third number from 200 to
  // 250. The key and the callback still come from the file, and so does the name "red", the first
  // fighter, who gets the call as no --fighter is given.
  const Result r = cli({"run", "--scenario", path, "--args", "0,400,250,400,1,2"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("      0  step 1   red obj_enter(0, 400, 250, 400, 1, 2)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("   1200  end      red obj_enter\n"), std::string::npos) << r.out;
}

TEST(Cli, TheDemoIsTheDefault) {
  const Result plain = cli({});
  const Result demo = cli({"demo"});
  EXPECT_EQ(plain.code, 0) << plain.err;
  // Compares the two outputs in full, so the demo has to play the same way each time it runs, with
  // nothing that depends on the clock or on an unfixed seed.
  EXPECT_EQ(plain.out, demo.out);
  EXPECT_NE(demo.out.find("   8900  step 12  red obj_new_skill(\"attack_1\", 10, 200, 400, 1)\n"), std::string::npos)
      << demo.out;
  EXPECT_NE(demo.out.find("no diagnostics"), std::string::npos) << demo.out;
}

}  // namespace
}  // namespace bfx::app

// grelha-deck DECK [--out DATAFILE]: the deck file read, the grillage
// generated, its data file written whole under a temporary name and renamed
// over the old one, or nothing written.
#include "deck/deck_tool.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "deck/deck_data_file.h"
#include "deck/deck_input.h"
#include "deck/deck_model.h"
#include "deck/envelope_skeleton.h"
#include "kit/option_table.h"
#include "kit/tool_outputs.h"
#include "platform/file_system.h"
#include "run/fatal_error.h"
#include "run/file_identity.h"

namespace grelha {
namespace {

namespace fs = std::filesystem;

// arguments_of looks the options up by the same strings as stand here, so an option is renamed in
// both places.
const ToolCommand kDeckCommand{
    "grelha-deck",
    "[options] DECK",
    "",
    "",
    "Writes a data file for grelha from DECK, a short text file that describes a\n"
    "bridge deck: spans, width, girders, skew, transverse lines, sections,\n"
    "materials, bearings and load groups (see the README).  The grillage has its\n"
    "nodes numbered for the narrowest band, the program's generation commands\n"
    "where they fit, and one load case per load group, its area and line loads\n"
    "shared out to the bars.\n",
    {
        {"--out", "DATAFILE", "a data file",
         "the data file to write (default: DECK's name with\n"
         "the extension .DAT, beside it)"},
        {"--envelope", "FILE", "a file name",
         "also write FILE beside the data file: the deck's\n"
         "carriageway and footways as grelha-envelope reads\n"
         "them, for the code traffic loads"},
    },
    "Exit status:\n"
    "  0  the data file was written\n"
    "  2  a problem in DECK (one line names its line) or any other failure; a\n"
    "     line on standard error names it\n"
    "The data file is written complete or not at all.\n",
};

// The out path keeps its folder; the envelope is a bare file name, since it shares that folder.
struct Arguments {
  std::string deck, out;
  std::string envelope;  // the skeleton's name in the data file's folder, or empty
};

// Settles all names before any file is opened. Its UsageErrors leave through run_tool_command, as
// run_deck_tool calls it outside its own try block.
Arguments arguments_of(const ParsedCommand& command) {
  if (command.operands.empty() || command.operands[0].empty()) {
    throw UsageError("no deck file given");
  }
  if (command.operands.size() > 1) {
    throw UsageError("more than one deck file: '" + command.operands[0] + "' and '" +
                     command.operands[1] + "'");
  }
  Arguments a;
  a.deck = command.operands[0];
  if (const std::string* out = command.value("--out")) {
    a.out = *out;
  } else {
    // The folder stays and only the extension changes: decks/A30.txt gives decks/A30.DAT, and a
    // name without an extension gains one.
    fs::path p(a.deck);
    p.replace_extension(".DAT");
    a.out = platform::narrow_name(p);
  }
  if (const std::string* envelope = command.value("--envelope")) {
    // Written with the data file, under the same lock and at once: in
    // the same folder.
    const fs::path e(*envelope), out(a.out);
    // An empty file name means a path that ends in a separator. The folders are compared as text,
    // without asking the disk: run/../run equals run. With the data file run/B.DAT, run/B.ENV is
    // accepted but a plain B.ENV is refused.
    if (e.filename().empty() ||
        e.parent_path().lexically_normal() != out.parent_path().lexically_normal()) {
      throw UsageError("--envelope: FILE goes beside the data file (in '" +
                       platform::narrow_name(out.parent_path()) + "'): give a file name there");
    }
    // The folders are known to be equal here, so comparing the file names is enough.
    if (e.filename() == out.filename()) {
      throw UsageError("--envelope: FILE would be the data file itself");
    }
    a.envelope = platform::narrow_name(e.filename());
  }
  return a;
}

std::string read_deck_file(const std::string& path) {
  std::error_code ec;
  // Asked first because some systems let a directory be opened like a file, and the failure would
  // then show up later and less clearly. If the query itself fails, the answer is false and the
  // open below reports the trouble.
  if (fs::is_directory(path, ec)) fatal(0, path, 0, "is a directory");
  std::ifstream in(path, std::ios::binary);
  if (!in) fatal(0, path, 0, std::string("cannot open the file: ") + std::strerror(errno));
  std::ostringstream s;
  // An empty file sets the fail bit of s alone, and str() still gives the empty text, so an empty
  // deck is left for read_deck_input to judge.
  s << in.rdbuf();
  if (in.bad()) fatal(0, path, 0, "cannot read the file");
  return s.str();
}

// Both texts are complete before write_tool_outputs is called, so an error in the deck leaves the
// disk as it was. The reader gets the full path for its messages, while the data file is given the
// bare name.
void generate(const Arguments& a) {
  std::istringstream text(read_deck_file(a.deck));
  const std::string name = platform::narrow_name(fs::path(a.deck).filename());
  const DeckInput input = read_deck_input(text, a.deck);
  // The model takes a copy, because the envelope skeleton still needs the input afterwards.
  const DeckModel model = build_model(input);
  const fs::path out(a.out);
  const std::string data_name = platform::narrow_name(out.filename());
  std::vector<ToolOutput> outputs{{data_name, deck_data_text(model, name)}};
  if (!a.envelope.empty()) outputs.push_back({a.envelope, envelope_skeleton(input, data_name)});
  write_tool_outputs(platform::narrow_name(out.parent_path()), outputs, {a.deck});
}

}  // namespace

// Failures of the work arrive in two ways: catch_fatal returns the message of a fatal error, and
// an InputError is caught below. Both end in report_fatal, whose result becomes the exit status;
// no message means 0.
int run_deck_tool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return run_tool_command(kDeckCommand, args, out, err, [&](const ParsedCommand& command) {
    const Arguments a = arguments_of(command);
    try {
      const std::optional<std::string> failure = catch_fatal([&] { generate(a); });
      return failure ? report_fatal(err, kDeckCommand.program, *failure) : 0;
    } catch (const InputError& e) {
      return report_fatal(err, kDeckCommand.program, e.what());
    }
  });
}

}  // namespace grelha

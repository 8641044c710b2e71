// A run's outputs stand together and belong to their model: runs started
// together in one directory never cross (one waits for nothing: it stops
// with one line), a run that replaces another model's side files says so
// and grelha-svg then refuses the other model's pictures, a data file in a
// folder has every output beside it, and the manifest names the data file,
// the answers and each case with its side files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <thread>

#include "run/manifest.h"
#include "tests/grid_data.h"
#include "tests/process_harness.h"
#include "tests/support/directory_listing.h"
#include "tests/support/open_gate.h"

namespace grelha::testing {
namespace {

namespace fs = std::filesystem;

// The files of a run of `data` (text `model`) made alone in a fresh directory.
std::map<std::string, std::string> reference_run(const fs::path& root, const std::string& data,
                                                 const std::string& model) {
  const fs::path d = root / ("reference-" + data);
  fs::create_directory(d);
  write_file(d / data, model);
  const Finished f = run_to_end(d, root / "log", data + "\n\nN\nN\n");
  EXPECT_EQ(f.ended.exit_status, 0) << f.errors;
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(d)) {
    files[e.path().filename().string()] = read_file(e.path());
  }
  return files;
}

TEST(RunsStartedTogether, NeverCrossAndTheSecondStopsWithOneLine) {
  ScratchDir root;
  // Two models of one directory with load cases of the same names.
  // Each run lasts some 40 ms on a fast machine.
  const std::string model_a = grid_data(40, 40, "-10.0");
  const std::string model_b = grid_data(40, 42, "-25.0");
  const auto ref_a = reference_run(root.path(), "VIGA.DAT", model_a);
  const auto ref_b = reference_run(root.path(), "OUTRO.DAT", model_b);
  const std::regex busy(
      "grelha: .*/w: another grelha run( \\(process [0-9]+\\))? is using this directory; run "
      "one analysis per directory at a time\n");
  // The warnings of the models' nodal loads on held directions are counted
  // after that, the consistency reports being off.
  const std::regex told(
      "(grelha: this run replaces [A-Z., ]+, side files of the run of "
      "(VIGA|OUTRO)\\.DAT \\((VIGA|OUTRO)\\.MAN\\), whose pictures and report cannot be made "
      "until it is run again; --case-prefix keeps the side files of each data file apart\n)?"
      "grelha: [0-9]+ warnings in load case 1 \\(NODAL\\); answer S to the "
      "consistency reports question to see them\n");
  // Offsets in milliseconds; -1: the first run waits at its second
  // question (holding the directory) until the second has stopped; -2: the
  // second starts after the first has ended.
  int both_ran = 0;
  int one_stopped = 0;
  for (int offset_ms : {-1, -2, 0, 1, 2, 5, 10, 20, 40, 80}) {
    const fs::path w = root.path() / "w";
    fs::remove_all(w);
    fs::create_directory(w);
    write_file(w / "VIGA.DAT", model_a);
    write_file(w / "OUTRO.DAT", model_b);
    RunningProgram a(GRELHA_EXE, {}, w, root.path() / "a");
    a.type("VIGA.DAT\n");
    if (offset_ms == -1) {
      ASSERT_TRUE(a.wait_for_console("arquivo  .L     ) > "));
    }
    if (offset_ms != -1) a.type("\nN\nN\n");
    if (offset_ms == -2) a.wait();
    if (offset_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(offset_ms));
    RunningProgram b(GRELHA_EXE, {}, w, root.path() / "b");
    b.type("OUTRO.DAT\n\nN\nN\n");
    b.end_input();
    if (offset_ms == -1) {
      EXPECT_EQ(b.wait().exit_status, 2);
      a.type("\nN\nN\n");
    }
    a.end_input();
    const Ended ea = a.wait();
    const Ended eb = b.wait();
    const std::string at = "offset " + std::to_string(offset_ms) + " ms: ";

    // Each run either ran whole, its listing that of its model alone, or
    // stopped at once with one line.
    EXPECT_TRUE(ea.exit_status == 0 || eb.exit_status == 0) << at << a.errors() << b.errors();
    for (auto* p : {&a, &b}) {
      const Ended e = p->wait();
      if (e.exit_status == 0) {
        EXPECT_TRUE(std::regex_match(p->errors(), told)) << at << p->errors();
      } else {
        EXPECT_EQ(e.exit_status, 2) << at;
        EXPECT_TRUE(std::regex_match(p->errors(), busy)) << at << p->errors();
      }
    }
    if (ea.exit_status == 0) {
      EXPECT_EQ(read_file(w / "VIGA.L"), ref_a.at("VIGA.L")) << at;
    }
    if (eb.exit_status == 0) {
      EXPECT_EQ(read_file(w / "OUTRO.L"), ref_b.at("OUTRO.L")) << at;
    }
    (ea.exit_status == 0 && eb.exit_status == 0 ? both_ran : one_stopped)++;

    // The side files are all of one model, the one whose manifest names them.
    const std::string nodal = read_file(w / "NODAL.PLO");
    const bool of_a = nodal == ref_a.at("NODAL.PLO");
    EXPECT_TRUE(of_a || nodal == ref_b.at("NODAL.PLO")) << at;
    const auto& ref = of_a ? ref_a : ref_b;
    for (const char* f : {"NODAL.REA", "PESO.REA", "PESO.PLO"}) {
      EXPECT_EQ(read_file(w / f), ref.at(f)) << at << f;
    }
    std::ifstream in(w / (of_a ? "VIGA.MAN" : "OUTRO.MAN"));
    const Manifest m = read_manifest(in, "manifest");
    EXPECT_EQ(find_side_file(m, "NODAL.PLO")->digest, *digest_file((w / "NODAL.PLO").string()));
    // Nothing of either run is left over.
    for (const auto& e : fs::directory_iterator(w)) {
      const std::string n = e.path().filename().string();
      EXPECT_TRUE(
          std::regex_match(n, std::regex("(VIGA|OUTRO)\\.(DAT|L|MAN)|(NODAL|PESO)\\.(REA|PLO)")))
          << at << n;
    }
  }
  // Both outcomes were seen: runs that overlapped and runs that did not.
  EXPECT_GE(one_stopped, 1);
  EXPECT_GE(both_ran, 1);
}

// The cantilever of tests/cases, its length and tip load changed.
std::string cantilever(const std::string& length, const std::string& load) {
  std::string text = case_text("cantilever.dat");
  text.replace(text.find("       4.0"), 10, length);
  text.replace(text.find("-10.0"), 5, load);
  return text;
}

// Two models of one folder, VIGA.DAT and OUTRO.DAT, each with a load case
// PONTA.
class TwoModels : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(w);
    write_file(w / "VIGA.DAT", cantilever("       4.0", "-10.0"));
    write_file(w / "OUTRO.DAT", cantilever("       6.0", "-30.0"));
  }
  Finished grelha(const std::string& data) {
    return run_to_end(w, root.path() / "log", data + "\n\nS\nN\n");
  }
  Finished svg(const std::string& data) {
    return run_to_end(w, root.path() / "log", "", GRELHA_SVG_EXE, {data, "--out", "pics"});
  }
  ScratchDir root;
  const fs::path w = root.path() / "w";
};

TEST_F(TwoModels, ACaseOfTheSameNameIsToldAndTheOtherModelsPicturesRefused) {
  const Finished first = grelha("VIGA.DAT");
  EXPECT_EQ(first.ended.exit_status, 0);
  EXPECT_EQ(first.errors, "");
  EXPECT_EQ(svg("VIGA.DAT").ended.exit_status, 0);

  const Finished second = grelha("OUTRO.DAT");
  EXPECT_EQ(second.ended.exit_status, 0);
  EXPECT_EQ(second.errors,
            "grelha: this run replaces PONTA.REA, PONTA.PLO, side files of the run of VIGA.DAT "
            "(VIGA.MAN)"
            ", whose pictures and report cannot be made until it is run again; --case-prefix keeps "
            "the side files of each data file apart\n");
  const Finished refused = svg("VIGA.DAT");
  EXPECT_EQ(refused.ended.exit_status, 2);
  EXPECT_EQ(refused.errors,
            "grelha-svg: PONTA.REA (unit 12): written by the run of OUTRO.DAT (OUTRO.MAN), not "
            "by the run of VIGA.DAT; run grelha on VIGA.DAT again\n");
  EXPECT_EQ(svg("OUTRO.DAT").ended.exit_status, 0);

  // Running the first model again makes its pictures whole again.
  EXPECT_EQ(grelha("VIGA.DAT").errors,
            "grelha: this run replaces PONTA.REA, PONTA.PLO, side files of the run of OUTRO.DAT "
            "(OUTRO.MAN)"
            ", whose pictures and report cannot be made until it is run again; --case-prefix keeps "
            "the side files of each data file apart\n");
  EXPECT_EQ(svg("VIGA.DAT").ended.exit_status, 0);
}

// Another model's side files are judged by their size and times, never
// read (only this run's own files are hashed): a run that replaces them
// tells so when they stand as that model's run wrote them (the size its
// manifest records, written before it), not when a later writer left them
// (a later time, another size); at the very time of that manifest (a
// coarse clock) their bytes decide.
TEST_F(TwoModels, AnotherModelsSideFilesAreToldByTheirSizeAndTimesUnread) {
  const auto errors_of = [&](const std::string& data) {
    const Finished f = grelha(data);
    EXPECT_EQ(f.ended.exit_status, 0) << f.errors;
    return f.errors;
  };
  const auto told = [](const std::string& files) {
    return files.empty() ? std::string()
                         : "grelha: this run replaces " + files +
                               ", side files of the run of OUTRO.DAT (OUTRO.MAN), whose pictures "
                               "and report cannot be made until it is run again; --case-prefix "
                               "keeps the side files of each data file apart\n";
  };
  const auto manifest_time = [&] { return fs::last_write_time(w / "OUTRO.MAN"); };
  const struct {
    const char* what;
    std::function<void()> change;  // after OUTRO.DAT's run
    const char* told;
  } rows[] = {
      {"as the other run wrote them", [] {}, "PONTA.REA, PONTA.PLO"},
      {"one written later",
       [&] { fs::last_write_time(w / "PONTA.PLO", manifest_time() + std::chrono::seconds(1)); },
       "PONTA.REA"},
      {"one of another size", [&] { write_file(w / "PONTA.PLO", "shorter"); }, "PONTA.REA"},
      {"one at the manifest's time, its bytes the run's",
       [&] { fs::last_write_time(w / "PONTA.PLO", manifest_time()); }, "PONTA.REA, PONTA.PLO"},
      {"one at the manifest's time, its bytes changed",
       [&] {
         std::string plo = read_file(w / "PONTA.PLO");
         plo[8] = static_cast<char>(plo[8] ^ 1);
         write_file(w / "PONTA.PLO", plo);
         fs::last_write_time(w / "PONTA.PLO", manifest_time());
       },
       "PONTA.REA"},
  };
  EXPECT_EQ(errors_of("VIGA.DAT"), "");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_NE(errors_of("OUTRO.DAT"), "");  // it replaces VIGA.DAT's
    row.change();
    const bool tie = std::string(row.what).find("manifest's time") != std::string::npos;
    if (OpenGate::unavailable() == nullptr && !tie) {
      const OpenGate gate(w, [](int, const std::string&) {});
      EXPECT_EQ(errors_of("VIGA.DAT"), told(row.told));
      const std::string opened = " " + gate.names();
      EXPECT_EQ(opened.find(" PONTA.REA "), std::string::npos) << opened;
      EXPECT_EQ(opened.find(" PONTA.PLO "), std::string::npos) << opened;
    } else {
      EXPECT_EQ(errors_of("VIGA.DAT"), told(row.told));
    }
  }
  // A second run of the same model: its earlier run replaced them already.
  EXPECT_EQ(errors_of("VIGA.DAT"), "");
}

// The manifest names each output with the hash of its bytes as they stand,
// taken while they were written, and the outputs are the same bytes at any
// thread count: with the CSV tables, with the listing on the screen, and
// for a run that stops at its last case (its side files as the loading
// left them, read back for their hashes).
TEST(RunManifest, HashesEveryOutputAsItsBytesStandAtAnyThreadCount) {
  ScratchDir root;
  const struct {
    const char* what;
    std::string data;
    const char* option;
    int status;
  } runs[] = {
      {"csv", grid_data(30, 30), "--csv", 0},
      {"screen", grid_data(12, 12), "--screen", 0},
      {"stopped", case_text("stop_last_case.dat"), "--csv", 1},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.what);
    std::string first;
    for (const char* threads : {"1", "4", "15"}) {
      SCOPED_TRACE(std::string(threads) + " threads");
      const fs::path dir = root.path() / (std::string(run.what) + "-" + threads);
      fs::create_directory(dir);
      write_file(dir / "G.DAT", run.data);
      const Finished ran = run_to_end(dir, root.path() / "log", "", GRELHA_EXE,
                                      {run.option, "--threads", threads, "G.DAT"});
      EXPECT_EQ(ran.ended.exit_status, run.status) << ran.errors;
      std::ifstream in(dir / "G.MAN");
      const Manifest m = read_manifest(in, "G.MAN");
      const auto expect_as_it_stands = [&](const ManifestFile& f) {
        EXPECT_EQ(f.digest, *digest_file((dir / f.name).string())) << f.name;
      };
      expect_as_it_stands(m.data);
      if (m.listing) expect_as_it_stands({m.listing_name, *m.listing});
      EXPECT_EQ(m.listing.has_value(), std::string(run.option) != "--screen");
      size_t files = 0;
      for (const ManifestCase& c : m.cases) {
        for (const ManifestFile& f : c.side_files) expect_as_it_stands(f);
        for (const ManifestFile& f : c.tables) expect_as_it_stands(f);
        files += c.side_files.size() + c.tables.size();
      }
      EXPECT_GE(files, 4u);
      std::string manifest = read_file(dir / "G.MAN");
      const size_t date = manifest.find("\ndate ");
      manifest.erase(date, manifest.find('\n', date + 1) - date);
      write_file(dir / "G.MAN", manifest);
      const std::string state = directory_state(dir);
      if (first.empty()) first = state;
      EXPECT_TRUE(state == first) << directory_names(dir);
    }
  }
}

TEST(DataFileInAFolder, EveryOutputStandsBesideTheListing) {
  ScratchDir root;
  const fs::path w = root.path() / "w";
  fs::create_directories(w / "sub");
  write_file(w / "sub" / "VIGA.DAT", case_text("cantilever.dat"));
  const auto ref = reference_run(root.path(), "VIGA.DAT", case_text("cantilever.dat"));
  const Finished f = run_to_end(w, root.path() / "log", "sub/VIGA.DAT\n\nN\nN\n");
  EXPECT_EQ(f.ended.exit_status, 0) << f.errors;
  EXPECT_EQ(f.errors, "");
  EXPECT_EQ(directory_names(w),
            "sub sub/PONTA.PLO sub/PONTA.REA sub/VIGA.DAT sub/VIGA.L sub/VIGA.MAN ");
  for (const char* name : {"VIGA.L", "PONTA.REA", "PONTA.PLO"}) {
    EXPECT_EQ(read_file(w / "sub" / name), ref.at(name)) << name;
  }
  const Finished pictures =
      run_to_end(w, root.path() / "log", "", GRELHA_SVG_EXE, {"sub/VIGA.DAT", "--out", "pics"});
  EXPECT_EQ(pictures.ended.exit_status, 0) << pictures.errors;
  EXPECT_TRUE(fs::exists(w / "pics" / "VIGA-PONTA-M.svg"));
}

TEST(RunManifest, NamesTheDataFileTheAnswersAndEachCaseWithItsSideFiles) {
  ScratchDir root;
  const fs::path w = root.path() / "w";
  fs::create_directory(w);
  write_file(w / "VIGA.DAT", case_text("cantilever.dat"));
  const Finished f = run_to_end(w, root.path() / "log", "VIGA.DAT\n\nS\nN\n");
  ASSERT_EQ(f.ended.exit_status, 0) << f.errors;
  std::ifstream in(w / "VIGA.MAN");
  const Manifest m = read_manifest(in, "VIGA.MAN");
  auto digest_of = [&](const char* name) { return *digest_file((w / name).string()); };
  EXPECT_EQ(m.data.name, "VIGA.DAT");
  EXPECT_EQ(m.data.digest, digest_of("VIGA.DAT"));
  EXPECT_EQ(m.data_answer, "VIGA.DAT");
  EXPECT_EQ(m.listing_unit, 3);
  EXPECT_TRUE(m.consistency_reports);
  EXPECT_FALSE(m.diagrams_annulled);
  EXPECT_EQ(m.listing_name, "VIGA.L");
  ASSERT_TRUE(m.listing);
  EXPECT_EQ(*m.listing, digest_of("VIGA.L"));
  ASSERT_EQ(m.cases.size(), 1u);
  EXPECT_EQ(m.cases[0].number, 1);
  EXPECT_EQ(m.cases[0].name, "PONTA");
  ASSERT_EQ(m.cases[0].side_files.size(), 2u);
  EXPECT_EQ(m.cases[0].side_files[0].name, "PONTA.REA");
  EXPECT_EQ(m.cases[0].side_files[0].digest, digest_of("PONTA.REA"));
  EXPECT_EQ(m.cases[0].side_files[1].name, "PONTA.PLO");
  EXPECT_EQ(m.cases[0].side_files[1].digest, digest_of("PONTA.PLO"));
  EXPECT_EQ(m.exit_status, 0);
  EXPECT_TRUE(std::regex_match(m.date, std::regex("20[0-9]{2}-[01][0-9]-[0-3][0-9]T[0-9:]{8}Z")));
}

}  // namespace
}  // namespace grelha::testing

// "Refresh all" plus loading slot 1 on a savegame of 1,000 slots, against reading the same
// file into memory once; and patching one slot, which replaces the whole file (written beside,
// flushed, renamed over, folder flushed), against the least such a durable replacement of the
// same bytes costs, and against copying the file once.
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"
#include "silent_dialogs.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <vector>

#include "editor/slot_rows.h"
#include "savegame/demo_savegame.h"
#include "savegame/savegame_store.h"
#include "savegame/slot_record.h"
#include "window/completing_combo_box.h"
#include "window/slot_list.h"
#include "window/form_main.h"

namespace {

std::string g_folder;
std::string g_savegame;

// The editor on the benchmark's savegame, started as at launch: config.ini read and the first
// refresh done.
struct StartedEditor {
  StartedEditor() {
    window.StartTimer->stop();
    window.editor().Start();
  }

  sw2::bench::SilentDialogs dialogs;
  sw2::TFormMain window{[this] {
    sw2::FormServices services;
    services.dialogs = &dialogs;
    services.editor.executableFolder = g_folder + "/";
    return services;
  }()};
};

void BM_RefreshAllAndLoadSlot1(benchmark::State& state) {
  StartedEditor editor;
  sw2::TFormMain& window = editor.window;
  for (auto _ : state) {
    window.Action(sw2::Command::kRefreshAll)->trigger();
    benchmark::DoNotOptimize(window.CurrentSlot());
  }
  if (window.SlotListBox == nullptr || window.CurrentSlot() != 1) state.SkipWithError("slot 1 not loaded");
}
BENCHMARK(BM_RefreshAllAndLoadSlot1)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The same after the game saved over slot 1 in between (another name, car, race and money
// each time): the row, the boxes, the memo and the pictures all change.
void BM_RefreshAllAfterSlot1Changed(benchmark::State& state) {
  StartedEditor editor;
  sw2::TFormMain& window = editor.window;
  const auto demo = sw2::MakeDemoSavegame();
  int turn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      // Slot 1 becomes the demo's first or second record in turn.
      std::fstream file(g_savegame, std::ios::binary | std::ios::in | std::ios::out);
      file.write(reinterpret_cast<const char*>(demo.data() + (turn++ % 2) * sw2::SlotRecordSize), sw2::SlotRecordSize);
    }
    state.ResumeTiming();
    window.Action(sw2::Command::kRefreshAll)->trigger();
    benchmark::DoNotOptimize(window.CurrentSlot());
  }
  if (window.CurrentSlot() != 1) state.SkipWithError("slot 1 not loaded");
}
BENCHMARK(BM_RefreshAllAfterSlot1Changed)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The game saves (one record appended, as it opens its savegame for appending) and the
// window's event loop runs until the new row shows: the watch on the folder, the editor's look
// at the file and the list's update, from the end of the game's write.
void BM_GameSaveToRowShown(benchmark::State& state) {
  const auto size = std::filesystem::file_size(g_savegame);
  StartedEditor editor;
  sw2::TFormMain& window = editor.window;
  const auto demo = sw2::MakeDemoSavegame();
  for (auto _ : state) {
    state.PauseTiming();
    const int rows = window.SlotListBox->count();
    state.ResumeTiming();
    {
      std::ofstream file(g_savegame, std::ios::binary | std::ios::app);
      file.write(reinterpret_cast<const char*>(demo.data()), sw2::SlotRecordSize);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (window.SlotListBox->count() == rows && std::chrono::steady_clock::now() < deadline)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    if (window.SlotListBox->count() == rows) {
      state.SkipWithError("the game's save never showed");
      break;
    }
  }
  std::filesystem::resize_file(g_savegame, size);  // the 1,000 slots again, for what follows
}
BENCHMARK(BM_GameSaveToRowShown)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_ReadSavegameIntoMemory(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream in(g_savegame, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_ReadSavegameIntoMemory)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The savegame's part of "Refresh all" and loading slot 1, without the widgets, as the editor
// does it: one read of the file a piece at a time, the shown bytes of every row kept, slot 1
// taken from the same read.
void BM_ListAndLoadSlot1WithoutWidgets(benchmark::State& state) {
  sw2::SavegameFields fields(g_folder + "/game/", nullptr);
  sw2::SavegameStore store(fields);
  for (auto _ : state) {
    sw2::SlotRows rows;
    std::optional<sw2::Slot> first;
    store.ReadInPieces([&](std::size_t offset, std::span<const std::uint8_t> piece) {
      if (offset == 0) {
        rows.Clear();
        if (piece.size() >= sw2::SlotRecordSize) first = sw2::Slot(piece);
      }
      rows.Append(piece);
    });
    benchmark::DoNotOptimize(rows.Row(0));
    benchmark::DoNotOptimize(first);
  }
}
BENCHMARK(BM_ListAndLoadSlot1WithoutWidgets)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_PatchOneSlot(benchmark::State& state) {
  StartedEditor editor;
  sw2::TFormMain& window = editor.window;
  window.editor().Patch();  // the run's automatic copy is made once, before the first change
  int money = 0;
  for (auto _ : state) {
    window.MoneyComboBox->setEditText(QString::number(++money));
    window.editor().Patch();
  }
}
BENCHMARK(BM_PatchOneSlot)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_CopySavegameOnce(benchmark::State& state) {
  const std::string copy = g_savegame + ".bench-copy";
  for (auto _ : state) {
    std::filesystem::copy_file(g_savegame, copy, std::filesystem::copy_options::overwrite_existing);
  }
  std::filesystem::remove(copy);
}
BENCHMARK(BM_CopySavegameOnce)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The floor of a patch: the least a durable whole-file replacement of the savegame costs.
// The same bytes go into a new file beside it, which is flushed and renamed over it; then the
// folder is flushed, so that the rename itself survives a power cut.
void BM_DurableCopyOfSavegame(benchmark::State& state) {
  std::vector<char> bytes;
  {
    std::ifstream in(g_savegame, std::ios::binary | std::ios::ate);
    bytes.resize(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const std::string folder = std::filesystem::path(g_savegame).parent_path().string();
  const std::string beside = g_savegame + ".bench-durable";
  for (auto _ : state) {
    const int file = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool written = file >= 0;
    for (std::size_t done = 0; written && done < bytes.size();) {
      const ssize_t n = ::write(file, bytes.data() + done, bytes.size() - done);
      written = n > 0;
      if (written) done += static_cast<std::size_t>(n);
    }
    written = written && ::fsync(file) == 0;
    if (file >= 0) ::close(file);
    written = written && std::rename(beside.c_str(), g_savegame.c_str()) == 0;
    const int folderFile = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    written = written && folderFile >= 0 && ::fsync(folderFile) == 0;
    if (folderFile >= 0) ::close(folderFile);
    if (!written) {
      state.SkipWithError("the durable copy failed");
      break;
    }
  }
  std::filesystem::remove(beside);
}
BENCHMARK(BM_DurableCopyOfSavegame)->Unit(benchmark::kMillisecond)->Repetitions(5);

void MakeSavegameOf1000Slots() {
  namespace fs = std::filesystem;
  g_folder = (fs::temp_directory_path() / "sw2-refresh-bench").string();
  fs::remove_all(g_folder);
  fs::create_directories(g_folder + "/game/data");
  std::ofstream(g_folder + "/game/carma2.exe").flush();
  const auto demo = sw2::MakeDemoSavegame();
  g_savegame = g_folder + "/game/data/savedgames.ars";
  std::ofstream out(g_savegame, std::ios::binary);
  for (int slot = 0; slot < 1000; ++slot) {
    // The demo's slots in turn, so that names and cars vary.
    const auto* record = demo.data() + (slot % (demo.size() / sw2::SlotRecordSize)) * sw2::SlotRecordSize;
    out.write(reinterpret_cast<const char*>(record), sw2::SlotRecordSize);
  }
  std::ofstream(g_folder + "/config.ini") << "[General]\nPath=" << g_folder << "/game/\n";
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  MakeSavegameOf1000Slots();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("refresh all and load slot 1 / one read of the file", "BM_RefreshAllAndLoadSlot1",
                      "BM_ReadSavegameIntoMemory", 3);
  reporter.PrintRatio("refresh all after the game saved over slot 1 / one read of the file",
                      "BM_RefreshAllAfterSlot1Changed", "BM_ReadSavegameIntoMemory", 5);
  reporter.PrintRatio("list and load slot 1 without widgets / one read of the file",
                      "BM_ListAndLoadSlot1WithoutWidgets", "BM_ReadSavegameIntoMemory", 3);
  reporter.PrintRatio("the game's save to its row shown / one read of the file", "BM_GameSaveToRowShown",
                      "BM_ReadSavegameIntoMemory");
  reporter.PrintRatio("patch one slot / a durable copy of the file", "BM_PatchOneSlot", "BM_DurableCopyOfSavegame",
                      1.5);
  reporter.PrintRatio("patch one slot / a plain copy of the file", "BM_PatchOneSlot", "BM_CopySavegameOnce");
  benchmark::Shutdown();
  std::filesystem::remove_all(g_folder);
  return reporter.AllMet() ? 0 : 2;
}

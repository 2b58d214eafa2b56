// Speaks every text of the given question banks into one small Ogg file per distinct text: each
// record's question caption (from the picture list) and its options, the tutorial's words and the
// game's own (shell/GameWords.h).
//
//   make_prompts --voice awb|kal16|rms|slt [--codec opus|vorbis] [--cache DIR] DATA_DIR PICTURES.tsv BANK.jsonl...
//
// The bank's name is its file name without ".jsonl" (the picture list's bank column). Writes
// DATA_DIR/<promptPath(text)> for each text, a list DATA_DIR/prompts/prompts.tsv (file, text) and
// removes prompts no bank speaks any more. The voice is one of flite's (Debian flite1-dev); the sound is
// trimmed of its silence at both ends, mono, peak-normalised and encoded as Opus or Vorbis.
//
// A prompt already in DATA_DIR from the same recipe is kept. With --cache, prompts are also kept
// in DIR under a name made from the recipe and the text, so other build folders and later builds
// reuse them instead of speaking again.

#include <flite/flite.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PromptSound.h"
#include "platform/PromptPath.h"
#include "quiz/TutorialWords.h"
#include "shell/GameWords.h"

extern "C" {
cst_voice* register_cmu_us_awb(const char* voxdir);
cst_voice* register_cmu_us_kal16(const char* voxdir);
cst_voice* register_cmu_us_rms(const char* voxdir);
cst_voice* register_cmu_us_slt(const char* voxdir);
}

namespace {

namespace fs = std::filesystem;
using namespace pq::prompts;

// Everything that shapes the sound is named in the recipe (here and in PromptSound.h): a change
// gives the recipe a new name, so every prompt is made again and no cached one of the old recipe
// is taken.
constexpr const char* kEngine = "flite-2.2";
constexpr int kRecipeVersion = 4;

enum class Codec { opus, vorbis };

/// flite's built-in English voices, by the name flite's own command gives them.
struct Voice {
  const char* name;
  cst_voice* (*registerVoice)(const char*);
};
constexpr Voice kVoices[] = {
    {"awb", register_cmu_us_awb},
    {"kal16", register_cmu_us_kal16},
    {"rms", register_cmu_us_rms},
    {"slt", register_cmu_us_slt},
};

std::string recipe(const Voice& voice, Codec codec) {
  std::ostringstream r;
  r << kEngine << " " << voice.name << "; trim " << kTrimThreshold << " pad " << kTrimPadSeconds << "; peak " << kPeak << "; "
    << "; at most " << kMostWordsPerSecond << " words/s from " << kSlowFromWords << " words; "
    << (codec == Codec::opus ? "opus " + std::to_string(kOpusBitrate) + " c" + std::to_string(kOpusComplexity)
                             : "vorbis " + std::to_string(kVorbisQuality))
    << "; v" << kRecipeVersion;
  return r.str();
}

std::uint64_t fnv1a64(std::string_view bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string hex(std::uint64_t v) {
  std::string s(16, '0');
  for (int i = 0; i < 16; ++i) s[15 - i] = "0123456789abcdef"[(v >> (4 * i)) & 0xF];
  return s;
}

// --- The texts ---------------------------------------------------------------------------------

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    cells.push_back(line.substr(start, tab - start));
  cells.push_back(line.substr(start));
  return cells;
}

/// bank -> picture file name -> caption, from the picture list.
bool readCaptions(const fs::path& list, std::map<std::string, std::map<std::string, std::string>>& out) {
  std::ifstream in(list, std::ios::binary);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const auto cells = splitTabs(line);
    if (cells.size() >= 3) out[cells[1]][cells[0]] = cells[2];
  }
  return true;
}

/// Appends the bank's distinct texts, in first-use order: each record's caption, then its options.
bool readBankTexts(const fs::path& bank, const std::map<std::string, std::string>& captions,
                   std::vector<std::string>& texts, std::set<std::string>& seen) {
  std::ifstream in(bank, std::ios::binary);
  if (!in) return false;
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    if (line.empty()) continue;
    const auto record = nlohmann::json::parse(line, nullptr, false);
    if (!record.is_object()) {
      std::cerr << "make_prompts: " << bank.string() << ":" << lineNo << ": not a JSON object\n";
      return false;
    }
    std::vector<std::string> said;
    if (auto pic = record.find("pic"); pic != record.end() && pic->is_string()) {
      if (auto c = captions.find(pic->get<std::string>()); c != captions.end()) said.push_back(c->second);
    }
    if (auto options = record.find("options"); options != record.end() && options->is_array()) {
      for (const auto& o : *options)
        if (o.is_string()) said.push_back(o.get<std::string>());
    }
    for (auto& t : said)
      if (!t.empty() && seen.insert(t).second) texts.push_back(std::move(t));
  }
  return true;
}

// --- The voice -------------------------------------------------------------------------------

bool speak(cst_voice* voice, const std::string& text, Pcm& out) {
  // The synthesis draws from rand() (its noise excitation, it seems): seeding it for every text
  // makes a text's sound the same whatever was spoken before, so builds and the cache agree.
  std::srand(1);
  out.samples.clear();
  cst_wave* w = flite_text_to_wave(text.c_str(), voice);
  if (!w || w->num_samples <= 0 || w->num_channels < 1) {
    if (w) delete_wave(w);
    return false;
  }
  out.rate = w->sample_rate;
  out.samples.resize(std::size_t(w->num_samples));
  for (int i = 0; i < w->num_samples; ++i) out.samples[std::size_t(i)] = w->samples[i * w->num_channels];
  delete_wave(w);
  return true;
}

/// Words of a text: its blank-separated parts that hold a letter or a digit.
int wordCount(const std::string& text) {
  std::istringstream in(text);
  int n = 0;
  for (std::string w; in >> w;) n += std::any_of(w.begin(), w.end(), [](unsigned char c) { return std::isalnum(c); });
  return n;
}

double seconds(const Pcm& pcm) { return pcm.rate > 0 ? double(pcm.samples.size()) / pcm.rate : 0; }

/// Speaks, trims and normalises a text; a longer text that comes out faster than
/// kMostWordsPerSecond is spoken again, stretched in time just enough (the voice's own
/// duration_stretch, so the pitch stays), until it is not. The words per second it ends at go to
/// rate.
bool speakPaced(cst_voice* voice, const std::string& text, Pcm& out, double& rate) {
  const int words = wordCount(text);
  double stretch = 1.0;
  for (int attempt = 0; attempt < 4; ++attempt) {
    feat_set_float(voice->features, "duration_stretch", float(stretch));
    if (!speak(voice, text, out)) return false;
    trimAndNormalise(out);
    if (out.samples.empty()) return false;
    rate = words / seconds(out);
    // Aimed a little under the limit: the encoded file decodes a few milliseconds shorter.
    const double aim = kMostWordsPerSecond * 0.97;
    if (words < kSlowFromWords || rate <= aim) return true;
    stretch *= rate / aim * 1.01;
  }
  return false;
}

// --- Files -------------------------------------------------------------------------------------

bool readFile(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return bool(in) || in.eof();
}

/// Writes through a temporary name and renames, so a reader (another build using the same
/// cache) never sees half a file.
bool writeFileAtomically(const fs::path& path, const std::string& bytes) {
  const fs::path tmp = path.string() + ".tmp" + std::to_string(getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) fs::remove(tmp, ec);
  return !ec;
}

/// The recipe line of the previous run's list, or empty.
std::string previousRecipe(const fs::path& list) {
  std::ifstream in(list);
  std::string line;
  if (!std::getline(in, line) || line.rfind("# recipe: ", 0) != 0) return {};
  return line.substr(10);
}

std::string cacheName(const std::string& recipe, const std::string& text) {
  return hex(fnv1a64(recipe + '\n' + text)) + ".ogg";
}

/// Processors this process may run on.
std::size_t processors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::size_t(std::max(1, CPU_COUNT(&set)));
  return std::max(1U, std::thread::hardware_concurrency());
}

int fail(const std::string& message) {
  std::cerr << "make_prompts: " << message << '\n';
  return 1;
}

int run(int argc, char** argv) {
  Codec codec = Codec::opus;
  const Voice* voiceChoice = nullptr;
  fs::path cacheDir;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--codec" && i + 1 < argc) {
      const std::string c = argv[++i];
      if (c != "opus" && c != "vorbis") return fail("unknown codec " + c);
      codec = c == "opus" ? Codec::opus : Codec::vorbis;
    } else if (a == "--voice" && i + 1 < argc) {
      const std::string v = argv[++i];
      for (const Voice& known : kVoices)
        if (v == known.name) voiceChoice = &known;
      if (!voiceChoice) return fail("unknown voice " + v);
    } else if (a == "--cache" && i + 1 < argc) {
      cacheDir = argv[++i];
    } else {
      args.push_back(a);
    }
  }
  if (args.size() < 3 || !voiceChoice) {
    std::cerr << "usage: make_prompts --voice awb|kal16|rms|slt [--codec opus|vorbis] [--cache DIR] DATA_DIR "
                 "PICTURES.tsv BANK.jsonl...\n";
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const fs::path dataDir = args[0];
  std::map<std::string, std::map<std::string, std::string>> captions;
  if (!readCaptions(args[1], captions)) return fail("cannot read " + args[1]);
  // The game's own words first (the tutorial's steps, then all it says besides questions), then
  // every bank's.
  std::vector<std::string> texts{std::string(pq::kTutorialStep1Words), std::string(pq::kTutorialStep2Words)};
  for (std::string_view w : pq::words::gameWords()) texts.emplace_back(w);
  std::set<std::string> seen(texts.begin(), texts.end());
  for (std::size_t i = 2; i < args.size(); ++i) {
    const fs::path bank = args[i];
    if (!readBankTexts(bank, captions[bank.stem().string()], texts, seen)) return fail("cannot read " + args[i]);
  }

  // Two texts must never share a file, and the list holds one text a line.
  std::map<std::string, const std::string*> byFile;
  for (const auto& t : texts) {
    if (t.find_first_of("\t\r\n") != std::string::npos) return fail("\"" + t + "\" holds a tab or a line break");
    auto [it, added] = byFile.emplace(pq::promptPath(t), &t);
    if (!added) return fail("\"" + t + "\" and \"" + *it->second + "\" would share " + it->first);
  }

  const std::string currentRecipe = recipe(*voiceChoice, codec);
  const fs::path folder = dataDir / pq::kPromptFolder;
  const fs::path list = folder / "prompts.tsv";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!cacheDir.empty()) fs::create_directories(cacheDir, ec);
  if (ec) return fail("cannot make " + folder.string() + " or " + cacheDir.string());
  const bool sameRecipe = previousRecipe(list) == currentRecipe;

  // What is there already or in the cache is copied here; the rest is spoken by the workers.
  std::vector<const std::string*> toSpeak;
  std::size_t fromCache = 0;
  for (const auto& text : texts) {
    const fs::path out = dataDir / pq::promptPath(text);
    if (sameRecipe && fs::exists(out)) continue;
    std::string bytes;
    if (!cacheDir.empty() && readFile(cacheDir / cacheName(currentRecipe, text), bytes) && !bytes.empty()) {
      if (!writeFileAtomically(out, bytes)) return fail("cannot write " + out.string());
      ++fromCache;
    } else {
      toSpeak.push_back(&text);
    }
  }

  // Workers are processes, not threads: the voice keeps process-wide state (rand() among it) and
  // is not known to be thread-safe. Each worker forks from a voice that has spoken nothing yet.
  flite_init();
  cst_voice* voice = voiceChoice->registerVoice(nullptr);
  if (!voice) return fail("cannot load the voice");
  const std::size_t workers = std::min(toSpeak.size(), processors());
  std::vector<pid_t> children;
  bool failed = false;
  for (std::size_t w = 0; w < workers && !failed; ++w) {
    const pid_t pid = fork();
    if (pid < 0) {
      std::cerr << "make_prompts: cannot start a worker\n";
      failed = true;
      break;
    }
    if (pid == 0) {
      int status = 0;
      for (std::size_t i = w; i < toSpeak.size() && status == 0; i += workers) {
        const std::string& text = *toSpeak[i];
        std::string bytes;
        Pcm pcm;
        double rate = 0;
        if (!speakPaced(voice, text, pcm, rate) ||
            !(codec == Codec::opus ? encodeOpus(pcm, bytes) : encodeVorbis(pcm, bytes))) {
          std::cerr << "make_prompts: cannot speak \"" << text << "\"\n";
          status = 1;
        } else if (!writeFileAtomically(dataDir / pq::promptPath(text), bytes)) {
          std::cerr << "make_prompts: cannot write " << (dataDir / pq::promptPath(text)).string() << '\n';
          status = 1;
        } else if (!cacheDir.empty()) {
          writeFileAtomically(cacheDir / cacheName(currentRecipe, text), bytes);  // a cache miss only costs time
        }
      }
      std::cerr.flush();
      _exit(status);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    failed |= waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  }
  if (failed) return 1;
  const std::size_t spoken = toSpeak.size();

  // Prompts of texts that are gone would otherwise linger and be installed.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = std::string(pq::kPromptFolder) + "/" + entry.path().filename().string();
    if (entry.path().extension() == ".ogg" && !byFile.contains(name)) fs::remove(entry.path(), ec);
  }
  std::ostringstream listing;
  listing << "# recipe: " << currentRecipe << "\n# file\ttext\n";
  for (const auto& t : texts) listing << pq::promptPath(t) << '\t' << t << '\n';
  if (!writeFileAtomically(list, listing.str())) return fail("cannot write " + list.string());

  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  std::cout << "make_prompts: " << texts.size() << " prompts (" << spoken << " spoken, " << fromCache
            << " from the cache) in " << ms.count() << " ms\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return run(argc, argv); }

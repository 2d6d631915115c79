// The fuzz targets without libFuzzer: a seeded mutation driver over the same entry point.
//   <target> run <inputs> <runtime folder> <random seed>   the seeds, then that many mutants of them
//   <target> replay <folder>                                every file of the folder, once
// Each run works in a temporary folder of its own and removes it at the end; a finding stops the
// program (the sanitizers' report, or a crash) and leaves the folder, the input under test kept in
// it as finding.bin.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" const char* const kv_fuzz_seeds[];
// A target whose seed no data tool writes makes its own ("<selector>*" in kv_fuzz_seeds).
bool kv_fuzz_own_seed(std::vector<uint8_t>* out) __attribute__((weak));

namespace {

using Bytes = std::vector<uint8_t>;

bool read_file(const std::string& path, Bytes* out)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out->clear();
    uint8_t buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out->insert(out->end(), buf, buf + n);
    std::fclose(f);
    return true;
}

std::string g_finding;   // where the input under test is kept (absolute)

void run_one(const Bytes& in)
{
    if (FILE* f = std::fopen(g_finding.c_str(), "wb")) {
        std::fwrite(in.data(), 1, in.size(), f);
        std::fclose(f);
    }
    LLVMFuzzerTestOneInput(in.data(), in.size());
}

// xorshift64*: the same seed gives the same run.
struct Rng {
    uint64_t s;
    uint64_t next()
    {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return s * 2685821657736338717ull;
    }
    size_t below(size_t n) { return n ? size_t(next() % n) : 0; }
};

// Values that break counts, offsets and indexes.
const uint32_t kEdge[] = {0, 1, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000u,
                          0xFFFFFFFFu, 0xFFFFFFFEu, 1000, 4096};

void mutate(Bytes& b, Rng& r, size_t keep)
{
    const int n = 1 + int(r.below(8));
    for (int k = 0; k < n; ++k) {
        const size_t body = b.size() > keep ? b.size() - keep : 0;
        const size_t at = keep + r.below(body ? body : 1);
        switch (r.below(7)) {
        case 0:
            if (at < b.size()) b[at] ^= uint8_t(1u << r.below(8));
            break;
        case 1:
            if (at < b.size()) b[at] = uint8_t(r.next());
            break;
        case 2: {   // a 16- or 32-bit edge value, little-endian
            const uint32_t v = kEdge[r.below(sizeof kEdge / sizeof kEdge[0])];
            const size_t w = r.below(2) ? 2 : 4;
            for (size_t i = 0; i < w && at + i < b.size(); ++i) b[at + i] = uint8_t(v >> (8 * i));
            break;
        }
        case 3:   // truncated
            if (at < b.size()) b.resize(at);
            break;
        case 4: {   // grown by random bytes
            const size_t add = 1 + r.below(64);
            for (size_t i = 0; i < add; ++i) b.push_back(uint8_t(r.next()));
            break;
        }
        case 5: {   // a chunk copied elsewhere
            if (b.size() <= keep + 1) break;
            const size_t from = keep + r.below(b.size() - keep), len = 1 + r.below(32);
            for (size_t i = 0; i < len && from + i < b.size() && at + i < b.size(); ++i) b[at + i] = b[from + i];
            break;
        }
        default:   // a byte removed
            if (at < b.size()) b.erase(b.begin() + long(at));
            break;
        }
    }
}

struct TempDir {
    std::string path;
    TempDir()
    {
        char t[] = "/tmp/kvmutate_XXXXXX";
        if (mkdtemp(t)) path = t;
    }
    ~TempDir()
    {
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s run <inputs> <runtime folder> <seed> | replay <folder>\n", argv[0]);
        return 2;
    }
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return 2;
    const std::string mode = argv[1];
    std::vector<Bytes> inputs;
    std::vector<size_t> keep;   // leading bytes a mutation leaves alone (the selector)
    long count = 0;
    uint64_t seed = 1;
    if (mode == "replay") {
        const std::string dir = argv[2];
        if (DIR* d = opendir(dir.c_str())) {
            std::vector<std::string> names;
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.') names.push_back(e->d_name);
            closedir(d);
            for (const std::string& n : names) {
                Bytes b;
                if (!read_file(dir + "/" + n, &b)) return 2;
                inputs.push_back(b);
                keep.push_back(0);
            }
        }
    } else if (mode == "run" && argc >= 5) {
        count = std::atol(argv[2]);
        const std::string runtime = argv[3];
        seed = std::strtoull(argv[4], nullptr, 10) | 1;
        for (const char* const* s = kv_fuzz_seeds; *s; ++s) {
            Bytes b;
            const char* spec = *s;
            if (spec[1] == '*') {
                if (spec[0] != '-') b.push_back(uint8_t(spec[0] - '0'));
                Bytes own;
                if (!kv_fuzz_own_seed || !kv_fuzz_own_seed(&own)) {
                    std::fprintf(stderr, "seed %s: the target makes none\n", spec);
                    return 2;
                }
                b.insert(b.end(), own.begin(), own.end());
            } else if (spec[1] == '=') {
                b.push_back(uint8_t(spec[0] - '0'));
                b.insert(b.end(), spec + 2, spec + std::strlen(spec));
            } else {
                if (spec[0] != '-') b.push_back(uint8_t(spec[0] - '0'));
                Bytes file;
                if (!read_file(runtime + "/" + (spec + 2), &file)) {
                    std::fprintf(stderr, "seed %s: cannot be read\n", spec + 2);
                    return 2;
                }
                b.insert(b.end(), file.begin(), file.end());
            }
            keep.push_back(spec[0] != '-' ? 1 : 0);
            inputs.push_back(b);
        }
    } else {
        return 2;
    }
    TempDir tmp;
    if (tmp.path.empty() || chdir(tmp.path.c_str()) != 0) return 2;
    g_finding = tmp.path + "/finding.bin";
    std::fprintf(stderr, "%s: the input under test is kept in %s\n", argv[0], g_finding.c_str());
    for (const Bytes& b : inputs) run_one(b);
    Rng r{seed * 0x9E3779B97F4A7C15ull};
    for (long i = 0; i < count && !inputs.empty(); ++i) {
        const size_t pick = r.below(inputs.size());
        Bytes b = inputs[pick];
        mutate(b, r, keep[pick]);
        run_one(b);
    }
    if (chdir(cwd) != 0) return 2;
    std::printf("%s: %zu inputs replayed, %ld mutants, no finding\n", mode.c_str(), inputs.size(), count);
    return 0;
}

// Running the DWG converter (see dwg_import.h). The converter is started with fork and exec
// and an argument vector (no shell, so no file name can change the command), its error
// output is read with a deadline, and it is killed when it runs over its time.
#include "files/dwg_import.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dvp {

namespace {

constexpr const char* kDwgNeeds =
    "DWG dosyalarını açmak için Node.js ve @mlightcad/libredwg-web paketi gerekli. Lütfen "
    "scripts/install-deps komutunu çalıştırın.";

bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string findInPath(const std::string& program) {
    if (program.find('/') != std::string::npos)
        return ::access(program.c_str(), X_OK) == 0 ? program : std::string();
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty())
            continue;
        const std::string candidate = dir + "/" + program;
        if (isFile(candidate) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

std::string fileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "skipped TYPE N" lines of the converter's error output go into the load report.
void readSkipped(const std::string& text, LoadReport& report) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word, type;
        size_t count = 0;
        if (words >> word >> type >> count && word == "skipped" && count > 0)
            report.skip(type, count);
        else if (line.rfind("damaged ", 0) == 0)
            report.notes.push_back("Dosya hasarlı görünüyor: DWG okuyucusu hata bildirdi (kod " +
                                   line.substr(8) + "); bazı nesneler eksik olabilir.");
    }
}

std::string firstLine(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line.rfind("skipped ", 0) != 0 && line.rfind("damaged ", 0) != 0)
            return line.size() > 200 ? line.substr(0, 200) : line;
    return {};
}

} // namespace

bool looksLikeDwg(std::string_view data) {
    if (data.size() < 6 || data.substr(0, 2) != "AC")
        return false;
    for (size_t i = 2; i < 6; ++i) {
        const char c = data[i];
        if (!((c >= '0' && c <= '9') || c == '.'))
            return false;
    }
    return true;
}

std::string findDwgConverter(const std::vector<std::string>& folders) {
    for (const std::string& dir : folders) {
        if (dir.empty())
            continue;
        for (const char* rel : {"/tools/dwg/dwg2dxf.mjs", "/../tools/dwg/dwg2dxf.mjs"})
            if (isFile(dir + rel))
                return dir + rel;
    }
    return {};
}

bool convertDwgToDxf(const DwgConverterSettings& settings, const std::string& dwgPath,
                     const std::string& dxfPath, LoadReport& report, std::string& error) {
    const std::string& script = settings.script;
    if (script.empty() || !isFile(script)) {
        error = std::string("DWG dönüştürücüsü (tools/dwg/dwg2dxf.mjs) bulunamadı. ") + kDwgNeeds;
        return false;
    }
    if (!isFile(folderOf(script) + "/node_modules/@mlightcad/libredwg-web/package.json")) {
        error = std::string("@mlightcad/libredwg-web paketi kurulu değil. ") + kDwgNeeds;
        return false;
    }
    const std::string node = findInPath(settings.node);
    if (node.empty()) {
        error = std::string("Node.js bulunamadı. ") + kDwgNeeds;
        return false;
    }

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = "DWG dönüştürücüsü başlatılamadı.";
        return false;
    }
    // Everything the child needs is prepared before fork (no allocation after it).
    // The memory limit: the reader's WebAssembly memory in 64 KiB pages, and the heap. With
    // the trap handler off, V8 checks WebAssembly memory bounds in code instead of reserving
    // several gigabytes of address space, so the converter also runs where the address
    // space is limited.
    const int memoryMb = std::max(settings.memoryLimitMb, 64);
    std::vector<std::string> args = {node,
                                     "--disable-wasm-trap-handler",
                                     "--v8-pool-size=1",
                                     "--wasm-max-mem-pages=" + std::to_string(memoryMb * 16),
                                     "--max-old-space-size=" + std::to_string(memoryMb / 2),
                                     script,
                                     dwgPath,
                                     dxfPath};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The converter reads in its main thread (this program stops it when its time is up)
    // and with one malloc arena: a worker thread and per-thread arenas cost about a
    // gigabyte of address space, which a program run under a limit does not have.
    std::vector<std::string> env = {"DWG2DXF_IN_PROCESS=1", "MALLOC_ARENA_MAX=1"};
    for (char** e = environ; e && *e; ++e) {
        const std::string_view entry(*e);
        if (!entry.starts_with("DWG2DXF_IN_PROCESS=") && !entry.starts_with("MALLOC_ARENA_MAX="))
            env.emplace_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const long maxFd = std::min(::sysconf(_SC_OPEN_MAX), 4096L);

    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        error = "DWG dönüştürücüsü başlatılamadı.";
        return false;
    }
    if (pid == 0) {
        // The converter ends with the program, also when the program is killed.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        const int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            ::dup2(devnull, 0);
            ::dup2(devnull, 1);
        }
        ::dup2(pipeFds[1], 2);
        for (long fd = 3; fd < maxFd; ++fd)
            ::close(static_cast<int>(fd));
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);

    // Read the error output until the converter ends or its time is up.
    std::string errText;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(settings.timeLimitSeconds);
    bool timedOut = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            continue;
        char buf[4096];
        const ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // the converter closed its output: it has ended
        if (errText.size() < 65536)
            errText.append(buf, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    // The converter may still be running after closing its output: wait for it, within the
    // same time limit.
    int status = 0;
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            break;
        if (r < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (timedOut || std::chrono::steady_clock::now() >= deadline) {
            timedOut = true;
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        ::usleep(10000);
    }
    if (timedOut) {
        error = fileName(dwgPath) +
                " dönüştürülemedi: " + std::to_string(settings.timeLimitSeconds) +
                " saniyede bitmedi (dosya bozuk olabilir).";
        return false;
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 0) {
        readSkipped(errText, report);
        return true;
    }
    const std::string why = firstLine(errText);
    const bool outOfMemory = errText.find("Out of memory") != std::string::npos ||
                             errText.find("out of memory") != std::string::npos ||
                             errText.find("error 8192") != std::string::npos;
    if (outOfMemory)
        error = fileName(dwgPath) +
                " dönüştürülemedi: DWG dönüştürücüsüne bellek yetmedi (en çok " +
                std::to_string(memoryMb) +
                " MB); dosya bozuk ya da bilgisayarın belleği kısıtlı olabilir.";
    else if (code == 2)
        error = fileName(dwgPath) + " okunamadı: DWG dosyası çözülemedi" +
                (why.empty() ? "" : " (" + why + ")") + ".";
    else if (code == 127)
        error = std::string("Node.js çalıştırılamadı. ") + kDwgNeeds;
    else
        error = fileName(dwgPath) + " dönüştürülemedi: DWG dönüştürücüsü hata verdi" +
                (why.empty() ? "" : " (" + why + ")") + ".";
    return false;
}

} // namespace dvp
